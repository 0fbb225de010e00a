/* The VODU protocol on the test clock with a recording chip: chip set-up,
   golden bind, data and beacon packets, hopping, timing, telemetry and
   the desktop's stand-in receiver. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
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
#include "quiet_channels_fixture.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "telemetry.h"
#include "telemetry/telem_vodu.h"
#include "telemetry/telem_vodu_standin.h"
#include "target/zud_orov10/capabilities.h"

namespace {

using Bytes = std::vector<u8>;

/* One packet period on this platform's clock (a unit lasts 1 ms) */
constexpr unsigned PERIOD = 2400;
// Drives the protocol through a recorded radio and compares register writes, packet bytes and
// their times with worked examples. The fixture starts with telemetry off; start() begins a run
// with an empty record and run() returns the packets of whole periods. A zero fixed id leads
// through the broadcast bind, while a fixed id starts on the bound code at once. Telemetry tests
// set option 0 to 0 before starting and read results from the global Telemetry record. The last
// tests pass frames straight to the decoder and clear that record themselves.
constexpr u32 FIXED_ID = 0x123456;

/* The set-up writes, in order, with the power 100uW */
const std::vector<std::string> INIT_WRITES = {
    "CYRF_WriteRegister 1d 39",
    "CYRF_WriteRegister 03 08",
    "CYRF_WriteRegister 06 4a",
    "CYRF_WriteRegister 0b 00",
    "CYRF_WriteRegister 0d 04",
    "CYRF_WriteRegister 0e 20",
    "CYRF_WriteRegister 10 a4",
    "CYRF_WriteRegister 11 05",
    "CYRF_WriteRegister 12 0e",
    "CYRF_WriteRegister 1b 55",
    "CYRF_WriteRegister 1c 05",
    "CYRF_WriteRegister 32 3c",
    "CYRF_WriteRegister 35 14",
    "CYRF_WriteRegister 39 01",
    "CYRF_WriteRegister 1e 10",
    "CYRF_WriteRegister 1f 00",
    "CYRF_WriteRegister 01 10",
    "CYRF_WriteRegister 0c c0",
    "CYRF_WriteRegister 0f 10",
    "CYRF_WriteRegister 27 02",
    "CYRF_WriteRegister 28 02",
    "CYRF_WriteRegister 0f 28",
};

// The row used on the air is chosen from the id bytes modulo 10, and row 0 serves while binding.
// The bytes stand in the order of the recorded call; the console prints them from last to first.
const std::vector<Bytes> SOP_ROWS = {
    {0x3C, 0x37, 0xCC, 0x91, 0xE2, 0xF8, 0xCC, 0x91},
    {0x9B, 0xC5, 0xA1, 0x0F, 0xAD, 0x39, 0xA2, 0x0F},
    {0xEF, 0x64, 0xB0, 0x2A, 0xD2, 0x8F, 0xB1, 0x2A},
    {0x66, 0xCD, 0x7C, 0x50, 0xDD, 0x26, 0x7C, 0x50},
    {0x5C, 0xE1, 0xF6, 0x44, 0xAD, 0x16, 0xF6, 0x44},
    {0x5A, 0xCC, 0xAE, 0x46, 0xB6, 0x31, 0xAE, 0x46},
    {0xA1, 0x78, 0xDC, 0x3C, 0x9E, 0x82, 0xDC, 0x3C},
    {0xB9, 0x8E, 0x19, 0x74, 0x6F, 0x65, 0x18, 0x74},
    {0xDF, 0xB1, 0xC0, 0x49, 0x62, 0xDF, 0xC1, 0x49},
    {0x97, 0xE5, 0x14, 0x72, 0x7F, 0x1A, 0x14, 0x72},
};

/* "CYRF_ConfigSOPCode" as the recorder notes it */
std::string sop_call(int row)
{
    std::string text = "CYRF_ConfigSOPCode";
    // Room for a space, two hex digits and the terminator.
    char hex[4];
    for (u8 b : SOP_ROWS[row]) {
        snprintf(hex, sizeof hex, " %02x", b);
        text += hex;
    }
    return text;
}

class Vodu : public QuietChannelsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the lines after it change the state it prepares.
        QuietChannelsTest::SetUp();
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        use(PROTOCOL_VODU, 8, CYRF6936);
        // Option 0 is set after the protocol is selected. Off puts the check of a sent packet 1200
        // after the send; tests that want receive windows set it back to 0 before starting.
        Model.proto_opts[0] = 1; /* telemetry Off: the plain callback */
    }

    void TearDown() override
    {
        QuietChannelsTest::TearDown();
        // The record is global and outlives the test, so it is zeroed to keep decoded values out
        // of the tests that follow.
        memset(&Telemetry, 0, sizeof Telemetry);
    }

    void start(void)
    {
        PROTOCOL_Init(1);
        // Times are counted from the end of the set-up, and the set-up calls are dropped. Console
        // text is not emptied, so the line with the radio channels is still waiting after this.
        start_ms = CLOCK_getms();
        radio->calls.clear();
    }

    /* Runs n packet periods and returns the packets sent in them */
    std::vector<Bytes> run(unsigned n) { return cyrf_packets_over(n * PERIOD); }
};

std::vector<u8> types_of(const std::vector<Bytes> &packets)
{
    // The first byte is sent unscrambled. Its high digit is 4, 8 or c for one, two or three groups
    // of four channels; its low digit is b, c or d for the data groups, and 7 or 8 for the lower
    // and upper beacon.
    std::vector<u8> types;
    for (const Bytes &p : packets)
        types.push_back(p[0]);
    return types;
}

TEST_F(Vodu, ChipSetUpAndStartWithoutFixedId)
{
    PROTOCOL_Init(1);
    // The whole list is compared in order. Without a fixed id the start stays on seed 0000 and row
    // 0, which the bind packets use.
    std::vector<std::string> want = {"CYRF_Reset"};
    want.insert(want.end(), INIT_WRITES.begin(), INIT_WRITES.end());
    want.insert(want.end(), {
                                "CYRF_GetMfgData 01 02 03 04 05 06",
                                "CYRF_ConfigRxTx 00000001",
                                "CYRF_ConfigCRCSeed 0000",
                                sop_call(0),
                                "CYRF_FindBestChannels 03 04 04 50 04 08 0c",
                                "CYRF_ConfigRFChannel 04",
                            });
    EXPECT_EQ(radio->Texts(), want);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Radio Channels: 04 08 0c\n");
    /* the generated id, from the channels and the manufacturing id */
    EXPECT_EQ(PROTOCOL_CurrentID(), 0x010F09u);
    EXPECT_LT(PROTOCOL_CurrentID(), 1000000u);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(TELEMETRY_Type(), TELEM_VODU);
}

TEST_F(Vodu, StartWithFixedIdSwitchesToTheBoundCodeAtOnce)
{
    Model.fixed_id = FIXED_ID;
    Model.tx_power = TXPOWER_150mW;
    PROTOCOL_Init(1);
    const std::vector<std::string> texts = radio->Texts();
    ASSERT_GE(texts.size(), 3u + INIT_WRITES.size());
    // The reset and one write come before it, so the power write is at index 2. 100uW gives 08
    // there and 150mW gives 0f.
    EXPECT_EQ(texts[2], "CYRF_WriteRegister 03 0f") << "the model's power in the set-up";
    /* CRC byte 1 + (2 >> 6) + 3 = 4; row (1 x 4 + 2 + 3) mod 10 = 9 */
    const std::vector<std::string> tail(texts.end() - 4, texts.end());
    // The bound code follows the ordinary set-up directly, and the power is written again after
    // it.
    EXPECT_EQ(tail, (std::vector<std::string>{"CYRF_ConfigRxTx 00000001", "CYRF_ConfigCRCSeed 0404", sop_call(9),
                                              "CYRF_WriteRegister 03 0f"}));
    EXPECT_EQ(PROTOCOL_CurrentID(), FIXED_ID);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(Vodu, CommandAnswers)
{
    PROTOCOL_Load(0);
    struct Case {
        ProtoCmds cmd;
        u32 fixed_id;
        s16 telemetry_opt;
        uintptr_t answer;
    } cases[] = {
        {PROTOCMD_CHECK_AUTOBIND, 0, 0, 1},
        {PROTOCMD_CHECK_AUTOBIND, FIXED_ID, 0, 0},
        {PROTOCMD_NUMCHAN, 0, 0, 12},
        {PROTOCMD_DEFAULT_NUMCHAN, 0, 0, 8},
        {PROTOCMD_GETOPTIONS, 0, 0, reinterpret_cast<uintptr_t>(vodu_opts)},
        {PROTOCMD_TELEMETRYSTATE, 0, 0, 1},
        {PROTOCMD_TELEMETRYSTATE, 0, 1, 0},
        {PROTOCMD_DEINIT, 0, 0, 0},
        {PROTOCMD_SET_TXPOWER, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Model.fixed_id = c.fixed_id;
        Model.proto_opts[0] = c.telemetry_opt;
        EXPECT_EQ(VODU_Cmds(c.cmd), c.answer) << c.cmd;
    }
    // Set again so that the wrappers below do not depend on which case stands last in the table.
    // They must give the same answers as the direct calls for a model without a fixed id and with
    // telemetry on.
    Model.fixed_id = 0;
    Model.proto_opts[0] = 0;
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 8);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 1);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    EXPECT_STREQ(PROTOCOL_GetOptions()[0], "Telemetry");
}

TEST_F(Vodu, ChangedOptionsRestartTheProtocol)
{
    start();
    Model.proto_opts[0] = 0;
    PROTOCOL_SetOptions();
    // start() leaves its console line in place, so the first line comes from the start and the
    // second from the restart. The recorded calls were cleared in between, which is why a single
    // reset is counted.
    EXPECT_EQ(HEADLESS_TakeOutput(), "Radio Channels: 04 08 0c\nRadio Channels: 04 08 0c\n");
    EXPECT_EQ(radio->Texts("CYRF_Reset").size(), 1u);
    /* now with telemetry: the send is checked 900 after it, not 1200 */
    radio->calls.clear();
    start_ms = CLOCK_getms();
    // One and a half periods reach to 3600. The first send is at 2400 and its check at 3300; with
    // telemetry off the check would come at 3600.
    EXPECT_EQ(times_of("CYRF_ReadRegister 04", PERIOD + PERIOD / 2), (std::vector<u32>{PERIOD + 900}));
}

/* mfg id 01..06, channels 04 08 0c, id 0x010F09, all channels 0 */
TEST_F(Vodu, GeneratedIdBindsByBroadcastThenGoesBound)
{
    // The bytes after the type of a data packet or beacon are XORed with 01 02 03 04, repeated up
    // to byte 12. Bytes 13 to 15 hold the id, low byte first, XORed with the first three
    // manufacturing bytes: 09 ^ 01 = 08, 0f ^ 02 = 0d, 01 ^ 03 = 02. Bind packets carry their
    // bytes plain.
    start();
    const std::vector<Bytes> got = run(12);
    const std::vector<Bytes> want = {
        /* bind: counter 3, channels, mfg id, countdown 3, next two, id ^ mfg */
        {0x8a, 0x03, 0x00, 0x04, 0x08, 0x0c, 0x01, 0x02, 0x03, 0x04, 0x03, 0x08, 0x0c, 0x08, 0x0d, 0x02},
        /* data group 0, scrambled */
        {0x8b, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x0a, 0x00, 0x0b, 0x08, 0x08, 0x0d, 0x02},
        {0x8a, 0x01, 0x00, 0x04, 0x08, 0x0c, 0x01, 0x02, 0x03, 0x04, 0x01, 0x08, 0x0c, 0x08, 0x0d, 0x02},
        {0x8c, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x0a, 0x02, 0x0b, 0x08, 0x08, 0x0d, 0x02},
        /* bound, on channel 08: countdown 3, next 0c 04 */
        {0x8b, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x0a, 0x01, 0x0f, 0x00, 0x08, 0x0d, 0x02},
    };
    ASSERT_EQ(got.size(), 12u);
    // Five packets are compared byte by byte; the rest are covered by their types and by the
    // beacon at the end.
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_EQ(got[i], want[i]) << "packet " << i + 1;
    /* seven data packets from the third bound state, then a beacon on 0c
       with no failsafe: zeros under the scrambling */
    EXPECT_EQ(types_of(got), (std::vector<u8>{0x8a, 0x8b, 0x8a, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x87}));
    EXPECT_EQ(got[11],
              (Bytes{0x87, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x07, 0x0c, 0x08, 0x0d, 0x02}));
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    /* the bound code was put in place once, after the fourth packet */
    EXPECT_EQ(radio->Texts("CYRF_ConfigSOPCode"), (std::vector<std::string>{sop_call(9)}));
    EXPECT_EQ(radio->Texts("CYRF_ConfigCRCSeed"), (std::vector<std::string>{"CYRF_ConfigCRCSeed 0404"}));
}

TEST_F(Vodu, BindPhaseEndsWithTheLastBindDataPacket)
{
    start();
    // The third packet is a bind packet and the fourth the last data packet of the bind phase. The
    // state has already changed when the fourth is sent, before its check half a period later.
    run(3);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    run(1);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(Vodu, FixedIdDataPacketsCarryTheChannels)
{
    Model.fixed_id = FIXED_ID;
    // Channel values are scaled by 16/100 and sent as a magnitude, low byte first, with the signs
    // kept apart in the high half of byte 9: 0x80 for the first channel of the group down to 0x10
    // for the fourth. -7 becomes 1 with a sign, while -1 becomes 0 and loses its sign.
    const s16 values[8] = {-10000, 15000, 5000, -1, 10000, -7, 0, -20000};
    for (int i = 0; i < 8; i++)
        Channels[i] = values[i];
    start();
    const std::vector<Bytes> got = run(2);
    /* -10000: 1600 = 40 06 and its sign; 15000: 2400; 5000: 800; -1: 0 without sign */
    EXPECT_EQ(got[0],
              (Bytes{0x8b, 0x41, 0x04, 0x63, 0x0d, 0x21, 0x01, 0x03, 0x04, 0x8a, 0x81, 0x0b, 0x08, 0x57, 0x36, 0x11}));
    /* 10000; -7: 1 with sign 0x40; 0; -20000: 3200 with sign 0x10 */
    EXPECT_EQ(got[1],
              (Bytes{0x8c, 0x41, 0x04, 0x02, 0x04, 0x01, 0x02, 0x83, 0x08, 0x5a, 0x80, 0x0b, 0x08, 0x57, 0x36, 0x11}));
}

TEST_F(Vodu, AStickMovementChangesTheNextChannelPacket)
{
    Model.fixed_id = FIXED_ID;
    mix_throttle_into(2); /* throttle is the third VODU channel */
    start();
    // Eight channels alternate between two groups, so after two packets the next one carries group
    // 0 again and can be compared with the first.
    const std::vector<Bytes> before = run(2);
    EMU_KeyDown("e", 'e', 0);
    EMU_KeyUp("e", 'e', 0);
    const Bytes after = run(1)[0];
    /* group 0 both times; channel 3 from 0 to 2000, on the air 320 = 40 01 */
    EXPECT_EQ(before[0][0], 0x8b);
    EXPECT_EQ(after[0], 0x8b);
    EXPECT_EQ((Bytes{before[0][5], before[0][6]}), (Bytes{0x01, 0x02}));
    EXPECT_EQ((Bytes{after[5], after[6]}), (Bytes{0x41, 0x03}));
    // All other scrambled bytes stay the same. Byte 10 is left out because it holds the hop
    // countdown, which moves on with each packet.
    for (int k : {1, 2, 3, 4, 7, 8, 9, 11, 12, 13, 14, 15})
        EXPECT_EQ(after[k], before[0][k]) << "byte " << k;
}

TEST_F(Vodu, TenPacketCycleWithAlternatingBeacons)
{
    Model.fixed_id = FIXED_ID;
    // Ten channels need three groups, so all twelve channel places are sent, but failsafes stop at
    // the model's own count: channel 12 is enabled here and still has no bit in the upper beacon.
    Model.num_channels = 10;
    Limit &l1 = Model.limits[0], &l3 = Model.limits[2], &l4 = Model.limits[3], &l10 = Model.limits[9],
          &l12 = Model.limits[11];
    l1.flags = l3.flags = l10.flags = CH_FAILSAFE_EN;
    l12.flags = CH_FAILSAFE_EN | CH_REVERSE; /* beyond the model's 10 channels */
    l1.failsafe = -50;
    l3.failsafe = 100;
    l4.failsafe = 30; /* not enabled */
    l10.failsafe = 25;
    l12.failsafe = -100;
    start();
    const std::vector<Bytes> got = run(30);
    const std::vector<u8> cycle_types = {0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd};
    std::vector<u8> want;
    // Nine data packets run through the three groups three times, then one beacon follows. With
    // more than eight channels the lower and upper beacons take turns.
    for (u8 beacon : {0xc7, 0xc8, 0xc7}) {
        want.insert(want.end(), cycle_types.begin(), cycle_types.end());
        want.push_back(beacon);
    }
    EXPECT_EQ(types_of(got), want);
    /* lower: -50 and 100 on channels 1 and 3, mask a0, countdown 2, on 0c */
    EXPECT_EQ(got[9],
              (Bytes{0xc7, 0xcf, 0x02, 0x67, 0x04, 0x01, 0x02, 0x03, 0x04, 0xa1, 0x80, 0x07, 0x0c, 0x57, 0x36, 0x11}));
    /* upper: 25 on channel 10, bytes 5-8 zero, mask 40, countdown 0, on 08 */
    EXPECT_EQ(got[19],
              (Bytes{0xc8, 0x01, 0x1b, 0x03, 0x04, 0x01, 0x02, 0x03, 0x04, 0x41, 0x82, 0x0f, 0x00, 0x57, 0x36, 0x11}));
}

TEST_F(Vodu, ChannelCountIsKeptToWholeGroupsOfTheTwelve)
{
    struct Case {
        u8 num_channels;
        std::vector<u8> types; /* nine data packets and the beacons of two cycles */
    } cases[] = {
        {0, {0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x47}},
        {1, {0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x4b, 0x47}},
        {5, {0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x87, 0x8c}},
        {8, {0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x8c, 0x8b, 0x87, 0x8c}},
        {9, {0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xc7, 0xcb}},
        {13, {0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xc7, 0xcb}},
        {200, {0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xcb, 0xcc, 0xcd, 0xc7, 0xcb}},
    };
    Model.fixed_id = FIXED_ID;
    for (const Case &c : cases) {
        // A count of 0 still sends one group and counts above 12 send three. The beacon does not
        // use up a group: with two groups the ninth packet is 8b, and the packet after the beacon
        // goes on with 8c.
        Model.num_channels = c.num_channels;
        for (Limit &l : Model.limits) {
            l.flags = CH_FAILSAFE_EN;
            l.failsafe = 10;
        }
        start();
        const std::vector<Bytes> got = run(static_cast<unsigned>(c.types.size()));
        EXPECT_EQ(types_of(got), c.types) << int(c.num_channels);
    }
    /* 200 channels: all twelve failsafes, in the lower and the upper beacon */
    Model.num_channels = 200;
    start();
    const std::vector<Bytes> got = run(20);
    // The mask uses the whole byte for channels 1 to 8 and the high half for 9 to 12. The XOR with
    // 01 undoes the scrambling of byte 9.
    EXPECT_EQ(got[9][9] ^ 0x01, 0xff);
    EXPECT_EQ(got[19][0], 0xc8);
    EXPECT_EQ(got[19][9] ^ 0x01, 0xf0);
}

TEST_F(Vodu, HopsAfterEveryFourthPacket)
{
    Model.fixed_id = FIXED_ID;
    start();
    // The hops come with the checks half a period after packets 4, 8 and 12, so a thirteenth
    // period is needed to see the third.
    const std::vector<Bytes> got = run(13);
    EXPECT_EQ(radio->Texts("CYRF_ConfigRFChannel"),
              (std::vector<std::string>{"CYRF_ConfigRFChannel 08", "CYRF_ConfigRFChannel 0c",
                                        "CYRF_ConfigRFChannel 04"}));
    /* each hop follows the fourth packet's check, with the power first */
    const std::vector<std::string> texts = radio->Texts();
    for (size_t i = 0; i < texts.size(); i++) {
        if (texts[i].compare(0, 20, "CYRF_ConfigRFChannel") != 0)
            continue;
        EXPECT_EQ(texts[i - 1], "CYRF_WriteRegister 03 08");
        EXPECT_EQ(texts[i - 2], "CYRF_ReadRegister 04");
    }
    /* countdown in byte 10 and the next two channels in bytes 11 and 12 */
    const u8 next[3][2] = {{0x08, 0x0c}, {0x0c, 0x04}, {0x04, 0x08}};
    for (size_t i = 0; i < got.size(); i++) {
        const size_t hop = (i / 4) % 3;
        // The bit 0x80 is set in these runs with a fixed id, and the low bits count the packets
        // left on the channel. Packet index 5 is the second on 08, so it carries 0x82 and
        // announces 0c and 04.
        EXPECT_EQ(got[i][10] ^ 0x02, 0x80 | (3 - i % 4)) << i;
        EXPECT_EQ(got[i][11] ^ 0x03, next[hop][0]) << i;
        EXPECT_EQ(got[i][12] ^ 0x04, next[hop][1]) << i;
    }
}

TEST_F(Vodu, PlainTimingAndTheBeaconEveryTenPackets)
{
    Model.fixed_id = FIXED_ID;
    start();
    const std::vector<std::vector<u32>> times =
        times_of_each({"CYRF_WriteDataPacketLen", "CYRF_ReadRegister 04"}, 21 * PERIOD);
    const std::vector<u32> &sends = times[0], &checks = times[1];
    ASSERT_EQ(sends.size(), 21u);
    // The window ends exactly at the 21st send, so the check of that packet falls outside it.
    ASSERT_EQ(checks.size(), 20u) << "one status read each: the first shows the packet sent";
    for (size_t i = 0; i < sends.size(); i++)
        EXPECT_EQ(sends[i], PERIOD * (i + 1));
    for (size_t i = 0; i < checks.size(); i++)
        EXPECT_EQ(checks[i], PERIOD * (i + 1) + PERIOD / 2);
    const std::vector<Bytes> got = radio->Data("CYRF_WriteDataPacketLen");
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i][0] == 0x87, i % 10 == 9) << "beacon at " << sends[i] << " ms";
}

TEST_F(Vodu, FixedIdBindFlagsFourDataPackets)
{
    Model.fixed_id = FIXED_ID;
    start();
    // Ten packets go out first, so the bind starts in the middle of a hop channel.
    run(10);
    PROTOCOL_Bind();
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    const std::vector<Bytes> got = run(5);
    std::vector<u8> flags;
    for (const Bytes &p : got)
        flags.push_back(p[10] ^ 0x02);
    // Binding adds 0x40 to four packets and leaves the hop countdown alone: index 10 has countdown
    // 1, giving 80 + 40 + 1 = c1, and the count goes on through 0, 3 and 2. The fifth packet is
    // back to 81.
    EXPECT_EQ(flags, (std::vector<u8>{0xc1, 0xc0, 0xc3, 0xc2, 0x81}));
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    EXPECT_EQ(PROTOCOL_CurrentID(), FIXED_ID);
}

TEST_F(Vodu, BoundCodeIsTakenEvenWhenTheLastBindPacketIsNotSeenSent)
{
    start();
    // The run stops right at the fourth send, so the status can still be changed before that
    // packet is checked.
    run(4);
    /* the check after the fourth packet sees no completion */
    radio->regs[CYRF6936][CYRF_04_TX_IRQ_STATUS] = 0;
    HEADLESS_Tick(PERIOD / 2);
    // The first three packets needed one read each. The fourth finds no completion and its wait
    // gives up after 21.
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister 04").size(), 3u + 21u);
    EXPECT_EQ(radio->Texts("CYRF_ConfigSOPCode"), (std::vector<std::string>{sop_call(9)}));
    EXPECT_TRUE(radio->Texts("CYRF_ConfigRFChannel").empty()) << "no hop on that cycle";
    // The sent bit is put back before the next packet goes out.
    radio->regs[CYRF6936][CYRF_04_TX_IRQ_STATUS] = 0x02;
    const Bytes next = run(1)[0];
    EXPECT_EQ(next[0], 0x8b);
    // The announced next channel is 08, which shows that the channel index has not moved and that
    // the missed hop was not made up.
    EXPECT_EQ(next[11] ^ 0x03, 0x08) << "still on 04";
}

TEST_F(Vodu, DesktopConsoleOfTheFirstPackets)
{
    // With echo on, the recorder also prints the radio's console lines, so they can be compared as
    // one text in their real order.
    radio->echo = true;
    PROTOCOL_Init(1);
    HEADLESS_Tick(5 * PERIOD);
    std::string sop9 = "SOPCode:";
    // The console shows the code from its last byte to its first, so the row is read backwards.
    for (int i = 7; i >= 0; i--) {
        char hex[4];
        snprintf(hex, sizeof hex, " %02x", SOP_ROWS[9][i]);
        sop9 += hex;
    }
    // The text ends with the fifth packet and no success line, because the run stops at that send
    // and its check is still to come. The switch to the bound code stands between the fourth
    // packet and the first hop.
    EXPECT_EQ(HEADLESS_TakeOutput(), "Switching to transmit mode\n"
                                     "CRC: LSB=00 MSB=00\n"
                                     "SOPCode: 91 cc f8 e2 91 cc 37 3c\n"
                                     "Radio Channels: 04 08 0c\n"
                                     "Changed channel to 04\n"
                                     "8a 03 00 04 08 0c 01 02 03 04 03 08 0c 08 0d 02 \n"
                                     "Transmit successful\n"
                                     "8b 01 02 03 04 01 02 03 04 0a 00 0b 08 08 0d 02 \n"
                                     "Transmit successful\n"
                                     "8a 01 00 04 08 0c 01 02 03 04 01 08 0c 08 0d 02 \n"
                                     "Transmit successful\n"
                                     "8c 01 02 03 04 01 02 03 04 0a 02 0b 08 08 0d 02 \n"
                                     "Transmit successful\n"
                                     "Switching to transmit mode\n"
                                     "CRC: LSB=04 MSB=04\n" +
                                         sop9 +
                                         "\n"
                                         "Changed channel to 08\n"
                                         "8b 01 02 03 04 01 02 03 04 0a 01 0f 00 08 0d 02 \n");
}

/* Telemetry On */

TEST_F(Vodu, TelemetryWindowAfterTheFirstThreePacketsOfEachHop)
{
    Model.fixed_id = FIXED_ID;
    Model.proto_opts[0] = 0;
    start();
    const std::vector<u32> sends = times_of("CYRF_WriteDataPacketLen", 8 * PERIOD);
    ASSERT_EQ(sends.size(), 8u);
    for (size_t i = 0; i < sends.size(); i++)
        EXPECT_EQ(sends[i], PERIOD * (i + 1)) << "the period stays the same";
    /* from the eighth packet, the last on its channel, to the tenth */
    start_ms = CLOCK_getms();
    std::vector<std::pair<u32, std::string>> steps;
    // Ticks are taken singly to date each call. compare returns 0 for a match, so payload writes
    // are shortened to "send" and other calls keep their text.
    for (unsigned i = 0; i < 2 * PERIOD; i++) {
        const size_t seen = radio->calls.size();
        HEADLESS_Tick(1);
        for (size_t c = seen; c < radio->calls.size(); c++) {
            const std::string &t = radio->calls[c].text;
            steps.push_back({CLOCK_getms() - start_ms, t.compare(0, 23, "CYRF_WriteDataPacketLen") ? t : "send"});
        }
    }
    EXPECT_EQ(steps, (std::vector<std::pair<u32, std::string>>{
                         /* no window: transmit mode and the hop at once */
                         {900, "CYRF_ReadRegister 04"},
                         {900, "CYRF_ConfigRxTx 00000001"},
                         {900, "CYRF_WriteRegister 03 08"},
                         {900, "CYRF_ConfigRFChannel 0c"},
                         {2400, "send"},
                         /* a window, closed at its first step by the stand-in frame */
                         {3300, "CYRF_ReadRegister 04"},
                         {3300, "CYRF_ConfigRxTx 00000000"},
                         {3300, "CYRF_WriteRegister 07 80"},
                         {3300, "CYRF_WriteRegister 05 87"},
                         {3400, "CYRF_ReadRegister 07"},
                         {3400, "CYRF_ConfigRxTx 00000001"},
                         {4800, "send"},
                     }));
}

TEST_F(Vodu, TelemetryWindowsOnlyOnPacketsOneToThreeAndNotWhileBinding)
{
    Model.proto_opts[0] = 0;
    start();
    // The run ends at the fourth send, before its check, so the switch to the bound code and the
    // end of that period fall into the part recorded below.
    run(4); /* binding: no window */
    EXPECT_TRUE(radio->Texts("CYRF_ConfigRxTx 00000000").empty());
    /* bound from the third state: the countdown runs 3 2 1 0, a window
       after each packet that does not end a hop channel */
    radio->calls.clear();
    run(8);
    std::vector<int> windows;
    int packet = 0;
    for (const std::string &t : radio->Texts()) {
        if (t.compare(0, 23, "CYRF_WriteDataPacketLen") == 0)
            packet++;
        // A switch to receive mode is put down to the last packet sent. Packets 4 and 8 are
        // missing from the list because a hop follows them at once.
        if (t == "CYRF_ConfigRxTx 00000000")
            windows.push_back(packet);
    }
    EXPECT_EQ(windows, (std::vector<int>{1, 2, 3, 5, 6, 7}));
    /* the bound code once, then the end of every period from the fourth */
    EXPECT_EQ(radio->Texts("CYRF_ConfigRxTx 00000001").size(), 1u + 8u);
}

TEST_F(Vodu, TelemetryNoWindowWhenTheSendIsNotSeen)
{
    Model.fixed_id = FIXED_ID;
    Model.proto_opts[0] = 0;
    // A send that does not show as complete opens no window, as the radio may still be
    // transmitting. Its wait gives up after 21 reads.
    radio->regs[CYRF6936][CYRF_04_TX_IRQ_STATUS] = 0;
    start();
    const std::vector<u32> sends = times_of("CYRF_WriteDataPacketLen", 5 * PERIOD);
    EXPECT_EQ(sends, (std::vector<u32>{PERIOD, 2 * PERIOD, 3 * PERIOD, 4 * PERIOD, 5 * PERIOD}));
    EXPECT_TRUE(radio->Texts("CYRF_ConfigRxTx 00000000").empty());
    // Five packets are sent but the run stops at the fifth, so four of them have been checked.
    EXPECT_EQ(radio->Texts("CYRF_ReadRegister 04").size(), 4u * 21u);
    EXPECT_EQ(radio->Texts("CYRF_ConfigRFChannel").size(), 1u) << "the period end hops all the same";
}

TEST_F(Vodu, TelemetryFrameReceivedInTheWindowIsDescrambledAndDecoded)
{
    /* a seed whose stand-in frame is no temperature frame */
    unsigned seed = 1;
    for (;; seed++) {
        srand(seed);
        if (rand() % VODU_FRAME_TYPES != VODU_FRAME_TEMP - VODU_FRAME_VOLT_RPM)
            break;
    }
    // Seeding again replays that draw, since the search has already used it up.
    srand(seed);
    Model.fixed_id = FIXED_ID;
    Model.proto_opts[0] = 0;
    // This status lets the window take the queued packet. Its type byte is plain and the other
    // fifteen bytes are XORed with the repeating 01 02 03 04, so the unused ones decode to zero.
    radio->regs[CYRF6936][CYRF_07_RX_IRG_STATUS] = 0x20;
    /* temperatures 45, none, 20, 0 under the XOR with 01 02 03 04 */
    radio->rx.push_back({0x31, 45 ^ 0x01, 0xff ^ 0x02, 20 ^ 0x03, 0 ^ 0x04, 0x01, 0x02, 0x03, 0x04, 0x01, 0x02, 0x03,
                         0x04, 0x01, 0x02, 0x03});
    start();
    const std::vector<u32> sends = times_of("CYRF_WriteDataPacketLen", 2 * PERIOD);
    EXPECT_EQ(sends, (std::vector<u32>{PERIOD, 2 * PERIOD}));
    EXPECT_EQ(radio->Texts("CYRF_ReadDataPacket").size(), 1u);
    // A temperature is the byte less 20, so 45 gives 25 and 0 gives -20. The byte ff means no
    // sensor and is stored as 0, the same value that a byte of 20 gives.
    EXPECT_EQ(Telemetry.p.vodu.temp[0], 25);
    EXPECT_EQ(Telemetry.p.vodu.temp[1], 0);
    EXPECT_EQ(Telemetry.p.vodu.temp[2], 0);
    EXPECT_EQ(Telemetry.p.vodu.temp[3], -20);
    for (int i = 0; i < TELEM_UPDATED_BYTES; i++)
        EXPECT_EQ(Telemetry.updated[i], 0xff);
}

TEST_F(Vodu, StandInFramesFillTheRecordWithoutOverflow)
{
    Model.fixed_id = FIXED_ID;
    Model.proto_opts[0] = 0;
    start();
    // The record is cleared after the start, so what is checked below was filled in during the
    // run.
    memset(&Telemetry, 0, sizeof Telemetry);
    run(400);
    for (int i = 0; i < TELEM_UPDATED_BYTES; i++)
        EXPECT_EQ(Telemetry.updated[i], 0xff);
    EXPECT_EQ(TELEMETRY_Type(), TELEM_VODU);
    // The decoder multiplies an rpm byte by 120, so a value that is not a multiple of it would
    // have been overwritten from elsewhere.
    EXPECT_EQ(Telemetry.p.vodu.rpm[0] % 120, 0);
    EXPECT_NE(Telemetry.gps.time, 0u);
}

/* What a receiver can report of each item, in the record's units: a volt
   byte, the rpm an alarm can be set to, temperatures a sensor meets, the
   globe's latitude and longitude, altitudes and speeds a model reaches. */
struct ItemRange {
    int item;
    s32 min;
    s32 max;
};
// Positions are held in thousandths of an arc second, 3600 x 1000 to a degree. 180 degrees make
// 648000000, which fits a signed 32-bit value.
constexpr s32 ARC_DEGREE = 3600000;
const ItemRange REAL_RANGES[] = {
    {TELEM_VODU_VOLT1, 0, 255},
    {TELEM_VODU_VOLT2, 0, 255},
    {TELEM_VODU_VOLT3, 0, 255},
    {TELEM_VODU_TEMP1, -20, 150},
    {TELEM_VODU_TEMP2, -20, 150},
    {TELEM_VODU_TEMP3, -20, 150},
    {TELEM_VODU_TEMP4, -20, 150},
    {TELEM_VODU_RPM1, 0, 20000},
    {TELEM_VODU_RPM2, 0, 20000},
    {TELEM_GPS_LAT, -90 * ARC_DEGREE, 90 * ARC_DEGREE},
    {TELEM_GPS_LONG, -180 * ARC_DEGREE, 180 * ARC_DEGREE},
    {TELEM_GPS_ALT, -1000000, 10000000},
    {TELEM_GPS_SPEED, 0, 100000},
};

/* The fields of a packed GPS time, each checked against its calendar range;
   an empty text when all are in range */
std::string time_out_of_range(u32 t)
{
    const u32 year = t >> 26, month = t >> 22 & 0xF, day = t >> 17 & 0x1F;
    const u32 hour = t >> 12 & 0x1F, minute = t >> 6 & 0x3F, second = t & 0x3F;
    static const u32 month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it is used as an index. The field is four bits wide and can hold
    // 0 or 13 to 15, which would read outside the table. The order of these terms must stay.
    const bool ok = month >= 1 && month <= 12 && day >= 1 && day <= month_days[month - 1] &&
                    (month != 2 || day <= (year % 4 ? 28u : 29u)) && hour <= 23 && minute <= 59 && second <= 59;
    return ok ? "" : testing::PrintToString(std::vector<u32>{2000 + year, month, day, hour, minute, second});
}

/* Two minutes of the stand-in receiver, some ten thousand frames: every item
   it fills stays in its range, every one keeps changing, the GPS clock runs. */
TEST_F(Vodu, StandInValuesStayInTheirRangesAndChange)
{
    Model.fixed_id = FIXED_ID;
    Model.proto_opts[0] = 0;
    // A fixed seed makes a failure repeatable on the same C library.
    srand(7);
    start();
    constexpr unsigned PERIODS = 50000;
    // The extremes start at the opposite ends, so the first value read sets both.
    std::vector<s32> lowest(std::size(REAL_RANGES), INT32_MAX), highest(std::size(REAL_RANGES), INT32_MIN);
    u32 first_time = 0, last_time = 0;
    int failures = 0;
    // Ten failures end the run, so that one bad item does not fill the log with thousands of
    // messages.
    for (unsigned n = 0; n < PERIODS && failures < 10; n++) {
        HEADLESS_Tick(PERIOD);
        // The record of calls is emptied at each period to keep it from growing through the whole
        // run.
        radio->calls.clear();
        for (size_t i = 0; i < std::size(REAL_RANGES); i++) {
            const ItemRange &r = REAL_RANGES[i];
            const s32 v = TELEMETRY_GetValue(r.item);
            if (v < r.min || v > r.max) {
                char text[40];
                ADD_FAILURE() << "item " << r.item << " is " << v << " ("
                              << TELEMETRY_GetValueStr(text, sizeof text, static_cast<u8>(r.item)) << ") after "
                              << n + 1 << " packets";
                failures++;
            }
            // A maximum of 0 means that the item has no alarm limit, so it is skipped.
            if (TELEMETRY_GetMaxValue(static_cast<u8>(r.item)) && v > TELEMETRY_GetMaxValue(static_cast<u8>(r.item))) {
                ADD_FAILURE() << "item " << r.item << " is " << v << ", above its alarm limit";
                failures++;
            }
            lowest[i] = std::min(lowest[i], v);
            highest[i] = std::max(highest[i], v);
        }
        // Until the first time frame arrives the field is 0, which would fail the calendar check
        // with month 0.
        if (Telemetry.gps.time) {
            const std::string bad = time_out_of_range(Telemetry.gps.time);
            if (!bad.empty()) {
                ADD_FAILURE() << "the time " << bad << " after " << n + 1 << " packets";
                failures++;
            }
            first_time = first_time ? first_time : Telemetry.gps.time;
            last_time = Telemetry.gps.time;
        }
    }
    // A lowest value below the highest proves that the item took at least two values; an item
    // stuck at one value fails even if it is in range.
    for (size_t i = 0; i < std::size(REAL_RANGES); i++)
        EXPECT_LT(lowest[i], highest[i]) << "item " << REAL_RANGES[i].item << " changes";
    EXPECT_NE(first_time, 0u);
    EXPECT_NE(first_time, last_time) << "the GPS clock runs";
}

/* The stand-in's GPS clock runs with the handset's from 2026-06-01 noon,
   over days and months, as far as the millisecond count reaches. */
TEST(VoduStandIn, GpsClockRunsWithTheHandsetClock)
{
    struct Case {
        u32 ms;
        u32 year, month, day, hour, minute, second;
    };
    // 43200000 ms are twelve hours, so noon becomes midnight of the next day, and one second less
    // stays on 23:59:59. 29 days and 12 hours cross from June into July. UINT32_MAX is 49 days,
    // 17:02:47 and a fraction that is dropped, which gives 21 July, 05:02:47.
    const Case cases[] = {
        {0, 26, 6, 1, 12, 0, 0},
        {1999, 26, 6, 1, 12, 0, 1},
        {43199000, 26, 6, 1, 23, 59, 59},
        {43200000, 26, 6, 2, 0, 0, 0},
        {(29u * 86400 + 43200) * 1000, 26, 7, 1, 0, 0, 0},
        {UINT32_MAX, 26, 7, 21, 5, 2, 47},
    };
    srand(3);
    for (const Case &c : cases) {
        HEADLESS_SetClock(c.ms);
        Bytes f(VODU_FRAME_LEN);
        do
            TELEMETRY_VoduStandInFrame(f.data());
        while (f[0] != VODU_FRAME_TIME);
        memset(&Telemetry, 0, sizeof Telemetry);
        ASSERT_EQ(TELEMETRY_DecodeVodu(f.data()), 1);
        const u32 want = c.year << 26 | c.month << 22 | c.day << 17 | c.hour << 12 | c.minute << 6 | c.second;
        EXPECT_EQ(Telemetry.gps.time, want) << c.ms << ": " << std::string(f.begin() + 1, f.begin() + 13);
    }
    memset(&Telemetry, 0, sizeof Telemetry);
    // The clock is shared with other tests, so it is put back to zero.
    HEADLESS_SetClock(0);
}

/* The frame decoder */

struct DecodeCase {
    const char *what;
    Bytes frame;
    std::vector<int> updated;
    // The checks read the global record, so they need no captures and fit a plain function
    // pointer.
    void (*check)(void);
};

Bytes frame_of(u8 type, const char *text)
{
    Bytes f(VODU_FRAME_LEN, 0);
    f[0] = type;
    // Text is copied after the type byte and cut at the end of the frame. The bytes after it stay
    // zero and end a shorter number.
    for (size_t i = 0; text[i] && i + 1 < f.size(); i++)
        f[i + 1] = static_cast<u8>(text[i]);
    return f;
}

TEST(VoduFrames, DecodeEachType)
{
    // The 9s in the first two frames are filler in bytes that are not read. For positions,
    // 12345.6789 is 123 degrees and 45.6789 minutes: 123 x 3600000 + 45.6789 x 60000 = 445540734,
    // negative for west and south. Altitude and speed are in thousandths when there is a point;
    // without one the digits are taken as they stand. Times are hour, minute, second, day, month,
    // year, and a year of 99 keeps its low six bits, 35.
    const DecodeCase cases[] = {
        {"volts and rpm", {0x30, 123, 9, 50, 9, 255, 9, 100, 9, 255, 9, 9, 9, 9, 9, 9},
         {TELEM_VODU_VOLT1, TELEM_VODU_VOLT2, TELEM_VODU_VOLT3, TELEM_VODU_RPM1, TELEM_VODU_RPM2},
         [] {
             EXPECT_EQ(Telemetry.p.vodu.volt[0], 123);
             EXPECT_EQ(Telemetry.p.vodu.volt[1], 50);
             EXPECT_EQ(Telemetry.p.vodu.volt[2], 255);
             EXPECT_EQ(Telemetry.p.vodu.rpm[0], 12000);
             EXPECT_EQ(Telemetry.p.vodu.rpm[1], 30600);
         }},
        {"temperatures", {0x31, 0xff, 45, 20, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
         {TELEM_VODU_TEMP1, TELEM_VODU_TEMP2, TELEM_VODU_TEMP3, TELEM_VODU_TEMP4},
         [] {
             EXPECT_EQ(Telemetry.p.vodu.temp[0], 0);
             EXPECT_EQ(Telemetry.p.vodu.temp[1], 25);
             EXPECT_EQ(Telemetry.p.vodu.temp[2], 0);
             EXPECT_EQ(Telemetry.p.vodu.temp[3], -20);
         }},
        {"longitude west", frame_of(0x32, "12345.6789W"), {TELEM_GPS_LONG},
         [] { EXPECT_EQ(Telemetry.gps.longitude, -445540734); }},
        {"longitude east", frame_of(0x32, "12345.6789E"), {TELEM_GPS_LONG},
         [] { EXPECT_EQ(Telemetry.gps.longitude, 445540734); }},
        {"latitude south", frame_of(0x33, "4530.1550S"), {TELEM_GPS_LAT},
         [] { EXPECT_EQ(Telemetry.gps.latitude, -163809300); }},
        {"latitude north", frame_of(0x33, "4530.1550N"), {TELEM_GPS_LAT},
         [] { EXPECT_EQ(Telemetry.gps.latitude, 163809300); }},
        {"altitude with three decimals", frame_of(0x34, "123.456"), {TELEM_GPS_ALT},
         [] { EXPECT_EQ(Telemetry.gps.altitude, 123456); }},
        {"altitude with one decimal", frame_of(0x34, "12.5"), {TELEM_GPS_ALT},
         [] { EXPECT_EQ(Telemetry.gps.altitude, 12500); }},
        {"altitude without a point", frame_of(0x34, "123"), {TELEM_GPS_ALT},
         [] { EXPECT_EQ(Telemetry.gps.altitude, 123); }},
        {"altitude of seven digits, the eighth unread", frame_of(0x34, "12345678"), {TELEM_GPS_ALT},
         [] { EXPECT_EQ(Telemetry.gps.altitude, 1234567); }},
        {"altitude past the third decimal", frame_of(0x34, "1.23456"), {TELEM_GPS_ALT},
         [] { EXPECT_EQ(Telemetry.gps.altitude, 1234); }},
        {"speed from byte 7", frame_of(0x35, "999999""12.5"), {TELEM_GPS_SPEED},
         [] { EXPECT_EQ(Telemetry.gps.velocity, 12500); }},
        {"time", frame_of(0x36, "123456150724"), {TELEM_GPS_TIME},
         [] { EXPECT_EQ(Telemetry.gps.time, 0x61dec8b8u); }},
        {"time with the year kept to six bits", frame_of(0x36, "235959311299"), {TELEM_GPS_TIME},
         [] { EXPECT_EQ(Telemetry.gps.time, 0x8f3f7efbu); }},
    };
    for (const DecodeCase &c : cases) {
        // Cleared for each case, so no value or flag from the frame before can satisfy the checks.
        memset(&Telemetry, 0, sizeof Telemetry);
        EXPECT_EQ(TELEMETRY_DecodeVodu(c.frame.data()), 1) << c.what;
        SCOPED_TRACE(c.what);
        c.check();
        u8 want[TELEM_UPDATED_BYTES] = {};
        // Each item has one bit: item / 8 selects the byte and item % 8 the bit. All bytes are
        // compared, so a flag set for an item that was not in the frame fails as well.
        for (int item : c.updated)
            want[item / 8] = static_cast<u8>(want[item / 8] | 1u << (item % 8));
        for (int i = 0; i < TELEM_UPDATED_BYTES; i++)
            EXPECT_EQ(Telemetry.updated[i], want[i]) << "byte " << i;
    }
    memset(&Telemetry, 0, sizeof Telemetry);
}

TEST(VoduFrames, OtherTypesChangeNothing)
{
    for (int type : {0x37, 0x38, 0x3a, 0x3f, 0x20, 0x00, 0xff}) {
        memset(&Telemetry, 0, sizeof Telemetry);
        // The body is filled with digits, so a type wrongly taken for a text frame would leave a
        // number in the record.
        Bytes f(VODU_FRAME_LEN, '7');
        f[0] = static_cast<u8>(type);
        EXPECT_EQ(TELEMETRY_DecodeVodu(f.data()), 0) << type;
        const Bytes zeros(sizeof Telemetry, 0);
        // The whole record is compared, including the updated flags and the fields of other
        // telemetry types.
        EXPECT_EQ(memcmp(&Telemetry, zeros.data(), sizeof Telemetry), 0) << type;
    }
}

TEST(VoduFrames, RandomFramesNeverOverflow)
{
    srand(12345);
    for (int n = 0; n < 200000; n++) {
        Bytes f(VODU_FRAME_LEN);
        // Types 0x30 to 0x3f cover the known frames and their unknown neighbours. The text bytes
        // can be anything, so numbers may have no terminator, no point or no digits at all.
        f[0] = static_cast<u8>(0x30 + rand() % 16);
        for (size_t k = 1; k < f.size(); k++)
            f[k] = static_cast<u8>(rand() % 256);
        TELEMETRY_DecodeVodu(f.data());
        // A temperature byte less 20 lies between -20 and 235. The record is not cleared between
        // frames, so the bounds are tested after each frame, whatever its type.
        ASSERT_GE(Telemetry.p.vodu.temp[0], -20);
        ASSERT_LE(Telemetry.p.vodu.temp[0], 235);
    }
    memset(&Telemetry, 0, sizeof Telemetry);
}

} // namespace
