/* The reverse, subtrim and fail-safe pages: one row per output channel
   labelled by its role, the selectors editing the model's limits (and so
   the channel read-outs at the next pass), fail-safe ENTER, and EXIT. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "golden.h"
#include "std_fixture.h"

namespace {

// Opens the three list pages on a model with standard mixers, moves the focus with key presses and
// checks that the selector's text and the field in Model.limits agree after each edit. The case
// tables write the limits first, then open the page, focus one channel, send the keys and read the
// results back. For reverse and subtrim the computed channel is compared too, which needs a mixer
// pass after each change of a limit. The remaining tests cover the labels, a screen picture,
// leaving by EXIT and the focus on a new visit.
constexpr int THR_CH = 2;   /* channel 3 under the EATRG order */
constexpr int AUX3_CH = 7;  /* channel 8: no mixers */

class StdChannels : public StdPageTest {
protected:
    void SetUp() override
    {
        StdPageTest::SetUp();
        // These three pages are entered with an init alone; their other two functions stay null.
        use_page(PAGEID_REVERSE, PAGE_ReverseInit, nullptr, nullptr);
        use_page(PAGEID_SUBTRIM, PAGE_SubtrimInit, nullptr, nullptr);
        use_page(PAGEID_FAILSAFE, PAGE_FailSafeInit, nullptr, nullptr);
        // At rest the throttle is off centre, which the reverse test relies on.
        HEADLESS_HandsetAtRest();
    }

    /* The channel label and the selector text of every list row, read by
       walking the focus down from the first row. */
    std::map<int, std::vector<std::string>> all_rows()
    {
        std::map<int, std::vector<std::string>> rows;
        // The focus starts on row 0, so num_channels - 1 presses reach the last row. The further
        // rounds only record rows again, and the surplus is cut off below.
        for (int step = 0; step < Model.num_channels + 2; step++) {
            // A list row gives its label first and its selector second. Objects outside the list,
            // such as the title, are left out by the row and scroll check.
            for (const ScreenObject &o : SCREEN_Walk())
                if (o.scrollable && o.row >= 0)
                    rows[o.row].push_back(o.text);
            press(BUT_DOWN);
        }
        /* a row seen on several screens was recorded once per screen */
        for (auto &r : rows)
            r.second.resize(2);
        // Each row now has exactly two texts. One that had fewer was padded with empty strings, so
        // a caller can read index 1 and gets a failed comparison instead of a read out of range.
        return rows;
    }
    /* Focuses the selector of channel ch, scrolling the list as a user would. */
    void focus_channel(int ch)
    {
        // Counts from row 0, so the page must have been opened just before. From any other row the
        // check of the focused row fails.
        for (int i = 0; i < ch; i++)
            press(BUT_DOWN);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_NE(SCREEN_Selected(), nullptr);
        ASSERT_EQ(SCREEN_Selected()->row, ch) << SCREEN_Describe();
    }
    static s16 channel_after_pass(int ch)
    {
        // A changed limit reaches Channels only through a mixer pass. Without it the value of the
        // pass before would be read.
        MIXER_CalcChannels();
        return Channels[ch];
    }
};

TEST_F(StdChannels, RowsAreTheChannelsLabelledByTheirRoles)
{
    // The same roles in two orders: the throttle is the third channel in the first list and the
    // first channel in the second.
    const std::vector<std::string> eatrg = {"1-ELE", "2-AIL", "3-THR", "4-RUD", "5-GEAR", "6-PIT", "7-AUX2", "8-AUX3"};
    const std::vector<std::string> taerg = {"1-THR", "2-AIL", "3-ELE", "4-RUD", "5-GEAR", "6-PIT"};
    struct Case {
        PageID page;
        const char *title;
        Protocols protocol;
        u8 channels;
        const std::vector<std::string> *labels;
        const char *first_value;
    };
    const Case cases[] = {
        {PAGEID_REVERSE, "Reverse", PROTOCOL_VODU, 8, &eatrg, "Normal"},
        {PAGEID_SUBTRIM, "Subtrim", PROTOCOL_VODU, 8, &eatrg, "0.0"},
        {PAGEID_FAILSAFE, "Fail-safe", PROTOCOL_VODU, 8, &eatrg, "Off"},
        {PAGEID_REVERSE, "Reverse", PROTOCOL_DSM2, 6, &taerg, "Normal"},
        /* no channel order of its own: the EATRG names */
        {PAGEID_SUBTRIM, "Subtrim", PROTOCOL_PPM, 8, &eatrg, "0.0"},
    };
    for (const Case &c : cases) {
        Model.protocol = c.protocol;
        Model.num_channels = c.channels;
        open_page(c.page);
        const std::string what = std::string(c.title) + " / " + std::to_string(c.protocol);
        ASSERT_NE(SCREEN_Find(c.title), nullptr) << what << "\n" << SCREEN_Describe();
        EXPECT_EQ(SCREEN_Find(c.title)->box.y, 0) << what;
        EXPECT_EQ(SCREEN_SelectedText(), c.first_value) << what << ": the first row's selector is focused";
        // all_rows moves the focus, so the check of the first row's selector has to come before
        // it.
        const auto rows = all_rows();
        ASSERT_EQ(rows.size(), c.labels->size()) << what << ": one row per channel";
        for (const auto &[row, texts] : rows) {
            EXPECT_EQ(texts[0], (*c.labels)[row]) << what << " row " << row;
            EXPECT_EQ(texts[1], c.first_value) << what << " row " << row;
        }
    }
}

TEST_F(StdChannels, ReverseRightSetsLeftClearsAndTheChannelFollows)
{
    struct Case {
        const char *what;
        u8 flags;
        int key;
        u8 want;
        const char *text;
    };
    const Case cases[] = {
        {"right sets", 0, BUT_RIGHT, CH_REVERSE, "Reversed"},
        {"right again keeps it", CH_REVERSE, BUT_RIGHT, CH_REVERSE, "Reversed"},
        {"left clears", CH_REVERSE, BUT_LEFT, 0, "Normal"},
        {"left again keeps it clear", 0, BUT_LEFT, 0, "Normal"},
        {"the other flags stay", CH_FAILSAFE_EN | CH_REVERSE, BUT_LEFT, CH_FAILSAFE_EN, "Normal"},
        {"ENTER does nothing", CH_REVERSE, BUT_ENTER, CH_REVERSE, "Reversed"},
    };
    for (const Case &c : cases) {
        // The plain value is measured with the flags cleared, so the reversed channel can be
        // expected as its exact negative.
        Model.limits[THR_CH].flags = 0;
        const s16 plain = channel_after_pass(THR_CH);
        // A channel at 0 equals its own negative, and the test could not tell reversed from
        // normal.
        ASSERT_NE(plain, 0) << "the throttle at rest is off centre";
        Model.limits[THR_CH].flags = c.flags;
        open_page(PAGEID_REVERSE);
        focus_channel(THR_CH);
        press(c.key);
        EXPECT_EQ(Model.limits[THR_CH].flags, c.want) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), c.text) << c.what;
        EXPECT_EQ(channel_after_pass(THR_CH), (c.want & CH_REVERSE) ? -plain : plain) << c.what;
        // An edit must reach only the limits of its own row.
        for (int ch = 0; ch < Model.num_channels; ch++) {
            if (ch == THR_CH)
                continue;
            EXPECT_EQ(Model.limits[ch].flags & CH_REVERSE, 0) << c.what << ": channel " << ch + 1;
        }
    }
}

TEST_F(StdChannels, SubtrimStepsInTenthsAndMovesTheChannel)
{
    struct Case {
        const char *what;
        s16 start;
        int key, count;
        bool held;
        s16 want;
        const char *text;
    };
    // The values are tenths, so -25 reads "-2.5". A long press steps by 5: 3 goes to -2 without
    // stopping at 0, and 497 would become 502 but stops at 500.
    const Case cases[] = {
        {"shown", -25, BUT_RIGHT, 0, false, -25, "-2.5"},
        {"up a tenth", 0, BUT_RIGHT, 1, false, 1, "0.1"},
        {"negative tenths", 0, BUT_LEFT, 5, false, -5, "-0.5"},
        {"long step", 0, BUT_LEFT, 1, true, -5, "-0.5"},
        {"through zero", 3, BUT_LEFT, 1, true, -2, "-0.2"},
        {"whole and tenth", 120, BUT_RIGHT, 3, false, 123, "12.3"},
        {"top", 497, BUT_RIGHT, 1, true, 500, "50.0"},
        {"bottom", -500, BUT_LEFT, 1, false, -500, "-50.0"},
    };
    for (const Case &c : cases) {
        // The centre is measured without subtrim, so the start value of the case does not count in
        // it.
        Model.limits[AUX3_CH].subtrim = 0;
        const s16 centre = channel_after_pass(AUX3_CH);
        Model.limits[AUX3_CH].subtrim = c.start;
        open_page(PAGEID_SUBTRIM);
        focus_channel(AUX3_CH);
        // With a count of 0 no key is sent, and the first case checks the text as the page opens.
        keys(c.key, c.count, c.held);
        EXPECT_EQ(Model.limits[AUX3_CH].subtrim, c.want) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), c.text) << c.what;
        // One tenth of subtrim moves the channel by 10, so 123 shifts it by 1230.
        EXPECT_EQ(channel_after_pass(AUX3_CH), centre + c.want * 10) << c.what;
    }
}

TEST_F(StdChannels, FailSafeEnterTogglesAndOffHoldsTheValue)
{
    struct Case {
        const char *what;
        bool enabled;
        s8 start;
        int key;
        bool held;
        bool want_enabled;
        s8 want;
        const char *text;
    };
    // While off, the row shows "Off" but the stored value stays, so switching on at 40 brings "40"
    // back. While on, a long press steps by 5. From 123 that would be 128, more than an s8 can
    // hold, so the limit of 125 has to apply before the value is stored.
    const Case cases[] = {
        {"ENTER switches on", false, 40, BUT_ENTER, false, true, 40, "40"},
        {"ENTER switches off", true, 40, BUT_ENTER, false, false, 40, "Off"},
        {"a held ENTER toggles once", false, 40, BUT_ENTER, true, true, 40, "40"},
        {"off ignores right", false, 40, BUT_RIGHT, false, false, 40, "Off"},
        {"off ignores left", false, -3, BUT_LEFT, true, false, -3, "Off"},
        {"on steps", true, 0, BUT_LEFT, false, true, -1, "-1"},
        {"on long step", true, 0, BUT_RIGHT, true, true, 5, "5"},
        {"top", true, 123, BUT_RIGHT, true, true, 125, "125"},
        {"bottom", true, -125, BUT_LEFT, false, true, -125, "-125"},
    };
    for (const Case &c : cases) {
        // A reference into the model, so the checks below read what the page has written.
        struct Limit &l = Model.limits[THR_CH];
        l.flags = c.enabled ? CH_FAILSAFE_EN : 0;
        l.failsafe = c.start;
        open_page(PAGEID_FAILSAFE);
        focus_channel(THR_CH);
        c.held ? long_press(c.key) : press(c.key);
        EXPECT_EQ((l.flags & CH_FAILSAFE_EN) != 0, c.want_enabled) << c.what;
        // The toggle must touch no flag but its own.
        EXPECT_EQ(l.flags & ~CH_FAILSAFE_EN, 0) << c.what;
        EXPECT_EQ(l.failsafe, c.want) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), c.text) << c.what;
        // The row above was not edited. Its cell 0 is the label and cell 1 the selector.
        EXPECT_EQ(SCREEN_Row(THR_CH - 1).at(1).text, "Off") << c.what << ": the other channels stay off";
    }
}

TEST_F(StdChannels, FailSafePicture)
{
    // The picture shows a negative and a positive value among rows that are off.
    Model.limits[0].flags |= CH_FAILSAFE_EN;
    Model.limits[0].failsafe = -100;
    Model.limits[THR_CH].flags |= CH_FAILSAFE_EN;
    Model.limits[THR_CH].failsafe = 25;
    open_page(PAGEID_FAILSAFE);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_failsafe.txt"));
}

/* A menu that counts its openings and takes every key, so that the long
   presses of a held EXIT stay with it. */
int menu_openings;
u8 take_all_keys(u32, u8, void *) { return 1; }
void counting_menu_init(int)
{
    menu_openings++;
    PAGE_SetActionCB(take_all_keys);
}

TEST_F(StdChannels, ExitGoesBackToTheMenu)
{
    // Replaces the menu's init for this test, so each opening is counted.
    use_page(PAGEID_MENU, counting_menu_init, nullptr, nullptr);
    for (PageID page : {PAGEID_REVERSE, PAGEID_SUBTRIM, PAGEID_FAILSAFE})
        for (bool held : {false, true}) {
            open_page(page);
            press(BUT_DOWN);
            // Zeroed after the page is open, so only openings caused by EXIT are counted. A held
            // EXIT brings a long press after its press and must still open the menu once.
            menu_openings = 0;
            held ? long_press(BUT_EXIT) : press(BUT_EXIT);
            EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU) << page << (held ? " held" : " pressed");
            EXPECT_EQ(menu_openings, 1) << page << (held ? " held" : " pressed");
        }
}

TEST_F(StdChannels, EveryVisitStartsAtTheFirstChannel)
{
    open_page(PAGEID_SUBTRIM);
    // Row 5 is away from the start, so a position remembered across visits would show up after the
    // return.
    focus_channel(5);
    open_page(PAGEID_MENU);
    open_page(PAGEID_SUBTRIM);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->row, 0);
}

} // namespace
