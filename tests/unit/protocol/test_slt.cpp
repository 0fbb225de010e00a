/* The SLT protocol on the test clock with a recording chip: set-up, the id
   and hop line, bind and data packets, the frame timing and the bounded waits. */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "nrf24l01_fixture.h"

namespace {

// Runs the protocol against a recorded radio and compares its calls, packets and console text with
// values worked out separately here. The fixture selects the protocol and derives the transmitter
// id from the fixed id, and hops_of turns that id into the expected channel list. fixed_id_giving
// goes the other way, so that a test can start from a chosen derived id. The tests that look at
// packets set the status register first if they need it, start the protocol, clear the record and
// then advance the clock. That status decides whether a wait for a sent packet ends at once or
// runs out.
constexpr u32 FIXED_ID = 0x00ABCDEF;

/* The hop list from the id, each channel moved on by 7 (wrapping from 80 to
   3) until it is new; the number of moves the busiest channel needed. */
std::array<u8, 15> hops_of(u32 id, int *most_moves = nullptr, int max_moves = 20)
{
    const u8 b[4] = {static_cast<u8>(id >> 24), static_cast<u8>(id >> 16), static_cast<u8>(id >> 8),
                     static_cast<u8>(id)};
    std::array<u8, 15> h{};
    for (int i = 0; i < 4; i++) {
        // The values added to the base are six bits wide, 0 to 63, so the first two bytes give
        // channels 3 to 66 and the last two give 16 to 79. The last byte takes its neighbour bits
        // from the first one.
        const int base = i < 2 ? 3 : 16;
        const u8 t = b[i], n = b[(i + 1) % 4];
        h[4 * i] = static_cast<u8>((t & 0x3F) + base);
        h[4 * i + 1] = static_cast<u8>((t >> 2) + base);
        h[4 * i + 2] = static_cast<u8>((t >> 4) + ((n & 3) << 4) + base);
        // The last byte gives three channels, as a fourth would land at index 15, one past the
        // array.
        if (i < 3)
            h[4 * i + 3] = static_cast<u8>((t >> 6) + ((n & 15) << 2) + base);
    }
    int most = 0;
    for (int i = 0; i < 15; i++) {
        int moves = 0;
        for (bool again = true; again && moves < max_moves;) {
            again = false;
            for (int j = 0; j < i; j++)
                if (h[j] == h[i])
                    again = true;
            if (again) {
                moves++;
                // Channels 3 to 79 are 77 values and 77 is 11 times 7, so the steps stay in a ring
                // of 11 channels: 73 goes to 3, 79 goes to 9, and eleven moves lead back to the
                // start. With the default limit of 20, a channel that finds no free place is
                // reported as 20 moves.
                h[i] = static_cast<u8>(h[i] + 7 >= 80 ? h[i] + 7 - 77 : h[i] + 7);
            }
        }
        most = std::max(most, moves);
    }
    if (most_moves)
        *most_moves = most;
    return h;
}

/* The fixed id whose derived id is want: the derivation is affine over the
   bits of a non-zero fixed id, so it is solved bit by bit. */
u32 fixed_id_giving(u32 want)
{
    // Each probe overwrites Model.fixed_id and leaves it changed, so the caller has to select the
    // protocol again with the id it wants.
    auto f = [](u32 x) {
        Model.fixed_id = x;
        return NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4);
    };
    // As 1 ^ 2 ^ 3 is 0, the linear parts cancel and the constant remains, without a probe of 0,
    // for which the relation is not claimed.
    const u32 c = f(1) ^ f(2) ^ f(3);
    u32 col[32], row_x[32];
    for (int i = 0; i < 32; i++) {
        // With the constant removed, col[i] is the image of the input row_x[i]. The swaps and XORs
        // below treat both arrays alike, which keeps that pairing true.
        col[i] = f(1u << i) ^ c;
        row_x[i] = 1u << i;
    }
    u32 target = want ^ c, x = 0;
    /* eliminate: col[i] spans the images; track which inputs build each */
    for (int bit = 31, r = 0; bit >= 0; bit--) {
        int p = -1;
        for (int i = r; i < 32; i++)
            if (col[i] >> bit & 1) {
                p = i;
                break;
            }
        // A bit without a pivot cannot be changed by the remaining columns. If target has it set,
        // it stays set and the result is 0.
        if (p < 0)
            continue;
        std::swap(col[p], col[r]);
        std::swap(row_x[p], row_x[r]);
        // The pivot bit is cleared in the other columns too, so a later step cannot bring it back
        // into target.
        for (int i = 0; i < 32; i++)
            if (i != r && (col[i] >> bit & 1)) {
                col[i] ^= col[r];
                row_x[i] ^= row_x[r];
            }
        if (target >> bit & 1) {
            target ^= col[r];
            x ^= row_x[r];
        }
        r++;
    }
    return target == 0 ? x : 0;
}

class Slt : public Nrf24l01Test {
protected:
    void SetUp() override
    {
        // The protocol is selected before the id is derived, because the derivation reads the
        // fixed id from the model.
        use(PROTOCOL_SLT, 6, FIXED_ID);
        id = NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4);
        hops = hops_of(id);
    }

    u32 id = 0;
    std::array<u8, 15> hops{};
};

TEST_F(Slt, SetUpTheIdAndHopLine)
{
    PROTOCOL_Init(1);
    std::vector<std::string> want = {
        "NRF24L01_WriteReg 00 0c", "NRF24L01_WriteReg 01 00", "NRF24L01_WriteReg 02 01",
        "NRF24L01_WriteReg 03 02", "NRF24L01_WriteReg 04 00", "NRF24L01_WriteReg 07 70",
        "NRF24L01_WriteReg 11 04", "NRF24L01_SetBitrate 02", "NRF24L01_SetPower 07",
        "NRF24L01_WriteRegisterMulti 0a c3 c3 aa 55", "NRF24L01_FlushRx",
    };
    for (const std::string &t : nrf_tail(0))
        want.push_back(t);
    char addr[64];
    snprintf(addr, sizeof addr, "NRF24L01_WriteRegisterMulti 10 %02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF,
             (id >> 8) & 0xFF, id & 0xFF);
    want.push_back(addr);
    EXPECT_EQ(radio->Texts(), want);

    char line[128];
    int at = snprintf(line, sizeof line, "Using id:%08X fh: ", id);
    for (u8 c : hops)
        at += snprintf(line + at, sizeof line - at, "%02X ", c);
    EXPECT_EQ(HEADLESS_TakeOutput(), std::string("Trying to switch banks\nnRF24L01 detected\n") + line + "\n");
}

TEST_F(Slt, EveryFixedIdGivesFifteenDistinctChannelsWithinElevenMoves)
{
    int worst = 0;
    for (u32 fixed = 0; fixed < 1000000; fixed++) {
        Model.fixed_id = fixed;
        int moves = 0;
        const std::array<u8, 15> h = hops_of(NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4), &moves);
        worst = std::max(worst, moves);
        for (u8 c : h)
            ASSERT_TRUE(c >= 3 && c <= 79) << fixed;
    }
    // Distinct channels are proved by this bound: a list without a free channel would have gone on
    // to 20 moves, so 10 or fewer means that each search ended on a new channel.
    EXPECT_LE(worst, 10) << "the bound of 11 tries never cuts a list short";
}

TEST_F(Slt, AnIdWhoseChannelsCrowdOneClassKeepsTheValueAfterElevenMoves)
{
    // This id puts twelve channels in the ring 9, 16, ... 79, which has eleven places: 30, 9, 23,
    // 44, 65 and seven times 79. The last one finds them all taken, makes eleven moves and is back
    // at 79, so the list ends with a repeated channel.
    const u32 fixed = fixed_id_giving(0x1BA5FFFF);
    ASSERT_NE(fixed, 0u);
    int moves = 0;
    const std::array<u8, 15> want = hops_of(0x1BA5FFFF, &moves, 11);
    EXPECT_EQ(moves, 11) << "the bound is reached";
    use(PROTOCOL_SLT, 6, fixed);
    PROTOCOL_Init(1);
    char line[128];
    int at = snprintf(line, sizeof line, "Using id:1BA5FFFF fh: ");
    for (u8 c : want)
        at += snprintf(line + at, sizeof line - at, "%02X ", c);
    EXPECT_EQ(HEADLESS_TakeOutput(), std::string("Trying to switch banks\nnRF24L01 detected\n") + line + "\n");
}

TEST_F(Slt, ABindPacketThenFramesOfThreeCopiesAndABindEveryHundredFrames)
{
    // With the sent bit set, the waits end at their first read and add no delay to the times
    // measured below.
    radio->regs[NRF24L01][NRF24L01_07_STATUS] = 0x20;
    Channels[0] = -10000;
    Channels[1] = 10000;
    Channels[3] = 5000;
    Channels[4] = 10000;
    Channels[5] = -10000;
    PROTOCOL_Init(1);
    radio->calls.clear();
    std::vector<u32> times;
    size_t seen = 0;
    const u32 t0 = CLOCK_getms();
    // One tick at a time, so that each payload gets the exact time at which it was written; seen
    // keeps older calls from being counted twice.
    for (int i = 0; i < 1 + 300 + 1 + 3; ) {
        HEADLESS_Tick(1);
        for (; seen < radio->calls.size(); seen++)
            if (radio->calls[seen].text.compare(0, 21, "NRF24L01_WritePayload") == 0) {
                times.push_back(CLOCK_getms() - t0);
                i++;
            }
    }
    std::vector<u8> channels;
    const std::vector<Bytes> sent = payloads(&channels);
    const Bytes bind = {static_cast<u8>(id >> 24), static_cast<u8>(id >> 16), static_cast<u8>(id >> 8),
                        static_cast<u8>(id)};
    EXPECT_EQ(sent[0], bind);
    EXPECT_EQ(sent[301], bind);
    EXPECT_EQ(channels[0], 80);
    EXPECT_EQ(channels[301], 80);
    /* 1, 1023, 512, 767: top bits 0, 3, 2, 2 */
    const Bytes data = {0x01, 0xFF, 0x00, 0xFF, 0xAC, 255, 1};
    for (int i = 1; i <= 300; i++) {
        EXPECT_EQ(sent[i], data) << i;
        // Payload 0 is the bind, so data starts at 1: payloads 1 to 3 use hops[0], 4 to 6 use
        // hops[1], and payload 46 is back at hops[0].
        EXPECT_EQ(channels[i], hops[((i - 1) / 3) % 15]) << i;
    }
    EXPECT_EQ(times[1] - times[0], 19000u);
    EXPECT_EQ(times[4] - times[1], 22000u) << "a frame";
    EXPECT_EQ(times[2] - times[1], 1000u);
    EXPECT_EQ(times[301] - times[300], 1000u);
    /* the bind goes out at the least power and to the bind address, then both come back */
    const std::vector<std::string> before = calls_before_payload(301);
    ASSERT_GE(before.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(before.end() - 7, before.end()),
              (std::vector<std::string>{"NRF24L01_ReadReg 07", "NRF24L01_SetPower 00",
                                        "NRF24L01_WriteRegisterMulti 10 7e b8 63 a9", "NRF24L01_WriteReg 05 50",
                                        "NRF24L01_ReadReg 07", "NRF24L01_FlushTx", "NRF24L01_WriteReg 07 70"}));
    const std::vector<std::string> after = calls_before_payload(302);
    char addr[64];
    snprintf(addr, sizeof addr, "NRF24L01_WriteRegisterMulti 10 %02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF,
             (id >> 8) & 0xFF, id & 0xFF);
    ASSERT_GE(after.size(), 4u);
    // The sent bit is read before power and address are restored, so the bind packet has left
    // before its settings change.
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + 4),
              (std::vector<std::string>{"NRF24L01_PulseCE", "NRF24L01_ReadReg 07", "NRF24L01_SetPower 07", addr}));
}

TEST_F(Slt, WithoutTheSentBitEveryWaitEndsAfter21Reads)
{
    PROTOCOL_Init(1);
    radio->calls.clear();
    until_payloads(4);
    ASSERT_EQ(payloads().size(), 4u);
    /* around the bind packet: its own wait and the one in the send; after it one per packet */
    const std::vector<std::string> first = calls_before_payload(0);
    EXPECT_EQ(std::count(first.begin(), first.end(), "NRF24L01_ReadReg 07"), 0);
    for (size_t n = 1; n < 4; n++) {
        const std::vector<std::string> between = calls_before_payload(n);
        EXPECT_EQ(std::count(between.begin(), between.end(), "NRF24L01_ReadReg 07"), n == 1 ? 42 : 21) << n;
    }
}

} // namespace
