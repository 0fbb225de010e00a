/* The LCD pixel layer of the emulated VODU-10: a 128 x 64 one-bit screen
   painted two by two into the window's RGB picture, and the pixels that
   differ from the picture last pushed to the window. */
#include <cstring>

#include "target.h"
#include "target/common/emu/emu.h"

namespace {

/* Pixels written since the last push; empty while left > right. */
constexpr LcdArea NO_AREA = {LCD_WIDTH, LCD_HEIGHT, -1, -1};
LcdArea changed = NO_AREA;
/* The shade of every pixel as the window last showed it (Gui.image is all
   PIXEL_ON, zero, until the first clear). */
u8 shown[LCD_HEIGHT][LCD_WIDTH];
/* A clear is pushed only once a drawing call follows it. */
bool clear_held;
bool pushed_before;
u32 last_push;
u32 last_pass;

/* The first byte of the picture's block for LCD pixel (x, y). */
u8 *block(int x, int y)
{
    return &Gui.image[(y * LCD_ZOOM * IMAGE_WIDTH + x * LCD_ZOOM) * 3];
}

void widen(LcdArea *area, int x, int y)
{
    if (x < area->left)
        area->left = x;
    if (x > area->right)
        area->right = x;
    if (y < area->top)
        area->top = y;
    if (y > area->bottom)
        area->bottom = y;
}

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
   pixels off the screen are skipped but still advance. Whether the shade
   changed is left to the push: a test here would cost more than it saves. */
void LCD_DrawPixel(unsigned color)
{
    if (Gui.x < LCD_WIDTH && Gui.y < LCD_HEIGHT) {
        const u8 shade = color ? PIXEL_ON : PIXEL_OFF;
        u8 *top_left = block(Gui.x, Gui.y);
        for (int dy = 0; dy < LCD_ZOOM; dy++)
            memset(top_left + dy * IMAGE_WIDTH * 3, shade, 3 * LCD_ZOOM);
        widen(&changed, Gui.x, Gui.y);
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
    changed = {0, 0, LCD_WIDTH - 1, LCD_HEIGHT - 1};
    clear_held = true;
}

int LCD_TakeChangedArea(u32 now, LcdArea *area)
{
    if (clear_held || changed.left > changed.right)
        return 0;
    /* pixels changed and changed back again are no change */
    LcdArea differs = NO_AREA;
    for (int y = changed.top; y <= changed.bottom; y++)
        for (int x = changed.left; x <= changed.right; x++) {
            const u8 shade = *block(x, y);
            if (shown[y][x] != shade) {
                shown[y][x] = shade;
                widen(&differs, x, y);
            }
        }
    changed = NO_AREA;
    if (differs.left > differs.right)
        return 0;
    *area = differs;
    pushed_before = true;
    last_push = now;
    return 1;
}

int LCD_TakeDueArea(u32 now, LcdArea *area)
{
    last_pass = now;
    if (pushed_before && now - last_push < LCD_PUSH_MS)
        return 0;
    return LCD_TakeChangedArea(now, area);
}

void LCD_ShownWhole(void)
{
    for (int y = 0; y < LCD_HEIGHT; y++)
        for (int x = 0; x < LCD_WIDTH; x++)
            shown[y][x] = *block(x, y);
}
