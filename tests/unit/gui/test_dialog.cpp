/* The dialog: where its buttons go, the keys it takes while open, closing
   with OK or Cancel, its text placed and cut, and the page kept under it. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Opens a dialog in the fixture's record, alone or over a small drawn page, sends it keys or
// closes it directly, and checks the object list, the selection, the close callback and the LCD
// picture. The callbacks have no pointer to the test, so what they saw goes into the shared closed
// and pressed, which must be emptied before each test and each key case. Texts that change while
// shown are read through a pointer to a fixture string, so a test alters the string and then asks
// for a redraw.
struct Closed {
    int calls = 0;
    // Neither 0 (Cancel) nor 1 (Ok), so a callback that never ran cannot pass for a result.
    u8 state = 0xff;
    void *data = nullptr;
};
Closed closed;

void on_close(u8 state, void *data)
{
    closed.calls++;
    closed.state = state;
    closed.data = data;
}

const char *dialog_text(guiObject_t *, void *data)
{
    // Points into the test's own string: a call after a change returns the new text, while a
    // pointer fetched before it may no longer be valid.
    return static_cast<const std::string *>(data)->c_str();
}

const char *button_text(guiButton *button)
{
    // With a text callback cb_data is that callback's argument; without one it is the label
    // itself.
    return button->strCallback ? button->strCallback(&button->header, button->cb_data)
                               : static_cast<const char *>(button->cb_data);
}

class DialogTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Both outlive a single test object, so results of an earlier test would otherwise still
        // be here.
        closed = {};
        pressed.clear();
    }

    static void on_page_button(guiObject_t *obj, const void *)
    {
        pressed.push_back(obj);
    }

    static const char *page_title(guiObject_t *, const void *data)
    {
        return static_cast<const std::string *>(data)->c_str();
    }

    /* A small page: a title whose text the test changes, a list of rows
       and two buttons, all drawn. */
    void build_page()
    {
        GUI_HandleButtons(1);
        GUI_CreateLabelBox(&title, 0, 0, 128, 9, &Display.font[STYLE_DEFAULT], page_title, nullptr, &title_text);
        static const char *rows[] = {"Timers", "Trims", "Mixers", "Limits"};
        for (int i = 0; i < 4; i++)
            GUI_CreateLabelBox(&row[i], 4, static_cast<u16>(12 + 9 * i), 60, 8, &Display.font[STYLE_DEFAULT],
                               nullptr, nullptr, rows[i]);
        GUI_CreateButton(&page_a, 80, 14, BUTTON_ZERE10, nullptr, 0, on_page_button, "Load");
        GUI_CreateButton(&page_b, 80, 34, BUTTON_ZERE10, nullptr, 0, on_page_button, "Save");
        // The page has a selection before the dialog opens, so an ENTER that leaked through would
        // press Load and show up in pressed.
        GUI_SetSelected(&page_a.header);
        GUI_DrawScreen();
    }

    guiDialog *open(u16 x, u16 y, u16 w, u16 h, DialogType type, bool text_cb = false)
    {
        // The last argument has two meanings: with text_cb it is the address of the string for
        // dialog_text, without it the characters themselves.
        GUI_CreateDialog(&dialog, x, y, w, h, "Title", text_cb ? dialog_text : nullptr, on_close, type,
                         text_cb ? static_cast<void *>(&text) : const_cast<char *>(text.c_str()));
        GUI_RefreshScreen();
        return &dialog;
    }

    /* Where in the dialogbody font a glyph's first lit row and column lie. */
    static LitArea glyph_offset(const char *str)
    {
        // Printing at 0, 0 makes the corner of the lit area the offset itself. The LCD is wiped
        // before and after, so call this before open(), not after.
        LCD_Clear(0);
        LCD_SetFont(Display.font[STYLE_DIALOGBODY].font);
        LCD_SetFontColor(0xffff);
        LCD_PrintStringXY(0, 0, str);
        const LitArea a = lit_area(HEADLESS_LcdPicture());
        LCD_Clear(0);
        return a;
    }

    /* The lit area of rows y0 to y1 - 1 of the dialog at (2, 5) 124 x 54,
       clear of its frame and rounded corners. */
    static LitArea inside_frame(const std::string &pic, int y0, int y1)
    {
        // Blanks everything outside the wanted part in a copy of the same size, so the result
        // stays in screen coordinates. A row takes 129 characters, 128 pixels and one more: pixel
        // 8, 7 is at 7 * 129 + 8 = 911.
        std::string cut = pic;
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 128; x++)
                if (y < y0 || y >= y1 || x < 8 || x > 119)
                    cut[static_cast<size_t>(y) * 129 + x] = '.';
        return lit_area(cut);
    }

    static inline std::vector<guiObject_t *> pressed;
    guiLabel title = {}, row[4] = {};
    guiButton page_a = {}, page_b = {};
    guiDialog dialog = {};
    std::string title_text = "Model menu";
    std::string text = "Reset the timer?";
};

// button_x and labels run in parallel, in the order the buttons follow the dialog in the list;
// both are empty for a dialog without buttons.
struct PlacementCase {
    const char *name;
    DialogType type;
    u16 x, y, w, h;
    std::vector<int> button_x;
    std::vector<std::string> labels;
};

TEST_F(DialogTest, ButtonsSitOnTheBottomRowAndTheLastIsTheDefault)
{
    // Each box is centred on column 64. Two buttons of 37 make 74, so the first is at (128 - 74) /
    // 2 = 27 and the second at 27 + 37 = 64; a single one is at (128 - 37) / 2 = 45, rounded down.
    const PlacementCase cases[] = {
        {"Ok and Cancel across the screen", dtOkCancel, 0, 0, 128, 64, {27, 64}, {"Ok", "Cancel"}},
        {"Ok and Cancel in a box", dtOkCancel, 2, 2, 124, 60, {27, 64}, {"Ok", "Cancel"}},
        {"Ok alone is centred", dtOk, 5, 5, 118, 54, {45}, {"Ok"}},
        {"Cancel alone is centred", dtCancel, 2, 2, 124, 60, {45}, {"Cancel"}},
        {"no buttons", dtNone, 2, 2, 124, 60, {}, {}},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        open(c.x, c.y, c.w, c.h, c.type);
        EXPECT_EQ(dialog.header.Type, Dialog);
        EXPECT_EQ(dialog.header.flags & (OBJ_MODAL | OBJ_TRANSPARENT | OBJ_SELECTABLE), OBJ_MODAL);
        EXPECT_EQ(objDIALOG, &dialog.header);
        EXPECT_EQ(GUI_IsModal(), &dialog.header);
        EXPECT_EQ(dialog.txtbox.x, c.x + 10);
        // but1 is the first button made, whatever its label: a dialog with Cancel alone has it
        // there.
        guiButton *buttons[] = {&dialog.but1, &dialog.but2};
        guiObject_t *after = dialog.header.next;
        for (size_t i = 0; i < c.button_x.size(); i++) {
            EXPECT_EQ(after, &buttons[i]->header);
            EXPECT_EQ(buttons[i]->header.box.x, c.button_x[i]);
            // A box at y 2, 60 high, puts them at row 46; being 15 high they end at row 60, one
            // above the dialog's last row.
            EXPECT_EQ(buttons[i]->header.box.y, c.y + c.h - 16);
            EXPECT_EQ(buttons[i]->header.box.width, 37);
            EXPECT_STREQ(button_text(buttons[i]), c.labels[i].c_str());
            // A failed EXPECT does not stop the loop, so a list that is too short must not be
            // followed past its end.
            after = after ? after->next : nullptr;
        }
        EXPECT_EQ(after, nullptr);
        guiObject_t *last = c.button_x.empty() ? nullptr : &buttons[c.button_x.size() - 1]->header;
        EXPECT_EQ(objSELECTED, last);
        // This is the button EXIT presses, and moving the selection does not change it.
        EXPECT_EQ(objModalButton, last);
    }
}

struct KeyCase {
    const char *name;
    DialogType type;
    std::vector<int> keys;  /* tapped in turn; the last one closes the dialog */
    u8 state;
};

TEST_F(DialogTest, KeysStayWithTheDialogAndCloseIt)
{
    const KeyCase cases[] = {
        {"EXIT presses Cancel, the default", dtOkCancel, {BUT_EXIT}, 0},
        {"ENTER presses the selected Cancel", dtOkCancel, {BUT_ENTER}, 0},
        {"UP goes to Ok", dtOkCancel, {BUT_UP, BUT_ENTER}, 1},
        {"DOWN wraps to Ok, not to the page", dtOkCancel, {BUT_DOWN, BUT_ENTER}, 1},
        {"DOWN twice comes back to Cancel", dtOkCancel, {BUT_DOWN, BUT_DOWN, BUT_ENTER}, 0},
        {"UP twice comes back to Cancel", dtOkCancel, {BUT_UP, BUT_UP, BUT_ENTER}, 0},
        {"EXIT after moving still presses Cancel", dtOkCancel, {BUT_UP, BUT_EXIT}, 0},
        {"EXIT on an Ok dialog presses Ok", dtOk, {BUT_EXIT}, 1},
        {"EXIT on a Cancel dialog", dtCancel, {BUT_DOWN, BUT_EXIT}, 0},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        closed = {};
        pressed.clear();
        build_page();
        open(2, 2, 124, 60, c.type);
        for (size_t i = 0; i < c.keys.size(); i++) {
            tap(c.keys[i]);
            // The checks below need an open dialog, and the last key has just closed it.
            if (i + 1 == c.keys.size())
                break;
            ASSERT_TRUE(objSELECTED == &dialog.but1.header || objSELECTED == &dialog.but2.header);
            EXPECT_EQ(closed.calls, 0);
        }
        EXPECT_EQ(closed.calls, 1);
        EXPECT_EQ(closed.state, c.state);
        EXPECT_EQ(closed.data, nullptr) << "without a text callback no data is handed back";
        EXPECT_TRUE(pressed.empty()) << "the page's buttons were not pressed";
        /* closed: gone with its buttons, and the keys reach the page again */
        EXPECT_EQ(objDIALOG, nullptr);
        EXPECT_EQ(objModalButton, nullptr);
        EXPECT_EQ(dialog.header.flags & OBJ_USED, 0);
        EXPECT_EQ(dialog.but1.header.flags & OBJ_USED, 0);
        // page_b was the last object of the page, so nothing of the dialog is left in the list.
        EXPECT_EQ(page_b.header.next, nullptr);
        tap(BUT_DOWN);
        // Had the selection from before the dialog come back, this DOWN would have gone on to
        // page_b.
        EXPECT_EQ(objSELECTED, &page_a.header);
        tap(BUT_DOWN);
        EXPECT_EQ(objSELECTED, &page_b.header);
    }
}

TEST_F(DialogTest, ClosingHandsBackTheDataOnlyWithATextCallback)
{
    open(2, 2, 124, 60, dtOk, true);
    DialogClose(&dialog, 1);
    EXPECT_EQ(closed.calls, 1);
    EXPECT_EQ(closed.state, 1);
    EXPECT_EQ(closed.data, &text);
}

TEST_F(DialogTest, RemovingTheDialogRemovesEverythingCreatedAfterIt)
{
    build_page();
    open(2, 2, 124, 60, dtOkCancel);
    // A local record, so it must be out of the list before the test returns; removing the dialog
    // takes care of that.
    guiLabel extra = {};
    GUI_CreateLabelBox(&extra, 10, 10, 20, 8, &Display.font[STYLE_DEFAULT], nullptr, nullptr, "x");
    GUI_RemoveObj(&dialog.header);
    EXPECT_EQ(extra.header.flags & OBJ_USED, 0);
    EXPECT_EQ(dialog.but2.header.flags & OBJ_USED, 0);
    EXPECT_EQ(page_b.header.next, nullptr);
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(objSELECTED, nullptr);
    // 1 because the page's objects remain; removing the last object in the list would give 2.
    EXPECT_EQ(FullRedraw, 1);
    EXPECT_EQ(closed.calls, 0) << "removing is not closing";
    tap(BUT_EXIT);
    EXPECT_EQ(closed.calls, 0) << "the modal handler is gone";
}

TEST_F(DialogTest, WithoutButtonsNothingOfThePageCanBePressed)
{
    build_page();
    open(2, 2, 124, 60, dtNone);
    EXPECT_EQ(objSELECTED, nullptr);
    // ENTER comes first with nothing selected and again after the other keys, because a selection
    // that slipped onto the page would only show once it is pressed.
    for (int key : {BUT_ENTER, BUT_EXIT, BUT_DOWN, BUT_ENTER, BUT_UP, BUT_ENTER})
        tap(key);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(closed.calls, 0);
    EXPECT_EQ(objDIALOG, &dialog.header);
    DialogClose(&dialog, 1);
    EXPECT_EQ(closed.calls, 1);
}

TEST_F(DialogTest, OverAPageMatchesItsPictureAndThePageIsNotRedrawnUnderIt)
{
    build_page();
    open(2, 2, 124, 60, dtOkCancel);
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/dialog_over_page.txt"));
    const std::string shown = HEADLESS_LcdPicture();

    /* the page changes under the dialog: neither its dirty objects nor a
       plain full redraw reach the screen */
    title_text = "Changed title";
    GUI_Redraw(&title.header);
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_LcdPicture(), shown);
    FullRedraw = 1;
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_LcdPicture(), shown);
    EXPECT_EQ(FullRedraw, 0);

    /* a redraw of everything shows the new title, and the dialog whole */
    FullRedraw = 2;
    GUI_RefreshScreen();
    const std::string redrawn = HEADLESS_LcdPicture();
    // The title box covers rows 0 to 8 and the dialog starts at row 2, so the new title shows only
    // above the dialog and at its cut corners.
    EXPECT_NE(redrawn, shown);
    for (int y = 2; y < 62; y++)
        for (int x = 2; x < 126; x++) {
            const bool corner = (x < 5 || x > 122) && (y < 5 || y > 58);  /* the page shows there */
            if (!corner) {
                EXPECT_EQ(lit(redrawn, x, y), lit(shown, x, y)) << "dialog pixel " << x << "," << y;
            }
        }
}

TEST_F(DialogTest, NewTextReplacesTheOldInsideTheFrame)
{
    text = "on 1";
    open(2, 2, 124, 60, dtOk, true);
    text = "on 22";
    GUI_Redraw(&dialog.header);
    GUI_RefreshScreen();
    const std::string changed = HEADLESS_LcdPicture();

    // The second dialog is drawn on an empty LCD with the new text from the start, so any pixel
    // left over from the old text makes the pictures differ.
    reset_gui();
    LCD_Clear(0);
    open(2, 2, 124, 60, dtOk, true);
    EXPECT_EQ(changed, HEADLESS_LcdPicture());
}

TEST_F(DialogTest, TextIsCentredAboveTheButtonRow)
{
    const LitArea glyph = glyph_offset("R");
    text = "Reset";
    // The 15 rows of the button row are taken off although this dialog has no buttons; without
    // that the text would start at (54 - 7) / 2 + 5 = 28.
    open(2, 5, 124, 54, dtNone);
    /* y = (54 - 7 - 15) / 2 + 5 = 21, x = 2 + 10 */
    const LitArea a = inside_frame(HEADLESS_LcdPicture(), 7, 55);
    EXPECT_EQ(a.y, 21 + glyph.y);
    EXPECT_EQ(a.x, 12 + glyph.x);
    EXPECT_EQ(dialog.txtbox.y, 21);
}

TEST_F(DialogTest, TextTallerThanTheBoxStartsBelowTheTopAndLosesTheLinesThatDoNotFit)
{
    const LitArea glyph = glyph_offset("L");
    /* eight lines of 7 pixels (63 high) in a box 54 high: the first line at
       5 + 2, the sixth ends at row 53, the seventh would end at row 61 */
    text = "L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8";
    open(2, 5, 124, 54, dtNone);
    const std::string pic = HEADLESS_LcdPicture();
    // Lines are 8 rows apart, 7 of glyph and 1 of gap, so line n starts at 7 + 8 * (n - 1): rows 7
    // to 14 hold the first alone, and the sixth starts at 47.
    const LitArea first = inside_frame(pic, 7, 15);
    EXPECT_EQ(first.y, 7 + glyph.y);
    EXPECT_EQ(first.x, 12 + glyph.x);
    EXPECT_GT(inside_frame(pic, 47, 54).w, 0) << "the sixth line is there";
    // A seventh line would start at row 55, inside the rows looked at here.
    EXPECT_EQ(inside_frame(pic, 54, 57).w, 0) << "inside the frame below the sixth line nothing is lit";
    EXPECT_FALSE(lit(pic, 12 + glyph.x, 62)) << "nothing below the dialog";
    EXPECT_EQ(dialog.txtbox.y, 7);
    // Six lines of 7 and the five gaps between them: 42 + 5 = 47, with no gap after the last.
    EXPECT_EQ(dialog.txtbox.height, 6 * 8 - 1);
}

} // namespace
