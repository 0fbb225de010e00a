/* The throttle and pitch curve pages: their rows, point edits reaching the
   channel, interpolation, the flight modes, the hold mixer, the validity
   message, the graph following the stick, and EXIT. */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "golden.h"
#include "std_fixture.h"

namespace {

/* Stick positions of the emulated handset run 0..10: value 2000 x pos - 10000. */
constexpr int STICK_CENTRE = 5;
// Switch sources as they are stored in a mixer's sw and in the switch mapping. GEAR0 is the first
// position of the hold switch; the other two serve as a two-position flight-mode switch.
constexpr u8 GEAR0 = 13, AIL_DR0 = 11, AIL_DR1 = 12;

/* Where each point's selector is (points 0-8). */
struct Place {
    int x, y;
};
// Point 0 is the row labelled L, point 4 is M and point 8 is H; point 1 carries the label "2". The
// helpers find selectors and texts by these coordinates, so a change of the page's layout has to
// be repeated here.
constexpr std::array<Place, 9> POINT_AT = {{
    {5, 13}, {5, 35}, {44, 35}, {5, 45}, {25, 25}, {44, 45}, {5, 55}, {44, 55}, {44, 13},
}};

class StdCurves : public StdPageTest {
protected:
    void SetUp() override
    {
        StdPageTest::SetUp();
        use_page(PAGEID_THROCURVES, PAGE_ThroCurvesInit, PAGE_CurvesEvent, nullptr);
        use_page(PAGEID_PITCURVES, PAGE_PitCurvesInit, PAGE_CurvesEvent, nullptr);
        // The editable bits outlive a page, so they would also pass from one test to the next.
        // They are cleared here and again in TearDown.
        PAGE_CurvesResetPoints();
        HEADLESS_HandsetAtRest();
        /* stick mode 1: the throttle input reads Gui.throttle */
        Transmitter.mode = MODE_1;
        // Position 5 gives 2000 x 5 - 10000 = 0, so the throttle channel follows the middle point
        // of its curve.
        Gui.throttle = STICK_CENTRE;
        MIXER_CalcChannels();  /* the inputs the graph marks */
    }
    void TearDown() override
    {
        PAGE_CurvesResetPoints();
        StdPageTest::TearDown();
    }

    static int throttle() { return mapped_std_channels.throttle; }
    static int pitch() { return mapped_std_channels.pitch; }
    // Gives mixer i of the channel, in the order mixers_of finds them, as a pointer into the
    // model. The index must be below the count mixers_of returns, as only that many entries are
    // filled. Fetch the pointer again after the mixers have been stored anew.
    static struct Mixer *mixer(int ch, int i)
    {
        struct Mixer *m[4];
        mixers_of(ch, m);
        return m[i];
    }
    static std::string point_text(int p) { return SCREEN_TextAt(POINT_AT[p].x, POINT_AT[p].y); }
    static std::vector<std::string> shown_points()
    {
        std::vector<std::string> v;
        for (int p = 0; p < 9; p++)
            v.push_back(point_text(p));
        return v;
    }
    /* The selector of point p (its place in the focus order differs). */
    static guiTextSelect *point_selector(int p)
    {
        for (guiTextSelect &s : gui_objs.u.stdcurves.point)
            if (s.header.box.x == POINT_AT[p].x && s.header.box.y == POINT_AT[p].y)
                return &s;
        return nullptr;
    }
    void focus_point(int p)
    {
        // point_selector gives nullptr when no selector sits at the expected place, so a curve
        // page must be open and p must be 0 to 8.
        GUI_SetSelected(&point_selector(p)->header);
        GUI_RefreshScreen();
    }
    void focus_mode()
    {
        GUI_SetSelected(&gui_objs.u.stdcurves.mode.header);
        GUI_RefreshScreen();
    }
    void focus_hold()
    {
        GUI_SetSelected(&gui_objs.u.stdcurves.hold.header);
        GUI_RefreshScreen();
    }
    static void set_points(struct Mixer *m, const std::array<int, 9> &pts)
    {
        // The points are stored as s8, so the values have to fit that type.
        for (int i = 0; i < 9; i++)
            m->curve.points[i] = static_cast<s8>(pts[i]);
    }
    static std::array<int, 9> points_of(const struct Mixer *m)
    {
        std::array<int, 9> v{};
        for (int i = 0; i < 9; i++)
            v[i] = m->curve.points[i];
        return v;
    }
    static s16 channel_after_pass(int ch)
    {
        for (int i = 0; i < 4; i++)
            MIXER_CalcChannels();
        return Channels[ch];
    }
    /* The pitch channel with a two-position flight-mode switch: normal,
       idle up 1 on AIL DR1 and the hold mixer. */
    static void two_position_flight_modes()
    {
        // Only the first position is entered in the mapping; the second is used below as the
        // switch of idle up 1.
        mapped_std_channels.switches[SWITCHFUNC_FLYMODE] = AIL_DR0;
        struct Mixer *m[4];
        ASSERT_EQ(mixers_of(pitch(), m), 4);
        // Copies by value, because m points into the mixers that MIXER_SetMixers is about to
        // replace. Entry 2, idle up 2, is left out, since a two-position switch has no place for
        // it.
        struct Mixer keep[3] = {*m[0], *m[1], *m[3]};
        keep[1].sw = AIL_DR1;
        ASSERT_EQ(MIXER_SetMixers(keep, 3), 1);
    }
};

TEST_F(StdCurves, ThrottleRowsShowTheNormalCurve)
{
    open_page(PAGEID_THROCURVES);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_throttle_curves.txt"));
    std::vector<std::string> texts;
    for (const ScreenObject &o : SCREEN_Walk())
        if (!o.hidden && o.type != XYGraph)
            texts.push_back(o.text);
    // The labels count the points from 1, with L, M and H in place of 1, 5 and 9. So "2" stands
    // before point 1 with its -70, and no "5" appears.
    const std::vector<std::string> expected = {"Mode", "Normal", "L", "-100", "H", "100", "M", "10", "2", "-70",
                                               "3", "-40", "4", "-15", "6", "30", "7", "50", "8", "75"};
    EXPECT_EQ(texts, expected) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_SelectedText(), "Normal");
    ASSERT_NE(graph(), nullptr);
    EXPECT_FALSE(graph()->hidden);
    // The two ends can be edited at once. The seven points between them are locked until ENTER
    // sets their bit.
    for (int p = 0; p < 9; p++)
        EXPECT_EQ(GUI_IsTextSelectEnabled(&point_selector(p)->header) != 0, p == 0 || p == 8)
            << "point " << p << ": only L and H start editable";
}

TEST_F(StdCurves, ThrottleModesFollowTheFlightModeSwitch)
{
    open_page(PAGEID_THROCURVES);
    const char *modes[] = {"Normal", "Idle Up 1", "Idle Up 2", "Idle Up 2"};
    const char *mids[] = {"10", "40", "55", "55"};
    // The last round follows a RIGHT pressed in the last mode, which must stay at "Idle Up 2" and
    // not wrap to "Normal".
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(SCREEN_SelectedText(), modes[i]) << i;
        EXPECT_EQ(point_text(4), mids[i]) << i;
        press(BUT_RIGHT);
    }
    // The mode picks the mixer being edited: index 0 is normal, 1 is idle up 1 and 2 is idle up 2.
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer(throttle(), 2));
    EXPECT_EQ(SCREEN_TextAt(92, 0), "<none>") << "no hold selector on the throttle page";
}

TEST_F(StdCurves, MiddlePointMovesTheThrottleChannelAtMidStick)
{
    open_page(PAGEID_THROCURVES);
    // At mid stick the channel is the middle point times 100, so 10 gives 1000 and the edited 15
    // gives 1500.
    EXPECT_EQ(channel_after_pass(throttle()), 1000) << "the curve's 10 at mid stick";
    focus_point(4);
    // The middle point starts locked, so ENTER has to make it editable before RIGHT can change it.
    press(BUT_ENTER);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(&point_selector(4)->header));
    keys(BUT_RIGHT, 5);
    EXPECT_EQ(point_text(4), "15");
    EXPECT_EQ(mixer(throttle(), 0)->curve.points[4], 15) << "edited in the model";
    EXPECT_EQ(channel_after_pass(throttle()), 1500);
}

TEST_F(StdCurves, PointsNotEditedByHandAreInterpolated)
{
    struct Case {
        const char *what;
        std::array<int, 9> start;
        int toggle;        /* point made editable first, or -1 */
        int edit, key, n;  /* then n presses of key on point edit */
        int untoggle;      /* point whose bit is cleared at the end, or -1 */
        std::array<int, 9> expected;
    };
    // Between two editable points the curve is a straight line, and the offset from the left end
    // is truncated toward zero. From 100 to -99 in 8 steps, point 1 is 100 + (-199 x 1 / 8) = 100
    // - 24 = 76. In the third case the line from -100 to 7 gives point 1 as -100 + 107 / 2 = -47,
    // and a second line runs from 7 to 100.
    const Case cases[] = {
        {"point 4 editable, set to 0", {-100, -70, -40, -15, 10, 30, 50, 75, 100}, 4, 4, BUT_LEFT, 10, -1,
         {-100, -75, -50, -25, 0, 25, 50, 75, 100}},
        {"falling line, truncated", {100, 0, 0, 0, 0, 0, 0, 0, -100}, -1, 8, BUT_RIGHT, 1, -1,
         {100, 76, 51, 26, 1, -24, -49, -74, -99}},
        {"two runs around point 2", {-100, 0, 0, 0, 0, 0, 0, 0, 100}, 2, 2, BUT_RIGHT, 7, -1,
         {-100, -47, 7, 22, 38, 53, 69, 84, 100}},
        {"clearing the bit", {-100, 0, 0, 0, 60, 0, 0, 0, 100}, 4, 4, BUT_RIGHT, 0, 4,
         {-100, -75, -50, -25, 0, 25, 50, 75, 100}},
    };
    for (const Case &c : cases) {
        // A bit left by the case before would keep its point out of the interpolation here.
        PAGE_CurvesResetPoints();
        struct Mixer *m = mixer(throttle(), 0);
        set_points(m, c.start);
        open_page(PAGEID_THROCURVES);
        if (c.toggle >= 0) {
            focus_point(c.toggle);
            press(BUT_ENTER);
        }
        focus_point(c.edit);
        // The count may be 0: the last case changes no value and only sets and clears the bit,
        // after which its 60 is replaced by the 0 of the line from -100 to 100.
        keys(c.key, c.n);
        if (c.untoggle >= 0) {
            focus_point(c.untoggle);
            press(BUT_ENTER);
            EXPECT_FALSE(GUI_IsTextSelectEnabled(&point_selector(c.untoggle)->header)) << c.what;
        }
        EXPECT_EQ(points_of(m), c.expected) << c.what;
        std::vector<std::string> shown;
        for (const int v : c.expected)
            shown.push_back(std::to_string(v));
        // The screen is compared as well as the model, since one edit changes points whose
        // selectors were not touched.
        EXPECT_EQ(shown_points(), shown) << c.what;
    }
}

TEST_F(StdCurves, EditableBitsBelongToEachModeAndArePressedOnlyInTheMiddle)
{
    open_page(PAGEID_THROCURVES);
    focus_point(4);
    press(BUT_ENTER);
    focus_point(0);
    // ENTER on an end point must not clear its bit, because the interpolation needs a fixed value
    // at both ends.
    press(BUT_ENTER);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(&point_selector(0)->header)) << "L stays editable";
    focus_mode();
    press(BUT_RIGHT);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(&point_selector(4)->header)) << "idle up 1 has its own bits";
    press(BUT_LEFT);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(&point_selector(4)->header));
    // The same mode on the other page must not inherit the bit set for the throttle.
    open_page(PAGEID_PITCURVES);
    EXPECT_FALSE(GUI_IsTextSelectEnabled(&point_selector(4)->header)) << "the pitch curve has its own bits";
    open_page(PAGEID_THROCURVES);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(&point_selector(4)->header)) << "kept when the page is left";
}

TEST_F(StdCurves, PitchModesSkipWhatTheSwitchLacks)
{
    struct Case {
        const char *what;
        bool two_positions;
        std::vector<std::string> up, down;
    };
    // The last text of each list is repeated, because a press beyond the end must keep the mode.
    // With two positions RIGHT goes from "Idle Up 1" straight to "Thr hold".
    const Case cases[] = {
        {"three positions", false, {"Normal", "Idle Up 1", "Idle Up 2", "Thr hold", "Thr hold"},
         {"Idle Up 2", "Idle Up 1", "Normal", "Normal"}},
        {"two positions", true, {"Normal", "Idle Up 1", "Thr hold", "Thr hold"}, {"Idle Up 1", "Normal", "Normal"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // This replaces the pitch mixers for the rest of the test, so the case with two positions
        // has to come after the one with three.
        if (c.two_positions)
            two_position_flight_modes();
        open_page(PAGEID_PITCURVES);
        ASSERT_EQ(SCREEN_SelectedText(), "Normal") << SCREEN_Describe();
        std::vector<std::string> up = {SCREEN_SelectedText()}, down;
        // Starts at 1, because entry 0 is the text read before any key was pressed.
        for (size_t i = 1; i < c.up.size(); i++) {
            press(BUT_RIGHT);
            up.push_back(SCREEN_SelectedText());
        }
        EXPECT_EQ(up, c.up);
        EXPECT_EQ(SCREEN_TextAt(92, 0), "On") << "the hold mixer is there";
        for (size_t i = 0; i < c.down.size(); i++) {
            press(BUT_LEFT);
            down.push_back(SCREEN_SelectedText());
            if (i == 0) {
                EXPECT_EQ(SCREEN_TextAt(92, 0), "<none>") << "the hold selector only in the hold mode";
            }
        }
        EXPECT_EQ(down, c.down);
    }
}

TEST_F(StdCurves, HoldOffRemovesTheHoldMixerAndOnAppendsACopyOfNormal)
{
    struct Mixer *m[4];
    // The points differ from each other and have 20 in the middle, so a copy of this curve can be
    // recognised further down.
    set_points(mixer(pitch(), 0), {-20, -10, 0, 10, 20, 30, 40, 50, 60});
    open_page(PAGEID_PITCURVES);
    // Three steps pass idle up 1 and idle up 2 and end in the hold mode.
    keys(BUT_RIGHT, 3);
    EXPECT_EQ(SCREEN_SelectedText(), "Thr hold");
    EXPECT_EQ(SCREEN_TextAt(92, 0), "On") << "4 pitch mixers, the last on the hold switch";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_pitch_hold.txt"));
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer(pitch(), 3));

    focus_hold();
    // LEFT on the hold selector takes the mixer out of the model at once; the page need not be
    // left first.
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_TextAt(92, 0), "Off");
    ASSERT_EQ(mixers_of(pitch(), m), 3) << "stored without the hold mixer";
    // The switches of the two idle-up mixers show that the hold entry was removed and not one of
    // its neighbours.
    EXPECT_EQ(m[1]->sw, 19);
    EXPECT_EQ(m[2]->sw, 20) << "idle up 2 kept as it was";
    EXPECT_EQ(point_text(4), "<none>") << "points hidden while hold is off";
    ASSERT_NE(graph(), nullptr);
    EXPECT_TRUE(graph()->hidden);
    // Without a hold mixer there is nothing to edit, and a pointer kept from before would refer to
    // a removed entry.
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, nullptr);

    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_TextAt(92, 0), "On");
    // The list has been stored again, so the pointers in m are fetched anew before they are used.
    ASSERT_EQ(mixers_of(pitch(), m), 4);
    // With the inverted flag the mixer is on in any position but GEAR0.
    EXPECT_EQ(m[3]->sw, GEAR0 | SOURCE_INVERTED) << "active away from the hold switch's first position";
    EXPECT_EQ(points_of(m[3]), points_of(m[0])) << "a copy of the normal mixer";
    EXPECT_EQ(m[3]->src, m[0]->src);
    EXPECT_EQ(point_text(4), "20");
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, m[3]);
}

TEST_F(StdCurves, HoldOffSurvivesReopeningThePage)
{
    open_page(PAGEID_PITCURVES);
    keys(BUT_RIGHT, 3);
    focus_hold();
    press(BUT_LEFT);
    STDMIXER_Preset();  /* as a reload of the model writes the switches again */
    struct Mixer *m[4];
    ASSERT_EQ(mixers_of(pitch(), m), 3);
    EXPECT_EQ(m[2]->sw, 20) << "idle up 2 is not made a hold mixer";
    open_page(PAGEID_PITCURVES);
    EXPECT_EQ(SCREEN_TextAt(35, 0), "Normal") << SCREEN_Describe();
    focus_mode();
    // The hold mode can still be reached without a hold mixer; otherwise there would be no way to
    // switch it on again.
    keys(BUT_RIGHT, 3);
    EXPECT_EQ(SCREEN_TextAt(92, 0), "Off") << "three flight-mode mixers are not taken for a hold";
}

TEST_F(StdCurves, MixersNotMatchingTheSwitchShowOnlyTheMessage)
{
    struct Case {
        const char *what;
        PageID page;
        bool pitch;
        int keep;
    };
    const Case cases[] = {
        {"throttle with two mixers", PAGEID_THROCURVES, false, 2},
        {"pitch with two mixers", PAGEID_PITCURVES, true, 2},
    };
    for (const Case &c : cases) {
        struct Mixer *m[4];
        const int ch = c.pitch ? pitch() : throttle();
        const int n = mixers_of(ch, m);
        struct Mixer copy[4];
        // The mixers are saved by value, since the shortened list is about to overwrite the
        // entries that m points to.
        for (int i = 0; i < n; i++)
            copy[i] = *m[i];
        // Keeps only the first two mixers, too few for the three normal and idle-up modes of the
        // flight-mode switch.
        ASSERT_EQ(MIXER_SetMixers(copy, c.keep), 1);
        open_page(c.page);
        const auto objects = SCREEN_Walk();
        // Has to stop the test on failure, because objects[0] is read next.
        ASSERT_EQ(objects.size(), 1u) << c.what << "\n" << SCREEN_Describe();
        EXPECT_EQ(objects[0].text, "Invalid model ini!") << c.what;
        EXPECT_EQ(objects[0].box.x, 0);
        EXPECT_EQ(objects[0].box.y, 10);
        page_event();  /* nothing graphed */
        // Restores the full list, so the next case starts from a valid model.
        ASSERT_EQ(MIXER_SetMixers(copy, n), 1);
    }
}

TEST_F(StdCurves, GraphIsRedrawnWhenTheStickMoves)
{
    open_page(PAGEID_THROCURVES);
    MIXER_CalcChannels();
    // This event takes in the present inputs, so the one after it finds nothing changed.
    page_event();
    PAGE_Event();
    EXPECT_FALSE(graph()->dirty) << "no input moved";
    Gui.throttle = STICK_CENTRE + 1;
    // The stick reaches the graph through the mixer's inputs. Without this pass the event would
    // still see the old position.
    MIXER_CalcChannels();
    PAGE_Event();
    EXPECT_TRUE(graph()->dirty) << "the throttle moved by 2000";
    // Drawing clears the dirty mark, and the next event must not set it again while the stick
    // rests.
    GUI_RefreshScreen();
    PAGE_Event();
    EXPECT_FALSE(graph()->dirty);
}

TEST_F(StdCurves, ExitGoesBackToTheMenu)
{
    for (const PageID page : {PAGEID_THROCURVES, PAGEID_PITCURVES}) {
        open_page(page);
        press(BUT_EXIT);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU) << page;
        /* a long press arrives after its press; on its own it leaves too */
        open_page(page);
        EXPECT_EQ(STDMIX_PageKeys(BUTTON_MASK(BUT_EXIT), BUTTON_LONGPRESS, nullptr), 1);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU) << page << " long";
        // The long EXIT has left for the menu, so the page is opened again before the other keys
        // are tried.
        open_page(page);
        // A return of 1 means the key was taken, and 0 passes it on. A release that is taken must
        // still leave the page where it is, which the last check confirms.
        EXPECT_EQ(STDMIX_PageKeys(BUTTON_MASK(BUT_UP), BUTTON_RELEASE, nullptr), 1) << "releases are taken";
        EXPECT_EQ(STDMIX_PageKeys(BUTTON_MASK(BUT_UP), BUTTON_PRESS, nullptr), 0) << "presses go to the GUI";
        EXPECT_EQ(PAGE_GetCurrentPage(), page);
    }
}

} // namespace
