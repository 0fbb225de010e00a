/* List boxes: geometry from the font, their own keys (also while another
   widget is selected), ENTER at press and long press, removal, drawing. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "golden.h"
#include "gui/gui.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"
#include "screen_model.h"

namespace {

// Drives list boxes through the GUI library and compares their fields, callbacks and pixels with
// worked numbers. The boxes ask entry() for their texts and report to free functions, which append
// the reported index to the shared record calls. The fixture empties that record before a test,
// and some tests clear it again between steps so that a report can be tied to one key. The last
// tests read the screen model and the drawn picture as well.
const char *const names[] = {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf", "Hotel", "India",
                             "Juliett", "Kilo", "Lima"};

// An index past the last name gives "?", so a box that asks for too much shows a wrong text
// instead of reading beyond the array.
const char *entry(u8 idx, void *)
{
    return idx < ARRAY_SIZE(names) ? names[idx] : "?";
}

struct Calls {
    std::vector<int> selected;
    std::vector<int> long_pressed;
};
// Global because the callbacks are free functions and the boxes are created with a null data
// pointer.
Calls calls;

void on_select(guiObject_t *, u16 selected, void *)
{
    calls.selected.push_back(selected);
}

void on_long_press(guiObject_t *, u16 selected, void *)
{
    calls.long_pressed.push_back(selected);
}

void label_pressed(guiObject_t *, s8, const void *) {}

class ListboxTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The record outlives the fixture object, so reports of an earlier test have to be dropped
        // here.
        calls = {};
        memset(&box, 0, sizeof box);
        GUI_HandleButtons(1);
    }

    /* The number of the bundled font of that name. */
    static u8 font(const char *name) { return FONT_GetFromString(name); }

    guiListbox box;
    guiListbox other;
    guiListbox third;
    guiLabel label;
};

} // namespace

TEST_F(ListboxTest, LinesFollowTheFontAndTheFirstEntryCentresTheSelection)
{
    struct Case {
        const char *font;  /* of the list style, or of a style given */
        bool styled;
        u16 height;
        u8 items;
        s16 selected;
        int text_height, per_page, first;
        bool bar_hidden;
    };
    const Case cases[] = {
        {"f5x7", false, 32, 10, 4, 8, 4, 2, false},   /* 4 - 4 / 2 */
        {"f5x7", false, 32, 10, 7, 8, 4, 6, false},   /* past the last start, 6 */
        {"f5x7", false, 32, 10, -1, 8, 4, 0, false},
        {"f5x7", false, 32, 10, 1, 8, 4, 0, false},
        {"f5x7", false, 30, 10, 4, 8, 3, 3, false},   /* 30 / 8: a fourth entry would be cut */
        {"f5x7", false, 30, 3, 2, 8, 3, 0, true},     /* all fit */
        {"f5x8", true, 36, 10, 5, 8, 4, 3, false},    /* "A" alone, no gap; entries 9 apart */
        {"f5x8", true, 35, 10, 5, 8, 3, 4, false},    /* 35 / 9 */
        {"f6x12", false, 62, 10, 9, 13, 4, 6, false},
        {"", true, 30, 10, 5, 1, 10, 0, true},        /* no font: one pixel a line, no division by 0 */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.font) + " selected " + std::to_string(c.selected));
        LabelDesc desc = Display.font[STYLE_DEFAULT];
        desc.font = c.font[0] ? font(c.font) : 0;
        Display.listbox.font = desc.font;
        if (c.styled)
            GUI_CreateListBoxPlateText(&box, 0, 0, 64, c.height, c.items, c.selected, &desc, LISTBOX_KEY_UPDOWN,
                                       entry, on_select, nullptr, nullptr);
        else
            GUI_CreateListBox(&box, 0, 0, 64, c.height, c.items, c.selected, entry, on_select, nullptr, nullptr);
        EXPECT_EQ(box.text_height, c.text_height);
        EXPECT_EQ(box.entries_per_page, c.per_page);
        EXPECT_EQ(box.cur_pos, c.first);
        EXPECT_EQ(box.scrollbar.cur_pos, c.first);
        EXPECT_EQ(GUI_IsHidden(&box.scrollbar.header), c.bar_hidden);
        EXPECT_EQ(box.header.box.width, 60);
        GUI_RemoveAllObjects();
    }
}

TEST_F(ListboxTest, ItsOwnKeysMoveTheSelectionAndScrollAtTheEdges)
{
    LabelDesc desc = Display.font[STYLE_DEFAULT];
    desc.font = font("f5x7");  /* 7 high, entries 8 apart: 4 entries in 32 pixels */
    GUI_CreateListBoxPlateText(&box, 0, 0, 64, 32, 6, 0, &desc, LISTBOX_KEY_UPDOWN, entry, on_select, nullptr,
                               nullptr);
    ASSERT_EQ(box.entries_per_page, 4);
    struct Step {
        int key;
        int selected, first;
    };
    const Step steps[] = {
        {BUT_DOWN, 1, 0}, {BUT_DOWN, 2, 0}, {BUT_DOWN, 3, 0},
        {BUT_DOWN, 4, 1},  /* leaves the window: one entry on */
        {BUT_DOWN, 5, 2},
        {BUT_DOWN, 5, 2},  /* the last entry */
        {BUT_UP, 4, 2}, {BUT_UP, 3, 2}, {BUT_UP, 2, 2},
        {BUT_UP, 1, 1},
        {BUT_UP, 0, 0},
        {BUT_UP, 0, 0},    /* entry 0 */
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::to_string(s.key) + " to " + std::to_string(s.selected));
        calls = {};
        tap(s.key);
        EXPECT_EQ(box.selected, s.selected);
        EXPECT_EQ(box.cur_pos, s.first);
        EXPECT_EQ(box.scrollbar.cur_pos, s.first);
        if (!calls.selected.empty()) {
            EXPECT_EQ(calls.selected.back(), s.selected);
        }
    }
}

TEST_F(ListboxTest, TheMovingKeysActWhileAnotherWidgetIsSelected)
{
    GUI_CreateLabelBox(&label, 0, 40, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, label_pressed, "Other");
    GUI_CreateListBox(&box, 0, 0, 64, 30, 6, 0, entry, on_select, nullptr, nullptr);  /* LEFT and RIGHT */
    // The label holds the selection, so the box can react only to keys it claims for itself.
    GUI_SetSelected(&label.header);
    tap(BUT_RIGHT);
    tap(BUT_RIGHT);
    tap(BUT_LEFT);
    EXPECT_EQ(box.selected, 1);
    EXPECT_EQ(objSELECTED, &label.header);
    tap(BUT_DOWN);  /* not the list box's: the navigation moves the selection */
    EXPECT_EQ(objSELECTED, &box.header);
    EXPECT_EQ(box.selected, 1);
}

TEST_F(ListboxTest, EnterActsOnThePressAndOnEveryLongPressWhenSelected)
{
    GUI_CreateLabelBox(&label, 0, 40, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, label_pressed, "Other");
    GUI_CreateListBox(&box, 0, 0, 64, 30, 6, 2, entry, on_select, on_long_press, nullptr);
    // No long-press callback, unlike box. The different entry, 3 against 2, tells from the report
    // which box answered.
    GUI_CreateListBox(&other, 64, 0, 64, 30, 6, 3, entry, on_select, nullptr, nullptr);

    GUI_SetSelected(&box.header);
    hold_button(BUT_ENTER, 750);  /* the press, then long presses at 505, 605 and 705 ms */
    // The press itself reports too, so 750 ms give 1 + 3 calls, with the entry unchanged.
    EXPECT_EQ(calls.long_pressed, (std::vector<int>{2, 2, 2, 2}));
    EXPECT_TRUE(calls.selected.empty());

    calls = {};
    GUI_SetSelected(&other.header);  /* without a long-press callback the select callback */
    tap(BUT_ENTER);
    EXPECT_EQ(calls.selected, (std::vector<int>{3}));

    calls = {};
    GUI_SetSelected(&label.header);  /* neither is selected: ENTER is not theirs */
    // Held rather than tapped, as objTOUCHED is checked while the key is down.
    down(BUT_ENTER);
    EXPECT_TRUE(calls.selected.empty());
    EXPECT_TRUE(calls.long_pressed.empty());
    EXPECT_EQ(objTOUCHED, &label.header);
    up(BUT_ENTER);
}

TEST_F(ListboxTest, RemovingItWithdrawsItsKeys)
{
    GUI_CreateListBox(&box, 0, 0, 64, 30, 6, 0, entry, on_select, nullptr, nullptr);
    tap(BUT_RIGHT);
    // Proves that the key works before the removal; otherwise the last check would also pass for a
    // box that ignores it.
    ASSERT_EQ(calls.selected, (std::vector<int>{1}));
    GUI_RemoveObj(&box.header);
    tap(BUT_RIGHT);
    EXPECT_EQ(calls.selected, (std::vector<int>{1}));
}

TEST_F(ListboxTest, TheScreenModelReadsTheShownEntries)
{
    Display.listbox.font = font("f5x7");
    GUI_CreateListBox(&box, 0, 0, 64, 32, 10, 7, entry, on_select, nullptr, nullptr);
    const ScreenObject *list = SCREEN_Find("Golf\nHotel\nIndia\nJuliett");
    ASSERT_NE(list, nullptr) << SCREEN_Describe();
    EXPECT_EQ(list->list_selected, 7);
    EXPECT_EQ(list->entries.size(), 4u);
}

TEST_F(ListboxTest, WithNothingSelectedNoEntryIsMarked)
{
    Display.listbox.font = font("f5x7");
    GUI_CreateListBox(&box, 0, 0, 64, 30, 10, -1, entry, on_select, nullptr, nullptr);
    GUI_DrawScreen();
    const std::string picture = HEADLESS_LcdPicture();
    // A picture row is 129 characters, 128 pixels and a line break, so y * 129 is the first pixel
    // of row y.
    for (int y = 0; y < 30; y++)  /* a bar would light the margin left of the text */
        EXPECT_EQ(picture.substr(y * 129, 5), ".....") << "row " << y << "\n" << picture;
    GUI_ListBoxSelect(&box, 1);
    GUI_RefreshScreen();
    // Lines are 8 pixels apart in this font, so entry 1 begins in row 8.
    EXPECT_EQ(HEADLESS_LcdPicture().substr(8 * 129, 5), "#####");
}

/* A list box of 20 entries 51 pixels high under a page header, in both
   styles: it shows only whole entries (nothing lit in the band under the
   last whole one, nor under the box), and after moving down to the last
   entry its selection bar is drawn whole inside the box. */
TEST_F(ListboxTest, OnlyWholeEntriesAreShownAndTheSelectedOneIsWhole)
{
    constexpr u16 TOP = 13, HEIGHT = 51;
    for (bool styled : {true, false}) {
        SCOPED_TRACE(styled ? "with a style" : "without");
        GUI_RemoveAllObjects();
        LCD_Clear(0);
        LabelDesc desc = Display.font[STYLE_DEFAULT];
        desc.font = font("f5x8");
        Display.listbox.font = desc.font;
        if (styled)
            GUI_CreateListBoxPlateText(&box, 0, TOP, 128, HEIGHT, 20, 0, &desc, LISTBOX_KEY_UPDOWN, entry, on_select,
                                       nullptr, nullptr);
        else
            GUI_CreateListBox(&box, 0, TOP, 128, HEIGHT, 20, 0, entry, on_select, nullptr, nullptr);
        GUI_SetSelected(&box.header);
        const int pitch = styled ? box.text_height + 1 : box.text_height;
        const int whole = HEIGHT / pitch;
        const int rows_end = TOP + whole * pitch;
        const auto band_is_dark = [&](const std::string &picture) {
            for (int y = rows_end; y < 64; y++)
                for (int x = 0; x < 124; x++)  /* left of the scroll bar */
                    if (lit(picture, x, y))
                        return false;
            return true;
        };
        GUI_DrawScreen();
        EXPECT_TRUE(band_is_dark(HEADLESS_LcdPicture())) << HEADLESS_LcdPicture();

        for (int i = 0; i < 19; i++) {
            tap(styled ? BUT_DOWN : BUT_RIGHT);
            GUI_RefreshScreen();
        }
        ASSERT_EQ(box.selected, 19);
        GUI_DrawScreen();
        const std::string picture = HEADLESS_LcdPicture();
        EXPECT_TRUE(band_is_dark(picture)) << picture;
        /* the bar is the only thing in column 0: pitch rows, all in the box */
        int first = -1, count = 0;
        for (int y = 0; y < 64; y++)
            if (lit(picture, 0, y)) {
                if (first < 0)
                    first = y;
                count++;
            }
        EXPECT_EQ(count, pitch) << picture;
        EXPECT_GE(first, TOP);
        EXPECT_LE(first + pitch, rows_end) << picture;
    }
}

/* Left: the plate style while selected (a filled bar); middle: the plate
   style not selected (a framed entry); right: the plain style. */
TEST_F(ListboxTest, BothStyles)
{
    Display.listbox.font = font("f5x7");
    const LabelDesc *desc = &Display.font[STYLE_DEFAULT];
    GUI_CreateListBoxPlateText(&box, 0, 0, 42, 62, 10, 3, desc, LISTBOX_KEY_UPDOWN, entry, on_select, nullptr,
                               nullptr);
    GUI_CreateListBoxPlateText(&other, 43, 0, 42, 62, 10, 3, desc, LISTBOX_KEY_UPDOWN, entry, on_select, nullptr,
                               nullptr);
    GUI_CreateListBox(&third, 86, 0, 42, 62, 10, 3, entry, on_select, nullptr, nullptr);
    // Both plate boxes have entry 3 selected, but one widget at a time holds the GUI's selection,
    // so other shows the unselected look.
    GUI_SetSelected(&box.header);
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/listbox_styles.txt"));
}
