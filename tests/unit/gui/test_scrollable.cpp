/* Scrollables: rows built into fixed slots, selection walks that scroll and
   rebuild the rows, position codes, the scroll bar and removal. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "golden.h"
#include "gui/gui.h"
#include "gui_fixture.h"
#include "screen_model.h"

namespace {

// Runs a scrollable list through key walks, direct positioning and removal, and checks the
// selection, the first shown row and the pixels. The list calls make_row to create a row's
// widgets, row_object to find one by visible row and column and, when given, row_size for a row's
// height; all three get the shared page as data. Settings such as columns or pressable must
// therefore be changed before build(). Slots are reused as rows scroll, so the walks name a widget
// by its text, such as "R5b", and not by its address.
constexpr int MAX_ROWS = 20;
// make_row indexes the slots by visible row without a check, so there must be at least as many as
// a list shows; the lists here show up to 4.
constexpr int SLOTS = 6;

/* A page of a pressable title above a list whose rows hold one or two
   widgets ("R4a", "R4b"): the row callback creates them into the slots of
   their visible row, as the pages do. */
struct ListPage {
    guiLabel title;
    guiScrollable list;
    guiLabel cells[SLOTS][2];
    // Kept here because a label reads its text from the buffer it was created with: a later change
    // of the buffer appears when the label is next drawn.
    char texts[MAX_ROWS][2][8];
    int columns = 2;
    // False leaves the labels without a press callback and makes make_row report no selectable
    // widgets.
    bool pressable = true;
    int hidden_row = -1;  /* this row's first widget is hidden */
    // Row heights in units of one 13-pixel row, used when build() is asked for sized rows.
    int sizes[MAX_ROWS] = {};
    int built = 0;
};
ListPage page;

void pressed(guiObject_t *, s8, const void *) {}

int notices;
void count_notice(guiObject_t *)
{
    notices++;
}

// absrow counts in the whole list and picks the text; relrow counts from the first shown row and
// picks the slot. With rows 1-4 shown, row 4 goes into slot 3 as "R4a" and "R4b". The result is
// the number of widgets the selection may visit. A hidden widget is still counted, so skipping it
// is left to the list.
int make_row(int absrow, int relrow, int y, void *data)
{
    ListPage &p = *static_cast<ListPage *>(data);
    p.built++;
    for (int c = 0; c < p.columns; c++) {
        snprintf(p.texts[absrow][c], sizeof p.texts[absrow][c], "R%d%c", absrow, 'a' + c);
        guiObject_t *obj = GUI_CreateLabelBox(&p.cells[relrow][c], static_cast<u16>(c * 40), static_cast<u16>(y), 36,
                                              9, &Display.font[STYLE_DEFAULT], nullptr,
                                              p.pressable ? pressed : nullptr, p.texts[absrow][c]);
        if (c == 0 && absrow == p.hidden_row)
            GUI_SetHidden(obj, 1);
    }
    return p.pressable ? p.columns : 0;
}

// A negative column counts from the right: with two columns, -1 becomes 1, the last widget.
// Positions still outside the columns or slots give null. Just the bounds are tested, not whether
// the slot holds a row at present.
guiObject_t *row_object(int relrow, int col, void *data)
{
    ListPage &p = *static_cast<ListPage *>(data);
    if (col < 0)
        col += p.columns;
    if (col < 0 || col >= p.columns || relrow < 0 || relrow >= SLOTS)
        return nullptr;
    return &p.cells[relrow][col].header;
}

int row_size(int absrow, void *data)
{
    return static_cast<ListPage *>(data)->sizes[absrow];
}

class ScrollableTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // page is global and outlives a test, so the widgets and settings an earlier test left in
        // it are put back here.
        memset(&page.title, 0, sizeof page.title);
        memset(&page.list, 0, sizeof page.list);
        memset(page.cells, 0, sizeof page.cells);
        page.columns = 2;
        page.pressable = true;
        page.hidden_row = -1;
        page.built = 0;
        for (int &s : page.sizes)
            s = 1;
        GUI_HandleButtons(1);
    }

    /* The title at the top and a list 51 pixels high of 13-pixel rows below. */
    guiScrollable *build(int items, bool with_title = true, bool sized = false)
    {
        if (with_title)
            GUI_CreateLabelBox(&page.title, 0, 0, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, pressed, "Top");
        // 51 pixels hold three whole 13-pixel rows and 12 pixels of a fourth; the list shows that
        // fourth row too.
        GUI_CreateScrollable(&page.list, 0, 10, 128, 51, 13, static_cast<u8>(items), make_row, row_object,
                             sized ? row_size : nullptr, &page);
        return &page.list;
    }

    // Finds widgets that are on the screen now, so a row has to be scrolled in first. The
    // assertion leaves just this helper: after a failure the calling test goes on.
    static void select(const std::string &text)
    {
        const ScreenObject *s = SCREEN_Find(text);
        ASSERT_NE(s, nullptr) << text << "\n" << SCREEN_Describe();
        GUI_SetSelected(const_cast<guiObject_t *>(s->obj));
    }

    struct Step {
        int key;
        const char *selected;
        int cur_row;
    };
    void walk(const std::vector<Step> &steps)
    {
        for (size_t i = 0; i < steps.size(); i++) {
            const Step &s = steps[i];
            tap(s.key);
            SCOPED_TRACE("step " + std::to_string(i) + ": " + (s.key == BUT_DOWN ? "DOWN" : "UP"));
            EXPECT_EQ(SCREEN_SelectedText(), s.selected) << SCREEN_Describe();
            EXPECT_EQ(page.list.cur_row, s.cur_row);
        }
    }
};

} // namespace

TEST_F(ScrollableTest, ShowsTheRowsThatFitAndOneMoreAndHidesABarItDoesNotNeed)
{
    struct Case {
        int items;
        int visible;
        bool bar_hidden;
    };
    const Case cases[] = {{10, 4, false}, {4, 4, true}, {3, 3, true}, {0, 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        build(c.items, false);
        EXPECT_EQ(page.list.max_visible_rows, c.visible);
        EXPECT_EQ(GUI_ScrollableVisibleRows(&page.list), c.visible);
        EXPECT_EQ(GUI_IsHidden(&page.list.scrollbar.header), c.bar_hidden);
        EXPECT_EQ(page.list.header.box.width, 124);  /* the bar's 4 pixels are not the list's */
        // The last shown row must have both its widgets. For the empty list this asks for row -1,
        // which must have none.
        EXPECT_EQ(SCREEN_Row(c.visible - 1).size(), c.visible ? 2u : 0u);
        GUI_RemoveAllObjects();
    }
}

TEST_F(ScrollableTest, WalksScrollTheRowsAndLeaveTheListAtBothEnds)
{
    build(10);
    // Nothing is selected at first, so the first DOWN lands on the title. With four rows shown,
    // going down from row 3 makes row 1 the first.
    walk({
        {BUT_DOWN, "Top", 0},
        {BUT_DOWN, "R0a", 0},
        {BUT_DOWN, "R0b", 0},
        {BUT_DOWN, "R1a", 0}, {BUT_DOWN, "R1b", 0}, {BUT_DOWN, "R2a", 0}, {BUT_DOWN, "R2b", 0},
        {BUT_DOWN, "R3a", 0}, {BUT_DOWN, "R3b", 0},
        {BUT_DOWN, "R4a", 1},  /* rows 1-4: the first widget of the row that came in */
        {BUT_UP, "R3b", 1},
        {BUT_UP, "R3a", 1}, {BUT_UP, "R2b", 1}, {BUT_UP, "R2a", 1}, {BUT_UP, "R1b", 1}, {BUT_UP, "R1a", 1},
        {BUT_UP, "R0b", 0},    /* rows 0-3: the last widget of the row that came in */
        {BUT_UP, "R0a", 0},
        {BUT_UP, "Top", 0},    /* out of the list upwards */
        {BUT_UP, "R9b", 6},    /* wraps to the bottom: the list's last row */
        {BUT_DOWN, "Top", 6},  /* out of the list downwards, wrapping to the top */
        {BUT_DOWN, "R0a", 0},  /* entering from above starts the list over */
    });
}

TEST_F(ScrollableTest, UpOnTheTopRowOfRowsFiveToEightShowsRowFour)
{
    build(10);
    GUI_SetSelected(GUI_ShowScrollableRowCol(&page.list, 5, 0));
    ASSERT_EQ(page.list.cur_row, 5);
    ASSERT_EQ(SCREEN_SelectedText(), "R5a");
    tap(BUT_UP);
    EXPECT_EQ(page.list.cur_row, 4);
    EXPECT_EQ(SCREEN_SelectedText(), "R4b");
}

TEST_F(ScrollableTest, ASlotReusedByTheRowThatCameInStillTakesTheSelection)
{
    /* with one widget a row, the row scrolled in lands in the slot of the
       widget that was selected */
    page.columns = 1;
    build(10, false);
    GUI_SelectionNotify(count_notice);
    notices = 0;
    std::vector<std::string> seen;
    for (int i = 0; i < 11; i++) {
        tap(BUT_DOWN);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(notices, 11);  /* every move is one, also into a reused slot */
    EXPECT_EQ(seen, (std::vector<std::string>{"R0a", "R1a", "R2a", "R3a", "R4a", "R5a", "R6a", "R7a", "R8a", "R9a",
                                              "R0a"}));
    seen.clear();
    for (int i = 0; i < 10; i++) {
        tap(BUT_UP);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"R9a", "R8a", "R7a", "R6a", "R5a", "R4a", "R3a", "R2a", "R1a", "R0a"}));
}

TEST_F(ScrollableTest, AHiddenRowWidgetIsNeverSelected)
{
    // Row 4 still reports two widgets, but its first, R4a, is hidden.
    page.hidden_row = 4;
    build(10);
    select("R3b");
    walk({
        {BUT_DOWN, "R4b", 1},  /* the row that came in starts at its first shown widget */
        {BUT_UP, "R3b", 1},
        {BUT_DOWN, "R4b", 1},
        {BUT_DOWN, "R5a", 2},
    });
    // Row 5 is already shown, at the bottom of rows 2-5, so nothing scrolls.
    GUI_SetSelected(GUI_ShowScrollableRowCol(&page.list, 5, 0));
    ASSERT_EQ(page.list.cur_row, 2);
    walk({{BUT_UP, "R4b", 2}});
}

TEST_F(ScrollableTest, AListWithoutSelectableRowsIsSelectedItselfAndScrolledByUpAndDown)
{
    page.pressable = false;
    build(10, false);
    // With no widget to stop at, the list is the selection as soon as it is built.
    EXPECT_EQ(objSELECTED, &page.list.header);
    std::vector<int> rows;
    for (int key : {BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_DOWN, BUT_UP, BUT_UP}) {
        tap(key);
        rows.push_back(page.list.cur_row);
        EXPECT_EQ(objSELECTED, &page.list.header);
    }
    // The first shown row ends at 10 - 4 = 6 and stays there on a further DOWN instead of
    // wrapping.
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 5, 4}));
}

TEST_F(ScrollableTest, AnEmptyListIsSelectedAndDrawsNothing)
{
    build(0, false);
    EXPECT_EQ(objSELECTED, &page.list.header);
    EXPECT_EQ(page.list.head, nullptr);
    EXPECT_TRUE(GUI_IsHidden(&page.list.scrollbar.header));
    // The picture from before the first draw is the reference: drawing, refreshing and keys must
    // leave it as it is.
    const std::string blank = HEADLESS_LcdPicture();
    GUI_DrawScreen();
    GUI_RefreshScreen();
    tap(BUT_DOWN);
    tap(BUT_UP);
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_LcdPicture(), blank);
    EXPECT_EQ(page.built, 0);
}

TEST_F(ScrollableTest, TheBarShowsTheMiddleOfTheShownRows)
{
    build(10);
    struct Case {
        int start;
        int pos;
    };
    /* top; rows 3-6: (2 * 3 + 4) / 2; the last row shown */
    const Case cases[] = {{0, 0}, {3, 5}, {6, 9}, {1, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        // A position code holds the start row in the high byte and, in the low byte, the index of
        // a widget counted from the first shown one.
        GUI_ShowScrollableRowOffset(&page.list, static_cast<u16>(c.start << 8));
        EXPECT_EQ(page.list.cur_row, c.start);
        EXPECT_EQ(page.list.scrollbar.cur_pos, c.pos);
    }
}

TEST_F(ScrollableTest, PositionCodesComeBackToTheSamePlace)
{
    build(10);
    GUI_ShowScrollableRowOffset(&page.list, 2 << 8);
    select("R5b");
    const u16 code = GUI_ScrollableGetObjRowOffset(&page.list, objSELECTED);
    EXPECT_EQ(code, (2 << 8) | 7);
    GUI_RemoveAllObjects();
    build(10);
    GUI_SetSelected(GUI_ShowScrollableRowOffset(&page.list, code));
    EXPECT_EQ(SCREEN_SelectedText(), "R5b");
    EXPECT_EQ(page.list.cur_row, 2);
}

/* A code kept from a longer list restored on a shorter one: the start row
   is brought back into the list, then the index, so a row is selected. */
TEST_F(ScrollableTest, ACodeFromALongerListStillShowsAndSelectsRows)
{
    struct Case {
        u16 code;
        int cur_row;
        const char *selected;
    };
    const Case cases[] = {
        {(9 << 8) | 3, 3, "R4b"},   /* rows 3-6 of 7 */
        {(9 << 8) | 20, 3, "R6b"},  /* and the last widget shown */
        {(1 << 8) | 2, 1, "R2a"},   /* a code that fits is kept as it is */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        build(7, false);
        guiObject_t *obj = GUI_ShowScrollableRowOffset(&page.list, c.code);
        ASSERT_NE(obj, nullptr);
        GUI_SetSelected(obj);
        EXPECT_EQ(page.list.cur_row, c.cur_row);
        EXPECT_EQ(SCREEN_SelectedText(), c.selected);
        GUI_RemoveAllObjects();
    }
}

TEST_F(ScrollableTest, RowsOfDifferentHeightsAreAllVisitedInOrder)
{
    const int sizes[10] = {1, 2, 1, 1, 2, 1, 1, 1, 2, 1};
    memcpy(page.sizes, sizes, sizeof sizes);
    page.columns = 1;
    build(10, false, true);
    std::vector<std::string> down, up;
    for (int i = 0; i < 10; i++) {
        tap(BUT_DOWN);
        down.push_back(SCREEN_SelectedText());
        /* never more row units than fit */
        int units = 0;
        for (int r = 0; r < page.list.visible_rows; r++)
            units += sizes[page.list.cur_row + r];
        EXPECT_LE(units, page.list.max_visible_rows) << "row " << page.list.cur_row;
    }
    for (int i = 0; i < 9; i++) {
        tap(BUT_UP);
        up.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(down, (std::vector<std::string>{"R0a", "R1a", "R2a", "R3a", "R4a", "R5a", "R6a", "R7a", "R8a",
                                              "R9a"}));
    EXPECT_EQ(up, (std::vector<std::string>{"R8a", "R7a", "R6a", "R5a", "R4a", "R3a", "R2a", "R1a", "R0a"}));
}

TEST_F(ScrollableTest, EnterPressesTheSelectedRowWidget)
{
    build(10);
    GUI_SetSelected(GUI_ShowScrollableRowCol(&page.list, 6, 1));
    ASSERT_EQ(SCREEN_SelectedText(), "R6b");
    down(BUT_ENTER);
    EXPECT_EQ(objTOUCHED, objSELECTED);
    up(BUT_ENTER);
    EXPECT_EQ(objTOUCHED, nullptr);
}

TEST_F(ScrollableTest, RemovingTheListRemovesItsRowsAndItsBar)
{
    build(10);
    // With a row widget selected, the removal has to drop the selection as well.
    select("R2b");
    // Cleared so that the 1 at the end can only come from the removal.
    FullRedraw = 0;
    GUI_RemoveObj(&page.list.header);
    const std::vector<ScreenObject> left = SCREEN_Walk();
    ASSERT_EQ(left.size(), 1u) << SCREEN_Describe();
    EXPECT_EQ(left[0].text, "Top");
    EXPECT_EQ(objSELECTED, nullptr);
    EXPECT_EQ(page.list.head, nullptr);
    // Row 2 is in slot 2 as nothing has scrolled, so this is R2b, the widget that was selected.
    EXPECT_FALSE(page.cells[2][1].header.flags & OBJ_USED);
    EXPECT_FALSE(page.list.scrollbar.header.flags & OBJ_USED);
    EXPECT_EQ(FullRedraw, 1);
}

TEST_F(ScrollableTest, ScrollingRedrawsTheWholeScreen)
{
    build(10);
    GUI_DrawScreen();
    select("R3b");
    tap(BUT_DOWN);
    // The tap moves the window from rows 0-3 to 1-4, which changes the picture of all the rows.
    // The flag stays set until the refresh has drawn.
    EXPECT_EQ(FullRedraw, 1);
    GUI_RefreshScreen();
    EXPECT_EQ(FullRedraw, 0);
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/scrollable_scrolled.txt"));
}

TEST_F(ScrollableTest, RefreshDrawsTheDirtyRowWidgetsOnly)
{
    build(10);
    GUI_DrawScreen();
    const std::string before = HEADLESS_LcdPicture();
    // Cuts out the first 36 columns, the width of a row's first widget, from h picture rows. The
    // 129 characters of a row include its line break.
    auto region = [](const std::string &picture, int y, int h) {
        std::string rows;
        for (int r = y; r < y + h; r++)
            rows += picture.substr(r * 129, 36) + "\n";
        return rows;
    };
    snprintf(page.texts[1][0], sizeof page.texts[1][0], "Zap");
    GUI_Redraw(&page.cells[1][0]);
    snprintf(page.texts[2][0], sizeof page.texts[2][0], "Zip");  /* changed, but not marked */
    GUI_RefreshScreen();
    const std::string after = HEADLESS_LcdPicture();
    // Row 1 starts at 10 + 13 = 23 and row 2 at 36. The first must show its new text while the
    // second keeps its old pixels: refresh goes by the marks, not by the texts.
    EXPECT_NE(region(after, 23, 13), region(before, 23, 13));
    EXPECT_EQ(region(after, 36, 13), region(before, 36, 13));
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&page.cells[1][0].header));
}
