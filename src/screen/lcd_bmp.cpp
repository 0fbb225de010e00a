/* BMP images on the LCD: the 16-bit subset reader that draws a whole image
   or a window of it, and the size and transparency queries. */
#include <cstdio>
#include <cstring>

#include "misc.h"
#include "screen/lcd_gfx.h"
#include "target.h"

namespace {

constexpr unsigned HEADER_SIZE = 70;
constexpr unsigned ROW_PIXELS = 480;
constexpr u32 MAX_DIMENSION = 65535;
/* Messages quote at most this much of an image's path (which may come
   from a model file or a directory listing). */
constexpr int QUOTED_PATH_LEN = 255;

enum PixelFormat {
    BMP_PLAIN,       /* no compression: 1-5-5-5 without alpha */
    BMP_RGB565,      /* bit fields 5-6-5 */
    BMP_TRANSPARENT, /* bit fields 1-5-5-5, top bit opaque */
};

/* One row of pixels, read from the file in a single read. */
u8 row_buffer[2 * ROW_PIXELS];
static_assert(sizeof(row_buffer) == 960, "the row buffer holds 480 pixels");

FILE *open_image(const char *file);
bool read_header(FILE *fh, u8 *header, unsigned len);
u16 get_u16(const u8 *p);
u32 get_u32(const u8 *p);
int pixel_format(const u8 *header);
void draw_row(PixelFormat format, unsigned count, unsigned x, unsigned y, bool *skip, bool *row_skipped);

} // namespace

void LCD_DrawWindowedImageFromFile(u16 x, u16 y, const char *file, s16 w, s16 h, u16 x_off, u16 y_off)
{
    if (w == 0 || h == 0)
        return;
    FILE *fh = open_image(file);
    if (!fh) {
        tfp_printf("DEBUG: LCD_DrawWindowedImageFromFile: Image not found: %s\n",
                   MISC_Escaped<QUOTED_PATH_LEN>(file).text);
        if (w > 0 && h > 0)
            LCD_FillRect(x, y, w, h, 0);
        return;
    }
    u8 header[HEADER_SIZE];
    if (!read_header(fh, header, HEADER_SIZE)) {
        fclose(fh);
        tfp_printf("DEBUG: LCD_DrawWindowedImageFromFile: Buffer read issue?\n");
        return;
    }
    const u32 compression = get_u32(header + 30);
    const u32 img_w = get_u32(header + 18);
    const u32 img_h = get_u32(header + 22);
    /* A negative height is a top-down file, which is not read. */
    if (get_u16(header + 26) != 1 || get_u16(header + 28) != 16 || (compression != 0 && compression != 3)
        || img_w > MAX_DIMENSION || img_h > MAX_DIMENSION) {
        fclose(fh);
        tfp_printf("DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct\n");
        return;
    }
    const int format = pixel_format(header);
    if (format < 0) {
        fclose(fh);
        tfp_printf("DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct second check\n");
        return;
    }
    const s64 W = img_w, H = img_h;
    s64 win_w = w, win_h = h;
    if (w < 0 || h < 0) {
        win_w = W;
        win_h = H;
    }
    if (x_off + win_w > W || y_off + win_h > H) {
        tfp_printf("DEBUG: LCD_DrawWindowedImageFromFile (%s): Dimensions asked for are out of bounds\n",
                   MISC_Escaped<QUOTED_PATH_LEN>(file).text);
        tfp_printf("size: (%d x %d) bounds(%d x %d)\n", static_cast<int>(W & 0xffff), static_cast<int>(H & 0xffff),
                   static_cast<int>(x_off + win_w), static_cast<int>(y_off + win_h));
        fclose(fh);
        return;
    }
    if (win_w == 0 || win_h == 0) {
        fclose(fh);
        return;
    }
    const s64 stride = (2 * W + 3) & ~static_cast<s64>(3);
    const s64 start = get_u32(header + 10) + (H - y_off - win_h) * stride + 2 * x_off;
    /* Pixels past the row buffer are off the screen: they are skipped. */
    const unsigned count = win_w > ROW_PIXELS ? ROW_PIXELS : static_cast<unsigned>(win_w);
    const long row_skip = static_cast<long>(2 * (W - count) + (stride - 2 * W));
    if (fseek(fh, static_cast<long>(start), SEEK_SET) == 0) {
        LCD_DrawStart(x, y, x + count - 1, y + win_h - 1, DRAW_SWNE);
        bool skip = false, row_skipped = false;
        for (s64 j = 0; j < win_h; j++) {
            if (fread(row_buffer, 2, count, fh) != count)
                break;
            skip = row_skipped;
            row_skipped = false;
            draw_row(static_cast<PixelFormat>(format), count, x, static_cast<unsigned>(y + win_h - 1 - j), &skip, &row_skipped);
            if (row_skip && fseek(fh, row_skip, SEEK_CUR) != 0)
                break;
        }
        LCD_DrawStop();
    }
    fclose(fh);
}

void LCD_DrawImageFromFile(u16 x, u16 y, const char *file)
{
    LCD_DrawWindowedImageFromFile(x, y, file, -1, -1, 0, 0);
}

u8 LCD_ImageDimensions(const char *file, u16 *w, u16 *h)
{
    FILE *fh = open_image(file);
    if (!fh)
        return 0;
    u8 header[26];
    const bool ok = read_header(fh, header, sizeof header);
    fclose(fh);
    if (!ok) {
        tfp_printf("DEBUG: LCD_ImageDimensions: Buffer read issue?\n");
        return 0;
    }
    *w = get_u16(header + 18);
    *h = get_u16(header + 22);
    return 1;
}

u8 LCD_ImageIsTransparent(const char *file)
{
    FILE *fh = open_image(file);
    if (!fh)
        return 0;
    u8 header[HEADER_SIZE];
    const bool ok = read_header(fh, header, sizeof header);
    fclose(fh);
    if (!ok) {
        tfp_printf("DEBUG: LCD_ImageIsTransparent: Buffer read issue?\n");
        return 0;
    }
    return get_u32(header + 30) == 3 && get_u32(header + 54) == 0x7C00 && get_u32(header + 58) == 0x03E0
           && get_u32(header + 62) == 0x001F && get_u32(header + 66) == 0x8000;
}

namespace {

FILE *open_image(const char *file)
{
    FILE *fh = fopen(file, "rb");
    if (fh)
        setbuf(fh, nullptr);
    return fh;
}

/* The first len bytes in one read, starting with the signature "BM". */
bool read_header(FILE *fh, u8 *header, unsigned len)
{
    return fread(header, 1, len, fh) == len && header[0] == 'B' && header[1] == 'M';
}

u16 get_u16(const u8 *p)
{
    return static_cast<u16>(p[0] | (p[1] << 8));
}

u32 get_u32(const u8 *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<u32>(p[3]) << 24);
}

/* The pixel format of a header whose depth and compression were accepted,
   or -1 for bit-field masks that are neither of the two known sets. */
int pixel_format(const u8 *header)
{
    if (get_u32(header + 30) == 0)
        return BMP_PLAIN;
    const u16 red = get_u16(header + 54), green = get_u16(header + 58), blue = get_u16(header + 62);
    const u16 alpha = get_u16(header + 66);
    if (red == 0x7C00 && green == 0x03E0 && blue == 0x001F && alpha == 0x8000)
        return BMP_TRANSPARENT;
    if (red == 0xF800 && green == 0x07E0 && blue == 0x001F)
        return BMP_RGB565;
    return -1;
}

/* 1-5-5-5 to 5-6-5; the lowest green bit stays clear. */
u16 rgb555_to_565(u16 p)
{
    return static_cast<u16>(((p & 0x7fe0) << 1) | (p & 0x001f));
}

/* Streams one row of the buffer at screen row y. Opaque images reduce each
   colour to ink or background; transparent images skip their clear pixels
   and put the cursor back in step with the next opaque one. */
void draw_row(PixelFormat format, unsigned count, unsigned x, unsigned y, bool *skip, bool *row_skipped)
{
    for (unsigned i = 0; i < count; i++) {
        u16 p = get_u16(row_buffer + 2 * i);
        if (format != BMP_TRANSPARENT) {
            if (format == BMP_PLAIN)
                p = rgb555_to_565(p);
            LCD_DrawPixel((p & 0x8410) == 0x8410 ? 0 : 0xffff);
        } else if (!(p & 0x8000)) {
            *skip = true;
            *row_skipped = true;
        } else if (*skip) {
            LCD_DrawPixelXY(x + i, y, rgb555_to_565(p));
            *skip = false;
        } else {
            LCD_DrawPixel(rgb555_to_565(p));
        }
    }
}

} // namespace
