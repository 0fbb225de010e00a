/* The throttle hold page: its rows, hold on and off through the throttle
   channel's safety switch, the hold position, its effect on the channel,
   and EXIT. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "std_fixture.h"

namespace {

// Checks the page that turns the throttle hold on or off and sets its position. Both values live
// in the throttle channel's limits: safetysw is 0 when the hold is off and GEAR0 inverted when it
// is on, and safetyval is the held position. Tests write these two fields, open the page, press
// keys and compare fields and shown texts. One test goes further and runs the mixer to see the
// held value on the channel output.
constexpr u8 GEAR0 = 13;

class StdThroHold : public StdPageTest {
protected:
    void SetUp() override
    {
        StdPageTest::SetUp();
        use_page(PAGEID_THROHOLD, PAGE_ThroHoldInit, nullptr, nullptr);
        HEADLESS_HandsetAtRest();
    }
    // Returns a reference into the model, so tests both prepare and read back the live limits
    // through it.
    static struct Limit &limit() { return Model.limits[mapped_std_channels.throttle]; }
    // Row 0 is the hold on/off selector and row 1 the hold position.
    void focus(int row)
    {
        GUI_SetSelected(&gui_objs.u.stdthrohold.value[row].header);
        GUI_RefreshScreen();
    }
    // Both texts are read by their place on the screen, so they are found whichever row has the
    // focus.
    static std::string hold_text() { return SCREEN_TextAt(75, 13); }
    static std::string position_text() { return SCREEN_TextAt(75, 26); }
};

TEST_F(StdThroHold, RowsShowTheTemplatesHold)
{
    open_page(PAGEID_THROHOLD);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_throttle_hold.txt"));
    std::vector<std::string> texts;
    for (const ScreenObject &o : SCREEN_Walk())
        texts.push_back(o.text);
    const std::vector<std::string> expected = {"Throttle hold", "Thr hold", "On", "Hold position", "-110"};
    EXPECT_EQ(texts, expected) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_SelectedText(), "On");
}

TEST_F(StdThroHold, SelectorsSetTheThrottleSafety)
{
    struct Case {
        const char *what;
        u8 sw;
        s16 val;
        int row, key;
        bool held;
        u8 want_sw;
        s16 want_val;
        const char *hold, *position;
    };
    // Turning the hold on fills in -110 only if the position is 0; a stored -50 is kept. A long
    // step is 5, from -110 to -115, and the position stops at -200 and 200. While the hold is off
    // the position row shows Off, takes no keys and leaves its stored -30 alone.
    const Case cases[] = {
        {"off keeps the position", GEAR0 | SOURCE_INVERTED, -110, 0, BUT_LEFT, false, 0, -110, "Off", "Off"},
        {"on from 0 sets -110", 0, 0, 0, BUT_RIGHT, false, GEAR0 | SOURCE_INVERTED, -110, "On", "-110"},
        {"on keeps a position", 0, -50, 0, BUT_RIGHT, false, GEAR0 | SOURCE_INVERTED, -50, "On", "-50"},
        {"position up", GEAR0 | SOURCE_INVERTED, -110, 1, BUT_RIGHT, false, GEAR0 | SOURCE_INVERTED, -109, "On", "-109"},
        {"position long step", GEAR0 | SOURCE_INVERTED, -110, 1, BUT_LEFT, true, GEAR0 | SOURCE_INVERTED, -115, "On",
         "-115"},
        {"position top", GEAR0 | SOURCE_INVERTED, 200, 1, BUT_RIGHT, false, GEAR0 | SOURCE_INVERTED, 200, "On", "200"},
        {"position bottom", GEAR0 | SOURCE_INVERTED, -200, 1, BUT_LEFT, false, GEAR0 | SOURCE_INVERTED, -200, "On",
         "-200"},
        {"position off while hold is off", 0, -30, 1, BUT_RIGHT, false, 0, -30, "Off", "Off"},
    };
    for (const Case &c : cases) {
        // Each case sets both fields before opening, so nothing carries over from the case before.
        limit().safetysw = c.sw;
        limit().safetyval = c.val;
        open_page(PAGEID_THROHOLD);
        focus(c.row);
        c.held ? long_press(c.key) : press(c.key);
        EXPECT_EQ(limit().safetysw, c.want_sw) << c.what;
        EXPECT_EQ(limit().safetyval, c.want_val) << c.what;
        EXPECT_EQ(hold_text(), c.hold) << c.what;
        EXPECT_EQ(position_text(), c.position) << c.what;
        // The position can be edited exactly when a hold switch is stored.
        EXPECT_EQ(GUI_IsTextSelectEnabled(&gui_objs.u.stdthrohold.value[1].header) != 0, c.want_sw != 0) << c.what;
    }
}

TEST_F(StdThroHold, HoldPositionDrivesTheThrottleWhileTheHoldSwitchIsAway)
{
    const int thr = mapped_std_channels.throttle;
    Transmitter.mode = MODE_1;  /* the throttle input reads Gui.throttle, at mid stick */
    // With both fields at 0, the press right below turns the hold on and sets the position to
    // -110.
    limit().safetysw = 0;
    limit().safetyval = 0;
    open_page(PAGEID_THROHOLD);
    press(BUT_RIGHT);
    focus(1);
    // Ten single steps bring -110 to -100, which gives a round figure on the output.
    for (int i = 0; i < 10; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(limit().safetyval, -100);
    // The stored source is GEAR0 inverted, so the hold acts when the switch leaves that position.
    // Channel values are in hundredths of a percent: -100 becomes -10000.
    Gui.gear = 1;
    MIXER_CalcChannels();
    EXPECT_EQ(Channels[thr], -10000) << "held at -100 with GEAR away from GEAR0";
    // Back at GEAR0 the hold ends, and the channel has to follow the stick again after the next
    // calculation.
    Gui.gear = 0;
    MIXER_CalcChannels();
    EXPECT_EQ(Channels[thr], 1000) << "the normal curve's middle point again";
}

TEST_F(StdThroHold, ExitGoesBackToTheMenu)
{
    open_page(PAGEID_THROHOLD);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
