/* The LCD pixel layer of the emulated VODU-10: a 128 x 64 one-bit screen
   painted two by two into the window's RGB picture. */
#include <cstring>

#include "target.h"
#include "target/common/emu/emu.h"

void LCD_DrawStart(unsigned x0, unsigned y0, unsigned x1, unsigned y1, enum DrawDir dir)
{
    Gui.xstart = static_cast<u16>(x0);
    Gui.ystart = static_cast<u16>(y0);
    Gui.xend = static_cast<u16>(x1);
    Gui.yend = static_cast<u16>(y1);
    Gui.x = static_cast<u16>(x0);
    if (dir == DRAW_SWNE) {
        Gui.y = static_cast<u16>(y1);
        Gui.dir = -1;
    } else {
        Gui.y = static_cast<u16>(y0);
        Gui.dir = 1;
    }
    WINDOW_Check();
    WINDOW_Flush();
}

/* Writes the pixel at the write position and advances along the row;
   pixels off the screen are skipped but still advance. */
void LCD_DrawPixel(unsigned color)
{
    if (Gui.x < LCD_WIDTH && Gui.y < LCD_HEIGHT) {
        const u8 shade = color ? PIXEL_ON : PIXEL_OFF;
        for (int dy = 0; dy < LCD_ZOOM; dy++) {
            u8 *row = &Gui.image[((Gui.y * LCD_ZOOM + dy) * IMAGE_WIDTH + Gui.x * LCD_ZOOM) * 3];
            memset(row, shade, 3 * LCD_ZOOM);
        }
    }
    Gui.x++;
    if (Gui.x > Gui.xend) {
        Gui.x = Gui.xstart;
        Gui.y = static_cast<u16>(Gui.y + Gui.dir);
    }
}

void LCD_DrawPixelXY(unsigned x, unsigned y, unsigned color)
{
    Gui.xstart = static_cast<u16>(x);
    Gui.x = static_cast<u16>(x);
    Gui.y = static_cast<u16>(y);
    LCD_DrawPixel(color);
}

void LCD_DrawStop(void)
{
    WINDOW_RedrawLcd();
    WINDOW_Check();
}

/* Every pixel goes unlit, whatever the colour asked for. */
void LCD_Clear(unsigned)
{
    Gui.image.fill(PIXEL_OFF);
}
