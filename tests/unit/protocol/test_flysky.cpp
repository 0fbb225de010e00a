/* The Flysky protocol on the test clock with a recording chip: the chip
   bring-up and its retries, bind and data packets, the id rule, hopping. */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "misc.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "a7105_fixture.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

using Bytes = std::vector<u8>;

// The lowest hex digit, 5, picks the row of hop channels and the next one, 4, is the offset taken
// from each channel. In packets the id goes lowest byte first: 45 23 01 00.
constexpr u32 FIXED_ID = 0x12345;

/* Register and value pairs of the set-up, in order */
constexpr char SETUP_WRITES[] =
    "0142 0200 0314 0400 0700 0800 0900 0a00 0b01 0c21 0d05 0e00 0f50 109e 114b 1200 1302 1416 152b 1612 "
    "1700 1862 1980 1a80 1b00 1c0a 1d32 1ec3 1f0f 2013 21c3 2200 2400 2500 263b 2700 2817 2947 2a80 2b03 "
    "2c01 2d45 2e18 2f00 3001 310f";

/* One whole bring-up on a chip that calibrates at once, power 150mW */
std::vector<std::string> bring_up(void)
{
    // Each group of SETUP_WRITES is two hex digits of register and two of value, so "0142" becomes
    // "A7105_WriteReg 01 42".
    std::vector<std::string> want = {"A7105_Reset", "A7105_WriteID 7100d96f"};
    std::istringstream pairs(SETUP_WRITES);
    std::string pair;
    while (pairs >> pair)
        want.push_back("A7105_WriteReg " + pair.substr(0, 2) + " " + pair.substr(2));
    // Three calibrations follow the table. Each writes register 02, reads it until it is clear and
    // then reads a result: register 22 for the IF filter, and 25 for the VCO with channel 00 and
    // again with channel a0. Power is set only after all three.
    want.insert(want.end(), {
                                "A7105_Strobe a0",
                                "A7105_WriteReg 02 01", "A7105_ReadReg 02", "A7105_ReadReg 02", "A7105_ReadReg 22",
                                "A7105_WriteReg 24 13", "A7105_WriteReg 26 3b",
                                "A7105_WriteReg 0f 00", "A7105_WriteReg 02 02", "A7105_ReadReg 02", "A7105_ReadReg 25",
                                "A7105_WriteReg 0f a0", "A7105_WriteReg 02 02", "A7105_ReadReg 02", "A7105_ReadReg 25",
                                "A7105_WriteReg 25 08",
                                "A7105_SetPower 07",
                                "A7105_Strobe a0",
                            });
    return want;
}

class Flysky : public A7105Test {
protected:
    void SetUp() override { use(PROTOCOL_FLYSKY, 8); }

    void start(u32 fixed_id)
    {
        // The id has to be in the model before the init, which derives the hop row from it and
        // binds at once when it is 0.
        Model.fixed_id = fixed_id;
        PROTOCOL_Init(1);
        // Drops the bring-up calls, so that tests see only what is sent afterwards.
        radio->calls.clear();
    }

    /* The packets sent while n packet periods pass, and their channels */
    std::vector<Bytes> run(unsigned packets, std::vector<u8> *channels = nullptr)
    {
        // The first packet comes 2400 after the start and the others 1460 apart, so this stops
        // exactly on the last one wanted: 33 packets need 2400 + 32 * 1460 = 49120. It fits only
        // right after start(), when no packet has gone out yet.
        HEADLESS_Tick(2400 + packets * 1460 - 1460);
        return sent_packets(channels);
    }
};

TEST_F(Flysky, BringUpWritesTheTableAndCalibrates)
{
    Model.fixed_id = FIXED_ID;
    PROTOCOL_Init(1);
    // The whole record is compared, so an extra or misplaced call fails as well.
    EXPECT_EQ(radio->Texts(), bring_up());
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "a fixed id starts sending channels";
}

/* A failed calibration starts again from the chip reset until one passes */
TEST_F(Flysky, BringUpRetriesAFailedCalibration)
{
    struct Case {
        const char *what;
        u8 reg;
        u8 bad;
        // The value 4 also selects the special pattern in on_read, where only every second of the
        // first four reads fails.
        int failing_reads; /* reads of reg that report the failure */
    } cases[] = {
        {"IF filter", A7105_22_IF_CALIB_I, A7105_MASK_FBCF, 1},
        {"low VCO band", A7105_25_VCO_SBCAL_I, A7105_MASK_VBCF, 1},
        {"high VCO band", A7105_25_VCO_SBCAL_I, A7105_MASK_VBCF, 4}, /* low, high; then low, high */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int reads = 0;
        radio->calls.clear();
        // Answers each register read. 0 means finished and passed, so only the register under test
        // can hold up the bring-up.
        radio->on_read = [&](enum Module, u8 addr) -> u8 {
            if (addr != c.reg)
                return 0;
            /* the high-band case: pass the low read, fail the high one, twice */
            if (c.failing_reads == 4)
                return (reads++ % 2 == 1 && reads <= 4) ? c.bad : 0;
            // Low band: the first read fails, the rest pass, which makes two resets. High band:
            // the reads go good, bad, good, bad, good, good, so two tries fail on their second
            // read and the third passes, which makes three.
            return reads++ < c.failing_reads ? c.bad : 0;
        };
        Model.fixed_id = FIXED_ID;
        PROTOCOL_Init(1);
        const std::vector<std::string> texts = radio->Texts();
        const int resets = static_cast<int>(radio->Texts("A7105_Reset").size());
        EXPECT_EQ(resets, c.failing_reads == 4 ? 3 : 2);
        const std::vector<std::string> last = bring_up();
        // Needed before the subtraction from end() below, which would otherwise leave the vector.
        ASSERT_GE(texts.size(), last.size());
        EXPECT_EQ(std::vector<std::string>(texts.end() - static_cast<long>(last.size()), texts.end()), last)
            << "the last try is a whole bring-up";
        EXPECT_EQ(radio->Texts("A7105_SetPower").size(), 1u) << "power only after a passed bring-up";
        // Stops the protocol, so that the next case begins with a fresh init.
        PROTOCOL_DeInit();
    }
}

TEST_F(Flysky, CalibrationThatNeverEndsTimesOutAfterHalfASecond)
{
    const u32 t0 = CLOCK_getms();
    // Register 02 reports busy for the first 600 ms. The first try gives up at 500 ms and resets
    // the chip; the second waits the remaining 100 ms and passes, hence two resets in all.
    radio->on_read = [&](enum Module, u8 addr) -> u8 {
        return addr == A7105_02_CALC && CLOCK_getms() - t0 < 600 ? 1 : 0;
    };
    Model.fixed_id = FIXED_ID;
    PROTOCOL_Init(1);
    EXPECT_EQ(radio->Texts("A7105_Reset").size(), 2u);
    /* the first wait gave up after its 500 ms; the second saw the end */
    EXPECT_GE(CLOCK_getms() - t0, 600u);
    EXPECT_LT(CLOCK_getms() - t0, 610u);
    EXPECT_EQ(radio->Texts("A7105_SetPower").size(), 1u);
}

/* Bytes 5..20 of the first data packet for given channels and options */
TEST_F(Flysky, DataPacketSlotsAndV9x9Flags)
{
    struct Case {
        const char *what;
        u8 num_channels;
        s16 v9x9;
        std::array<s16, 8> ch;
        Bytes slots;
    } cases[] = {
        {"four channels, the rest zero", 4, 0, {-10000, -15000, 10000, 0, 10000, 10000, 10000, 10000},
         {0xE8, 0x03, 0xF0, 0x02, 0xCA, 0x07, 0xD9, 0x05, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"below the formula's range gives 0", 8, 0, {-30200, -30000, 1, -1, 0, 0, 0, 0},
         {0, 0, 0x06, 0x00, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05}},
        {"V9x9 off: no flag bits", 8, 0, {0, 0, 0, 0, 100, 100, 100, 100},
         {0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xDD, 0x05, 0xDD, 0x05, 0xDD, 0x05, 0xDD, 0x05}},
        {"V9x9 on, all four above centre", 8, 1, {0, 0, 0, 0, 100, 100, 100, 100},
         {0xD9, 0x05, 0xD9, 0x05, 0xD9, 0xC5, 0xD9, 0x35, 0xDD, 0x05, 0xDD, 0x05, 0xDD, 0x05, 0xDD, 0x05}},
        {"V9x9 on, channel 5 only", 8, 1, {0, 0, 0, 0, 100, 0, -100, 0},
         {0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x25, 0xDD, 0x05, 0xD9, 0x05, 0xD5, 0x05, 0xD9, 0x05}},
        {"V9x9 on, channels 6 and 8", 8, 1, {0, 0, 0, 0, 0, 100, 0, 100},
         {0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x45, 0xD9, 0x15, 0xD9, 0x05, 0xDD, 0x05, 0xD9, 0x05, 0xDD, 0x05}},
        {"V9x9 on, channel 7 only", 8, 1, {0, 0, 0, 0, 0, 0, 100, 0},
         {0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x85, 0xD9, 0x05, 0xD9, 0x05, 0xD9, 0x05, 0xDD, 0x05, 0xD9, 0x05}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Model.num_channels = c.num_channels;
        Model.proto_opts[0] = c.v9x9;
        start(FIXED_ID);
        // Set after the start: the packet is built when it is due, so it still picks these up.
        for (int i = 0; i < 8; i++)
            Channels[i] = c.ch[i];
        const std::vector<Bytes> sent = run(1);
        ASSERT_EQ(sent.size(), 1u);
        ASSERT_EQ(sent[0].size(), 21u);
        // 0x55 marks a data packet, against 0xAA for a bind packet. The id follows, lowest byte
        // first.
        EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 5), (Bytes{0x55, 0x45, 0x23, 0x01, 0x00}));
        EXPECT_EQ(Bytes(sent[0].begin() + 5, sent[0].end()), c.slots);
        PROTOCOL_DeInit();
    }
}

TEST_F(Flysky, HopsOverTheIdsRowLessTheOffsetAndReappliesThePower)
{
    start(FIXED_ID); /* row 5, offset 4 */
    std::vector<u8> channels;
    // Two passes over the 16 channels and one packet more, which shows the list starting again.
    run(33, &channels);
    const std::vector<u8> row = {146, 66, 126, 46, 136, 56, 106, 26, 96, 16, 156, 76, 86, 6, 116, 36};
    ASSERT_EQ(channels.size(), 33u);
    for (size_t i = 0; i < channels.size(); i++)
        EXPECT_EQ(channels[i], row[i % 16]) << i;
    /* after the 16th and the 32nd packet */
    const std::vector<std::string> texts = radio->Texts();
    // Notes how many packets had gone out at each SetPower. The one from the bring-up is not in
    // the record, since start() cleared it.
    std::vector<size_t> power_after;
    size_t packets = 0;
    for (const std::string &t : texts) {
        if (t.compare(0, 15, "A7105_WriteData") == 0)
            packets++;
        else if (t == "A7105_SetPower 07")
            power_after.push_back(packets);
    }
    EXPECT_EQ(power_after, (std::vector<size_t>{16, 32}));
}

TEST_F(Flysky, AStickKeyChangesTheNextPacketsThrottleSlot)
{
    mix_throttle_into(2); /* throttle is the third channel here */
    start(FIXED_ID);
    // The last packet before the key is the reference for the byte comparison at the end.
    const Bytes before = run(2).back();
    const s16 was = Channels[2];
    EMU_KeyDown("e", 'e', 0);
    EMU_KeyUp("e", 'e', 0);
    radio->calls.clear();
    HEADLESS_Tick(1460);
    const std::vector<Bytes> after = sent_packets();
    ASSERT_EQ(after.size(), 1u);
    // If the key had not moved the throttle, the comparisons below would prove nothing, so the
    // test stops here.
    ASSERT_GT(Channels[2], was);
    // Slots start at byte 5 with two bytes each, so the third channel is in bytes 9 and 10.
    const int slot = after[0][9] | after[0][10] << 8;
    EXPECT_EQ(slot, Channels[2] * 497 / 10000 + 1497);
    EXPECT_NE(slot, before[9] | before[10] << 8);
    // All other bytes must stay the same, so that the key is shown to change the throttle alone.
    for (int k = 0; k < 21; k++) {
        if (k == 9 || k == 10)
            continue;
        EXPECT_EQ(after[0][k], before[k]) << "byte " << k;
    }
}

TEST_F(Flysky, IdChoosesTheRowAndOffset)
{
    // Row is id & 15 and offset is (id >> 4) & 15: 0x1F gives row 15 and offset 1, so its 100 and
    // 20 are sent as 99 and 19. With 0xF0 the first channel is 10 - 15, which wraps to 251 in a
    // byte.
    struct Case {
        u32 id;
        u8 first_channel;
        u8 second_channel;
    } cases[] = {
        {0x12345, 150 - 4, 70 - 4},               /* row 5, offset 4 */
        {0xF0, static_cast<u8>(10 - 15), 90 - 15}, /* row 0, offset 15: below 0 wraps */
        {0x1F, 100 - 1, 20 - 1},                  /* row 15, offset 1 */
        {999998, 70 - 3, 150 - 3},                /* 0xF423E: row 14, offset 3 */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        start(c.id);
        std::vector<u8> channels;
        run(2, &channels);
        ASSERT_EQ(channels.size(), 2u);
        EXPECT_EQ(channels[0], c.first_channel);
        EXPECT_EQ(channels[1], c.second_channel);
        EXPECT_EQ(PROTOCOL_CurrentID(), c.id);
        PROTOCOL_DeInit();
    }
}

TEST_F(Flysky, WithoutFixedIdTheIdFollowsBothRecordsAndBinds)
{
    // Taken before start(0), which writes fixed_id into the model. This holds because the field is
    // already 0 then; another value would alter the checksum. The remainder keeps the id between 0
    // and 999998.
    const u32 want = (Crc(&Model, sizeof Model) + Crc(&Transmitter, sizeof Transmitter)) % 999999;
    start(0);
    EXPECT_EQ(PROTOCOL_CurrentID(), want);
    EXPECT_NE(PROTOCOL_Binding(), 0u);
    std::vector<u8> channels;
    const std::vector<Bytes> sent = run(3, &channels);
    ASSERT_EQ(sent.size(), 3u);
    // Bind packets stay on channel 1 and do not hop.
    EXPECT_EQ(channels, (std::vector<u8>{1, 1, 1}));
    for (const Bytes &p : sent) {
        EXPECT_EQ(p[0], 0xAA);
        // The cast keeps the shift by 24 out of the sign bit of an int.
        EXPECT_EQ(p[1] | p[2] << 8 | p[3] << 16 | static_cast<u32>(p[4]) << 24, want);
    }
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "ended by the third bind packet";
    PROTOCOL_DeInit();

    Model.num_channels = 6; /* any change of the model gives another id */
    start(0);
    EXPECT_NE(PROTOCOL_CurrentID(), want);
    EXPECT_LT(PROTOCOL_CurrentID(), 999999u);
}

TEST_F(Flysky, BindCountThenDataAndTheTiming)
{
    struct Case {
        const char *what;
        u32 fixed_id;
        bool bind;
        int bind_packets;
    } cases[] = {
        {"fixed id: channels at once", FIXED_ID, false, 0},
        {"fixed id, bind asked for", FIXED_ID, true, 3},
        {"no fixed id: binds at start", 0, false, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        start(c.fixed_id);
        if (c.bind) {
            // The bind starts its timing afresh, so 2400 counts from here, and the cleared record
            // leaves only what follows it.
            PROTOCOL_Bind();
            radio->calls.clear();
        }
        EXPECT_EQ(PROTOCOL_Binding() != 0, c.bind_packets > 0);
        /* nothing before 2400, then one packet every 1460 */
        HEADLESS_Tick(2399);
        EXPECT_TRUE(radio->Data("A7105_WriteData").empty());
        HEADLESS_Tick(1);
        EXPECT_EQ(radio->Data("A7105_WriteData").size(), 1u);
        HEADLESS_Tick(1459);
        EXPECT_EQ(radio->Data("A7105_WriteData").size(), 1u);
        // The last microsecond of the second period and four more periods bring the total to six
        // packets, enough to see the change from bind to data.
        HEADLESS_Tick(1 + 4 * 1460);
        const std::vector<Bytes> sent = radio->Data("A7105_WriteData");
        ASSERT_EQ(sent.size(), 6u);
        for (int i = 0; i < 6; i++)
            EXPECT_EQ(sent[i][0], i < c.bind_packets ? 0xAA : 0x55) << i;
        EXPECT_EQ(PROTOCOL_Binding(), 0u);
        PROTOCOL_DeInit();
    }
}

TEST_F(Flysky, CommandAnswersAndDesktopLines)
{
    struct Case {
        ProtoCmds cmd;
        u32 fixed_id;
        uintptr_t answer;
    } cases[] = {
        {PROTOCMD_CHECK_AUTOBIND, 0, 1},
        {PROTOCMD_CHECK_AUTOBIND, FIXED_ID, 0},
        {PROTOCMD_NUMCHAN, 0, 8},
        {PROTOCMD_DEFAULT_NUMCHAN, 0, 8},
        {PROTOCMD_GETOPTIONS, 0, reinterpret_cast<uintptr_t>(flysky_opts)},
        {PROTOCMD_SET_TXPOWER, 0, 0},
        {PROTOCMD_DEINIT, 0, 0},
    };
    for (const Case &c : cases) {
        Model.fixed_id = c.fixed_id;
        EXPECT_EQ(FLYSKY_Cmds(c.cmd), c.answer) << c.cmd;
    }
    PROTOCOL_Load(0);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1);

    // Makes the recorder print the packets as well, in the form the desktop build shows them.
    radio->echo = true;
    Model.num_channels = 4;
    start(FIXED_ID);
    // Throws away what the bring-up printed, leaving only the packet line to compare.
    HEADLESS_TakeOutput();
    Channels[0] = 10000;
    run(1);
    // 92 hex is channel 146, the first hop of this id. ca 07 is 1994 for the full first channel,
    // and the slots past the fourth channel are zero.
    EXPECT_EQ(HEADLESS_TakeOutput(),
              "92: 55 45 23 01 00 ca 07 d9 05 d9 05 d9 05 00 00 00 00 00 00 00 00\n");
}

/* The bundled models on the two A7105 protocols read without a word and
   transmit: Flysky Park binds (it has no fixed id), the Quad starts its
   handshake. */
class A7105Models : public GlobalsTest {};

// Loads real model files through the config reader instead of filling in Model by hand, so a
// setting the reader does not know would show up as printed output.
TEST_F(A7105Models, BundledModelsLoadSilentlyAndTransmit)
{
    struct Case {
        u8 num;
        Protocols protocol;
        const char *name;
        u8 first_byte;
        u8 first_channel;
    } cases[] = {
        {6, PROTOCOL_FLYSKY, "Flysky Park", 0xAA, 1},
        {8, PROTOCOL_HUBSAN, "Quad", 0x01, 0},
    };
    ScratchDir scratch("a7105-models");
    // The files are copied into the scratch directory, so that the test works on the copy and
    // leaves the source tree alone.
    const std::string copy = std::string("cp -r ") + VELMORA_SOURCE_DIR + "/filesystem/zere10/. .";
    ASSERT_EQ(system(copy.c_str()), 0);
    CONFIG_LoadTx();
    HEADLESS_TakeOutput();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The protocol has to stop before the model it runs on is replaced.
        PROTOCOL_DeInit();
        CONFIG_ReadModel(c.num);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        EXPECT_EQ(Model.protocol, c.protocol);
        EXPECT_STREQ(Model.name, c.name);
        // A new recorder for each model, so that packets from the one before cannot be counted.
        // The protocol is stopped at the end of the round while it still exists.
        RadioRecorder radio;
        radio->echo = true;
        PROTOCOL_Init(1);
        EXPECT_NE(PROTOCOL_Binding(), 0u);
        HEADLESS_Tick(10000);
        const std::vector<Bytes> sent = radio->Data("A7105_WriteData");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent[0][0], c.first_byte);
        const std::string out = HEADLESS_TakeOutput();
        EXPECT_NE(out.find("Set Tx Power to 150mW\n"), std::string::npos) << out;
        char line[8];
        // A first_channel of 0 means that the channel is not fixed; it is then taken from the
        // second byte of the packet sent. The leading newline makes sure the match is at the start
        // of a line.
        snprintf(line, sizeof line, "\n%02x: ", c.first_channel ? c.first_channel : sent[0][1]);
        EXPECT_NE(out.find(line), std::string::npos) << out;
        PROTOCOL_DeInit();
    }
    // Sets the mixer up afresh after the models loaded here, for the tests that follow.
    MIXER_Init();
}

} // namespace
