/* The J6Pro protocol on the test clock with a recording chip: set-up, the
   start-of-packet rows, the row and seed from the id, data packets, the
   frame, and the bind exchange with and without a receiver's answer. */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "quiet_channels_fixture.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"

namespace {

using Bytes = std::vector<u8>;
using MfgId = std::array<u8, 6>;

constexpr unsigned FIRST = 2400;   /* start to the first callback */
// One data frame is three gaps of 3550 and one of 13900, which add up to 24550.
constexpr unsigned FRAME = 24550;
// From a bind packet to the check that it went out and the switch to listening.
constexpr unsigned BIND_SEND = 3000;
// How long the protocol listens for a receiver before it looks at the receive status.
constexpr unsigned LISTEN = 30000;
// The pause after a fruitless listen before the next bind packet, which makes a full bind cycle
// 500 + 3000 + 30000 = 33500.
constexpr unsigned RETRY = 500;
constexpr int SOP_ROWS = 19;

/* The chip set-up, with the power p or-ed into both writes of register 03 */
std::vector<std::string> setup_calls(u8 p)
{
    char r03a[32], r03b[32];
    // The power only adds bits to the fixed values: with p = 7 the two writes become 07 (05 or 07)
    // and 2f (28 or 07).
    snprintf(r03a, sizeof r03a, "CYRF_WriteRegister 03 %02x", 0x05 | p);
    snprintf(r03b, sizeof r03b, "CYRF_WriteRegister 03 %02x", 0x28 | p);
    return {
        "CYRF_Reset",
        "CYRF_WriteRegister 28 02", "CYRF_WriteRegister 32 3c", "CYRF_WriteRegister 35 14",
        "CYRF_WriteRegister 1c 05", "CYRF_WriteRegister 1b 55", "CYRF_WriteRegister 0d 04",
        "CYRF_WriteRegister 0e 20", "CYRF_WriteRegister 0c c0", "CYRF_WriteRegister 0f 25",
        r03a, "CYRF_WriteRegister 06 8a", r03b,
        "CYRF_WriteRegister 12 0e", "CYRF_WriteRegister 10 ee", "CYRF_WriteRegister 1f 00",
        "CYRF_WriteRegister 1e 00",
        "CYRF_ConfigDataCode 02 f9 93 97 02 fa 5c e3 01 2b f1 db 01 32 be 6f",
        "CYRF_WritePreamble 00023333",
    };
}

/* The radio id as the protocol should see it: the chip's id with its
   first four bytes XOR-ed with the fixed id, lowest byte first */
MfgId radio_id(MfgId mfg, u32 fixed_id)
{
    // Fixed id 123456 is 0x0001E240, so its bytes go in as 40 e2 01 00 and the id 01 02 03 04 05
    // 06 becomes 41 e0 02 04 05 06. The last two bytes stay as the chip gives them, and a fixed id
    // of 0 changes nothing.
    for (int i = 0; i < 4; i++)
        mfg[i] ^= (fixed_id >> (8 * i)) & 0xFF;
    return mfg;
}

/* One send, with the clock reading at which it went out */
struct Send {
    u32 ms;
    Bytes bytes;
};

// Fixture that runs the protocol through the general PROTOCOL_ calls and reads the result back
// from the recorder's call log. The tests depend on that log being cleared at known points:
// start() drops the set-up calls, so what follows comes from the timed callbacks.
class J6Pro : public QuietChannelsTest {
protected:
    void SetUp() override
    {
        QuietChannelsTest::SetUp();
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        use(PROTOCOL_J6PRO, 6, CYRF6936);
        // This power is what later tests see as 2f in register 03 and as 07 in CYRF_SetPower.
        Model.tx_power = TXPOWER_150mW;
    }

    /* Starts the protocol (in bind mode when asked) and forgets the calls */
    void start(bool bind = false)
    {
        // The bind request has to come before the clock moves, because the first callback, FIRST
        // ticks later, already acts on the mode: it sends either a bind packet or the first data
        // packet.
        PROTOCOL_Init(1);
        if (bind)
            PROTOCOL_Bind();
        radio->calls.clear();
    }

    /* Runs n milliseconds one at a time and returns what was sent in them */
    std::vector<Send> sends(unsigned n)
    {
        // The log holds no times, so the clock advances one tick at a time and each new entry gets
        // the reading at which it appeared. Sends already in the log are counted first and
        // skipped, so calls in a row return separate stretches. The log must not be cleared while
        // this loop runs, or the count would no longer fit it.
        std::vector<Send> out;
        size_t seen = radio->Data("CYRF_WriteDataPacketLen").size();
        for (unsigned i = 0; i < n; i++) {
            HEADLESS_Tick(1);
            const std::vector<Bytes> all = radio->Data("CYRF_WriteDataPacketLen");
            for (; seen < all.size(); seen++)
                out.push_back({CLOCK_getms(), all[seen]});
        }
        return out;
    }

    /* The start-of-packet code the data set-up loads for this id */
    Bytes data_sop(const MfgId &mfg, u32 fixed_id = 0)
    {
        // Both ids are set before start(), since the chip id is read during the protocol's init.
        // They stay set afterwards, and a test can start bind mode next with the same id.
        radio->mfg_id = mfg;
        Model.fixed_id = fixed_id;
        start();
        HEADLESS_Tick(FIRST);
        const std::vector<Bytes> codes = radio->Data("CYRF_ConfigSOPCode");
        // With no code loaded the result is empty, so the caller's comparison fails instead of
        // back() being called on an empty vector.
        return codes.empty() ? Bytes{} : codes.back();
    }

    /* Row r of the table, picked by a chip id that sums to r */
    Bytes row(int r) { return data_sop({static_cast<u8>(r), 0, 0, 0, 0, 0}); }

};

TEST_F(J6Pro, CommandAnswers)
{
    PROTOCOL_Load(0);
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 6);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
    EXPECT_EQ(J6PRO_Cmds(PROTOCMD_SET_TXPOWER), 0u);
    EXPECT_EQ(J6PRO_Cmds(PROTOCMD_CHECK_AUTOBIND), 0u);
}

// Checks each power twice over: the calls made at once by the init, ending with the read of the
// chip id, and the moment of the first callback. Ticking FIRST - 1 and then 1 pins that callback
// to tick 2400 exactly, neither earlier nor later.
TEST_F(J6Pro, SetUpWritesInOrderThenDataModeOnTheFirstCallback)
{
    for (TxPower p : {TXPOWER_100uW, TXPOWER_10mW, TXPOWER_150mW}) {
        radio->calls.clear();
        Model.tx_power = p;
        PROTOCOL_Init(1);
        std::vector<std::string> want = setup_calls(static_cast<u8>(p));
        want.push_back("CYRF_GetMfgData 01 02 03 04 05 06");
        EXPECT_EQ(radio->Texts(), want) << p;
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
        HEADLESS_Tick(FIRST - 1);
        EXPECT_EQ(radio->calls.size(), want.size()) << "nothing before the first delay";
        HEADLESS_Tick(1);
        // Stops the test here if nothing was added, as the next line indexes the first call after
        // the set-up.
        ASSERT_GT(radio->calls.size(), want.size());
        // The last three bytes, 08 0d 12, are the channels found, and the frame test expects
        // exactly these as the hops.
        EXPECT_EQ(radio->calls[want.size()].text, "CYRF_FindBestChannels 03 05 08 4d 08 0d 12");
        // The first data packet leaves in the same callback as the channel search.
        EXPECT_EQ(radio->Data("CYRF_WriteDataPacketLen").size(), 1u);
    }
}

// The 19 rows are checked from three sides: rows 0 to 9 against the table VODU loads, row 10
// against literal bytes, and rows 11 to 18 against rows 0 to 7 with their halves exchanged.
TEST_F(J6Pro, SopRowsAreTheVoduRowsAndTheirSwappedHalves)
{
    std::vector<Bytes> rows;
    for (int r = 0; r < SOP_ROWS; r++) {
        rows.push_back(row(r));
        ASSERT_EQ(rows.back().size(), 8u) << r;
    }
    EXPECT_EQ(row(SOP_ROWS), rows[0]) << "the row is taken modulo 19";
    EXPECT_EQ(rows[10], (Bytes{0x82, 0xC7, 0x90, 0x36, 0x21, 0x03, 0xFF, 0x17}));

    /* VODU with a fixed id loads row (4 m0 + m1 + m2) mod 10 of its table */
    Model.protocol = PROTOCOL_VODU;
    // The rows of J6Pro are all collected by now. From here on row() would start VODU, because
    // start() runs whichever protocol the model names.
    Model.fixed_id = 1;
    for (int r = 0; r < 10; r++) {
        // The row number goes into the second id byte, which counts once in VODU's sum, while the
        // first counts four times.
        radio->mfg_id = {0, static_cast<u8>(r), 0, 0, 0, 0};
        radio->calls.clear();
        PROTOCOL_Init(1);
        const std::vector<Bytes> codes = radio->Data("CYRF_ConfigSOPCode");
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(rows[r], codes.back()) << "row " << r;
    }
    for (int r = 11; r < SOP_ROWS; r++) {
        // Row 11 is bytes 4 to 7 of row 0 followed by its bytes 0 to 3, and so on up to row 18
        // from row 7.
        Bytes swapped(rows[r - 11].begin() + 4, rows[r - 11].end());
        swapped.insert(swapped.end(), rows[r - 11].begin(), rows[r - 11].begin() + 4);
        EXPECT_EQ(rows[r], swapped) << "row " << r;
    }
    // Since no two rows are equal, a matching code in the next test proves the row number and not
    // just some row.
    for (int a = 0; a < SOP_ROWS; a++)
        for (int b = a + 1; b < SOP_ROWS; b++)
            EXPECT_NE(rows[a], rows[b]) << a << " " << b;
}

TEST_F(J6Pro, RowAndCrcSeedFromTheIds)
{
    // Collected before the cases, because row() overwrites the chip id and sets the fixed id to 0.
    std::vector<Bytes> rows;
    for (int r = 0; r < SOP_ROWS; r++)
        rows.push_back(row(r));
    struct Case {
        MfgId mfg;
        u32 fixed_id;
    } cases[] = {
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 0},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 123456},
        {{0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, 999999},
        {{0x10, 0x00, 0x00, 0x00, 0xFF, 0x01}, 0},   /* both seed terms below zero */
        {{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}, 0},   /* the row's sum wraps */
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, 0},   /* the row's term below zero */
        {{0x3A, 0x91, 0xC4, 0x7E, 0x80, 0x7F}, 0x0ABCDE},
    };
    for (const Case &c : cases) {
        const MfgId m = radio_id(c.mfg, c.fixed_id);
        // The sum is cut to a byte before the modulo, and the order matters. For fixed id 123456
        // it is 65 + 224 + 2 + 4 - 6 = 289, which wraps to 33 and gives row 14, whereas 289 mod 19
        // would give row 4.
        const int row_no = ((m[0] + m[1] + m[2] + m[3] - m[5]) & 0xFF) % SOP_ROWS;
        // The mask turns a negative sum into its byte value: with m[4] = FF and m[5] = 01 both
        // terms are -254, which becomes 02, so the seed is 0202.
        const int high = (m[2] + m[3] - m[4] + m[5]) & 0xFF;
        const int low = (m[1] - m[4] + m[5]) & 0xFF;
        char seed[40];
        snprintf(seed, sizeof seed, "CYRF_ConfigCRCSeed %02x%02x", high, low);

        radio->calls.clear();
        EXPECT_EQ(data_sop(c.mfg, c.fixed_id), rows[row_no]) << c.fixed_id;
        // Comparing with a one-element list also checks that the seed is set just once.
        EXPECT_EQ(radio->Texts("CYRF_ConfigCRCSeed"), std::vector<std::string>{seed}) << c.fixed_id;

        /* the bind packet carries the same id */
        start(true);
        const std::vector<Send> sent = sends(FIRST);
        ASSERT_EQ(sent.size(), 1u);
        Bytes want = {0x01, 0x01, 0x56};
        want.insert(want.end(), m.begin(), m.end());
        EXPECT_EQ(sent[0].bytes, want) << c.fixed_id;
    }
}

TEST_F(J6Pro, DataPacketValuesAndTheUpperBitField)
{
    // The values follow 512 + channel * 512 / 10000, held to 0..1023. So 5000 gives 768, 10000
    // would give 1024 and is held at 1023, and 100 gives 5.12, cut to 5, hence 517. For -99 the
    // term -5.07 becomes -5, hence 507.
    struct Case {
        std::array<s16, 12> channels;
        std::array<int, 8> values;
    } cases[] = {
        {{}, {512, 512, 512, 512, 512, 512, 512, 512}},
        {{10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000, 10000},
         {1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023}},
        {{-10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000, -10000},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        /* truncation toward zero, and limits past the full scale */
        {{5000, -5000, 1, -1, 15000, -15000, 100, -99, 0, 0, 0, 0}, {768, 256, 512, 512, 1023, 0, 517, 507}},
    };
    // The same values are expected for each count, so the model's channel number neither drops any
    // of the first eight channels nor fills in the last four.
    for (u8 num : {1, 6, 12}) {
        Model.num_channels = num;
        for (const Case &c : cases) {
            for (int i = 0; i < 12; i++)
                Channels[i] = c.channels[i];
            start();
            const std::vector<Send> sent = sends(FIRST);
            ASSERT_EQ(sent.size(), 1u);
            const Bytes &p = sent[0].bytes;
            ASSERT_EQ(p.size(), 16u);
            EXPECT_EQ(p[0], 0xAA);
            // Ten-bit values are split: the low eight bits are in bytes 1 to 8, and the upper two
            // bits of channel i sit at bits 2i and 2i + 1 of this little-endian field. A value of
            // 517 (0x205) is low byte 05 with upper bits 2.
            const u32 field = p[13] | p[14] << 8 | p[15] << 16;
            for (int i = 0; i < 8; i++)
                EXPECT_EQ(p[1 + i] | ((field >> (2 * i)) & 3) << 8, c.values[i]) << "channel " << i;
            for (int i = 8; i < 12; i++)
                EXPECT_EQ(p[1 + i], 0xFF) << "channel " << i << " of " << int(num);
            // Eight channels use 16 bits, so the third byte of the field stays 0.
            EXPECT_EQ(field >> 16, 0u) << "no upper bits for channels 9 to 12";
        }
    }
    /* full scale in every channel: low bytes 0xFF and bits 11 */
    for (volatile s16 &ch : Channels)
        ch = 10000;
    start();
    // at(0) throws if nothing was sent, which fails the test rather than reading past the end.
    EXPECT_EQ(sends(FIRST).at(0).bytes,
              (Bytes{0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
}

TEST_F(J6Pro, OnePacketFourTimesAFrameOnFirstSecondThirdFirstChannel)
{
    start();
    const u32 t0 = CLOCK_getms();
    // Ends one tick before the fourth frame begins, so the window holds three whole frames of four
    // sends.
    std::vector<Send> sent = sends(FIRST + 3 * FRAME - 1);
    ASSERT_EQ(sent.size(), 12u);
    EXPECT_EQ(sent[0].ms - t0, FIRST);
    // Three short gaps within a frame, then the long one to the next frame; i = 4 is the first
    // send of frame two and takes the 13900.
    const unsigned gaps[] = {3550, 3550, 3550, 13900};
    for (size_t i = 1; i < sent.size(); i++)
        EXPECT_EQ(sent[i].ms - sent[i - 1].ms, gaps[(i - 1) % 4]) << i;
    // Integer division finds the first send of the same frame: for i = 6 it is 6 / 4 * 4 = 4.
    for (size_t i = 0; i < sent.size(); i++)
        EXPECT_EQ(sent[i].bytes, sent[i / 4 * 4].bytes) << "one packet per frame";

    // One tuning per send and no others, which is why the list can be compared index by index.
    const std::vector<std::string> tunes = radio->Texts("CYRF_ConfigRFChannel");
    ASSERT_EQ(tunes.size(), 12u);
    const char *const hops[] = {"08", "0d", "12", "08"};
    for (size_t i = 0; i < tunes.size(); i++)
        EXPECT_EQ(tunes[i], std::string("CYRF_ConfigRFChannel ") + hops[i % 4]) << i;
    // The power is set once per frame, so three times here, and the channel search is not
    // repeated.
    EXPECT_EQ(radio->Texts("CYRF_SetPower"), std::vector<std::string>(3, "CYRF_SetPower 07"));
    EXPECT_EQ(radio->Texts("CYRF_FindBestChannels").size(), 1u);

    /* a new frame takes the new channel values */
    Channels[0] = 10000;
    // The earlier window stopped just before a frame, so the next tick builds a packet from the
    // new value. Full scale is 1023 with low byte FF, where a centred channel's 512 would give 00.
    sent = sends(FRAME);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].bytes[1], 0xFF);
}

TEST_F(J6Pro, BindRepeatsWithoutAnAnswerAndNeverEnds)
{
    start(true);
    // All ones means that binding has no set end; the value drops to 0 only when a receiver has
    // answered and data begins.
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
    HEADLESS_Tick(FIRST);
    const std::vector<std::string> first = {
        "CYRF_WriteRegister 03 2f", "CYRF_ConfigRFChannel 52", "CYRF_ConfigSOPCode 62 df c1 49 df b1 c0 49",
        "CYRF_ConfigCRCSeed 0000", "CYRF_WriteRegister 06 4a", "CYRF_WriteRegister 05 83",
        "CYRF_ConfigRFChannel 52", "CYRF_WriteRegister 0f 25", "CYRF_WriteRegister 02 40",
        "CYRF_ConfigRFChannel 52", "CYRF_ConfigRxTx 00000001", "CYRF_WriteRegister 0f 25",
        "CYRF_WriteDataPacketLen 01 01 56 01 02 03 04 05 06",
    };
    EXPECT_EQ(radio->Texts(), first);
    radio->calls.clear();
    // After the send is confirmed the radio moves one channel up, from 52 to 53, and switches to
    // receive.
    HEADLESS_Tick(BIND_SEND);
    EXPECT_EQ(radio->Texts(), (std::vector<std::string>{
                                  "CYRF_ReadRegister 04", "CYRF_ConfigRFChannel 53", "CYRF_ConfigRxTx 00000000",
                                  "CYRF_WriteRegister 06 4a", "CYRF_WriteRegister 05 83"}))
        << "one status read: the chip reports the send at once";
    radio->calls.clear();
    HEADLESS_Tick(LISTEN);
    // With no status bits set, the length and count registers are not even read.
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"CYRF_ReadRegister 07"});
    radio->calls.clear();

    /* the broadcast and listen go on, without the bind set-up again */
    const unsigned cycle = RETRY + BIND_SEND + LISTEN;
    // This window starts at the end of a listen, so the sends fall at 500 and then every 33500
    // ticks, four in all.
    const std::vector<Send> sent = sends(4 * cycle);
    ASSERT_EQ(sent.size(), 4u);
    for (const Send &s : sent)
        EXPECT_EQ(s.bytes, (Bytes{0x01, 0x01, 0x56, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06}));
    for (size_t i = 1; i < sent.size(); i++)
        EXPECT_EQ(sent[i].ms - sent[i - 1].ms, cycle);
    // The code from the first bind packet stays loaded through the repeats.
    EXPECT_TRUE(radio->Texts("CYRF_ConfigSOPCode").empty());
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister 04").size(), 4u);
    EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu);
}

TEST_F(J6Pro, BindOnTheDesktopChipPrintsOneSendReport)
{
    radio->echo = true;
    start(true);
    // Throws away what the set-up printed, so the comparison starts at the first callback.
    HEADLESS_TakeOutput();
    HEADLESS_Tick(FIRST + BIND_SEND + LISTEN + RETRY);
    // The echo prints the code last byte first, so 62 df c1 49 df b1 c0 49 reads backwards here.
    // The run stops at the second bind packet, before its status is read, which leaves a single
    // success line.
    EXPECT_EQ(HEADLESS_TakeOutput(), "Changed channel to 52\n"
                                     "SOPCode: 49 c0 b1 df 49 c1 df 62\n"
                                     "CRC: LSB=00 MSB=00\n"
                                     "Changed channel to 52\n"
                                     "Changed channel to 52\n"
                                     "Switching to transmit mode\n"
                                     "01 01 56 01 02 03 04 05 06 \n"
                                     "Transmit successful\n"
                                     "Changed channel to 53\n"
                                     "Switching to receive mode\n"
                                     "Changed channel to 52\n"
                                     "Switching to transmit mode\n"
                                     "01 01 56 01 02 03 04 05 06 \n");
}

/* Status, length and count answers that say a 15-byte frame is in */
void answer_waiting(RadioRecord &r, u8 status = 0x1A, u8 len = 15, u8 count = 15)
{
    r.regs[CYRF6936][CYRF_07_RX_IRG_STATUS] = status;
    r.regs[CYRF6936][CYRF_0A_RX_LENGTH] = len;
    r.regs[CYRF6936][CYRF_09_RX_COUNT] = count;
}

Bytes answer_frame(u8 kind = 3, int wrong_byte = -1)
{
    // Byte 0 is the kind, bytes 3 to 8 repeat the transmitter's id, here the recorder's 01 to 06.
    // The frame has 16 bytes, as many as the recorded read shows, although the reported length is
    // 15.
    Bytes f = {kind, 0x41, 0x42, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F};
    if (wrong_byte >= 0)
        f[static_cast<size_t>(wrong_byte)] ^= 0x80;
    return f;
}

// A good answer is read, then echoed six times on channel 54 with its kind changed from 3 to 5,
// and only after that does the data mode start. No second bind packet goes out in between.
TEST_F(J6Pro, MatchingAnswerIsConfirmedSixTimesThenData)
{
    start(true);
    answer_waiting(*radio);
    radio->rx.push_back(answer_frame());
    const std::vector<Send> sent = sends(FIRST + BIND_SEND + LISTEN);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister"),
              (std::vector<std::string>{"CYRF_ReadRegister 04", "CYRF_ReadRegister 07", "CYRF_ReadRegister 0a",
                                        "CYRF_ReadRegister 09"}));
    const std::vector<std::string> all = radio->Texts();
    // Only the last three calls matter here, as the earlier ones are the bind send and the
    // listening covered above.
    const std::vector<std::string> tail(all.end() - 3, all.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "CYRF_ReadDataPacket 03 41 42 01 02 03 04 05 06 49 4a 4b 4c 4d 4e 4f",
                        "CYRF_ConfigRFChannel 54", "CYRF_ConfigRxTx 00000001"}));
    const u32 answered = CLOCK_getms();

    // The confirmations come at 2000, 6600 and so on up to 25000, and the window runs 4600 further
    // so that the first data packet falls inside it.
    const std::vector<Send> confirm = sends(2000 + 6 * 4600);
    ASSERT_EQ(confirm.size(), 7u);
    Bytes want = answer_frame(5);
    // The confirmation is 15 bytes, so the last byte of the 16 read is left off.
    want.resize(15);
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(confirm[i].bytes, want) << i;
        EXPECT_EQ(confirm[i].ms - answered, 2000u + 4600u * i) << i;
    }
    EXPECT_EQ(confirm[6].bytes.size(), 16u) << "then the data packets";
    EXPECT_EQ(confirm[6].bytes[0], 0xAA);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(radio->Texts("CYRF_FindBestChannels").size(), 1u);
}

TEST_F(J6Pro, OtherAnswersGoBackToTheBindPacket)
{
    // Each of the first six cases spoils one thing in an otherwise good answer, so each condition
    // is tested alone. Status 18 lacks bit 02 of 1a, and bytes 3 and 8 are the two ends of the id.
    struct Case {
        const char *what;
        u8 status, len, count;
        Bytes frame;
    } cases[] = {
        {"not an answer", 0x1A, 15, 15, answer_frame(4)},
        {"another id", 0x1A, 15, 15, answer_frame(3, 8)},
        {"another id at its start", 0x1A, 15, 15, answer_frame(3, 3)},
        {"a status bit missing", 0x18, 15, 15, answer_frame()},
        {"a short frame", 0x1A, 14, 15, answer_frame()},
        {"a short count", 0x1A, 15, 14, answer_frame()},
        {"nothing in", 0x00, 0, 0, answer_frame()},
    };
    const Bytes bind = {0x01, 0x01, 0x56, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    for (const Case &c : cases) {
        start(true);
        answer_waiting(*radio, c.status, c.len, c.count);
        // Drops a frame that an earlier case may have left unread, so that it cannot be taken for
        // this one.
        radio->rx.clear();
        radio->rx.push_back(c.frame);
        const std::vector<Send> sent = sends(FIRST + BIND_SEND + LISTEN + RETRY);
        ASSERT_EQ(sent.size(), 2u) << c.what;
        // A refused answer costs the same 33500 ticks as silence, and channel 54, used for
        // confirming, is never tuned.
        EXPECT_EQ(sent[1].ms - sent[0].ms, BIND_SEND + LISTEN + RETRY) << c.what;
        EXPECT_EQ(sent[1].bytes, bind) << c.what;
        EXPECT_TRUE(radio->Texts("CYRF_ConfigRFChannel 54").empty()) << c.what;
        EXPECT_EQ(PROTOCOL_Binding(), 0xFFFFFFFFu) << c.what;
    }
}

} // namespace
