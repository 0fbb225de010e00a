/* The switch assignment page: its rows, whole switches only, ENTER writing
   the switches into the mixers and the throttle hold, EXIT storing nothing. */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "golden.h"
#include "inputs.h"
#include "std_edit_fixture.h"

namespace {

// Checks the page that assigns a whole switch to each function: flight mode, throttle hold, gyro
// and the three dual rates. Key presses change only the page's own choice; ENTER carries it into
// mapped_std_channels, the mixers and the throttle safety switch, while EXIT drops it. Most tests
// therefore compare the model before and after ENTER. The constants number switch positions: a
// mixer for a later position uses the first position plus 1 or 2, and SOURCE_INVERTED makes a
// source active away from its position.
constexpr u8 AIL_DR0 = 11, AIL_DR1 = 12, GEAR0 = 13, MIX0 = 15, FMODE0 = 18;

class StdSwitches : public StdEditTest {
protected:
    void SetUp() override
    {
        StdEditTest::SetUp();
        use_page(PAGEID_SWITCHASSIGN, PAGE_SwitchAssignInit, nullptr, nullptr);
    }

    /* Focuses the switch of function f by moving down from the first row. */
    void go_to_row(int f)
    {
        // Starting from the top makes the result independent of the earlier focus. Moving by keys
        // also scrolls the list, so lower rows are on screen when they are read.
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.stdswitch.scrollable, 0, 0));
        for (int i = 0; i < f; i++)
            press(BUT_DOWN);
        GUI_RefreshScreen();
    }
    // Switch of every mixer on channel ch, in mixer order. The order matters: the tests expect the
    // default mode first and the pitch hold last.
    static std::vector<u8> switches_of(int ch)
    {
        struct Mixer *m[4];
        const int n = mixers_of(ch, m);
        std::vector<u8> v;
        for (int i = 0; i < n; i++)
            v.push_back(m[i]->sw);
        return v;
    }
    static int throttle() { return mapped_std_channels.throttle; }
    static int pitch() { return mapped_std_channels.pitch; }
};

TEST_F(StdSwitches, RowsShowTheModelsSwitches)
{
    open_page(PAGEID_SWITCHASSIGN);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_switches.txt"));
    // Both lists follow the order of the SWITCHFUNC values, which is also the row order on the
    // page.
    const char *labels[] = {"Fly mode", "Thr hold", "Gyro sense", "D/R&Exp -AIL", "D/R&Exp -ELE", "D/R&Exp -RUD"};
    const char *values[] = {"FMODE", "GEAR", "MIX", "AIL DR", "ELE DR", "RUD DR"};
    for (int f = 0; f < SWITCHFUNC_LAST; f++) {
        go_to_row(f);
        EXPECT_EQ(SCREEN_RowTexts(f), (std::vector<std::string>{labels[f], values[f]})) << f << "\n" << SCREEN_Describe();
        EXPECT_EQ(SCREEN_SelectedText(), values[f]);
    }
    /* read from the model, each as the first position of its switch */
    const std::array<u8, SWITCHFUNC_LAST> expected = {FMODE0, GEAR0, MIX0, AIL_DR0, 9, 7};
    for (int f = 0; f < SWITCHFUNC_LAST; f++)
        EXPECT_EQ(INPUT_GetFirstSwitch(mapped_std_channels.switches[f]), expected[f]) << f;
}

TEST_F(StdSwitches, SelectorStepsOverWholeSwitches)
{
    open_page(PAGEID_SWITCHASSIGN);
    go_to_row(SWITCHFUNC_FLYMODE);
    std::vector<std::string> seen;
    // FMODE is the last choice, with five others to its left, so the sixth press stays on RUD DR.
    // The way back has the same surplus press at FMODE.
    for (int i = 0; i < 6; i++) {
        press(BUT_LEFT);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"MIX", "GEAR", "AIL DR", "ELE DR", "RUD DR", "RUD DR"}));
    seen.clear();
    for (int i = 0; i < 6; i++) {
        press(BUT_RIGHT);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ELE DR", "AIL DR", "GEAR", "MIX", "FMODE", "FMODE"}));
    EXPECT_EQ(INPUT_GetFirstSwitch(mapped_std_channels.switches[SWITCHFUNC_FLYMODE]), FMODE0)
        << "nothing stored before ENTER";
}

TEST_F(StdSwitches, TwoPositionFlightModeSwitchAfterEnter)
{
    // The template's three flight modes give the throttle three mixers; the test needs that third
    // one to see it disappear.
    ASSERT_EQ(switches_of(throttle()).size(), 3u);
    open_page(PAGEID_SWITCHASSIGN);
    go_to_row(SWITCHFUNC_FLYMODE);
    // FMODE to MIX to GEAR to AIL DR, the first switch on the way with two positions other than
    // the hold switch.
    keys(BUT_LEFT, 3);
    ASSERT_EQ(SCREEN_SelectedText(), "AIL DR");
    EXPECT_EQ(switches_of(throttle()).size(), 3u) << "not before ENTER";
    press(BUT_ENTER);
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_FLYMODE], AIL_DR0);
    // Mode 0 is the default and has no switch, mode 1 uses the second position of AIL DR, and the
    // mixer for a third mode is gone.
    EXPECT_EQ(switches_of(throttle()), (std::vector<u8>{0, AIL_DR1}));
    /* the pitch channel keeps its hold mixer last */
    EXPECT_EQ(switches_of(pitch()), (std::vector<u8>{0, AIL_DR1, GEAR0 | SOURCE_INVERTED}));
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_SWITCHASSIGN) << "ENTER stays on the page";
    /* a three-position switch afterwards makes the third mode again */
    press(BUT_RIGHT);
    // Two steps right from AIL DR pass GEAR and reach MIX.
    press(BUT_RIGHT);
    ASSERT_EQ(SCREEN_SelectedText(), "MIX");
    // A long press of ENTER has to store just as a short one does.
    long_press(BUT_ENTER);
    // The third mixer is created again, and the modes now use positions 16 and 17; on pitch it
    // goes in before the hold mixer.
    EXPECT_EQ(switches_of(throttle()), (std::vector<u8>{0, MIX0 + 1, MIX0 + 2}));
    EXPECT_EQ(switches_of(pitch()), (std::vector<u8>{0, MIX0 + 1, MIX0 + 2, GEAR0 | SOURCE_INVERTED}));
}

TEST_F(StdSwitches, HoldSwitchMovesTheThrottleHold)
{
    struct Case {
        const char *what;
        u8 safetysw;  /* the throttle channel's before */
        u8 expected;
    };
    // An active hold moves from GEAR to MIX and stays inverted. Where the throttle has none, 0
    // must stay 0, as choosing a switch must not turn the hold on.
    const Case cases[] = {
        {"hold set", GEAR0 | SOURCE_INVERTED, MIX0 | SOURCE_INVERTED},
        {"no hold", 0, 0},
    };
    for (const Case &c : cases) {
        // Set before opening, so that the page and the later ENTER work on this case's hold state.
        Model.limits[throttle()].safetysw = c.safetysw;
        open_page(PAGEID_SWITCHASSIGN);
        go_to_row(SWITCHFUNC_HOLD);
        press(BUT_RIGHT);
        ASSERT_EQ(SCREEN_SelectedText(), "MIX") << c.what;
        EXPECT_EQ(Model.limits[throttle()].safetysw, c.safetysw) << c.what << ": not before ENTER";
        press(BUT_ENTER);
        EXPECT_EQ(Model.limits[throttle()].safetysw, c.expected) << c.what;
        // Only the switch moves; the hold position keeps its value.
        EXPECT_EQ(Model.limits[throttle()].safetyval, -110) << c.what;
        // The pitch hold mixer follows the new switch in both cases, even when the throttle itself
        // has no hold.
        EXPECT_EQ(switches_of(pitch()).back(), MIX0 | SOURCE_INVERTED) << c.what << ": the pitch hold mixer";
        /* back to the template's hold switch for the next case */
        press(BUT_LEFT);
        // The step back to GEAR has to be stored too, or the next pass would open on MIX and its
        // step right would not start from GEAR.
        press(BUT_ENTER);
    }
}

TEST_F(StdSwitches, ExitLeavesWithoutStoring)
{
    // Taken as copies before any key, so they can be compared after the page has closed.
    const std::vector<u8> throttle_before = switches_of(throttle());
    const u8 hold_before = Model.limits[throttle()].safetysw;
    open_page(PAGEID_SWITCHASSIGN);
    go_to_row(SWITCHFUNC_FLYMODE);
    // Two rows are changed before leaving, one that would rewrite mixers and one that would
    // rewrite the throttle safety switch.
    keys(BUT_LEFT, 3);
    go_to_row(SWITCHFUNC_HOLD);
    press(BUT_RIGHT);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    EXPECT_EQ(switches_of(throttle()), throttle_before);
    EXPECT_EQ(Model.limits[throttle()].safetysw, hold_before);
    EXPECT_EQ(INPUT_GetFirstSwitch(mapped_std_channels.switches[SWITCHFUNC_FLYMODE]), FMODE0);
    /* the page shows the model's switches again, not the discarded choices */
    open_page(PAGEID_SWITCHASSIGN);
    // Opening again must read the model anew; choices kept from the last visit would show AIL DR
    // and MIX here.
    EXPECT_EQ(SCREEN_RowTexts(0)[1], "FMODE");
    EXPECT_EQ(SCREEN_RowTexts(1)[1], "GEAR");
}

} // namespace
