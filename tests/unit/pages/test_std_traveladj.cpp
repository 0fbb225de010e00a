/* The travel adjust page: Down and Up of every output channel, the travel
   limits widened past 150, Down following Up, the channel read-out at the
   stick's ends, the focused row kept across visits, and EXIT. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "std_fixture.h"

namespace {

// Drives the page that edits a channel's two travel scales and checks an edit in the model's
// limits, in the row texts and, in one test, in the mixed channel output. A test stores the
// limits, opens the page, walks the focus by key presses and then edits. The page remembers its
// focused row between visits while the walk counts from the top, so that row is shared state: the
// fixture clears it around each test, and open_at_top clears it between the cases of a table.
constexpr int RUD_CH = 3;   /* channel 4: the rudder rates */
constexpr int AUX3_CH = 7;  /* channel 8 */
constexpr int STICK_FULL = 10;
constexpr int STICK_LOW = 0;

class StdTravelAdj : public StdPageTest {
protected:
    void SetUp() override
    {
        StdPageTest::SetUp();
        PAGE_TravelAdjResetPosition();
        use_page(PAGEID_TRAVELADJ, PAGE_TravelAdjInit, nullptr, PAGE_TravelAdjExit);
        HEADLESS_HandsetAtRest();
    }
    void TearDown() override
    {
        PAGE_TravelAdjResetPosition();
        StdPageTest::TearDown();
    }

    /* Opens the page from the menu on its first row (a page opened again
       would keep the row focused when it was left). */
    void open_at_top()
    {
        // Leaving for the menu comes first: the page keeps its row on being left, so a reset made
        // while it is still open could be undone.
        open_page(PAGEID_MENU);
        PAGE_TravelAdjResetPosition();
        open_page(PAGEID_TRAVELADJ);
    }
    /* Walks the focus to channel ch's Down (col 0) or Up (col 1) selector. */
    void focus(int ch, int col)
    {
        // Each channel has two selectors, Down before Up, so the count is right only when the
        // focus starts on channel 1's Down: channel 4's Up is 2 * 3 + 1 = 7 presses away.
        for (int i = 0; i < 2 * ch + col; i++)
            press(BUT_DOWN);
        ASSERT_NE(SCREEN_Selected(), nullptr);
        ASSERT_EQ(SCREEN_Selected()->row, ch) << SCREEN_Describe();
        ASSERT_EQ(SCREEN_Selected()->box.x, col ? 88 : 50) << SCREEN_Describe();
    }
    // max goes with Up and min with Down. A down of 0 is no zero scale but makes Down follow Up.
    static void set_limit(int ch, u8 up, u8 down, u8 max, u8 min)
    {
        struct Limit &l = Model.limits[ch];
        l.servoscale = up;
        l.servoscale_neg = down;
        l.max = max;
        l.min = min;
    }
};

TEST_F(StdTravelAdj, RowsShowDownAndUpOfEveryChannel)
{
    set_limit(1, 120, 0, 150, 150);
    set_limit(2, 90, 110, 150, 150);
    open_page(PAGEID_TRAVELADJ);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_traveladj.txt"));
    ASSERT_NE(SCREEN_Find("Down"), nullptr);
    EXPECT_EQ(SCREEN_Find("Down")->box.x, 52);
    ASSERT_NE(SCREEN_Find("Up"), nullptr);
    EXPECT_EQ(SCREEN_Find("Up")->box.x, 90);
    EXPECT_EQ(SCREEN_RowTexts(0), (std::vector<std::string>{"1-ELE", "-100", "+100"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (std::vector<std::string>{"2-AIL", "-120", "+120"})) << "Down follows Up";
    EXPECT_EQ(SCREEN_RowTexts(2), (std::vector<std::string>{"3-THR", "-110", "+90"}));
    EXPECT_EQ(SCREEN_SelectedText(), "-100") << "channel 1's Down first";
    // Fifteen presses reach the last selector, so that one more has to wrap round.
    focus(AUX3_CH, 1);
    EXPECT_EQ(SCREEN_RowTexts(AUX3_CH), (std::vector<std::string>{"8-AUX3", "-100", "+100"}));
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_Selected()->row, 0) << "one row per channel, then round again\n" << SCREEN_Describe();
}

TEST_F(StdTravelAdj, UpSetsTheScaleAndWidensMax)
{
    struct Case {
        const char *what;
        u8 up, down, max;
        int key, count;
        bool held;
        u8 want_up, want_down, want_max;
        const char *text;
    };
    // A held step is worth 5 and a short one 1. max is the larger of 150 and Up: 160 less three
    // held steps is 145, with max back at 150. In the fifth case Down is following (0), so moving
    // Up to 101 stores the old 100 in Down to keep it where it was.
    const Case cases[] = {
        {"Up 160 raises max to 160", 150, 100, 150, BUT_RIGHT, 2, true, 160, 100, 160, "+160"},
        {"Up 120 leaves max at 150", 100, 100, 150, BUT_RIGHT, 4, true, 120, 100, 150, "+120"},
        {"back under 150 narrows max to 150", 160, 100, 160, BUT_LEFT, 3, true, 145, 100, 150, "+145"},
        {"Up 151 raises max to 151", 150, 90, 150, BUT_RIGHT, 1, false, 151, 90, 151, "+151"},
        {"a following Down keeps the old Up", 100, 0, 150, BUT_RIGHT, 1, false, 101, 100, 150, "+101"},
        {"top", 174, 100, 174, BUT_RIGHT, 1, true, 175, 100, 175, "+175"},
        {"bottom", 1, 100, 150, BUT_LEFT, 1, false, 1, 100, 150, "+1"},
    };
    for (const Case &c : cases) {
        set_limit(RUD_CH, c.up, c.down, c.max, 150);
        open_at_top();
        focus(RUD_CH, 1);
        const std::string down_before = SCREEN_RowTexts(RUD_CH).at(1);
        keys(c.key, c.count, c.held);
        const struct Limit &l = Model.limits[RUD_CH];
        EXPECT_EQ(l.servoscale, c.want_up) << c.what;
        EXPECT_EQ(l.servoscale_neg, c.want_down) << c.what;
        EXPECT_EQ(l.max, c.want_max) << c.what;
        EXPECT_EQ(l.min, 150) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), c.text) << c.what;
        EXPECT_EQ(SCREEN_RowTexts(RUD_CH).at(1), down_before) << c.what << ": Down does not move";
    }
}

TEST_F(StdTravelAdj, DownSetsTheNegativeScaleAndFollowsUpWhenEqual)
{
    struct Case {
        const char *what;
        u8 up, down, min;
        int key, count;
        bool held;
        u8 want_down, want_min;
        const char *text;
    };
    // LEFT raises the magnitude and RIGHT lowers it. Landing on Up's value stores 0 from either
    // side: 121 - 1 and 115 + 5 both meet 120. A following Down starts from Up's value, so 100
    // becomes 101.
    const Case cases[] = {
        {"following Down leaves Up", 100, 0, 150, BUT_LEFT, 1, false, 101, 150, "-101"},
        {"a magnitude equal to Up stores 0", 120, 121, 150, BUT_RIGHT, 1, false, 0, 150, "-120"},
        {"equal to Up from below", 120, 115, 150, BUT_LEFT, 1, true, 0, 150, "-120"},
        {"past 150 widens min", 120, 150, 150, BUT_LEFT, 2, true, 160, 160, "-160"},
        {"back under 150 narrows min", 100, 155, 155, BUT_RIGHT, 2, true, 145, 150, "-145"},
        {"bottom", 100, 172, 172, BUT_LEFT, 1, true, 175, 175, "-175"},
        {"top", 100, 1, 150, BUT_RIGHT, 1, false, 1, 150, "-1"},
    };
    for (const Case &c : cases) {
        set_limit(RUD_CH, c.up, c.down, 150, c.min);
        open_at_top();
        focus(RUD_CH, 0);
        keys(c.key, c.count, c.held);
        const struct Limit &l = Model.limits[RUD_CH];
        EXPECT_EQ(l.servoscale, c.up) << c.what;
        EXPECT_EQ(l.servoscale_neg, c.want_down) << c.what;
        EXPECT_EQ(l.min, c.want_min) << c.what;
        EXPECT_EQ(l.max, 150) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), c.text) << c.what;
    }
}

TEST_F(StdTravelAdj, TheScalesReachTheChannelAtTheNextPass)
{
    Transmitter.mode = MODE_1;  /* Gui.rudder is the rudder stick */
    set_limit(RUD_CH, 100, 0, 150, 150);
    // An edit shows in Channels only after a mixer pass, so each reading runs one.
    auto at = [](int stick) {
        Gui.rudder = stick;
        MIXER_CalcChannels();
        return Channels[RUD_CH];
    };
    // Both ends are measured at scale 100 as the base of the later ratios. The ASSERTs are needed
    // because a channel stuck at 0 would satisfy any ratio.
    const s16 full = at(STICK_FULL);
    const s16 low = at(STICK_LOW);
    ASSERT_GT(full, 9000) << "the rudder reaches the channel";
    ASSERT_LT(low, -9000);
    open_at_top();
    focus(RUD_CH, 1);
    // Four held steps of 5. Down stops following here and is stored as 100, which is why the low
    // end must not move.
    keys(BUT_RIGHT, 4, true);  /* Up 120 */
    EXPECT_EQ(at(STICK_FULL), full * 120 / 100);
    EXPECT_EQ(at(STICK_LOW), low) << "Down stayed at 100";
    // One selector back from Up is the same channel's Down.
    press(BUT_UP);
    keys(BUT_LEFT, 10, true);  /* Down 150 */
    EXPECT_EQ(at(STICK_LOW), low * 150 / 100);
    EXPECT_EQ(at(STICK_FULL), full * 120 / 100);
}

TEST_F(StdTravelAdj, TheFocusedRowIsKeptWhenThePageIsLeft)
{
    open_page(PAGEID_TRAVELADJ);
    // Neither the first row nor the first column, so losing either one would show.
    focus(5, 1);
    press(BUT_EXIT);
    ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open_page(PAGEID_TRAVELADJ);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->row, 5) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_Selected()->box.x, 88) << "Up of channel 6";
    EXPECT_EQ(SCREEN_RowTexts(5).at(0), "6-PIT");
    press(BUT_RIGHT);
    EXPECT_EQ(Model.limits[5].servoscale, 101) << "the kept focus edits channel 6";
}

TEST_F(StdTravelAdj, ExitGoesBackToTheMenu)
{
    open_page(PAGEID_TRAVELADJ);
    press(BUT_DOWN);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
