/* Labels, and the one rule by which a text is drawn inside a box in a
   given box style, which the other widgets reuse; owns the blink colour. */
#include <algorithm>
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"
#include "gui/round_box.h"
#include "screen/lcd_string.h"

u16 blink_fontcolor = 0xffff;

namespace {

void draw_label(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected, bool in_box);
bool is_framed(LabelType style);
bool is_cleared(LabelType style);
void draw_brackets(u16 x, u16 y, u16 w, u16 h);
void draw_polyline(u16 x, u16 y, const int (&px)[4], const int (&py)[4]);
u16 centred(u16 at, u16 box, u16 text);
u16 text_color(const LabelDesc *desc, u8 is_selected);

} // namespace

guiObject_t *GUI_CreateLabelBox(guiLabel *label, u16 x, u16 y, u16 width, u16 height, const LabelDesc *desc,
                                guiStrCallback strCallback, guiPressCallback pressCallback, const void *data)
{
    gui_clear_record(&label->header, sizeof *label);
    guiObject_t *obj = &label->header;
    obj->box = {x, y, width, height};
    obj->Type = Label;
    obj->flags &= ~OBJ_TRANSPARENT;
    if (pressCallback)
        obj->flags |= OBJ_SELECTABLE;
    memcpy(&label->desc, desc, sizeof label->desc);
    if ((width == 0 || height == 0) && label->desc.style != LABEL_UNDERLINE)
        label->desc.style = LABEL_NO_BOX;
    if (label->desc.font == 0)
        label->desc.font = Display.font[STYLE_DEFAULT].font;
    label->strCallback = strCallback;
    label->pressCallback = pressCallback;
    label->cb_data = data;
    connect_object(obj);
    return obj;
}

/* A style equal in all its bytes changes nothing and costs no redraw. */
void GUI_SetLabelDesc(guiLabel *label, const LabelDesc *desc)
{
    if (memcmp(&label->desc, desc, sizeof label->desc) == 0)
        return;
    memcpy(&label->desc, desc, sizeof label->desc);
    GUI_Redraw(label);
}

void GUI_DrawLabel(guiObject_t *obj)
{
    guiLabel *label = reinterpret_cast<guiLabel *>(obj);
    const char *str = label->strCallback ? label->strCallback(obj, label->cb_data)
                                         : static_cast<const char *>(label->cb_data);
    GUI_DrawLabelInBox(obj->box.x, obj->box.y, obj->box.width, obj->box.height, str, &label->desc,
                       obj == objSELECTED);
}

void GUI_DrawLabelHelper(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected)
{
    draw_label(x, y, w, h, str, desc, is_selected, false);
}

void GUI_DrawLabelInBox(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected)
{
    draw_label(x, y, w, h, str, desc, is_selected, true);
}

/* Press type 0 comes with the press of ENTER, -1 with its release. */
u8 GUI_TouchLabel(guiObject_t *obj, struct touch *, s8 press_type)
{
    guiLabel *label = reinterpret_cast<guiLabel *>(obj);
    if (label->pressCallback)
        label->pressCallback(obj, press_type, label->cb_data);
    return 1;
}

namespace {

/* A text too large for its box starts at the box's left (or top) edge.
   The looks that grow to such a text do so only when not kept in_box;
   in_box, the text is also cut to the box. */
void draw_label(u16 x, u16 y, u16 w, u16 h, const char *str, const LabelDesc *desc, u8 is_selected, bool in_box)
{
    if (!str)
        str = "";
    LCD_SetFont(desc->font ? desc->font : Display.font[STYLE_DEFAULT].font);
    u16 tw, th;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(str), &tw, &th);
    const LabelType style = desc->style;
    /* the size of a look that grows to a larger text */
    const auto grown = [in_box](u16 box, u16 text) -> u16 { return in_box && box ? box : std::max(box, text); };
    u16 txt_x, txt_y;
    if (is_framed(style)) {
        if (w == 0)
            w = tw;
        if (h == 0)
            h = th;
        GUI_DrawBackground(x, y, w, h);
        if (is_selected) {
            if (style == LABEL_SQUAREBOX || w <= 4)
                LCD_FillRect(x, y, w, h, 1);
            else
                GUI_FillRoundBox(x, y, w, h, 1);
        } else if (style == LABEL_SQUAREBOX) {
            if (desc->fill_color)
                LCD_FillRect(x, y, w, h, desc->fill_color);
            else if (w && h)
                LCD_DrawRect(x, y, w, h, 1);
        } else if (style == LABEL_BRACKET) {
            draw_brackets(x, y, w, h);
        } else {
            GUI_DrawRoundBox(x, y, w, h, 1);
        }
        txt_x = centred(x, w, tw);
        txt_y = centred(y, h, th);
    } else if (style == LABEL_INVERTED || (is_selected && style != LABEL_FILL)) {
        const u16 fill_h = str[0] ? grown(h, th) : h;
        LCD_FillRect(x, y, grown(w, tw), fill_h, 0xffff);
        txt_x = centred(x, w, tw);
        txt_y = centred(y, h, th);
    } else if (style == LABEL_NO_BOX) {
        GUI_DrawBackground(x, y, grown(w, tw), grown(h, th));
        txt_x = x;
        txt_y = y;
    } else if (style == LABEL_UNDERLINE) {
        const u16 line_w = grown(w, tw);
        const u16 line_y = y + grown(h, th);
        GUI_DrawBackground(x, y, line_w, grown(h, th));
        LCD_DrawFastHLine(x, line_y, line_w, 1);
        txt_x = x;
        txt_y = centred(y, h, th);
    } else {
        u16 border = 0;
        if (is_cleared(style)) {
            GUI_DrawBackground(x, y, w, h);
        } else {
            LCD_FillRect(x, y, w, h, desc->fill_color);
            border = 1;
        }
        if (style == LABEL_TRANSPARENT || desc->fill_color != desc->outline_color) {
            if (w && h)
                LCD_DrawRect(x, y, w, h, desc->outline_color);
            border = 1;
        }
        txt_x = (style == LABEL_LEFT || style == LABEL_LEFTCENTER) ? x : centred(x, w, tw);
        txt_y = th < h ? centred(y, h, th) : y + border;
    }
    LCD_SetFontColor(text_color(desc, is_selected));
    if (!in_box) {
        LCD_PrintStringXY(txt_x, txt_y, str);
        return;
    }
    GUI_CutTextToBox(x, y, w ? w : tw, h ? h : th);
    LCD_PrintStringXY(txt_x, txt_y, str);
    GUI_UncutText();
}

bool is_framed(LabelType style)
{
    return style == LABEL_BOX || style == LABEL_BRACKET || style == LABEL_SQUAREBOX;
}

/* The plain styles that clear their box; LABEL_FILL fills it instead. */
bool is_cleared(LabelType style)
{
    return style == LABEL_TRANSPARENT || style == LABEL_CENTER || style == LABEL_LEFT ||
           style == LABEL_LEFTCENTER || style == LABEL_BLINK;
}

/* A box more than twice as high as wide gets caps at top and bottom,
   any other a bracket at each side. Points are kept inside the box, so a
   box narrower or lower than 3 gets what fits of them. */
void draw_brackets(u16 x, u16 y, u16 w, u16 h)
{
    if (w == 0 || h == 0)
        return;
    const int r = w - 1, b = h - 1;
    const int x2 = std::min(2, r), y2 = std::min(2, b);
    const int xr = std::max(w - 3, 0), yb = std::max(h - 3, 0);
    if (h > 2 * w) {
        draw_polyline(x, y, {0, x2, xr, r}, {y2, 0, 0, y2});
        draw_polyline(x, y, {0, x2, xr, r}, {yb, b, b, yb});
    } else {
        draw_polyline(x, y, {x2, 0, 0, x2}, {0, y2, yb, b});
        draw_polyline(x, y, {xr, r, r, xr}, {0, y2, yb, b});
    }
}

/* Three lines through four points relative to (x, y). */
void draw_polyline(u16 x, u16 y, const int (&px)[4], const int (&py)[4])
{
    for (int i = 0; i < 3; i++)
        LCD_DrawLine(x + px[i], y + py[i], x + px[i + 1], y + py[i + 1], 1);
}

/* The start that centres a text in a box, or the box's own start when
   the text does not fit. */
u16 centred(u16 at, u16 box, u16 text)
{
    return text < box ? at + (box - text) / 2 : at;
}

/* A blinking text flips the shared blink colour at every draw. */
u16 text_color(const LabelDesc *desc, u8 is_selected)
{
    if (desc->style == LABEL_BLINK) {
        blink_fontcolor = ~blink_fontcolor;
        return blink_fontcolor;
    }
    if (desc->style == LABEL_INVERTED || (is_selected && desc->style != LABEL_FILL))
        return ~desc->font_color;
    return desc->font_color;
}

} // namespace
