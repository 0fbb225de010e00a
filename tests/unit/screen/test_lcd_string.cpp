/* Fonts and text on the headless LCD: the registry, drawing and measuring,
   and what damaged or missing font files do. Fixture fonts are made here. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "scratch.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace {

using Bytes = std::vector<u8>;

/* A .fon file: height, ranges, the offsets of the glyphs (in range order),
   gap bytes of nothing and the glyphs' column bytes. */
Bytes font_file(u8 height, const std::vector<std::pair<u16, u16>> &ranges, const std::vector<Bytes> &glyphs,
                size_t gap = 0)
{
    Bytes b = {height};
    for (const auto &r : ranges)
        b.insert(b.end(), {u8(r.first), u8(r.first >> 8), u8(r.second), u8(r.second >> 8)});
    b.insert(b.end(), {0, 0, 0, 0});
    u32 offset = b.size() + 3 * (glyphs.size() + 1) + gap;
    for (size_t i = 0; i <= glyphs.size(); i++) {
        b.insert(b.end(), {u8(offset), u8(offset >> 8), u8(offset >> 16)});
        if (i < glyphs.size())
            offset += glyphs[i].size();
    }
    b.insert(b.end(), gap, 0xEE);
    for (const Bytes &g : glyphs)
        b.insert(b.end(), g.begin(), g.end());
    return b;
}

/* Height 7: a 2-column space, A a box, B a diagonal, C a bar with a foot. */
const Bytes SPACE = {0, 0};
const Bytes BOX = {0x7F, 0x41, 0x41, 0x41, 0x7F};
const Bytes DIAGONAL = {0x01, 0x02, 0x04, 0x08, 0x10};
const Bytes FOOT = {0x7F, 0x40, 0x40, 0x40, 0x40};
const Bytes T7 = font_file(7, {{32, 32}, {65, 67}}, {SPACE, BOX, DIAGONAL, FOOT});
/* T7's height, range and offset tables take 28 bytes, its glyphs 17. */
constexpr size_t T7_HEAD = 28;

std::string picture(int x0, int y0, const std::string &art)
{
    std::vector<std::string> rows(64, std::string(128, '.'));
    std::istringstream in(art);
    std::string row;
    for (int y = y0; in >> row; y++)
        for (size_t i = 0; i < row.size() && x0 + i < 128; i++)
            rows[y][x0 + i] = row[i];
    std::string out;
    for (const std::string &r : rows)
        out += r + "\n";
    return out;
}

/* "A BC" in T7 at (1, 2). */
const std::string A_BC_AT_1_2 = picture(1, 2, "#####....#.....#.... "
                                              "#...#.....#....#.... "
                                              "#...#......#...#.... "
                                              "#...#.......#..#.... "
                                              "#...#........#.#.... "
                                              "#...#..........#.... "
                                              "#####..........#####");

class LcdString : public ::testing::Test {
protected:
    void SetUp() override
    {
        LCD_SetFont(0);
        memset(FontNames, 0, sizeof FontNames);
        LCD_Init();
        LCD_Clear(0);
        LCD_SetFontColor(0xffff);
        std::filesystem::create_directories("media");
        write("t7", T7);
        t7 = FONT_GetFromString("t7");
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        LCD_SetFont(0);
    }
    static void write(const char *name, const Bytes &bytes)
    {
        std::ofstream(std::string("media/") + name + ".fon", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
    }
    ScratchDir scratch{"fon"};
    u8 t7 = 0;
};

} // namespace

TEST_F(LcdString, RegistryTakesSlotsInOrderAndIgnoresCase)
{
    EXPECT_EQ(FONT_GetFromString("small"), 2);
    EXPECT_EQ(FONT_GetFromString("Small"), 2);
    EXPECT_EQ(FONT_GetFromString("T7"), t7);
    EXPECT_EQ(FONT_GetFromString("a_long-name9"), 3);
    EXPECT_STREQ(FontNames[2], "a_long-n");
    for (int n = 4; n <= NUM_USERFONTS; n++)
        EXPECT_EQ(FONT_GetFromString(("f" + std::to_string(n)).c_str()), n);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(FONT_GetFromString("eleventh"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Unknown font: eleventh\n");
}

TEST_F(LcdString, NamesThatWouldLeaveTheMediaFolderAreUnknown)
{
    for (const char *name : {"../../ab", "a/b", "a b", "x.fon", ""}) {
        EXPECT_EQ(FONT_GetFromString(name), 0) << name;
        EXPECT_EQ(HEADLESS_TakeOutput(), std::string("Unknown font: ") + name + "\n");
    }
    EXPECT_EQ(FontNames[1][0], '\0');
    /* a name with terminal controls is quoted escaped */
    EXPECT_EQ(FONT_GetFromString("\x1b[2Jx"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Unknown font: \\x1b[2Jx\n");
}

TEST_F(LcdString, DrawsGlyphsWithAOnePixelGap)
{
    EXPECT_EQ(LCD_SetFont(t7), 0);
    EXPECT_EQ(LCD_GetFont(), t7);
    LCD_PrintStringXY(1, 2, "A BC");
    EXPECT_EQ(HEADLESS_LcdPicture(), A_BC_AT_1_2);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(LcdString, Measures)
{
    LCD_SetFont(t7);
    u16 w = 99, h = 99;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("AB\nC"), &w, &h);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 15);
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>(""), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 7);
    LCD_GetCharDimensions(' ', &w, &h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 7);
    /* a code in no range is the first glyph, the space */
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("Z\xe2\x82\xac"), &w, &h);
    EXPECT_EQ(w, 6);
}

TEST_F(LcdString, UnknownCharactersDrawAsTheFirstGlyph)
{
    write("ab", font_file(7, {{65, 66}}, {BOX, DIAGONAL}));
    LCD_SetFont(FONT_GetFromString("ab"));
    LCD_PrintStringXY(0, 0, "ZB");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#####.#.... #...#..#... #...#...#.. #...#....#. "
                                                   "#...#.....# #...#...... #####......"));
}

TEST_F(LcdString, LineFeedReturnsToTheGivenX)
{
    LCD_SetFont(t7);
    LCD_PrintStringXY(5, 0, "B\nB");
    LCD_PrintString("B");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(5, 0, "#..... .#.... ..#... ...#.. ....#. ...... ...... ...... "
                                                   "#.....#..... .#.....#.... ..#.....#... ...#.....#.. ....#.....#."));
}

TEST_F(LcdString, TallFontsUseTwoBytesPerColumn)
{
    /* bit 0 of the second byte is row 8; higher bits are past the font */
    write("t9", font_file(9, {{65, 65}}, {{0x01, 0x01, 0x00, 0xFF}}));
    LCD_SetFont(FONT_GetFromString("t9"));
    LCD_PrintStringXY(0, 0, "AA");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#..#. ..... ..... ..... ..... ..... ..... ..... ##.##"));
}

TEST_F(LcdString, OversizedGlyphsAreCutToTheBuffer)
{
    write("big", font_file(8, {{65, 65}}, {Bytes(90, 0x01)}));
    LCD_SetFont(FONT_GetFromString("big"));
    LCD_PrintStringXY(0, 0, "AA");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, std::string(80, '#') + std::string(11, '.') + std::string(37, '#')));
    EXPECT_EQ(HEADLESS_TakeOutput(), "Character '0065' is larger than allowed size\n"
                                     "Character '0065' is larger than allowed size\n");
    u16 w, h;
    LCD_GetCharDimensions('A', &w, &h);
    EXPECT_EQ(w, 90);
}

TEST_F(LcdString, AFontThatCannotBeOpenedKeepsTheOldOne)
{
    LCD_SetFont(t7);
    const u8 missing = FONT_GetFromString("nofile");
    EXPECT_EQ(LCD_SetFont(missing), t7);
    EXPECT_EQ(LCD_GetFont(), t7);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't open font file: media/nofile.fon\n");
    LCD_PrintStringXY(0, 0, "B");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#.... .#... ..#.. ...#. ....#"));
}

TEST_F(LcdString, DamagedFontsAreRefused)
{
    std::vector<std::pair<u16, u16>> many(21, {65, 65});
    Bytes cut_ranges = T7;
    cut_ranges.resize(7);
    const struct {
        const char *name;
        Bytes bytes;
        const char *message;
    } cases[] = {
        {"empty", {}, "Failed to read height from font\n"},
        {"zerohi", font_file(0, {{65, 65}}, {BOX}), "Failed to read height from font\n"},
        {"cutrange", cut_ranges, "Failed to parse font range table\n"},
        {"ranges21", font_file(7, many, std::vector<Bytes>(21, BOX)), "Failed to parse font range table\n"},
    };
    for (const auto &c : cases) {
        write(c.name, c.bytes);
        LCD_SetFont(t7);
        EXPECT_EQ(LCD_SetFont(FONT_GetFromString(c.name)), t7) << c.name;
        EXPECT_EQ(LCD_GetFont(), t7) << c.name;
        EXPECT_EQ(HEADLESS_TakeOutput(), c.message) << c.name;
    }
    /* twenty ranges still fit */
    many.pop_back();
    write("ranges20", font_file(7, many, std::vector<Bytes>(20, BOX)));
    const u8 r20 = FONT_GetFromString("ranges20");
    LCD_SetFont(r20);
    EXPECT_EQ(LCD_GetFont(), r20);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(LcdString, GlyphsWithBadOffsetsHaveNoWidth)
{
    /* A ends before it starts; C's offsets lie past the end of the file */
    Bytes bad = font_file(7, {{65, 66}}, {BOX, DIAGONAL});
    bad[9] = 0xFF;
    Bytes cut = font_file(7, {{65, 67}}, {BOX, DIAGONAL, FOOT});
    cut.resize(13 + 6);
    write("bad", bad);
    write("cut", cut);
    LCD_SetFont(FONT_GetFromString("bad"));
    LCD_PrintStringXY(0, 0, "AB");
    EXPECT_EQ(HEADLESS_TakeOutput(), "Could not locate character U-0041\n");
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(1, 0, "#.... .#... ..#.. ...#. ....#"));
    LCD_SetFont(FONT_GetFromString("cut"));
    u16 w = 99, h;
    LCD_GetCharDimensions('C', &w, &h);
    EXPECT_EQ(w, 0);
    LCD_PrintCharXY(0, 0, 'C');
    EXPECT_EQ(HEADLESS_TakeOutput(), "Could not locate character U-0043\n");
}

TEST_F(LcdString, WithoutAFontNothingIsDrawnOrMeasured)
{
    EXPECT_EQ(LCD_GetFont(), 0);
    LCD_PrintStringXY(0, 0, "AB\nC");
    LCD_PrintCharXY(0, 0, 'A');
    u16 w = 99, h = 99;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("AB"), &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    LCD_GetCharDimensions('A', &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, ""));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

/* Glyphs inside the part of a font file held in memory, straddling its
   end, past it, and a file cut in the middle of a glyph all draw and
   measure as the glyphs' bytes in the file say. */
TEST_F(LcdString, GlyphsDrawAlikeInsideAndPastTheHeldPartOfTheFile)
{
    const struct {
        const char *name;
        size_t gap;
    } cases[] = {
        {"small", 0},
        {"exact", FONT_FILE_BYTES - T7_HEAD - 17},
        {"straddle", FONT_FILE_BYTES - T7_HEAD - 4},
        {"after", FONT_FILE_BYTES - T7_HEAD},
        {"far", 3 * FONT_FILE_BYTES},
    };
    const u8 g = FONT_GetFromString("g");
    for (const auto &c : cases) {
        Bytes bytes = font_file(7, {{32, 32}, {65, 67}}, {SPACE, BOX, DIAGONAL, FOOT}, c.gap);
        write("g", bytes);
        LCD_SetFont(0);
        LCD_SetFont(g);
        ASSERT_EQ(LCD_GetFont(), g) << c.name;
        LCD_Clear(0);
        LCD_PrintStringXY(1, 2, "A BC");
        EXPECT_EQ(HEADLESS_LcdPicture(), A_BC_AT_1_2) << c.name;
        u16 w, h;
        LCD_GetStringDimensions(reinterpret_cast<const u8 *>("AB\nC"), &w, &h);
        EXPECT_EQ(w, 12) << c.name;
        EXPECT_EQ(h, 15) << c.name;

        /* the file ends after B's first two columns: C has no bytes left */
        bytes.resize(T7_HEAD + c.gap + 2 + 5 + 2);
        write("g", bytes);
        LCD_SetFont(0);
        LCD_SetFont(g);
        LCD_Clear(0);
        LCD_PrintStringXY(0, 0, "BC");
        LCD_PrintString("A");
        EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#...........##### .#..........#...# ............#...# "
                                                       "............#...# ............#...# ............#...# "
                                                       "............#####"))
            << c.name;
        LCD_GetStringDimensions(reinterpret_cast<const u8 *>("BC"), &w, &h);
        EXPECT_EQ(w, 12) << c.name;
        EXPECT_EQ(HEADLESS_TakeOutput(), "") << c.name;
    }
}

/* A font with an offset table longer than the held part: the entries past
   it come from the file, and those the file no longer has give no glyph. */
TEST_F(LcdString, OffsetEntriesPastTheHeldPartAreReadFromTheFile)
{
    /* 2000 one-column glyphs from U-0100; glyph k sets row k % 7 */
    constexpr u32 first = 0x100, count = 2000;
    std::vector<Bytes> glyphs;
    for (u32 k = 0; k < count; k++)
        glyphs.push_back({u8(1u << (k % 7))});
    Bytes bytes = font_file(7, {{first, first + count - 1}}, glyphs);
    ASSERT_GT(1 + 8 + 3 * count, size_t(FONT_FILE_BYTES));
    write("many", bytes);
    const u8 many = FONT_GetFromString("many");
    const auto draw = [&] {
        LCD_SetFont(0);
        LCD_SetFont(many);
        LCD_Clear(0);
        LCD_SetXY(0, 0);
        for (u32 k : {0u, 1366u, count - 1, count})
            LCD_PrintChar(first + k);
    };
    draw();
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#.....# ..#.... ....... ....... ....#.."));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    u16 w, h;
    LCD_GetCharDimensions(first + count - 1, &w, &h);
    EXPECT_EQ(w, 1);

    /* the last glyph's byte cut off: it keeps its width and draws blank */
    bytes.pop_back();
    write("many", bytes);
    draw();
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, "#.....# ..#.... ....... ....... ......."));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    /* cut inside the offset table past the held part: the last glyph's end
       entry is gone, and with it every glyph byte */
    bytes.resize(1 + 8 + 3 * count);
    write("many", bytes);
    draw();
    EXPECT_EQ(HEADLESS_LcdPicture(), picture(0, 0, ""));
    EXPECT_EQ(HEADLESS_TakeOutput(), "Could not locate character U-08cf\n");
    LCD_GetCharDimensions(first + count - 1, &w, &h);
    EXPECT_EQ(w, 0);
    LCD_GetCharDimensions(first + count - 2, &w, &h);
    EXPECT_EQ(w, 1);
}

/* The font is read when it becomes current: switching fonts gives each its
   own glyphs, a file changed meanwhile is seen from the next switch on, and
   when neither the new nor the old file opens no font is left. */
TEST_F(LcdString, FontsAreReadWhenTheyBecomeCurrent)
{
    write("ab", font_file(7, {{65, 66}}, {DIAGONAL, FOOT}));
    const u8 ab = FONT_GetFromString("ab");
    const auto draw_a = [](u8 font) {
        LCD_SetFont(font);
        LCD_Clear(0);
        LCD_PrintStringXY(0, 0, "A");
        return HEADLESS_LcdPicture();
    };
    const std::string box = picture(0, 0, "##### #...# #...# #...# #...# #...# #####");
    const std::string diagonal = picture(0, 0, "#.... .#... ..#.. ...#. ....#");
    const std::string foot = picture(0, 0, "#.... #.... #.... #.... #.... #.... #####");
    EXPECT_EQ(draw_a(t7), box);
    EXPECT_EQ(draw_a(ab), diagonal);
    EXPECT_EQ(draw_a(t7), box);

    /* t7 now has the foot as its A; the current t7 is drawn as it was read */
    write("t7", font_file(7, {{65, 65}}, {FOOT}));
    EXPECT_EQ(draw_a(t7), box);
    EXPECT_EQ(draw_a(ab), diagonal);
    EXPECT_EQ(draw_a(t7), foot);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    std::filesystem::remove("media/t7.fon");
    EXPECT_EQ(draw_a(ab), diagonal);
    std::filesystem::remove("media/ab.fon");
    EXPECT_EQ(draw_a(ab), diagonal);
    EXPECT_EQ(LCD_SetFont(t7), ab);
    EXPECT_EQ(LCD_GetFont(), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't open font file: media/t7.fon\nCouldn't open font file: media/ab.fon\n");
}

/* The bundled fonts are held whole, so their text makes no file access. */
TEST(LcdStringBundled, FontsFitTheHeldPart)
{
    int fonts = 0;
    for (const auto &e : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/filesystem/zere10/media")) {
        if (e.path().extension() != ".fon")
            continue;
        EXPECT_LT(e.file_size(), size_t(FONT_FILE_BYTES)) << e.path();
        fonts++;
    }
    EXPECT_GE(fonts, 5);
}
