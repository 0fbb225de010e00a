/* Reading single pixels and lit areas of the headless LCD picture, for GUI
   tests that check a drawing rule by its pixels rather than by a picture. */
#ifndef VELMORA_TEST_GUI_LCD_PIXELS_H
#define VELMORA_TEST_GUI_LCD_PIXELS_H

#include <algorithm>
#include <string>

#include "headless.h"

/* The picture holds 64 rows of 128 characters, each row ended by '\n'. */
inline bool lit(const std::string &picture, int x, int y)
{
    return picture[static_cast<size_t>(y) * 129 + x] == '#';
}

inline bool lit(int x, int y)
{
    return lit(HEADLESS_LcdPicture(), x, y);
}

/* The smallest rectangle holding every lit pixel of rows y_begin to
   y_end - 1; w = 0 when none is lit. */
struct LitArea {
    int x = 0, y = 0, w = 0, h = 0;
};

inline LitArea lit_area(const std::string &picture, int y_begin = 0, int y_end = 64)
{
    int x0 = 128, y0 = 64, x1 = -1, y1 = -1;
    for (int y = y_begin; y < y_end; y++)
        for (int x = 0; x < 128; x++)
            if (lit(picture, x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

/* The first pixel outside the w x h box at (x, y) that differs between
   the two pictures, as "x,y", or "" when every pixel outside it is alike. */
inline std::string change_outside(const std::string &before, const std::string &after, int x, int y, int w, int h)
{
    for (int py = 0; py < 64; py++)
        for (int px = 0; px < 128; px++) {
            const bool inside = px >= x && px < x + w && py >= y && py < y + h;
            if (!inside && lit(before, px, py) != lit(after, px, py))
                return std::to_string(px) + "," + std::to_string(py);
        }
    return "";
}

inline int lit_count(const std::string &picture)
{
    int n = 0;
    for (char c : picture)
        n += c == '#';
    return n;
}

#endif
