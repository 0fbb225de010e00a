/* The toggle-icon chooser: opened from the layout list for a toggle with a
   source, the positions of its switch, picking an icon, Revert, and the
   strips' icon numbering. */
#include <gtest/gtest.h>

#include "golden.h"
#include "layout_fixture.h"
#include "pages/common/_toggle_select.h"

namespace {

// Tests place a toggle with put() before calling open_chooser(), which presses its entry in the
// layout list. The edited position and the focused icon are then read from the chooser's widgets.
class ToggleSelect : public LayoutPageTest {
protected:
    void open_chooser()
    {
        open_page(PAGEID_MAINCFG);
        press_on("Toggle1");
    }
    static int edited_position()
    {
        // The label of the position being edited is the underlined one; -1 means none is.
        for (int p = 0; p < 3; p++)
            if (gui_objs.u.toggleselect.togglelabel[p].desc.style == LABEL_UNDERLINE)
                return p;
        return -1;
    }
    static int selected_icon()
    {
        const guiObject_t *sel = GUI_GetSelected();
        // Each icon image carries its icon number in cb_data, as an integer stored in the pointer.
        // The result is -1 when the focus is elsewhere, for example on Revert.
        for (const guiImage &img : gui_objs.u.toggleselect.symbolicon)
            if (sel == &img.header)
                return static_cast<int>(reinterpret_cast<intptr_t>(img.cb_data));
        return -1;
    }
};

TEST_F(ToggleSelect, StripsAreNumberedInOrderWithAtMost64Icons)
{
    int total = 0;
    for (int f = 0; f < TGLICO_FILES; f++) {
        EXPECT_LE(TGLICO_Count(f), TGLICO_PER_FILE);
        total += TGLICO_Count(f);
    }
    ASSERT_GT(TGLICO_Count(0), 1);
    int n = 0, last = -1;
    // An icon number is the strip times 64 plus the index in it, so icon 70 is index 6 of strip 1.
    // The walk starts from -1, skips the unused numbers at a strip's end and stops at a negative
    // result.
    for (int i = TGLICO_NextIcon(-1); i >= 0; i = TGLICO_NextIcon(i), n++) {
        EXPECT_GT(i, last);
        EXPECT_LT(i & 0x3f, TGLICO_Count(i >> 6));
        last = i;
    }
    EXPECT_EQ(n, total);
    const ImageMap one = TGLICO_GetImage(1);
    EXPECT_STREQ(one.file, "media/toggle0.bmp");
    EXPECT_EQ(one.x_off, 8);
    /* past a strip's icons: the first icon of the first strip */
    const ImageMap past = TGLICO_GetImage(TGLICO_Count(0));
    // TGLICO_Count(0) is an unused number only while the first strip has fewer than 64 icons; at
    // 64 it would name the next strip's first icon.
    EXPECT_STREQ(past.file, "media/toggle0.bmp");
    EXPECT_EQ(past.x_off, 0);
}

TEST_F(ToggleSelect, AToggleWithoutSourceOpensNothing)
{
    put(0, ELEM_TOGGLE, 10, 16, 0, 1, 2);
    open_chooser();
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
}

TEST_F(ToggleSelect, PickingAnIconSetsTheEditedPositionAndRevertUndoes)
{
    put(0, ELEM_TOGGLE, 10, 16, INP_GEAR0, 5, 6, 0);
    open_chooser();
    ASSERT_NE(SCREEN_Find("GEAR"), nullptr) << SCREEN_Describe();
    EXPECT_NE(SCREEN_Find("Revert"), nullptr);
    EXPECT_NE(SCREEN_Find("1:"), nullptr);
    EXPECT_EQ(SCREEN_Find("2:"), nullptr) << "a two-position switch";
    EXPECT_EQ(edited_position(), 0);
    EXPECT_EQ(selected_icon(), 5);
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/toggle_select.txt"));
    press(BUT_RIGHT);
    EXPECT_EQ(selected_icon(), 6) << SCREEN_Describe();
    press(BUT_ENTER);
    // ENTER writes the icon into the layout element at once, without waiting for EXIT.
    EXPECT_EQ(el(0)->extra[0], 6);
    press(BUT_DOWN);
    EXPECT_EQ(edited_position(), 1);
    EXPECT_EQ(selected_icon(), 6);
    press(BUT_LEFT);
    press(BUT_LEFT);
    press(BUT_ENTER);
    EXPECT_EQ(el(0)->extra[1], 4);
    press(BUT_DOWN);
    EXPECT_EQ(edited_position(), 0) << "wraps over two positions";
    press_on("Revert");
    // Revert brings back all the icons the chooser was opened with, not only that of the position
    // being edited.
    EXPECT_EQ(el(0)->extra[0], 5);
    EXPECT_EQ(el(0)->extra[1], 6);
    EXPECT_EQ(el(0)->extra[2], 0);
    press(BUT_EXIT);
    EXPECT_NE(SCREEN_Find("Layout: Long-Press ENT"), nullptr) << SCREEN_Describe();
}

TEST_F(ToggleSelect, UpAndDownWrapOverThreePositions)
{
    // Three different icons, so the focused one also tells which position it belongs to.
    put(0, ELEM_TOGGLE, 10, 16, INP_FMOD0, 1, 2, 3);
    open_chooser();
    ASSERT_NE(SCREEN_Find("2:"), nullptr) << SCREEN_Describe();
    const int downs[] = {1, 2, 0};
    for (int want : downs) {
        press(BUT_DOWN);
        EXPECT_EQ(edited_position(), want);
        EXPECT_EQ(selected_icon(), el(0)->extra[want]);
    }
    press(BUT_UP);
    EXPECT_EQ(edited_position(), 2);
}

} // namespace
