/* The data logger on byte-exact datalog.bin files: the end-of-data scan,
   appending, headers, record values, the space check, clearing and the switch. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/sources.h"
#include "datalog.h"
#include "headless.h"
#include "mixer.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"
#include "telemetry.h"
#include "timer.h"

namespace {

using Bytes = std::string;

constexpr u8 SWITCH = INP_GEAR1;
constexpr const char FILE_NAME[] = "datalog.bin";
// DATALOG_Init prints this whenever it finds the file, even an empty one, and prints nothing
// without a file. The 96 is the record size with every source chosen, not the size for the model's
// mask, so the same line is expected whatever the mask.
constexpr const char START_LINE[] = "num data: 67 data size: 96\n";

// The values are ints so that a list can hold 0xFF, which would not fit a signed char. The cast
// keeps the low 8 bits of each.
Bytes bytes(std::initializer_list<int> list)
{
    Bytes b;
    for (int v : list)
        b.push_back(static_cast<char>(v));
    return b;
}

Bytes zeros(size_t n) { return Bytes(n, '\0'); }

// Starts with no source chosen. It must keep the size of the model's own mask, because set_mask
// copies it over that whole array.
struct Mask {
    u8 bits[sizeof(datalog::source)] = {};
};

// Source s is bit s % 8 of byte s / 8, so source 10 is bit 2 of byte 1. The order of the list does
// not matter, and a source named twice counts once.
Mask mask_of(std::initializer_list<int> sources)
{
    Mask m;
    for (int s : sources)
        m.bits[s / 8] = static_cast<u8>(m.bits[s / 8] | (1 << (s % 8)));
    return m;
}

// Three bytes and a nine-byte mask make 12, the offset at which the tests look for the first
// record. With a 4-byte record of TIMER_AND_CH1 that gives the 16 bytes taken by the first write
// after a start.
Bytes header(u8 rate, const Mask &m)
{
    Bytes h = bytes({1, 10, rate});
    h.append(reinterpret_cast<const char *>(m.bits), sizeof m.bits);
    return h;
}

/* Timer 1 and output channel 1: records of 0xFF, two bytes and one. */
const Mask TIMER_AND_CH1 = mask_of({DLOG_TIMERS, DLOG_CHANNELS});

// A test sets the model and the inputs, calls start() with the file's bytes, steps the logger with
// update() or run(), and compares the whole file or the space left. The clock moves only in run(),
// so update() acts at the moment of the step before it.
class DatalogTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        CLOCK_StopTimer();
        // Static, so each test starts 10,000 s after the start of the one before. No test here
        // runs that long, so the clock never goes back between tests, and a due time kept from an
        // earlier test is already past.
        static u32 start = 70000;
        start += 10000000;
        HEADLESS_SetClock(start);
        HEADLESS_Tick(1);
        memset(&Telemetry, 0, sizeof Telemetry);
        TELEMETRY_SetType(TELEM_VODU);
        for (int src = 0; src <= NUM_SOURCES; src++)
            MIXER_GetInputs()[src] = 0;
        Model.datalog = {};
        Model.datalog.enable = SWITCH;
        set_mask(TIMER_AND_CH1);
        for (struct Limit &limit : Model.limits)
            MIXER_SetDefaultLimit(&limit);
        memset(Model.trims, 0, sizeof Model.trims);
        memset(Model.timer, 0, sizeof Model.timer);
        for (struct Timer &t : Model.timer)
            t.type = TIMER_PERMANENT;
        TIMER_Init();
        switch_on(true);
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        /* no file: the logger is closed as before start-up */
        unlink(FILE_NAME);
        DATALOG_Init();
        // Restored by hand at this point, so that TIMER_Init and MIXER_RegisterTrimButtons below
        // run on the restored globals and not on the test's model.
        saved_globals_.restore();
        for (int src = 0; src <= NUM_SOURCES; src++)
            MIXER_GetInputs()[src] = 0;
        memset(&Telemetry, 0, sizeof Telemetry);
        TELEMETRY_SetType(TELEM_VODU);
        TIMER_Init();
        MIXER_RegisterTrimButtons();
        HEADLESS_TakeOutput();
    }

    static void set_mask(const Mask &m) { memcpy(Model.datalog.source, m.bits, sizeof m.bits); }
    static void switch_on(bool on) { MIXER_GetInputs()[SWITCH] = on ? 10000 : -10000; }
    static void set_channel1(s16 value) { MIXER_GetInputs()[FIRST_CHANNEL_SOURCE] = value; }

    /* Timer 1 at seconds s and channel 1 at percent p, as the record of TIMER_AND_CH1 holds them. */
    static Bytes record(s16 seconds, s8 pct)
    {
        // This also sets the live timer and channel, so a call decides what the next step logs.
        // The last call before update() or run() counts. For example record(65, 125) sets 65000 ms
        // and 12500, and returns FF 41 00 7D.
        TIMER_SetValue(0, seconds * 1000);
        set_channel1(static_cast<s16>(pct * 100));
        return bytes({0xFF, seconds & 0xFF, (seconds >> 8) & 0xFF, pct & 0xFF});
    }

    /* Writes the file and starts the logger on it; returns what it printed. */
    static std::string start(const Bytes &file)
    {
        write_file(FILE_NAME, file);
        DATALOG_Init();
        return HEADLESS_TakeOutput();
    }

    /* The 100 ms steps of the main loop for ms milliseconds; the clock
       moves by ticks only, so reading it never moves it on. */
    static void run(u32 ms)
    {
        // The tick comes before the update, so run(900) checks at 100 to 900 ms and the last check
        // of run(1000) falls exactly at 1000 ms. Tests of an interval therefore run 100 ms short
        // of it, then 100 ms more.
        for (u32 t = 0; t < ms; t += 100) {
            HEADLESS_Tick(100);
            DATALOG_Update();
        }
    }

    /* One step now, without moving the clock. */
    static void update() { DATALOG_Update(); }

    static Bytes file() { return read_file(FILE_NAME); }

    // As a member it is made before SetUp and removed after TearDown, which still unlinks the log
    // file.
    ScratchDir scratch{"datalog"};
};

}  // namespace

TEST(DatalogSize, RecordSizesOfMasks)
{
    struct Case {
        Mask mask;
        u16 size;
    };
    // The sizes leave out the 0xFF mark. Timers and telemetry items take two bytes, inputs,
    // channels and trainer channels one, the GPS location eight and the other GPS values four
    // each.
    const std::vector<Case> cases = {
        {Mask{}, 0},
        {TIMER_AND_CH1, 3},
        {mask_of({DLOG_TELEMETRY, DLOG_TELEMETRY + 8}), 4},
        {mask_of({DLOG_INPUTS, DLOG_CHANNELS + 21, DLOG_PPM + 7}), 3},
        {mask_of({DLOG_GPSLOC}), 8},
        {mask_of({DLOG_GPSALT, DLOG_GPSSPEED, DLOG_GPSTIME}), 12},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DATALOG_GetSize(c.mask.bits), c.size);
    Mask all;
    memset(all.bits, 0xFF, sizeof all.bits);
    /* bits past the last source count nothing */
    EXPECT_EQ(DATALOG_GetSize(all.bits), 96);
    // A null mask is counted as every source.
    EXPECT_EQ(DATALOG_GetSize(nullptr), 96);
}

/* Where the logged data ends, read as the space left after start-up. */
TEST_F(DatalogTest, ScanFindsTheEndOfTheData)
{
    const Mask one_input = mask_of({DLOG_INPUTS});
    struct Case {
        const char *what;
        Bytes file;
        int remaining;
    };
    const Bytes full = header(0, TIMER_AND_CH1) + record(1, 2) + record(3, 4) + record(5, 6);
    // The space left is the file's size less the end of the data. In the second-header case 12 + 4
    // + 12 + 2 bytes are used, as records after the new header are a mark and one input, and the
    // 20 zeros remain. Data cut short at the end of the file leaves 0, never a negative count.
    const std::vector<Case> cases = {
        {"empty file", Bytes{}, 0},
        {"zeros", zeros(64), 64},
        {"records before any header take one byte", bytes({0xFF, 0xFF}) + zeros(30), 30},
        {"header and records", header(0, TIMER_AND_CH1) + record(1, 2) + record(3, 4) + zeros(40), 40},
        {"a second header changes the size",
         header(0, TIMER_AND_CH1) + record(1, 2) + header(2, one_input) + bytes({0xFF, 7}) + zeros(20), 20},
        {"any mark but 0 and 0xFF is a header", header(0, Mask{}).replace(0, 1, 1, '\x42') + zeros(9), 9},
        {"full to the last byte", full, 0},
        {"a last record cut short", full + bytes({0xFF, 9}), 0},
        {"a last header cut short", full + bytes({1, 10, 0}), 0},
        {"all 0xFF without a header", Bytes(4096, '\xFF'), 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(start(c.file), START_LINE) << c.what;
        EXPECT_EQ(DATALOG_Remaining(), c.remaining) << c.what;
    }
}

/* Files of 2 GiB and more (sparse, so they take no disk): the space left is
   counted whole, and records are written into them. */
TEST_F(DatalogTest, FilesOfTwoGigabytesAndMoreAreFilled)
{
    constexpr s64 GIB = s64(1) << 30;
    // The sizes lie on both sides of the signed 32-bit limit and above the unsigned one. Kept in
    // 32 bits, 4 GiB + 16 would read as 16, and 9 GiB as 1 GiB.
    for (const s64 size : {2 * GIB - 1, 2 * GIB, 2 * GIB + 64, 4 * GIB + 16, 9 * GIB}) {
        SCOPED_TRACE(size);
        write_file(FILE_NAME, "");
        ASSERT_EQ(truncate(FILE_NAME, static_cast<off_t>(size)), 0);
        DATALOG_Init();
        EXPECT_EQ(HEADLESS_TakeOutput(), START_LINE);
        EXPECT_EQ(DATALOG_Remaining(), size);
        const Bytes first = record(7, 9);
        update();
        EXPECT_EQ(DATALOG_Remaining(), size - 12 - 4);
        std::ifstream in(FILE_NAME, std::ios::binary);
        // Filled with a byte that is not expected anywhere, so a short read cannot pass for the
        // four zeros after the record.
        Bytes head(20, '\x55');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, header(0, TIMER_AND_CH1) + first + zeros(4));
        struct stat st;
        ASSERT_EQ(stat(FILE_NAME, &st), 0);
        EXPECT_EQ(st.st_size, size) << "the file keeps its length";
        /* started again, the logger appends after what is there */
        DATALOG_Init();
        HEADLESS_TakeOutput();
        EXPECT_EQ(DATALOG_Remaining(), size - 12 - 4);
    }
}

TEST_F(DatalogTest, FourByteRecordsAfterAHeader)
{
    EXPECT_EQ(start(zeros(64)), START_LINE);
    const Bytes first = record(65, 125);
    update();
    EXPECT_EQ(file(), header(0, TIMER_AND_CH1) + first + zeros(48));
    EXPECT_EQ(DATALOG_Remaining(), 48);

    /* the next one a second later, without a header */
    TIMER_SetValue(0, -5000);
    // -150 % does not fit the signed byte and is held at -128, the 0x80 below. The -5 s of the
    // timer is 0xFFFB, stored low byte first.
    set_channel1(-15000);
    run(900);
    EXPECT_EQ(DATALOG_Remaining(), 48);
    run(100);
    EXPECT_EQ(file(), header(0, TIMER_AND_CH1) + first + bytes({0xFF, 0xFB, 0xFF, 0x80}) + zeros(44));
}

TEST_F(DatalogTest, RecordHoldsEverySourceInIndexOrder)
{
    set_mask(mask_of({DLOG_TIMERS + 3, DLOG_TELEMETRY, DLOG_TELEMETRY + 8, DLOG_INPUTS, DLOG_INPUTS + 1,
                      DLOG_CHANNELS + 11, DLOG_CHANNELS + 12, DLOG_PPM, DLOG_GPSLOC, DLOG_GPSALT,
                      DLOG_GPSSPEED, DLOG_GPSTIME}));
    TIMER_SetValue(3, 4321999);                    /* 4321 s */
    Telemetry.p.vodu.volt[0] = 123;                /* item 1 */
    Telemetry.p.vodu.rpm[1] = 0xBEEF;              /* item 9 */
    // DLOG_INPUTS is the first input, and mixer input 0 is not logged, so DLOG_INPUTS + n is read
    // from index n + 1.
    MIXER_GetInputs()[1] = 5099;                   /* 50 %, truncated */
    MIXER_GetInputs()[2] = -199;                   /* -1 % */
    MIXER_GetInputs()[FIRST_CHANNEL_SOURCE + 11] = 12500;  /* channel 12 at 125 % */
    MIXER_GetInputs()[FIRST_CHANNEL_SOURCE + 12] = 20000;  /* virtual 1, clamped */
    MIXER_GetInputs()[FIRST_CHANNEL_SOURCE + NUM_CHANNELS] = -3000;  /* trainer 1 */
    Telemetry.gps = {0x01020304, -2, 0x11223344, 7, 0xA0B0C0D0, 0, 0};
    EXPECT_EQ(start(zeros(200)), START_LINE);
    update();
    // Values of more than one byte are stored low byte first: 4321 s is 0x10E1, so E1 10. The
    // 20000 of virtual 1 is 200 %, held at 127, and the trainer's -3000 is -30 %, or E2.
    const Bytes expected = bytes({0xFF, 0xE1, 0x10, 123, 0, 0xEF, 0xBE, 50, 0xFF, 125, 127, 0xE2,
                                  4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0x44, 0x33, 0x22, 0x11,
                                  7, 0, 0, 0, 0xD0, 0xC0, 0xB0, 0xA0});
    ASSERT_EQ(expected.size(), 1u + DATALOG_GetSize(Model.datalog.source));
    EXPECT_EQ(file().substr(12, expected.size()), expected);
}

TEST_F(DatalogTest, ChannelsAreLoggedAfterScaleAndSafety)
{
    set_mask(mask_of({DLOG_CHANNELS}));
    Model.limits[0].servoscale = 50;
    Model.limits[0].safetysw = INP_MIX1;
    Model.limits[0].safetyval = -100;
    MIXER_GetInputs()[INP_MIX1] = -10000;
    set_channel1(10000);
    EXPECT_EQ(start(zeros(64)), START_LINE);
    update();
    /* the safety value is scaled too */
    MIXER_GetInputs()[INP_MIX1] = 10000;
    run(1000);
    // Full input at scale 50 logs 50. With the safety switch on, -100 is scaled to -50, so the
    // second record ends in CE.
    EXPECT_EQ(file().substr(12, 4), bytes({0xFF, 50, 0xFF, -50 & 0xFF}));
}

TEST_F(DatalogTest, AppendsAfterTheDataAtARestart)
{
    const Mask one_input = mask_of({DLOG_INPUTS});
    const Bytes old = header(0, TIMER_AND_CH1) + record(1, 2) + record(3, 4) + header(0, one_input) +
                      bytes({0xFF, 9});
    EXPECT_EQ(start(old + zeros(30)), START_LINE);
    // Called after the old bytes are built, since building them left the timer and channel at the
    // values of record(3, 4).
    const Bytes next = record(7, 8);
    update();
    EXPECT_EQ(file(), old + header(0, TIMER_AND_CH1) + next + zeros(14));
}

TEST_F(DatalogTest, HeadersComeAfterStartUpSettingsAndModelChanges)
{
    EXPECT_EQ(start(zeros(256)), START_LINE);
    Bytes expected = header(0, TIMER_AND_CH1) + record(1, 1);
    update();
    expected += record(2, 2);
    run(1000);
    EXPECT_EQ(file().substr(0, expected.size()), expected);

    /* a settings change: a header, and the next record 4 s later */
    Model.datalog.rate = 1;
    DATALOG_UpdateState();
    // Sets the values now, while the record that holds them is written only when the 4 s after
    // DATALOG_UpdateState have passed.
    const Bytes held = record(3, 3);
    run(3900);
    EXPECT_EQ(file().substr(0, expected.size() + 1), expected + zeros(1));
    run(100);
    expected += header(1, TIMER_AND_CH1) + held;
    EXPECT_EQ(file().substr(0, expected.size() + 1), expected + zeros(1));

    /* the mask changed without a word to the logger (another model): a header first */
    const Mask ch1 = mask_of({DLOG_CHANNELS});
    set_mask(ch1);
    set_channel1(-500);
    run(5000);
    expected += header(1, ch1) + bytes({0xFF, 0xFB});
    /* and the rate alone */
    Model.datalog.rate = 0;
    // The due time was set by the last record at the 5 s rate and stays, so these 5 s bring one
    // record, not five. The 1 s interval counts from that record on.
    run(5000);
    expected += header(0, ch1) + bytes({0xFF, 0xFB});
    run(1000);
    expected += bytes({0xFF, 0xFB});
    EXPECT_EQ(file(), expected + zeros(256 - expected.size()));
}

TEST_F(DatalogTest, EveryRateHasItsInterval)
{
    // Indexed by the rate without a bounds check, so a new rate needs its entry here.
    const std::vector<u32> interval = {1000, 5000, 10000, 30000, 60000};
    for (u8 rate = 0; rate < DATALOG_NUM_RATES; rate++) {
        Model.datalog.rate = rate;
        EXPECT_EQ(start(zeros(64)), START_LINE);
        update();
        run(interval[rate] - 100);
        EXPECT_EQ(DATALOG_Remaining(), 64 - 16) << int(rate);
        run(100);
        EXPECT_EQ(DATALOG_Remaining(), 64 - 20) << int(rate);
    }
}

TEST_F(DatalogTest, FullFileNeverGrows)
{
    struct Case {
        size_t size;
        int records;
    };
    /* a header and 4-byte records: room for the mark and a due header is checked */
    const std::vector<Case> cases = {{11, 0}, {15, 0}, {16, 1}, {19, 1}, {20, 2}, {40, 7}};
    for (const Case &c : cases) {
        EXPECT_EQ(start(zeros(c.size)), START_LINE);
        // The first write needs 12 + 4 = 16 bytes at once. At 15 the header alone would fit, yet
        // nothing is written. 40 bytes hold the 16 and six more records of 4, so 7, and the
        // remaining steps of the ten must change nothing.
        Bytes expected;
        for (int i = 0; i < c.records; i++)
            expected += (i == 0 ? header(0, TIMER_AND_CH1) : Bytes{}) + record(static_cast<s16>(i), 1);
        /* the values of each record are set before the step that writes it */
        for (int i = 0; i < 10; i++) {
            if (i < c.records)
                record(static_cast<s16>(i), 1);
            if (i == 0)
                update();
            else
                run(1000);
        }
        EXPECT_EQ(file(), expected + zeros(c.size - expected.size())) << c.size;
    }
}

TEST_F(DatalogTest, ResetClearsTheFileAndStartsWithAHeader)
{
    EXPECT_EQ(start(header(0, TIMER_AND_CH1) + record(1, 1) + record(2, 2) + zeros(44)), START_LINE);
    update();
    // Clearing keeps the file's length and holds logging back 4 s, like a settings change, even
    // though a record has just been written.
    DATALOG_Reset();
    EXPECT_EQ(file(), zeros(64));
    EXPECT_EQ(DATALOG_Remaining(), 64);
    const Bytes next = record(9, 9);
    run(3900);
    EXPECT_EQ(file(), zeros(64));
    run(100);
    EXPECT_EQ(file(), header(0, TIMER_AND_CH1) + next + zeros(48));
}

TEST_F(DatalogTest, MissingFileLogsNothing)
{
    DATALOG_Init();
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(DATALOG_Remaining(), 0);
    update();
    run(5000);
    // Clearing with no file open must not create one.
    DATALOG_Reset();
    struct stat st;
    EXPECT_NE(stat(FILE_NAME, &st), 0);
    /* a file that appears later stays unused until the next start */
    write_file(FILE_NAME, zeros(64));
    run(5000);
    EXPECT_EQ(file(), zeros(64));
    EXPECT_EQ(DATALOG_Remaining(), 0);
}

TEST_F(DatalogTest, EnableSwitch)
{
    struct Case {
        u8 enable;
        s16 value;
        bool on;
    };
    // The switch is on strictly above -9000, and an inverted source is negated first, so 9000 is
    // off and 8999 on. Enable 0 means no switch is chosen, and logging stays off.
    const std::vector<Case> cases = {
        {0, 10000, false},
        {SWITCH, 10000, true},
        {SWITCH, -10000, false},
        {SWITCH, -9000, false},
        {SWITCH, -8999, true},
        {SWITCH | SOURCE_INVERTED, -10000, true},
        {SWITCH | SOURCE_INVERTED, 10000, false},
        {SWITCH | SOURCE_INVERTED, 9000, false},
        {SWITCH | SOURCE_INVERTED, 8999, true},
    };
    for (const Case &c : cases) {
        Model.datalog.enable = c.enable;
        MIXER_GetInputs()[SWITCH] = c.value;
        EXPECT_EQ(start(zeros(64)), START_LINE);
        EXPECT_EQ(DATALOG_IsEnabled(), c.on ? 1 : 0) << int(c.enable) << " " << c.value;
        update();
        run(1000);
        // A header and two records take 12 + 4 + 4 = 20 bytes, one record from update() and one a
        // second later.
        EXPECT_EQ(DATALOG_Remaining(), c.on ? 64 - 20 : 64) << int(c.enable) << " " << c.value;
    }
    /* off, then on: logging resumes at once */
    Model.datalog.enable = SWITCH;
    switch_on(false);
    EXPECT_EQ(start(zeros(64)), START_LINE);
    run(3000);
    EXPECT_EQ(DATALOG_Remaining(), 64);
    switch_on(true);
    run(100);
    EXPECT_EQ(DATALOG_Remaining(), 64 - 16);
}

TEST_F(DatalogTest, ReadingAModelOrTemplateStartsAHeaderForItsSources)
{
    mkdir("models", 0755);
    mkdir("template", 0755);
    // The text keeps GEAR1 as the switch, so logging stays on after the read. The 5 s rate is rate
    // 1 in the header.
    const char *text = "[datalog]\nswitch=GEAR1\nrate=5 sec\nsource=Ch1\n";
    write_file("models/model1.ini", std::string("name=Logger\n") + text);
    write_file("template/logger.ini", text);
    for (const bool from_template : {false, true}) {
        EXPECT_EQ(start(zeros(64)), START_LINE);
        update();
        ASSERT_EQ(DATALOG_Remaining(), 64 - 16);
        /* a template adds its sources to the model's */
        if (from_template)
            set_mask(Mask{});
        // The model is read with TIMER_AND_CH1 still in place and must end with channel 1 alone,
        // so reading a model replaces the mask. Either read holds the next record back 4 s.
        ASSERT_EQ(from_template ? CONFIG_ReadTemplate("logger.ini") : CONFIG_ReadModel(1), 1);
        HEADLESS_TakeOutput();
        set_channel1(3300);
        run(3900);
        EXPECT_EQ(DATALOG_Remaining(), 64 - 16) << from_template;
        run(100);
        EXPECT_EQ(file().substr(16), header(1, mask_of({DLOG_CHANNELS})) + bytes({0xFF, 33}) + zeros(34))
            << from_template;
        // Puts back the mask and rate that the next pass needs for its first 16 bytes.
        set_mask(TIMER_AND_CH1);
        Model.datalog.rate = 0;
    }
}
