/* The font converter's core: reads the glyphs of a BDF font, cuts each to
   its ink columns and writes height, range table, offsets and columns. */
#include "fontconv.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace {

constexpr int MAX_RANGES = 20;
constexpr int MAX_GLYPH_BYTES = 80;
// Offsets are written in three bytes, so the end of the data must stay below this.
constexpr uint32_t MAX_OFFSET = 1u << 24;

// One glyph as BDF gives it: xoff and yoff place the lower left corner of its box relative to the
// origin on the baseline, and rows holds the hex digits of each row from the top.
struct BdfGlyph {
    int w = 0, h = 0, xoff = 0, yoff = 0;
    std::vector<std::string> rows;
};

// An ascent or descent of -1 means that the font did not give it. The glyphs are keyed by their
// encoding.
struct BdfFont {
    int ascent = -1, descent = -1;
    int box_h = 0, box_yoff = 0;
    std::map<int, BdfGlyph> glyphs;
};

// Takes the first word of each line as its keyword and ignores those it does not know. A STARTCHAR
// hands the following lines to an inner loop up to ENDCHAR, which shares the stream with the outer
// one.
bool parse_bdf(const std::string &text, BdfFont &font, std::string &error)
{
    std::istringstream in(text);
    std::string line;
    bool saw_start = false;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "STARTFONT") {
            saw_start = true;
        } else if (key == "FONTBOUNDINGBOX") {
            int w, xoff;
            words >> w >> font.box_h >> xoff >> font.box_yoff;
        } else if (key == "FONT_ASCENT") {
            words >> font.ascent;
        } else if (key == "FONT_DESCENT") {
            words >> font.descent;
        } else if (key == "STARTCHAR") {
            BdfGlyph glyph;
            int encoding = -1;
            bool in_bitmap = false;
            while (std::getline(in, line)) {
                std::istringstream cw(line);
                std::string ck;
                cw >> ck;
                if (ck == "ENDCHAR")
                    break;
                // Tested before the keywords, since from BITMAP on each line is a row of hex
                // digits.
                if (in_bitmap)
                    glyph.rows.push_back(ck);
                else if (ck == "ENCODING")
                    cw >> encoding;
                else if (ck == "BBX")
                    cw >> glyph.w >> glyph.h >> glyph.xoff >> glyph.yoff;
                else if (ck == "BITMAP")
                    in_bitmap = true;
            }
            if (static_cast<int>(glyph.rows.size()) != glyph.h) {
                error = "glyph " + std::to_string(encoding) + ": bitmap rows do not match its box";
                return false;
            }
            // BDF gives unencoded glyphs a negative number; no range could ask for them, so they
            // are dropped. If an encoding occurs twice, the later glyph wins.
            if (encoding >= 0)
                font.glyphs[encoding] = glyph;
        }
    }
    if (!saw_start) {
        error = "not a BDF font";
        return false;
    }
    // If either value is absent, both are taken from the font's bounding box: a height of 16 with
    // an offset of -4 gives ascent 12 and descent 4.
    if (font.ascent < 0 || font.descent < 0) {
        font.ascent = font.box_h + font.box_yoff;
        font.descent = -font.box_yoff;
    }
    return true;
}

bool pixel_set(const BdfGlyph &g, int row, int col)
{
    const std::string &hex = g.rows[row];
    // Each hex digit holds four pixels, the leftmost in its highest bit: column 5 is in digit 1
    // under the mask 8 >> 1 = 4. Columns past the end of a short row are blank.
    const size_t digit = col / 4;
    if (digit >= hex.size())
        return false;
    const int value = std::stoi(hex.substr(digit, 1), nullptr, 16);
    return value & (8 >> (col % 4));
}

/* Columns of B bytes each, least significant bit at the top. */
std::vector<uint8_t> cut_glyph(const BdfGlyph *g, int ascent, int height, int space_width)
{
    const int bytes_per_col = (height - 1) / 8 + 1;
    std::vector<std::pair<int, int>> ink; /* (x, box row) */
    if (g)
        for (int r = 0; r < g->h; r++)
            for (int c = 0; c < g->w; c++) {
                // Turns the box row into a row counted from the top of the line. With ascent 12,
                // yoff -3 and h 10, box row 0 lands on 12 - 1 - 6 = 5 and box row 9 on 14. Ink
                // outside the line's height is dropped.
                const int row = ascent - 1 - (g->yoff + g->h - 1 - r);
                if (row >= 0 && row < height && pixel_set(*g, r, c))
                    ink.emplace_back(g->xoff + c, row);
            }
    // A glyph absent from the font and one without ink, such as the space, both become blank
    // columns.
    if (ink.empty())
        return std::vector<uint8_t>(space_width * bytes_per_col, 0);
    int min_x = ink[0].first, max_x = ink[0].first;
    for (const auto &p : ink) {
        min_x = std::min(min_x, p.first);
        max_x = std::max(max_x, p.first);
    }
    std::vector<uint8_t> columns((max_x - min_x + 1) * bytes_per_col, 0);
    // Counting x from the leftmost ink removes the side margins. Row 10 goes to byte 1 of its
    // column, bit 2.
    for (const auto &p : ink)
        columns[(p.first - min_x) * bytes_per_col + p.second / 8] |= 1 << (p.second % 8);
    return columns;
}

void put_u16(std::vector<uint8_t> &out, int v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
}

void put_u24(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(v & 0xff);
    out.push_back((v >> 8) & 0xff);
    out.push_back((v >> 16) & 0xff);
}

} // namespace

bool FONTCONV_Convert(const std::string &bdf, const FontOptions &options, std::vector<uint8_t> &out, std::string &error)
{
    BdfFont font;
    if (!parse_bdf(bdf, font, error))
        return false;
    const int height = font.ascent + font.descent;
    if (height < 1 || height > 255) {
        error = "font height " + std::to_string(height) + " is not between 1 and 255";
        return false;
    }
    if (options.ranges.empty() || options.ranges.size() > MAX_RANGES) {
        error = "between 1 and 20 ranges are needed";
        return false;
    }
    std::vector<std::vector<uint8_t>> glyphs;
    for (const auto &range : options.ranges) {
        // Codes are stored in 16 bits. Starting at 1 keeps a real range distinct from the pair of
        // zeros that closes the table.
        if (range.first < 1 || range.second < range.first || range.second > 0xffff) {
            error = "bad range " + std::to_string(range.first) + "-" + std::to_string(range.second);
            return false;
        }
        for (int code = range.first; code <= range.second; code++) {
            const auto it = font.glyphs.find(code);
            glyphs.push_back(cut_glyph(it == font.glyphs.end() ? nullptr : &it->second, font.ascent, height,
                                       options.space_width));
            if (glyphs.back().size() > MAX_GLYPH_BYTES) {
                error = "glyph " + std::to_string(code) + " takes more than 80 bytes";
                return false;
            }
        }
    }
    out.clear();
    out.push_back(static_cast<uint8_t>(height));
    for (const auto &range : options.ranges) {
        put_u16(out, range.first);
        put_u16(out, range.second);
    }
    put_u16(out, 0);
    put_u16(out, 0);
    // Offsets count from the start of the file and there is one more than there are glyphs, so
    // each glyph's size is the next offset minus its own. With the default ranges the table ends
    // at 1 + 8 + 4 = 13, the 191 glyphs need 192 offsets or 576 bytes, and the first glyph starts
    // at 589.
    uint32_t offset = out.size() + 3 * (glyphs.size() + 1);
    for (const auto &g : glyphs) {
        put_u24(out, offset);
        offset += g.size();
    }
    if (offset >= MAX_OFFSET) {
        error = "font data exceeds 24-bit offsets";
        return false;
    }
    put_u24(out, offset);
    for (const auto &g : glyphs)
        out.insert(out.end(), g.begin(), g.end());
    return true;
}
