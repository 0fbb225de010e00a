/* The main page: the bundled layouts as drawn, what each element type makes
   from its source, change detection of boxes, the battery read-out, toggles
   on a three-position switch, and the page's keys. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/model.h"
#include "config/tx.h"
#include "golden.h"
#include "inputs.h"
#include "mixer.h"
#include "page_fixture.h"
#include "pages/common/_main_page.h"
#include "pages/common/_toggle_select.h"
#include "screen_model.h"
#include "telemetry.h"
#include "target/common/emu/emu.h"
#include "timer.h"

namespace {

// Model, timers, telemetry and mixer inputs are globals that outlive a test, so they are cleared
// on both sides of each one. Tests fill Model and the inputs first, open the page, then pass
// events to it and look at its widgets.
class MainPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The page and the config readers use relative paths such as layout/default.ini, so the
        // data is copied into the working directory. Without an overwrite option the copy throws
        // if a file is already there, so this must run after the base set-up.
        for (const char *dir : {"modelico", "layout", "models"})
            std::filesystem::copy(std::string(VELMORA_SOURCE_DIR "/filesystem/zere10/") + dir, dir,
                                  std::filesystem::copy_options::recursive);
        memset(&Model, 0, sizeof Model);
        strcpy(Model.name, "Model1");
        TELEMETRY_SetType(TELEM_VODU);
        forget_telemetry();
        for (u8 t = 0; t < NUM_TIMERS; t++)
            TIMER_Reset(t);
        // The array has NUM_SOURCES + 1 entries as it is indexed by source number from 0 through
        // NUM_SOURCES. The cast drops volatile, which memset does not accept.
        memset(const_cast<s16 *>(MIXER_GetInputs()), 0, sizeof(s16) * (NUM_SOURCES + 1));
    }
    /* Nothing has arrived in this period nor in the one before (earlier
       tests may have left values marked as fresh). */
    void forget_telemetry()
    {
        memset(const_cast<u8 *>(Telemetry.updated), 0, sizeof Telemetry.updated);
        // Runs the alarm check at two later times while `now` itself stays put, which is why the
        // clock can simply be set back to it below.
        for (u32 t : {now + 6000, now + 12000}) {
            HEADLESS_SetClock(t);
            TELEMETRY_Alarm();
        }
        HEADLESS_SetClock(now);
        // Drops whatever the alarm checks put out, so that a test which reads the output sees its
        // own effects.
        HEADLESS_TakeOutput();
    }
    void TearDown() override
    {
        memset(&Model, 0, sizeof Model);
        for (u8 t = 0; t < NUM_TIMERS; t++)
            TIMER_Reset(t);
        memset(const_cast<s16 *>(MIXER_GetInputs()), 0, sizeof(s16) * (NUM_SOURCES + 1));
        PageTest::TearDown();
    }
    // Writes slot i of the layout directly, so call it before open_page, which builds the widgets.
    // For a toggle the three extra bytes are the icons of its switch positions, 0 meaning no icon.
    static void put(int i, int type, int x, int y, int src = 0, u8 e0 = 0, u8 e1 = 0, u8 e2 = 0)
    {
        struct elem *e = &Model.pagecfg2.elem[i];
        ELEM_SetPosType(e, static_cast<u16>(x), static_cast<u16>(y), static_cast<u8>(type));
        e->src = static_cast<u8>(src);
        e->extra[0] = e0;
        e->extra[1] = e1;
        e->extra[2] = e2;
    }
    // The header is reached through box whatever the widget is; bar graphs and images are found at
    // the same place, and Type tells which one was made.
    static guiObject_t *elem_obj(int i) { return &gui_objs.u.mainpage.elem[i].box.header; }
    static bool used(int i) { return elem_obj(i)->flags & OBJ_USED; }
    static bool dirty(int i) { return elem_obj(i)->flags & OBJ_DIRTY; }
    static const LabelDesc &desc(int i) { return gui_objs.u.mainpage.elem[i].box.desc; }
    // Compares every byte of the descriptions, not just the style, so a box must carry the whole
    // theme entry to match.
    static bool same(const LabelDesc &a, const LabelDesc &b) { return memcmp(&a, &b, sizeof a) == 0; }
    static std::string text_at(int i)
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.obj == elem_obj(i))
                return o.text;
        return "<none>";
    }
    // Keeps `now` and the emulated clock together, so later calls with now + n add up.
    void set_clock(u32 ms)
    {
        now = ms;
        HEADLESS_SetClock(now);
    }
};

TEST_F(MainPage, BundledLayoutsAsDrawn)
{
    struct Case {
        const char *golden;
        int model;  /* 0: layout/default.ini on an empty heli */
    };
    // The first case lays the bundled default over an empty model, the second reads a whole
    // bundled model with its own layout. Model is cleared before each, so nothing of the first
    // shows in the second.
    for (const Case &c : {Case{"main_default", 0}, Case{"main_model2", 2}}) {
        SCOPED_TRACE(c.golden);
        memset(&Model, 0, sizeof Model);
        if (c.model) {
            ASSERT_EQ(CONFIG_ReadModel(static_cast<u8>(c.model)), 1);
        } else {
            strcpy(Model.name, "Model1");
            Model.tx_power = TXPOWER_150mW;
            ASSERT_EQ(CONFIG_ReadLayout("layout/default.ini"), 1);
        }
        for (u8 t = 0; t < NUM_TIMERS; t++)
            TIMER_Reset(t);
        /* the handset as it starts: sticks placed by mode 2, switches in
           their first positions, the mixer fresh */
        HEADLESS_HandsetAtRest();
        // The mixer has to compute from the resting inputs before the page opens, or the picture
        // would show values from before.
        MIXER_Init();
        MIXER_CalcChannels();
        // Emptied here so that the check after drawing covers opening the page and one event,
        // which must put out nothing.
        HEADLESS_TakeOutput();
        LCD_Clear(0);
        open_page(PAGEID_MAIN);
        PAGE_Event();
        GUI_DrawScreen();
        EXPECT_TRUE(LcdMatchesGolden(std::string("unit/pages/golden/") + c.golden + ".txt"));
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        ASSERT_NE(SCREEN_Find(Model.name), nullptr) << SCREEN_Describe();
        EXPECT_NE(SCREEN_Find(" 9.00V"), nullptr) << SCREEN_Describe();
    }
}

TEST_F(MainPage, EachTypeMakesItsWidgetOnlyForASourceItCanShow)
{
    struct Case {
        int type, src;
        GUIType widget;  /* UnknownGUI: none made */
    };
    // The sources sit on both sides of each limit: boxes refuse 2 and 38 but take 3 and 37, a bar
    // takes 22 but refuses 0 and 23. Sources 254 and 255 check that large numbers are refused too.
    // Model icon, battery and power need no source, so 0 does for them.
    const Case cases[] = {
        {ELEM_SMALLBOX, 0, UnknownGUI},  {ELEM_SMALLBOX, 1, UnknownGUI}, {ELEM_BIGBOX, 2, UnknownGUI},
        {ELEM_SMALLBOX, 3, Label},       {ELEM_BIGBOX, 37, Label},       {ELEM_SMALLBOX, 38, UnknownGUI},
        {ELEM_BIGBOX, 255, UnknownGUI},  {ELEM_BAR, 0, UnknownGUI},      {ELEM_BAR, 22, BarGraph},
        {ELEM_BAR, 23, UnknownGUI},      {ELEM_VTRIM, 10, BarGraph},     {ELEM_HTRIM, 11, UnknownGUI},
        {ELEM_VTRIM, 254, UnknownGUI},   {ELEM_TOGGLE, 7, Image},        {ELEM_MODELICO, 0, Image},
        {ELEM_BATTERY, 0, Label},        {ELEM_TXPOWER, 0, Label},
    };
    for (const Case &c : cases) {
        // A fresh layout for each case; the page is then opened again, as that is when widgets are
        // made.
        memset(&Model.pagecfg2, 0, sizeof Model.pagecfg2);
        put(0, c.type, 10, 10, c.src);
        open_page(PAGEID_MAIN);
        page_event();
        if (c.widget == UnknownGUI) {
            EXPECT_FALSE(used(0)) << "type " << c.type << " src " << c.src;
        } else {
            ASSERT_TRUE(used(0)) << "type " << c.type << " src " << c.src;
            EXPECT_EQ(elem_obj(0)->Type, c.widget) << "type " << c.type << " src " << c.src;
        }
    }
}

TEST_F(MainPage, ElementsAfterTheFirstFreeSlotAreIgnored)
{
    put(0, ELEM_BATTERY, 1, 1);
    // Slot 1 is still zero from SetUp and ends the list, so slot 2 gets no widget although it is
    // filled in.
    put(2, ELEM_TXPOWER, 1, 20);
    open_page(PAGEID_MAIN);
    EXPECT_TRUE(used(0));
    EXPECT_FALSE(used(2));
}

TEST_F(MainPage, TimerBoxRedrawsOnEachShownSecondAndOnASignChange)
{
    Model.timer[0].type = TIMER_PERMANENT;
    TIMER_SetValue(0, 1500);
    put(0, ELEM_SMALLBOX, 40, 15, 3);
    open_page(PAGEID_MAIN);
    EXPECT_TRUE(same(desc(0), Display.font[STYLE_SMALLBOX]));
    struct Step {
        s32 value;
        bool redrawn;
        bool negative;
    };
    // The box shows whole seconds with the rest dropped. From 1500, 1900 still shows 1 and 2000
    // shows 2; below zero, -1 and -999 look alike and -1000 is the next change. The negative font
    // already applies at -1, where the seconds are still 0.
    const Step steps[] = {{1900, false, false}, {2000, true, false}, {2999, false, false}, {-1, true, true},
                          {-999, false, true},  {-1000, true, true}, {0, true, false},    {999, false, false}};
    for (const Step &s : steps) {
        TIMER_SetValue(0, s.value);
        // The dirty flag must be read between the event and GUI_RefreshScreen: the refresh draws
        // the box and clears the flag, so each step starts clean.
        PAGE_Event();
        EXPECT_EQ(dirty(0), s.redrawn) << s.value;
        EXPECT_TRUE(same(desc(0), Display.font[s.negative ? STYLE_SMALLBOXNEG : STYLE_SMALLBOX])) << s.value;
        GUI_RefreshScreen();
    }
}

TEST_F(MainPage, RightStartsTheTimersAndLeftResetsThem)
{
    Model.timer[0].type = TIMER_COUNTDOWN;
    Model.timer[0].timer = 2;
    // Loads the start value from the type and time set just above, so the box first shows 2
    // seconds.
    TIMER_Reset(0);
    put(0, ELEM_BIGBOX, 40, 15, 3);
    open_page(PAGEID_MAIN);
    EXPECT_EQ(text_at(0), "00:02");
    press(BUT_RIGHT);
    // Three seconds on a two-second countdown leave -1, shown as "-00:01" in the negative font.
    // TIMER_Update has to run first, as the page event shows what the timer holds by then.
    set_clock(now + 3000);
    TIMER_Update();
    page_event();
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
    EXPECT_EQ(text_at(0), "-00:01");
    EXPECT_TRUE(same(desc(0), Display.font[STYLE_BIGBOXNEG]));
    press(BUT_LEFT);
    page_event();
    EXPECT_EQ(text_at(0), "00:02");
    EXPECT_TRUE(same(desc(0), Display.font[STYLE_BIGBOX]));
    // If LEFT had reset the value but left the timer running, these three seconds would show again
    // as "-00:01".
    set_clock(now + 3000);
    TIMER_Update();
    page_event();
    EXPECT_EQ(text_at(0), "00:02") << "reset stops the timer";
}

TEST_F(MainPage, TelemetryBoxIsNegativeWhileNothingArrives)
{
    put(0, ELEM_SMALLBOX, 40, 15, MAINPAGE_BOX_TELEM);
    open_page(PAGEID_MAIN);
    // SetUp has made the telemetry stale, so the box must start in the negative font.
    page_event();
    EXPECT_TRUE(same(desc(0), Display.font[STYLE_SMALLBOXNEG]));
    // The voltage is in tenths, 84 being 8.4 V. As it is written straight into the struct, it must
    // also be marked as updated, or the box would go on treating it as stale.
    Telemetry.p.vodu.volt[0] = 84;
    TELEMETRY_SetUpdated(TELEM_VODU_VOLT1);
    page_event();
    EXPECT_TRUE(same(desc(0), Display.font[STYLE_SMALLBOX]));
    EXPECT_EQ(text_at(0), "8.4V");
}

TEST_F(MainPage, ChannelBoxShowsWholePercentsAndRedrawsOnlyWhenOneChanges)
{
    // SetUp zeroed the limits with the rest of the model, so the channel gets its defaults before
    // its value is shown.
    MIXER_SetDefaultLimit(&Model.limits[0]);
    volatile s16 *raw = MIXER_GetInputs();
    // Channel values follow the inputs in the array, so this is the first channel; 10000 stands
    // for 100%.
    raw[NUM_INPUTS + 1] = 10000;
    put(0, ELEM_SMALLBOX, 40, 15, MAINPAGE_BOX_CHANNEL);
    open_page(PAGEID_MAIN);
    EXPECT_EQ(text_at(0), "100%");
    struct Step {
        s16 raw;
        bool redrawn;
        const char *text;
    };
    // Hundredths are dropped, not rounded: 10050 remains 100, 9950 becomes 99, and 9901 is still
    // 99, so no redraw. Shorter values are padded to four characters.
    const Step steps[] = {{10050, false, "100%"}, {9950, true, " 99%"}, {9901, false, " 99%"}, {-500, true, " -5%"}};
    for (const Step &s : steps) {
        raw[NUM_INPUTS + 1] = s.raw;
        PAGE_Event();
        EXPECT_EQ(dirty(0), s.redrawn) << s.raw;
        GUI_RefreshScreen();
        EXPECT_EQ(text_at(0), s.text);
    }
}

TEST_F(MainPage, BatteryReadOut)
{
    struct Case {
        int mv;
        const char *text;
    };
    char str[16];
    // Readings up to 1000 mV give an empty text. Above that the last digit is cut, 7409 giving
    // 7.40, and values below 10 V get a leading space to keep the width.
    for (const Case &c : {Case{0, ""}, Case{1000, ""}, Case{1001, " 1.00V"}, Case{7409, " 7.40V"},
                          Case{9000, " 9.00V"}, Case{12345, "12.34V"}})
        EXPECT_STREQ(MAINPAGE_BatteryText(str, sizeof str, c.mv), c.text) << c.mv;
    struct Step {
        int shown, reading;
        bool changed;
    };
    // A rise counts from 20 mV, so 7419 is ignored and 7420 is not. A fall counts as soon as the
    // shown hundredth is wrong: 7399 would read 7.39. This keeps a reading that wavers just above
    // a step from redrawing the box.
    for (const Step &s : {Step{7400, 7410, false}, Step{7400, 7419, false}, Step{7400, 7420, true},
                          Step{7400, 7390, true}, Step{7400, 7405, false}, Step{7400, 7399, true}})
        EXPECT_EQ(MAINPAGE_BatteryChanged(s.shown, s.reading), s.changed) << s.shown << " -> " << s.reading;
}

TEST_F(MainPage, BatteryBelowTheAlarmBlinksFromTheNextCheck)
{
    put(0, ELEM_BATTERY, 102, 1);
    Transmitter.batt_alarm = 9500; /* the handset reads 9000 mV */
    // A copy, not a reference, so that the last check can tell whether blinking altered the shared
    // theme entry instead of the element's own description.
    const LabelDesc micro = Display.font[STYLE_MICRO];
    open_page(PAGEID_MAIN);
    EXPECT_EQ(desc(0).style, micro.style);
    set_clock(now + 1900);
    page_event();
    EXPECT_EQ(desc(0).style, micro.style) << "checked every 2 s only";
    // Adds to the 1900 ms above: 2100 ms since opening, just past the 2 s check.
    set_clock(now + 200);
    page_event();
    EXPECT_EQ(desc(0).style, LABEL_BLINK);
    EXPECT_TRUE(same(Display.font[STYLE_MICRO], micro)) << "the theme is left as it was";
    EXPECT_EQ(text_at(0), " 9.00V");
}

TEST_F(MainPage, ToggleOnAThreePositionSwitchShowsTheFirstPositionWithAnIcon)
{
    /* input 15 is the first of a three-position switch's inputs */
    ASSERT_EQ(INPUT_SwitchPos(15), 0);
    ASSERT_EQ(INPUT_NumSwitchPos(15), 3);
    // Icons 4, none and 6 for the three positions. An icon is 32 / 4 = 8 columns wide in the
    // picture, so the offsets below are 4 * 8 = 32 and 6 * 8 = 48, and the middle position hides
    // the widget.
    put(0, ELEM_TOGGLE, 10, 16, 15, 4, 0, 6);
    volatile s16 *raw = MIXER_GetInputs();
    open_page(PAGEID_MAIN);
    struct Step {
        int pos;
        bool shown;
        u16 x_off;
    };
    for (const Step &s : {Step{0, true, 32}, Step{1, false, 0}, Step{2, true, 48}}) {
        // One input per position: the current one is high and the others low.
        for (int j = 0; j < 3; j++)
            raw[15 + j] = j == s.pos ? 10000 : -10000;
        page_event();
        EXPECT_EQ(GUI_IsHidden(elem_obj(0)), !s.shown) << s.pos;
        if (s.shown) {
            EXPECT_EQ(gui_objs.u.mainpage.elem[0].img.x_off, s.x_off) << s.pos;
        }
    }
}

TEST_F(MainPage, ToggleOnATwoPositionSwitchNeverReadsTheNextSwitch)
{
    const u8 first = 7;
    ASSERT_EQ(INPUT_NumSwitchPos(first), 2);
    // Neither real position has an icon, but the unused third one has 5. Reading a third input
    // would find the next switch's high value and show that icon, so a hidden widget proves that
    // reading stops at two.
    put(0, ELEM_TOGGLE, 10, 16, first, 0, 0, 5);
    volatile s16 *raw = MIXER_GetInputs();
    raw[first] = -10000;
    raw[first + 1] = -10000;
    raw[first + 2] = 10000; /* the next switch's first position */
    open_page(PAGEID_MAIN);
    page_event();
    EXPECT_TRUE(GUI_IsHidden(elem_obj(0)));
}

TEST_F(MainPage, EnterOpensTheMenuAndLongUpWithNoQuickPagesStays)
{
    put(0, ELEM_BATTERY, 102, 1);
    open_page(PAGEID_MAIN);
    // The zeroed model has no quick pages, so the long UP has nowhere to go and the main page must
    // stay.
    long_press(BUT_UP);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
    press(BUT_ENTER);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
