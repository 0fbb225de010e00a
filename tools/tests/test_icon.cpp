/* The desktop icon: a BMP read back as art, its leftmost figure, and the
   icon made of it (magnified, centred, filled inside, clear outside). */
#include <gtest/gtest.h>

#include "asciiart.h"
#include "icon.h"

namespace {

AsciiArt parse(const char *text)
{
    AsciiArt art;
    std::string error;
    EXPECT_TRUE(ART_Parse(text, art, error)) << error;
    return art;
}

/* A hollow box beside a dot, with blank columns between and around them. */
constexpr const char PICTURE[] =
    "..........\n"
    ".####..#..\n"
    ".#..#.....\n"
    ".####.....\n";

} // namespace

TEST(Icon, ABmpReadsBackAsTheArtItWasMadeFrom)
{
    const AsciiArt art = parse(PICTURE);
    const std::vector<uint8_t> bmp = ART_ToBmp(art);
    AsciiArt back;
    std::string error;
    ASSERT_TRUE(ICON_ReadBmp(std::string(bmp.begin(), bmp.end()), back, error)) << error;
    EXPECT_EQ(back.width, art.width);
    EXPECT_EQ(back.height, art.height);
    EXPECT_EQ(back.ink, art.ink);

    for (const std::string &bad : {std::string("BM"), std::string(bmp.begin(), bmp.end() - 4),
                                   std::string(60, 'x')}) {
        EXPECT_FALSE(ICON_ReadBmp(bad, back, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(Icon, TheLeftFigureIsCutToItsInk)
{
    const AsciiArt figure = ICON_LeftFigure(parse(PICTURE));
    EXPECT_EQ(figure.width, 4);
    EXPECT_EQ(figure.height, 3);
    EXPECT_EQ(figure.ink, parse("####\n#..#\n####\n").ink);
    EXPECT_EQ(ICON_LeftFigure(parse("...\n...\n")).width, 0);
}

TEST(Icon, TheFigureIsMagnifiedCentredAndFilledInside)
{
    const AsciiArt figure = ICON_LeftFigure(parse(PICTURE));
    constexpr int SIZE = 20;  /* a margin of 1: 18 pixels of room, magnified 4 times */
    const std::vector<uint8_t> icon = ICON_Make(figure, SIZE);
    ASSERT_EQ(icon.size(), 4u * SIZE * SIZE);
    const auto pixel = [&icon](int x, int y) {
        const uint8_t *p = &icon[4 * (y * SIZE + x)];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const std::vector<int> ink{0, 0, 0, 255}, inside{0xAA, 0xAA, 0xAA, 255};
    /* 16 x 12 pixels at (2, 4) */
    EXPECT_EQ(pixel(0, 0)[3], 0);
    EXPECT_EQ(pixel(1, 10)[3], 0);
    EXPECT_EQ(pixel(2, 3)[3], 0);
    EXPECT_EQ(pixel(2, 4), ink);
    EXPECT_EQ(pixel(17, 15), ink);
    EXPECT_EQ(pixel(18, 15)[3], 0);
    EXPECT_EQ(pixel(2, 16)[3], 0);
    EXPECT_EQ(pixel(6, 8), inside);
    EXPECT_EQ(pixel(13, 11), inside);
    EXPECT_EQ(pixel(14, 8), ink);

    EXPECT_TRUE(ICON_Make(figure, 3).empty()) << "too small to hold the figure";
}
