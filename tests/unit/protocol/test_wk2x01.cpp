/* The WK2801, WK2601 and WK2401 protocols on the test clock with a
   recording chip: set-up, bind, data and beacon packets, the id, the stick
   bind cut-off, hopping and timing, and the console through the manager. */
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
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
#include "target/common/emu/emu.h"

namespace {

using Bytes = std::vector<u8>;

/* One packet period on the test clock */
constexpr unsigned PERIOD = 2800;
// The data tests start with this id, so the expected bytes 10, 11 and the top nibble of 12 come
// from the three constants below.
constexpr u32 MODEL_ID = 0xABCDE;
/* MODEL_ID with bits 8-17 two places up and bits 18-19 at 8-9 */
constexpr u8 ID_LOW = 0xDE;
// The low byte of the rearranged part. 0xABCDE >> 8 is 0xABC; its low ten bits, 0x2BC, go two
// places up to 0xAF0, and its top two bits, 2, go in below, which gives 0xAF2. Bits 0-7 of the id
// stay as they are.
constexpr u8 ID_MID = 0xF2;
// The 0xA of 0xAF2 goes in the high nibble. The low nibble stays 0 here because byte 12 also
// carries the packet number, which the tests OR in.
constexpr u8 ID_TOP = 0xA0;

// Compared as a whole and in order, so an extra, missing or swapped radio call fails the test. The
// last line tunes to 04, the first of the three channels found, and so the first hop in the
// hopping test goes to 08.
const std::vector<std::string> SETUP = {
    "CYRF_Reset",
    "CYRF_WriteRegister 03 2f", /* 0x28 and the power 150mW */
    "CYRF_WriteRegister 06 4a", "CYRF_WriteRegister 0b 00", "CYRF_WriteRegister 0c c0",
    "CYRF_WriteRegister 0d 04", "CYRF_WriteRegister 0f 2c", "CYRF_WriteRegister 10 ee",
    "CYRF_WriteRegister 1b 55", "CYRF_WriteRegister 1c 05", "CYRF_WriteRegister 1d 18",
    "CYRF_WriteRegister 32 3c", "CYRF_WriteRegister 35 14", "CYRF_WriteRegister 1e 90",
    "CYRF_WriteRegister 1f 00", "CYRF_WriteRegister 01 10", "CYRF_WriteRegister 0f 2c",
    "CYRF_WriteRegister 28 02", "CYRF_WriteRegister 27 02",
    "CYRF_ConfigSOPCode df b1 c0 49 62 df c1 49",
    "CYRF_WriteRegister 0f 28", "CYRF_WriteRegister 1e 10", "CYRF_WriteRegister 0e 20",
    "CYRF_WriteRegister 0f 2c",
    "CYRF_ConfigRxTx 00000001",
    "CYRF_FindBestChannels 03 04 04 50 04 08 0c",
    "CYRF_ConfigRFChannel 04",
};

/* Bytes 0..13 and the two check bytes: the XOR and the sum, both from init */
Bytes with_check(Bytes b, u8 init)
{
    // Both checks run over the plain bytes before either is appended, so neither enters the other.
    // The sum wraps at 8 bits. With init 0x25 and the bytes 01 02, the XOR is 0x26 and the sum
    // 0x28.
    u8 x = init, sum = init;
    for (u8 v : b) {
        x ^= v;
        sum = static_cast<u8>(sum + v);
    }
    b.push_back(x);
    b.push_back(sum);
    return b;
}

long count(const std::string &text, const char *pattern)
{
    // Matches do not overlap: a newline taken by one match cannot also open the next. The
    // default-built iterator marks the end, so text without a match counts as 0.
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
}

class Wk : public QuietChannelsTest {
protected:
    void SetUp() override
    {
        QuietChannelsTest::SetUp();
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        use(PROTOCOL_WK2801, 8, CYRF6936);
        Transmitter.mode = MODE_1;
        // 5 is the centre from which the stick tests count their steps.
        Gui.throttle = Gui.rudder = Gui.elevator = Gui.aileron = 5;
    }

    // An id of 0 stands for no fixed id. The first packet goes out one period after the start, so
    // run(n) straight after it returns n packets, with the first at index 0.
    void start(Protocols protocol, u32 id = 0)
    {
        Model.protocol = protocol;
        Model.fixed_id = id;
        PROTOCOL_Init(1);
        start_ms = CLOCK_getms();
        // Cleared only after the set-up, so that the record holds just what the running protocol
        // does. The first tune to 04 is therefore not in it.
        radio->calls.clear();
    }

    /* Runs n packet periods and returns the packets sent in them */
    std::vector<Bytes> run(unsigned n) { return cyrf_packets_over(n * PERIOD); }
};

TEST_F(Wk, SetUpWritesInOrderAndTheChannelLine)
{
    for (Protocols p : {PROTOCOL_WK2801, PROTOCOL_WK2601, PROTOCOL_WK2401}) {
        // The record grows over the rounds, and the comparison below needs the calls of this one
        // start alone.
        radio->calls.clear();
        Model.protocol = p;
        // The power is part of register 03: 150mW makes 0x28 into 0x2f, while the 1mW of the
        // hopping test makes it 0x2a.
        Model.tx_power = TXPOWER_150mW;
        PROTOCOL_Init(1);
        std::vector<std::string> want = SETUP;
        want.push_back("CYRF_GetMfgData 01 02 03 04 05 06");
        EXPECT_EQ(radio->Texts(), want) << p;
        EXPECT_EQ(HEADLESS_TakeOutput(), "Radio Channels: 04 08 0c\n");
        EXPECT_NE(PROTOCOL_Binding(), 0u) << "no fixed id: binding at every start";
    }
    /* with a fixed id the manufacturing id is not needed */
    radio->calls.clear();
    // WK2801 is the protocol for this check because a fixed id stops its bind at the start; the
    // other two bind even with one, as the next test shows.
    Model.protocol = PROTOCOL_WK2801;
    Model.fixed_id = MODEL_ID;
    PROTOCOL_Init(1);
    EXPECT_EQ(radio->Texts(), SETUP);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(Wk, CommandAnswers)
{
    struct Case {
        Protocols protocol;
        u32 id;
        // The options answer is a pointer, so all the answers are held as integers of pointer size
        // and 0 stands for no options.
        uintptr_t autobind, numchan, defchan, options;
    } cases[] = {
        {PROTOCOL_WK2801, 0, 1, 8, 8, 0},
        {PROTOCOL_WK2801, MODEL_ID, 0, 8, 8, 0},
        {PROTOCOL_WK2601, 0, 1, 7, 6, reinterpret_cast<uintptr_t>(wk2601_opts)},
        {PROTOCOL_WK2601, MODEL_ID, 1, 7, 6, reinterpret_cast<uintptr_t>(wk2601_opts)},
        {PROTOCOL_WK2401, MODEL_ID, 1, 4, 4, 0},
    };
    for (const Case &c : cases) {
        Model.protocol = c.protocol;
        Model.fixed_id = c.id;
        PROTOCOL_Load(0);
        EXPECT_EQ(WK2x01_Cmds(PROTOCMD_CHECK_AUTOBIND), c.autobind) << c.protocol;
        EXPECT_EQ(WK2x01_Cmds(PROTOCMD_NUMCHAN), c.numchan) << c.protocol;
        EXPECT_EQ(WK2x01_Cmds(PROTOCMD_DEFAULT_NUMCHAN), c.defchan) << c.protocol;
        EXPECT_EQ(WK2x01_Cmds(PROTOCMD_GETOPTIONS), c.options) << c.protocol;
        EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1) << c.protocol;
        EXPECT_EQ(PROTOCOL_AutoBindEnabled(), c.autobind) << c.protocol;
    }
}

/* mfg id 01..06 and channels 04 08 0c: the id 0x010F09 */
TEST_F(Wk, ThreeBindPacketsOfEachProtocolThenData)
{
    // Bytes 2, 3 and 5 are the three radio channels. The id goes out as it stands, without the
    // rearranging of a fixed id: 09, 0F and the 1 in the high nibble of byte 12. init is the start
    // value of the checks and differs for each protocol.
    struct Case {
        Protocols protocol;
        Bytes first; /* bytes 0..13 of the first bind packet */
        u8 init;
    } cases[] = {
        {PROTOCOL_WK2801, {0xC5, 0x34, 0x04, 0x08, 0x60, 0x0C, 0xFF, 0x00, 0x00, 0x32, 0x09, 0x0F, 0x10, 0x00}, 0x25},
        {PROTOCOL_WK2601, {0xB9, 0x45, 0x04, 0x08, 0xB0, 0x0C, 0xFF, 0x00, 0x00, 0x32, 0x09, 0x0F, 0x10, 0xF1}, 0x3A},
        /* byte 10: (id AND 0x0E) | 0x10 */
        {PROTOCOL_WK2401, {0xA5, 0x23, 0x04, 0x08, 0xD0, 0x0C, 0xFF, 0x00, 0x00, 0x32, 0x18, 0x0F, 0x10, 0xF0}, 0x00},
    };
    for (const Case &c : cases) {
        start(c.protocol);
        const std::vector<Bytes> got = run(4);
        ASSERT_EQ(got.size(), 4u);
        // The three bind packets differ in the low nibble of byte 12 and so in the two check bytes
        // as well.
        for (u8 n = 0; n < 3; n++) {
            Bytes want = c.first;
            want[12] = static_cast<u8>(0x10 | n); /* the packet number */
            EXPECT_EQ(got[n], with_check(want, c.init)) << c.protocol << " packet " << int(n);
        }
        EXPECT_NE(got[3][0], c.first[0]) << c.protocol << ": data after three";
        EXPECT_EQ(PROTOCOL_Binding(), 0u) << c.protocol;
        PROTOCOL_DeInit();
    }
}

TEST_F(Wk, Wk2801DataPacket)
{
    // Each value is divided by 25, so 10000 gives 400 and 20000 gives 800. -1 and -7 come to 0 and
    // lose their sign, which is why byte 13 is 0x82: bit 1 for channel 2 and bit 7 for channel 8,
    // with nothing for channels 4 and 6.
    const s16 values[8] = {10000, -15000, 5000, -1, 20000, -7, 0, -10000};
    for (int i = 0; i < 8; i++)
        Channels[i] = values[i];
    start(PROTOCOL_WK2801, MODEL_ID);
    // With a fixed id WK2801 sends no bind packets, so the first packet is already data and has
    // the number 0. The pairs hold bits 8-9 of the amounts: channels 1-4 make byte 4, 0x60, and
    // channels 5-8 make byte 9, 0xC1.
    const Bytes got = run(1)[0];
    /* 400 = 0x190 (pair 01), 600 = 0x258 (10), 200, 0, 800 = 0x320 (11),
       0, 0, 400 (01): pairs 01 10 00 00 11 00 00 01; signs of 2 and 8 */
    EXPECT_EQ(got, with_check({0x90, 0x58, 0xC8, 0x00, 0x60, 0x20, 0x00, 0x00, 0x90, 0xC1, ID_LOW, ID_MID, ID_TOP, 0x82},
                              0x25));
}

TEST_F(Wk, FixedIdScrambling)
{
    // The cases set the moved bit groups one at a time and then together. For 0x3FF00 the ten bits
    // 0x3FF go two places up to 0xFFC, sent as 0xFC and 0xF0.
    struct Case {
        u32 id;
        Bytes id_bytes; /* bytes 10, 11 and the top nibble of 12 */
    } cases[] = {
        {0xABCDE, {0xDE, 0xF2, 0xA0}},
        {0xC0000, {0x00, 0x03, 0x00}}, /* bits 18-19 down to 8-9 */
        {0x00300, {0x00, 0x0C, 0x00}}, /* bits 8-9 up to 10-11 */
        {0x3FF00, {0x00, 0xFC, 0xF0}},
        {0xFFFFF, {0xFF, 0xFF, 0xF0}},
    };
    for (const Case &c : cases) {
        start(PROTOCOL_WK2801, c.id);
        const Bytes got = run(1)[0];
        // The low nibble of byte 12 is the packet number and not part of the id, so it is masked
        // off.
        EXPECT_EQ((Bytes{got[10], got[11], static_cast<u8>(got[12] & 0xF0)}), c.id_bytes) << std::hex << c.id;
        PROTOCOL_DeInit();
    }
}

TEST_F(Wk, Wk2801BeaconsAlternateWithTheFailsafes)
{
    // ch counts from 0. An enabled failsafe is sent as 0x80 plus its value, so 50 gives 0xB2 and
    // -100 gives 0x1C; 0x00 means off. Channel 1 has a value but is not enabled, and channel 3 is
    // enabled at 0, so the flag and not the value must decide. Channels 2 and 6 are left out and
    // go as off.
    const struct {
        int ch;
        s8 failsafe;
        bool on;
    } limits[] = {{0, 10, false}, {2, 0, true}, {3, 100, true}, {4, 50, true}, {6, -100, true}, {7, 20, true}};
    for (const auto &l : limits) {
        Model.limits[l.ch].failsafe = l.failsafe;
        Model.limits[l.ch].flags = l.on ? CH_FAILSAFE_EN : 0;
    }
    start(PROTOCOL_WK2801, MODEL_ID);
    const std::vector<Bytes> got = run(16);
    // The checks are worked out again from the packet's own first 14 bytes, so this loop proves
    // the start value for each kind of packet and the two comparisons below prove the contents.
    // The number in byte 12 wraps at 12: the beacon at index 15 carries 3.
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i], with_check(Bytes(got[i].begin(), got[i].begin() + 14), i % 8 == 7 ? 0x1C : 0x25))
            << "seven data packets, then a beacon: " << i;
    /* channels 5..8: 50, off, -100, 20 (moved to byte 5), the upper mark */
    EXPECT_EQ(got[7], with_check({0x0D, 0xB2, 0x00, 0x1C, 0x40, 0x94, 0x04, 0x08, 0x0C, 0x1B, ID_LOW, ID_MID,
                                  static_cast<u8>(ID_TOP | 7), 0x00},
                                 0x1C));
    /* channels 3, 2, 1, 4: 0, off, off (not enabled), 100 */
    EXPECT_EQ(got[15], with_check({0x09, 0x80, 0x00, 0x00, 0x00, 0xE4, 0x04, 0x08, 0x0C, 0x1B, ID_LOW, ID_MID,
                                   static_cast<u8>(ID_TOP | 3), 0x00},
                                  0x1C));
}

TEST_F(Wk, Wk2801BeaconBindStates)
{
    /* no model id: after the three bind packets, seven data, the beacon */
    start(PROTOCOL_WK2801);
    // Index 10 is 3 + 7: the round of seven data packets is counted from the end of the bind and
    // not from the first packet. Byte 9 of a beacon tells the bind state.
    EXPECT_EQ(run(11)[10][9], 0x99);
    PROTOCOL_DeInit();

    start(PROTOCOL_WK2801, MODEL_ID);
    EXPECT_EQ(run(8)[7][9], 0x1B);
    // Called right after a beacon, so the next one is the eighth packet from here. Only that
    // beacon carries the bind state 0xE4; the one after it is back to 0x1B.
    PROTOCOL_Bind();
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    const std::vector<Bytes> got = run(16);
    for (int i = 0; i < 7; i++)
        EXPECT_NE(got[i][0], 0xC5) << "a fixed-id bind sends no bind packets";
    EXPECT_EQ(got[7][9], 0xE4);
    EXPECT_EQ(got[15][9], 0x1B);
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "the bind phase ends with that beacon";
}

TEST_F(Wk, Wk2401DataPacket)
{
    /* +100 %: 2048, 511 and 0 as 1023 and 512; -100 %: 1 and 512;
       7: 1 = fine 1, as 512 and 513; +50 %: 1024, base 256 as 768 */
    const s16 values[4] = {10000, -10000, 7, 5000};
    for (int i = 0; i < 4; i++)
        Channels[i] = values[i];
    start(PROTOCOL_WK2401, MODEL_ID);
    // WK2401 binds at the start even with a fixed id, so the first data packet is the fourth. Each
    // nibble joins the upper two bits of base and fine: 1023 and 512 have 11 and 10, which is E.
    const Bytes got = run(4)[3];
    /* nibbles E 2 A E; byte 10 from the id with bit 0 set */
    EXPECT_EQ(got, with_check({0xFF, 0x00, 0x01, 0x00, 0xE2, 0x00, 0x01, 0x00, 0x00, 0xAE, 0xEE, ID_MID,
                               static_cast<u8>(ID_TOP | 3), 0xF0},
                              0x00));
}

/* The first three data packets after the bind are frames 0, 1 and 2 */
TEST_F(Wk, Wk2601ModesAndFrames)
{
    struct Case {
        const char *name;
        // These three go to proto_opts 0, 1 and 2. Mode 0 is 5+1, 1 is Heli and 2 is 6+1.
        s16 mode, inv, limit;
        s16 throttle, gear, pitch, ch7;
        u8 byte2, byte4;
        // Byte 9 has 4, 5 or 6 in its low nibble for the frame and upper value bits in its high
        // nibble. In the throttle -50 % case w = 655 = 0x28F: 0x8F goes in byte 6, and the 2 in
        // bits 4-5 turns 0x86 into 0xA6.
        Bytes frames[3]; /* bytes 5..9 of frames 0, 1 and 2 */
    } cases[] = {
        {"5+1", 0, 0, 0, 0, 10000, 0, 10000, 0x00, 0x00,
         {{0x00, 0xFF, 0x00, 0x01, 0x34}, {0x00, 0x00, 0x00, 0x01, 0x25}, {0x00, 0x00, 0x00, 0x01, 0xA6}}},
        {"Heli inverted, pitch -50 %, limit 50", 1, 1, 50, 0, 0, -5000, 0, 0x00, 0x00,
         {{0x00, 0x00, 0x04, 0x00, 0x24}, {0xFF, 0x00, 0x04, 0x00, 0xE5}, {0x00, 0x00, 0x04, 0x00, 0xA6}}},
        {"Heli normal, pitch 0, limit -100", 1, 0, -100, 0, 0, 0, 0, 0x00, 0x00,
         {{0x00, 0x00, 0x00, 0x02, 0x24}, {0x00, 0x00, 0x00, 0x02, 0x05}, {0x00, 0x00, 0x00, 0x02, 0xA6}}},
        /* a limit beyond -100 from a file: the value stays at 0 */
        {"Heli normal, pitch 0, limit -150", 1, 0, -150, 0, 0, 0, 0, 0x00, 0x00,
         {{0x00, 0x00, 0x00, 0x02, 0x24}, {0x00, 0x00, 0x00, 0x02, 0x05}, {0x00, 0x00, 0x00, 0x02, 0xA6}}},
        /* T = 511: byte 2 0xFF, bit 2 of byte 4; v2 = 1024 - 163 = 861; w = 0 */
        {"6+1, throttle +100 %", 2, 0, 0, 10000, 0, 10000, 0, 0xFF, 0x04,
         {{0x00, 0x00, 0x00, 0x00, 0x24}, {0x5D, 0x00, 0x00, 0x00, 0xC5}, {0x00, 0x00, 0x00, 0x00, 0x86}}},
        /* T = 218, w = 0; throttle reversed, pitch negative */
        {"6+1, throttle 0", 2, 0, 0, 0, 0, -10000, 0, 0xDA, 0x00,
         {{0x00, 0x00, 0x24, 0x00, 0x24}, {0xFF, 0x00, 0x24, 0x00, 0xC5}, {0x00, 0x00, 0x24, 0x00, 0x86}}},
        /* u = 500: w = 511500 / 780 = 655 */
        {"6+1, throttle -50 %", 2, 0, 0, -5000, 0, 0, 0, 0xDA, 0x00,
         {{0x00, 0x00, 0x20, 0x00, 0x24}, {0x00, 0x00, 0x20, 0x00, 0x05}, {0x00, 0x8F, 0x20, 0x00, 0xA6}}},
        /* w = 1023 - 655 = 368 */
        {"6+1, throttle +50 %", 2, 0, 0, 5000, 0, 0, 0, 0xDA, 0x00,
         {{0x00, 0x00, 0x00, 0x00, 0x24}, {0x00, 0x00, 0x00, 0x00, 0x05}, {0x00, 0x70, 0x00, 0x00, 0x96}}},
    };
    for (const Case &c : cases) {
        Model.proto_opts[0] = c.mode;
        Model.proto_opts[1] = c.inv;
        Model.proto_opts[2] = c.limit;
        Channels[2] = c.throttle;
        Channels[4] = c.gear;
        Channels[5] = c.pitch;
        Channels[6] = c.ch7;
        start(PROTOCOL_WK2601, MODEL_ID);
        const std::vector<Bytes> got = run(6);
        for (u8 f = 0; f < 3; f++) {
            const Bytes &p = got[3 + f];
            // Bytes 0, 1 and 3 are 0 because channels 1, 2 and 4 are left at 0. The packet number
            // runs on from the bind, so frames 0, 1 and 2 have the numbers 3, 4 and 5.
            Bytes want = {0x00, 0x00, c.byte2, 0x00, c.byte4};
            want.insert(want.end(), c.frames[f].begin(), c.frames[f].end());
            want.insert(want.end(), {ID_LOW, ID_MID, static_cast<u8>(ID_TOP | (3 + f)), 0xFF});
            EXPECT_EQ(p, with_check(want, 0x3A)) << c.name << ", frame " << int(f);
        }
        PROTOCOL_DeInit();
    }
}

TEST_F(Wk, Wk2601FourChannelsAndTheModeChangedWhileRunning)
{
    /* 400 = 0x190 (pair 01), -400 (11), 511 at most (01), -1 (00) */
    const s16 values[4] = {10000, -10000, 15000, -1};
    for (int i = 0; i < 4; i++)
        Channels[i] = values[i];
    Model.proto_opts[0] = 1;
    Model.proto_opts[1] = 1;
    start(PROTOCOL_WK2601, MODEL_ID);
    const std::vector<Bytes> heli = run(4);
    EXPECT_EQ((Bytes(heli[3].begin(), heli[3].begin() + 5)), (Bytes{0x90, 0x90, 0xFF, 0x00, 0x74}));
    EXPECT_EQ(heli[3][7], 0x04);
    /* nothing of the heli packets stays behind in the other mode */
    Model.proto_opts[0] = 0;
    // There is no restart in between, and three packets cover each of the frames once, so a byte
    // that only some frames rewrite would show up here.
    for (const Bytes &p : run(3)) {
        EXPECT_EQ(p[7], 0x00);
        EXPECT_EQ(p[8], 0x00);
    }
}

/* Elevator and aileron from their centre, in steps of 2000 */
TEST_F(Wk, StickMovementEndsTheBind)
{
    // The movements of both sticks add up without their signs: 4 and 6 are one step each way and
    // still count as 4000. The bind goes on at 2000 and is cut off at 4000.
    struct Case {
        int ele, ail;
        size_t bind_packets;
    } cases[] = {
        {5, 5, 3},
        {6, 5, 3}, /* 2000 */
        {4, 6, 2}, /* 4000 in total */
        {7, 5, 2},
        {5, 3, 2},
    };
    for (const Case &c : cases) {
        // The case before has left the sticks moved, and this start must take the centre as its
        // reference.
        Gui.elevator = Gui.aileron = 5;
        start(PROTOCOL_WK2601);
        run(1); /* takes the start positions */
        Gui.elevator = c.ele;
        Gui.aileron = c.ail;
        const std::vector<Bytes> got = run(3);
        // Starts at 1 for the bind packet already sent by run(1). After a large enough move one
        // more bind packet still goes out, which makes 2.
        size_t binds = 1;
        for (const Bytes &p : got)
            binds += p[0] == 0xB9 && p[13] == 0xF1;
        EXPECT_EQ(binds, c.bind_packets) << c.ele << " " << c.ail;
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
        PROTOCOL_DeInit();
    }
}

TEST_F(Wk, EveryBindPhaseTakesItsOwnStartPositions)
{
    /* a bind phase broken off by a restart after its first packet, the sticks moved, then
       a new start: the new positions are the reference, not the old ones */
    start(PROTOCOL_WK2401);
    run(1);
    // Four steps, or 8000, from the old position: measured against that, the bind would be cut off
    // before its third packet.
    Gui.elevator = 9;
    start(PROTOCOL_WK2401);
    const std::vector<Bytes> got = run(3);
    for (const Bytes &p : got)
        EXPECT_EQ(p[0], 0xA5) << "all three bind packets";
}

TEST_F(Wk, HopsEveryFourPacketsOf2800)
{
    Model.tx_power = TXPOWER_1mW;
    start(PROTOCOL_WK2801, MODEL_ID);
    // Thirteen periods take in the hops after packets 4, 8 and 12. The check of packet 13 would
    // come 1600 after the end, hence twelve status reads for thirteen sends.
    const std::vector<std::vector<u32>> times =
        times_of_each({"CYRF_WriteDataPacketLen", "CYRF_ConfigRFChannel"}, 13 * PERIOD);
    const std::vector<u32> &sends = times[0], &hops = times[1];
    ASSERT_EQ(sends.size(), 13u);
    for (size_t i = 0; i < sends.size(); i++)
        EXPECT_EQ(sends[i], PERIOD * (i + 1));
    /* after the check of packets 4, 8 and 12, 1600 after their send */
    EXPECT_EQ(hops, (std::vector<u32>{4 * PERIOD + 1600, 8 * PERIOD + 1600, 12 * PERIOD + 1600}));
    const std::vector<std::string> texts = radio->Texts();
    std::vector<std::string> tuned;
    for (size_t i = 0; i < texts.size(); i++) {
        // 20 is the length of the call name, so this matches it with any channel number after it.
        if (texts[i].compare(0, 20, "CYRF_ConfigRFChannel") != 0)
            continue;
        tuned.push_back(texts[i]);
        ASSERT_LT(i + 1, texts.size());
        EXPECT_EQ(texts[i + 1], "CYRF_WriteRegister 03 2a") << "the power after the hop";
    }
    // The set-up has tuned to 04, so the hops go on to 08 and 0c and then wrap round to 04.
    EXPECT_EQ(tuned, (std::vector<std::string>{"CYRF_ConfigRFChannel 08", "CYRF_ConfigRFChannel 0c",
                                               "CYRF_ConfigRFChannel 04"}));
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister 04").size(), 12u) << "one read each: the first shows the packet sent";
}

TEST_F(Wk, UnseenSendIsPolledTwentyOneTimes)
{
    start(PROTOCOL_WK2801, MODEL_ID);
    // The status now never shows the packet as sent, so each check reads it 21 times before it
    // gives up, instead of stopping at the first read.
    radio->regs[CYRF6936][CYRF_04_TX_IRQ_STATUS] = 0x00;
    run(5); /* four checks */
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister 04").size(), 4u * 21u);
    EXPECT_EQ(radio->Texts("CYRF_ConfigRFChannel"), (std::vector<std::string>{"CYRF_ConfigRFChannel 08"}))
        << "the hop goes on";
}

TEST_F(Wk, DesktopConsoleThroughTheManager)
{
    radio->echo = true;
    for (Protocols p : {PROTOCOL_WK2801, PROTOCOL_WK2601, PROTOCOL_WK2401}) {
        Model.protocol = p;
        Model.fixed_id = 0;
        PROTOCOL_Init(1);
        // Five periods send three bind and two data packets, which makes five packet lines. The
        // check of the fifth falls after the end, so there are only four success lines.
        HEADLESS_Tick(5 * PERIOD);
        const std::string out = HEADLESS_TakeOutput();
        EXPECT_TRUE(std::regex_search(out, std::regex("Radio Channels: 04 08 0c\n"))) << out;
        /* the packet lines, each with its bytes and a space after each */
        EXPECT_EQ(count(out, "(^|\n)([0-9a-f]{2} ){16}\n"), 5) << out;
        EXPECT_EQ(count(out, "Transmit successful\n"), 4) << out;
        const char *bind[] = {"", "c5 34 04 08 60 0c ff 00 00 32 ", "b9 45 04 08 b0 0c ff 00 00 32 ",
                              "a5 23 04 08 d0 0c ff 00 00 32 "};
        // The index needs the three protocols to have consecutive values in the order WK2801,
        // WK2601, WK2401. The texts stop at byte 9, before the id and the packet number, so any of
        // the three bind packets matches.
        EXPECT_NE(out.find(bind[p - PROTOCOL_WK2801 + 1]), std::string::npos) << out;
        PROTOCOL_DeInit();
    }
}

} // namespace
