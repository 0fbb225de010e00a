/* Shapes and run-length pictures: lines, rectangles, circles, rounded
   rectangles and triangles streamed through the pixel layer's window. */
#include "screen/lcd_gfx.h"

#include <cstdlib>
#include <utility>

#include "target.h"

namespace {

/* Working state of the midpoint circle walk. */
struct circle {
    // Decision value of the walk: its sign tells _calcCircleHelper whether the next column also
    // moves one row inwards.
    int f;
    // Increments that keep f exact without multiplying: ddF_x starts at 1 and ddF_y at -2 * r, and
    // each grows by 2 before it is added.
    int ddF_x;
    int ddF_y;
    int x;
    int y;
};

// The two helpers read cornername differently: bits 1 and 2 pick halves here, while in
// drawCircleHelper bits 1, 2, 4 and 8 pick quarters.
void fillCircleHelper(u16 x0, u16 y0, u16 r, u8 cornername, s16 delta, u16 color);
void drawCircleHelper(u16 x0, u16 y0, u16 r, u8 cornername, u16 color);
void _calcCircleHelper(circle *c);
circle start_circle(u16 r);
void draw_span(int a, int b, int y, u16 color);

} // namespace

// Indexed by ImageNames, so the order of entries must follow that enum.
const ImageMap image_map[IMAGE_COUNT] = {
    {nullptr, 37, 15, 0, 0}, /* DRAW_BTN32_15: the size of a text button */
};

void LCD_DrawFastHLine(u16 x, u16 y, u16 w, u16 color)
{
    // With no width, x + w - 1 would put the window's end before its start.
    if (w == 0)
        return;
    LCD_DrawStart(x, y, x + w - 1, y, DRAW_NWSE);
    for (unsigned i = 0; i < w; i++)
        LCD_DrawPixel(color);
    LCD_DrawStop();
}

void LCD_DrawFastVLine(s16 x, s16 y, s16 h, u16 color)
{
    // The signed height lets callers pass a computed length that came out negative, such as h - 2
    // * r for a large radius; nothing is drawn then.
    if (h <= 0)
        return;
    LCD_DrawStart(static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(x), static_cast<u16>(y + h - 1), DRAW_NWSE);
    for (int i = 0; i < h; i++)
        LCD_DrawPixel(color);
    LCD_DrawStop();
}

/* The line starts with a gap of `space` pixels, then `space` drawn, and so
   on; a space of 0 has no dashes and draws nothing. */
void LCD_DrawDashedHLine(s16 x, s16 y, s16 w, s16 space, u16 color)
{
    // A zero space would divide by zero below. A negative one gives the same dashes as its
    // positive value, as only a nonzero remainder is tested.
    if (w <= 0 || space == 0)
        return;
    LCD_DrawStart(static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(x + w - 1), static_cast<u16>(y), DRAW_NWSE);
    // With w 10 and space 4, pixels 0-3 are a gap, 4-7 are drawn and 8-9 are a gap. Each pixel is
    // placed by coordinates because the gaps are not streamed.
    for (int i = 0; i < w; i++)
        if ((i / space) % 2)
            LCD_DrawPixelXY(static_cast<u16>(x + i), static_cast<u16>(y), color);
    LCD_DrawStop();
}

void LCD_DrawDashedVLine(s16 x, s16 y, s16 h, s16 space, u16 color)
{
    if (h <= 0 || space == 0)
        return;
    LCD_DrawStart(static_cast<u16>(x), static_cast<u16>(y), static_cast<u16>(x), static_cast<u16>(y + h - 1), DRAW_NWSE);
    for (int i = 0; i < h; i++)
        if ((i / space) % 2)
            LCD_DrawPixelXY(static_cast<u16>(x), static_cast<u16>(y + i), color);
    LCD_DrawStop();
}

/* Bresenham's walk along the longer axis, both ends included. */
void LCD_DrawLine(u16 x0, u16 y0, u16 x1, u16 y1, u16 color)
{
    int ax = x0, ay = y0, bx = x1, by = y1;
    // A steep line swaps its axes so that the loop always advances along the longer one and leaves
    // no holes; the swap is undone when plotting.
    const bool steep = abs(by - ay) > abs(bx - ax);
    if (steep) {
        std::swap(ax, ay);
        std::swap(bx, by);
    }
    if (ax > bx) {
        std::swap(ax, bx);
        std::swap(ay, by);
    }
    const int dx = bx - ax;
    const int dy = abs(by - ay);
    // Starting at half of dx centres the steps. From (0,0) to (4,2), err starts at 2 and the
    // pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
    int err = dx / 2;
    const int ystep = ay < by ? 1 : -1;
    LCD_DrawStart(x0, y0, x1, y1, DRAW_NWSE);
    for (int x = ax, y = ay; x <= bx; x++) {
        if (steep)
            LCD_DrawPixelXY(static_cast<u16>(y), static_cast<u16>(x), color);
        else
            LCD_DrawPixelXY(static_cast<u16>(x), static_cast<u16>(y), color);
        err -= dy;
        if (err < 0) {
            y += ystep;
            err += dx;
        }
    }
    LCD_DrawStop();
}

void LCD_DrawRect(u16 x, u16 y, u16 w, u16 h, u16 color)
{
    LCD_DrawFastHLine(x, y, w, color);
    LCD_DrawFastHLine(x, y + h - 1, w, color);
    LCD_DrawFastVLine(x, y, h, color);
    LCD_DrawFastVLine(x + w - 1, y, h, color);
}

void LCD_FillRect(u16 x, u16 y, u16 w, u16 h, u16 color)
{
    if (w == 0 || h == 0)
        return;
    LCD_DrawStart(x, y, x + w - 1, y + h - 1, DRAW_NWSE);
    // The cast keeps the product unsigned: two u16 values multiply as int, which large sizes would
    // overflow.
    for (u32 i = 0; i < static_cast<u32>(w) * h; i++)
        LCD_DrawPixel(color);
    LCD_DrawStop();
}

void LCD_DrawRoundRect(u16 x, u16 y, u16 w, u16 h, u16 r, u16 color)
{
    // The straight edges leave r pixels free at both ends for the arcs. With x 0, w 20 and r 4,
    // the top edge covers 4 to 15, and the arc centres sit at 4 and 15.
    LCD_DrawFastHLine(x + r, y, w - 2 * r, color);
    LCD_DrawFastHLine(x + r, y + h - 1, w - 2 * r, color);
    LCD_DrawFastVLine(x, y + r, h - 2 * r, color);
    LCD_DrawFastVLine(x + w - 1, y + r, h - 2 * r, color);
    drawCircleHelper(x + r, y + r, r, 1, color);
    drawCircleHelper(x + w - r - 1, y + r, r, 2, color);
    drawCircleHelper(x + w - r - 1, y + h - r - 1, r, 4, color);
    drawCircleHelper(x + r, y + h - r - 1, r, 8, color);
}

void LCD_FillRoundRect(u16 x, u16 y, u16 w, u16 h, u16 r, u16 color)
{
    LCD_FillRect(x + r, y, w - 2 * r, h, color);
    // This delta makes the side columns end as far above the bottom as they start below the top.
    // With h 20 and r 4 it is 11, so a column with c.y 4 is 9 + 11 = 20 pixels high.
    fillCircleHelper(x + w - r - 1, y + r, r, 1, h - 2 * r - 1, color);
    fillCircleHelper(x + r, y + r, r, 2, h - 2 * r - 1, color);
}

void LCD_DrawCircle(u16 x0, u16 y0, u16 r, u16 color)
{
    circle c = start_circle(r);
    LCD_DrawStart(x0 - r, y0 - r, x0 + r, y0 + r, DRAW_NWSE);
    // The loop steps before it plots, so the four points on the axes must be drawn here.
    LCD_DrawPixelXY(x0, y0 + r, color);
    LCD_DrawPixelXY(x0, y0 - r, color);
    LCD_DrawPixelXY(x0 + r, y0, color);
    LCD_DrawPixelXY(x0 - r, y0, color);
    // One eighth of the circle is walked and mirrored eight ways. For r 3 the steps give (1,3) and
    // (2,2), where x meets y and the walk ends.
    while (c.x < c.y) {
        _calcCircleHelper(&c);
        LCD_DrawPixelXY(x0 + c.x, y0 + c.y, color);
        LCD_DrawPixelXY(x0 - c.x, y0 + c.y, color);
        LCD_DrawPixelXY(x0 + c.x, y0 - c.y, color);
        LCD_DrawPixelXY(x0 - c.x, y0 - c.y, color);
        LCD_DrawPixelXY(x0 + c.y, y0 + c.x, color);
        LCD_DrawPixelXY(x0 - c.y, y0 + c.x, color);
        LCD_DrawPixelXY(x0 + c.y, y0 - c.x, color);
        LCD_DrawPixelXY(x0 - c.y, y0 - c.x, color);
    }
    LCD_DrawStop();
}

void LCD_FillCircle(u16 x0, u16 y0, u16 r, u16 color)
{
    // fillCircleHelper leaves out the centre column, so it is drawn first; mask 3 then fills both
    // halves.
    LCD_DrawFastVLine(x0, y0 - r, 2 * r + 1, color);
    fillCircleHelper(x0, y0, r, 3, 0, color);
}

void LCD_DrawTriangle(u16 x0, u16 y0, u16 x1, u16 y1, u16 x2, u16 y2, u16 color)
{
    LCD_DrawLine(x0, y0, x1, y1, color);
    LCD_DrawLine(x1, y1, x2, y2, color);
    LCD_DrawLine(x2, y2, x0, y0, color);
}

/* Horizontal spans between the long edge 0-2 and the short edges 0-1, 1-2. */
void LCD_FillTriangle(u16 x0_, u16 y0_, u16 x1_, u16 y1_, u16 x2_, u16 y2_, u16 color)
{
    int x0 = x0_, y0 = y0_, x1 = x1_, y1 = y1_, x2 = x2_, y2 = y2_;
    // Three compare-and-swap steps sort the corners so that y0 <= y1 <= y2, each x moving with its
    // y.
    if (y0 > y1) {
        std::swap(y0, y1);
        std::swap(x0, x1);
    }
    if (y1 > y2) {
        std::swap(y2, y1);
        std::swap(x2, x1);
    }
    if (y0 > y1) {
        std::swap(y0, y1);
        std::swap(x0, x1);
    }
    // All corners lie on one row, so dy02 would be a zero divisor; a single span from the smallest
    // to the largest x replaces the walk.
    if (y0 == y2) {
        int a = x0, b = x0;
        if (x1 < a)
            a = x1;
        else if (x1 > b)
            b = x1;
        if (x2 < a)
            a = x2;
        else if (x2 > b)
            b = x2;
        draw_span(a, b, y0, color);
        return;
    }
    const int dx01 = x1 - x0, dy01 = y1 - y0;
    const int dx02 = x2 - x0, dy02 = y2 - y0;
    const int dx12 = x2 - x1, dy12 = y2 - y1;
    int sa = 0, sb = 0;
    // A flat bottom includes row y1 here, because the second loop would divide by a zero dy12.
    // Otherwise y1 is left to the second loop, so a flat top skips this one and never divides by a
    // zero dy01.
    const int last = y1 == y2 ? y1 : y1 - 1;
    int y;
    for (y = y0; y <= last; y++) {
        const int a = x0 + sa / dy01;
        const int b = x0 + sb / dy02;
        sa += dx01;
        sb += dx02;
        draw_span(a, b, y, color);
    }
    // Normally y equals y1 here, so sa restarts at 0 and sb carries on down the long edge. After a
    // flat bottom y is already past y2 and the second loop does not run.
    sa = dx12 * (y - y1);
    sb = dx02 * (y - y0);
    for (; y <= y2; y++) {
        const int a = x1 + sa / dy12;
        const int b = x0 + sb / dy02;
        sa += dx12;
        sb += dx02;
        draw_span(a, b, y, color);
    }
}

/* Each byte is one run: bit 7 lit or unlit, bits 0-6 its length. */
void LCD_DrawRLE(const u8 *data, int len, u32 color)
{
    // The caller must have opened the window, whose width decides where rows break, since runs
    // carry no positions. Byte 0x83 gives three pixels in color, 0x05 five of 0.
    for (int i = 0; i < len; i++) {
        const unsigned c = (data[i] & 0x80) ? color : 0;
        for (int k = 0; k < (data[i] & 0x7f); k++)
            LCD_DrawPixel(c);
    }
}

void LCD_DrawUSBLogo(int lcd_width, int lcd_height)
{
    // A six-byte header precedes the runs: width, height and run byte count, each with the high
    // byte first.
    const int width = (usb_logo[0] << 8) | usb_logo[1];
    const int height = (usb_logo[2] << 8) | usb_logo[3];
    const int len = (usb_logo[4] << 8) | usb_logo[5];
    const int x = (lcd_width - width) / 2;
    const int y = (lcd_height - height) / 2;
    LCD_DrawStart(x, y, x + width - 1, y + height - 1, DRAW_NWSE);
    LCD_DrawRLE(usb_logo + 6, len, 0xffff);
    LCD_DrawStop();
}

namespace {

/* Vertical lines from the centre outwards: bit 1 the right half, bit 2
   the left half, each stretched downwards by delta. */
void fillCircleHelper(u16 x0, u16 y0, u16 r, u8 cornername, s16 delta, u16 color)
{
    circle c = start_circle(r);
    while (c.x < c.y) {
        _calcCircleHelper(&c);
        if (cornername & 0x1) {
            // The walk gives two columns per step, at c.x and c.y from the centre. For r 3 the
            // columns at distances 1, 2 and 3 are 7, 5 and 3 pixels high before delta.
            LCD_DrawFastVLine(x0 + c.x, y0 - c.y, 2 * c.y + 1 + delta, color);
            LCD_DrawFastVLine(x0 + c.y, y0 - c.x, 2 * c.x + 1 + delta, color);
        }
        if (cornername & 0x2) {
            LCD_DrawFastVLine(x0 - c.x, y0 - c.y, 2 * c.y + 1 + delta, color);
            LCD_DrawFastVLine(x0 - c.y, y0 - c.x, 2 * c.x + 1 + delta, color);
        }
    }
}

/* Quarter outlines: 1 upper left, 2 upper right, 4 lower right, 8 lower left. */
void drawCircleHelper(u16 x0, u16 y0, u16 r, u8 cornername, u16 color)
{
    circle c = start_circle(r);
    LCD_DrawStart(x0 - r, y0 - r, x0 + r, y0 + r, DRAW_NWSE);
    // The axis points are not plotted, as c.x is at least 1 after a step; the straight edges of
    // LCD_DrawRoundRect cover them.
    while (c.x < c.y) {
        _calcCircleHelper(&c);
        if (cornername & 0x1) {
            LCD_DrawPixelXY(x0 - c.y, y0 - c.x, color);
            LCD_DrawPixelXY(x0 - c.x, y0 - c.y, color);
        }
        if (cornername & 0x2) {
            LCD_DrawPixelXY(x0 + c.x, y0 - c.y, color);
            LCD_DrawPixelXY(x0 + c.y, y0 - c.x, color);
        }
        if (cornername & 0x4) {
            LCD_DrawPixelXY(x0 + c.x, y0 + c.y, color);
            LCD_DrawPixelXY(x0 + c.y, y0 + c.x, color);
        }
        if (cornername & 0x8) {
            LCD_DrawPixelXY(x0 - c.y, y0 + c.x, color);
            LCD_DrawPixelXY(x0 - c.x, y0 + c.y, color);
        }
    }
    LCD_DrawStop();
}

/* One step of the midpoint walk. */
void _calcCircleHelper(circle *c)
{
    // A value of zero or more means the curve has moved inwards, so y drops before x advances.
    if (c->f >= 0) {
        c->y--;
        c->ddF_y += 2;
        c->f += c->ddF_y;
    }
    c->x++;
    c->ddF_x += 2;
    c->f += c->ddF_x;
}

circle start_circle(u16 r)
{
    return circle{1 - r, 1, -2 * r, 0, r};
}

void draw_span(int a, int b, int y, u16 color)
{
    // The triangle's edges may arrive in either order; unswapped, a negative length would become a
    // huge u16 width.
    if (a > b)
        std::swap(a, b);
    LCD_DrawFastHLine(static_cast<u16>(a), static_cast<u16>(y), static_cast<u16>(b - a + 1), color);
}

} // namespace
