/* The Hubsan protocol on the test clock with a recording chip: bring-up,
   the bind handshake with and without a peer, the control packets. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "a7105_fixture.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"

namespace {

using Bytes = std::vector<u8>;

// The channels a session can draw from; the random number modulo 12 is the index, so the order
// matters as much as the values.
constexpr u8 ALLOWED[] = {20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130};
constexpr unsigned SEED = 7;

// The tests take this modulo 256: the last byte of a packet is chosen so that all its bytes add up
// to a multiple of 256.
int sum_of(const Bytes &p)
{
    int sum = 0;
    for (u8 b : p)
        sum += b;
    return sum;
}

u32 be32(const Bytes &p, int at)
{
    // The first byte is widened before the shift, since 0x80 or more moved up by 24 would not fit
    // a signed int. The packet must reach at least to at + 3.
    return static_cast<u32>(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
}

class Hubsan : public A7105Test {
protected:
    void SetUp() override
    {
        use(PROTOCOL_HUBSAN, 4);
        // The protocol draws from the same C library generator, the session first and the channel
        // second. Drawing here in that order foretells both, and seeding again below hands the
        // protocol the same numbers. Another rand() call in between would break the forecast.
        std::srand(SEED);
        want_session = static_cast<u32>(std::rand());
        want_channel = ALLOWED[static_cast<unsigned>(std::rand()) % 12];
        std::srand(SEED);
    }

    /* A peer that answers the bind steps 2, 4, 6 and 9 in turn: every
       register read gives 0, each answer carries the bytes a b c and in
       byte 5 its step plus add */
    void peer_answers(u8 a, u8 b, u8 c, u8 add)
    {
        // Reading 0 everywhere means that the chip is never busy and that no calibration failure
        // shows.
        radio->on_read = [](enum Module, u8) -> u8 { return 0; };
        for (u8 step : {2, 4, 6, 9}) {
            Bytes reply(16, 0);
            reply[1] = step;
            reply[2] = a;
            reply[3] = b;
            reply[4] = c;
            // With add = 0xC0 the four replies carry C2, C4, C6 and C9 here, so a value taken from
            // byte 5 shows which reply it came from.
            reply[5] = static_cast<u8>(add + step);
            radio->rx.push_back(reply);
        }
    }

    /* Starts and answers every bind step, the last with step code 9 */
    void bind_with_peer(void)
    {
        peer_answers(0xC1, 0xC2, 0xC3, 0xC0);
        PROTOCOL_Init(1);
        // The last bind packet goes out at 34000 and the bind ends 7500 later, at 41500 = 10000 +
        // 4 * 8000 - 500. Stopping exactly there gives data_packets() a known starting point.
        HEADLESS_Tick(10000 + 4 * 8000 - 500);
        ASSERT_EQ(PROTOCOL_Binding(), 0u) << "bound";
        radio->calls.clear();
    }

    /* The data packets and their channels sent while n more go out */
    std::vector<Bytes> data_packets(unsigned n, std::vector<u8> *channels = nullptr)
    {
        // The first data packet comes 28000 after the end of the bind and the others every 10000,
        // so this fits only straight after bind_with_peer(). n must be at least 1, as n - 1 is
        // unsigned.
        HEADLESS_Tick(28000 + (n - 1) * 10000);
        return sent_packets(channels);
    }

    /* The step codes of the bind packets sent in ms milliseconds, and the
       times of the first of them since the start */
    std::vector<u8> steps_in(unsigned ms, std::vector<u32> *times = nullptr)
    {
        std::vector<u8> steps;
        const u32 t0 = CLOCK_getms();
        // Single ticks give each packet its exact time. Only calls added during the tick are
        // searched, so the record must not be cleared meanwhile.
        for (unsigned i = 0; i < ms; i++) {
            const size_t seen = radio->calls.size();
            HEADLESS_Tick(1);
            for (size_t c = seen; c < radio->calls.size(); c++)
                if (radio->calls[c].text.compare(0, 15, "A7105_WriteData") == 0) {
                    steps.push_back(radio->calls[c].data[0]);
                    if (times)
                        times->push_back(CLOCK_getms() - t0);
                }
        }
        return steps;
    }

    // The session id and the channel that the next start is going to draw, worked out in SetUp().
    u32 want_session = 0;
    u8 want_channel = 0;
};

TEST_F(Hubsan, BringUpAndTheRandomSessionAndChannel)
{
    PROTOCOL_Init(1);
    // The order matters as well as the values. Register 22 is read once and register 25 twice,
    // first for the low and then for the high VCO band; the retry test picks its failing read by
    // this count.
    const std::vector<std::string> want = {
        "A7105_Reset", "A7105_WriteID 83526402",
        "A7105_WriteReg 01 63", "A7105_WriteReg 03 0f", "A7105_WriteReg 0d 05", "A7105_WriteReg 0e 04",
        "A7105_WriteReg 15 2b", "A7105_WriteReg 18 62", "A7105_WriteReg 19 80", "A7105_WriteReg 1c 0a",
        "A7105_WriteReg 1f 07", "A7105_WriteReg 20 17", "A7105_WriteReg 29 47",
        "A7105_Strobe a0",
        "A7105_WriteReg 02 01", "A7105_ReadReg 02", "A7105_ReadReg 02", "A7105_ReadReg 22", "A7105_ReadReg 24",
        "A7105_WriteReg 0f 00", "A7105_WriteReg 02 02", "A7105_ReadReg 02", "A7105_ReadReg 25",
        "A7105_WriteReg 0f a0", "A7105_WriteReg 02 02", "A7105_ReadReg 02", "A7105_ReadReg 25",
        "A7105_SetPower 07", "A7105_Strobe a0",
    };
    EXPECT_EQ(radio->Texts(), want);
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu) << "binding without a time limit";

    radio->calls.clear();
    HEADLESS_Tick(10000);
    const std::vector<Bytes> sent = radio->Data("A7105_WriteData");
    ASSERT_EQ(sent.size(), 1u);
    char on_channel[24];
    snprintf(on_channel, sizeof on_channel, "A7105_WriteData %02x", want_channel);
    // The first 18 characters end with the channel the radio was given, which must be the one
    // announced in byte 1 of the packet.
    EXPECT_EQ(radio->Texts("A7105_WriteData")[0].substr(0, 18), on_channel);
    const Bytes &p = sent[0];
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], want_channel);
    EXPECT_EQ(be32(p, 2), want_session);
    EXPECT_EQ(Bytes(p.begin() + 6, p.begin() + 11), (Bytes{0x08, 0xE4, 0xEA, 0x9E, 0x50}));
    EXPECT_EQ(sum_of(p) % 256, 0);
}

/* Only the reset before a passed bring-up counts: the last VCO result is not examined */
TEST_F(Hubsan, BringUpRetriesOnlyTheCheckedCalibrations)
{
    struct Case {
        const char *what;
        u8 reg;
        u8 bad;
        int bad_read; /* which read of reg (from 0) reports the failure */
        size_t resets;
    } cases[] = {
        {"IF filter", A7105_22_IF_CALIB_I, A7105_MASK_FBCF, 0, 2},
        {"low VCO band", A7105_25_VCO_SBCAL_I, A7105_MASK_VBCF, 0, 2},
        {"high VCO band is not tested", A7105_25_VCO_SBCAL_I, A7105_MASK_VBCF, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int reads = 0;
        radio->calls.clear();
        // reads goes up only when the address matches, because && stops early otherwise. So
        // exactly one read of the chosen register reports the failure and the second attempt meets
        // none.
        radio->on_read = [&](enum Module, u8 addr) -> u8 { return addr == c.reg && reads++ == c.bad_read ? c.bad : 0; };
        PROTOCOL_Init(1);
        // A failed check starts over from the reset, so two resets mean one retry. The power is
        // set once in each case, after the attempt that passed.
        EXPECT_EQ(radio->Texts("A7105_Reset").size(), c.resets);
        EXPECT_EQ(radio->Texts("A7105_SetPower").size(), 1u);
        PROTOCOL_DeInit();
    }
}

TEST_F(Hubsan, WithoutAReplyTheHandshakeGoesBackToItsFirstStep)
{
    // The lowest bit of the mode register stays set, so the chip looks busy for good and no reply
    // ever arrives.
    radio->on_read = [](enum Module, u8 addr) -> u8 { return addr == A7105_00_MODE ? 0x01 : 0; };
    PROTOCOL_Init(1);
    radio->calls.clear();
    std::vector<u32> times;
    // The span ends exactly on the fourth packet at 46000, as one round takes 3000 + 4500 + 4500 =
    // 12000.
    const std::vector<u8> steps = steps_in(10000 + 3 * 12000, &times);
    EXPECT_EQ(steps, (std::vector<u8>{1, 1, 1, 1}));
    /* send, 3000 to the wait, 4500 to the empty check, 4500 to the next send */
    EXPECT_EQ(times, (std::vector<u32>{10000, 22000, 34000, 46000}));
    /* each wait polls the busy bit 20 times, then listens */
    const std::vector<std::string> texts = radio->Texts();
    size_t polls = 0;
    for (const std::string &t : texts)
        if (t == "A7105_ReadReg 00")
            polls++;
    // Each round reads the mode register 20 times in the wait and once more in the check, which
    // makes 63 reads in three rounds.
    EXPECT_EQ(polls, 3 * 21u) << "3 waits and checks";
    EXPECT_EQ(radio->Texts("A7105_Strobe c0").size(), 3u);
    EXPECT_TRUE(radio->Texts("A7105_ReadData").empty());
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
}

/* As on the desktop: every check finds a "reply" (the packet sent, as the
   chip leaves the buffer alone), never with step code 9 */
TEST_F(Hubsan, APeerThatNeverConfirmsKeepsStepsSevenAndEight)
{
    PROTOCOL_Init(1);
    radio->calls.clear();
    std::vector<u32> times;
    const std::vector<u8> steps = steps_in(10000 + 24000 + 3 * 22500, &times);
    // The codes are the first bytes of the packets, not the protocol's state numbers: the four
    // steps send 1, 3, 1 and 9, and then only the 9 repeats.
    EXPECT_EQ(steps, (std::vector<u8>{1, 3, 1, 9, 9, 9, 9}));
    // The handshake packets are 8000 apart, while each repeat of the last one takes 22500.
    EXPECT_EQ(times, (std::vector<u32>{10000, 18000, 26000, 34000, 56500, 79000, 101500}));
    /* the id taken from the fourth step's reply: here the session id */
    char id_call[32];
    snprintf(id_call, sizeof id_call, "A7105_WriteID %08x", want_session);
    EXPECT_EQ(radio->Texts("A7105_WriteID"), std::vector<std::string>{id_call});
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
    // Register 1f is rewritten when a bind succeeds, so no such write may appear after the
    // bring-up.
    EXPECT_TRUE(radio->Texts("A7105_WriteReg 1f").empty());
}

TEST_F(Hubsan, AnsweringPeerEndsTheBindAndControlPacketsFollow)
{
    PROTOCOL_Init(1);
    // The replies are queued after the start, so the first packet finds them ready in order.
    peer_answers(0xA1, 0xB2, 0xC3, 0);
    radio->calls.clear();
    std::vector<u32> times;
    const std::vector<u8> steps = steps_in(10000 + 24000 + 7500 + 28000 + 4 * 10000, &times);
    EXPECT_EQ(steps, (std::vector<u8>{1, 3, 1, 9, 0x20, 0x20, 0x20, 0x20, 0x20}));
    // The last bind packet at 34000 plus 7500 to the end of the bind plus 28000 gives the first
    // control packet at 69500.
    EXPECT_EQ(times, (std::vector<u32>{10000, 18000, 26000, 34000, 69500, 79500, 89500, 99500, 109500}));
    // The id is bytes 2 to 5 of a reply, and the closing 04 shows that it came from the one for
    // step 4.
    EXPECT_EQ(radio->Texts("A7105_WriteID"), std::vector<std::string>{"A7105_WriteID a1b2c304"});
    EXPECT_EQ(radio->Texts("A7105_WriteReg 1f"), std::vector<std::string>{"A7105_WriteReg 1f 0f"});
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(Hubsan, ControlPacketsEveryFifthOnTheSecondChannel)
{
    bind_with_peer();
    std::vector<u8> channels;
    const std::vector<Bytes> sent = data_packets(10, &channels);
    ASSERT_EQ(sent.size(), 10u);
    const u8 c = want_channel;
    // The highest channel drawn is 130, so adding 0x23 = 35 gives 165 at most and stays within a
    // byte.
    const u8 s = static_cast<u8>(want_channel + 0x23);
    EXPECT_EQ(channels, (std::vector<u8>{c, c, c, c, s, c, c, c, c, s}));
    /* the power with the first packet of each cycle */
    std::vector<std::string> order;
    // 15 characters take in the name and the space after it, which is enough to tell the calls
    // apart.
    for (const std::string &t : radio->Texts("A7105_"))
        order.push_back(t.substr(0, 15));
    EXPECT_EQ(order[0], "A7105_SetPower ");
    EXPECT_EQ(radio->Texts("A7105_SetPower").size(), 2u);
    for (const Bytes &p : sent) {
        EXPECT_EQ(p.size(), 16u);
        EXPECT_EQ(sum_of(p) % 256, 0);
        EXPECT_EQ(p[10], 0x64);
        // Bytes 11 to 14 must be the same in all ten packets; their value itself is not checked.
        EXPECT_EQ(be32(p, 11), be32(sent[0], 11)) << "the transmitter id";
    }
}

TEST_F(Hubsan, ChannelBytesAndTheirLimits)
{
    struct Case {
        // The expected bytes fit 128 + value * 128 / 10000 held within 0 to 255: 5000 gives 192,
        // and 10000 would give 256 but stops at 255. A reversed channel is 255 minus that, so its
        // centre is 127.
        s16 value;
        u8 direct;   /* t(n) */
    } cases[] = {
        {-15000, 0}, {-10000, 0}, {-5000, 64}, {0, 128}, {100, 129}, {5000, 192}, {10000, 255}, {15000, 255},
    };
    bind_with_peer();
    // Takes the long wait before the first control packet out of the way; after it every 10000
    // brings one packet with the current values.
    data_packets(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        for (int i = 0; i < 4; i++)
            Channels[i] = c.value;
        radio->calls.clear();
        HEADLESS_Tick(10000);
        const std::vector<Bytes> sent = radio->Data("A7105_WriteData");
        ASSERT_FALSE(sent.empty());
        const Bytes &p = sent.back();
        EXPECT_EQ(p[0], 0x20);
        EXPECT_EQ(p[2], c.direct) << "throttle";
        EXPECT_EQ(p[4], 255 - c.direct) << "rudder, inverted";
        EXPECT_EQ(p[6], 255 - c.direct) << "elevator, inverted";
        EXPECT_EQ(p[8], c.direct) << "aileron";
        for (int k : {1, 3, 5, 7})
            EXPECT_EQ(p[k], 0);
        EXPECT_EQ(sum_of(p) % 256, 0);
    }
}

TEST_F(Hubsan, FirstHundredPacketsCarryTheStartFlagsOnlyOnce)
{
    Channels[4] = -1; /* LED off */
    Channels[5] = 0;  /* flip on */
    // The channels are set before the bind, so the very first control packet already meets the LED
    // switched off.
    bind_with_peer();
    const std::vector<Bytes> sent = data_packets(300);
    ASSERT_EQ(sent.size(), 300u);
    // For 100 packets the flags are 0x0E whatever the channels say, then 0x0A follows the
    // switched-off LED. The run goes past 256 packets, so a count that wrapped at a byte would
    // bring 0x0E back.
    for (size_t i = 0; i < sent.size(); i++)
        ASSERT_EQ(sent[i][9], i < 100 ? 0x0E : 0x0A) << i;

    struct Case {
        s16 led, flip;
        u8 flags;
    } cases[] = {{0, 0, 0x0E}, {-1, -1, 0x02}, {10000, -10000, 0x06}, {-10000, 10000, 0x0A}};
    // 0x02 is present in every case, the LED adds 0x04 and the flip 0x08. Zero counts as on, so
    // two centred channels give 0x0E.
    for (const Case &c : cases) {
        Channels[4] = c.led;
        Channels[5] = c.flip;
        radio->calls.clear();
        HEADLESS_Tick(10000);
        ASSERT_FALSE(radio->Data("A7105_WriteData").empty());
        EXPECT_EQ(radio->Data("A7105_WriteData").back()[9], c.flags) << c.led << " " << c.flip;
    }
}

TEST_F(Hubsan, CommandAnswers)
{
    struct Case {
        ProtoCmds cmd;
        uintptr_t answer;
    } cases[] = {
        {PROTOCMD_CHECK_AUTOBIND, 1}, {PROTOCMD_NUMCHAN, 6},       {PROTOCMD_DEFAULT_NUMCHAN, 4},
        {PROTOCMD_CURRENT_ID, 0},     {PROTOCMD_GETOPTIONS, 0},    {PROTOCMD_SET_TXPOWER, 0},
        {PROTOCMD_DEINIT, 0},
    };
    // The commands are put to the protocol directly, with no start before them, and the deinit
    // comes last.
    for (const Case &c : cases)
        EXPECT_EQ(HUBSAN_Cmds(c.cmd), c.answer) << c.cmd;
    PROTOCOL_Load(0);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1);
}

} // namespace
