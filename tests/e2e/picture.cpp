// Screen pictures for the end-to-end tests: cropping, PPM reading and writing,
// and the LCD read-out with its 2 x 2 magnification check.
#include "picture.h"

#include <cctype>
#include <cstdio>
#include <sstream>

namespace e2e {

// Holds pictures as rows of 0xRRGGBB values, top row first, and converts them to and from binary
// PPM with three bytes a pixel. read_lcd turns the magnified LCD area of a window picture into
// text rows, which lcd_difference compares for failure messages. Cropping does no range check of
// its own, so the rectangle must lie within the picture.
Picture Picture::crop(int x, int y, int w, int h) const
{
    Picture out{w, h, {}};
    out.pixels.reserve(static_cast<size_t>(w) * h);
    for (int row = y; row < y + h; row++)
        for (int col = x; col < x + w; col++)
            out.pixels.push_back(at(col, row));
    return out;
}

std::optional<Picture> parse_ppm(const std::string &bytes)
{
    size_t pos = 0;
    // Skips blanks and comments, then reads digits. It leaves pos on the byte right after the
    // number, where the next call goes on.
    auto field = [&]() -> std::optional<long> {
        while (pos < bytes.size()) {
            if (bytes[pos] == '#')
                while (pos < bytes.size() && bytes[pos] != '\n')
                    pos++;
            else if (isspace(static_cast<unsigned char>(bytes[pos])))
                pos++;
            else
                break;
        }
        size_t start = pos;
        while (pos < bytes.size() && isdigit(static_cast<unsigned char>(bytes[pos])))
            pos++;
        if (start == pos)
            return std::nullopt;
        return std::stol(bytes.substr(start, pos - start));
    };
    if (bytes.compare(0, 2, "P6") != 0)
        return std::nullopt;
    pos = 2;
    // The order matters: each call moves pos forward, so the first number is the width.
    const auto w = field(), h = field(), maxval = field();
    if (!w || !h || !maxval || *maxval != 255 || *w <= 0 || *h <= 0)
        return std::nullopt;
    // Steps over exactly one byte, since the first pixel byte may itself have the value of a
    // blank.
    pos++;  // the single blank after the header
    const size_t count = static_cast<size_t>(*w) * static_cast<size_t>(*h);
    // Checked before any pixel is read: a 2 x 1 picture needs 6 bytes here. Extra bytes at the end
    // are ignored.
    if (bytes.size() < pos + 3 * count)
        return std::nullopt;
    Picture picture{static_cast<int>(*w), static_cast<int>(*h), {}};
    picture.pixels.resize(count);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data() + pos);
    // The bytes 0x12, 0x34, 0x56 become 0x123456.
    for (size_t i = 0; i < count; i++, p += 3)
        picture.pixels[i] = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    return picture;
}

std::string to_ppm(const Picture &picture)
{
    std::string out = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
    for (uint32_t rgb : picture.pixels) {
        // The casts keep the low 8 bits, so 0x123456 gives 0x12, 0x34 and 0x56.
        out.push_back(static_cast<char>(rgb >> 16));
        out.push_back(static_cast<char>(rgb >> 8));
        out.push_back(static_cast<char>(rgb));
    }
    return out;
}

LcdReading read_lcd(const Picture &window)
{
    constexpr uint32_t LIT = 0x000000, UNLIT = 0xAAAAAA;
    LcdReading reading;
    // Guarantees that the block lookups below stay inside the picture.
    if (window.width < LCD_X + 2 * LCD_WIDTH || window.height < LCD_Y + 2 * LCD_HEIGHT) {
        reading.error = "the picture is too small to hold the LCD";
        return reading;
    }
    char where[160];
    for (int y = 0; y < LCD_HEIGHT; y++) {
        std::string row;
        for (int x = 0; x < LCD_WIDTH; x++) {
            // LCD pixel (3, 1) has its block's top left corner at LCD_X + 6, LCD_Y + 2.
            const int sx = LCD_X + 2 * x, sy = LCD_Y + 2 * y;
            const uint32_t c = window.at(sx, sy);
            const bool uniform = window.at(sx + 1, sy) == c && window.at(sx, sy + 1) == c &&
                                 window.at(sx + 1, sy + 1) == c;
            // Records the first fault and reads on, so the art is complete even then. An uneven
            // block is drawn by its first pixel and can look normal, so callers must check the
            // error before the art.
            if (reading.error.empty() && (!uniform || (c != LIT && c != UNLIT))) {
                snprintf(where, sizeof where, "LCD pixel (%d, %d) at window (%d, %d) is %s 0x%06X", x, y, sx, sy,
                         uniform ? "of a foreign colour" : "not a uniform 2 x 2 block, first pixel", c);
                reading.error = where;
            }
            row.push_back(c == LIT ? '#' : c == UNLIT ? '.' : '?');
        }
        reading.art.push_back(row);
    }
    return reading;
}

LcdArt blank_lcd() { return LcdArt(LCD_HEIGHT, std::string(LCD_WIDTH, '.')); }

// Lists differing rows; a row that one side lacks counts as empty there. Equal art gives an empty
// string.
std::string lcd_difference(const LcdArt &expected, const LcdArt &actual)
{
    std::ostringstream out;
    for (size_t y = 0; y < expected.size() || y < actual.size(); y++) {
        const std::string e = y < expected.size() ? expected[y] : "", a = y < actual.size() ? actual[y] : "";
        if (e != a)
            out << "row " << y << "\n  expected " << e << "\n  actual   " << a << "\n";
    }
    return out.str();
}

}  // namespace e2e
