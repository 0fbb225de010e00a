/* Text selectors: a value stepped by LEFT and RIGHT between two arrows and
   optionally pressed with ENTER, and the stepping rule the pages share. */
#include <algorithm>

#include "gui/gui.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* How wide the strip at each edge is that steps the value. */
constexpr u16 ARROW_STRIP = 4;

void draw_arrows(const guiBox &box);
u8 press_arrow(guiTextSelect *select, s8 press_type, u8 state, int long_dir);
u8 release(guiTextSelect *select);

} // namespace

/* The record is not cleared: page memory is zeroed at every page change. */
guiObject_t *GUI_CreateTextSelectPlate(guiTextSelect *select, u16 x, u16 y, u16 width, u16 height,
                                       const LabelDesc *desc, guiSelectCallback select_cb,
                                       guiValueCallback value_cb, void *cb_data)
{
    guiObject_t *obj = &select->header;
    select->type = TEXTSELECT_ZERE10;
    obj->box = {x, y, width, height};
    obj->Type = TextSelect;
    obj->flags |= OBJ_SELECTABLE;
    select->button = nullptr;
    select->state = TEXTSEL_IDLE;
    select->fontColor = 0xffff;
    select->desc = *desc;
    select->SelectCB = select_cb;
    select->ValueCB = value_cb;
    select->cb_data = cb_data;
    select->enable |= TEXTSEL_CHANGEABLE;
    GUI_TextSelectEnablePress(select, select_cb ? 1 : 0);
    if ((width == 0 || height == 0) && select->desc.style != LABEL_UNDERLINE)
        select->desc.style = LABEL_NO_BOX;
    connect_object(obj);
    return obj;
}

/* A pressable plate is boxed, any other centred. */
void GUI_TextSelectEnablePress(guiTextSelect *select, u8 enable)
{
    if (enable)
        select->enable |= TEXTSEL_PRESSABLE;
    else
        select->enable &= ~TEXTSEL_PRESSABLE;
    if (!select->button)
        select->desc.style = enable ? LABEL_BOX : LABEL_CENTER;
}

void GUI_TextSelectEnable(guiTextSelect *select, u8 enable)
{
    const u8 old = select->enable;
    if (enable)
        select->enable |= TEXTSEL_CHANGEABLE;
    else
        select->enable &= ~TEXTSEL_CHANGEABLE;
    if (select->enable != old)
        GUI_Redraw(select);
}

u8 GUI_IsTextSelectEnabled(guiObject_t *obj)
{
    return reinterpret_cast<guiTextSelect *>(obj)->enable & TEXTSEL_CHANGEABLE;
}

/* LEFT, RIGHT and ENTER touch the left strip, the right strip and the
   middle of the top row. */
void GUI_PressTextSelect(guiObject_t *obj, u32 button, u8 press_type)
{
    const guiBox &box = obj->box;
    struct touch coords = {0, static_cast<u16>(box.y + 1), 0, 0};
    switch (button) {
    case BUT_LEFT:
        coords.x = box.x + 1;
        break;
    case BUT_RIGHT:
        coords.x = box.x + box.width - 3;
        break;
    case BUT_ENTER:
        coords.x = box.x + box.width / 2;
        break;
    default:
        return;
    }
    GUI_TouchTextSelect(obj, &coords, static_cast<s8>(press_type));
}

/* A press (type 0) or long press (any other type) comes with a point; the
   release comes without one. Short steps are made on the release, long
   steps at each long press, after which the release adds nothing. */
u8 GUI_TouchTextSelect(guiObject_t *obj, struct touch *coords, s8 press_type)
{
    guiTextSelect *select = reinterpret_cast<guiTextSelect *>(obj);
    if (!coords)
        return release(select);
    const guiBox &box = obj->box;
    if (select->enable & TEXTSEL_CHANGEABLE) {
        const guiBox left = {box.x, box.y, ARROW_STRIP, box.height};
        const guiBox right = {static_cast<u16>(box.x + box.width - ARROW_STRIP), box.y, ARROW_STRIP, box.height};
        if (coords_in_box(&left, coords))
            return press_arrow(select, press_type, TEXTSEL_LEFT, -2);
        if (coords_in_box(&right, coords))
            return press_arrow(select, press_type, TEXTSEL_RIGHT, 2);
    }
    if (press_type == PRESS_DOWN && select->state == TEXTSEL_IDLE && select->SelectCB &&
        (select->enable & TEXTSEL_PRESSABLE)) {
        select->state = TEXTSEL_CENTER;
        GUI_Redraw(obj);
        return 1;
    }
    return 0;
}

void GUI_DrawTextSelect(guiObject_t *obj)
{
    guiTextSelect *select = reinterpret_cast<guiTextSelect *>(obj);
    const guiBox &box = obj->box;
    const char *str = select->ValueCB ? select->ValueCB(obj, 0, select->cb_data) : "";
    GUI_DrawBackground(box.x, box.y, box.width, box.height);
    if (select->enable & TEXTSEL_CHANGEABLE)
        draw_arrows(box);
    if (select->enable == TEXTSEL_PRESSABLE)
        select->desc.style = LABEL_BOX;
    else if (select->enable == 0)
        select->desc.style = LABEL_CENTER;
    const u16 text_w = box.width > 6 ? box.width - 6 : 0;
    /* the text keeps between the arrows */
    GUI_DrawLabelInBox(box.x + 3, box.y, text_w, box.height, str, &select->desc, obj == objSELECTED);
}

s32 GUI_TextSelectHelper(s32 value, s32 min, s32 max, s8 dir, u32 shortstep, u32 longstep, u8 *changed)
{
    s64 new_value = value;
    if (dir > 0 && value < max)
        new_value = static_cast<s64>(value) + (dir < 2 ? shortstep : longstep);
    else if (dir < 0 && value > min)
        new_value = static_cast<s64>(value) - (dir < -1 ? longstep : shortstep);
    new_value = std::clamp<s64>(new_value, std::min(min, max), max);
    if (changed)
        *changed = new_value != value;
    return static_cast<s32>(new_value);
}

namespace {

/* Two strokes each, pointing out of the box, centred on its middle row;
   clamped to the box's top-left so a tiny box does not wrap. */
void draw_arrows(const guiBox &box)
{
    const int x = box.x, y0 = box.y + box.height / 2;
    const int xr = std::max(x + box.width - 1, x), xr3 = std::max(x + box.width - 3, x);
    const int up = std::max(y0 - 2, 0);
    LCD_DrawLine(x, y0, x + 2, up, 0xffff);
    LCD_DrawLine(x, y0, x + 2, y0 + 2, 0xffff);
    LCD_DrawLine(xr3, up, xr, y0, 0xffff);
    LCD_DrawLine(xr3, y0 + 2, xr, y0, 0xffff);
}

/* A plain press marks the arrow held (from idle); a long press makes a
   long step at once and marks that steps were made. */
u8 press_arrow(guiTextSelect *select, s8 press_type, u8 state, int long_dir)
{
    if (press_type == PRESS_DOWN) {
        if (select->state == TEXTSEL_IDLE)
            select->state = state;
        GUI_Redraw(select);
        return 1;
    }
    if (select->ValueCB)
        select->ValueCB(&select->header, long_dir, select->cb_data);
    GUI_Redraw(select);
    select->state |= TEXTSEL_LONG;
    return 1;
}

u8 release(guiTextSelect *select)
{
    guiObject_t *obj = &select->header;
    const u8 state = select->state;
    if (state == TEXTSEL_IDLE)
        return 0;
    if (state & TEXTSEL_LONG) {
        select->state = TEXTSEL_IDLE;
        GUI_Redraw(obj);
        return 1;
    }
    switch (state) {
    case TEXTSEL_LEFT:
    case TEXTSEL_RIGHT:
        select->state = TEXTSEL_IDLE;
        GUI_Redraw(obj);
        if (select->ValueCB)
            select->ValueCB(obj, state == TEXTSEL_LEFT ? -1 : 1, select->cb_data);
        return 1;
    case TEXTSEL_CENTER:
        select->state = TEXTSEL_IDLE;
        GUI_Redraw(obj);
        if (select->SelectCB)
            select->SelectCB(obj, select->cb_data);
        return 1;
    default:
        tfp_printf("Error: Should not get here\n");
        return 0;
    }
}

} // namespace
