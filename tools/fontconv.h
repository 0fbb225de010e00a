/* The font converter's core: a BDF bitmap font to the firmware's .fon
   format, glyphs cut to their ink columns. */
#ifndef VELMORA_TOOLS_FONTCONV_H
#define VELMORA_TOOLS_FONTCONV_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FontOptions {
    int space_width = 2;  /* columns of a glyph without ink */
    std::vector<std::pair<int, int>> ranges = {{32, 126}, {160, 255}};
};

/* Converts the text of a BDF file; false with a message on failure. */
bool FONTCONV_Convert(const std::string &bdf, const FontOptions &options, std::vector<uint8_t> &out, std::string &error);

#endif
