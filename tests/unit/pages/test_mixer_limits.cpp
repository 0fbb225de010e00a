/* The channel limits editor: its rows, the rules between them, storing
   within 100 ms through the page's event, Revert and EXIT. */
#include <gtest/gtest.h>

#include "golden.h"
#include "mixer_fixture.h"

namespace {

// Edits one channel's limits and follows each change on its way to the model. A key changes the
// page's copy, pagemem.u.mixer_page.limit, and sets are_limits_changed; page_event() then copies
// it to Model.limits and clears the flag. Revert and EXIT store at once without the event. Tests
// therefore check the screen right after a key and stored() after the step that stores.
class MixerLimits : public MixerPageTest {
protected:
    /* Opens the editor of channel 3 (the name of the list's second entry). */
    void open_editor(const struct Limit &l)
    {
        // Written before the page is opened, so the editor starts from these values and Revert has
        // them to return to.
        Model.limits[2] = l;
        open_page(PAGEID_MIXER);
        // From the first entry RIGHT brings list position 2, channel 3, to the top with its name
        // focused. This relies on the list opening at its first place.
        press(BUT_RIGHT);  /* positions 2 and 3 */
        press(BUT_ENTER);
        ASSERT_NE(SCREEN_Find("Revert"), nullptr) << SCREEN_Describe();
    }
    /* Focuses the selector of row r by moving down from the first row. */
    void go_to_row(int r)
    {
        // Starting from row 0 makes the result independent of the current focus, and walking down
        // with keys scrolls the wanted row into view.
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.mixerlimits.scrollable, 0, 0));
        for (int i = 0; i < r; i++)
            press(BUT_DOWN);
        GUI_RefreshScreen();
    }
    static std::string row_value(int r)
    {
        const auto row = SCREEN_Row(r);
        // A visible row has two widgets, the label and the value. A row scrolled out gives the
        // marker text, so a comparison fails instead of reading past the end.
        return row.size() == 2 ? row[1].text : "<row not shown>";
    }
    static struct Limit base()
    {
        // Zeroed first, so that no field is left undefined, whichever ones the defaults set.
        struct Limit l = {};
        MIXER_SetDefaultLimit(&l);
        return l;
    }
    static struct Limit &stored() { return Model.limits[2]; }
};

TEST_F(MixerLimits, RowsShowTheLimit)
{
    struct Limit l = base();
    l.subtrim = -25;
    l.speed = 30;
    l.safetysw = 13; /* GEAR0 */
    l.safetyval = -40;
    l.failsafe = 20;
    l.flags = CH_FAILSAFE_EN;
    open_editor(l);
    EXPECT_EQ(SCREEN_Find("3-THR")->box.width, 78);
    const char *labels[] = {"Reverse", "Fail-safe", "Safety", "Safe Val", "Min Limit",
                            "Max Limit", "Scale+", "Scale-", "Subtrim", "Speed"};
    // Subtrim is kept in tenths, so -25 reads "-2.5", and the lower limit is stored without its
    // sign, so 150 reads "-150". Fail-safe shows its 20 because CH_FAILSAFE_EN is set.
    const char *values[] = {"Normal", "20", "GEAR0", "-40", "-150", "150", "100", "100", "-2.5", "30"};
    EXPECT_EQ(SCREEN_SelectedText(), "Normal") << "the first row is focused";
    // Compared before go_to_row() scrolls the list.
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/mixer_limits.txt"));
    for (int r = 0; r < 10; r++) {
        go_to_row(r);
        const auto row = SCREEN_Row(r);
        ASSERT_EQ(row.size(), 2u) << r << "\n" << SCREEN_Describe();
        EXPECT_EQ(row[0].text, labels[r]);
        EXPECT_EQ(row[1].text, values[r]) << labels[r];
        EXPECT_EQ(SCREEN_SelectedText(), values[r]) << labels[r];
    }
}

TEST_F(MixerLimits, ChangesAreStoredByThePageEvent)
{
    struct Case {
        const char *what;
        int row, key;
        const char *shown;
        // A plain function pointer: the lambdas below convert to it as long as they capture
        // nothing.
        bool (*check)(const struct Limit &);
    };
    // On "Min Limit" RIGHT raises the shown value from -150 to -149, which lowers the stored
    // number to 149. One step of subtrim is a tenth, so LEFT stores -1 and shows "-0.1".
    const Case cases[] = {
        {"reverse", 0, BUT_RIGHT, "Reversed", [](const Limit &l) { return (l.flags & CH_REVERSE) != 0; }},
        {"fail-safe on", 1, BUT_ENTER, "0", [](const Limit &l) { return (l.flags & CH_FAILSAFE_EN) != 0; }},
        {"safety switch", 2, BUT_RIGHT, "AIL", [](const Limit &l) { return l.safetysw == 1; }},
        {"min limit", 4, BUT_RIGHT, "-149", [](const Limit &l) { return l.min == 149; }},
        {"max limit", 5, BUT_LEFT, "149", [](const Limit &l) { return l.max == 149; }},
        {"subtrim", 8, BUT_LEFT, "-0.1", [](const Limit &l) { return l.subtrim == -1; }},
        {"speed", 9, BUT_RIGHT, "1", [](const Limit &l) { return l.speed == 1; }},
    };
    for (const Case &c : cases) {
        // Otherwise the list would reopen at channel 3, and RIGHT in open_editor() would go on to
        // channel 5.
        PAGE_MixerResetPosition();
        open_editor(base());
        go_to_row(c.row);
        press(c.key);
        EXPECT_EQ(row_value(c.row), c.shown) << c.what;
        // The screen already shows the change while the model must still hold the old value; the
        // flag is what makes the next event store it.
        EXPECT_FALSE(c.check(stored())) << c.what << ": not before the event";
        EXPECT_TRUE(pagemem.u.mixer_page.are_limits_changed) << c.what;
        page_event();
        EXPECT_TRUE(c.check(stored())) << c.what;
        EXPECT_FALSE(pagemem.u.mixer_page.are_limits_changed) << c.what;
        press(BUT_EXIT);
    }
}

TEST_F(MixerLimits, ReverseShowsInTheTitle)
{
    open_editor(base());
    // No page event runs in this test, so the "!" in the title must come from the edited copy,
    // before anything is stored.
    press(BUT_RIGHT);
    EXPECT_NE(SCREEN_Find("!3-THR"), nullptr) << SCREEN_Describe();
    press(BUT_ENTER);
    EXPECT_NE(SCREEN_Find("3-THR"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_SelectedText(), "Normal");
}

TEST_F(MixerLimits, SafeValFollowsTheSafetySwitch)
{
    struct Limit l = base();
    l.safetysw = 1;
    l.safetyval = 50;
    open_editor(l);
    go_to_row(3);
    EXPECT_TRUE(GUI_IsTextSelectEnabled(const_cast<guiObject_t *>(SCREEN_Row(3)[1].obj)));
    go_to_row(2);
    // One step down from switch 1 is "None". That also sets the safety value from 50 to 0 and
    // disables its row, and the event stores both.
    press(BUT_LEFT);
    EXPECT_EQ(row_value(2), "None");
    EXPECT_EQ(row_value(3), "0");
    EXPECT_FALSE(GUI_IsTextSelectEnabled(const_cast<guiObject_t *>(SCREEN_Row(3)[1].obj)));
    page_event();
    EXPECT_EQ(stored().safetysw, 0);
    EXPECT_EQ(stored().safetyval, 0);
    go_to_row(3);
    press(BUT_RIGHT);
    EXPECT_EQ(stored().safetyval, 0) << "disabled: no change";
}

TEST_F(MixerLimits, ScaleNegFollowsScalePos)
{
    struct Limit l = base();
    l.servoscale = 120;
    open_editor(l);
    go_to_row(7);
    EXPECT_EQ(row_value(7), "120");
    // A stored servoscale_neg of 0 means that Scale- follows Scale+. RIGHT goes from the followed
    // 120 to 121 and stores it as a value of its own; LEFT returns to 120, equal to Scale+, and is
    // stored as 0 again.
    press(BUT_RIGHT);
    page_event();
    EXPECT_EQ(stored().servoscale_neg, 121);
    press(BUT_LEFT);
    page_event();
    EXPECT_EQ(row_value(7), "120");
    EXPECT_EQ(stored().servoscale_neg, 0) << "equal to Scale+: follows again";
    go_to_row(6);
    // Raises Scale+ to 121. Row 7 has no value of its own at this point, so it must show 121 as
    // well.
    press(BUT_RIGHT);
    press(BUT_DOWN);
    EXPECT_EQ(row_value(7), "121") << "shown while it follows";
    EXPECT_EQ(SCREEN_SelectedText(), "121");
}

TEST_F(MixerLimits, RevertRestoresEverythingAtOnce)
{
    struct Limit l = base();
    l.subtrim = 40;
    open_editor(l);
    press(BUT_RIGHT);  /* reversed */
    // One change is stored here and two more later, so Revert has to undo changes from separate
    // events and not just the latest.
    page_event();
    go_to_row(8);
    press(BUT_RIGHT);
    go_to_row(9);
    press(BUT_RIGHT);
    page_event();
    // Makes sure that there is something to revert; the comparisons below would otherwise pass
    // even if the button did nothing.
    EXPECT_NE(memcmp(&stored(), &l, sizeof l), 0);
    GUI_SetSelected(&gui_objs.u.mixerlimits.revert.header);
    press(BUT_ENTER);
    EXPECT_EQ(memcmp(&stored(), &l, sizeof l), 0) << "stored without waiting for the event";
    // The page's copy has to be restored too, or the next change would store the old edits again
    // along with it.
    EXPECT_EQ(memcmp(&pagemem.u.mixer_page.limit, &l, sizeof l), 0);
    EXPECT_NE(SCREEN_Find("3-THR"), nullptr) << SCREEN_Describe();
}

TEST_F(MixerLimits, ExitStoresAPendingChangeAndReturnsToTheList)
{
    open_editor(base());
    go_to_row(9);
    press(BUT_RIGHT);
    // No event runs between the change and EXIT, so the new speed can reach the model only through
    // EXIT itself.
    press(BUT_EXIT);
    EXPECT_EQ(stored().speed, 1);
    EXPECT_NE(SCREEN_Find("Mixer"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_SelectedText(), "3-THR") << "back at its previous place";
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MIXER);
}

} // namespace
