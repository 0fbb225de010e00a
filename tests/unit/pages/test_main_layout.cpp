/* The graphical layout editor: placeholders with their read-out, moving
   within the screen (y never below 1), the clipped model icon, the keys. */
#include <gtest/gtest.h>

#include "golden.h"
#include "layout_fixture.h"

namespace {

// The helpers read the editor's widgets straight from gui_objs.u.mainlayout, so their answers
// count only once open_editor() has run and while the editor is shown. Elements are put into the
// model before that, as the editor is built from them.
class MainLayout : public LayoutPageTest {
protected:
    // The editor is reached through the configuration page by a long ENTER; the "X:" label proves
    // the arrival. A failed ASSERT here returns from this helper, not from the calling test.
    void open_editor()
    {
        open_page(PAGEID_MAINCFG);
        long_press(BUT_ENTER);
        ASSERT_NE(SCREEN_Find("X:"), nullptr) << SCREEN_Describe();
    }
    static const guiBox &placeholder(int i) { return gui_objs.u.mainlayout.elem[i].header.box; }
    static bool moving() { return !GUI_IsHidden(&gui_objs.u.mainlayout.move.header); }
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
    // Numbers run per kind, not per slot: battery and big box share one count (1, 2), the two
    // trims another (1, 2), and the toggle begins again at 1. Trims are told apart by brackets.
    const Want want[] = {{"1", LABEL_SQUAREBOX}, {"2", LABEL_SQUAREBOX}, {"1", LABEL_BRACKET},
                         {"2", LABEL_BRACKET},   {"1", LABEL_SQUAREBOX}, {"Model", LABEL_SQUAREBOX}};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(find_text(&gui_objs.u.mainlayout.elem[i].header), want[i].text) << i;
        EXPECT_EQ(gui_objs.u.mainlayout.elem[i].desc.style, want[i].style) << i;
    }
    // The icon stands at x 100 and keeps 28 columns, so it ends at 128.
    EXPECT_EQ(placeholder(5).width, 28) << "the model icon is cut to the screen";
    EXPECT_EQ(placeholder(5).height, 24);
    // With nothing moving, DOWN selects the next element, and the read-out must follow to slot 1
    // at 40, 15.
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
    press(BUT_ENTER);
    ASSERT_TRUE(moving());
    struct Step {
        int button;
        bool long_press;
        int x, y;
    };
    // Each step starts where the one before ended: y goes 3, 2, 1 and then stays, x goes 40, 39
    // and on to its right limit 80. Unlike y, x may reach 0.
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
        EXPECT_EQ(ELEM_X(el(0)), s.x);
        EXPECT_EQ(ELEM_Y(el(0)), s.y);
        EXPECT_TRUE(ELEM_USED(el(0)));
        EXPECT_TRUE(moving());
        // Model, placeholder and read-out must agree after every step, also when the key had no
        // effect at a limit.
        EXPECT_EQ(placeholder(0).x, s.x);
        EXPECT_EQ(placeholder(0).y, s.y);
        EXPECT_EQ(x_text(), std::to_string(s.x));
        EXPECT_EQ(y_text(), std::to_string(s.y));
    }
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
    // ENTER turns DOWN from selecting into moving: the second element goes from y 8 to 9 while the
    // first stays at 1.
    press(BUT_ENTER);
    press(BUT_DOWN);
    EXPECT_EQ(ELEM_Y(el(1)), 9);
    EXPECT_EQ(ELEM_Y(el(0)), 1);
}

TEST_F(MainLayout, ASelectionCallbackOfTheEditorEndsWithIt)
{
    put(0, ELEM_BATTERY, 102, 1);
    open_editor();
    press(BUT_EXIT);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    // Two EXITs lead from the editor over the layout page to the menu. Selecting rows there must
    // not run the editor's callback, which would show as a changed selected_x.
    const u16 x = pagemem.u.layout_page.selected_x;
    press(BUT_DOWN);
    press(BUT_UP);
    EXPECT_EQ(pagemem.u.layout_page.selected_x, x);
}

} // namespace
