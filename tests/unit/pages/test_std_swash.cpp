/* The swash page: the type names, the signed mixes with the inversion bits
   (never 0), the mixes disabled without a swash, and EXIT. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "golden.h"
#include "std_edit_fixture.h"

namespace {

// Checks the page that selects the swash type and edits its three mixes. The model keeps each mix
// as a magnitude in Model.swashmix and its sign as a bit in Model.swash_invert, while the page
// shows one signed number. Tests set both parts before opening the page, press keys and compare
// the shown number with the two stored parts. The rows run ELE, AIL, PIT, but swashmix runs
// aileron, elevator, collective, so a row number cannot index it directly. Mixes can be edited
// only while a swash type other than none is selected.
class StdSwash : public StdEditTest {
protected:
    void SetUp() override
    {
        StdEditTest::SetUp();
        use_page(PAGEID_SWASH, PAGE_SwashInit, nullptr, nullptr);
    }

    static bool enabled(guiTextSelect &s) { return GUI_IsTextSelectEnabled(&s.header) != 0; }
};

/* The rows in screen order: ELE, AIL, PIT. */
constexpr int ELE_ROW = 0, AIL_ROW = 1, PIT_ROW = 2;

TEST_F(StdSwash, RowsShowTheTypeAndSignedMixes)
{
    Model.swashmix[0] = 50;  /* aileron */
    Model.swashmix[1] = 40;  /* elevator */
    Model.swashmix[2] = 30;  /* collective */
    // Only the collective's bit is set, so the stored 30 is shown as -30 while the other two stay
    // positive.
    Model.swash_invert = 0x04;
    open_page(PAGEID_SWASH);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_swash.txt"));
    EXPECT_EQ(shown_texts(), (std::vector<std::string>{"SwashType", "3Servo 120", "ELE Mix", "40", "AIL Mix", "50",
                                                       "PIT Mix", "-30"}));
    EXPECT_EQ(SCREEN_SelectedText(), "3Servo 120");
    EXPECT_EQ(SCREEN_TextAt(63, 13), "40");
    EXPECT_EQ(SCREEN_TextAt(63, 26), "50");
    EXPECT_EQ(SCREEN_TextAt(63, 39), "-30");
}

TEST_F(StdSwash, TypeSelectorNamesEachTypeAndEnablesTheMixes)
{
    // Ordered by the value of the type, since the loop uses the type as index.
    const char *names[] = {"1Servo", "3Servo 120", "3Servo 120x", "3Servo 140", "3Servo 90"};
    open_page(PAGEID_SWASH);
    auto &w = gui_objs.u.stdswash;
    // The model starts as 3Servo 120, type 1, so one step left reaches type 0 and the loop can
    // walk upwards through all of them.
    press(BUT_LEFT);
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_NONE);
    for (int t = 0; t < SWASH_TYPE_LAST; t++) {
        EXPECT_EQ(SCREEN_SelectedText(), names[t]);
        EXPECT_EQ(Model.swash_type, t);
        for (guiTextSelect &s : w.mix) {
            EXPECT_EQ(enabled(s), t != 0) << names[t];
            // Comparing the two conditions tests both directions: "None" has to appear for type 0
            // and must not appear for the others.
            EXPECT_EQ(SCREEN_TextAt(63, s.header.box.y) == "None", t == 0) << names[t];
        }
        // On the last pass this presses right on the last type, which the check after the loop
        // expects to remain.
        press(BUT_RIGHT);
    }
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_90) << "the last type stays";
    /* a disabled mix takes no keys */
    press(BUT_LEFT);
    // With the press before it these make four steps, from type 4 back to type 0, where the mixes
    // are disabled.
    press(BUT_LEFT);
    press(BUT_LEFT);
    press(BUT_LEFT);
    const u8 before = Model.swashmix[1];
    focus(w.mix[ELE_ROW]);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.swashmix[1], before);
}

TEST_F(StdSwash, NegativeMixesSetTheInversionBits)
{
    struct Case {
        const char *what;
        int row;
        int start;  /* signed */
        int button, presses;
        int shown;
        u8 stored;
        u8 bit;
    };
    // Zero is passed over, so a walk across it ends one further than plain arithmetic: 60 - 119
    // would be -59 but gives -60, and 2 goes to 1, then -1. At the ends, extra presses change
    // nothing: -99 stops at -100 and 98 at 100.
    const Case cases[] = {
        {"AIL to -60 (0 passed over)", AIL_ROW, 60, BUT_LEFT, 119, -60, 60, 0x02},
        {"ELE down through 0", ELE_ROW, 2, BUT_LEFT, 2, -1, 1, 0x01},
        {"ELE up through 0", ELE_ROW, -2, BUT_RIGHT, 2, 1, 1, 0},
        {"PIT at -100", PIT_ROW, -99, BUT_LEFT, 3, -100, 100, 0x04},
        {"PIT up to 100", PIT_ROW, 98, BUT_RIGHT, 3, 100, 100, 0},
    };
    // Translate a screen row to its swashmix index and its inversion bit. The ELE row is mix 1
    // with bit 0x01, the AIL row mix 0 with bit 0x02.
    constexpr int MIX_OF_ROW[3] = {1, 0, 2};
    constexpr u8 BIT_OF_ROW[3] = {0x01, 0x02, 0x04};
    for (const Case &c : cases) {
        // An earlier case may have left bits set; they would spoil the exact comparison of
        // swash_invert below.
        Model.swash_invert = 0;
        for (int r = 0; r < 3; r++)
            Model.swashmix[r] = 60;
        const int mix = MIX_OF_ROW[c.row];
        // The magnitude goes in without its sign; the bit set below supplies the minus when the
        // start is negative.
        Model.swashmix[mix] = static_cast<u8>(abs(c.start));
        if (c.start < 0)
            Model.swash_invert = BIT_OF_ROW[c.row];
        open_page(PAGEID_SWASH);
        focus(gui_objs.u.stdswash.mix[c.row]);
        EXPECT_EQ(SCREEN_SelectedText(), std::to_string(c.start)) << c.what;
        keys(c.button, c.presses);
        EXPECT_EQ(SCREEN_SelectedText(), std::to_string(c.shown)) << c.what;
        EXPECT_EQ(Model.swashmix[mix], c.stored) << c.what;
        EXPECT_EQ(Model.swash_invert, c.bit) << c.what << ": only the row's own bit";
        for (int r = 0; r < 3; r++) {
            if (r == c.row)
                continue;
            EXPECT_EQ(Model.swashmix[MIX_OF_ROW[r]], 60) << c.what << ": other rows unchanged";
        }
    }
}

TEST_F(StdSwash, ZeroIsNeverOffered)
{
    Model.swashmix[0] = 3;
    Model.swash_invert = 0;
    open_page(PAGEID_SWASH);
    focus(gui_objs.u.stdswash.mix[AIL_ROW]);
    std::vector<std::string> seen;
    for (int i = 0; i < 6; i++) {
        press(BUT_LEFT);
        seen.push_back(SCREEN_SelectedText());
        EXPECT_NE(Model.swashmix[0], 0);
    }
    // Six presses from 3 visit 1 and then -1 directly, and the model was checked for 0 after each
    // of them.
    EXPECT_EQ(seen, (std::vector<std::string>{"2", "1", "-1", "-2", "-3", "-4"}));
    /* a long step passes over 0 too */
    Model.swashmix[0] = 5;
    Model.swash_invert = 0;
    open_page(PAGEID_SWASH);
    focus(gui_objs.u.stdswash.mix[AIL_ROW]);
    // A long step takes 5 off, which from 5 would land exactly on 0; the page goes on to -1,
    // stored as magnitude 1 with the aileron bit set.
    long_press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "-1");
    EXPECT_EQ(Model.swashmix[0], 1);
    EXPECT_EQ(Model.swash_invert & 0x02, 0x02);
}

TEST_F(StdSwash, ExitGoesBackToTheMenu)
{
    open_page(PAGEID_SWASH);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
