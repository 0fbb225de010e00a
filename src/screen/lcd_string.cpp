/* The font registry and the one text state: the current font held in
   memory, its range table, the cursor and colour, and drawing and measuring. */
#include "screen/lcd_string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "config/font_names.h"
#include "misc.h"
#include "target.h"

namespace {

/* The current font (idx 0: none). Opening it reads the file's first
   FONT_FILE_BYTES bytes into `file`. When that is the whole file, the file
   is closed again and drawing and measuring make no file access at all;
   otherwise fh stays open for the spans that lie past the held part. */
struct font_def {
    u8 idx;
    FILE *fh;
    u8 font[FONT_GLYPH_BYTES];
    u8 height;
    u16 range[2 * (MAX_FONT_RANGES + 1)];
    u32 held;
    u8 file[FONT_FILE_BYTES];
};
static_assert(sizeof(font_def::range) == 42 * sizeof(u16), "21 range pairs with the terminating one");

/* The window text is cut to while `clipped`: columns x0 to x1 - 1, rows
   y0 to y1 - 1. */
struct text_clip {
    bool clipped;
    unsigned x0, y0, x1, y1;
};

struct font_str {
    font_def font;
    unsigned x_start;
    unsigned x, y;
    u16 color;
    text_clip clip;
};

font_str cur_str;

u8 open_font(unsigned idx);
void close_font(void);
bool in_clip(unsigned x, unsigned y);
bool get_char_range(u32 c, u32 *begin, u32 *end);
u8 *char_offset(u32 c, u8 *width);
unsigned get_width(u32 c);
u32 read_at(u32 pos, void *buf, u32 len);
u32 get_u24(const u8 *p);
const char *next_char(const char *str, u32 *c);

} // namespace

/* A font that cannot be opened leaves the previous one current. The file
   is read when its font becomes current, so a font file changed on disk is
   seen from the next change of font on. */
u8 LCD_SetFont(unsigned idx)
{
    const u8 old = cur_str.font.idx;
    if (idx == old)
        return old;
    if (!open_font(idx))
        open_font(old);
    return old;
}

u8 LCD_GetFont(void)
{
    return cur_str.font.idx;
}

void LCD_SetFontColor(u16 color)
{
    cur_str.color = color;
}

void LCD_SetXY(unsigned x, unsigned y)
{
    cur_str.x_start = x;
    cur_str.x = x;
    cur_str.y = y;
}

void LCD_PrintStringXY(unsigned x, unsigned y, const char *str)
{
    LCD_SetXY(x, y);
    LCD_PrintString(str);
}

void LCD_PrintString(const char *str)
{
    u32 c;
    while ((str = next_char(str, &c)) != nullptr)
        LCD_PrintChar(c);
}

void LCD_PrintChar(u32 c)
{
    if (!cur_str.font.idx)
        return;
    if (c == '\n') {
        cur_str.x = cur_str.x_start;
        cur_str.y += cur_str.font.height + 1;
        return;
    }
    LCD_PrintCharXY(cur_str.x, cur_str.y, c);
    cur_str.x += get_width(c) + 1;
}

/* Only the set bits are drawn: text is transparent. */
void LCD_PrintCharXY(unsigned x, unsigned y, u32 c)
{
    if (!cur_str.font.idx)
        return;
    u8 width;
    const u8 *glyph = char_offset(c, &width);
    if (width == 0) {
        tfp_printf("Could not locate character U-%04x\n", static_cast<unsigned>(c));
        return;
    }
    const unsigned height = cur_str.font.height;
    LCD_DrawStart(x, y, x + width - 1, y + height - 1, DRAW_NWSE);
    for (unsigned col = 0; col < width; col++) {
        for (unsigned row = 0; row < height; row++) {
            if ((glyph[row / 8] & (1u << (row % 8))) && in_clip(x + col, y + row))
                LCD_DrawPixelXY(x + col, y + row, cur_str.color);
        }
        glyph += (height - 1) / 8 + 1;
    }
    LCD_DrawStop();
}

void LCD_SetTextClip(unsigned x, unsigned y, unsigned w, unsigned h)
{
    cur_str.clip = {true, x, y, x + w, y + h};
}

void LCD_ClearTextClip(void)
{
    cur_str.clip.clipped = false;
}

void LCD_GetCharDimensions(u32 c, u16 *width, u16 *height)
{
    if (!cur_str.font.idx) {
        *width = *height = 0;
        return;
    }
    *width = static_cast<u16>(get_width(c));
    *height = cur_str.font.height;
}

/* The block LCD_PrintString covers, including the one-pixel gap after the
   last character of the widest line. */
void LCD_GetStringDimensions(const u8 *str, u16 *width, u16 *height)
{
    *width = *height = 0;
    if (!cur_str.font.idx)
        return;
    unsigned w = 0, h = cur_str.font.height, line = 0;
    const char *p = reinterpret_cast<const char *>(str);
    u32 c;
    while ((p = next_char(p, &c)) != nullptr) {
        if (c == '\n') {
            h += cur_str.font.height + 1;
            if (line > w)
                w = line;
            line = 0;
        } else {
            line += get_width(c) + 1;
        }
    }
    if (line > w)
        w = line;
    *width = static_cast<u16>(w);
    *height = static_cast<u16>(h);
}

namespace {

/* Opens font number idx (0: none). A failed open leaves no font. */
u8 open_font(unsigned idx)
{
    close_font();
    if (idx == 0)
        return 1;
    char path[6 + FONT_NAME_LEN + 5];
    tfp_snprintf(path, sizeof path, "media/%s.fon", idx <= NUM_USERFONTS ? FontNames[idx - 1] : "");
    FILE *fh = fopen(path, "rb");
    if (!fh) {
        tfp_printf("Couldn't open font file: %s\n", path);
        return 0;
    }
    setbuf(fh, nullptr);
    font_def *f = &cur_str.font;
    f->held = static_cast<u32>(fread(f->file, 1, sizeof f->file, fh));
    if (f->held < sizeof f->file)
        fclose(fh);
    else
        f->fh = fh;
    if (read_at(0, &f->height, 1) != 1 || f->height == 0) {
        tfp_printf("Failed to read height from font\n");
        close_font();
        return 0;
    }
    for (u32 i = 0;; i += 2) {
        u8 pair[4];
        if (i >= 2 * (MAX_FONT_RANGES + 1) || read_at(1 + 2 * i, pair, sizeof pair) != sizeof pair) {
            tfp_printf("Failed to parse font range table\n");
            close_font();
            return 0;
        }
        f->range[i] = static_cast<u16>(pair[0] | (pair[1] << 8));
        f->range[i + 1] = static_cast<u16>(pair[2] | (pair[3] << 8));
        if (f->range[i] == 0 && f->range[i + 1] == 0)
            break;
    }
    f->idx = static_cast<u8>(idx);
    return 1;
}

void close_font(void)
{
    if (cur_str.font.fh)
        fclose(cur_str.font.fh);
    cur_str.font.fh = nullptr;
    cur_str.font.idx = 0;
    cur_str.font.held = 0;
}

/* The file span [begin, end) of the glyph of c; a code in no range takes
   the font's first glyph. False when the offsets cannot be read. */
bool get_char_range(u32 c, u32 *begin, u32 *end)
{
    const u16 *range = cur_str.font.range;
    u32 index = 0, count = 0;
    int pairs = 0;
    bool found = false;
    for (; range[2 * pairs] || range[2 * pairs + 1]; pairs++) {
        const u32 first = range[2 * pairs], last = range[2 * pairs + 1];
        if (!found && c >= first && c <= last) {
            index = count + (c - first);
            found = true;
        }
        if (last >= first)
            count += last - first + 1;
    }
    u8 entry[6];
    if (read_at(1 + 4 * (pairs + 1) + 3 * index, entry, sizeof entry) != sizeof entry)
        return false;
    *begin = get_u24(entry);
    *end = get_u24(entry + 3);
    return true;
}

/* Reads the glyph of c into the buffer, cut to the buffer's size, and
   gives its width in columns; 0 for a glyph with no columns. */
u8 *char_offset(u32 c, u8 *width)
{
    font_def *f = &cur_str.font;
    const unsigned bytes_per_col = (f->height - 1) / 8 + 1;
    u32 begin, end;
    *width = 0;
    if (!get_char_range(c, &begin, &end) || end <= begin)
        return f->font;
    u32 len = end - begin;
    if (len > FONT_GLYPH_BYTES) {
        tfp_printf("Character '%04d' is larger than allowed size\n", static_cast<int>(c));
        len = FONT_GLYPH_BYTES / bytes_per_col * bytes_per_col;
    }
    *width = static_cast<u8>(len / bytes_per_col);
    memset(f->font, 0, sizeof f->font);
    (void)read_at(begin, f->font, len);
    return f->font;
}

/* The glyph's full width, not cut to the buffer. */
unsigned get_width(u32 c)
{
    u32 begin, end;
    if (!get_char_range(c, &begin, &end) || end <= begin)
        return 0;
    return (end - begin) / ((cur_str.font.height - 1) / 8 + 1);
}


bool in_clip(unsigned x, unsigned y)
{
    const text_clip &c = cur_str.clip;
    return !c.clipped || (x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1);
}

/* Copies up to len bytes of the font file from offset pos and gives how
   many there were: fewer where the file ends. A span inside the held part
   of the file, and every span of a font held whole, makes no file access. */
u32 read_at(u32 pos, void *buf, u32 len)
{
    const font_def *f = &cur_str.font;
    if (!f->fh || pos + len <= f->held) {
        const u32 n = pos < f->held ? std::min(len, f->held - pos) : 0;
        if (n)
            memcpy(buf, f->file + pos, n);
        return n;
    }
    if (fseek(f->fh, static_cast<long>(pos), SEEK_SET) != 0)
        return 0;
    return static_cast<u32>(fread(buf, 1, len, f->fh));
}

u32 get_u24(const u8 *p)
{
    return p[0] | (p[1] << 8) | (static_cast<u32>(p[2]) << 16);
}

/* Decodes the next character; null at the end of the text, which a
   sequence cut short by it also reaches. A byte that starts no UTF-8
   sequence is skipped. */
const char *next_char(const char *str, u32 *c)
{
    while (*str) {
        const char *next = utf8_to_u32(str, c);
        if (next)
            return *c ? next : nullptr;
        str++;
    }
    return nullptr;
}

} // namespace
