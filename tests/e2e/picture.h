// Screen pictures for the end-to-end tests: RGB pixel grids, PPM files,
// and the reading of the magnified LCD as 128 x 64 ASCII art.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Picture crop(int x, int y, int w, int h) const;  // the area must lie inside
    bool operator==(const Picture &) const = default;
};

// Binary PPM (P6, maxval 255).
std::optional<Picture> parse_ppm(const std::string &bytes);
std::string to_ppm(const Picture &picture);

constexpr int LCD_WIDTH = 128, LCD_HEIGHT = 64;
constexpr int LCD_X = 0, LCD_Y = 89;  // top left of the magnified LCD in the window

// One string of 128 characters per LCD row: '#' lit (0x000000), '.' unlit (0xAAAAAA).
using LcdArt = std::vector<std::string>;

// Reads the LCD out of a picture of the whole window. Every LCD pixel must be
// a uniform 2 x 2 block of one of the two colours; otherwise the error says which.
struct LcdReading {
    LcdArt art;
    std::string error;  // empty when the picture is a clean LCD image
};
LcdReading read_lcd(const Picture &window);

LcdArt blank_lcd();
// Rows that differ, each shown as expected and actual, for a failure message.
std::string lcd_difference(const LcdArt &expected, const LcdArt &actual);

}  // namespace e2e
