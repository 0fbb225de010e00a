/* The font converter: ink-column cutting, blank glyphs, the file layout
   and the limits it refuses. */
#include <gtest/gtest.h>

#include "fontconv.h"

namespace {

/* A BDF font of ascent 7 and descent 2 (9 rows, two bytes per column). */
std::string bdf(const std::string &chars)
{
    return "STARTFONT 2.1\nFONTBOUNDINGBOX 6 9 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 7\nFONT_DESCENT 2\n"
           "ENDPROPERTIES\nCHARS 2\n" + chars + "ENDFONT\n";
}

/* 'A': a 3-wide ink block in a 6-wide cell, one blank column on its left;
   its bottom row sits on row 8, the lowest row of the font. */
const std::string glyph_a =
    "STARTCHAR A\nENCODING 65\nDWIDTH 6 0\nBBX 6 9 0 -2\nBITMAP\n"
    "00\n00\n70\n50\n70\n00\n00\n00\n40\nENDCHAR\n";
const std::string glyph_space =
    "STARTCHAR space\nENCODING 32\nDWIDTH 6 0\nBBX 6 9 0 -2\nBITMAP\n00\n00\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n";

std::vector<uint8_t> convert(const std::string &text, FontOptions options, std::string *error = nullptr)
{
    std::vector<uint8_t> out;
    std::string err;
    const bool ok = FONTCONV_Convert(text, options, out, err);
    if (error)
        *error = err;
    return ok ? out : std::vector<uint8_t>();
}

} // namespace

TEST(FontConv, WritesHeightRangesOffsetsAndInkColumns)
{
    FontOptions options;
    options.ranges = {{32, 32}, {65, 66}};
    options.space_width = 3;
    const std::vector<uint8_t> fon = convert(bdf(glyph_space + glyph_a), options);
    /* 'B' is missing from the font and becomes a blank glyph like the space. */
    const std::vector<uint8_t> expected = {
        9,                                      /* height */
        32, 0, 32, 0, 65, 0, 66, 0, 0, 0, 0, 0, /* ranges and terminator */
        25, 0, 0, 31, 0, 0, 37, 0, 0, 43, 0, 0, /* offsets of space, A, B and the end */
        0, 0, 0, 0, 0, 0,                       /* space: 3 blank columns */
        0x1c, 0x01, 0x14, 0x00, 0x1c, 0x00,     /* A: rows 2-4, row 8 in byte 1 */
        0, 0, 0, 0, 0, 0,                       /* B */
    };
    EXPECT_EQ(fon, expected);
}

TEST(FontConv, DefaultRangesStartAtTheSpace)
{
    const std::vector<uint8_t> fon = convert(bdf(glyph_space + glyph_a), FontOptions());
    ASSERT_GT(fon.size(), 13u);
    EXPECT_EQ(std::vector<uint8_t>(fon.begin(), fon.begin() + 13),
              (std::vector<uint8_t>{9, 32, 0, 126, 0, 160, 0, 255, 0, 0, 0, 0, 0}));
}

TEST(FontConv, RefusesWhatTheFirmwareCannotRead)
{
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> ranges;
        std::string error;
    };
    const std::string wide = "STARTCHAR W\nENCODING 65\nBBX 48 9 0 -2\nBITMAP\n"
                             "FFFFFFFFFFFF\n00\n00\n00\n00\n00\n00\n00\n00\nENDCHAR\n";
    const Case cases[] = {
        {"hello", {{32, 126}}, "not a BDF font"},
        {bdf(glyph_a), std::vector<std::pair<int, int>>(21, {65, 65}), "between 1 and 20 ranges are needed"},
        {bdf(glyph_a), {{66, 65}}, "bad range 66-65"},
        {bdf(wide), {{65, 65}}, "glyph 65 takes more than 80 bytes"},
        {"STARTFONT 2.1\nFONTBOUNDINGBOX 1 0 0 0\n", {{65, 65}}, "font height 0 is not between 1 and 255"},
    };
    for (const Case &c : cases) {
        FontOptions options;
        options.ranges = c.ranges;
        std::string error;
        EXPECT_TRUE(convert(c.text, options, &error).empty()) << c.error;
        EXPECT_EQ(error, c.error);
    }
}
