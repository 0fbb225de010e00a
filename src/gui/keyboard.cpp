/* The on-screen keyboard: three layouts over the whole screen, a highlight
   moved with the navigation keys, typing into the caller's text buffer. */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "gui/128x64x1/keyboard_keys.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "gui/round_box.h"
#include "music.h"
#include "screen/lcd_string.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// BUT_UP has no test of its own in move_highlight: what is not ENTER, EXIT, right, left or down
// moves the highlight up. A button added to this mask would therefore act as up until it gets its
// own branch.
constexpr u32 KB_BUTTONS = BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_DOWN) |
                           BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_ENTER) | BUTTON_MASK(BUT_EXIT);
static_assert(KB_BUTTONS == 0x3f000, "the navigation keys");
constexpr u8 KB_EVENTS = BUTTON_PRIORITY | BUTTON_LONGPRESS | BUTTON_PRESS;

/* The text line above the keys. */
constexpr KeyBox TEXT_LINE = {1, 1, 126, 11};

// A type above KEYBOARD_SPECIAL reads the letter layout, so the table is not indexed past that
// entry.
const KeyboardLayout &layout(const guiKeyboard *kb)
{
    return keyboard_layouts[kb->type <= KEYBOARD_SPECIAL ? kb->type : KEYBOARD_ALPHA];
}

// Rows can differ in length, so the column has to be limited again after a change of row or
// layout.
int row_length(const guiKeyboard *kb, int row)
{
    return static_cast<int>(layout(kb)[row].size());
}

void set_font(void)
{
    LCD_SetFont(Display.keyboard.font ? Display.keyboard.font : Display.font[STYLE_DEFAULT].font);
}

// The callers test this just before drawing; the highlight, the flags and the text change even
// while the keyboard is hidden.
bool can_draw(const guiKeyboard *kb)
{
    return (kb->header.flags & OBJ_USED) && !(kb->header.flags & OBJ_HIDDEN);
}

// For an ordinary key the result points into buf, which must hold two bytes and live until the
// caption is printed. The cast to unsigned char is needed because tolower is undefined for
// negative values other than EOF.
const char *caption(const guiKeyboard *kb, char key, char *buf)
{
    switch (key) {
    case KEY_CAPS:
        return "CAP";
    case KEY_DEL:
        return "DEL";
    case KEY_SYMBOLS:
        return ".?12";
    case KEY_LETTERS:
        return "ABC";
    case KEY_DONE:
        return "DONE";
    default:
        buf[0] = (kb->flags & KB_FLAG_CAPS) ? key : static_cast<char>(tolower(static_cast<unsigned char>(key)));
        buf[1] = '\0';
        return buf;
    }
}

void draw_key(const guiKeyboard *kb, int row, int col)
{
    const std::string_view keys = layout(kb)[row];
    const char key = keys[col];
    const KeyBox box = kb_key_box(keys, row, col);
    // The key is painted one pixel smaller than its box each way, which leaves a free strip at its
    // right and bottom edges.
    const u16 w = box.w - 1, h = box.h - 1;
    const bool lit = (kb->flags & KB_FLAG_HIGHLIGHT) && row == kb->last_row && col == kb->last_col;

    u16 fg = Display.keyboard.fg_key1, bg = Display.keyboard.bg_key1;
    if (key == KEY_DONE) {
        fg = Display.keyboard.fg_key3;
        bg = Display.keyboard.bg_key3;
    } else if (kb_is_special(key)) {
        fg = Display.keyboard.fg_key2;
        bg = Display.keyboard.bg_key2;
    }
    // A lit key is a solid block, so its caption takes the background colour through the swap. An
    // unlit key is filled with 0 first, which wipes out an earlier highlight; move_highlight
    // relies on that.
    if (lit) {
        LCD_FillRoundRect(box.x, box.y, w, h, 1, 1);
        std::swap(fg, bg);
    } else {
        LCD_FillRoundRect(box.x, box.y, w, h, 1, 0);
        LCD_DrawRoundRect(box.x, box.y, w, h, 1, 1);
    }
    char buf[2];
    const char *str = caption(kb, key, buf);
    u16 tw, th;
    set_font();
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(str), &tw, &th);
    LCD_SetFontColor(fg);
    // A caption smaller than the key is centred: with w 20 and tw 12 it starts 4 pixels in. A
    // larger one starts at the key's edge, since a negative offset would push it over the
    // neighbouring key.
    LCD_PrintStringXY(tw < w ? box.x + (w - tw) / 2 : box.x, th < h ? box.y + (h - th) / 2 : box.y, str);
}

void draw_keys(const guiKeyboard *kb)
{
    for (int row = 0; row < KB_ROWS; row++)
        for (int col = 0; col < row_length(kb, row); col++)
            draw_key(kb, row, col);
}

void draw_text_line(const guiKeyboard *kb)
{
    // The line is emptied first, or the end of a longer text would remain after a deletion.
    GUI_FillRoundBox(TEXT_LINE.x, TEXT_LINE.y, TEXT_LINE.w, TEXT_LINE.h, 0);
    GUI_DrawRoundBox(TEXT_LINE.x, TEXT_LINE.y, TEXT_LINE.w, TEXT_LINE.h, 0xffff);
    u16 w, h;
    set_font();
    LCD_GetCharDimensions('A', &w, &h);
    LCD_SetFontColor(0xffff);
    // Centres the text by the height of "A": with a height of 7 it starts at (11 - 7) / 2 + 1 = 3.
    LCD_PrintStringXY(3, (TEXT_LINE.h - h) / 2 + 1, kb->text);
}

/* The highlight lands on the key of the current layout at its row and
   column (the letter and symbol layouts both keep their switch key at
   the bottom left). */
void clip_highlight(guiKeyboard *kb)
{
    if (kb->last_row >= KB_ROWS)
        kb->last_row = 0;
    // Column 9 carried into a row of 7 keys becomes 6. This relies on each row having at least one
    // key.
    kb->last_col = static_cast<u8>(std::min<int>(kb->last_col, row_length(kb, kb->last_row) - 1));
    // press_key reads lastchar and not the position, so this function has to run after each change
    // of row, column or type.
    kb->lastchar = static_cast<u8>(layout(kb)[kb->last_row][kb->last_col]);
}

void move_highlight(guiKeyboard *kb, u32 buttons)
{
    // The old position is kept because draw_key decides from last_row and last_col whether a key
    // is lit. Drawn after the move, the old key comes out plain and the new one lit.
    const int old_row = kb->last_row, old_col = kb->last_col;
    const int len = row_length(kb, old_row);
    MUSIC_Play(MUSIC_KEY_PRESSING);
    // One direction acts per event. Adding the length before the remainder keeps it from going
    // negative: left from column 0 of 10 keys gives (0 + 10 - 1) % 10 = 9.
    if (buttons & BUTTON_MASK(BUT_RIGHT))
        kb->last_col = static_cast<u8>((old_col + 1) % len);
    else if (buttons & BUTTON_MASK(BUT_LEFT))
        kb->last_col = static_cast<u8>((old_col + len - 1) % len);
    else if (buttons & BUTTON_MASK(BUT_DOWN))
        kb->last_row = static_cast<u8>((old_row + 1) % KB_ROWS);
    else
        kb->last_row = static_cast<u8>((old_row + KB_ROWS - 1) % KB_ROWS);
    clip_highlight(kb);
    if (can_draw(kb)) {
        draw_key(kb, old_row, old_col);
        draw_key(kb, kb->last_row, kb->last_col);
    }
}

/* DONE and EXIT hand the keyboard back to its owner, who removes it. */
void finish(guiKeyboard *kb, int ok)
{
    if (!kb->CallBack)
        return;
    // A cb_data that is not null must point to an int. EXIT stores 0 there; DONE raises a value
    // below 1 to 1 and leaves a larger one, such as 5, as it is.
    int *result = static_cast<int *>(kb->cb_data);
    if (result) {
        if (!ok)
            *result = 0;
        else if (*result < 1)
            *result = 1;
    }
    // The handler is taken off before the owner is called, and kb is not read here afterwards, so
    // the owner may remove or reuse the record in its callback.
    BUTTON_UnregisterCallback(&kb->action);
    kb->CallBack(&kb->header, kb->cb_data);
}

/* The last character, and with it all the bytes of a UTF-8 sequence. */
void delete_last(char *text)
{
    size_t len = strlen(text);
    // Continuation bytes have the form 10xxxxxx. For "a" followed by C3 A9 the loop passes A9, the
    // next step drops C3, and "a" remains. An empty text stays empty.
    while (len > 0 && (static_cast<unsigned char>(text[len - 1]) & 0xc0) == 0x80)
        len--;
    if (len > 0)
        len--;
    text[len] = '\0';
}

void type_key(guiKeyboard *kb, char key)
{
    // Here the text is a number and max_size its largest value: 7 typed after 12 gives 127, or
    // leaves 12 if the limit is 100. Empty text counts as 0. The sum is 64 bits wide so that it
    // cannot overflow before the comparison.
    if (kb->type == KEYBOARD_NUM) {
        const s64 value = s64{atoi(kb->text)} * 10 + (key - '0');
        if (value <= kb->max_size)
            tfp_sprintf(kb->text, "%d", static_cast<int>(value));
        return;
    }
    // For text, max_size is the length in bytes without the terminator, so the buffer needs
    // max_size + 1 bytes. The test for zero or less comes first because a negative limit would
    // turn into a huge size_t.
    const size_t len = strlen(kb->text);
    if (kb->max_size <= 0 || len >= static_cast<size_t>(kb->max_size)) {
        MUSIC_Play(MUSIC_MAXLEN);
        return;
    }
    // The same case rule as in caption, so that the typed character is the one shown on the key.
    kb->text[len] = (kb->flags & KB_FLAG_CAPS) ? key : static_cast<char>(tolower(static_cast<unsigned char>(key)));
    kb->text[len + 1] = '\0';
}

// A long press matters to DEL alone, where it empties the text; for the other keys it acts like
// one more press.
void press_key(guiKeyboard *kb, u8 long_press)
{
    const char key = static_cast<char>(kb->lastchar);
    switch (key) {
    case KEY_CAPS:
        kb->flags ^= KB_FLAG_CAPS;
        if (can_draw(kb))
            draw_keys(kb);
        return;
    case KEY_SYMBOLS:
    case KEY_LETTERS:
        kb->type = key == KEY_SYMBOLS ? KEYBOARD_SPECIAL : KEYBOARD_ALPHA;
        // Has to follow the change of type, since it looks up the key in the new layout.
        clip_highlight(kb);
        if (can_draw(kb))
            GUI_DrawKeyboard(&kb->header);
        return;
    case KEY_DONE:
        finish(kb, 1);
        return;
    case KEY_DEL:
        if (long_press)
            kb->text[0] = '\0';
        else
            delete_last(kb->text);
        break;
    default:
        type_key(kb, key);
        break;
    }
    if (can_draw(kb))
        draw_text_line(kb);
}

/* Takes every event of the navigation keys while the keyboard is open. */
u8 keyboard_keys(u32 buttons, u8 flags, void *data)
{
    guiKeyboard *kb = static_cast<guiKeyboard *>(data);
    // A release is taken but does nothing, so one press does not act twice.
    if (flags & BUTTON_RELEASE)
        return 1;
    if (buttons & BUTTON_MASK(BUT_ENTER))
        press_key(kb, flags & BUTTON_LONGPRESS);
    else if (buttons & BUTTON_MASK(BUT_EXIT))
        finish(kb, 0);
    else
        move_highlight(kb, buttons);
    return 1;
}

} // namespace

// The text is edited in place through the pointer, so the caller's buffer must outlive the
// keyboard. The cleared record puts the highlight at the first key of the first row.
guiObject_t *GUI_CreateKeyboard(guiKeyboard *keyboard, KeyboardType type, char *text, s32 max_size,
                                guiKeyboardCallback CallBack, void *cb_data)
{
    gui_clear_record(&keyboard->header, sizeof *keyboard);
    guiObject_t *obj = &keyboard->header;
    obj->Type = Keyboard;
    obj->flags |= OBJ_MODAL;
    keyboard->text = text;
    keyboard->max_size = max_size;
    keyboard->type = type;
    keyboard->CallBack = CallBack;
    keyboard->cb_data = cb_data;
    keyboard->flags = KB_FLAG_HIGHLIGHT;
    clip_highlight(keyboard);
    connect_object(obj);
    // Registered last, when the fields the handler reads are set. The record must stay in place
    // until GUI_RemoveKeyboard or finish unregisters it.
    BUTTON_RegisterCallback(&keyboard->action, KB_BUTTONS, KB_EVENTS, keyboard_keys, keyboard);
    return obj;
}

void GUI_DrawKeyboard(guiObject_t *obj)
{
    const guiKeyboard *kb = reinterpret_cast<const guiKeyboard *>(obj);
    // The whole screen is cleared because another layout may leave free what the old keys covered.
    LCD_Clear(Display.keyboard.fill_color);
    draw_keys(kb);
    draw_text_line(kb);
}

/* Keys are pressed through the keyboard's own key handler; a point of a
   press is taken and does nothing more. */
u8 GUI_TouchKeyboard(guiObject_t *obj, struct touch *coords, s8 press_type)
{
    (void)obj;
    (void)coords;
    (void)press_type;
    return 1;
}

// Has to run before the record's memory is reused, as the registration holds pointers into it.
void GUI_RemoveKeyboard(guiObject_t *obj)
{
    BUTTON_UnregisterCallback(&reinterpret_cast<guiKeyboard *>(obj)->action);
}
