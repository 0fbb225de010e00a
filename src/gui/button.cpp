/* Text buttons: a text in a rounded frame, sized by the button type's
   picture entry or by the page, acting on the release of ENTER. */
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "gui/round_box.h"
#include "screen/lcd_string.h"

/* Button type n takes picture entry n. */
static_assert(int(DRAW_BTN32_15) == BUTTON_ZERE10 && int(FILE_BTN96_24) == BUTTON_96 &&
                  int(FILE_BTN32_16) == BUTTON_32x16,
              "button types follow the picture entries");

namespace {

const ImageMap *button_image(ButtonType type);
u16 text_start(u16 at, u16 box, u16 text);

} // namespace

guiObject_t *GUI_CreateButton(guiButton *button, u16 x, u16 y, ButtonType type, guiStrCallback strCallback,
                              u16 fontColor, guiButtonCallback CallBack, const void *cb_data)
{
    gui_clear_record(&button->header, sizeof *button);
    guiObject_t *obj = &button->header;
    button->image = button_image(type);
    obj->box = {x, y, button->image->width, button->image->height};
    obj->Type = Button;
    obj->flags |= OBJ_TRANSPARENT | OBJ_SELECTABLE;
    button->desc.font = Display.font[STYLE_DEFAULT].font;
    button->fontColor = fontColor;
    button->strCallback = strCallback;
    button->CallBack = CallBack;
    button->cb_data = cb_data;
    button->enable = 1;
    connect_object(obj);
    return obj;
}

guiObject_t *GUI_CreateButtonPlateText(guiButton *button, u16 x, u16 y, u16 width, u16 height,
                                       const LabelDesc *desc, guiStrCallback strCallback, u16 fontColor,
                                       guiButtonCallback CallBack, const void *cb_data)
{
    guiObject_t *obj = GUI_CreateButton(button, x, y, BUTTON_ZERE10, strCallback, fontColor, CallBack, cb_data);
    memcpy(&button->desc, desc, sizeof button->desc);
    obj->box.width = width;
    obj->box.height = height;
    return obj;
}

u16 GUI_ButtonWidth(ButtonType type)
{
    return button_image(type)->width;
}

u16 GUI_ButtonHeight(ButtonType type)
{
    return button_image(type)->height;
}

/* A disabled button loses its frame only; it can still be pressed. */
void GUI_ButtonEnable(guiObject_t *obj, u8 enable)
{
    guiButton *button = reinterpret_cast<guiButton *>(obj);
    if (button->enable == enable)
        return;
    button->enable = enable;
    GUI_Redraw(obj);
}

u8 GUI_IsButtonEnabled(guiObject_t *obj)
{
    return reinterpret_cast<guiButton *>(obj)->enable;
}

/* Selected: a filled rounded box with dark text; otherwise a cleared
   rounded box, framed when enabled, with lit text; the text is cut to the
   box. */
void GUI_DrawButton(guiObject_t *obj)
{
    guiButton *button = reinterpret_cast<guiButton *>(obj);
    const char *str = button->strCallback ? button->strCallback(obj, button->cb_data)
                                          : static_cast<const char *>(button->cb_data);
    if (!str)
        str = "";
    LCD_SetFont(button->desc.font ? button->desc.font : Display.font[STYLE_DEFAULT].font);
    u16 tw, th;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(str), &tw, &th);
    const u16 x = obj->box.x, y = obj->box.y;
    const u16 w = obj->box.width ? obj->box.width : tw;
    const u16 h = obj->box.height ? obj->box.height : th;
    if (obj == objSELECTED) {
        GUI_FillRoundBox(x, y, w, h, 1);
        LCD_SetFontColor(0);
    } else {
        GUI_FillRoundBox(x, y, w, h, 0);
        if (button->enable)
            GUI_DrawRoundBox(x, y, w, h, 1);
        LCD_SetFontColor(0xffff);
    }
    const u16 txt_x = text_start(x, w, tw) + 1;
    const u16 txt_y = th < h ? text_start(y, h, th) + 1 : y;
    GUI_CutTextToBox(x, y, w, h);
    LCD_PrintStringXY(txt_x, txt_y, str);
    GUI_UncutText();
}

namespace {

/* Types without a picture entry of their own take the text button's. */
const ImageMap *button_image(ButtonType type)
{
    return &image_map[type <= BUTTON_32x16 ? type : BUTTON_ZERE10];
}

u16 text_start(u16 at, u16 box, u16 text)
{
    return text < box ? at + (box - text) / 2 : at;
}

} // namespace
