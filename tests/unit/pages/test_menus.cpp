/* Menu tests: the rows of each menu by mixer mode,
   the remembered rows, the EXIT rules, and the main menu's picture. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model.h"
#include "fake_pages.h"
#include "golden.h"
#include "mixer_standard.h"
#include "page_fixture.h"
#include "screen_model.h"

namespace {

// Opens menus by page argument, walks them with keys and compares what the screen shows with lists
// of expected rows. Arguments 0, 1 and 17 open the main, model and transmitter menu, and -1
// returns to the menu last shown. Where a FakePages object is in scope, page_calls records the
// pages opened, and tests clear it just before the key under test so that earlier openings do not
// count. The menus remember their rows between openings, so the number of DOWN presses a test
// needs depends on what was opened before it.
class MenusTest : public PageTest {
protected:
    /* The names of every row of the shown menu, walked with DOWN from the
       first row; the selection is back on the first row afterwards. */
    std::vector<std::string> menu_rows()
    {
        std::vector<std::string> rows;
        const int count = gui_objs.u.menu.scrollable.item_count;
        for (int r = 0; r < count; r++) {
            const ScreenObject *sel = SCREEN_Selected();
            // Without a selection there is no name to read, so the walk ends here with a failure
            // instead of using a null pointer.
            if (!sel) {
                ADD_FAILURE() << "nothing selected at row " << r << "\n" << SCREEN_Describe();
                break;
            }
            // Also checks the precondition: at r 0 it fails if the menu did not open on its first
            // row.
            EXPECT_EQ(sel->row, r) << SCREEN_Describe();
            const std::vector<ScreenObject> widgets = SCREEN_Row(r);
            EXPECT_EQ(widgets.size(), 2u);
            // The size check above does not stop the test, so an empty row must be kept from being
            // indexed.
            if (!widgets.empty()) {
                EXPECT_EQ(widgets[0].text, std::to_string(r + 1) + ".");
            }
            rows.push_back(sel->text);
            // No DOWN follows the last row, so a menu of 4 rows takes 3 presses down and the loop
            // below takes 3 back up.
            if (r + 1 < count)
                press(BUT_DOWN);
        }
        for (int r = 1; r < count; r++)
            press(BUT_UP);
        return rows;
    }

    // The title is the first object of the screen walk; an empty screen gives an empty string.
    std::string header() { return SCREEN_Walk().empty() ? "" : SCREEN_Walk()[0].text; }

    std::string selected()
    {
        const ScreenObject *sel = SCREEN_Selected();
        return sel ? sel->text : "(none)";
    }
};

const std::vector<std::string> MAIN_MENU = {"Model menu", "Transmitter menu", "USB", "About Velmora"};
const std::vector<std::string> MODEL_MENU_ADVANCED = {
    "Model setup", "Mixer", "Timers", "Telemetry config", "Trims", "Datalog", "Main page config",
};
// Sixteen rows against the seven of the advanced mode, without "Mixer" and "Trims". The test of
// the remembered row relies on this list being the longer one.
const std::vector<std::string> MODEL_MENU_STANDARD = {
    "Model setup",   "Reverse",    "D/R & Exp",         "Subtrim", "Travel adjust",    "Throttle curves",
    "Pitch curves",  "Throttle hold", "Gyro sense",     "Swash",   "Fail-safe",        "Switch assignment",
    "Timers",        "Telemetry config", "Datalog",     "Main page config",
};
const std::vector<std::string> TX_MENU = {"Transmitter config", "Channel monitor", "Telemetry monitor"};

TEST_F(MenusTest, MenuTreeWithEveryPageBuilt)
{
    struct Case {
        MixerMode mode;
        int arg;
        const char *title;
        // A reference to one of the lists above, which outlive the cases.
        const std::vector<std::string> &rows;
    };
    const std::vector<Case> cases = {
        {MIXER_ADVANCED, 0, "Main menu", MAIN_MENU},
        {MIXER_STANDARD, 0, "Main menu", MAIN_MENU},
        {MIXER_ADVANCED, 1, "Model menu", MODEL_MENU_ADVANCED},
        {MIXER_STANDARD, 1, "Model menu", MODEL_MENU_STANDARD},
        {MIXER_ADVANCED, 17, "Transmitter menu", TX_MENU},
        {MIXER_STANDARD, 17, "Transmitter menu", TX_MENU},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.mode == MIXER_STANDARD ? " standard" : " advanced"));
        FakePages fake;
        // Set before the menu is opened, as the rows are expected to follow the mode in force at
        // that time. The mode makes a difference to the model menu alone; the other two are
        // expected to be the same in both.
        Model.mixer_mode = c.mode;
        open_page(PAGEID_MENU, c.arg);
        EXPECT_EQ(header(), c.title);
        EXPECT_EQ(gui_objs.u.menu.scrollable.item_count, c.rows.size());
        EXPECT_EQ(menu_rows(), c.rows);
    }
}

// Runs without FakePages, so the rows come from the real pages. The transmitter rows must equal
// PAGE_GetName() of their pages, which ties the menu's text to the page names.
TEST_F(MenusTest, MainAndTransmitterMenusListTheirRows)
{
    const std::vector<std::string> want = {"Model menu", "Transmitter menu", "USB", "About Velmora"};
    Model.mixer_mode = MIXER_ADVANCED;
    open_page(PAGEID_MENU, 0);
    EXPECT_EQ(menu_rows(), want);

    std::vector<std::string> tx_want;
    for (PageID id : {PAGEID_TXCFG, PAGEID_CHANMON, PAGEID_TELEMMON})
        tx_want.push_back(PAGE_GetName(id));
    open_page(PAGEID_MENU, 17);
    EXPECT_EQ(menu_rows(), tx_want);
}

TEST_F(MenusTest, EachMenuReopensAtItsRememberedRow)
{
    FakePages fake;
    Model.mixer_mode = MIXER_ADVANCED;
    open_page(PAGEID_MENU, 0);
    press(BUT_ENTER);  // "Model menu"
    EXPECT_EQ(header(), "Model menu");
    press(BUT_DOWN);
    press(BUT_DOWN);
    EXPECT_EQ(selected(), "Timers");
    // Each menu keeps a row of its own: the model menu is left on row 2, while the main menu still
    // stands on row 0, from where ENTER opens the model menu again.
    press(BUT_EXIT);
    EXPECT_EQ(header(), "Main menu");
    EXPECT_EQ(selected(), "Model menu");
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
    open_page(PAGEID_MENU, 0);
    press(BUT_ENTER);
    EXPECT_EQ(header(), "Model menu");
    EXPECT_EQ(selected(), "Timers");
}

TEST_F(MenusTest, RememberedRowOfALongerListIsBroughtIntoTheShorterOne)
{
    FakePages fake;
    Model.mixer_mode = MIXER_STANDARD;
    open_page(PAGEID_MENU, 1);
    // Fifteen presses from row 0 reach row 15, the last of the standard list.
    for (int r = 0; r < 15; r++)
        press(BUT_DOWN);
    EXPECT_EQ(selected(), "Main page config");
    open_page(PAGEID_MAIN, 0);  // leaves the menu at its 16th row
    Model.mixer_mode = MIXER_ADVANCED;
    // The advanced list ends at row 6, so the remembered 15 is cut to 6. The view has to scroll
    // with it and then shows rows 3 to 6.
    open_page(PAGEID_MENU, 1);
    const ScreenObject *sel = SCREEN_Selected();
    ASSERT_NE(sel, nullptr) << SCREEN_Describe();
    EXPECT_EQ(sel->text, "Main page config");
    EXPECT_EQ(sel->row, 6);
    EXPECT_EQ(SCREEN_Row(3).size(), 2u) << "four rows shown, the last at the bottom";
}

TEST_F(MenusTest, ExitFromASubMenuShowsTheMainMenuAndThenTheMainPage)
{
    FakePages fake;
    open_page(PAGEID_MENU, 0);
    press(BUT_DOWN);
    press(BUT_ENTER);  // "Transmitter menu"
    EXPECT_EQ(header(), "Transmitter menu");
    page_calls.clear();
    press(BUT_EXIT);
    EXPECT_EQ(header(), "Main menu");
    EXPECT_EQ(selected(), "Transmitter menu");
    press(BUT_EXIT);
    // Both EXIT presses together record a single call, the opening of the main page; the step from
    // the sub-menu to the main menu records none.
    EXPECT_EQ(page_calls, (std::vector<PageCall>{{PAGEID_MAIN, 'i', 0}}));
}

TEST_F(MenusTest, PageFromASubMenuReturnsToItsRow)
{
    FakePages fake;
    open_page(PAGEID_MENU, 17);
    press(BUT_DOWN);
    page_calls.clear();
    press(BUT_ENTER);  // "Channel monitor" opens as before
    // The page is opened with argument -1 and nothing else is recorded.
    EXPECT_EQ(page_calls, (std::vector<PageCall>{{PAGEID_CHANMON, 'i', -1}}));
    open_page(PAGEID_MENU, -1);  // what a page's EXIT does
    EXPECT_EQ(header(), "Transmitter menu");
    EXPECT_EQ(selected(), "Channel monitor");
}

TEST_F(MenusTest, RowsOpenTheirPagesWithTheirArguments)
{
    struct Case {
        int menu;
        int downs;
        PageCall call;
    };
    // The second number is the zero-based row, reached by that many DOWN presses: menu 0 with 2
    // gives "USB".
    const std::vector<Case> cases = {
        {0, 2, {PAGEID_USB, 'i', 0}},      {0, 3, {PAGEID_ABOUT, 'i', -1}}, {1, 0, {PAGEID_MODEL, 'i', -1}},
        {1, 1, {PAGEID_MIXER, 'i', 0}},    {1, 4, {PAGEID_TRIM, 'i', -1}},  {17, 2, {PAGEID_TELEMMON, 'i', -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call.id);
        FakePages fake;
        // Forgets the rows of the earlier cases. Otherwise the second case would start on row 2,
        // where the first one left the main menu, and its 3 presses would count from there.
        PAGE_MenuResetPositions();
        Model.mixer_mode = MIXER_ADVANCED;
        open_page(PAGEID_MENU, c.menu);
        for (int i = 0; i < c.downs; i++)
            press(BUT_DOWN);
        page_calls.clear();
        press(BUT_ENTER);
        EXPECT_EQ(page_calls, std::vector<PageCall>{c.call});
    }
}

TEST_F(MenusTest, NoQuickPagesInTheMenu)
{
    FakePages fake;
    Model.pagecfg2.quickpage[0] = PAGEID_TIMER;
    // The main page is shown first, with a quick page configured, so that anything it sets up for
    // long presses could still be in force when the menu opens.
    open_page(PAGEID_MAIN, 0);
    open_page(PAGEID_MENU, 0);
    long_press(BUT_UP);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    // The long UP must not move the selection either.
    EXPECT_EQ(selected(), "Model menu");
}

TEST_F(MenusTest, MainMenuPicture)
{
    FakePages fake;
    open_page(PAGEID_MENU, 0);
    // Moves off the first row, so the picture shows the selection on "Transmitter menu".
    press(BUT_DOWN);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/main_menu.txt"));
}

} // namespace
