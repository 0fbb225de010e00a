/* The reorder list on this screen: the action buttons and the copy target
   on the left, the list on the right, and the page's own key handler. */
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/language.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_reorder_list.h"
#include "pages/common/page_data.h"
#include "target/zud_orov10/capabilities.h"

namespace {

auto &gui = gui_objs.u.reorder;
auto &rl = reorder_list;

constexpr u32 REORDER_KEYS = BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_DOWN) |
                             BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_ENTER) | BUTTON_MASK(BUT_EXIT);
constexpr u8 REORDER_KEY_EVENTS = BUTTON_PRIORITY | BUTTON_PRESS | BUTTON_LONGPRESS;
static_assert(REORDER_KEYS == 0x3f000 && REORDER_KEY_EVENTS == 0x85, "the reorder list's key registration");

const LabelDesc *style(void) { return &Display.font[STYLE_DEFAULT]; }

/* Keeps the selected line inside the shown part of the list. */
void show_line(u8 pos)
{
    guiListbox &list = gui.list;
    int first = list.cur_pos;
    if (pos < first)
        first = pos;
    else if (pos >= first + list.entries_per_page)
        first = pos - list.entries_per_page + 1;
    if (first != list.cur_pos) {
        list.cur_pos = static_cast<u8>(first);
        GUI_SetScrollbar(&list.scrollbar, list.cur_pos);
    }
}

/* The list box counts its lines by the text height but draws them a line
   and a gap apart: as many lines are shown as fit whole, so that the
   selected one is never below the screen. */
void fit_lines(void)
{
    guiListbox &list = gui.list;
    const int pitch = list.text_height + 1;
    const int fit = std::max(list.header.box.height / pitch, 1);
    if (list.entries_per_page <= fit)
        return;
    list.entries_per_page = static_cast<u8>(fit);
    list.scrollbar.num_items = static_cast<u8>(list.item_count - fit + 1);
    list.cur_pos = 0;
    GUI_SetScrollbar(&list.scrollbar, 0);
    show_line(rl.selected);
}

/* The list box's choice: a line at or past the last entry is refused and
   the bar goes back to the selected entry. */
void select_cb(guiObject_t *, u16 sel, void *)
{
    if (sel > 255 || !REORDER_Select(static_cast<u8>(sel)))
        gui.list.selected = rl.selected;
    show_line(rl.selected);
    GUI_Redraw(&gui.value);
}

const char *list_text(u8 idx, void *)
{
    return REORDER_EntryText(idx);
}

/* The copy target: 0 to count - 1, shown as its entry's text. */
const char *copyto_cb(guiObject_t *, int dir, void *)
{
    const int last = std::max(rl.count - 1, 0);
    rl.copyto = static_cast<u8>(GUI_TextSelectHelper(rl.copyto, 0, last, static_cast<s8>(dir), 1, 5, nullptr));
    return REORDER_EntryText(rl.copyto);
}

/* The buttons' data is their action. */
const char *button_text(guiObject_t *, const void *data)
{
    switch (static_cast<ReorderAction>(PAGE_FromData(data))) {
    case MOVE_UP: return _tr("Up");
    case MOVE_DOWN: return _tr("Dn");
    case APPLY: return _tr("Copy To");
    case INSERT: return "+";
    case REMOVE: return "-";
    }
    return "";
}

/* Every action ends by selecting its new position in the list. */
void action_cb(guiObject_t *, const void *data)
{
    const auto action = static_cast<ReorderAction>(PAGE_FromData(data));
    const u8 pos = REORDER_Act(action);
    GUI_ListBoxSelect(&gui.list, pos);
}

/* Unregisters the keys, clears the screen, then hands back. */
void close_list(u8 save)
{
    BUTTON_UnregisterCallback(&rl.action);
    PAGE_RemoveAllObjects();
    REORDER_Close(save);
}

void save_cb(guiObject_t *, const void *)
{
    close_list(1);
}

/* EXIT cancels; LEFT and RIGHT step the focused copy target the other way
   round from a plain selector (LEFT to the next position). */
u8 reorder_keys(u32 buttons, u8, void *)
{
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        close_list(0);
        return 1;
    }
    if ((buttons & (BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT))) && objSELECTED == &gui.value.header) {
        copyto_cb(&gui.value.header, (buttons & BUTTON_MASK(BUT_LEFT)) ? 1 : -1, nullptr);
        GUI_Redraw(&gui.value);
        return 1;
    }
    return 0;
}

} // namespace

void PAGE_ShowReorderList(u8 *list, u8 count, u8 selected, u8 max_allowed, const char *(*text_cb)(u8),
                          void (*return_page)(u8 *))
{
    PAGE_RemoveAllObjects();
    memset(&gui, 0, sizeof gui);
    PAGE_SetActionCB(nullptr);
    REORDER_Open(list, count, selected, max_allowed, text_cb, return_page);
    rl.old_modal = PAGE_SetModal(1);

    GUI_CreateButtonPlateText(&gui.up, 0, 0, 25, 12, style(), button_text, 0, action_cb, PAGE_Data(MOVE_UP));
    GUI_CreateButtonPlateText(&gui.down, 27, 0, 25, 12, style(), button_text, 0, action_cb, PAGE_Data(MOVE_DOWN));
    GUI_CreateTextSelectPlate(&gui.value, 0, 13, 55, 12, style(), nullptr, copyto_cb, nullptr);
    GUI_CreateButtonPlateText(&gui.apply, 0, 26, 55, 12, style(), button_text, 0, action_cb, PAGE_Data(APPLY));
    u16 save_y = 39;
    if (max_allowed) {
        GUI_CreateButtonPlateText(&gui.insert, 0, 39, 25, 12, style(), button_text, 0, action_cb, PAGE_Data(INSERT));
        GUI_CreateButtonPlateText(&gui.remove, 27, 39, 25, 12, style(), button_text, 0, action_cb, PAGE_Data(REMOVE));
        save_y = 52;
    }
    GUI_CreateButtonPlateText(&gui.save, 12, save_y, 30, 12, style(), nullptr, 0, save_cb, _tr("Save"));
    GUI_CreateListBoxPlateText(&gui.list, 59, 0, 69, 64, rl.max, rl.selected, style(), LISTBOX_KEY_UPDOWN, list_text,
                               select_cb, nullptr, nullptr);
    /* the list only follows the actions: no focus and no keys of its own */
    GUI_SetSelectable(&gui.list.header, 0);
    BUTTON_UnregisterCallback(&gui.list.action);
    fit_lines();
    GUI_SetSelected(&gui.up.header);
    BUTTON_RegisterCallback(&rl.action, REORDER_KEYS, REORDER_KEY_EVENTS, reorder_keys, nullptr);
}
