/* Rectangles cut to the 128 x 64 screen: signed coordinates in, only
   on-screen pixels drawn, so nothing wraps to a 16-bit coordinate; and the
   window that text is cut to. */
#include "gui/128x64x1/screen_clip.h"

#include <algorithm>

#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"

GuiClip GUI_ClipToScreen(int x, int y, int w, int h)
{
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + w, GUI_SCREEN_WIDTH);
    const int y1 = std::min(y + h, GUI_SCREEN_HEIGHT);
    return {x0, y0, x1 - x0, y1 - y0};
}

void GUI_FillRectClipped(int x, int y, int w, int h, u16 color)
{
    const GuiClip c = GUI_ClipToScreen(x, y, w, h);
    if (c.w > 0 && c.h > 0)
        LCD_FillRect(static_cast<u16>(c.x), static_cast<u16>(c.y), static_cast<u16>(c.w), static_cast<u16>(c.h), color);
}

void GUI_DrawRectClipped(int x, int y, int w, int h, u16 color)
{
    if (w <= 0 || h <= 0)
        return;
    /* the four sides in the order of LCD_DrawRect: top, bottom, left, right */
    GUI_FillRectClipped(x, y, w, 1, color);
    GUI_FillRectClipped(x, y + h - 1, w, 1, color);
    GUI_FillRectClipped(x, y, 1, h, color);
    GUI_FillRectClipped(x + w - 1, y, 1, h, color);
}

/* A box wholly off the screen leaves an empty window: nothing is printed. */
void GUI_CutTextToBox(int x, int y, int w, int h)
{
    const GuiClip c = GUI_ClipToScreen(x, y, w, h);
    LCD_SetTextClip(static_cast<unsigned>(c.x), static_cast<unsigned>(c.y), static_cast<unsigned>(std::max(c.w, 0)),
                    static_cast<unsigned>(std::max(c.h, 0)));
}

void GUI_UncutText(void)
{
    LCD_ClearTextClip();
}
