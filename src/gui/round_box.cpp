/* Rounded boxes that fit any box: the corners shrink so that no length
   of the drawing goes below zero and wraps off the screen. */
#include "gui/round_box.h"

#include <algorithm>

#include "screen/lcd_gfx.h"

u16 GUI_RoundBoxRadius(u16 w, u16 h)
{
    return std::min<u16>({GUI_BOX_RADIUS, static_cast<u16>(w / 2), static_cast<u16>(h / 2)});
}

void GUI_DrawRoundBox(u16 x, u16 y, u16 w, u16 h, u16 color)
{
    if (w == 0 || h == 0)
        return;
    LCD_DrawRoundRect(x, y, w, h, GUI_RoundBoxRadius(w, h), color);
}

void GUI_FillRoundBox(u16 x, u16 y, u16 w, u16 h, u16 color)
{
    if (w == 0 || h == 0)
        return;
    LCD_FillRoundRect(x, y, w, h, GUI_RoundBoxRadius(w, h), color);
}
