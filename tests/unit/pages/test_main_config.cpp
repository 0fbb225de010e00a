/* The layout list: rows grouped by family, source selectors (box sources
   skip 1 and 2), the delete marker, adding centred elements, quick pages,
   the remembered place and the keys. */
#include <gtest/gtest.h>

#include "layout_fixture.h"
#include "scratch.h"

namespace {

// The tests lay out elements in the slots of Model.pagecfg2 with put, work the list page with keys
// and check both sides: the widgets on the screen and the elements read back through el. A source
// change reaches the model at the key press, while the delete marker lives on the page alone until
// ENTER. The page remembers its place between openings, so several tests focus the wanted widget
// themselves or reset the position first.
class MainConfig : public LayoutPageTest {};

// The list goes by family, not by slot: boxes, toggles, bars, trims. Big and small boxes share one
// numbering in slot order, so the big box of slot 1 is Box1 and the small box of slot 3 is Box2.
TEST_F(MainConfig, RowsListTheFamiliesInOrderWithTheirSources)
{
    put(0, ELEM_TOGGLE, 10, 16, 13, 7, 8);
    put(1, ELEM_BIGBOX, 40, 15, 3);
    put(2, ELEM_VTRIM, 1, 14, 1);
    put(3, ELEM_SMALLBOX, 10, 32, 16);
    put(4, ELEM_BAR, 90, 16, 2);
    open_page(PAGEID_MAINCFG);
    ASSERT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
    struct Row {
        const char *name;
        const char *source;
        GUIType first;
    };
    const Row rows[] = {{"Box1", "Timer1", Label}, {"Box2", "Ch1", Label}, {"Toggle1", "GEAR", Button},
                        {"Bar1", "Ch2", Label},    {"Trimbar1", "Trim1", Label}};
    for (int r = 0; r < 5; r++) {
        // Row 4 has to be scrolled into view before its widgets can be looked up.
        if (r == 4)
            scroll_to("Trimbar1");
        const auto row = SCREEN_Row(r);
        ASSERT_EQ(row.size(), 2u) << r << "\n" << SCREEN_Describe();
        EXPECT_EQ(row[0].text, rows[r].name);
        EXPECT_EQ(row[0].type, rows[r].first);
        EXPECT_EQ(row[1].text, rows[r].source);
        EXPECT_EQ(row[1].type, TextSelect);
    }
}

TEST_F(MainConfig, BoxSourceStepsFromNoneStraightToTheFirstTimer)
{
    put(0, ELEM_SMALLBOX, 40, 32, 0);
    open_page(PAGEID_MAINCFG);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
    press(BUT_RIGHT);
    // Sources 1 and 2 are passed over in both directions: 0 goes to 3, and 3 goes back to 0.
    EXPECT_EQ(el(0)->src, 3);
    EXPECT_EQ(SCREEN_SelectedText(), "Timer1");
    press(BUT_LEFT);
    EXPECT_EQ(el(0)->src, 0);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
}

TEST_F(MainConfig, SourceSelectorsStepSinglyWithoutWrap)
{
    struct Case {
        int type, src, dir, want;
        const char *text;
    };
    // The last source holds against RIGHT: 37 for a box and 22 for a bar, both Virt10, as a
    // channel's number for a box lies 15 above its number for a bar. One press on a toggle can
    // jump numbers, 7 to 9 or 15 to 18. A battery has nothing to step through and stays at 0.
    const Case cases[] = {
        {ELEM_BIGBOX, 37, 1, 37, "Virt10"},  {ELEM_BIGBOX, 16, -1, 15, "TelemRPM2"}, {ELEM_BAR, 22, 1, 22, "Virt10"},
        {ELEM_BAR, 0, 1, 1, "Ch1"},          {ELEM_VTRIM, 10, 1, 10, "Trim10"},      {ELEM_HTRIM, 0, 1, 1, "Trim1"},
        {ELEM_TOGGLE, 7, 1, 9, "ELE DR"},    {ELEM_TOGGLE, 15, 1, 18, "FMODE"},      {ELEM_BATTERY, 0, 1, 0, "None"},
    };
    for (const Case &c : cases) {
        memset(&Model.pagecfg2, 0, sizeof Model.pagecfg2);
        put(0, c.type, 10, 10, c.src);
        // Forgets the place left by the previous case, so that it cannot affect how the new layout
        // opens.
        PAGE_MainCfgResetPosition();
        open_page(PAGEID_MAINCFG);
        GUI_SetSelected(&gui_objs.u.mainconfig.value[0].header);
        press(c.dir > 0 ? BUT_RIGHT : BUT_LEFT);
        EXPECT_EQ(el(0)->src, c.want) << "type " << c.type << " from " << c.src;
        EXPECT_EQ(SCREEN_Row(0)[1].text, c.text) << "type " << c.type;
    }
}

TEST_F(MainConfig, DeleteMarkerRemovesTheElementAndTheLaterOnesMoveUp)
{
    put(0, ELEM_SMALLBOX, 10, 32, 0);
    put(1, ELEM_SMALLBOX, 70, 32, 4);
    put(2, ELEM_BATTERY, 102, 1);
    open_page(PAGEID_MAINCFG);
    // Delete sits one step left of None, so from source 0 a single LEFT reaches it and RIGHT takes
    // it back.
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "Delete");
    EXPECT_EQ(el(0)->src, 0) << "the marker is not stored in the model";
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
    press(BUT_LEFT);
    // ENTER on the marker carries out the removal: the box with source 4 moves from slot 1 to 0,
    // the battery from 2 to 1, and slot 2 becomes unused.
    press(BUT_ENTER);
    EXPECT_EQ(MAINPAGE_NumElems(), 2);
    EXPECT_EQ(ELEM_TYPE(el(0)), ELEM_SMALLBOX);
    EXPECT_EQ(el(0)->src, 4);
    EXPECT_EQ(ELEM_X(el(0)), 70);
    EXPECT_EQ(ELEM_TYPE(el(1)), ELEM_BATTERY);
    EXPECT_FALSE(ELEM_USED(el(2)));
    EXPECT_EQ(SCREEN_Row(0)[1].text, "Timer2");
}

TEST_F(MainConfig, LeavingWithoutDeleteKeepsTheElement)
{
    put(0, ELEM_BAR, 90, 16, 0);
    open_page(PAGEID_MAINCFG);
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "Delete");
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    EXPECT_EQ(MAINPAGE_NumElems(), 1);
    EXPECT_EQ(el(0)->src, 0);
    // The marker must not be remembered either: a new opening shows the stored source again.
    open_page(PAGEID_MAINCFG);
    GUI_SetSelected(&gui_objs.u.mainconfig.value[0].header);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
}

TEST_F(MainConfig, NewElementsAreCentred)
{
    struct Case {
        int steps;
        const char *type_name;
        int type, x, y;
    };
    // steps is the number of RIGHT presses from Small-box. With equal margins on a screen 128
    // wide, an x of 40 leaves 48 for a box and 60 leaves 8 for a toggle.
    const Case cases[] = {{0, "Small-box", ELEM_SMALLBOX, 40, 32}, {1, "Big-box", ELEM_BIGBOX, 40, 30},
                          {2, "Toggle", ELEM_TOGGLE, 60, 31},       {6, "Model", ELEM_MODELICO, 38, 19},
                          {8, "TxPower", ELEM_TXPOWER, 51, 34}};
    for (const Case &c : cases) {
        memset(&Model.pagecfg2, 0, sizeof Model.pagecfg2);
        open_page(PAGEID_MAINCFG);
        select("Small-box");
        for (int i = 0; i < c.steps; i++)
            press(BUT_RIGHT);
        EXPECT_EQ(SCREEN_SelectedText(), c.type_name);
        press_on("Add");
        ASSERT_EQ(MAINPAGE_NumElems(), 1) << c.type_name;
        EXPECT_EQ(ELEM_TYPE(el(0)), c.type);
        EXPECT_EQ(ELEM_X(el(0)), c.x) << c.type_name;
        EXPECT_EQ(ELEM_Y(el(0)), c.y) << c.type_name;
        // One element row, the quick pages, then the rows for adding and loading.
        EXPECT_EQ(gui_objs.u.mainconfig.scrollable.item_count, 1 + NUM_QUICKPAGES + 2) << "the list is rebuilt";
    }
}

TEST_F(MainConfig, AddingToAFullLayoutDoesNothing)
{
    // Fills every slot, so Add finds no free one and the count must stay at NUM_ELEMS.
    for (int i = 0; i < NUM_ELEMS; i++)
        put(i, ELEM_TOGGLE, 1 + i, 1, 0);
    open_page(PAGEID_MAINCFG);
    press_on("Add");
    EXPECT_EQ(MAINPAGE_NumElems(), NUM_ELEMS);
}

TEST_F(MainConfig, QuickPageSelectorStepsBetweenPagesThatMayBeQuickPages)
{
    open_page(PAGEID_MAINCFG);
    ASSERT_NE(SCREEN_Find("Menu 1"), nullptr) << SCREEN_Describe();
    // With no elements in the layout, the quick pages start at row 0.
    const auto row = SCREEN_Row(0);
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[1].text, "None");
    // The screen walk hands out const pointers, but setting the focus needs a mutable one.
    GUI_SetSelected(const_cast<guiObject_t *>(row[1].obj));
    press(BUT_RIGHT);
    const u8 first = Model.pagecfg2.quickpage[0];
    // Which page comes first is left open: it must be a valid one past PAGEID_MENU, the value that
    // is stored for None.
    EXPECT_TRUE(first > PAGEID_MENU && PAGE_IsValid(first)) << int(first);
    EXPECT_EQ(SCREEN_SelectedText(), PAGE_GetName(first));
    press(BUT_LEFT);
    EXPECT_EQ(Model.pagecfg2.quickpage[0], PAGEID_MENU);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
}

TEST_F(MainConfig, RememberedPlaceIsBroughtBackIntoAShorterList)
{
    for (int i = 0; i < 12; i++)
        put(i, ELEM_BAR, 4 * i, 16, i + 1);
    open_page(PAGEID_MAINCFG);
    // Row 0 shows Ch1, so 11 steps down reach row 11 and its source 12.
    for (int i = 0; i < 11; i++)
        press(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "Ch12");
    press(BUT_EXIT);
    // The layout shrinks while the page is closed, so the remembered place may lie past the end of
    // the new list. Opening must still focus a widget.
    memset(&Model.pagecfg2, 0, sizeof Model.pagecfg2);
    put(0, ELEM_BATTERY, 102, 1);
    open_page(PAGEID_MAINCFG);
    ASSERT_NE(SCREEN_Selected(), nullptr) << SCREEN_Describe();
    EXPECT_FALSE(SCREEN_Walk().empty());
    // The second opening checks that the place left behind by the first is usable too.
    open_page(PAGEID_MAINCFG);
    EXPECT_NE(SCREEN_Selected(), nullptr);
}

TEST_F(MainConfig, LoadRowOpensTheLayoutChooserWhichComesBackToTheList)
{
    std::filesystem::create_directory("layout");
    std::filesystem::create_directory("models");
    write_file("layout/default.ini", "[gui-128x64]\nBattery=102,1\n");
    put(0, ELEM_SMALLBOX, 40, 32, 3);
    open_page(PAGEID_MAINCFG);
    scroll_to("Load");
    // The element row and the quick pages come first, then the row for adding, which makes Load
    // the last row.
    const auto row = SCREEN_Row(1 + NUM_QUICKPAGES + 1);
    ASSERT_EQ(row.size(), 1u) << SCREEN_Describe();
    EXPECT_EQ(row[0].text, "Load");
    EXPECT_EQ(row[0].type, Button);
    EXPECT_EQ(row[0].box.x, 0);
    EXPECT_EQ(row[0].box.width, 124);
    EXPECT_EQ(row[0].box.height, 12);

    /* leaving without a choice */
    press_on("Load");
    EXPECT_NE(SCREEN_Find("Press ENT to load"), nullptr) << SCREEN_Describe();
    EXPECT_TRUE(PAGE_GetModal());
    press(BUT_EXIT);
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAINCFG);
    // A modal state left on would keep other pages from being opened.
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(SCREEN_SelectedText(), "Load") << "back on the row it left";
    EXPECT_EQ(ELEM_TYPE(el(0)), ELEM_SMALLBOX);

    /* choosing the pre-selected default layout */
    press(BUT_ENTER);
    press(BUT_ENTER);
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
    // Still one element: the loaded layout replaces the small box instead of being added to it.
    EXPECT_EQ(MAINPAGE_NumElems(), 1);
    EXPECT_EQ(ELEM_TYPE(el(0)), ELEM_BATTERY);
    EXPECT_EQ(gui_objs.u.mainconfig.scrollable.item_count, 1 + NUM_QUICKPAGES + 2);
}

TEST_F(MainConfig, LongEnterOpensTheEditorAndExitThereComesBack)
{
    put(0, ELEM_SMALLBOX, 40, 32, 3);
    open_page(PAGEID_MAINCFG);
    long_press(BUT_ENTER);
    // The X: label tells the editor from the list, whose own title must be back after EXIT.
    EXPECT_NE(SCREEN_Find("X:"), nullptr) << SCREEN_Describe();
    press(BUT_EXIT);
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAINCFG);
}

} // namespace
