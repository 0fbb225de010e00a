/* The two FrSky protocols on the test clock with a recording CC2500: the
   set-up lists, bind and data packets, hopping, the checksum, the answers. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "config/model.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/frsky.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "quiet_channels_fixture.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"

namespace {

using Bytes = std::vector<u8>;

/* Register=value pairs after the reset; "s" marks a strobe */
constexpr char ONEWAY_SETUP[] =
    "02=06 00=06 17=0c 18=18 06=ff 07=04 08=05 3e=fe 0b=08 0c=00 0d=5c 0e=58 0f=9d 10=aa 11=10 12=93 13=23 "
    "14=7a 15=41 19=16 1a=6c 1b=43 1c=40 1d=91 21=56 22=10 23=a9 24=0a 25=00 26=11 29=59 2c=88 2d=31 2e=0b "
    "03=07 09=00 s36 02=06 0a=06";
/* The two-way list; B and I stand for the bind or data value of 1b and the
   address register's value */
constexpr char TWOWAY_SETUP[] =
    "02=06 00=06 17=0c 18=18 06=19 07=04 08=05 3e=ff 0b=08 0c=00 0d=5c 0e=76 0f=27 10=aa 11=39 12=11 13=23 "
    "14=7a 15=42 19=16 1a=6c 1b=B 1c=40 1d=91 21=56 22=10 23=a9 24=0a 25=00 26=11 29=59 2c=88 2d=31 2e=0b "
    "03=07 09=00 s36 02=06 09=I 07=04 s36 0a=00 23=89 3e=50 s3a";

std::vector<std::string> setup_texts(const char *list, const std::string &b = "", const std::string &id = "")
{
    std::vector<std::string> out = {"CC2500_Reset"};
    std::istringstream items(list);
    std::string item;
    while (items >> item) {
        // No hex digit is an s, so the first character alone tells a strobe from a register.
        if (item[0] == 's') {
            out.push_back("CC2500_Strobe " + item.substr(1));
            continue;
        }
        // The value starts after two register digits and the equals sign, so a register below 10
        // must keep its leading zero.
        std::string value = item.substr(3);
        if (value == "B")
            value = b;
        else if (value == "I")
            value = id;
        out.push_back("CC2500_WriteReg " + item.substr(0, 2) + " " + value);
    }
    return out;
}

/* The checksum written bit by bit from its definition, for cross-checks */
u8 crc8_reference(u8 init, const Bytes &data)
{
    unsigned x = init;
    for (u8 byte : data) {
        x ^= byte;
        // The top bit leaves first, and each 1 that falls out folds in 0x07. From init 0 the
        // single byte 0x80 runs through 07, 0e, 1c, 38, 70, e0 and c7 to 0x89, as in the known
        // vectors.
        for (int b = 0; b < 8; b++)
            x = (x & 0x80) ? ((x << 1) ^ 0x07) & 0xFF : (x << 1) & 0xFF;
    }
    return static_cast<u8>(x);
}

// start() moves the set-up calls into setup_calls, then the tests let the clock run and read the
// recorder. packets(), packet_count() and channels() all look at the same record, so their results
// count from the last time it was cleared.
class FrSky : public QuietChannelsTest {
protected:
    /* A bind phase a test left running ends before the common tear-down */
    void TearDown() override
    {
        // The timer stops first, so that no protocol callback is still due when the bind state is
        // cleared and the base class tears down.
        CLOCK_StopTimer();
        PROTOCOL_SetBindState(0);
        QuietChannelsTest::TearDown();
    }

    /* Starts a protocol and forgets the set-up's calls */
    void start(ProtoCmdFunc cmds, enum ProtoCmds how) { setup_calls = start_cmds(cmds, how); }

    std::vector<Bytes> packets(void) { return radio->Data("CC2500_WriteData"); }

    size_t packet_count(void)
    {
        size_t n = 0;
        // The name is 16 characters long and compare() gives 0 on a match, so every data write
        // adds one.
        for (const RadioCall &c : radio->calls)
            n += c.text.compare(0, 16, "CC2500_WriteData") == 0;
        return n;
    }

    /* Ticks until n packets have been sent (at most limit ms); the time taken */
    u32 run_packets(size_t n, u32 limit = 20000000)
    {
        const u32 t0 = CLOCK_getms();
        size_t sent = packet_count();
        // n is a total since the record was cleared, not a number of further packets: with one
        // packet recorded, run_packets(12) waits for eleven more. At the limit the loop ends short
        // of n, so check the count before indexing where a packet may be missing.
        while (sent < n && CLOCK_getms() - t0 < limit) {
            // A step of 1000 ms is far below the shortest packet gap in these tests, 9000 ms, so
            // it cannot pass two packets at once. The last packet is awaited in steps of 1 ms,
            // which makes the returned time exact.
            HEADLESS_Tick(sent + 1 < n ? 1000 : 1);
            sent = packet_count();
        }
        return CLOCK_getms() - t0;
    }

    /* The values of the channel register written since the record was cleared */
    std::vector<u8> channels(void)
    {
        std::vector<u8> out;
        // The prefix with its trailing space is 19 characters long, so the hex value begins at
        // index 19.
        for (const std::string &t : radio->Texts("CC2500_WriteReg 0a "))
            out.push_back(static_cast<u8>(std::stoul(t.substr(19), nullptr, 16)));
        return out;
    }

    // Call texts of the latest start(); the recorder itself holds only what came afterwards.
    std::vector<std::string> setup_calls;
};

TEST(FrSkyArithmetic, Crc8KnownVectors)
{
    const struct {
        u8 init;
        Bytes data;
        u8 want;
    } cases[] = {
        {0x00, {'a', 'b', 'c'}, 0x5F},
        {0x93, Bytes(14, 0), 0x8B},
        {0x00, {}, 0x00},
        {0xA6, {}, 0xA6},
        {0x00, {0x80}, 0x89},
    };
    // The reference is held to the same fixed values as the driver, because the packet tests build
    // their expected checksums with it. Empty data must give back the init value unchanged.
    for (const auto &c : cases) {
        EXPECT_EQ(FRSKY_Crc8(c.init, c.data.data(), static_cast<int>(c.data.size())), c.want);
        EXPECT_EQ(crc8_reference(c.init, c.data), c.want);
    }
}

TEST(FrSkyArithmetic, TwoWayHopChannels)
{
    // The values up to index 47 fit idx * 30 modulo 235, for example 8 gives 240 - 235 = 5, but 3,
    // 23 and 47 come out one higher (91, 221 and 1). From 48 on the answer is 0.
    const struct {
        u8 idx;
        u8 want;
    } cases[] = {
        {0, 0}, {1, 30}, {3, 91}, {7, 210}, {8, 5}, {22, 190}, {23, 221}, {46, 205}, {47, 1}, {48, 0}, {187, 0}, {255, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FRSKY_ChanNum(c.idx), c.want) << "index " << int(c.idx);
}

TEST_F(FrSky, SetUpListsForEachStart)
{
    start(FRSKY1WAY_Cmds, PROTOCMD_INIT);
    EXPECT_EQ(setup_calls, setup_texts(ONEWAY_SETUP));
    start(FRSKY1WAY_Cmds, PROTOCMD_BIND);
    EXPECT_EQ(setup_calls, setup_texts(ONEWAY_SETUP)) << "the one-way list does not depend on binding";

    // Binding changes two values: 1b is 43 instead of 03, and 09 holds 03 instead of the id's low
    // byte.
    start(FRSKY2WAY_Cmds, PROTOCMD_BIND);
    EXPECT_EQ(setup_calls, setup_texts(TWOWAY_SETUP, "43", "03"));
    start(FRSKY2WAY_Cmds, PROTOCMD_INIT);
    // The first packet must still be ahead, so that packets()[0] below belongs to this start.
    ASSERT_FALSE(packets().size());
    const std::vector<std::string> data = setup_calls;
    /* the address register carries the radio id's low byte, which the packets show */
    run_packets(1);
    ASSERT_EQ(packets().size(), 1u);
    char id[3];
    snprintf(id, sizeof id, "%02x", packets()[0][1]);
    EXPECT_EQ(data, setup_texts(TWOWAY_SETUP, "03", id));
}

TEST_F(FrSky, CommandAnswers)
{
    Model.fixed_id = 0x123456;
    const struct {
        ProtoCmdFunc cmds;
        enum ProtoCmds cmd;
        u8 telemetry_opt;
        uintptr_t want;
    } cases[] = {
        {FRSKY1WAY_Cmds, PROTOCMD_NUMCHAN, 0, 4},
        {FRSKY1WAY_Cmds, PROTOCMD_DEFAULT_NUMCHAN, 0, 4},
        {FRSKY1WAY_Cmds, PROTOCMD_CURRENT_ID, 0, 0x123456},
        {FRSKY1WAY_Cmds, PROTOCMD_GETOPTIONS, 0, 0},
        {FRSKY1WAY_Cmds, PROTOCMD_CHECK_AUTOBIND, 0, 0},
        {FRSKY1WAY_Cmds, PROTOCMD_TELEMETRYSTATE, 0, static_cast<uintptr_t>(-1)},
        {FRSKY2WAY_Cmds, PROTOCMD_NUMCHAN, 0, 8},
        {FRSKY2WAY_Cmds, PROTOCMD_DEFAULT_NUMCHAN, 0, 8},
        {FRSKY2WAY_Cmds, PROTOCMD_CURRENT_ID, 0, 0x123456},
        {FRSKY2WAY_Cmds, PROTOCMD_GETOPTIONS, 0, reinterpret_cast<uintptr_t>(frsky_opts)},
        {FRSKY2WAY_Cmds, PROTOCMD_CHECK_AUTOBIND, 0, 0},
        {FRSKY2WAY_Cmds, PROTOCMD_TELEMETRYSTATE, 0, 1},
        {FRSKY2WAY_Cmds, PROTOCMD_TELEMETRYSTATE, 1, 0},
    };
    for (const auto &c : cases) {
        // Option value 0 stands for "On", the first text after the option's name, and gives
        // telemetry state 1; value 1 stands for "Off" and gives 0. The one-way protocol answers
        // -1, widened to uintptr_t.
        Model.proto_opts[0] = c.telemetry_opt;
        EXPECT_EQ(c.cmds(c.cmd), c.want) << "command " << c.cmd;
    }
    EXPECT_STREQ(frsky_opts[0], "Telemetry");
    EXPECT_STREQ(frsky_opts[1], "On");
    EXPECT_STREQ(frsky_opts[2], "Off");
    EXPECT_EQ(frsky_opts[3], nullptr);
    EXPECT_EQ(frsky_opts[4], nullptr);
}

TEST_F(FrSky, OneWayBindPacketsListTheHopChannels)
{
    start(FRSKY1WAY_Cmds, PROTOCMD_BIND);
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
    HEADLESS_Tick(9999);
    EXPECT_TRUE(packets().empty()) << "the first packet after 10 s of the 1 ms tick";
    HEADLESS_Tick(1);
    ASSERT_EQ(packets().size(), 1u);
    // This is the complete record of the first packet: a strobe, the channel, then the data, with
    // no other call between them.
    EXPECT_EQ(radio->Texts(), (std::vector<std::string>{"CC2500_Strobe 36", "CC2500_WriteReg 0a 00",
                                                        radio->Texts("CC2500_WriteData")[0]}));
    // One packet is already in the record, so twelve in total means eleven gaps.
    EXPECT_EQ(run_packets(12), 11u * 53460u);
    const std::vector<Bytes> sent = packets();
    // The test does not know the id beforehand, so it takes it from the first packet; the loop
    // then shows that it stays the same in all twelve.
    const u8 id_low = sent[0][3], id_high = sent[0][4];
    for (size_t n = 0; n < sent.size(); n++) {
        SCOPED_TRACE(n);
        // Ten packets of five entries cover indexes 0 to 49, then the list starts over. Packet 3
        // has k = 15 and lists 81, 86, 91, 96 and 101. The highest entry, 49 * 5 + 6 = 251, still
        // fits a byte.
        const u8 k = static_cast<u8>(n % 10 * 5);
        Bytes want = {0x0E, 0x03, 0x01, id_low, id_high, k};
        for (int j = 0; j < 5; j++)
            want.push_back(static_cast<u8>((k + j) * 5 + 6));
        want.insert(want.end(), {0, 0, 0});
        // The checksum covers the 14 bytes before it, the length byte included, while 0x0E counts
        // the 14 bytes after itself. Bind packets start it from 0x93, data packets from 0xA6.
        want.push_back(crc8_reference(0x93, want));
        EXPECT_EQ(sent[n], want);
    }
    EXPECT_EQ(channels(), std::vector<u8>(12, 0));
}

TEST_F(FrSky, OneWayBindEndsAfter200PacketsIntoData)
{
    start(FRSKY1WAY_Cmds, PROTOCMD_BIND);
    run_packets(200);
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
    radio->calls.clear();
    // One bind gap leads to the first data packet and one data gap to the second. The bind state
    // still stood after packet 200 and must be gone by now.
    EXPECT_EQ(run_packets(2), 53460u + 9006u) << "the first data packet follows the last bind packet";
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    const std::vector<Bytes> sent = packets();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][5], 0x0F) << "the data cycle starts at its first state";
    EXPECT_EQ(channels(), (std::vector<u8>{106, 146}));
}

/* Slots come from channels 1 to 4, as many as the model has, the rest centred */
TEST_F(FrSky, OneWayDataPacketsSlotsHopAndMarks)
{
    // Channels 5 to 12 must leave no trace in the slots, whatever they hold.
    const s16 values[12] = {10000, -10000, 5000, -1, 3000, 3000, 7000, 7000, 7000, 7000, 0, 0};
    for (int i = 0; i < 12; i++)
        Channels[i] = values[i];
    const struct {
        u8 num_channels;
        Bytes slots;
    } cases[] = {
        /* 2248 + 1536, 2248 - 1536, 2248 + 768, 2248 + 0 (-1 truncates toward zero) */
        {4, {0xC8, 0x0E, 0xC8, 0x02, 0xC8, 0x0B, 0xC8, 0x08}},
        {2, {0xC8, 0x0E, 0xC8, 0x02, 0xC8, 0x08, 0xC8, 0x08}},
        {0, {0xC8, 0x08, 0xC8, 0x08, 0xC8, 0x08, 0xC8, 0x08}},
    };
    // Each start begins the seeds, marks and hops afresh, so all three cases expect the same
    // sequences and differ only in the slots.
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.num_channels));
        Model.num_channels = c.num_channels;
        start(FRSKY1WAY_Cmds, PROTOCMD_INIT);
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
        EXPECT_EQ(run_packets(8), 10000u + 7u * 9006u);
        const std::vector<Bytes> sent = packets();
        // Each seed is the one before times 170 modulo 30323: 170 * 170 = 28900, then 28900 * 170
        // modulo 30323 = 674. The packet carries it low byte first.
        const u16 seeds[8] = {170, 28900, 674, 23611, 11234, 29754, 24562, 21289};
        // The marks repeat after five packets, so the sixth has the first one's 0x0F again.
        const u8 marks[8] = {0x0F, 0xF0, 0x0F, 0xF0, 0x00, 0x0F, 0xF0, 0x0F};
        for (size_t n = 0; n < sent.size(); n++) {
            SCOPED_TRACE(n);
            Bytes want = {0x0E, sent[0][1], sent[0][2], static_cast<u8>(seeds[n]), static_cast<u8>(seeds[n] >> 8), marks[n]};
            want.insert(want.end(), c.slots.begin(), c.slots.end());
            want.push_back(crc8_reference(0xA6, want));
            EXPECT_EQ(sent[n], want);
        }
        // The channels follow from the seeds as (low byte modulo 50) * 5 + 6. Seed 28900 is
        // 0x70E4, and 0xE4 = 228 gives 28 * 5 + 6 = 146.
        EXPECT_EQ(channels(), (std::vector<u8>{106, 146, 66, 51, 136, 46, 216, 211}));
        EXPECT_EQ(radio->Texts("CC2500_Strobe").size(), 8u);
        // Without this the next case would set up the protocol while the timer of this one is
        // still running.
        CLOCK_StopTimer();
    }
}

TEST_F(FrSky, TwoWayBindPacketsThenData)
{
    start(FRSKY2WAY_Cmds, PROTOCMD_BIND);
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
    EXPECT_EQ(run_packets(1000), 10000u + 999u * 9000u);
    const std::vector<Bytes> sent = packets();
    const u8 id_low = sent[0][3], id_high = sent[0][4];
    // The list repeats every ten packets, and 990 is a multiple of ten, so the last ten of the
    // thousand must equal the first ten.
    for (size_t n = 0; n < 10; n++) {
        SCOPED_TRACE(n);
        const u8 k = static_cast<u8>(n * 5);
        // 0x11 counts the 17 bytes that follow it: five here, five channels and seven closing
        // bytes.
        Bytes want = {0x11, 0x03, 0x01, id_low, id_high, k};
        for (int j = 0; j < 5; j++)
            want.push_back(FRSKY_ChanNum(static_cast<u8>(k + j)));
        want.insert(want.end(), {0, 0, 0, 0, 0, 0, 0x01});
        EXPECT_EQ(sent[n], want);
        EXPECT_EQ(sent[n + 990], want);
    }
    EXPECT_EQ(sent[9][10], 0) << "index 49 lies past the hop list";
    EXPECT_EQ(channels(), std::vector<u8>(1000, 0));
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);

    /* the bind ends with the data set-up, then the first data packet at counter 1 */
    radio->calls.clear();
    EXPECT_EQ(run_packets(1), 9000u);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    char id[3];
    snprintf(id, sizeof id, "%02x", id_low);
    std::vector<std::string> want = setup_texts(TWOWAY_SETUP, "03", id);
    // Counter 1 picks hop index 1, which is channel 30 or 0x1e.
    want.insert(want.end(), {"CC2500_Strobe 36", "CC2500_WriteReg 0a 1e", "CC2500_WriteReg 23 89",
                             "CC2500_WriteReg 3e fe", "CC2500_Strobe 3a"});
    std::vector<std::string> got = radio->Texts();
    // The one text beyond the expected list is the packet itself. The size is settled first, so
    // that pop_back() removes that text and nothing else.
    ASSERT_EQ(got.size(), want.size() + 1);
    got.pop_back();
    EXPECT_EQ(got, want);
    EXPECT_EQ(packets()[0][3], 1) << "counter";
}

/* Channel 0 is 2250 (0x8CA), full scale ±600, 12 bits split in low bytes
   and high nibbles */
TEST_F(FrSky, TwoWayDataPacketLayout)
{
    // A channel is sent as 2250 + value * 600 / 10000 and is not limited to full scale: 15000
    // gives 3150 or 0xC4E. In each group of four, the low bytes come first, then the high nibbles
    // in pairs with the earlier channel in the lower half: 0x8CA and 0xB22 share 0xB8.
    const s16 values[8] = {0, 10000, -10000, 5000, -5000, 1, 15000, -15000};
    for (int i = 0; i < 8; i++)
        Channels[i] = values[i];
    // A ninth channel at full scale, which the eight places of the packet must not show.
    Channels[8] = 10000;
    const struct {
        u8 num_channels;
        Bytes channel_bytes; /* bytes 6..17 */
    } cases[] = {
        /* 0x8CA 0xB22 0x672 0x9F6 0x79E 0x8CA 0xC4E 0x546 */
        {8, {0xCA, 0x22, 0x72, 0xF6, 0xB8, 0x96, 0x9E, 0xCA, 0x4E, 0x46, 0x87, 0x5C}},
        {3, {0xCA, 0x22, 0x72, 0xCA, 0xB8, 0x86, 0xCA, 0xCA, 0xCA, 0xCA, 0x88, 0x88}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.num_channels));
        Model.num_channels = c.num_channels;
        start(FRSKY2WAY_Cmds, PROTOCMD_INIT);
        run_packets(1);
        ASSERT_EQ(packets().size(), 1u);
        const Bytes p = packets()[0];
        ASSERT_EQ(p.size(), 18u);
        // Bytes 1 to 3 hold the id and the running counter and are compared with themselves, so
        // this line fixes only bytes 0, 4 and 5.
        EXPECT_EQ(Bytes(p.begin(), p.begin() + 6), (Bytes{0x11, p[1], p[2], p[3], 0x00, 0x01}));
        EXPECT_EQ(Bytes(p.begin() + 6, p.end()), c.channel_bytes);
        CLOCK_StopTimer();
    }
}

/* Three data packets and a receive slot per 36 ms cycle; the counter moves
   on every call but the receive one, and picks the channel. A start keeps
   the counter where it was, so the counts are taken from the first packet. */
TEST_F(FrSky, TwoWayCycleHopsAndReceiveSlot)
{
    start(FRSKY2WAY_Cmds, PROTOCMD_INIT);
    // Stops 1 ms short of the first packet, which therefore gets the time 1 in the list below.
    HEADLESS_Tick(9999);
    std::vector<u32> times;
    const u32 t0 = CLOCK_getms();
    size_t seen = 0;
    for (int ms = 0; ms < 36000 * 3; ms++) {
        HEADLESS_Tick(1);
        // Calls made within the same tick count as one event, so a count read and the packet after
        // it share one time.
        if (radio->calls.size() != seen) {
            times.push_back(CLOCK_getms() - t0);
            seen = radio->calls.size();
        }
    }
    /* data, data, tune, receive, then the count read and data of the next cycle */
    EXPECT_EQ(times, (std::vector<u32>{1, 9001, 18001, 19501, 27001, 36001, 45001, 54001, 55501, 63001, 72001,
                                       81001, 90001, 91501, 99001}));

    std::vector<int> counters;
    for (const Bytes &p : packets())
        counters.push_back(p[3]);
    ASSERT_EQ(counters.size(), 9u);
    const int c0 = counters[0];
    std::vector<int> want;
    // The gaps at 2, 6 and 10 are the counts that went to the tunes before the receive slots.
    for (int d : {0, 1, 3, 4, 5, 7, 8, 9, 11})
        want.push_back((c0 + d) % 188);
    EXPECT_EQ(counters, want) << "the tune before the receive slot takes a count too";
    const std::vector<u8> ch = channels();
    ASSERT_EQ(ch.size(), 12u);
    // Every tune writes the channel register, packet or not, so the i-th write belongs to count c0
    // + i. The counter wraps at 188 = 4 * 47, so the hop index runs on without a jump.
    for (size_t i = 0; i < ch.size(); i++)
        EXPECT_EQ(ch[i], FRSKY_ChanNum(static_cast<u8>((c0 + static_cast<int>(i)) % 188 % 47))) << i;
    EXPECT_EQ(radio->Texts("CC2500_Strobe 34").size(), 3u);
    EXPECT_EQ(radio->Texts("CC2500_ReadReg fb").size(), 3u) << "one count read per cycle, before its first packet";
    /* the receive slot: tune and calibrate, then the receive strobe 1.5 ms later */
    const std::vector<std::string> all = radio->Texts();
    char tuned[32];
    snprintf(tuned, sizeof tuned, "CC2500_WriteReg 0a %02x", ch[2]);
    // The search needs these six calls side by side, so no packet can lie between the tune and the
    // count read. ch[2] is the tune after the first two packets.
    const std::vector<std::string> slot = {"CC2500_Strobe 36", tuned, "CC2500_WriteReg 23 89", "CC2500_Strobe 34",
                                           "CC2500_ReadReg fb", "CC2500_Strobe 36"};
    EXPECT_NE(std::search(all.begin(), all.end(), slot.begin(), slot.end()), all.end());
}

TEST_F(FrSky, TwoWayReadsTelemetryOnlyOfAPlausibleCount)
{
    const struct {
        u8 count;
        bool read;
    } cases[] = {{0, false}, {1, true}, {20, true}, {39, true}, {40, false}, {0xFF, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.count));
        radio->regs[CC2500][0xFB] = c.count;
        // assign() also drops a reply left over from a case where nothing was read.
        radio->rx.assign(1, Bytes(c.count, 0x5A));
        start(FRSKY2WAY_Cmds, PROTOCMD_INIT);
        run_packets(4); /* the fourth comes from the cycle's first state */
        const std::vector<std::string> reads = radio->Texts("CC2500_ReadData");
        ASSERT_EQ(reads.size(), c.read ? 1u : 0u);
        if (c.read) {
            char want[24];
            // The length is recorded in hex, so 20 bytes read as "14". Only the length and the
            // first data byte are compared.
            snprintf(want, sizeof want, "CC2500_ReadData %02x 5a", c.count);
            EXPECT_EQ(reads[0].substr(0, strlen(want)), want);
        }
        CLOCK_StopTimer();
    }
}

/* The packet with counter 0 is printed, once per 188 counts (47 cycles);
   after a bind the count starts again at 0, so that packet is a data one */
TEST_F(FrSky, TwoWayPrintsThePacketOfCounterZero)
{
    start(FRSKY2WAY_Cmds, PROTOCMD_BIND);
    run_packets(1000);
    // Clearing the record here lets seen index the packets from 0, and the output of the bind
    // phase is thrown away with it.
    radio->calls.clear();
    HEADLESS_TakeOutput();
    std::vector<std::string> printed;
    std::vector<std::string> zero_packets;
    size_t seen = 0;
    for (int cycle = 0; cycle < 2 * 47; cycle++) {
        // One cycle uses four counts, so 2 * 47 cycles pass counter 0 exactly twice.
        HEADLESS_Tick(36000);
        std::istringstream lines(HEADLESS_TakeOutput());
        for (std::string line; std::getline(lines, line);)
            printed.push_back(line);
        const std::vector<Bytes> sent = packets();
        for (; seen < sent.size(); seen++) {
            if (sent[seen][3] != 0)
                continue;
            std::string text;
            for (u8 b : sent[seen]) {
                char hex[4];
                // The printed line keeps the space after its last byte, so the expected text must
                // end in one too.
                snprintf(hex, sizeof hex, "%02x ", b);
                text += hex;
            }
            zero_packets.push_back(text);
        }
    }
    EXPECT_EQ(zero_packets.size(), 2u);
    EXPECT_EQ(printed, zero_packets);
}

} // namespace
