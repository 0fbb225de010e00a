/* The timer pages: the lines shown and selectable by timer type and mixer
   mode, each line's effect on the model's timers and the reset on a change,
   the reset question, the permanent timer's Set/Add arithmetic, its limit,
   EXIT storing the value, the kept position; two pictures, and the picture
   right after a type change. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "golden.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "page_fixture.h"
#include "pages/common/_dialogs.h"
#include "screen_model.h"
#include "timer.h"

namespace {

// Exercises the timers page, the page that sets a permanent timer, and the reset dialog between
// them. Two copies of a timer matter throughout: the settings in Model.timer, and the running
// value read by TIMER_GetValue in milliseconds. Writing the model directly does not move the
// running value, so tests call TIMER_Reset after such a write when they depend on it. Keys then
// edit through the widgets, and the checks compare model, running value and screen. The list
// position, the throttle mapping and the timers outlive a page, so the fixture sets them up and
// puts them back.
constexpr u8 THROTTLE_CH_SRC = NUM_INPUTS + 1 + 2; /* output channel 3 */

/* Four stopwatches without switches in an advanced model; the list at its
   first widget. At the end the timers start again from the kept model. */
class TimerPage : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // The mapping is a global that the tests overwrite, so a raw copy is kept for TearDown.
        memcpy(&saved_mapping_, &mapped_std_channels, sizeof saved_mapping_);
        // All zeros means stopwatch, no sources and no start time, the state the tests assume for
        // timers they do not set.
        memset(Model.timer, 0, sizeof Model.timer);
        Model.mixer_mode = MIXER_ADVANCED;
        // Counted from 0, this is output channel 3. It has to agree with THROTTLE_CH_SRC, where
        // source 0 is none, the inputs follow, and NUM_INPUTS + 1 is the first channel.
        mapped_std_channels.throttle = 2;
        PAGE_TimerResetPosition();
        // Comes after the model is cleared, so that the running timers start from the cleared
        // settings.
        TIMER_Init();
    }

    void TearDown() override
    {
        PageTest::TearDown();
        PAGE_TimerResetPosition();
        memcpy(&mapped_std_channels, &saved_mapping_, sizeof saved_mapping_);
        // The globals have to be back before TIMER_Init, or the timers would start from the
        // settings the test left behind.
        saved_globals_.restore();
        TIMER_Init();
    }

    /* The timers page as on a first visit: at its first widget. */
    void open_fresh()
    {
        // Going to the menu first makes the timers page store its position, which the reset then
        // discards; in the other order the old position could return.
        open_page(PAGEID_MENU);
        PAGE_TimerResetPosition();
        open_page(PAGEID_TIMER);
    }

    static guiScrollable &list() { return gui_objs.u.timer.scrollable; }
    static auto &set() { return gui_objs.u.settimer; }

    /* Shows timer t and focuses its widget of column col (0 type, 1 source,
       2 reset switch, 3 permanent value, 4 start, 5 Set to). */
    static void focus(int t, int col)
    {
        // The returned widget is valid for the row just shown, so it is fetched anew for each
        // focus. A failed ASSERT ends only this helper and the calling test runs on.
        guiObject_t *obj = GUI_ShowScrollableRowCol(&list(), t, col);
        ASSERT_NE(obj, nullptr);
        GUI_SetSelected(obj);
        GUI_RefreshScreen();
    }
    // For widgets outside the list, such as those of the page that sets a permanent timer, which
    // are passed by their header.
    static void focus(guiObject_t *obj)
    {
        GUI_SetSelected(obj);
        GUI_RefreshScreen();
    }
    /* The texts of timer t's shown widgets, top to bottom, and of those that
       can be selected. */
    static std::vector<std::string> shown(int t, bool selectable_only = false)
    {
        // Widgets of lines that do not apply to the type can stay in the row as hidden ones, so
        // they are filtered out here.
        std::vector<std::string> v;
        for (const ScreenObject &o : SCREEN_Row(t))
            if (!o.hidden && (!selectable_only || o.selectable))
                v.push_back(o.text);
        return v;
    }
    /* The line (0-3) of the shown widget with this text in timer t. */
    static int line_of(int t, const std::string &text)
    {
        for (const ScreenObject &o : SCREEN_Row(t))
            if (!o.hidden && o.text == text)
                return (o.box.y - 13) / 13;
        return -1;
    }

    MappedSimpleChannels saved_mapping_;
};

TEST_F(TimerPage, LinesShownAndSelectableByTypeAndMixerMode)
{
    using V = std::vector<std::string>;
    struct Case {
        TimerType type;
        MixerMode mode;
        V shown;
        V selectable;
        int start_line;  /* -1: no Start line */
    };
    const std::vector<Case> cases = {
        {TIMER_STOPWATCH, MIXER_ADVANCED, {"Timer1", "stopwatch", "Switch", "None", "Reset sw", "None"},
         {"stopwatch", "None", "None"}, -1},
        {TIMER_STOPWATCH_PROP, MIXER_ADVANCED, {"Timer1", "stop-prop", "Control", "None", "Reset sw", "None"},
         {"stop-prop", "None", "None"}, -1},
        {TIMER_COUNTDOWN, MIXER_ADVANCED,
         {"Timer1", "countdown", "Switch", "None", "Reset sw", "None", "Start", "01:30"},
         {"countdown", "None", "None", "01:30"}, 3},
        {TIMER_COUNTDOWN_PROP, MIXER_ADVANCED,
         {"Timer1", "cntdn-prop", "Control", "None", "Reset sw", "None", "Start", "01:30"},
         {"cntdn-prop", "None", "None", "01:30"}, 3},
        {TIMER_PERMANENT, MIXER_ADVANCED, {"Timer1", "permanent", "Switch", "None", "Reset", "01:02:03", "Set to"},
         {"permanent", "None", "01:02:03", "Set to"}, -1},
        {TIMER_STOPWATCH, MIXER_STANDARD, {"Timer1", "stopwatch", "Switch", "None"}, {"stopwatch", "None"}, -1},
        {TIMER_COUNTDOWN, MIXER_STANDARD, {"Timer1", "countdown", "Switch", "None", "Start", "01:30"},
         {"countdown", "None", "01:30"}, 2},
        {TIMER_COUNTDOWN_PROP, MIXER_STANDARD, {"Timer1", "cntdn-prop", "Control", "None", "Start", "01:30"},
         {"cntdn-prop", "None", "01:30"}, 2},
        {TIMER_PERMANENT, MIXER_STANDARD, {"Timer1", "permanent", "Switch", "None", "Reset", "01:02:03", "Set to"},
         {"permanent", "None", "01:02:03", "Set to"}, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
        Model.mixer_mode = c.mode;
        // Both the 90 s start time and the 3723000 ms stored value (1 h 2 min 3 s) are given to
        // every type, so what appears depends on the type alone.
        Model.timer[0] = {0, 0, 90, 3723000, c.type};
        // The case before left the focus on timer 2, and a plain open would bring that back.
        open_fresh();
        EXPECT_EQ(shown(0), c.shown) << SCREEN_Describe();
        EXPECT_EQ(shown(0, true), c.selectable);
        EXPECT_EQ(line_of(0, "Start"), c.start_line);
        if (c.type == TIMER_PERMANENT) {
            EXPECT_EQ(line_of(0, "Reset"), 2);
            EXPECT_EQ(line_of(0, "Set to"), 3);
        }
        /* DOWN walks exactly the selectable widgets of the timer, then the next timer */
        for (size_t i = 0; i < c.selectable.size(); i++) {
            // Two selectable widgets can both read "None", so it is the number of presses up to
            // timer 2 that proves none was skipped or added.
            EXPECT_EQ(SCREEN_SelectedText(), c.selectable[i]) << i;
            press(BUT_DOWN);
        }
        EXPECT_EQ(SCREEN_SelectedText(), "stopwatch") << "timer 2's type follows";
        EXPECT_EQ(shown(1).front(), "Timer2");
    }
}

TEST_F(TimerPage, TypeChangesShowTheirLinesAndResetTheTimer)
{
    // The start time is set while the timer is a stopwatch, which ignores it; it first counts when
    // the type becomes countdown.
    Model.timer[0].timer = 60;
    open_page(PAGEID_TIMER);
    EXPECT_EQ(TIMER_GetValue(0), 0);
    press(BUT_RIGHT);  /* stopwatch -> stop-prop */
    EXPECT_EQ(Model.timer[0].type, TIMER_STOPWATCH_PROP);
    EXPECT_EQ(shown(0)[2], "Control");
    press(BUT_RIGHT);
    EXPECT_EQ(Model.timer[0].type, TIMER_COUNTDOWN);
    EXPECT_EQ(TIMER_GetValue(0), 60000) << "reset to its start value";
    EXPECT_EQ(shown(0), (std::vector<std::string>{"Timer1", "countdown", "Switch", "None", "Reset sw", "None",
                                                  "Start", "01:00"}));
    // Two steps would reach the last type; the three extra presses show that RIGHT does not wrap.
    keys(BUT_RIGHT, 5);
    EXPECT_EQ(Model.timer[0].type, TIMER_PERMANENT) << "RIGHT stops at the last type";
    EXPECT_EQ(line_of(0, "Reset sw"), -1);
    EXPECT_EQ(line_of(0, "Start"), -1);
    EXPECT_EQ(line_of(0, "Set to"), 3);
    /* ENTER advances and wraps round */
    Model.timer[0].val = 5000;
    // Unlike RIGHT, ENTER wraps from the last type to the first. The 5000 written just before is
    // not in the running timer yet; it is picked up by the reset when the type becomes permanent
    // again.
    press(BUT_ENTER);
    EXPECT_EQ(Model.timer[0].type, TIMER_STOPWATCH);
    EXPECT_EQ(SCREEN_SelectedText(), "stopwatch");
    EXPECT_EQ(line_of(0, "Set to"), -1);
    EXPECT_EQ(line_of(0, "Reset sw"), 2);
    // Four steps lead from stopwatch through the three types between to permanent, and the stored
    // value has to survive the passage.
    keys(BUT_ENTER, 4);
    EXPECT_EQ(Model.timer[0].type, TIMER_PERMANENT);
    EXPECT_EQ(TIMER_GetValue(0), 5000) << "reset to the stored permanent value";
    EXPECT_EQ(Model.timer[1].type, TIMER_STOPWATCH) << "the other timers keep theirs";
}

TEST_F(TimerPage, SourcesStepKeepTheirInversionAndResetTheTimer)
{
    struct Case {
        const char *name;
        MixerMode mode;
        int col;
        std::vector<u8> after_rights;  /* the source after each RIGHT */
    };
    // Advanced mode steps through the sources one by one. Standard mode offers only none and the
    // throttle channel, so the second RIGHT stays where it is and covers the case without a
    // change.
    const std::vector<Case> cases = {
        {"switch, advanced", MIXER_ADVANCED, 1, {1, 2, 3}},
        {"reset switch, advanced", MIXER_ADVANCED, 2, {1, 2, 3}},
        {"switch, standard: none or the throttle channel", MIXER_STANDARD, 1, {THROTTLE_CH_SRC, THROTTLE_CH_SRC}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Model.mixer_mode = c.mode;
        Model.timer[2] = {0, 0, 20, 0, TIMER_COUNTDOWN};
        // Brings the running value to 20 s, the base for telling a reset from no reset below.
        TIMER_Reset(2);
        open_fresh();
        focus(2, c.col);
        // Refers to the byte that the focused column edits, so the same checks serve the switch
        // and the reset switch.
        u8 &src = c.col == 1 ? Model.timer[2].src : Model.timer[2].resetsrc;
        // ENTER toggles the inversion bit, but with source 0 there is nothing to invert and the
        // byte has to stay 0.
        press(BUT_ENTER);
        EXPECT_EQ(src, 0) << "no inversion without a source";
        for (u8 want : c.after_rights) {
            const u8 before = src;
            const s32 value = TIMER_GetValue(2);
            // Raises the start time without telling the timer. After the first RIGHT the value
            // must be 21000, which only a reset can give. In standard mode the second RIGHT
            // changes nothing, so the start time is 22 s while the value stays 21000.
            Model.timer[2].timer = static_cast<u16>(Model.timer[2].timer + 1);  // seen only through a reset
            press(BUT_RIGHT);
            EXPECT_EQ(src, want);
            if (src != before)
                EXPECT_EQ(TIMER_GetValue(2), Model.timer[2].timer * 1000) << "a change resets the timer";
            else
                EXPECT_EQ(TIMER_GetValue(2), value) << "no change, no reset";
        }
        press(BUT_ENTER);
        EXPECT_EQ(src, c.after_rights.back() | SOURCE_INVERTED);
        EXPECT_EQ(SCREEN_SelectedText().substr(0, 1), "!");
        press(BUT_LEFT);
        // One step down is 3 - 1 = 2 in advanced mode but none in standard mode. The inversion bit
        // stays set even when the source returns to none.
        const u8 back = c.mode == MIXER_STANDARD ? 0 : c.after_rights.back() - 1;
        EXPECT_EQ(src, back | SOURCE_INVERTED) << "the inversion is kept";
        // The count has to be at least NUM_SOURCES to reach both ends; with more sources than 60
        // it must grow. The mask is needed because the inversion bit is still set.
        keys(BUT_LEFT, 60);
        EXPECT_EQ(src & SOURCE_MASK, 0);
        if (c.mode == MIXER_ADVANCED) {
            keys(BUT_RIGHT, 60);
            EXPECT_EQ(src & SOURCE_MASK, NUM_SOURCES);
        }
    }
}

TEST_F(TimerPage, StartStepsByFiveAndThirtyUpTo5940Seconds)
{
    Model.timer[1] = {0, 0, 0, 0, TIMER_COUNTDOWN};
    TIMER_Reset(1);
    open_page(PAGEID_TIMER);
    focus(1, 4);
    struct Step {
        int button;
        bool held;
        int n;
        u16 want;
        const char *text;
    };
    // The steps build on each other, so their order matters: 3 * 5 = 15, plus 30 is 45, less 20 *
    // 5 stops at 0, plus 250 * 30 = 7500 stops at 5940, less 5 is 5935.
    for (const Step &s : {Step{BUT_RIGHT, false, 3, 15, "00:15"}, Step{BUT_RIGHT, true, 1, 45, "00:45"},
                          Step{BUT_LEFT, false, 20, 0, "00:00"}, Step{BUT_RIGHT, true, 250, 5940, "01:39:00"},
                          Step{BUT_LEFT, false, 1, 5935, "01:38:55"}}) {
        keys(s.button, s.n, s.held);
        EXPECT_EQ(Model.timer[1].timer, s.want);
        EXPECT_EQ(SCREEN_SelectedText(), s.text);
        EXPECT_EQ(TIMER_GetValue(1), s.want * 1000) << "a change resets the timer";
    }
}

TEST_F(TimerPage, ResetQuestionClearsThePermanentValueOnlyOnOk)
{
    // 7200000 ms are two hours.
    Model.timer[3] = {0, 0, 0, 7200000, TIMER_PERMANENT};
    TIMER_Reset(3);
    open_page(PAGEID_TIMER);
    focus(3, 3);
    EXPECT_EQ(SCREEN_SelectedText(), "02:00:00");
    press(BUT_ENTER);
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_PERMTIMER);
    EXPECT_NE(SCREEN_Find("Do you really want\nto reset the\n permanent timer 4?"), nullptr) << SCREEN_Describe();
    // The first EXIT belongs to the dialog: it answers no, and the value and the page both remain.
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(Model.timer[3].val, 7200000u);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TIMER) << "the dialog's EXIT stays on the page";
    // ENTER opens the question again, UP moves to the button that confirms, and the second ENTER
    // presses it. Both the stored and the running value must then be 0.
    press(BUT_ENTER);
    press(BUT_UP);
    press(BUT_ENTER);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(Model.timer[3].val, 0u);
    EXPECT_EQ(TIMER_GetValue(3), 0);
    EXPECT_EQ(SCREEN_SelectedText(), "00:00");
}

TEST_F(TimerPage, PermanentTimerArithmetic)
{
    // Units in milliseconds, as the timer values are.
    constexpr s32 H = 3600000, M = 60000, S = 1000;
    struct Case {
        const char *name;
        s32 old;
        int unit_lefts;  /* from Hour: 1 Minute, 2 Second */
        int amount;
        bool set;
        s32 want;
        const char *text;
    };
    // A sum past TIMER_PERMANENT_MAX becomes 0 and not the remainder: 2 h + 99 h gives 0, not 1 h,
    // while the maximum itself is kept. Amounts stop at 99 for hours and 59 for minutes, so 120
    // counts as 99 and 75 as 59. Set drops the old value: 42 s replaces 5 h.
    const std::vector<Case> cases = {
        {"10 h add 5 h", 10 * H, 0, 5, false, 15 * H, "15:00:00"},
        {"10 h set 5 h", 10 * H, 0, 5, true, 5 * H, "05:00:00"},
        {"2 h add 99 h: past 100 hours", 2 * H, 0, 99, false, 0, "00:00"},
        {"set 99 h, capped amount", 0, 0, 120, true, 99 * H, "99:00:00"},
        {"add 59 min", 30 * S, 1, 75, false, 59 * M + 30 * S, "59:30"},
        {"set 42 s", 5 * H, 2, 42, true, 42 * S, "00:42"},
        {"add up to the wrap limit", TIMER_PERMANENT_MAX - S, 2, 1, false, TIMER_PERMANENT_MAX, "99:59:59"},
        {"add past the wrap limit", TIMER_PERMANENT_MAX, 2, 1, false, 0, "00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Model.timer[1] = {0, 0, 0, static_cast<u32>(c.old), TIMER_PERMANENT};
        // The old value was written to the model only; this loads it into the running timer, which
        // Add starts from.
        TIMER_Reset(1);
        // The argument is the timer's index from 0, so the title names timer 2.
        open_page(PAGEID_SETTIMER, 1);
        ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_SETTIMER);
        EXPECT_NE(SCREEN_Find("Set permanent timer 2"), nullptr) << SCREEN_Describe();
        focus(&set().unit.header);
        EXPECT_EQ(SCREEN_SelectedText(), "Hour");
        // The unit is chosen before the amount, because the amount's upper end depends on it.
        keys(BUT_LEFT, c.unit_lefts);
        focus(&set().amount.header);
        // Short steps give the ones and held steps the tens: 42 takes two short and four held
        // presses.
        keys(BUT_RIGHT, c.amount % 10);
        keys(BUT_RIGHT, c.amount / 10, true);
        focus(&set().addset.header);
        EXPECT_EQ(SCREEN_SelectedText(), "Add");
        if (c.set)
            press(BUT_LEFT);
        EXPECT_EQ(TIMER_GetValue(1), c.old) << "nothing changes before the press";
        press(BUT_ENTER);
        // Relies on the new value's label being the last widget of the walk; a widget added after
        // it on the page would break this check.
        const std::vector<ScreenObject> all = SCREEN_Walk();
        EXPECT_EQ(all.back().text, c.text) << "the new value's label";
        // The model's stored value is checked only after this, as leaving the page is what stores
        // it.
        press(BUT_EXIT);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TIMER);
        EXPECT_EQ(TIMER_GetValue(1), c.want);
        EXPECT_EQ(Model.timer[1].val, static_cast<u32>(c.want));
    }
}

TEST_F(TimerPage, SetToOpensTheSettingAndExitReturnsToIt)
{
    Model.timer[2] = {0, 0, 0, 61000, TIMER_PERMANENT};
    TIMER_Reset(2);
    open_page(PAGEID_TIMER);
    focus(2, 5);
    press(BUT_ENTER);
    ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_SETTIMER);
    EXPECT_NE(SCREEN_Find("Set permanent timer 3"), nullptr) << SCREEN_Describe();
    /* the keys walk unit, amount and Set/Add; the composed time follows the amount */
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "Hour");
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "0");
    // With Hour as the unit, 3 is composed to 03:00:00, but it is not applied until ENTER is
    // pressed on Add.
    keys(BUT_RIGHT, 3);
    EXPECT_NE(SCREEN_Find("03:00:00"), nullptr);
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "Add");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/set_timer.txt"));
    /* leaving without the press keeps the old value */
    long_press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TIMER);
    // The composed three hours were never applied, so the old 61 s must remain in both the model
    // and the running timer.
    EXPECT_EQ(Model.timer[2].val, 61000u);
    EXPECT_EQ(TIMER_GetValue(2), 61000);
    EXPECT_EQ(SCREEN_SelectedText(), "Set to") << "back at the button it left from";
    EXPECT_EQ(shown(2).front(), "Timer3");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/timers_permanent.txt"));
}

TEST_F(TimerPage, ExitGoesToTheMenuAndThePositionIsKept)
{
    open_page(PAGEID_TIMER);
    // Timer 2's source line differs from the first position in both timer and line, so keeping
    // only one of them would fail.
    focus(1, 1);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open_page(PAGEID_TIMER);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->row, 1);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
    EXPECT_EQ(SCREEN_Selected()->box.y, 13 + 13) << "the source line";
    long_press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

/* The lines a type change shows or keeps (the reset switch among them)
   are drawn at once: the screen after the change is the one a full redraw
   gives, from every type, by LEFT, RIGHT and ENTER, in both mixer modes. */
TEST_F(TimerPage, TypeChangeDrawsTheScreenAFullRedrawDraws)
{
    for (MixerMode mode : {MIXER_ADVANCED, MIXER_STANDARD}) {
        // This includes LEFT on the first type and RIGHT on the last, where nothing changes and
        // the picture must still match.
        for (int from = 0; from < TIMER_LAST; from++) {
            for (int button : {BUT_LEFT, BUT_RIGHT, BUT_ENTER}) {
                SCOPED_TRACE(testing::Message() << "mode " << mode << " from " << from << " button " << button);
                Model.mixer_mode = mode;
                Model.timer[0] = {0, 0, 90, 3723000, static_cast<TimerType>(from)};
                // Puts the focus back on timer 1's type, the widget that the next press has to
                // reach.
                open_fresh();
                press(button);
                // The picture has to be taken before GUI_DrawScreen, which draws over the LCD;
                // afterwards any leftover of a hidden line would be gone and the two pictures
                // would agree regardless.
                const std::string after = HEADLESS_LcdPicture();
                GUI_DrawScreen();
                EXPECT_EQ(after, HEADLESS_LcdPicture()) << "after the change:\n" << after << "redrawn:\n"
                                                        << HEADLESS_LcdPicture();
            }
        }
    }
}

} // namespace
