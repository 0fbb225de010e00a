/* What the model setup page and its sub-pages share: the cutting of a
   text to the width of its box. */
#include "pages/common/_model_page.h"

#include <cstring>

#include "config/display.h"
#include "screen/lcd_string.h"

namespace {

bool is_lead_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

int count_chars(const char *text)
{
    int n = 0;
    for (const char *p = text; *p; p++)
        n += is_lead_byte(*p) ? 1 : 0;
    return n;
}

/* The byte offset where character idx begins (the end for idx past the last). */
size_t char_offset(const char *text, int idx)
{
    size_t off = 0;
    for (int seen = -1; text[off]; off++) {
        if (is_lead_byte(text[off]) && ++seen == idx)
            return off;
    }
    return off;
}

u16 text_width(const char *text)
{
    u16 w = 0, h = 0;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(text), &w, &h);
    return w;
}

} // namespace

void MODELPAGE_ShortenText(char *text, u8 font, u16 max_width)
{
    LCD_SetFont(font ? font : Display.font[STYLE_DEFAULT].font);
    while (text_width(text) > max_width) {
        const int len = count_chars(text);
        /* a full stop at the end is part of the ending already */
        const size_t bytes = strlen(text);
        const int n = (bytes && text[bytes - 1] == '.') ? len - 1 : len;
        int keep = n - 3;
        if (keep < 1)
            keep = 1;
        if (keep + 2 >= len)
            return;
        const size_t cut = char_offset(text, keep);
        text[cut] = '.';
        text[cut + 1] = '.';
        text[cut + 2] = '\0';
    }
}
