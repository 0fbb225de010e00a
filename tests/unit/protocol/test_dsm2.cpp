/* The DSM2 and DSMX protocols on the test clock with a recording chip:
   set-up lists, bind and data packets, channel lists, frame timing and
   the telemetry frames. */
#include <gtest/gtest.h>

#include <algorithm>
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
#include "telemetry.h"
#include "telemetry/telem_dsm.h"

namespace {

using Bytes = std::vector<u8>;

// Times here are microseconds of the test clock, so 22000 is one 22 ms frame. The first data
// packet is due at FIRST + SELECT, 20000 after the start.
constexpr unsigned FRAME = 22000;
constexpr unsigned FIRST = 10000;   /* start to the channel selection */
constexpr unsigned SELECT = 10000;  /* channel selection to the first packet */

/* The set-up writes, then the preamble and the set-up channel */
const std::vector<std::string> SETUP = {
    "CYRF_WriteRegister 1d 01", "CYRF_WriteRegister 28 02", "CYRF_WriteRegister 32 3c",
    "CYRF_WriteRegister 35 14", "CYRF_WriteRegister 0d 04", "CYRF_WriteRegister 0e 20",
    "CYRF_WriteRegister 06 48", "CYRF_WriteRegister 1b 55", "CYRF_WriteRegister 1c 05",
    "CYRF_WriteRegister 0f 24", "CYRF_WriteRegister 03 3f", "CYRF_WriteRegister 12 0a",
    "CYRF_WriteRegister 0c c0", "CYRF_WriteRegister 0f 04", "CYRF_WriteRegister 39 01",
    "CYRF_WriteRegister 0f 24", "CYRF_WriteRegister 29 00", "CYRF_WriteRegister 12 0a",
    "CYRF_WriteRegister 10 4a", "CYRF_WriteRegister 29 0f", "CYRF_WriteRegister 03 3f",
    "CYRF_WriteRegister 10 4a", "CYRF_WriteRegister 1f 04", "CYRF_WriteRegister 1e 14",
    "CYRF_WriteRegister 14 02", "CYRF_WriteRegister 01 10", "CYRF_WritePreamble 00333304",
    "CYRF_ConfigRFChannel 61",
};
// Written in one go when the clock reaches FIRST, or at the end of a bind. The bind test takes the
// first entry, 05 83, as the sign that data mode has begun.
const std::vector<std::string> DATA_MODE = {
    "CYRF_WriteRegister 05 83", "CYRF_WriteRegister 29 20", "CYRF_WriteRegister 0f 24",
    "CYRF_WriteRegister 29 00", "CYRF_WriteRegister 03 0f", "CYRF_WriteRegister 10 ea",
    "CYRF_WriteRegister 1f 00", "CYRF_WriteRegister 1e 00", "CYRF_WriteRegister 03 2f",
    "CYRF_WriteRegister 12 3f", "CYRF_WriteRegister 10 ff", "CYRF_WriteRegister 0f 24",
    "CYRF_WriteRegister 29 00", "CYRF_WriteRegister 12 0a", "CYRF_WriteRegister 10 ea",
};

/* The DSMX list of this firmware's id */
const Bytes DSMX_HOPS = {37, 21, 33, 23, 35, 75, 43, 65, 19, 49, 11, 67,
                         39, 59, 31, 61, 9, 71, 25, 69, 15, 13, 57};

// Fixture for DSM2_Cmds with a recording radio. A test sets Model, calls start(), moves the clock
// and then reads what the radio recorded. The record grows until calls.clear(), so each test
// clears it before the stretch it wants to look at.
class Dsm : public QuietChannelsTest {
protected:
    void SetUp() override
    {
        QuietChannelsTest::SetUp();
        // With the low-priority millisecond callback removed, nothing hung on it runs while the
        // tests move the clock.
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        // Tests that leave the protocol and channel count alone run DSMX with 7 channels, which
        // fit in one packet. More than 7 need two.
        use(PROTOCOL_DSMX, 7);
        memset(&Telemetry, 0, sizeof Telemetry);
        TELEMETRY_ForgetUpdates(); /* an earlier test's items count as updated for a while */
    }

    void TearDown() override
    {
        // The telemetry record is a global, so it is emptied again here and no decoded values
        // reach the tests that follow.
        QuietChannelsTest::TearDown();
        memset(&Telemetry, 0, sizeof Telemetry);
    }

    // Sends the command straight to DSM2_Cmds and notes the time. The times expected from
    // times_of() are counted from this start, so it has to be called again for each case that
    // checks times.
    void start(ProtoCmds cmd = PROTOCMD_INIT)
    {
        DSM2_Cmds(cmd);
        start_ms = CLOCK_getms();
    }

    // The bytes of each data or bind packet recorded since the last calls.clear(), oldest first.
    std::vector<Bytes> packets() { return radio_recorder::record.Data("CYRF_WriteDataPacketLen"); }

    /* The channels tuned to after the set-up one, in order */
    Bytes tuned()
    {
        // The function name takes 20 characters and a space follows, so the hex channel starts at
        // character 21: "CYRF_ConfigRFChannel 25" gives 37.
        Bytes out;
        for (const RadioCall &c : radio->calls)
            if (c.text.compare(0, 20, "CYRF_ConfigRFChannel") == 0)
                out.push_back(static_cast<u8>(std::stoul(c.text.substr(21), nullptr, 16)));
        // Drops the first entry, the set-up channel 61 hex. The record must therefore still hold
        // the start of the protocol: with no channel call in it, begin() + 1 would lie past the
        // end.
        return Bytes(out.begin() + 1, out.end());
    }
};

/* Words of a data packet, with the channel number and value taken apart */
struct Slot {
    // -1 stands for an empty word, whose value and mark are then 0 and false.
    int channel;
    int value;
    // The top bit of the word. It is expected on the first word of the second packet half and
    // nowhere else.
    bool marked;
};
// Splits the seven big-endian words that follow the two header bytes. bits is the width of the
// value, 11 for DSMX and 10 for DSM2, and the channel number sits above it. With 11 bits, 0x0956
// is channel 1 with value 0x156 = 342.
std::vector<Slot> decode(const Bytes &p, int bits)
{
    std::vector<Slot> out;
    for (int i = 0; i < 7; i++) {
        const unsigned w = static_cast<unsigned>(p[2 + 2 * i] << 8 | p[3 + 2 * i]);
        // This test has to come before the split: taken apart with 11 bits, an empty word would
        // read as channel 15 with value 2047.
        if (w == 0xFFFF) {
            out.push_back({-1, 0, false});
            continue;
        }
        // The mark is masked off before the shift, otherwise it would be added to the channel
        // number.
        out.push_back({static_cast<int>((w & 0x7FFF) >> bits), static_cast<int>(w & ((1u << bits) - 1)),
                       (w & 0x8000) != 0});
    }
    return out;
}

TEST_F(Dsm, StartWritesTheSetUpListThenTheDataModeListAtTheChannelSelection)
{
    start();
    // Keeps only register writes, the preamble and channel changes. Other calls, such as the
    // reset, are left out so that the rest can be compared with SETUP as one list.
    std::vector<std::string> writes;
    for (const std::string &t : radio->Texts("CYRF_"))
        if (t.compare(0, 18, "CYRF_WriteRegister") == 0 || t.compare(0, 18, "CYRF_WritePreamble") == 0 ||
            t.compare(0, 20, "CYRF_ConfigRFChannel") == 0)
            writes.push_back(t);
    EXPECT_EQ(radio->Texts().front(), "CYRF_Reset");
    EXPECT_EQ(writes, SETUP);
    // The set-up ends with the radio switched to transmit. The argument 0 is the receive side,
    // seen in the telemetry test.
    EXPECT_EQ(radio->Texts().back(), "CYRF_ConfigRxTx 00000001");
    EXPECT_EQ(TELEMETRY_Type(), TELEM_DSM);

    // From here the record holds only what the tick to the channel selection causes.
    radio->calls.clear();
    HEADLESS_Tick(FIRST);
    std::vector<std::string> after = radio->Texts();
    // Guards the iterators and the index below, which need the whole list and one more call.
    ASSERT_GE(after.size(), DATA_MODE.size() + 1);
    EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + static_cast<long>(DATA_MODE.size())), DATA_MODE);
    EXPECT_EQ(after[DATA_MODE.size()], "CYRF_ConfigRxTx 00000001");
    /* the first channel of the list with its codes (row 0: column 3 for
       the start of packet, 4 and 5 for data) and the plain seed */
    const std::vector<std::string> first_switch = {
        "CYRF_ConfigRFChannel 25",
        "CYRF_ConfigCRCSeed a5e3",
        "CYRF_ConfigSOPCode d0 d2 8e bc 82 2f e3 b4",
        "CYRF_ConfigDataCode 8c fa 47 9b 83 a5 66 d0 07 bd 9f 26 c8 31 0f b8",
    };
    EXPECT_EQ(std::vector<std::string>(after.end() - 4, after.end()), first_switch);
}

TEST_F(Dsm, DsmxHopsOverTheWholeListWithTheSeedInvertedOnEverySecondChannel)
{
    start();
    // With 7 channels each frame sends two packets and hops twice, so 23 frames cover the 23-entry
    // list two times, 46 hops.
    HEADLESS_Tick(FIRST + SELECT + 23 * FRAME); /* two channels a frame */
    const Bytes hops = tuned();
    ASSERT_GE(hops.size(), 2 * DSMX_HOPS.size());
    EXPECT_EQ(Bytes(hops.begin(), hops.begin() + 23), DSMX_HOPS);
    EXPECT_EQ(Bytes(hops.begin() + 23, hops.begin() + 46), DSMX_HOPS);

    /* the properties of the list, whatever the id */
    Bytes sorted = DSMX_HOPS;
    // Sorting puts equal channels side by side, so finding no equal neighbours proves that the
    // list has no duplicates.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    int bands[3] = {};
    for (u8 c : DSMX_HOPS) {
        EXPECT_GE(c, 3);
        EXPECT_LE(c, 75);
        EXPECT_EQ(c & 1, 1); /* the seed 0xa5e31cb8 is even */
        // Bands are 3 to 27, 28 to 51 and 52 to 75. The limits 8, 7 and 8 add up to 23, the length
        // of the list, so each band has to be exactly full.
        bands[c <= 27 ? 0 : c <= 51 ? 1 : 2]++;
    }
    EXPECT_LE(bands[0], 8);
    EXPECT_LE(bands[1], 7);
    EXPECT_LE(bands[2], 8);

    const std::vector<std::string> seeds = radio->Texts("CYRF_ConfigCRCSeed");
    ASSERT_GE(seeds.size(), 4u);
    // The second seed is the first with all its bits inverted: 0xa5e3 ^ 0xffff = 0x5a1c.
    for (size_t i = 0; i < 4; i++)
        EXPECT_EQ(seeds[i], i % 2 ? "CYRF_ConfigCRCSeed 5a1c" : "CYRF_ConfigCRCSeed a5e3");
}

TEST_F(Dsm, Dsm2TakesTwoDifferentOfTenQuietChannelsByTheSeededGenerator)
{
    Model.protocol = PROTOCOL_DSM2;
    for (unsigned seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        radio->calls.clear();
        // Repeats the draw the protocol is expected to make: an index from 0 to 9, then further
        // draws until a different one turns up.
        std::srand(seed);
        const int a = std::rand() % 10;
        int b;
        do
            b = std::rand() % 10;
        while (b == a);
        // Seeding again puts the generator back at the beginning, so the protocol draws the same
        // numbers as the lines above. A call of rand() in between would shift them.
        std::srand(seed);
        start();
        // The call ends with the ten candidates, 04 to 31 hex, that is 4 to 49 in steps of 5. This
        // is why index a becomes channel 4 + 5 * a below: index 3 is channel 19.
        EXPECT_EQ(radio->Texts("CYRF_FindBestChannels").front(),
                  "CYRF_FindBestChannels 0a 05 03 4b 04 09 0e 13 18 1d 22 27 2c 31");
        HEADLESS_Tick(FIRST + SELECT + 2 * FRAME);
        const Bytes hops = tuned();
        ASSERT_GE(hops.size(), 4u);
        EXPECT_EQ(hops[0], 4 + 5 * a);
        EXPECT_EQ(hops[1], 4 + 5 * b);
        // DSM2 goes back and forth between its two channels, so the third and fourth hops repeat
        // the first two.
        EXPECT_EQ(hops[2], hops[0]);
        EXPECT_EQ(hops[3], hops[1]);
    }
}

TEST_F(Dsm, BindSendsOneBindPacketOnChannel13ThenEntersDataMode)
{
    struct Case {
        Protocols proto;
        int num_channels;
        s16 telemetry;
        Bytes packet;
        std::string sop;
        std::string data;
    };
    // Each packet holds the id twice, then the word 0x0628. Byte 11 is the channel count, and byte
    // 12 changes with protocol, telemetry and number of packets. The last word is 0x0628 plus
    // bytes 8 to 13: in the first case these add up to 0xD8, which gives 0x0700. Telemetry raises
    // byte 12 from A2 to B2, and the sum with it to 0x0710.
    const std::vector<Case> cases = {
        {PROTOCOL_DSMX, 7, 0,
         {0xA5, 0xE3, 0x1C, 0xB8, 0xA5, 0xE3, 0x1C, 0xB8, 0x06, 0x28, 0x01, 0x07, 0xA2, 0x00, 0x07, 0x00},
         "CYRF_ConfigSOPCode bc 5d 9a 5b ee 7f 42 eb",
         "CYRF_ConfigDataCode 24 f5 dd f8 7a 77 74 e7 3d 70 7c 94 dc 84 ad 95"},
        {PROTOCOL_DSMX, 7, 1,
         {0xA5, 0xE3, 0x1C, 0xB8, 0xA5, 0xE3, 0x1C, 0xB8, 0x06, 0x28, 0x01, 0x07, 0xB2, 0x00, 0x07, 0x10},
         "CYRF_ConfigSOPCode bc 5d 9a 5b ee 7f 42 eb",
         "CYRF_ConfigDataCode 24 f5 dd f8 7a 77 74 e7 3d 70 7c 94 dc 84 ad 95"},
        /* 4 channels go as 6, 12 as two packets */
        {PROTOCOL_DSM2, 4, 0,
         {0xA5, 0xE3, 0x1C, 0xB8, 0xA5, 0xE3, 0x1C, 0xB8, 0x06, 0x28, 0x01, 0x06, 0x01, 0x00, 0x06, 0x5E},
         "CYRF_ConfigSOPCode b6 f2 e6 1b 80 5a 36 b4",
         "CYRF_ConfigDataCode 42 ae 9c 1c da 67 05 f6 9b 75 f7 e0 14 8d b5 80"},
        {PROTOCOL_DSM2, 12, 0,
         {0xA5, 0xE3, 0x1C, 0xB8, 0xA5, 0xE3, 0x1C, 0xB8, 0x06, 0x28, 0x01, 0x0C, 0x02, 0x00, 0x06, 0x65},
         "CYRF_ConfigSOPCode b6 f2 e6 1b 80 5a 36 b4",
         "CYRF_ConfigDataCode 42 ae 9c 1c da 67 05 f6 9b 75 f7 e0 14 8d b5 80"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.proto) + "/" + std::to_string(c.num_channels));
        Model.protocol = c.proto;
        Model.num_channels = static_cast<u8>(c.num_channels);
        Model.proto_opts[0] = c.telemetry;
        // Without this the last four calls could not be told from those of the case before.
        radio->calls.clear();
        start(PROTOCMD_BIND);
        EXPECT_NE(PROTOCOL_Binding(), 0u);
        const std::vector<std::string> all = radio->Texts();
        // The bind channel, the seed and the two codes are the last things set up before the wait
        // for the packet. 0d hex is channel 13.
        const std::vector<std::string> bind_setup(all.end() - 4, all.end());
        EXPECT_EQ(bind_setup, (std::vector<std::string>{"CYRF_ConfigRFChannel 0d", "CYRF_ConfigCRCSeed a5e3", c.sop,
                                                        c.data}));

        radio->calls.clear();
        // times_of() moves the clock by the given time and returns when the matching calls came.
        // The three calls of it below follow on from each other, so their order and lengths belong
        // together: packet at 10000, register 04 read at 18500, data mode at 20000.
        EXPECT_EQ(times_of("CYRF_WriteDataPacketLen", FIRST), std::vector<u32>{FIRST});
        ASSERT_EQ(packets().size(), 1u);
        EXPECT_EQ(packets()[0], c.packet);
        EXPECT_EQ(times_of("CYRF_ReadRegister 04", 8500), std::vector<u32>{FIRST + 8500});
        // The bind still counts as running after its packet and ends only with the change to data
        // mode.
        EXPECT_NE(PROTOCOL_Binding(), 0u);
        EXPECT_EQ(times_of("CYRF_WriteRegister 05 83", 1500), std::vector<u32>{FIRST + 8500 + 1500});
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
    }
}

TEST_F(Dsm, DataPacketsCarryTheMappedChannelsScaledAndClamped)
{
    // 10000 is full deflection. The larger values go past the range of the air value in one
    // protocol or both, and the 1 is small enough to scale to nothing.
    const s16 values[12] = {10000, -10000, 0, 5000, -5000, 15000, -15000, 2500, -2500, 20000, -20000, 1};
    for (int i = 0; i < 12; i++)
        Channels[i] = values[i];
    start();
    // Just past the first packet and before the second, which follows 4010 later.
    HEADLESS_Tick(FIRST + SELECT + 1);
    ASSERT_EQ(packets().size(), 1u);
    // The header is the lower half of the id inverted, 1C B8 to E3 47. Then for example 22 AB is
    // channel 4 with 0x2AB = 683, which is -5000 * 682 / 10000 + 1024.
    EXPECT_EQ(packets()[0],
              (Bytes{0xE3, 0x47, 0x09, 0x56, 0x2F, 0xFF, 0x14, 0x00, 0x22, 0xAB, 0x1D, 0x55, 0x30, 0x01, 0x06, 0xAA}));

    /* every map from an independent decoding: the channel named by each
       word, its value, the empty slots and the mark of the upper half */
    const int maps[9][14] = {
        {1, 5, 2, 3, 0, 4, -1, -1, -1, -1, -1, -1, -1, -1}, /* 4 goes as 6 */
        {1, 5, 2, 3, 0, 4, -1, -1, -1, -1, -1, -1, -1, -1},
        {1, 5, 2, 3, 0, 4, -1, -1, -1, -1, -1, -1, -1, -1},
        {1, 5, 2, 4, 3, 6, 0, -1, -1, -1, -1, -1, -1, -1},
        {1, 5, 2, 3, 6, -1, -1, 4, 0, 7, -1, -1, -1, -1},
        {3, 2, 1, 5, 0, 4, 6, 7, 8, -1, -1, -1, -1, -1},
        {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, -1, -1, -1, -1},
        {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, -1, -1, -1},
        {3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, 11, -1, -1},
    };
    for (Protocols proto : {PROTOCOL_DSMX, PROTOCOL_DSM2}) {
        const int bits = proto == PROTOCOL_DSMX ? 11 : 10;
        // Steps on air for a channel value of 10000, added to a centre of 1024 for 11 bits or 512
        // for 10 bits.
        const int span = proto == PROTOCOL_DSMX ? 682 : 341;
        for (int n = 4; n <= 12; n++) {
            SCOPED_TRACE(std::to_string(proto) + "/" + std::to_string(n));
            Model.protocol = proto;
            Model.num_channels = static_cast<u8>(n);
            radio->calls.clear();
            start();
            // Stops just short of the second frame, so exactly one frame of packets is recorded.
            HEADLESS_Tick(FIRST + SELECT + FRAME - 1);
            const std::vector<Bytes> sent = packets();
            const bool two = n > 7;
            // Each packet goes out twice. With two halves the order is first, first, second,
            // second, which is why half h is read from sent[2 * h].
            ASSERT_EQ(sent.size(), two ? 4u : 2u);
            EXPECT_EQ(sent[0], sent[1]);
            for (int half = 0; half < (two ? 2 : 1); half++) {
                const std::vector<Slot> slots = decode(sent[2 * half], bits);
                for (int i = 0; i < 7; i++) {
                    const int ch = maps[n - 4][7 * half + i];
                    EXPECT_EQ(slots[i].channel, ch) << "slot " << 7 * half + i;
                    if (ch < 0)
                        continue;
                    // The division drops the fraction towards zero before the centre is added,
                    // then the result is clamped. 5000 in DSMX gives 341 + 1024 = 1365; 20000 in
                    // DSM2 gives 682 + 512 = 1194, held at 1023.
                    const int expect = std::clamp(values[ch] * span / 10000 + (1 << (bits - 1)), 0, (1 << bits) - 1);
                    EXPECT_EQ(slots[i].value, expect);
                    EXPECT_EQ(slots[i].marked, half == 1 && i == 0);
                }
            }
        }
    }
}

TEST_F(Dsm, ChannelValueEdges)
{
    struct Case {
        Protocols proto;
        s16 value;
        int air;
    };
    // DSM2 just stays inside its range at 15000: 511 steps either side of 512 give 1023 and 1.
    // DSMX at 32000 would reach 2182 + 1024 = 3206 and is held at 2047, and -32000 is held at 0.
    const std::vector<Case> cases = {
        {PROTOCOL_DSM2, 0, 512},     {PROTOCOL_DSM2, 15000, 1023}, {PROTOCOL_DSM2, -15000, 1},
        {PROTOCOL_DSMX, 10000, 1706}, {PROTOCOL_DSMX, 0, 1024},    {PROTOCOL_DSMX, -32000, 0},
        {PROTOCOL_DSMX, 32000, 2047},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.proto) + " " + std::to_string(c.value));
        Model.protocol = c.proto;
        Model.num_channels = 6;
        Channels[0] = c.value; /* slot 4 of the 6-channel map */
        radio->calls.clear();
        start();
        HEADLESS_Tick(FIRST + SELECT + 1);
        ASSERT_EQ(packets().size(), 1u);
        const std::vector<Slot> slots = decode(packets()[0], c.proto == PROTOCOL_DSMX ? 11 : 10);
        EXPECT_EQ(slots[4].channel, 0);
        EXPECT_EQ(slots[4].value, c.air);
        // DSMX sends the two lower id bytes inverted, DSM2 sends them as they are.
        EXPECT_EQ(packets()[0][0], c.proto == PROTOCOL_DSMX ? 0xE3 : 0x1C);
        EXPECT_EQ(packets()[0][1], c.proto == PROTOCOL_DSMX ? 0x47 : 0xB8);
    }
}

TEST_F(Dsm, EveryFrameLasts22msInEachVariant)
{
    struct Case {
        int num_channels;
        s16 telemetry;
        std::vector<u32> sends; /* of one frame, from its first packet */
    };
    // The packets of a pair are 4010 apart and the second pair starts half a frame, 11000, after
    // the first. Telemetry must not move any of them.
    const std::vector<Case> cases = {
        {7, 0, {0, 4010}},
        {7, 1, {0, 4010}},
        {12, 0, {0, 4010, 11000, 15010}},
        {12, 1, {0, 4010, 11000, 15010}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.num_channels) + "/" + std::to_string(c.telemetry));
        Model.num_channels = static_cast<u8>(c.num_channels);
        Model.proto_opts[0] = c.telemetry;
        radio->calls.clear();
        start();
        std::vector<u32> expect;
        // For 12 channels this gives 20000, 24010, 31000 and 35010, then the same again 22000
        // later.
        for (unsigned frame = 0; frame < 2; frame++)
            for (u32 t : c.sends)
                expect.push_back(FIRST + SELECT + frame * FRAME + t);
        // One microsecond before the third frame, so a packet that came early would show up as an
        // extra time.
        EXPECT_EQ(times_of("CYRF_WriteDataPacketLen", FIRST + SELECT + 2 * FRAME - 1), expect);
    }
}

TEST_F(Dsm, TelemetryWindowsOpenAfterEachPairAndTakeAFrame)
{
    Model.proto_opts[0] = 1;
    Model.tx_power = TXPOWER_10mW;
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_TELEMETRYSTATE), 1u);
    start();
    // Lets the first packet go out, then clears the record, so that the search below sees only the
    // frame after it.
    HEADLESS_Tick(FIRST + SELECT);
    radio->calls.clear();
    radio->regs[CYRF6936][CYRF_07_RX_IRG_STATUS] = 0x02;
    // A 0x7E frame with big-endian words: 0x2710 = 10000 gives 6000 rpm, 0x04D2 = 1234 gives 123
    // and 0x00D4 = 212 Fahrenheit gives 100 Celsius.
    radio->rx.push_back({0x7E, 0x00, 0x27, 0x10, 0x04, 0xD2, 0x00, 0xD4, 0, 0, 0, 0, 0, 0, 0, 0});
    HEADLESS_Tick(FRAME);
    const std::vector<std::string> t = radio->Texts();
    /* the second check sets the power, then the receiver is started */
    auto at = std::find(t.begin(), t.end(), "CYRF_WriteRegister 03 2c");
    ASSERT_NE(at, t.end());
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
              (std::vector<std::string>{"CYRF_ConfigRxTx 00000000", "CYRF_WriteRegister 07 80",
                                        "CYRF_WriteRegister 05 87"}));
    EXPECT_EQ(Telemetry.p.dsm.flog.rpm, 6000);
    EXPECT_EQ(Telemetry.p.dsm.flog.volt[0], 123);
    EXPECT_EQ(Telemetry.p.dsm.flog.temp, 100);
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_DSM_FLOG_RPM1));
    // In the whole frame the radio goes back to transmit just once.
    EXPECT_EQ(radio->Texts("CYRF_ConfigRxTx 00000001").size(), 1u);
}

TEST_F(Dsm, PairConversions)
{
    // Counts are cut off at 255 to fit a byte.
    EXPECT_EQ(TELEMETRY_DsmCount(300), 255);
    EXPECT_EQ(TELEMETRY_DsmCount(255), 255);
    EXPECT_EQ(TELEMETRY_DsmCount(7), 7);
    EXPECT_EQ(TELEMETRY_DsmVolts(1234), 123);
    // Hundredths become tenths, with a half rounded up.
    EXPECT_EQ(TELEMETRY_DsmVolts(1235), 124);
    EXPECT_EQ(TELEMETRY_DsmRpm(150), 0);
    EXPECT_EQ(TELEMETRY_DsmRpm(0xFFFF), 0);
    // The raw value is a time per turn: 60000000 / 10000 = 6000. A raw 200 would be 300000 rpm, so
    // the 16-bit record takes its largest value, while 150 and 0xFFFF count as no reading and give
    // 0.
    EXPECT_EQ(TELEMETRY_DsmRpm(10000), 6000);
    EXPECT_EQ(TELEMETRY_DsmRpm(200), 0xFFFF); /* beyond the record's range */
    EXPECT_EQ(TELEMETRY_DsmTemp(212), 100);
    EXPECT_EQ(TELEMETRY_DsmTemp(32), 0);
    EXPECT_EQ(TELEMETRY_DsmTemp(0xFF00), 0);  /* -256 F is -160 C, below -100 */
    // The raw word is signed: (-58 - 32) * 5 / 9 = -50.
    EXPECT_EQ(TELEMETRY_DsmTemp(static_cast<u16>(-58)), -50);
    EXPECT_EQ(TELEMETRY_DsmTemp(1000), 0);                 /* 537 C is above 500 */
}

TEST_F(Dsm, TelemetryFramesOfEachKind)
{
    TELEMETRY_ResetDsm();
    // Words from byte 2 on: four fade counts, frame losses, holds and a voltage. 0x012C = 300 and
    // 0x0100 = 256 are cut off at 255, and 0x0258 = 600 becomes 60.
    const Bytes flog = {0xFF, 0, 0x00, 0x03, 0x01, 0x2C, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x10, 0x01, 0x00, 0x02, 0x58};
    EXPECT_EQ(TELEMETRY_DecodeDsm(flog.data()), 1);
    const telem_dsm_flog &l = Telemetry.p.dsm.flog;
    EXPECT_EQ(l.fades[0], 3);
    EXPECT_EQ(l.fades[1], 255);
    EXPECT_EQ(l.fades[2], 0);
    EXPECT_EQ(l.fades[3], 255);
    EXPECT_EQ(l.frameloss, 16);
    EXPECT_EQ(l.holds, 255);
    EXPECT_EQ(l.volt[1], 60);
    for (int item : {1, 2, 3, 4, 5, 6, 8})
        EXPECT_TRUE(TELEMETRY_IsUpdated(item)) << item;
    // The first voltage comes with the 0x7E frame, so this one must leave it unmarked.
    EXPECT_FALSE(TELEMETRY_IsUpdated(TELEM_DSM_FLOG_VOLT1));

    /* 12:34:56, 10.0 knots, N 47 12.3456', W 122 30.0000', altitude high part 3000 m */
    const Bytes gps2 = {0x17, 0, 0x00, 0x01, 0, 0x56, 0x34, 0x12, 0, 0x03, 0, 0, 0, 0, 0, 0};
    // The digits are BCD with the lowest byte first: 34 12 is 123.4 m and 56 34 12 47 is 47
    // degrees 12.3456 minutes. In the last byte bit 0 means north, bit 1 east and bit 2 a further
    // 100 degrees of longitude, so 0x05 is north, west and 122.
    const Bytes gps1 = {0x16, 0, 0x34, 0x12, 0x56, 0x34, 0x12, 0x47, 0x00, 0x00, 0x30, 0x22, 0, 0, 0, 0x05};
    EXPECT_EQ(TELEMETRY_DecodeDsm(gps2.data()), 1);
    // 100 tenths of a knot become 5144 mm/s.
    EXPECT_EQ(Telemetry.gps.velocity, 100 * 5556 / 108);
    EXPECT_EQ(Telemetry.gps.time, (12u << 12) | (34u << 6) | 56u);
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_GPS_SPEED));
    EXPECT_TRUE(TELEMETRY_IsUpdated(TELEM_GPS_TIME));
    EXPECT_EQ(TELEMETRY_DecodeDsm(gps1.data()), 1);
    // Milliseconds of arc: a hundredth of a minute is 600 and a ten-thousandth is 6.
    EXPECT_EQ(Telemetry.gps.latitude, 47 * 3600000 + 12 * 60000 + 34 * 600 + 56 * 6);
    EXPECT_EQ(Telemetry.gps.longitude, -(122 * 3600000 + 30 * 60000));
    // The thousands of metres from the 0x17 frame are kept and joined with the low part of this
    // one: 3000000 + 123400 mm.
    EXPECT_EQ(Telemetry.gps.altitude, 3000000 + 1234 * 100);
    /* a second low part replaces the first instead of adding to it */
    EXPECT_EQ(TELEMETRY_DecodeDsm(gps1.data()), 1);
    EXPECT_EQ(Telemetry.gps.altitude, 3000000 + 1234 * 100);
    Bytes south_east = gps1;
    // Only bit 1 is set now: south, east and no extra 100 degrees. Clearing byte 3 leaves 3.4 m as
    // the low part.
    south_east[15] = 0x02;
    south_east[3] = 0x00;
    TELEMETRY_DecodeDsm(south_east.data());
    EXPECT_EQ(Telemetry.gps.latitude, -(47 * 3600000 + 12 * 60000 + 34 * 600 + 56 * 6));
    EXPECT_EQ(Telemetry.gps.longitude, 22 * 3600000 + 30 * 60000);
    EXPECT_EQ(Telemetry.gps.altitude, 3000000 + 34 * 100);
    // The reset forgets the kept thousands, so the same frame now gives 123.4 m alone.
    TELEMETRY_ResetDsm();
    TELEMETRY_DecodeDsm(gps1.data());
    EXPECT_EQ(Telemetry.gps.altitude, 1234 * 100);

    memset(&Telemetry, 0, sizeof Telemetry);
    // Kinds that are not decoded have to return 0 and mark nothing as updated, which the loop
    // after this one checks over the whole bitmap.
    for (u8 kind : {0x03, 0x0A, 0x11, 0x12, 0x14, 0x15, 0x00, 0x42}) {
        const Bytes f = {kind, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        EXPECT_EQ(TELEMETRY_DecodeDsm(f.data()), 0) << int(kind);
    }
    for (u8 b : Telemetry.updated)
        EXPECT_EQ(b, 0);
}

TEST_F(Dsm, CommandAnswers)
{
    Model.fixed_id = 123456;
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_NUMCHAN), 12u);
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_DEFAULT_NUMCHAN), 7u);
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_CHECK_AUTOBIND), 0u);
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_CURRENT_ID), 123456u);
    EXPECT_EQ(DSM2_Cmds(PROTOCMD_TELEMETRYSTATE), 0u);
    // The answer is a pointer carried in an integer. The list holds the option's name, then its
    // values.
    const auto *opts = reinterpret_cast<const char *const *>(DSM2_Cmds(PROTOCMD_GETOPTIONS));
    ASSERT_EQ(opts, dsm_opts);
    EXPECT_STREQ(opts[0], "Telemetry");
    EXPECT_STREQ(opts[1], "Off");
    EXPECT_STREQ(opts[2], "On");
    EXPECT_EQ(opts[3], nullptr);
    EXPECT_EQ(opts[4], nullptr);
}

} // namespace
