/* The graphical layout editor: placeholders with their read-out, moving
   within the screen (y never below 1), the clipped model icon, the keys. */
#include <gtest/gtest.h>

#include "golden.h"
#include "layout_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the layout editor with simulated keys and compares three things with each other: the
// stored elements, their placeholders and the X/Y read-out. A test first fills the element slots
// with put() and then calls open_editor(). The static helpers read gui_objs.u.mainlayout as it
// stands at the moment of the call, so they belong after open_editor() and see the effect of the
// latest key. The tests about "Move" share covered(), which turns the position of that object into
// a list of slot numbers that can be compared.
class MainLayout : public LayoutPageTest {
protected:
    // A long ENTER on the main page's configuration opens the editor, and the "X:" label proves
    // that it did. A failed ASSERT in a helper ends the helper alone, so the calling test runs on
    // and reports its own failures too.
    void open_editor()
    {
        open_page(PAGEID_MAINCFG);
        long_press(BUT_ENTER);
        ASSERT_NE(SCREEN_Find("X:"), nullptr) << SCREEN_Describe();
    }
    // Returns a reference to the live box, so a check made after a key press sees the new position
    // without fetching the box again.
    static const guiBox &placeholder(int i) { return gui_objs.u.mainlayout.elem[i].header.box; }
    // Whether an element is being moved is judged by the "Move" object being visible, not by a
    // state variable of the page.
    static bool moving() { return !GUI_IsHidden(&gui_objs.u.mainlayout.move.header); }
    static const guiBox &move_box() { return gui_objs.u.mainlayout.move.header.box; }
    // The comparisons are strict, so boxes that merely touch do not overlap: a box at x 0 with
    // width 62 and one starting at x 62 give 62 < 62, which is false.
    static bool overlap(const guiBox &a, const guiBox &b)
    {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    /* The indexes of the placeholders "Move" covers; -1 stands for the
       X/Y read-out at the top left. */
    static std::vector<int> covered()
    {
        std::vector<int> v;
        // The area kept for the read-out spans x 0 to 61 and y 1 to 10.
        if (overlap(move_box(), guiBox{0, 1, 62, 10}))
            v.push_back(-1);
        for (int i = 0; i < NUM_ELEMS; i++) {
            const guiObject_t &o = gui_objs.u.mainlayout.elem[i].header;
            // Slots without a placeholder are skipped, as their boxes mean nothing. The element
            // being moved is in use too, so "Move" lying on it counts as covering.
            if ((o.flags & OBJ_USED) && overlap(move_box(), o.box))
                v.push_back(i);
        }
        return v;
    }
    static std::string describe_move()
    {
        const guiBox &b = move_box();
        return "Move at " + std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.width) + "x" +
               std::to_string(b.height);
    }
    /* Starts moving element i from the editor with nothing moving. */
    void start_moving(int i)
    {
        // Selects the slot directly instead of walking there with DOWN, so any used index works
        // whatever was selected before. ENTER then acts on that selection.
        GUI_SetSelected(&gui_objs.u.mainlayout.elem[i].header);
        press(BUT_ENTER);
        ASSERT_TRUE(moving()) << i;
    }
    static std::string x_text() { return find_text(&gui_objs.u.mainlayout.x.header); }
    static std::string y_text() { return find_text(&gui_objs.u.mainlayout.y.header); }
    static std::string find_text(const guiObject_t *obj)
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.obj == obj)
                return o.text;
        return "<none>";
    }
};

TEST_F(MainLayout, PlaceholdersShowEachElementWithTheFirstSelected)
{
    put(0, ELEM_BATTERY, 102, 1);
    put(1, ELEM_BIGBOX, 40, 15, 3);
    put(2, ELEM_VTRIM, 1, 14, 1);
    put(3, ELEM_HTRIM, 8, 59, 3);
    put(4, ELEM_TOGGLE, 10, 16, 13);
    put(5, ELEM_MODELICO, 100, 40);
    open_editor();
    EXPECT_EQ(x_text(), "102");
    EXPECT_EQ(y_text(), "1");
    EXPECT_FALSE(moving());
    struct Want {
        const char *text;
        LabelType style;
    };
    // Numbers run in slot order within a kind: the battery and the big box share one count (1, 2),
    // the two trims another (1, 2), and the toggle starts at 1 again. Brackets mark the trims, and
    // the model icon shows a name in place of a number.
    const Want want[] = {{"1", LABEL_SQUAREBOX}, {"2", LABEL_SQUAREBOX}, {"1", LABEL_BRACKET},
                         {"2", LABEL_BRACKET},   {"1", LABEL_SQUAREBOX}, {"Model", LABEL_SQUAREBOX}};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(find_text(&gui_objs.u.mainlayout.elem[i].header), want[i].text) << i;
        EXPECT_EQ(gui_objs.u.mainlayout.elem[i].desc.style, want[i].style) << i;
    }
    // The icon starts at x 100 on a screen 128 wide, which leaves 28 columns. At y 40 its 24 rows
    // end exactly at the lower edge, 64.
    EXPECT_EQ(placeholder(5).width, 28) << "the model icon is cut to the screen";
    EXPECT_EQ(placeholder(5).height, 24);
    // DOWN selects the second element, so the read-out changes to its 40,15 and the picture below
    // is taken with that element selected.
    press(BUT_DOWN);
    EXPECT_EQ(x_text(), "40");
    EXPECT_EQ(y_text(), "15");
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/main_layout_editor.txt"));
}

TEST_F(MainLayout, MovingKeepsTheElementOnTheScreenAndYNeverBelowOne)
{
    put(0, ELEM_SMALLBOX, 40, 3, 3);
    open_editor();
    // The first element is selected on opening, so ENTER alone starts moving it.
    press(BUT_ENTER);
    ASSERT_TRUE(moving());
    struct Step {
        int button;
        bool long_press;
        int x, y;
    };
    // The steps build on each other, starting from 40,3. Held keys run to the limit of the small
    // box, which is 48 wide and 9 high: x stops at 128 - 48 = 80 and y at 64 - 9 = 55. To the left
    // x may reach 0, while upwards y stops at 1, and a further UP, short or held, changes nothing.
    const Step steps[] = {
        {BUT_UP, false, 40, 2},    {BUT_UP, false, 40, 1},    {BUT_UP, false, 40, 1}, {BUT_UP, true, 40, 1},
        {BUT_LEFT, false, 39, 1},  {BUT_RIGHT, true, 80, 1},  {BUT_DOWN, true, 80, 55},
        {BUT_DOWN, false, 80, 55}, {BUT_LEFT, true, 0, 55},   {BUT_RIGHT, false, 1, 55},
    };
    for (const Step &s : steps) {
        if (s.long_press)
            hold_button(s.button, 1500); /* many long-press events */
        else
            press(s.button);
        GUI_RefreshScreen();
        // The element, its placeholder and the read-out each hold the position, so all of them are
        // compared after each step; one lagging behind would otherwise go unnoticed.
        EXPECT_EQ(ELEM_X(el(0)), s.x);
        EXPECT_EQ(ELEM_Y(el(0)), s.y);
        EXPECT_TRUE(ELEM_USED(el(0)));
        EXPECT_TRUE(moving());
        EXPECT_EQ(placeholder(0).x, s.x);
        EXPECT_EQ(placeholder(0).y, s.y);
        EXPECT_EQ(x_text(), std::to_string(s.x));
        EXPECT_EQ(y_text(), std::to_string(s.y));
    }
    // EXIT works in two stages: while an element moves it ends the move and keeps the editor, and
    // the next one returns to the configuration page.
    press(BUT_EXIT);
    EXPECT_FALSE(moving());
    EXPECT_NE(SCREEN_Find("X:"), nullptr) << "EXIT first stops moving";
    press(BUT_EXIT);
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
}

TEST_F(MainLayout, UpAndDownSelectOtherElementsWhileNothingMoves)
{
    put(0, ELEM_BATTERY, 102, 1);
    put(1, ELEM_TXPOWER, 102, 8);
    open_editor();
    press(BUT_DOWN);
    EXPECT_EQ(y_text(), "8");
    // From here DOWN has another meaning. The first DOWN selected the second element; after ENTER
    // the same key moves it from y 8 to 9, and the first element must stay at 1.
    press(BUT_ENTER);
    press(BUT_DOWN);
    EXPECT_EQ(ELEM_Y(el(1)), 9);
    EXPECT_EQ(ELEM_Y(el(0)), 1);
}

TEST_F(MainLayout, ASelectionCallbackOfTheEditorEndsWithIt)
{
    put(0, ELEM_BATTERY, 102, 1);
    open_editor();
    // Nothing is moving, so the first EXIT already leaves the editor and the second goes on to the
    // menu.
    press(BUT_EXIT);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    // Read after leaving, as the reference value. DOWN and UP move the menu's selection, and an
    // editor callback still in force would write a new selected_x at that point.
    const u16 x = pagemem.u.layout_page.selected_x;
    press(BUT_DOWN);
    press(BUT_UP);
    EXPECT_EQ(pagemem.u.layout_page.selected_x, x);
}


// One element of a test layout; its index in the vector becomes its slot.
struct Placed {
    int type, x, y;
};

/* The first bundled model's main page */
const std::vector<Placed> MODEL1_LAYOUT = {
    {ELEM_BATTERY, 102, 1},  {ELEM_TXPOWER, 102, 8}, {ELEM_BIGBOX, 40, 15},   {ELEM_TOGGLE, 10, 16},
    {ELEM_TOGGLE, 22, 16},   {ELEM_TOGGLE, 96, 16},  {ELEM_TOGGLE, 108, 16},  {ELEM_SMALLBOX, 10, 32},
    {ELEM_SMALLBOX, 70, 32}, {ELEM_SMALLBOX, 10, 44}, {ELEM_SMALLBOX, 70, 44}, {ELEM_VTRIM, 1, 14},
    {ELEM_VTRIM, 123, 14},   {ELEM_HTRIM, 8, 59},    {ELEM_HTRIM, 71, 59},
};

/* All 27 slots: small boxes over the left 96 columns, toggles over the top
   of the right strip and the battery near its bottom, with one gap in
   between that "Move" fits in */
std::vector<Placed> crowded_layout()
{
    std::vector<Placed> v;
    // Seven rows, y 1 to 55, where 55 + 9 = 64 still fits, by two columns give 14 boxes. With the
    // 12 toggles and the battery below that makes 27.
    for (int y = 1; y + 9 <= 64; y += 9)
        for (int x : {0, 48})
            v.push_back({ELEM_SMALLBOX, x, y});
    for (int y : {1, 12, 23})
        for (int x = 96; x < 128; x += 8)
            v.push_back({ELEM_TOGGLE, x, y});
    v.push_back({ELEM_BATTERY, 100, 50});
    return v;
}

/* Big boxes over the whole screen: "Move" covers something wherever it goes */
std::vector<Placed> full_layout()
{
    std::vector<Placed> v;
    // Five rows of three boxes, 15 elements in all.
    for (int y : {1, 14, 27, 40, 50})
        for (int x : {0, 40, 80})
            v.push_back({ELEM_BIGBOX, x, y});
    return v;
}

/* While any element of the first model's layout or of a crowded one is
   moved, and after some steps of it, "Move" covers no element and not the
   read-out; where the layout leaves the usual top right free it stays there. */
TEST_F(MainLayout, MoveCoversNoElementWhereTheLayoutLeavesRoom)
{
    struct Case {
        const char *name;
        std::vector<Placed> layout;
    };
    const Case cases[] = {
        {"first model", MODEL1_LAYOUT},
        {"crowded", crowded_layout()},
        {"top right free", {{ELEM_SMALLBOX, 40, 30}, {ELEM_TOGGLE, 0, 50}}},
    };
    for (const Case &c : cases) {
        // Checked before anything is written, since put() is called with each index of the layout
        // and there are NUM_ELEMS slots.
        ASSERT_LE(c.layout.size(), static_cast<size_t>(NUM_ELEMS));
        // The layouts differ in length: without clearing, the third case with its 2 elements would
        // keep slots 2 to 26 of the crowded one.
        memset(&Model.pagecfg2, 0, sizeof Model.pagecfg2);
        for (size_t i = 0; i < c.layout.size(); i++)
            put(static_cast<int>(i), c.layout[i].type, c.layout[i].x, c.layout[i].y);
        open_editor();
        for (int i = 0; i < static_cast<int>(c.layout.size()); i++) {
            SCOPED_TRACE(testing::Message() << c.name << ", element " << i);
            start_moving(i);
            EXPECT_EQ(covered(), std::vector<int>{}) << describe_move() << "\n" << SCREEN_Describe();
            // One step each way brings an element back to its start, so the next one meets nearly
            // the same layout. At the lower edge it ends one off: a small box at y 55 is stopped
            // on DOWN and then goes to 54 on UP.
            for (int button : {BUT_RIGHT, BUT_DOWN, BUT_LEFT, BUT_UP}) {
                press(button);
                EXPECT_EQ(covered(), std::vector<int>{}) << describe_move() << " after " << button;
            }
            // The size picks out the "top right free" case, the one layout with two elements. A
            // further case of that size would have to meet the same position check.
            if (c.layout.size() == 2) {
                EXPECT_EQ(move_box().x, 98);
                EXPECT_EQ(move_box().y, 1);
            }
            EXPECT_NE(SCREEN_Find("Move"), nullptr);
            press(BUT_EXIT);
            // The next start_moving() needs nothing moving, so going on after a failure here would
            // make the later results meaningless.
            ASSERT_FALSE(moving());
        }
        // Leaves the editor, so that the next case opens it with its own layout already in place.
        press(BUT_EXIT);
    }
}

/* With every place taken "Move" still leaves the element being moved
   (and the read-out) uncovered. */
TEST_F(MainLayout, MoveNeverCoversTheElementBeingMoved)
{
    const std::vector<Placed> layout = full_layout();
    for (size_t i = 0; i < layout.size(); i++)
        put(static_cast<int>(i), layout[i].type, layout[i].x, layout[i].y);
    open_editor();
    for (int i = 0; i < static_cast<int>(layout.size()); i++) {
        SCOPED_TRACE(testing::Message() << "element " << i);
        start_moving(i);
        const std::vector<int> c = covered();
        // Shows that the layout really leaves no room. With an empty list the two counts below
        // would be 0 whatever "Move" did.
        EXPECT_FALSE(c.empty()) << "the screen is full";
        EXPECT_EQ(std::count(c.begin(), c.end(), i), 0) << describe_move();
        EXPECT_EQ(std::count(c.begin(), c.end(), -1), 0) << describe_move();
        press(BUT_EXIT);
    }
}

} // namespace
