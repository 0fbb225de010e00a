/* Shapes, the USB picture and BMP images drawn on the headless LCD and
   compared with golden pictures; the pixel layer's window rules. */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "scratch.h"
#include "screen/lcd_gfx.h"
#include "target.h"

namespace {

// Draws on the headless LCD, reads the screen back as text with HEADLESS_LcdPicture and compares
// it with a text picture assembled from small pieces. A mismatch shows up as numbered rows, not as
// two whole screens. The fixture leaves a blank screen before a test starts, so a golden picture
// names just what that test changes. The image tests build their BMP files byte by byte, write
// them to disk and load them by name. They also compare the debug text, which HEADLESS_TakeOutput
// hands over and empties, so each call sees what was logged since the last one.
constexpr int W = 128, H = 64;

/* A picture of the whole screen with small golden pieces put at their
   places; rows of a piece are separated by blanks ("#.# .#."). */
struct Piece {
    int x, y;
    std::string art;
};

// Later pieces overwrite earlier ones, and '.' in a piece overwrites too. The writes are not
// bounds-checked, so a piece must fit the grid: the clipped line's piece at (120, 60) is 8 columns
// by 4 rows and ends exactly at column 127, row 63.
std::string picture(const std::vector<Piece> &pieces, char background = '.')
{
    std::vector<std::string> rows(H, std::string(W, background));
    for (const Piece &p : pieces) {
        std::istringstream in(p.art);
        std::string row;
        // Extraction splits at any run of blanks, so a trailing blank in the art adds no row.
        for (int y = p.y; in >> row; y++)
            for (size_t i = 0; i < row.size(); i++)
                rows[y][p.x + i] = row[i];
    }
    std::string out;
    for (const std::string &r : rows)
        out += r + "\n";
    return out;
}

/* The rows where two pictures differ, numbered; empty when they agree. */
std::string differences(const std::string &actual, const std::string &expected)
{
    // The expected picture sets the number of rows compared.
    std::istringstream a(actual), e(expected);
    std::string ra, re, out;
    for (int y = 0; std::getline(e, re); y++) {
        // A failed read can leave the previous row in ra, so it is emptied and a missing row is
        // reported as blank.
        if (!std::getline(a, ra))
            ra.clear();
        if (ra != re)
            out += "row " + std::to_string(y) + "\n  got  " + ra + "\n  want " + re + "\n";
    }
    return out;
}

// Being a macro, it reports a failure at the test's own line and lets the caller append a label
// with <<. The commas in a braced piece list are harmless because they sit inside the parentheses
// of picture(...).
#define EXPECT_SCREEN(expected) EXPECT_EQ(differences(HEADLESS_LcdPicture(), (expected)), "")

class LcdGfx : public ::testing::Test {
protected:
    void SetUp() override
    {
        LCD_Init();
        LCD_Clear(0);
        HEADLESS_Reset();
    }
};

// An empty expected list means the screen must stay blank.
struct ShapeCase {
    const char *name;
    std::function<void()> draw;
    std::vector<Piece> expected;
};

} // namespace

TEST_F(LcdGfx, Shapes)
{
    // Line ends are inclusive: (10, 5) to (0, 5) gives 11 pixels. Swapping the ends must give the
    // same pixels even where the slope falls halfway, as in the gentle line, which takes two
    // columns a row. Dashes begin with the gap, so length 8 with dash 2 is "..##..##". Rectangles
    // take a width and height, and a circle of radius 3 spans 7 pixels. The clipped line reaches x
    // 125 in row 63 and the rest falls below the screen.
    const ShapeCase cases[] = {
        {"gentle line", [] { LCD_DrawLine(0, 0, 4, 2, 1); }, {{0, 0, "##... ..##. ....#"}}},
        {"reversed line", [] { LCD_DrawLine(4, 2, 0, 0, 1); }, {{0, 0, "##... ..##. ....#"}}},
        {"rising line", [] { LCD_DrawLine(4, 0, 0, 2, 1); }, {{0, 0, "....# ..##. ##..."}}},
        {"steep line", [] { LCD_DrawLine(0, 0, 2, 4, 1); }, {{0, 0, "#.. #.. .#. .#. ..#"}}},
        {"steep upwards", [] { LCD_DrawLine(2, 4, 0, 0, 1); }, {{0, 0, "#.. #.. .#. .#. ..#"}}},
        {"diagonal", [] { LCD_DrawLine(3, 0, 0, 3, 1); }, {{0, 0, "...# ..#. .#.. #..."}}},
        {"one point", [] { LCD_DrawLine(5, 5, 5, 5, 1); }, {{5, 5, "#"}}},
        {"long horizontal", [] { LCD_DrawLine(10, 5, 0, 5, 1); }, {{0, 5, "###########"}}},
        {"clipped at the corner", [] { LCD_DrawLine(120, 60, 130, 66, 1); },
         {{120, 60, "#....... .##..... ...##... .....#.."}}},
        {"dashed horizontal", [] { LCD_DrawDashedHLine(0, 0, 8, 2, 1); }, {{0, 0, "..##..##"}}},
        {"dashed vertical", [] { LCD_DrawDashedVLine(0, 0, 5, 1, 1); }, {{0, 0, ". # . # ."}}},
        {"fast lines", [] { LCD_DrawFastHLine(1, 0, 3, 1); LCD_DrawFastVLine(0, 1, 2, 1); }, {{0, 0, ".### #... #..."}}},
        {"rectangle", [] { LCD_DrawRect(0, 0, 5, 3, 1); }, {{0, 0, "##### #...# #####"}}},
        {"filled rectangle", [] { LCD_FillRect(1, 1, 3, 2, 1); }, {{0, 0, "..... .###. .###."}}},
        {"empty rectangle", [] { LCD_FillRect(1, 1, 0, 5, 1); LCD_FillRect(1, 1, 5, 0, 1); }, {}},
        {"rounded rectangle", [] { LCD_DrawRoundRect(0, 0, 12, 8, 3, 1); },
         {{0, 0, "..########.. .#........#. #..........# #..........# "
                 "#..........# #..........# .#........#. ..########.."}}},
        {"filled rounded rectangle", [] { LCD_FillRoundRect(0, 0, 12, 8, 3, 1); },
         {{0, 0, "..########.. .##########. ############ ############ "
                 "############ ############ .##########. ..########.."}}},
        {"circle", [] { LCD_DrawCircle(3, 3, 3, 1); },
         {{0, 0, "..###.. .#...#. #.....# #.....# #.....# .#...#. ..###.."}}},
        {"filled circle", [] { LCD_FillCircle(3, 3, 3, 1); },
         {{0, 0, "..###.. .#####. ####### ####### ####### .#####. ..###.."}}},
        {"circle off the left edge", [] { LCD_DrawCircle(0, 3, 3, 1); },
         {{0, 0, "##.. ..#. ...# ...# ...# ..#. ##.."}}},
        {"triangle", [] { LCD_DrawTriangle(0, 0, 4, 0, 0, 4, 1); }, {{0, 0, "##### #..#. #.#.. ##... #...."}}},
        {"filled triangle", [] { LCD_FillTriangle(0, 0, 6, 0, 3, 3, 1); },
         {{0, 0, "####### .#####. ..###.. ...#..."}}},
        {"filled triangle, any corner order", [] { LCD_FillTriangle(3, 3, 0, 0, 6, 0, 1); },
         {{0, 0, "####### .#####. ..###.. ...#..."}}},
        {"filled triangle pointing up", [] { LCD_FillTriangle(0, 4, 4, 0, 8, 4, 1); },
         {{0, 0, "....#.... ...###... ..#####.. .#######. #########"}}},
        {"flat triangle", [] { LCD_FillTriangle(2, 5, 9, 5, 0, 5, 1); }, {{0, 5, "##########"}}},
    };
    for (const ShapeCase &c : cases) {
        // The shapes only add ink, so without this the previous case would show through.
        LCD_Clear(0);
        c.draw();
        EXPECT_SCREEN(picture(c.expected)) << c.name;
    }
}

TEST_F(LcdGfx, ColourZeroClearsAndEveryOtherColourInks)
{
    LCD_FillRect(0, 0, 4, 2, 0xffff);
    // Both rows are inked by now. Colour 0 opens x 1-2 in row 0, while 0x0001 must leave row 1
    // whole.
    LCD_DrawFastHLine(1, 0, 2, 0);
    LCD_DrawFastHLine(1, 1, 2, 0x0001);
    EXPECT_SCREEN(picture({{0, 0, "#..# ####"}}));
}

TEST_F(LcdGfx, WindowWrapsAtItsRightEdgeInBothDirections)
{
    // The corners are inclusive, so this window is three columns wide: 1 0 1 fills row 1 and 0 1 1
    // fills row 2.
    LCD_DrawStart(2, 1, 4, 2, DRAW_NWSE);
    for (unsigned c : {1, 0, 1, 0, 1, 1})
        LCD_DrawPixel(c);
    LCD_DrawStop();
    // DRAW_SWNE starts at the bottom left and moves up when it wraps: 1 0 goes to row 3, 0 1 to
    // row 2 and 1 1 to row 1.
    LCD_DrawStart(10, 1, 11, 3, DRAW_SWNE);
    for (unsigned c : {1, 0, 0, 1, 1, 1})
        LCD_DrawPixel(c);
    LCD_DrawStop();
    EXPECT_SCREEN(picture({{2, 1, "#.#.....## .##......# ........#."}}));
}

TEST_F(LcdGfx, PixelXYMovesTheLeftEdge)
{
    LCD_DrawStart(0, 0, 3, 5, DRAW_NWSE);
    // The pixels that follow go to (3, 0), (2, 1) and (3, 1). Had the left edge stayed at 0, the
    // last two would be at x 0 and 1.
    LCD_DrawPixelXY(2, 0, 1);
    LCD_DrawPixel(1);
    LCD_DrawPixel(1);
    LCD_DrawPixel(1);
    LCD_DrawStop();
    EXPECT_SCREEN(picture({{0, 0, "..## ..##"}}));
}

TEST_F(LcdGfx, PixelsOffTheScreenStillAdvance)
{
    // The window is four columns wide but only x 126 and 127 are on the screen. Pixels 2 and 3 of
    // a row are drawn nowhere yet still use up their places, so pixel 4 starts row 1 at x 126.
    LCD_DrawStart(126, 0, 129, 1, DRAW_NWSE);
    for (int i = 0; i < 8; i++)
        LCD_DrawPixel(i % 4 == 1 ? 0 : 1);
    LCD_DrawStop();
    EXPECT_SCREEN(picture({{126, 0, "#. #."}}));
}

TEST_F(LcdGfx, UsbLogoIsTheCommittedArtCentred)
{
    std::ifstream in(VELMORA_SOURCE_DIR "/tools/art/usb_logo.txt");
    ASSERT_TRUE(in);
    std::string art, line;
    // Lines starting with ';' are notes in the art file. The rest are joined by blanks, the row
    // separator picture() expects.
    while (std::getline(in, line))
        if (!line.empty() && line[0] != ';')
            art += line + " ";
    LCD_DrawUSBLogo(128, 64);
    const std::string screen = HEADLESS_LcdPicture();
    EXPECT_EQ(screen, picture({{4, 5, art}}));
    /* It fills x 4-122 and y 5-57: the art's border rows are blank, so
       check the window itself by drawing it on an inked screen. */
    LCD_FillRect(0, 0, 128, 64, 1);
    LCD_DrawUSBLogo(128, 64);
    std::string inked = picture({{4, 5, art}}, '#');
    EXPECT_SCREEN(inked);
}

TEST_F(LcdGfx, ButtonPictureTable)
{
    EXPECT_EQ(image_map[DRAW_BTN32_15].file, nullptr);
    EXPECT_EQ(image_map[DRAW_BTN32_15].width, 37);
    EXPECT_EQ(image_map[DRAW_BTN32_15].height, 15);
    for (int i = FILE_BTN96_24; i < IMAGE_COUNT; i++)
        EXPECT_EQ(image_map[i].file, nullptr) << i;
}

/* BMP images */

namespace {

// RGB555_PLAIN carries no colour masks, RGB565 carries three and ARGB1555 a fourth for alpha.
enum Fixture { RGB565, RGB555_PLAIN, ARGB1555 };

// Low byte first, as BMP fields are stored: 0xF800 in 4 bytes becomes 00 F8 00 00.
void put(std::vector<u8> &b, u32 v, int bytes)
{
    for (int i = 0; i < bytes; i++)
        b.push_back(static_cast<u8>(v >> (8 * i)));
}

/* A BMP of the given pixels, listed from the top row down. */
std::vector<u8> bmp(Fixture format, int w, int h, const std::vector<u16> &pixels, u32 height_field = 0)
{
    // The basic header is 40 bytes and each mask adds 4, giving 52 with three and 56 with four.
    // With the 14-byte file header, pixels start at 54, 66 or 70.
    const u32 header = format == RGB555_PLAIN ? 40 : format == RGB565 ? 52 : 56;
    const u32 offset = 14 + header;
    // BMP rows are padded to a multiple of 4 bytes: width 3 needs 6 bytes and takes 8, width 4
    // takes 8 with no padding.
    const u32 stride = (2 * w + 3) & ~3u;
    std::vector<u8> b = {'B', 'M'};
    put(b, offset + stride * h, 4);
    put(b, 0, 4);
    put(b, offset, 4);
    put(b, header, 4);
    put(b, w, 4);
    // Zero means the true height. Another value changes this field alone; the pixel data still has
    // h rows.
    put(b, height_field ? height_field : h, 4);
    put(b, 1, 2);
    put(b, 16, 2);
    // Compression 0 is plain pixels; 3 says that colour masks describe them.
    put(b, format == RGB555_PLAIN ? 0 : 3, 4);
    put(b, stride * h, 4);
    put(b, 2835, 4);
    put(b, 2835, 4);
    put(b, 0, 4); /* colours used */
    put(b, 0, 4); /* important colours */
    if (format == RGB565) {
        put(b, 0xF800, 4), put(b, 0x07E0, 4), put(b, 0x001F, 4);
    } else if (format == ARGB1555) {
        put(b, 0x7C00, 4), put(b, 0x03E0, 4), put(b, 0x001F, 4), put(b, 0x8000, 4);
    }
    // With a positive height the bottom row comes first in the file, while the caller lists the
    // top row first.
    for (int y = h - 1; y >= 0; y--) {
        for (int x = 0; x < w; x++)
            put(b, pixels[y * w + x], 2);
        for (u32 p = 2 * w; p < stride; p++)
            b.push_back(0xEE);
    }
    return b;
}

// The temporary stream closes at the end of the statement, so the file is complete before an LCD
// call opens it. An existing file of that name is replaced.
void write(const char *name, const std::vector<u8> &bytes)
{
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

/* Pixels from a pattern: '#' as ink, '.' as background, in each format. */
std::vector<u16> pattern(const std::string &art, u16 ink, u16 paper)
{
    // Other characters are skipped, so blanks between rows are just for reading. The marks must
    // number width times height, because bmp() indexes the result without a check.
    std::vector<u16> px;
    for (char c : art)
        if (c == '#' || c == '.')
            px.push_back(c == '#' ? ink : paper);
    return px;
}

class LcdImage : public LcdGfx {
protected:
    void SetUp() override
    {
        LcdGfx::SetUp();
    }
    // A member is built before SetUp runs, and googletest makes a new fixture object for each
    // test, so the scratch directory exists before the first write.
    ScratchDir scratch{"bmp"};
};

} // namespace

// 0x8410 and 0x8400 share red 16 and green 32 and differ only in blue, 16 against 0, so blue must
// count in the choice between ink and background.
TEST_F(LcdImage, OpaqueColoursReduceToInkOrBackground)
{
    /* white, light grey and mid grey are background; 0x8400 and black ink */
    write("grey.bmp", bmp(RGB565, 5, 1, {0xFFFF, 0xC618, 0x8410, 0x8400, 0x0000}));
    LCD_DrawImageFromFile(1, 2, "grey.bmp");
    EXPECT_SCREEN(picture({{1, 2, "...##"}}));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(LcdImage, PlainSixteenBitFilesAreOneFiveFiveFive)
{
    /* 0x7FFF is white in 1-5-5-5; taken as 5-6-5 it would be ink */
    write("plain.bmp", bmp(RGB555_PLAIN, 4, 4, pattern("#..# .##. .##. #..#", 0x0000, 0x7FFF)));
    LCD_DrawImageFromFile(0, 0, "plain.bmp");
    EXPECT_SCREEN(picture({{0, 0, "#..# .##. .##. #..#"}}));
}

TEST_F(LcdImage, WindowOfAnOddWidthImage)
{
    write("odd.bmp", bmp(RGB565, 3, 4, pattern("#.. .#. ..# ##.", 0, 0xFFFF)));
    // The arguments after the name are width, height, then the offset into the image. Columns 1-2
    // of rows 1-2 give "#." and ".#"; the second call takes the whole of row 3, "##.".
    LCD_DrawWindowedImageFromFile(10, 10, "odd.bmp", 2, 2, 1, 1);
    LCD_DrawWindowedImageFromFile(20, 10, "odd.bmp", 3, 1, 0, 3);
    EXPECT_SCREEN(picture({{10, 10, "#.........##. .#"}}));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(LcdImage, TransparentPartsLeaveTheScreen)
{
    /* opaque black clears, any other opaque colour inks, clear pixels
       (no top bit) leave what was there; rows end in clear pixels too */
    const u16 ink = 0xFC00, black = 0x8000, clear = 0x7FFF;
    // Black works the other way round here than in an opaque file, where it inks.
    write("alpha.bmp", bmp(ARGB1555, 4, 3, {ink, clear, black, clear,
                                            clear, clear, ink, ink,
                                            black, ink, clear, clear}));
    // On an inked background, clear pixels and ink both leave '#', so the two holes at (4, 0) and
    // (2, 2) are the opaque blacks.
    LCD_FillRect(0, 0, 8, 4, 1);
    LCD_DrawImageFromFile(2, 0, "alpha.bmp");
    EXPECT_SCREEN(picture({{0, 0, "####.### ######## ##.##### ########"}}));
    EXPECT_EQ(LCD_ImageIsTransparent("alpha.bmp"), 1);
    write("opaque.bmp", bmp(RGB565, 4, 3, std::vector<u16>(12, 0)));
    EXPECT_EQ(LCD_ImageIsTransparent("opaque.bmp"), 0);
    EXPECT_EQ(LCD_ImageIsTransparent("missing.bmp"), 0);
}

TEST_F(LcdImage, RowsWiderThanTheBufferAreCut)
{
    /* 600 pixels a row: the first row all ink, the second ink only at the
       very end, off the screen */
    std::vector<u16> px(1200, 0xFFFF);
    for (int x = 0; x < 600; x++)
        px[x] = 0;
    px[1199] = 0;
    write("wide.bmp", bmp(RGB565, 600, 2, px));
    LCD_DrawImageFromFile(0, 0, "wide.bmp");
    // Row 1 must stay blank: neither the cut part of the inked first row nor the ink at x 599 of
    // the second may spill into view.
    EXPECT_SCREEN(picture({{0, 0, std::string(128, '#')}}));
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(LcdImage, DimensionsOfAnImage)
{
    write("size.bmp", bmp(RGB565, 52, 36, std::vector<u16>(52 * 36, 0xFFFF)));
    u16 w = 0, h = 0;
    EXPECT_EQ(LCD_ImageDimensions("size.bmp", &w, &h), 1);
    EXPECT_EQ(w, 52);
    EXPECT_EQ(h, 36);
    // A missing file gives 0 without a message; both lines expected below come from short.bmp.
    EXPECT_EQ(LCD_ImageDimensions("missing.bmp", &w, &h), 0);
    write("short.bmp", {'B', 'M', 0});
    EXPECT_EQ(LCD_ImageDimensions("short.bmp", &w, &h), 0);
    EXPECT_EQ(LCD_ImageIsTransparent("short.bmp"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "DEBUG: LCD_ImageDimensions: Buffer read issue?\n"
                                     "DEBUG: LCD_ImageIsTransparent: Buffer read issue?\n");
}

TEST_F(LcdImage, RefusedFilesSayWhy)
{
    const std::vector<u8> good = bmp(RGB565, 4, 4, std::vector<u16>(16, 0));
    // Copies of a good file, each with one byte changed, so that a single field is wrong.
    std::vector<u8> wrong_sig = good, bpp24 = good, rle = good, masks = good;
    wrong_sig[0] = 'X';
    // The depth field is at byte 28, compression at 30, and the masks begin at 54 with green at
    // 58.
    bpp24[28] = 24;
    rle[30] = 1;
    masks[58] = 0xE1; /* green mask 0x07E1 */
    const std::string read_issue = "DEBUG: LCD_DrawWindowedImageFromFile: Buffer read issue?\n";
    const std::string format = "DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct\n";
    // The short file has its 66 header bytes and 3 of pixels, and is still refused. The top-down
    // one stores height -4. Setting byte 20, the third byte of the width, turns 4 into 65540.
    const struct {
        const char *name;
        std::vector<u8> bytes;
        std::string message;
    } cases[] = {
        {"short header", std::vector<u8>(good.begin(), good.begin() + 69), read_issue},
        {"signature", wrong_sig, read_issue},
        {"depth", bpp24, format},
        {"compression", rle, format},
        {"masks", masks, "DEBUG: LCD_DrawWindowedImageFromFile: BMP Format not correct second check\n"},
        {"top-down", bmp(RGB565, 4, 4, std::vector<u16>(16, 0), static_cast<u32>(-4)), format},
        {"too wide", [] { auto b = bmp(RGB565, 4, 4, std::vector<u16>(16, 0)); b[20] = 1; return b; }(), format},
    };
    for (const auto &c : cases) {
        write("bad.bmp", c.bytes);
        LCD_DrawImageFromFile(0, 0, "bad.bmp");
        EXPECT_EQ(HEADLESS_TakeOutput(), c.message) << c.name;
        // The screen is not cleared between cases. The pixels are black, which would ink, so a
        // file wrongly accepted would show here and in the cases after it.
        EXPECT_SCREEN(picture({})) << c.name;
    }
}

TEST_F(LcdImage, WindowOutOfBounds)
{
    write("img.bmp", bmp(RGB565, 4, 3, std::vector<u16>(12, 0)));
    // The reported bounds are offset plus size: 3 + 2 = 5 columns against the image's 4. The
    // second call fails on height, 1 + 3 = 4 rows against 3.
    LCD_DrawWindowedImageFromFile(0, 0, "img.bmp", 2, 3, 3, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(),
              "DEBUG: LCD_DrawWindowedImageFromFile (img.bmp): Dimensions asked for are out of bounds\n"
              "size: (4 x 3) bounds(5 x 3)\n");
    LCD_DrawWindowedImageFromFile(0, 0, "img.bmp", 4, 3, 0, 1);
    EXPECT_EQ(HEADLESS_TakeOutput(),
              "DEBUG: LCD_DrawWindowedImageFromFile (img.bmp): Dimensions asked for are out of bounds\n"
              "size: (4 x 3) bounds(4 x 4)\n");
    EXPECT_SCREEN(picture({}));
}

TEST_F(LcdImage, MissingImageClearsOnlyAGivenRectangle)
{
    LCD_FillRect(0, 0, 6, 3, 1);
    LCD_DrawImageFromFile(0, 0, "missing.bmp");
    EXPECT_SCREEN(picture({{0, 0, "###### ###### ######"}}));
    // The given rectangle, x 1-3 and y 1-2, is cleared even though there is nothing to draw in it.
    LCD_DrawWindowedImageFromFile(1, 1, "missing.bmp", 3, 2, 0, 0);
    EXPECT_SCREEN(picture({{0, 0, "###### #...## #...##"}}));
    // The whole-image call reports under the windowed function's name too, so both calls log the
    // same line.
    EXPECT_EQ(HEADLESS_TakeOutput(), "DEBUG: LCD_DrawWindowedImageFromFile: Image not found: missing.bmp\n"
                                     "DEBUG: LCD_DrawWindowedImageFromFile: Image not found: missing.bmp\n");
}
