/* The ASCII-art reader and the BMP and run-length writers made from it. */
#include <gtest/gtest.h>

#include "asciiart.h"

namespace {

// Small pictures given as strings go through ART_Parse, and the bytes of ART_ToBmp and ART_ToRle
// are compared with values worked out by hand. This helper puts the little-endian header fields of
// the BMP back together. The last test feeds ART_Parse bad pictures and compares its messages in
// full.
uint32_t le(const std::vector<uint8_t> &b, size_t at, int bytes)
{
    uint32_t v = 0;
    // Starts at the highest byte, so 52 00 00 00 (hex) reads as 82.
    for (int i = bytes - 1; i >= 0; i--)
        v = (v << 8) | b[at + i];
    return v;
}

} // namespace

TEST(AsciiArt, BmpIsBottomUpFiveSixFiveWithPaddedRows)
{
    AsciiArt art;
    std::string error;
    ASSERT_TRUE(ART_Parse("; a note\n#..\n.#.\n", art, error)) << error;
    const std::vector<uint8_t> bmp = ART_ToBmp(art);
    // A row of 3 pixels takes 6 bytes and is padded to 8; two rows after the 66 header bytes make
    // 82.
    ASSERT_EQ(bmp.size(), 66u + 2 * 8);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    const struct {
        size_t at;
        int bytes;
        uint32_t value;
    } fields[] = {
        {2, 4, 82}, {10, 4, 66}, {14, 4, 40}, {18, 4, 3}, {22, 4, 2}, {26, 2, 1}, {28, 2, 16},
        {30, 4, 3}, {34, 4, 16}, {54, 4, 0xF800}, {58, 4, 0x07E0}, {62, 4, 0x001F},
    };
    for (const auto &f : fields)
        EXPECT_EQ(le(bmp, f.at, f.bytes), f.value) << "offset " << f.at;
    /* bottom row first: . # . then two padding bytes; then # . . */
    const std::vector<uint8_t> pixels(bmp.begin() + 66, bmp.end());
    EXPECT_EQ(pixels, (std::vector<uint8_t>{0xff, 0xff, 0, 0, 0xff, 0xff, 0, 0,
                                            0, 0, 0xff, 0xff, 0xff, 0xff, 0, 0}));
}

TEST(AsciiArt, RunsSplitAt127AndCrossRowEnds)
{
    AsciiArt art;
    std::string error;
    const std::string row(100, '#');
    ASSERT_TRUE(ART_Parse(row + "\n" + row + "\n" + std::string(99, '.') + "#\n", art, error)) << error;
    const std::vector<uint8_t> rle = ART_ToRle(art);
    // The 200 inked cells of the first two rows form one stretch, split into 127 and 73. Then come
    // 99 blanks and a single inked cell, 0x81. The top bit marks ink and the low seven bits hold
    // the length.
    EXPECT_EQ(rle, (std::vector<uint8_t>{0, 100, 0, 3, 0, 4, 0x80 | 127, 0x80 | 73, 99, 0x81}));
}

TEST(AsciiArt, RefusesRaggedOrForeignPictures)
{
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"##\n#\n", "row 2 is 1 wide, not 2"},
        {"#x\n", "unexpected character 'x' in row 1"},
        {"; only a note\n", "empty picture"},
    };
    for (const auto &c : cases) {
        AsciiArt art;
        std::string error;
        EXPECT_FALSE(ART_Parse(c.text, art, error));
        EXPECT_EQ(error, c.error);
    }
}
