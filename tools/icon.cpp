/* The desktop icon: the leftmost figure of a handset picture, magnified,
   its outline's inside filled, the outside left transparent. */
#include "icon.h"

#include <algorithm>
#include <utility>

namespace {

// Turns BMP bytes into one-bit art, crops that to a single figure and paints the figure as RGBA
// bytes, each step working on the result of the one before. The steps share no state. A picture
// without ink passes the reader, becomes a 0 x 0 figure and ends as an empty icon.
constexpr uint8_t UNLIT_GREY = 0xAA;  /* the window's unlit LCD pixel */

// Builds a little-endian number from its last byte down, so 34 12 gives 0x1234. The caller must
// have checked that the bytes exist.
uint32_t le(const std::string &b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--)
        v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

bool column_blank(const AsciiArt &art, int x)
{
    for (int y = 0; y < art.height; y++)
        if (art.at(x, y))
            return false;
    return true;
}

} // namespace

bool ICON_ReadBmp(const std::string &bmp, AsciiArt &art, std::string &error)
{
    art = AsciiArt();
    // 54 bytes cover both headers, which keeps the fixed-offset reads below in bounds.
    if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const uint32_t offset = le(bmp, 10, 4);
    const int width = static_cast<int32_t>(le(bmp, 18, 4));
    const int32_t height = static_cast<int32_t>(le(bmp, 22, 4));
    if (le(bmp, 28, 2) != 16 || width <= 0 || height == 0 || width > 4096 || height > 4096 || height < -4096) {
        error = "not a 16-bit picture of a sensible size";
        return false;
    }
    const int rows = height < 0 ? -height : height;
    // BMP rows are padded to a multiple of four bytes: 3 pixels take 6 bytes and a stride of 8.
    const size_t stride = (2 * static_cast<size_t>(width) + 3) & ~static_cast<size_t>(3);
    // The offset is compared first because the unsigned subtraction would otherwise wrap.
    if (offset > bmp.size() || bmp.size() - offset < stride * rows) {
        error = "the pixels are cut short";
        return false;
    }
    art.width = width;
    art.height = rows;
    art.ink.assign(static_cast<size_t>(width) * rows, false);
    for (int row = 0; row < rows; row++) {
        // A positive height means the bottom row is stored first, a negative one the top row.
        const int y = height < 0 ? row : rows - 1 - row;
        for (int x = 0; x < width; x++)
            art.ink[static_cast<size_t>(y) * width + x] = le(bmp, offset + row * stride + 2 * x, 2) != 0xFFFF;
    }
    return true;
}

AsciiArt ICON_LeftFigure(const AsciiArt &art)
{
    int left = 0;
    while (left < art.width && column_blank(art, left))
        left++;
    int right = left;
    while (right < art.width && !column_blank(art, right))
        right++;
    int top = art.height, bottom = -1;
    for (int y = 0; y < art.height; y++)
        for (int x = left; x < right; x++)
            if (art.at(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    AsciiArt figure;
    // Without ink, left and right both end at the width, so the scan never moves bottom from -1.
    if (bottom < 0)
        return figure;
    figure.width = right - left;
    figure.height = bottom - top + 1;
    for (int y = top; y <= bottom; y++)
        for (int x = left; x < right; x++)
            figure.ink.push_back(art.at(x, y));
    return figure;
}

std::vector<uint8_t> ICON_Make(const AsciiArt &figure, int size)
{
    const int room = size - 2 * (size / 16);
    const int longest = std::max(figure.width, figure.height);
    if (longest <= 0 || longest > room)
        return {};
    // For size 20 and a 4 x 3 figure, room is 18 and scale 4, giving 16 x 12 pixels at (2, 4).
    const int scale = room / longest;
    const int x0 = (size - scale * figure.width) / 2, y0 = (size - scale * figure.height) / 2;
    /* 0 outside (not yet reached), 1 ink, 2 inside; the outside is what a
       fill from the border reaches without crossing ink */
    std::vector<uint8_t> kind(static_cast<size_t>(size) * size, 2);
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            const int fx = (x - x0) / scale, fy = (y - y0) / scale;
            // Division truncates towards zero, so without the x0 and y0 tests pixels just before
            // the figure would count as its first column or row.
            if (x >= x0 && y >= y0 && fx < figure.width && fy < figure.height && figure.at(fx, fy))
                kind[y * size + x] = 1;
        }
    std::vector<std::pair<int, int>> todo;
    for (int i = 0; i < size; i++)
        for (const auto &p : {std::pair{i, 0}, std::pair{i, size - 1}, std::pair{0, i}, std::pair{size - 1, i}})
            todo.push_back(p);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        // Bounds come before the index, and pixels already reached are dropped, which ends the
        // loop.
        if (x < 0 || y < 0 || x >= size || y >= size || kind[y * size + x] != 2)
            continue;
        kind[y * size + x] = 0;
        // Only straight neighbours are followed, so the fill cannot slip between diagonally
        // touching ink pixels.
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    std::vector<uint8_t> rgba;
    rgba.reserve(kind.size() * 4);
    for (const uint8_t k : kind) {
        const uint8_t grey = k == 1 ? 0 : UNLIT_GREY;
        rgba.insert(rgba.end(), {grey, grey, grey, static_cast<uint8_t>(k == 0 ? 0 : 0xFF)});
    }
    return rgba;
}
