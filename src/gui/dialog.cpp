/* The modal dialog: a framed box with a text and OK and/or Cancel buttons
   over the current page, which takes every key until it is closed. */
#include <algorithm>
#include <cstring>

#include "config/language.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "gui/round_box.h"
#include "screen/lcd_string.h"

namespace {

/* The dialog's text starts this far in from its left edge. */
constexpr int TEXT_INDENT = 10;
/* Text taller than its box starts this far below the box's top. */
constexpr int TEXT_TOP_MIN = 2;
/* Room below the text for the button row. */
constexpr int BUTTON_ROW = 15;
/* Bytes of one line of text printed at a time. */
constexpr int LINE_BYTES = 256;

guiDialog *dialog_of(const void *data)
{
    return static_cast<guiDialog *>(const_cast<void *>(data));
}

const char *ok_text(guiObject_t *, const void *)
{
    return _tr("Ok");
}

const char *cancel_text(guiObject_t *, const void *)
{
    return _tr("Cancel");
}

void ok_pressed(guiObject_t *, const void *data)
{
    DialogClose(dialog_of(data), 1);
}

void cancel_pressed(guiObject_t *, const void *data)
{
    DialogClose(dialog_of(data), 0);
}

guiObject_t *create_button(guiDialog *dialog, guiButton *button, int x, int y, bool ok)
{
    return GUI_CreateButton(button, static_cast<u16>(std::max(x, 0)), static_cast<u16>(std::max(y, 0)),
                            BUTTON_ZERE10, ok ? ok_text : cancel_text, 0xffff, ok ? ok_pressed : cancel_pressed,
                            dialog);
}

/* Prints the text line by line from (x, y), only the lines that end above
   `bottom`; returns the height of what was printed. */
int print_lines(int x, int y, const char *text, int font_height, int bottom)
{
    char line[LINE_BYTES];
    int top = y, printed = 0;
    for (const char *p = text; top + font_height <= bottom; top += font_height + 1) {
        const char *end = strchr(p, '\n');
        const size_t len = std::min<size_t>(end ? static_cast<size_t>(end - p) : strlen(p), LINE_BYTES - 1);
        memcpy(line, p, len);
        line[len] = '\0';
        LCD_PrintStringXY(static_cast<unsigned>(x), static_cast<unsigned>(top), line);
        printed = top + font_height - y;
        if (!end)
            break;
        p = end + 1;
    }
    return printed;
}

} // namespace

guiObject_t *GUI_CreateDialog(guiDialog *dialog, u16 x, u16 y, u16 width, u16 height, const char *title,
                              guiDialogStrCallback string_cb, guiDialogCallback CallBack, DialogType dgType,
                              void *data)
{
    gui_clear_record(&dialog->header, sizeof *dialog);
    guiObject_t *obj = &dialog->header;
    obj->box = {x, y, width, height};
    obj->Type = Dialog;
    obj->flags = static_cast<u8>((obj->flags & ~OBJ_TRANSPARENT) | OBJ_MODAL);
    connect_object(obj);
    dialog->string_cb = string_cb;
    dialog->title = title;
    dialog->CallBack = CallBack;
    dialog->cbData = data;
    dialog->txtbox = {static_cast<u16>(x + TEXT_INDENT), y, 0, 0};

    const int bw = GUI_ButtonWidth(BUTTON_ZERE10);
    const int by = y + height - BUTTON_ROW - 1;
    guiObject_t *last = nullptr;
    switch (dgType) {
    case dtOk:
    case dtCancel:
        last = create_button(dialog, &dialog->but1, x + (width - bw) / 2, by, dgType == dtOk);
        break;
    case dtOkCancel:
        create_button(dialog, &dialog->but1, x + (width - bw - bw) / 2, by, true);
        last = create_button(dialog, &dialog->but2, x + width / 2, by, false);
        break;
    case dtNone:
        break;
    }
    objDIALOG = obj;
    GUI_HandleModalButtons(1);
    /* The default button takes EXIT (and ENTER); without buttons nothing of
       the page below stays selected, so no key reaches it. */
    if (objSELECTED && objSELECTED != last)
        GUI_Redraw(objSELECTED);
    objSELECTED = last;
    objModalButton = last;
    return obj;
}

void GUI_DialogDrawBackground(u16 x, u16 y, u16 w, u16 h)
{
    GUI_FillRoundBox(x, y, w, h, 0);
}

void GUI_DrawDialog(guiObject_t *obj)
{
    guiDialog *dialog = reinterpret_cast<guiDialog *>(obj);
    const guiBox *box = &obj->box;
    guiBox *txt = &dialog->txtbox;

    /* The frame is drawn the first time, and again whenever the whole
       screen was cleared under it; otherwise only the old text goes. */
    if (txt->height == 0 || FullRedraw) {
        GUI_DialogDrawBackground(box->x, box->y, box->width, box->height);
        GUI_DrawRoundBox(box->x, box->y, box->width, box->height, 1);
        if (box->width > 2 && box->height > 2)
            GUI_DrawRoundBox(box->x + 1, box->y + 1, box->width - 2, box->height - 2, 1);
    } else {
        GUI_DialogDrawBackground(txt->x, txt->y, txt->width, txt->height);
    }

    const char *text = dialog->string_cb ? dialog->string_cb(obj, dialog->cbData)
                                         : static_cast<const char *>(dialog->cbData);
    if (!text)
        text = "";
    const LabelDesc *style = &Display.font[STYLE_DIALOGBODY];
    LCD_SetFont(style->font ? style->font : Display.font[STYLE_DEFAULT].font);
    LCD_SetFontColor(style->font_color);
    u16 tw, th, font_height, unused;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(text), &tw, &th);
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(""), &unused, &font_height);

    const int y = std::max((box->height - th - BUTTON_ROW) / 2 + box->y, box->y + TEXT_TOP_MIN);
    /* lines that would reach the frame at the bottom are left out */
    const int printed = print_lines(txt->x, y, text, font_height, box->y + box->height - 2);
    txt->y = static_cast<u16>(y);
    txt->width = tw;
    txt->height = static_cast<u16>(printed);
}

void DialogClose(guiDialog *dialog, u8 state)
{
    guiDialogCallback callback = dialog->CallBack;
    void *data = dialog->string_cb ? dialog->cbData : nullptr;
    GUI_RemoveObj(&dialog->header);
    if (callback)
        callback(state, data);
}

void GUI_RemoveDialog(guiObject_t *obj)
{
    GUI_HandleModalButtons(0);
    if (obj->next)
        GUI_RemoveHierObjects(obj->next);
    objDIALOG = nullptr;
    objModalButton = nullptr;
}
