/* The transmitter configuration page: its eighteen items in five groups,
   each item's steps, range and effect on the settings, the at-once effects
   (backlight, contrast, volume tune, dimmer target), the seconds kept in
   milliseconds, the language chooser, EXIT and the kept row; the stick
   calibration on the started handset with scripted keys and sticks. */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/tx.h"
#include "golden.h"
#include "main.h"
#include "page_fixture.h"
#include "protocol/protocol.h"
#include "screen_model.h"
#include "startup_fixture.h"

namespace {

// The values are the row numbers of the list, and focus() uses them as such, so the order must
// match that of the page. NUM_ITEMS comes to 18 by counting and is compared with the list's item
// count.
enum Item {
    LANGUAGE = 0,
    MODE,
    CALIBRATE,
    VOLUME,
    VIBRATION,
    POWER_ALARM,
    BATT_ALARM,
    BATT_INTERVAL,
    MUSIC_SHUTDOWN,
    BRIGHTNESS,
    CONTRAST,
    DIMMER_TIME,
    DIMMER_TARGET,
    PREALERT_TIME,
    PREALERT_INTERVAL,
    TIMEUP_INTERVAL,
    TEMP_UNIT,
    LENGTH_UNIT,
    NUM_ITEMS,
};

class TxConfig : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        PAGE_TxConfigureReset();
    }
    void TearDown() override
    {
        PAGE_TxConfigureReset();
        CONFIG_ReadLang(0);
        PageTest::TearDown();
    }
    static guiScrollable &list() { return gui_objs.u.txcfg.scrollable; }
    static void focus(int item)
    {
        GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), item, 0));
        GUI_RefreshScreen();
    }
    static int selected_row()
    {
        const ScreenObject *o = SCREEN_Selected();
        return o ? o->row : -1;
    }
    /* The texts of list row r: group title (if any), label, value. */
};

/* The settings' defaults, whatever earlier tests of the process left. */
void default_settings(void)
{
    // Transmitter is global and outlives a test. The battery alarm is in millivolts, and the
    // dimmer and countdown times are in milliseconds, so 8000 reads 8.00V and 20000 reads 00:20.
    // telem holds one bit per unit, and 0 means Celsius and metres.
    auto &tx = Transmitter;
    tx.mode = MODE_2;
    tx.volume = 10;
    tx.vibration_state = 0;
    tx.power_alarm = 0;
    tx.batt_alarm = 8000;
    tx.batt_warning_interval = 30;
    tx.music_shutdown = 0;
    tx.brightness = 5;
    tx.contrast = 5;
    tx.auto_dimmer = {20000, 0};
    tx.countdown_timer_settings = {30000, 10000, 10000};
    tx.telem = 0;
}

TEST_F(TxConfig, EighteenItemsInFiveTitledGroups)
{
    default_settings();
    Transmitter.volume = 0;  /* no tune while the rows are walked */
    open_page(PAGEID_TXCFG);
    ASSERT_NE(SCREEN_Find("Configure"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(list().item_count, NUM_ITEMS);
    EXPECT_EQ(SCREEN_SelectedText(), "Change") << "the language row is focused first";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/tx_configure_top.txt"));

    struct Group {
        int first;
        const char *title;
    };
    const std::vector<Group> groups = {{LANGUAGE, "Generic settings"},
                                       {VOLUME, "Buzz settings"},
                                       {BRIGHTNESS, "LCD settings"},
                                       {PREALERT_TIME, "Timer settings"},
                                       {TEMP_UNIT, "Telemetry settings"}};
    std::vector<std::string> titles_seen;
    for (int r = 0; r < NUM_ITEMS; r++) {
        focus(r);
        ASSERT_EQ(selected_row(), r);
        const std::vector<ScreenObject> widgets = SCREEN_Row(r);
        const bool grouped = r == LANGUAGE || r == VOLUME || r == BRIGHTNESS || r == PREALERT_TIME || r == TEMP_UNIT;
        ASSERT_EQ(widgets.size(), grouped ? 3u : 2u) << r << "\n" << SCREEN_Describe();
        const ScreenObject &label = widgets[widgets.size() - 2];
        const ScreenObject &value = widgets.back();
        if (grouped) {
            titles_seen.push_back(widgets[0].text);
            EXPECT_EQ(label.box.y, widgets[0].box.y + 13) << "the item sits under its title";
            EXPECT_FALSE(widgets[0].selectable);
        }
        EXPECT_EQ(label.box.x, 0);
        EXPECT_EQ(value.box.y, label.box.y);
        const int x = (r == DIMMER_TIME || r == DIMMER_TARGET || r == PREALERT_TIME) ? 78
                      : (r == PREALERT_INTERVAL || r == TIMEUP_INTERVAL)             ? 83
                                                                                     : 68;
        EXPECT_EQ(value.box.x, x) << r;
        EXPECT_EQ(value.box.x + value.box.width, 123) << r;
        EXPECT_EQ(value.box.height, 12);
    }
    std::vector<std::string> want;
    for (const Group &g : groups)
        want.push_back(g.title);
    EXPECT_EQ(titles_seen, want);
    EXPECT_EQ(SCREEN_RowTexts(TEMP_UNIT), (std::vector<std::string>{"Telemetry settings", "Temperature", "Celsius"}));
    EXPECT_EQ(SCREEN_RowTexts(LENGTH_UNIT), (std::vector<std::string>{"Length", "Meter"}));
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/tx_configure_bottom.txt"));
}

/* One edit: from a start value, taps (or long presses) to one side, and
   what the setting and the selector then show. */
struct EditCase {
    int item;
    std::function<void()> start;
    int button;
    int times;
    bool held;
    // The settings have different types; reading them through a function that returns long lets
    // one table hold them all.
    std::function<long()> value;
    long want;
    const char *text;
};

TEST_F(TxConfig, EachItemStepsWithinItsRange)
{
    auto &tx = Transmitter;
    auto &cd = Transmitter.countdown_timer_settings;
    const std::vector<EditCase> cases = {
        {MODE, [&] { tx.mode = MODE_2; }, BUT_RIGHT, 1, false, [&] { return tx.mode; }, 3, "Mode 3"},
        {MODE, [&] { tx.mode = MODE_2; }, BUT_RIGHT, 5, false, [&] { return tx.mode; }, 4, "Mode 4"},
        {MODE, [&] { tx.mode = MODE_2; }, BUT_LEFT, 5, false, [&] { return tx.mode; }, 1, "Mode 1"},
        {VOLUME, [&] { tx.volume = 10; }, BUT_RIGHT, 1, false, [&] { return tx.volume; }, 10, "10"},
        {VOLUME, [&] { tx.volume = 10; }, BUT_LEFT, 12, false, [&] { return tx.volume; }, 0, "0"},
        {VIBRATION, [&] { tx.vibration_state = 0; }, BUT_RIGHT, 1, false, [&] { return tx.vibration_state; }, 1, "On"},
        {VIBRATION, [&] { tx.vibration_state = 1; }, BUT_LEFT, 1, false, [&] { return tx.vibration_state; }, 0, "Off"},
        {POWER_ALARM, [&] { tx.power_alarm = 0; }, BUT_RIGHT, 1, false, [&] { return tx.power_alarm; }, 1, " 1mn"},
        {POWER_ALARM, [&] { tx.power_alarm = 0; }, BUT_RIGHT, 1, true, [&] { return tx.power_alarm; }, 5, " 5mn"},
        {POWER_ALARM, [&] { tx.power_alarm = 58; }, BUT_RIGHT, 1, true, [&] { return tx.power_alarm; }, 60, "60mn"},
        {POWER_ALARM, [&] { tx.power_alarm = 1; }, BUT_LEFT, 3, false, [&] { return tx.power_alarm; }, 0, "Off"},
        {BATT_ALARM, [&] { tx.batt_alarm = 8000; }, BUT_RIGHT, 1, false, [&] { return tx.batt_alarm; }, 8010, " 8.01V"},
        {BATT_ALARM, [&] { tx.batt_alarm = 8000; }, BUT_LEFT, 1, true, [&] { return tx.batt_alarm; }, 7500, " 7.50V"},
        {BATT_ALARM, [&] { tx.batt_alarm = 11800; }, BUT_RIGHT, 1, true, [&] { return tx.batt_alarm; }, 12000, "12.00V"},
        {BATT_ALARM, [&] { tx.batt_alarm = 5510; }, BUT_LEFT, 3, false, [&] { return tx.batt_alarm; }, 5500, " 5.50V"},
        {BATT_INTERVAL, [&] { tx.batt_warning_interval = 30; }, BUT_RIGHT, 1, false,
         [&] { return tx.batt_warning_interval; }, 35, "00:35"},
        {BATT_INTERVAL, [&] { tx.batt_warning_interval = 30; }, BUT_RIGHT, 1, true,
         [&] { return tx.batt_warning_interval; }, 60, "01:00"},
        {BATT_INTERVAL, [&] { tx.batt_warning_interval = 5; }, BUT_LEFT, 2, false,
         [&] { return tx.batt_warning_interval; }, 0, "00:00"},
        {MUSIC_SHUTDOWN, [&] { tx.music_shutdown = 0; }, BUT_RIGHT, 1, false, [&] { return tx.music_shutdown; }, 1, "On"},
        {BRIGHTNESS, [&] { tx.brightness = 9; }, BUT_RIGHT, 3, false, [&] { return tx.brightness; }, 10, "10"},
        {CONTRAST, [&] { tx.contrast = 1; }, BUT_LEFT, 3, false, [&] { return tx.contrast; }, 0, "0"},
        {DIMMER_TIME, [&] { tx.auto_dimmer.timer = 20000; }, BUT_RIGHT, 1, false, [&] { return tx.auto_dimmer.timer; },
         25000, "00:25"},
        {DIMMER_TIME, [&] { tx.auto_dimmer.timer = 20000; }, BUT_RIGHT, 1, true, [&] { return tx.auto_dimmer.timer; },
         30000, "00:30"},
        {DIMMER_TIME, [&] { tx.auto_dimmer.timer = 115000; }, BUT_RIGHT, 2, false,
         [&] { return tx.auto_dimmer.timer; }, 120000, "02:00"},
        {DIMMER_TIME, [&] { tx.auto_dimmer.timer = 5000; }, BUT_LEFT, 2, false, [&] { return tx.auto_dimmer.timer; },
         0, "Off"},
        {DIMMER_TARGET,
         [&] {
             tx.auto_dimmer.timer = 20000;
             tx.auto_dimmer.backlight_dim_value = 9;
         },
         BUT_RIGHT, 3, false,
         [&] { return tx.auto_dimmer.backlight_dim_value; }, 10, "10"},
        {PREALERT_TIME, [&] { cd.prealert_time = 30000; }, BUT_RIGHT, 1, false, [&] { return cd.prealert_time; },
         35000, "00:35"},
        {PREALERT_TIME, [&] { cd.prealert_time = 30000; }, BUT_LEFT, 1, true, [&] { return cd.prealert_time; }, 20000,
         "00:20"},
        {PREALERT_TIME, [&] { cd.prealert_time = 55000; }, BUT_RIGHT, 3, false, [&] { return cd.prealert_time; },
         60000, "01:00"},
        {PREALERT_TIME, [&] { cd.prealert_time = 5000; }, BUT_LEFT, 1, false, [&] { return cd.prealert_time; }, 0,
         "Off"},
        {PREALERT_INTERVAL, [&] { cd.prealert_interval = 10000; }, BUT_RIGHT, 1, false,
         [&] { return cd.prealert_interval; }, 11000, "11"},
        {PREALERT_INTERVAL, [&] { cd.prealert_interval = 10000; }, BUT_RIGHT, 1, true,
         [&] { return cd.prealert_interval; }, 15000, "15"},
        {PREALERT_INTERVAL, [&] { cd.prealert_interval = 58000; }, BUT_RIGHT, 1, true,
         [&] { return cd.prealert_interval; }, 60000, "60"},
        {TIMEUP_INTERVAL, [&] { cd.timeup_interval = 10000; }, BUT_LEFT, 1, false, [&] { return cd.timeup_interval; },
         9000, "9"},
        {TIMEUP_INTERVAL, [&] { cd.timeup_interval = 1000; }, BUT_LEFT, 2, false, [&] { return cd.timeup_interval; },
         0, "Off"},
        {TEMP_UNIT, [&] { tx.telem = TELEMUNIT_FEET; }, BUT_RIGHT, 1, false, [&] { return tx.telem; },
         TELEMUNIT_FEET | TELEMUNIT_FAREN, "Fahren"},
        {TEMP_UNIT, [&] { tx.telem = TELEMUNIT_FAREN; }, BUT_LEFT, 1, false, [&] { return tx.telem; }, 0, "Celsius"},
        {LENGTH_UNIT, [&] { tx.telem = TELEMUNIT_FAREN; }, BUT_RIGHT, 1, false, [&] { return tx.telem; },
         TELEMUNIT_FEET | TELEMUNIT_FAREN, "Foot"},
        {LENGTH_UNIT, [&] { tx.telem = TELEMUNIT_FEET; }, BUT_LEFT, 1, false, [&] { return tx.telem; }, 0, "Meter"},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " to " << c.want);
        c.start();
        open_page(PAGEID_TXCFG);
        focus(c.item);
        for (int i = 0; i < c.times; i++)
            c.held ? long_press(c.button) : press(c.button);
        EXPECT_EQ(c.value(), c.want);
        EXPECT_EQ(SCREEN_SelectedText(), c.text);
    }
}

TEST_F(TxConfig, MillisecondSettingsAreWrittenOnlyWhenTheirSecondsChange)
{
    auto &cd = Transmitter.countdown_timer_settings;
    Transmitter.auto_dimmer.timer = 20500;
    cd.prealert_time = 60500;
    cd.prealert_interval = 10999;
    cd.timeup_interval = 999;
    open_page(PAGEID_TXCFG);
    struct Case {
        int item;
        int button;
        std::function<long()> value;
        long after_draw;
        long after_press;
        const char *text;
    };
    const std::vector<Case> cases = {
        {DIMMER_TIME, BUT_RIGHT, [&] { return Transmitter.auto_dimmer.timer; }, 20500, 25000, "00:25"},
        /* at the top already: the press changes nothing, so nothing is written */
        {PREALERT_TIME, BUT_RIGHT, [&] { return cd.prealert_time; }, 60500, 60500, "01:00"},
        {PREALERT_INTERVAL, BUT_LEFT, [&] { return cd.prealert_interval; }, 10999, 9000, "9"},
        {TIMEUP_INTERVAL, BUT_LEFT, [&] { return cd.timeup_interval; }, 999, 999, "Off"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        focus(c.item);
        EXPECT_EQ(c.value(), c.after_draw) << "showing the value keeps the milliseconds";
        press(c.button);
        EXPECT_EQ(c.value(), c.after_press);
        EXPECT_EQ(SCREEN_SelectedText(), c.text);
    }
}

TEST_F(TxConfig, BacklightAndContrastApplyAtOnce)
{
    Transmitter.brightness = 5;
    Transmitter.contrast = 5;
    open_page(PAGEID_TXCFG);
    focus(BRIGHTNESS);
    // Taking the output empties it, so each check below covers just what was printed since the one
    // before.
    HEADLESS_TakeOutput();
    press(BUT_RIGHT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Brightness: 6\n");
    long_press(BUT_LEFT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Brightness: 5\n");
    focus(CONTRAST);
    press(BUT_LEFT);
    press(BUT_LEFT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Contrast: 4\nContrast: 3\n");
    Transmitter.contrast = 10;
    // The setting was changed behind the page, so the selector is drawn again to pick up 10 before
    // the press tries to go past it.
    GUI_Redraw(GUI_GetSelected());
    GUI_RefreshScreen();
    press(BUT_RIGHT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "") << "no step at the top, nothing applied";
    EXPECT_EQ(Transmitter.brightness, 5);
    EXPECT_EQ(Transmitter.contrast, 10);
}

// Drawing the row plays the tune, not the step itself: it sounds when the volume drawn isn't the
// one played last. That is why focusing the row can beep and a second drawing of the same volume
// doesn't.
TEST_F(TxConfig, VolumeTunePlaysWheneverTheShownVolumeDiffersFromTheLastPlayed)
{
    Transmitter.volume = 7;
    open_page(PAGEID_TXCFG);
    HEADLESS_TakeOutput();
    focus(VOLUME);
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n") << "first shown since start-up: 7 is not the 0 last played";
    press(BUT_RIGHT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_EQ(Transmitter.volume, 8);
    GUI_Redraw(GUI_GetSelected());
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_TakeOutput(), "") << "the same volume again";
    // 10 is the top, so the press can't step. It still draws the row, and 10 against the 8 played
    // last sets off the tune.
    Transmitter.volume = 10;
    press(BUT_RIGHT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n") << "10 differs from the 8 last played";
    press(BUT_RIGHT);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    /* the last volume played is kept across visits */
    open_page(PAGEID_TXCFG);
    focus(VOLUME);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

// The lock follows the dimmer time in two ways: at once when the time row changes, and from the
// start when the page is opened. A time of 0 locks the target, and a time above 0 unlocks it.
TEST_F(TxConfig, DimmerTargetChangesOnlyWhileTheDimmerIsOn)
{
    Transmitter.auto_dimmer.timer = 5000;
    Transmitter.auto_dimmer.backlight_dim_value = 2;
    open_page(PAGEID_TXCFG);
    focus(DIMMER_TARGET);
    auto target = [] { return GUI_GetScrollableObj(&list(), DIMMER_TARGET, 0); };
    ASSERT_NE(target(), nullptr);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(target()));
    focus(DIMMER_TIME);
    press(BUT_LEFT);
    EXPECT_EQ(Transmitter.auto_dimmer.timer, 0u);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(target()));
    focus(DIMMER_TARGET);
    press(BUT_RIGHT);
    press(BUT_LEFT);
    EXPECT_EQ(Transmitter.auto_dimmer.backlight_dim_value, 2) << "locked while the dimmer is off";
    focus(DIMMER_TIME);
    press(BUT_RIGHT);
    EXPECT_EQ(Transmitter.auto_dimmer.timer, 5000u);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(target()));
    focus(DIMMER_TARGET);
    press(BUT_RIGHT);
    EXPECT_EQ(Transmitter.auto_dimmer.backlight_dim_value, 3);

    /* a page opened with the dimmer off starts with the target locked */
    Transmitter.auto_dimmer.timer = 0;
    open_page(PAGEID_TXCFG);
    focus(DIMMER_TARGET);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(target()));
}

TEST_F(TxConfig, StickModeChangesOnlyTheSetting)
{
    Transmitter.mode = MODE_2;
    // The two positions differ, so an exchange of the sticks on a change of mode would show.
    Gui.elevator = 0;
    Gui.throttle = 5;
    open_page(PAGEID_TXCFG);
    focus(MODE);
    press(BUT_LEFT);
    EXPECT_EQ(Transmitter.mode, MODE_1);
    EXPECT_EQ(Gui.elevator, 0) << "the emulated sticks stay where they are";
    EXPECT_EQ(Gui.throttle, 5);
}

TEST_F(TxConfig, LanguageRowOpensTheChooserWhichReturnsHere)
{
    ASSERT_EQ(mkdir("language", 0755), 0);
    write_file("language/lang_tt.txt", "Testisch\n:Configure\nEinstellen\n:Change\nWechseln\n");
    open_page(PAGEID_TXCFG);
    ASSERT_EQ(SCREEN_SelectedText(), "Change");
    press(BUT_ENTER);
    ASSERT_NE(SCREEN_Find("Press ENT to change"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TXCFG);
    EXPECT_TRUE(PAGE_GetModal()) << "no other page while the chooser is open";
    page_event();
    EXPECT_NE(SCREEN_Find("Press ENT to change"), nullptr) << "the page's event leaves the chooser alone";

    /* EXIT: back, nothing changed */
    press(BUT_EXIT);
    ASSERT_NE(SCREEN_Find("Configure"), nullptr) << SCREEN_Describe();
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(Transmitter.language, 0);
    EXPECT_EQ(SCREEN_SelectedText(), "Change");

    /* a language chosen: loaded, and the page is back in it */
    press(BUT_ENTER);
    press(BUT_DOWN);
    press(BUT_ENTER);
    EXPECT_EQ(Transmitter.language, 1);
    EXPECT_NE(SCREEN_Find("Einstellen"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_SelectedText(), "Wechseln");
    EXPECT_FALSE(PAGE_GetModal());
}

TEST_F(TxConfig, ExitGoesToTheMenuAndTheRowIsKept)
{
    Transmitter.volume = 0;
    open_page(PAGEID_TXCFG);
    focus(CONTRAST);
    press(BUT_DOWN);
    ASSERT_EQ(selected_row(), DIMMER_TIME);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open_page(PAGEID_TXCFG);
    EXPECT_EQ(selected_row(), DIMMER_TIME);
    long_press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU) << "a long press leaves too";
    PAGE_TxConfigureReset();
    open_page(PAGEID_TXCFG);
    EXPECT_EQ(selected_row(), LANGUAGE);
}

/* The calibration on the started handset: its loop takes the place of the
   main loop, so everything it sees (keys, stick moves, the power switch)
   is scripted before it starts. */
struct ProtoRecord {
    std::vector<ProtoCmds> calls;
    // The handler that was in place before. It is needed to pass commands on and to put it back in
    // TearDown.
    ProtoCmdFunc real;
};
// Global, because a command handler is a plain function and has no argument that could carry its
// record.
ProtoRecord proto_record;

// Notes only the start and stop commands, since the tests compare that sequence exactly, and hands
// every command on, so the protocol works as usual.
uintptr_t recording_cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_DEINIT)
        proto_record.calls.push_back(cmd);
    return proto_record.real(cmd);
}

constexpr int KEY_ENTER = 0xFF0D;
constexpr int KEY_ESCAPE = 0xFF1B;

// The tests queue the whole script of keys and stick moves first and then call run(), which
// doesn't return until the calibration has ended. Afterwards they look at the printed lines, the
// stored values, the protocol's stops and starts and the page.
class Calibration : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        PAGE_TxConfigureReset();
        // The record is cleared before the handler is swapped, as clearing it later would lose
        // `real`, which the handler calls for each command.
        proto_record = {};
        proto_record.real = PROTOCOL_SetCmds(PROTOCOL_VODU, recording_cmds);
        MAIN_Startup();
        for (int i = 0; i < 3; i++)
            pass();
        /* should the model bind at start, that and its dialog end here */
        PROTOCOL_SetBindState(0);
        for (int i = 0; i < 25; i++)
            pass();
        HEADLESS_HandsetAtRest();
        /* something stored before, to tell a restore from a calibration */
        for (int i = 0; i < 6; i++)
            Transmitter.calibration[i] = {static_cast<u16>(100 + i), static_cast<u16>(200 + i), static_cast<u16>(300 + i)};
        // The values just stored lie 100 apart between the fields and 1 apart between the inputs,
        // so a wrong field or input shows in the number: input 4 has 103, 203 and 303.
        PAGE_ChangeByID(PAGEID_TXCFG, -1);
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.txcfg.scrollable, CALIBRATE, 0));
        pass();
        ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_TXCFG) << PAGE_GetModal() << " " << (GUI_IsModal() != nullptr) << "\n" << SCREEN_Describe();
        // Clearing `calls` alone leaves `real` in place. The startup's own commands and output go,
        // so the tests see just the calibration's.
        proto_record.calls.clear();
        HEADLESS_TakeOutput();
    }
    void TearDown() override
    {
        PAGE_TxConfigureReset();
        // The protocol is stopped while the recorder is still its handler; then the real one goes
        // back, for the tests that follow.
        PROTOCOL_DeInit();
        PROTOCOL_SetCmds(PROTOCOL_VODU, proto_record.real);
        StartupTest::TearDown();
    }
    static void pass()
    {
        CLOCK_WaitReady(0xFF);
        EventLoop();
    }
    // Queues a press and its release. Nothing acts on them until a loop takes them, which is what
    // lets a whole script be set up beforehand.
    static void tap(const char *text, int key)
    {
        HEADLESS_QueueKey(text, key, 0, true);
        HEADLESS_QueueKey(text, key, 0, false);
    }
    static void enter() { tap("\r", KEY_ENTER); }
    static void escape() { tap("\x1b", KEY_ESCAPE); }
    /* A stick key, each move followed by an event that changes nothing,
       so the loop sees every position. */
    static void stick(const char *key, int times)
    {
        // Five steps cover the way from the centre to an end, 2000 each, so two steps make 4000
        // and five make 10000.
        for (int i = 0; i < times; i++)
            tap(key, key[0]);
    }
    /* Presses Calibrate (a scan of the buttons, as the main loop makes,
       with the key held for 10 ms), then the 100 ms pass of the page: the
       calibration runs there until it has taken the scripted events. Any
       binding the restarted protocol begins is ended. */
    static void run()
    {
        // ENTER is set in the button state by hand rather than queued, because a queued key would
        // join the script that is meant for the calibration.
        Gui.buttons |= BUTTON_MASK(BUT_ENTER);
        for (int i = 0; i < 2; i++) {
            HEADLESS_Tick(5);
            BUTTON_Handler();
        }
        // The key is up again, and scanned as such, before PAGE_Event() starts the calibration, so
        // this ENTER isn't one of the script's.
        Gui.buttons &= ~BUTTON_MASK(BUT_ENTER);
        HEADLESS_Tick(5);
        BUTTON_Handler();
        PAGE_Event();
        PROTOCOL_SetBindState(0);
        for (int i = 0; i < 25; i++)
            pass();
    }
    static std::vector<std::string> input_lines(const std::string &out)
    {
        std::vector<std::string> lines;
        // Each match runs from "Input " to the end of its line, and the search goes on from `at +
        // 1` for the next. If the last line has no line end, substr takes what is left.
        for (size_t at = out.find("Input "); at != std::string::npos; at = out.find("Input ", at + 1))
            lines.push_back(out.substr(at, out.find('\n', at) - at));
        return lines;
    }
};

TEST_F(Calibration, TracksMaxAndMinPrintsSixLinesAndKeepsTheValues)
{
    // The three ENTER end the three stages: centring, max and min, and the lines. The queue is
    // read in order, so the stick moves between the first and the second count for max and min and
    // not for the zero readings.
    enter();            /* centred: the zero readings */
    stick("w", 5);      /* rudder (input 4) to the top */
    stick("g", 5);      /* knob (input 5) to the bottom */
    enter();            /* done: the lines */
    enter();            /* and out */
    run();
    // Input 2 rests at the bottom, so its zero as well as its min is -10000, stored as 65536 -
    // 10000 = 55536. Its max stays 0 because no reading above that comes in.
    const std::string out = HEADLESS_TakeOutput();
    /* Readings are the scaled inputs stored as unsigned 16-bit values:
       -10000 shows as 55536. */
    EXPECT_EQ(input_lines(out), (std::vector<std::string>{
                                    "Input 1: Max: 0 Min: 0 Zero: 0",
                                    "Input 2: Max: 0 Min: 55536 Zero: 55536",
                                    "Input 3: Max: 0 Min: 0 Zero: 0",
                                    "Input 4: Max: 10000 Min: 0 Zero: 0",
                                    "Input 5: Max: 0 Min: 55536 Zero: 0",
                                    "Input 6: Max: 0 Min: 0 Zero: 0",
                                }))
        << out;
    EXPECT_EQ(Transmitter.calibration[3].max, 10000);
    EXPECT_EQ(Transmitter.calibration[4].min, 55536);
    EXPECT_EQ(Transmitter.calibration[1].zero, 55536);
    EXPECT_EQ(proto_record.calls, (std::vector<ProtoCmds>{PROTOCMD_DEINIT, PROTOCMD_DEINIT, PROTOCMD_INIT}))
        << "stopped for the calibration, started again after it";
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TXCFG);
    EXPECT_FALSE(PAGE_GetModal());
    ASSERT_NE(SCREEN_Find("Configure"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_Selected() ? SCREEN_Selected()->text : "", "Calibrate") << "back on the row it left";
}

TEST_F(Calibration, ExitAfterTheLinesKeepsTheNewValues)
{
    enter();
    stick("r", 2);  /* aileron (input 1) up two steps */
    enter();
    // EXIT comes after the second ENTER, when the lines are out and the new values are already in
    // place, so here it is just a way out.
    escape();
    run();
    EXPECT_EQ(input_lines(HEADLESS_TakeOutput()).size(), 6u);
    EXPECT_EQ(Transmitter.calibration[0].max, 4000);
    // SetUp had stored 305 here, so 0 shows that an input that wasn't moved was calibrated as
    // well.
    EXPECT_EQ(Transmitter.calibration[5].zero, 0);
    EXPECT_FALSE(PAGE_GetModal());
}

TEST_F(Calibration, ExitBeforeTheEndRestoresTheKeptCalibration)
{
    struct Case {
        const char *name;
        int enters;  /* ENTER presses before EXIT */
    };
    // With no ENTER the EXIT falls in centring, with one it falls in max and min. Both must leave
    // the same state, so the checks are shared.
    for (const Case &c : {Case{"centring", 0}, Case{"max and min", 1}}) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.enters; i++)
            enter();
        stick("e", 3);
        escape();
        run();
        EXPECT_TRUE(input_lines(HEADLESS_TakeOutput()).empty());
        for (int i = 0; i < 6; i++) {
            EXPECT_EQ(Transmitter.calibration[i].max, 100 + i);
            EXPECT_EQ(Transmitter.calibration[i].min, 200 + i);
            EXPECT_EQ(Transmitter.calibration[i].zero, 300 + i);
        }
        EXPECT_EQ(proto_record.calls, (std::vector<ProtoCmds>{PROTOCMD_DEINIT, PROTOCMD_DEINIT, PROTOCMD_INIT}));
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TXCFG);
        EXPECT_FALSE(PAGE_GetModal());
        // The next case starts from the same place: an empty record, and Calibrate focused for the
        // ENTER of run().
        proto_record.calls.clear();
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.txcfg.scrollable, CALIBRATE, 0));
    }
}

TEST_F(Calibration, PowerOffRestoresTheKeptCalibrationThenSavesAsAlways)
{
    Transmitter.brightness = 7;  /* an unsaved change of the session */
    enter();
    stick("w", 5);
    HEADLESS_QueueKey("'", '\'', 0, true);
    // Power-off ends the process, so it runs in a child made by EXPECT_EXIT, which must end with
    // code 0. The child's changes to memory don't reach this process, but the settings file it
    // wrote does, and that is what is read below.
    EXPECT_EXIT(
        {
            atexit(HEADLESS_ReportOutputAtExit);
            run();
        },
        ::testing::ExitedWithCode(0), "");
    const std::string tx = read_file(tx_path());
    EXPECT_NE(tx.find("brightness=7\n"), std::string::npos) << tx;
    // Section 4 is input 4, entry 3 of the array, so the kept numbers are 103, 203 and 303. The
    // script had moved the stick of this very input, and its max would be 10000 if the new
    // readings had been saved.
    EXPECT_NE(tx.find("[calibrate4]\n  max=103\n  min=203\n  zero=303\n"), std::string::npos)
        << "the unfinished calibration is not saved:\n" << tx;
}

} // namespace
