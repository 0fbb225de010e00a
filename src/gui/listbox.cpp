/* List boxes: a text list with its own selection bar and scroll bar, moved
   by its own key handler even while another widget is selected. */
#include <algorithm>
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "screen/lcd_string.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Taken from the right of the requested width: a list box 128 wide keeps 124 for its text, and the
// bar starts at x + 124.
constexpr u16 SCROLLBAR_WIDTH = 4;
// ENTER is in both masks, so either kind of list box can confirm an entry. The assertion below
// ties the numbers to the button order.
constexpr u32 RIGHTLEFT_KEYS = 0x13000;
constexpr u32 UPDOWN_KEYS = 0x1c000;
constexpr u8 KEY_EVENTS = BUTTON_PRIORITY | BUTTON_PRESS | BUTTON_LONGPRESS;
static_assert(RIGHTLEFT_KEYS == (BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_ENTER)) &&
                  UPDOWN_KEYS == (BUTTON_MASK(BUT_DOWN) | BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_ENTER)),
              "the list box's keys");
static_assert(KEY_EVENTS == 0x85, "priority press and long press");

guiObject_t *create_listbox(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                            s16 selected, const LabelDesc *desc, ListBoxNavigateKeyType keyType,
                            guiListStrCallback string_cb, guiListSelectCallback select_cb,
                            guiListSelectCallback longpress_cb, void *cb_data);
u8 listbox_font(const guiListbox *listbox);
// The signature is the scroll bar's callback; pos and data are not read, which is why handle_keys
// passes 0 and nullptr.
u8 scroll_step(guiObject_t *parent, u8 pos, s8 direction, void *data);
u8 handle_keys(u32 buttons, u8 flags, void *data);

} // namespace

// A desc that is not null chooses the plate style, with its font and the keys given by keyType.
guiObject_t *GUI_CreateListBoxPlateText(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                                        s16 selected, const LabelDesc *desc, ListBoxNavigateKeyType keyType,
                                        guiListStrCallback string_cb, guiListSelectCallback select_cb,
                                        guiListSelectCallback longpress_cb, void *cb_data)
{
    return create_listbox(listbox, x, y, width, height, item_count, selected, desc, keyType, string_cb, select_cb,
                          longpress_cb, cb_data);
}

// The null desc chooses the other style, which takes its font from Display and moves with left and
// right.
guiObject_t *GUI_CreateListBox(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                               s16 selected, guiListStrCallback string_cb, guiListSelectCallback select_cb,
                               guiListSelectCallback longpress_cb, void *cb_data)
{
    return create_listbox(listbox, x, y, width, height, item_count, selected, nullptr, LISTBOX_KEY_RIGHTLEFT,
                          string_cb, select_cb, longpress_cb, cb_data);
}

// Neither checks the range nor moves the window: an entry outside the shown ones becomes selected
// without a visible bar. The value 0xffff is stored as -1, no selection. The callback runs even if
// the selection stays the same.
void GUI_ListBoxSelect(guiListbox *listbox, u16 selected)
{
    listbox->selected = static_cast<s16>(selected);
    if (listbox->select_cb)
        listbox->select_cb(&listbox->header, selected, listbox->cb_data);
    GUI_Redraw(listbox);
}

/* The plate style frames the selected entry (filled while the list box is
   selected) at a pitch of a line and a gap; the other style fills it. An
   entry wider than the box is cut at its right edge. */
void GUI_DrawListbox(guiObject_t *obj, u8 redraw_all)
{
    guiListbox *listbox = reinterpret_cast<guiListbox *>(obj);
    const guiBox &box = obj->box;
    const bool plate = listbox->style == LISTBOX_ZERE10;
    const bool is_selected = obj == objSELECTED;
    GUI_SetHidden(&listbox->scrollbar.header, listbox->item_count <= listbox->entries_per_page);
    LCD_SetFont(listbox_font(listbox));
    if (redraw_all)
        GUI_DrawBackground(box.x, box.y, box.width, box.height);

    const int bar_row = listbox->selected - listbox->cur_pos;
    if (bar_row >= 0 && bar_row < listbox->entries_per_page) {
        if (plate) {
            const u16 pitch = static_cast<u16>(listbox->text_height + 1);
            const u16 bar_y = static_cast<u16>(box.y + bar_row * pitch);
            if (is_selected)
                LCD_FillRect(box.x, bar_y, box.width, pitch, 1);
            else if (box.width)
                LCD_DrawRect(box.x, bar_y, box.width, pitch, 1);
        } else {
            LCD_FillRect(box.x, static_cast<u16>(box.y + bar_row * listbox->text_height), box.width,
                         listbox->text_height, 1);
        }
    }

    GUI_CutTextToBox(box.x, box.y, box.width, box.height);
    LCD_SetXY(box.x + (plate ? 1 : 5), box.y);
    for (int i = 0; i < listbox->entries_per_page; i++) {
        const int idx = listbox->cur_pos + i;
        if (idx >= listbox->item_count)
            break;
        const bool on_bar = idx == listbox->selected && (!plate || is_selected);
        LCD_SetFontColor(on_bar ? 0 : 1);
        if (listbox->string_cb)
            LCD_PrintString(listbox->string_cb(static_cast<u8>(idx), listbox->cb_data));
        LCD_PrintString("\n");
    }
    GUI_UncutText();
}

/* Pressing an entry is not reachable on this keys-only handset: the press
   is not taken, and no release is left waiting for it. */
u8 GUI_TouchListbox(guiObject_t *obj, struct touch *, s8)
{
    if (objTOUCHED == obj)
        objTOUCHED = nullptr;
    return 0;
}

// The registration holds a pointer to the list box, so this has to run before the record's memory
// is reused.
void GUI_RemoveListbox(guiObject_t *obj)
{
    BUTTON_UnregisterCallback(&reinterpret_cast<guiListbox *>(obj)->action);
}

namespace {

guiObject_t *create_listbox(guiListbox *listbox, u16 x, u16 y, u16 width, u16 height, u8 item_count,
                            s16 selected, const LabelDesc *desc, ListBoxNavigateKeyType keyType,
                            guiListStrCallback string_cb, guiListSelectCallback select_cb,
                            guiListSelectCallback longpress_cb, void *cb_data)
{
    gui_clear_record(&listbox->header, sizeof *listbox);
    guiObject_t *obj = &listbox->header;
    obj->box = {x, y, static_cast<u16>(width > SCROLLBAR_WIDTH ? width - SCROLLBAR_WIDTH : 0), height};
    obj->Type = Listbox;
    obj->flags &= ~OBJ_TRANSPARENT;
    obj->flags |= OBJ_SELECTABLE;
    connect_object(obj);

    /* the height of a line: of "A" in the style's font, or the list font's
       character height and a gap; at least 1 even without a font */
    listbox->style = desc ? LISTBOX_ZERE10 : LISTBOX_OTHERS;
    if (desc)
        listbox->desc = *desc;
    const u8 old_font = LCD_SetFont(listbox_font(listbox));
    u16 char_w, char_h;
    LCD_GetCharDimensions('A', &char_w, &char_h);
    LCD_SetFont(old_font);
    const int text_height = desc ? char_h : char_h + 1;
    listbox->text_height = static_cast<u8>(std::clamp(text_height, 1, 255));

    /* only whole entries are shown: a plate entry takes its line and the
       gap under it (its bar is as high), the other style's line has it */
    const int pitch = desc ? listbox->text_height + 1 : listbox->text_height;
    int per_page = std::min(height / pitch, 255);
    int last_start;
    if (per_page < item_count) {
        last_start = item_count - per_page;
        if (selected < 0)
            listbox->cur_pos = 0;
        else if (selected >= last_start)
            listbox->cur_pos = static_cast<u8>(last_start);
        else
            listbox->cur_pos = static_cast<u8>(std::max(0, selected - per_page / 2));
    } else {
        per_page = item_count;
        listbox->cur_pos = 0;
        last_start = item_count;
    }
    listbox->entries_per_page = static_cast<u8>(per_page);
    listbox->item_count = item_count;
    listbox->selected = selected;
    listbox->key_style = keyType;
    listbox->string_cb = string_cb;
    listbox->select_cb = select_cb;
    listbox->longpress_cb = longpress_cb;
    listbox->cb_data = cb_data;

    GUI_CreateScrollbar(&listbox->scrollbar, static_cast<u16>(x + width - SCROLLBAR_WIDTH), y, height,
                        static_cast<u8>(std::min(last_start + 1, 255)), obj, scroll_step, nullptr);
    GUI_SetScrollbar(&listbox->scrollbar, listbox->cur_pos);
    if (item_count <= listbox->entries_per_page)
        GUI_SetHidden(&listbox->scrollbar.header, 1);

    const bool rightleft = keyType == LISTBOX_KEY_RIGHTLEFT;
    BUTTON_RegisterCallback(&listbox->action, rightleft ? RIGHTLEFT_KEYS : UPDOWN_KEYS, KEY_EVENTS, handle_keys,
                            listbox);
    return obj;
}

// Reads style, so that must be set before the first call.
u8 listbox_font(const guiListbox *listbox)
{
    if (listbox->style == LISTBOX_ZERE10)
        return listbox->desc.font;
    return Display.listbox.font ? static_cast<u8>(Display.listbox.font) : Display.font[STYLE_DEFAULT].font;
}

/* One entry (|direction| 1) or one page on; the selection is kept inside
   the shown window. Also the scroll bar's callback: returns the new first
   shown entry. */
u8 scroll_step(guiObject_t *parent, u8, s8 direction, void *)
{
    guiListbox *listbox = reinterpret_cast<guiListbox *>(parent);
    const int per_page = listbox->entries_per_page;
    const int old_pos = listbox->cur_pos;
    int pos = old_pos;
    int selected = listbox->selected;
    if (direction > 0) {
        // Direction 1 moves one entry, 2 or more a page, but not past the last full window: with
        // 20 entries, 6 per page and cur_pos 12, a page down stops at 14, and a selection at 12 is
        // pulled along to 14.
        pos = std::min(old_pos + (direction < 2 ? 1 : per_page), std::max(listbox->item_count - per_page, 0));
        if (pos != old_pos)
            selected = std::max(selected, pos);
    } else if (direction < 0) {
        // The mirror case: a page up from 4 stops at 0, and a selection at 9 is pulled back to 0 +
        // 6 - 1 = 5. At either end the window does not move and the selection stays.
        pos = std::max(old_pos - (direction < -1 ? per_page : 1), 0);
        if (pos != old_pos)
            selected = std::min(selected, pos + per_page - 1);
    }
    // Stored before the selection is reported, so the callback and the redraw find the new window.
    listbox->cur_pos = static_cast<u8>(pos);
    GUI_ListBoxSelect(listbox, static_cast<u16>(selected));
    return listbox->cur_pos;
}

/* The moving keys act whether or not the list box is selected; ENTER only
   when it is, at the press and again at every long press. */
u8 handle_keys(u32 buttons, u8 flags, void *data)
{
    guiListbox *listbox = static_cast<guiListbox *>(data);
    if (flags & BUTTON_RELEASE)
        return 1;
    // The other style uses left and right whatever key_style says.
    const bool rightleft = listbox->style == LISTBOX_OTHERS || listbox->key_style == LISTBOX_KEY_RIGHTLEFT;
    const u32 up_key = BUTTON_MASK(rightleft ? BUT_LEFT : BUT_UP);
    const u32 down_key = BUTTON_MASK(rightleft ? BUT_RIGHT : BUT_DOWN);
    if (buttons & down_key) {
        // At the last entry, or in an empty list, nothing moves, yet the key counts as taken. From
        // -1 the first press selects entry 0.
        if (listbox->selected < listbox->item_count - 1) {
            listbox->selected++;
            // The window follows when the selection leaves it at the bottom: with cur_pos 0 and 6
            // per page, moving from 5 to 6 scrolls to cur_pos 1. The returned position keeps the
            // scroll bar in step.
            if (listbox->selected >= listbox->cur_pos + listbox->entries_per_page)
                GUI_SetScrollbar(&listbox->scrollbar, scroll_step(&listbox->header, 0, 1, nullptr));
            if (listbox->select_cb)
                listbox->select_cb(&listbox->header, static_cast<u16>(listbox->selected), listbox->cb_data);
            GUI_Redraw(listbox);
        }
        return 1;
    }
    if (buttons & up_key) {
        // Entry 0 and no selection both stay as they are. Moving from 3 to 2 with cur_pos 3
        // scrolls the window up to 2.
        if (listbox->selected > 0) {
            listbox->selected--;
            if (listbox->selected < listbox->cur_pos)
                GUI_SetScrollbar(&listbox->scrollbar, scroll_step(&listbox->header, 0, -1, nullptr));
            if (listbox->select_cb)
                listbox->select_cb(&listbox->header, static_cast<u16>(listbox->selected), listbox->cb_data);
            GUI_Redraw(listbox);
        }
        return 1;
    }
    if ((buttons & BUTTON_MASK(BUT_ENTER)) && objSELECTED == &listbox->header) {
        // A longpress_cb, if given, gets short presses of ENTER too; select_cb is the substitute
        // without one.
        guiListSelectCallback cb = listbox->longpress_cb ? listbox->longpress_cb : listbox->select_cb;
        if (cb)
            cb(&listbox->header, static_cast<u16>(listbox->selected), listbox->cb_data);
        return 1;
    }
    // ENTER while another widget is selected ends here and is reported as not taken.
    return 0;
}

} // namespace
