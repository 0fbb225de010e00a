/* Scroll bars: the thin indicator beside a list, a block that shows where
   the shown part of the list lies. */
#include <algorithm>
#include <cstring>

#include "gui/gui.h"
#include "gui/gui_private.h"

namespace {

constexpr u16 BAR_WIDTH = 4;
constexpr int BLOCK_HEIGHT = 6;

} // namespace

guiObject_t *GUI_CreateScrollbar(guiScrollbar *scrollbar, u16 x, u16 y, u16 height, u8 num_items,
                                 guiObject_t *parent, guiScrollbarCallback callback, void *data)
{
    gui_clear_record(&scrollbar->header, sizeof *scrollbar);
    guiObject_t *obj = &scrollbar->header;
    obj->box = {x, y, BAR_WIDTH, height};
    obj->Type = Scrollbar;
    obj->flags &= ~OBJ_TRANSPARENT;
    scrollbar->num_items = num_items;
    scrollbar->cur_pos = 0;
    scrollbar->parent = parent;
    scrollbar->callback = callback;
    scrollbar->cb_data = data;
    connect_object(obj);
    return obj;
}

void GUI_SetScrollbar(guiScrollbar *scrollbar, u8 pos)
{
    if (scrollbar->cur_pos == pos)
        return;
    scrollbar->cur_pos = pos;
    GUI_Redraw(scrollbar);
}

u8 GUI_GetScrollbarNumItems(guiScrollbar *scrollbar)
{
    return scrollbar->num_items;
}

/* The block runs from the top at position 0 to the bottom at the last
   position; a bar lower than the block keeps it at the top. */
void GUI_DrawScrollbar(guiObject_t *obj)
{
    const guiScrollbar *scrollbar = reinterpret_cast<const guiScrollbar *>(obj);
    if (scrollbar->num_items < 2)
        return;
    const guiBox &box = obj->box;
    GUI_DrawBackground(box.x, box.y, box.width, box.height);
    LCD_DrawRect(box.x, box.y, box.width, box.height, 0xffff);
    const int last = scrollbar->num_items - 1;
    const int travel = std::max(box.height - BLOCK_HEIGHT, 0);
    const int block_y = box.y + travel * std::min<int>(scrollbar->cur_pos, last) / last;
    LCD_FillRect(box.x, static_cast<u16>(block_y), BAR_WIDTH, BLOCK_HEIGHT, 0xffff);
}

/* Pressing the bar does nothing on this keys-only handset: the press is
   not taken, and no release is left waiting for it. */
u8 GUI_TouchScrollbar(guiObject_t *obj, struct touch *, s8)
{
    if (objTOUCHED == obj)
        objTOUCHED = nullptr;
    return 0;
}

void GUI_RemoveScrollbar(guiObject_t *obj)
{
    BUTTON_UnregisterCallback(&reinterpret_cast<guiScrollbar *>(obj)->action);
}
