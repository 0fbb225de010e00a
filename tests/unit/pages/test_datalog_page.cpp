/* The data-log page: its 71 rows, each row's effect on the model's log
   settings and on the logger's schedule, All and None, the lock while the
   log runs, the bytes-left label and its 5-second refresh, Reset, EXIT. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/model.h"
#include "datalog.h"
#include "golden.h"
#include "mixer.h"
#include "page_fixture.h"
#include "screen_model.h"

namespace {

constexpr int LOG_SIZE = 1024;
constexpr int ROW_ENABLE = 0, ROW_RESET = 1, ROW_RATE = 2, ROW_SELECT = 3, ROW_SOURCE = 4;
constexpr int NUM_ROWS = ROW_SOURCE + DLOG_LAST;
/* with the handset at rest the gear switch is in its first position */
constexpr u8 SWITCH_ON = INP_GEAR0, SWITCH_OFF = INP_GEAR1;

/* A model with no log settings, a log file of LOG_SIZE zero bytes opened by
   the logger as at start-up, and the handset at rest with the inputs read.
   At the end the logger is started again without a file (no file open, as
   when datalog.bin is missing). */
class DatalogPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        HEADLESS_HandsetAtRest();
        MIXER_CalcChannels();
        memset(&Model.datalog, 0, sizeof Model.datalog);
        write_file("datalog.bin", std::string(LOG_SIZE, '\0'));
        HEADLESS_SetClock(now);
        DATALOG_Init();
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        PageTest::TearDown();
        remove("datalog.bin");
        DATALOG_Init();
    }

    static guiScrollable &list() { return gui_objs.u.datalog.scrollable; }

    void open() { open_page(PAGEID_DATALOG); }

    /* Brings list row r into view, focuses its widget and draws the screen. */
    static void focus(int r)
    {
        GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), r, 0));
        GUI_RefreshScreen();
    }


    /* The text over the header: the free space. */
    static std::string bytes_left_text()
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Label && o.box.y == 0 && o.box.width == 127)
                return o.text;
        return "<no label>";
    }

    static std::string bytes_left(s64 n) { return std::to_string(n) + " bytes left"; }

    static std::string source_name(int idx)
    {
        char name[40];
        return DATALOG_Source(name, sizeof name, idx);
    }

    /* Advances the test clock by ms. */
    void advance(u32 ms)
    {
        now += ms;
        HEADLESS_SetClock(now);
    }

    /* Whether the logger writes a record now (with the given switch on);
       afterwards the switch is as it was. */
    bool logs_now()
    {
        const u8 enable = Model.datalog.enable;
        if (!DATALOG_IsEnabled())
            Model.datalog.enable = SWITCH_ON;
        const s64 before = DATALOG_Remaining();
        DATALOG_Update();
        Model.datalog.enable = enable;
        return DATALOG_Remaining() != before;
    }

    static std::vector<u8> mask() { return {Model.datalog.source, Model.datalog.source + sizeof Model.datalog.source}; }
};

TEST_F(DatalogPage, RowsFromFirstToLast)
{
    Model.datalog.source[0] = 0x02;  /* timer 2 */
    Model.datalog.source[8] = 0x04;  /* GPS time */
    open();
    EXPECT_EQ(bytes_left_text(), bytes_left(LOG_SIZE));
    EXPECT_EQ(list().item_count, NUM_ROWS);
    const std::vector<std::vector<std::string>> first = {
        {"Enable", "None"}, {"Reset"}, {"Rate", "1 sec"}, {"Select", "None"}};
    for (int r = 0; r < 4; r++)
        EXPECT_EQ(SCREEN_RowTexts(r), first[r]) << r << "\n" << SCREEN_Describe();
    ASSERT_EQ(SCREEN_SelectedText(), "None") << "the enable switch is focused";

    /* DOWN walks every row; each source row names its source */
    for (int r = 1; r < NUM_ROWS; r++) {
        press(BUT_DOWN);
        const ScreenObject *sel = SCREEN_Selected();
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->row, r);
        if (r < ROW_SOURCE)
            continue;
        const int idx = r - ROW_SOURCE;
        const char *state = idx == 1 || idx == DLOG_GPSTIME ? "On" : "Off";
        EXPECT_EQ(SCREEN_RowTexts(r), (std::vector<std::string>{source_name(idx), state})) << r;
    }
    struct Named {
        int idx;
        const char *name;
    };
    const Named named[] = {{DLOG_INPUTS, "AIL"},         {DLOG_CHANNELS, "Ch1"},         {DLOG_GPSLOC, "GPS Coords"},
                           {DLOG_GPSALT, "GPS Alt."},    {DLOG_GPSSPEED, "GPS Speed"},   {DLOG_GPSTIME, "GPS Time"}};
    for (const Named &n : named)
        EXPECT_EQ(source_name(n.idx), n.name) << n.idx;
    /* at the end the last four rows are shown */
    std::vector<int> rows;
    for (const ScreenObject &o : SCREEN_Walk())
        if (o.row >= 0 && (o.type == Button || o.type == TextSelect))
            rows.push_back(o.row);
    EXPECT_EQ(rows, (std::vector<int>{NUM_ROWS - 4, NUM_ROWS - 3, NUM_ROWS - 2, NUM_ROWS - 1}));
    EXPECT_EQ(SCREEN_RowTexts(NUM_ROWS - 1), (std::vector<std::string>{"GPS Time", "On"}));
}

TEST_F(DatalogPage, EachRowsEffectOnTheSettingsAndTheSchedule)
{
    struct Case {
        const char *what;
        int row;
        std::vector<int> keys;
        u8 enable, rate;
        std::vector<u8> mask;
        bool rescheduled;  /* the next record waits 4 s (a header goes first) */
    };
    const std::vector<u8> none(9, 0);
    std::vector<u8> timer1 = none, gps_time = none, all(8, 0xff);
    timer1[0] = 0x01;
    gps_time[8] = 0x04;
    all.push_back(0x07);
    const Case cases[] = {
        {"enable right", ROW_ENABLE, {BUT_RIGHT}, 1, 0, none, true},
        {"enable left at None", ROW_ENABLE, {BUT_LEFT}, 0, 0, none, false},
        {"enable to GEAR0", ROW_ENABLE, std::vector<int>(SWITCH_ON, BUT_RIGHT), SWITCH_ON, 0, none, true},
        {"rate right twice", ROW_RATE, {BUT_RIGHT, BUT_RIGHT}, 0, 2, none, false},
        {"rate left at 1 sec", ROW_RATE, {BUT_LEFT}, 0, 0, none, false},
        {"select All without ENTER", ROW_SELECT, {BUT_RIGHT}, 0, 0, none, false},
        {"select All", ROW_SELECT, {BUT_RIGHT, BUT_ENTER}, 0, 0, all, true},
        {"select None", ROW_SELECT, {BUT_ENTER}, 0, 0, none, true},
        {"timer 1", ROW_SOURCE, {BUT_ENTER}, 0, 0, timer1, true},
        {"GPS time", ROW_SOURCE + DLOG_GPSTIME, {BUT_ENTER}, 0, 0, gps_time, true},
        {"GPS time twice", ROW_SOURCE + DLOG_GPSTIME, {BUT_ENTER, BUT_ENTER}, 0, 0, none, true},
    };
    for (const Case &c : cases) {
        memset(&Model.datalog, 0, sizeof Model.datalog);
        open();
        advance(10000);  /* the logger's next sample is long due */
        focus(c.row);
        for (int key : c.keys)
            press(key);
        EXPECT_EQ(Model.datalog.enable, c.enable) << c.what;
        EXPECT_EQ(Model.datalog.rate, c.rate) << c.what;
        EXPECT_EQ(mask(), c.mask) << c.what;
        advance(100);
        EXPECT_EQ(logs_now(), !c.rescheduled) << c.what;
        if (c.rescheduled) {
            advance(4000);
            EXPECT_TRUE(logs_now()) << c.what << ": 4 s after the change";
        }
        /* back to an empty log for the next case */
        DATALOG_Reset();
    }
}

TEST_F(DatalogPage, AllSetsTheExistingSourcesOnlyAndNoneClearsThem)
{
    Model.datalog.source[2] = 0x10;
    Model.datalog.source[8] = 0xf8;  /* bits past the last source */
    open();
    focus(ROW_SOURCE + 2);
    focus(ROW_SELECT);  /* rows 3 to 6 shown */
    press(BUT_RIGHT);
    ASSERT_EQ(SCREEN_SelectedText(), "All");
    tap(BUT_ENTER);
    EXPECT_EQ(mask(), (std::vector<u8>{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x07}));
    EXPECT_EQ(DATALOG_GetSize(Model.datalog.source), 96);
    for (int r = ROW_SOURCE; r < ROW_SOURCE + 3; r++) {
        const std::vector<ScreenObject> row = SCREEN_Row(r);
        ASSERT_EQ(row.size(), 2u) << r;
        EXPECT_TRUE(row[1].dirty) << r << ": the shown source buttons are redrawn";
        EXPECT_EQ(row[1].text, "On") << r;
    }
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/datalog_all.txt"));
    press(BUT_LEFT);
    ASSERT_EQ(SCREEN_SelectedText(), "None");
    press(BUT_ENTER);
    EXPECT_EQ(mask(), std::vector<u8>(9, 0));
    for (int r = ROW_SOURCE; r < ROW_SOURCE + 3; r++)
        EXPECT_EQ(SCREEN_RowTexts(r)[1], "Off") << r;
    /* the choice starts at None whenever the page opens */
    press(BUT_RIGHT);
    open();
    focus(ROW_SELECT);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
}

TEST_F(DatalogPage, SelectionLockedWhileLogging)
{
    struct Case {
        const char *what;
        u8 enable;
        bool locked;
    };
    const Case cases[] = {
        {"switch on", SWITCH_ON, true},
        {"switch off", SWITCH_OFF, false},
        {"inverted switch off", SWITCH_ON | SOURCE_INVERTED, false},
        {"inverted switch on", SWITCH_OFF | SOURCE_INVERTED, true},
        {"no switch", 0, false},
    };
    for (const Case &c : cases) {
        memset(&Model.datalog, 0, sizeof Model.datalog);
        Model.datalog.source[0] = 0x01;
        Model.datalog.enable = c.enable;
        ASSERT_EQ(DATALOG_IsEnabled() != 0, c.locked) << c.what;
        open();
        focus(ROW_SOURCE + 1);
        press(BUT_ENTER);
        focus(ROW_SELECT);
        press(BUT_RIGHT);
        press(BUT_ENTER);
        const std::vector<u8> expected =
            c.locked ? std::vector<u8>{0x01, 0, 0, 0, 0, 0, 0, 0, 0}
                     : std::vector<u8>{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x07};
        EXPECT_EQ(mask(), expected) << c.what;
        focus(ROW_SOURCE);
        press(BUT_ENTER);
        EXPECT_EQ(Model.datalog.source[0], c.locked ? 0x01 : 0xfe) << c.what;
        /* the rate and the switch stay open to change */
        focus(ROW_RATE);
        press(BUT_RIGHT);
        EXPECT_EQ(Model.datalog.rate, 1) << c.what;
        focus(ROW_ENABLE);
        press(BUT_RIGHT);
        EXPECT_EQ(Model.datalog.enable & SOURCE_MASK, (c.enable & SOURCE_MASK) + 1) << c.what;
        EXPECT_EQ(Model.datalog.enable & SOURCE_INVERTED, c.enable & SOURCE_INVERTED) << c.what;
    }
}

TEST_F(DatalogPage, BytesLeftShownAtMostEveryFiveSeconds)
{
    /* the second start lets the clock wrap past 2^32 ms while logging */
    for (const u32 start : {1000u, 0xffffe000u}) {
        now = start;
        HEADLESS_SetClock(now);
        DATALOG_Init();
        HEADLESS_TakeOutput();
        Model.datalog = {};
        Model.datalog.enable = SWITCH_ON;
        Model.datalog.source[0] = 0x01;  /* timer 1: records of 3 bytes */
        open();
        ASSERT_EQ(bytes_left_text(), bytes_left(LOG_SIZE)) << start;
        /* 25 s of the 100 ms pass: a record every second, the label at most every 5 s */
        std::vector<u32> changes;
        std::string shown = bytes_left_text();
        for (int pass = 0; pass < 250; pass++) {
            advance(100);
            DATALOG_Update();
            page_event();
            if (bytes_left_text() != shown) {
                shown = bytes_left_text();
                changes.push_back(now - start);
                EXPECT_EQ(shown, bytes_left(DATALOG_Remaining())) << start << " at " << now - start;
            }
        }
        ASSERT_GE(changes.size(), 4u) << start;
        EXPECT_GE(changes[0], 5000u) << start << ": not within 5 s of opening";
        for (size_t i = 1; i < changes.size(); i++)
            EXPECT_GE(changes[i] - changes[i - 1], 5000u) << start << " change " << i;
        EXPECT_LT(DATALOG_Remaining(), LOG_SIZE - 20 * 3) << start << ": records were written all along";
        /* logging stops: the label catches up within 5 s and then stays */
        Model.datalog.enable = 0;
        for (int pass = 0; pass < 60; pass++) {
            advance(100);
            DATALOG_Update();
            page_event();
        }
        EXPECT_EQ(bytes_left_text(), bytes_left(DATALOG_Remaining())) << start;
        DATALOG_Reset();
    }
}

TEST_F(DatalogPage, ResetClearsTheLogAndShowsTheWholeFile)
{
    Model.datalog.enable = SWITCH_ON;
    Model.datalog.source[0] = 0x01;
    DATALOG_UpdateState();
    advance(4000);
    for (int i = 0; i < 3; i++) {
        DATALOG_Update();
        advance(1000);
    }
    const int used = 12 + 3 * 3;
    ASSERT_EQ(DATALOG_Remaining(), LOG_SIZE - used);
    Model.datalog.enable = 0;
    open();
    EXPECT_EQ(bytes_left_text(), bytes_left(LOG_SIZE - used));
    focus(ROW_RESET);
    ASSERT_EQ(SCREEN_SelectedText(), "Reset");
    press(BUT_ENTER);
    EXPECT_EQ(bytes_left_text(), bytes_left(LOG_SIZE)) << "shown at once";
    EXPECT_EQ(DATALOG_Remaining(), LOG_SIZE);
    EXPECT_EQ(read_file("datalog.bin"), std::string(LOG_SIZE, '\0'));
    /* Reset is no selection change: it works while logging too */
    Model.datalog.enable = SWITCH_ON;
    advance(5000);
    ASSERT_TRUE(logs_now());
    press(BUT_ENTER);
    EXPECT_EQ(DATALOG_Remaining(), LOG_SIZE);
}

/* A log file of 2 GiB and more (sparse) shows its whole size, in English
   and translated. */
TEST_F(DatalogPage, BytesLeftOfFilesOfTwoGigabytesAndMore)
{
    constexpr s64 GIB = s64(1) << 30;
    ASSERT_EQ(mkdir("language", 0755), 0);
    write_file("language/lang_de.txt", "Deutsch\n:%d bytes left\n%d Bytes frei\n");
    for (const s64 size : {2 * GIB, 4 * GIB + 16, 9 * GIB}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(truncate("datalog.bin", static_cast<off_t>(size)), 0);
        DATALOG_Init();
        HEADLESS_TakeOutput();
        ASSERT_EQ(DATALOG_Remaining(), size);
        open();
        EXPECT_EQ(bytes_left_text(), bytes_left(size));
        CONFIG_ReadLang(1);
        open();
        EXPECT_EQ(bytes_left_text(), std::to_string(size) + " Bytes frei");
        CONFIG_ReadLang(0);
    }
    ASSERT_EQ(truncate("datalog.bin", 4 * GIB + 20), 0);
    Model.datalog.enable = SWITCH_ON;
    Model.datalog.source[0] = 0x01;
    DATALOG_Init();
    open();
    advance(1000);
    ASSERT_TRUE(logs_now());
    advance(6000);
    page_event();
    EXPECT_EQ(bytes_left_text(), bytes_left(4 * GIB + 20 - 12 - 3)) << "refreshed after a record";
}

TEST_F(DatalogPage, WithoutLogFile)
{
    remove("datalog.bin");
    DATALOG_Init();
    open();
    EXPECT_EQ(bytes_left_text(), bytes_left(0));
    focus(ROW_RESET);
    press(BUT_ENTER);
    EXPECT_EQ(bytes_left_text(), bytes_left(0));
    EXPECT_EQ(fopen("datalog.bin", "rb"), nullptr) << "the file is never made";
    /* the settings are edited all the same */
    focus(ROW_SOURCE);
    press(BUT_ENTER);
    EXPECT_EQ(Model.datalog.source[0], 0x01);
}

TEST_F(DatalogPage, ExitGoesBackToTheMenu)
{
    for (bool held : {false, true}) {
        open();
        focus(ROW_SOURCE + 10);
        if (held)
            long_press(BUT_EXIT);
        else
            press(BUT_EXIT);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU) << held;
        EXPECT_EQ(mask(), std::vector<u8>(9, 0)) << held;
    }
}

TEST_F(DatalogPage, Picture)
{
    Model.datalog.enable = SWITCH_ON;
    Model.datalog.rate = 3;
    open();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/datalog.txt"));
}

} // namespace
