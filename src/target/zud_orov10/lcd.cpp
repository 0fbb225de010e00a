/* The LCD pixel layer of the emulated VODU-10: a 128 x 64 one-bit screen
   painted two by two into the window's RGB picture, and the band of rows
   changed since the picture was last pushed to the window. */
#include <cstring>

#include "target.h"
#include "target/common/emu/emu.h"

namespace {

/* Rows written since the last push; empty while top > bottom. */
constexpr LcdRows NO_ROWS = {LCD_HEIGHT, -1};
LcdRows changed = NO_ROWS;
/* A clear is pushed only once a drawing call follows it. */
bool clear_held;
bool pushed_before;
u32 last_push;
u32 last_pass;

} // namespace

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
    clear_held = false;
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
        if (Gui.y < changed.top)
            changed.top = Gui.y;
        if (Gui.y > changed.bottom)
            changed.bottom = Gui.y;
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

/* Outside the main loop nothing else lets the window take its events, so
   a drawing call does, but not more often than every LCD_DRAW_EVENTS_MS. */
void LCD_DrawStop(void)
{
    clear_held = false;
    if (CLOCK_getms() - last_pass >= LCD_DRAW_EVENTS_MS)
        WINDOW_Check();
}

/* Every pixel goes unlit, whatever the colour asked for. */
void LCD_Clear(unsigned)
{
    Gui.image.fill(PIXEL_OFF);
    changed = {0, LCD_HEIGHT - 1};
    clear_held = true;
}

int LCD_TakeChangedRows(u32 now, LcdRows *rows)
{
    if (clear_held || changed.top > changed.bottom)
        return 0;
    *rows = changed;
    changed = NO_ROWS;
    pushed_before = true;
    last_push = now;
    return 1;
}

int LCD_TakeDueRows(u32 now, LcdRows *rows)
{
    last_pass = now;
    if (pushed_before && now - last_push < LCD_PUSH_MS)
        return 0;
    return LCD_TakeChangedRows(now, rows);
}
