/* Rectangles: a filled or cleared box with an optional outline, and a
   drawing callback that paints on top of it. */
#include <cstring>

#include "gui/gui.h"
#include "gui/gui_private.h"

guiObject_t *GUI_CreateRect(guiRect *rect, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc)
{
    return GUI_CreateRectCB(rect, x, y, width, height, desc, nullptr, nullptr);
}

guiObject_t *GUI_CreateRectCB(guiRect *rect, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc,
                              guiButtonCallback CallBack, const void *cbData)
{
    gui_clear_record(&rect->header, sizeof *rect);
    guiObject_t *obj = &rect->header;
    obj->box = {x, y, width, height};
    obj->Type = Rect;
    obj->flags &= ~(OBJ_TRANSPARENT | OBJ_SELECTABLE);
    rect->desc = *desc;
    rect->CallBack = CallBack;
    rect->cbData = cbData;
    connect_object(obj);
    return obj;
}

/* LABEL_TRANSPARENT clears the box and always has an outline; any other
   style fills it, outlined when the outline colour differs. */
void GUI_DrawRect(guiObject_t *obj)
{
    guiRect *rect = reinterpret_cast<guiRect *>(obj);
    const guiBox &box = obj->box;
    const bool transparent = rect->desc.style == LABEL_TRANSPARENT;
    if (transparent)
        GUI_DrawBackground(box.x, box.y, box.width, box.height);
    else
        LCD_FillRect(box.x, box.y, box.width, box.height, rect->desc.fill_color);
    if ((transparent || rect->desc.fill_color != rect->desc.outline_color) && box.width && box.height)
        LCD_DrawRect(box.x, box.y, box.width, box.height, rect->desc.outline_color);
    if (rect->CallBack)
        rect->CallBack(obj, rect->cbData);
}
