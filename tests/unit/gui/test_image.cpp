/* Image widgets: the picture in its cleared frame, the selection outline,
   frames cut at the screen's edge, and changing or replacing the picture. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"
#include "misc.h"

namespace {

constexpr const char *PLANE = "modelico/plane.bmp";  /* 52 x 36 */
constexpr const char *TOGGLE = "media/toggle0.bmp";  /* 64 x 11 */

// One call of the press callback, kept in the order the calls came in.
struct Press {
    guiObject_t *obj;
    s8 type;
};
// Kept at file level because the images are created with a null callback argument, so on_press has
// no way to reach the fixture. SetUp empties it, or calls from an earlier test would count in the
// next.
std::vector<Press> presses;

void on_press(guiObject_t *obj, s8 press_type, const void *)
{
    presses.push_back({obj, press_type});
}

class ImageTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The copy goes to a path relative to the current directory. With the recursive option
        // alone, an existing target file is an error that throws, so the directory must not
        // already hold these files when a test starts.
        std::filesystem::copy(VELMORA_SOURCE_DIR "/filesystem/zere10/modelico", "modelico",
                              std::filesystem::copy_options::recursive);
        presses.clear();
    }

    /* A block of the picture, row by row. */
    static std::string block(const std::string &pic, int x, int y, int w, int h)
    {
        std::string out;
        // A row takes 129 characters, 128 pixels and the line end, so pixel x of row y is at y *
        // 129 + x; row 36 starts at 4644. Each cut row gets its own line end, which lets blocks
        // from different places be compared as strings.
        for (int row = y; row < y + h; row++)
            out += pic.substr(static_cast<size_t>(row) * 129 + x, w) + "\n";
        return out;
    }

    // Checks the half-open ranges x to x + w and y to y + h and stops at the first pixel that
    // differs. An empty area gives true.
    static bool all(const std::string &pic, int x, int y, int w, int h, bool on)
    {
        for (int row = y; row < y + h; row++)
            for (int col = x; col < x + w; col++)
                if (lit(pic, col, row) != on)
                    return false;
        return true;
    }

    // Lights the whole screen first, so that a pixel the widget clears can be told from one it
    // never touched.
    static void ink_everywhere() { LCD_FillRect(0, 0, 128, 64, 1); }

    guiImage image = {}, other = {};
};

TEST_F(ImageTest, CreatingStoresThePathCrcAndIsSelectableOnlyWithACallback)
{
    GUI_CreateImageOffset(&image, 3, 4, 20, 10, 5, 6, PLANE, nullptr, nullptr);
    EXPECT_EQ(image.header.Type, Image);
    EXPECT_EQ(image.header.flags & (OBJ_SELECTABLE | OBJ_TRANSPARENT), 0);
    // The CRC is taken over the text of the path, without its terminating zero, and not over the
    // contents of the file.
    EXPECT_EQ(image.crc, Crc(PLANE, static_cast<u32>(strlen(PLANE))));
    EXPECT_EQ(image.x_off, 5);
    EXPECT_EQ(image.y_off, 6);
    GUI_CreateImageOffset(&other, 3, 4, 20, 10, 0, 0, PLANE, on_press, nullptr);
    EXPECT_EQ(other.header.flags & OBJ_SELECTABLE, OBJ_SELECTABLE);
}

TEST_F(ImageTest, PicturesAndTheSelectionOutlineMatchTheirPicture)
{
    GUI_CreateImageOffset(&image, 6, 6, 52, 36, 0, 0, PLANE, on_press, nullptr);
    GUI_CreateImage(&other, 62, 10, 64, 11, TOGGLE);
    GUI_SetSelected(&image.header);
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/image.txt"));
}

TEST_F(ImageTest, TheFrameIsCutAtTheScreenEdge)
{
    /* the look of a selected image away from the edges */
    GUI_CreateImageOffset(&image, 10, 10, 52, 36, 0, 0, PLANE, on_press, nullptr);
    GUI_SetSelected(&image.header);
    GUI_RefreshScreen();
    // 53 x 37 is the 52 x 36 picture plus the outline's column on the right and row at the bottom.
    // Those are the parts that still fit when the image lies at (0, 0), so the two blocks can be
    // compared directly.
    const std::string away = block(HEADLESS_LcdPicture(), 10, 10, 53, 37);

    /* at (0, 0) over ink: cleared from 0, the outline only on the right and at the bottom */
    reset_gui();
    ink_everywhere();
    GUI_CreateImageOffset(&image, 0, 0, 52, 36, 0, 0, PLANE, on_press, nullptr);
    GUI_SetSelected(&image.header);
    GUI_RefreshScreen();
    const std::string pic = HEADLESS_LcdPicture();
    EXPECT_EQ(block(pic, 0, 0, 53, 37), away);
    // Column 53 and row 37 together form the L just outside the 53 x 37 block; both must keep
    // their ink.
    EXPECT_TRUE(all(pic, 53, 0, 1, 38, true)) << "ink beyond the frame stays";
    EXPECT_TRUE(all(pic, 0, 37, 54, 1, true));

    /* unselected at the bottom-right corner: the frame's clear stops at the screen */
    reset_gui();
    ink_everywhere();
    // 64 + 64 = 128 and 53 + 11 = 64, so the picture ends on the last column and row, and the
    // right and bottom sides of its frame would fall off the screen.
    GUI_CreateImage(&image, 64, 53, 64, 11, TOGGLE);
    GUI_RefreshScreen();
    const std::string corner = HEADLESS_LcdPicture();
    EXPECT_TRUE(all(corner, 63, 52, 65, 1, false)) << "the frame row above";
    EXPECT_TRUE(all(corner, 63, 52, 1, 12, false)) << "the frame column to the left";
    // This area and the next one cover each pixel outside the frame: rows 0-51 in full, then
    // columns 0-62 of rows 52-63.
    EXPECT_TRUE(all(corner, 0, 0, 128, 52, true)) << "nothing else cleared";
    EXPECT_TRUE(all(corner, 0, 52, 63, 12, true));
}

struct ChangeCase {
    const char *name;
    // True writes the new path into the buffer the image was created with, false into a second
    // buffer at another address.
    bool same_pointer;
    const char *path;  /* the text of the new path */
    u16 x_off, y_off;
    bool dirty;
};

TEST_F(ImageTest, ChangingToTheSameFileAndOffsetsDoesNothing)
{
    const ChangeCase cases[] = {
        {"same path and offsets", true, TOGGLE, 0, 0, false},
        {"another x offset", true, TOGGLE, 1, 0, true},
        {"another y offset", true, TOGGLE, 0, 2, true},
        {"the same text at another place", false, TOGGLE, 0, 0, true},
        {"the same buffer holding another path", true, "media/toggle1.bmp", 0, 0, true},
    };
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        char path[40], copy[40];
        strcpy(path, TOGGLE);
        strcpy(copy, TOGGLE);
        GUI_CreateImage(&image, 10, 10, 40, 11, path);
        GUI_RefreshScreen();
        // The image must be clean here, or the check after the change could not tell what marked
        // it.
        ASSERT_FALSE(GUI_ObjectNeedsRedraw(&image.header));
        char *file = c.same_pointer ? path : copy;
        // The image holds only the pointer, so overwriting its buffer changes the path behind its
        // back. In the last case pointer and offsets stay equal and the CRC alone shows the
        // change; in the case before it the CRC is equal and the pointer differs.
        strcpy(file, c.path);
        GUI_ChangeImage(&image, file, c.x_off, c.y_off);
        EXPECT_EQ(GUI_ObjectNeedsRedraw(&image.header), c.dirty);
        EXPECT_EQ(image.file, file);
        EXPECT_EQ(image.crc, Crc(c.path, static_cast<u32>(strlen(c.path))));
        EXPECT_EQ(image.x_off, c.x_off);
        EXPECT_EQ(image.header.box.width, 40) << "a change keeps the box";
    }
}

TEST_F(ImageTest, ReplacingTakesTheNewSizeAndClearsWhatTheOldPictureCovered)
{
    ink_everywhere();
    // The picture covers columns 10-61 and rows 5-40, its frame columns 9-62 and rows 4-41. After
    // the replacement by 64 x 11 the frame covers columns 9-74 and rows 4-16, which leaves rows
    // 17-41 of the old one to be cleared.
    GUI_CreateImage(&image, 10, 5, 52, 36, PLANE);
    GUI_RefreshScreen();
    /* lower and wider: the old picture and frame below the new frame are cleared */
    GUI_ReplaceImage(&image, TOGGLE, 0, 0);
    EXPECT_EQ(image.header.box.width, 64);
    EXPECT_EQ(image.header.box.height, 11);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&image.header));
    GUI_RefreshScreen();
    std::string pic = HEADLESS_LcdPicture();
    EXPECT_TRUE(all(pic, 9, 17, 54, 25, false)) << "rows 17-41 under the new frame";
    EXPECT_TRUE(all(pic, 9, 42, 54, 1, true)) << "below the old frame";
    EXPECT_TRUE(all(pic, 75, 4, 1, 13, true)) << "right of the new frame";

    /* narrower and taller: the strip to the right goes */
    ink_everywhere();
    // The ink has just covered the image, so it is marked and drawn again; the replacement then
    // starts from a screen that really shows the old picture.
    GUI_Redraw(&image.header);
    GUI_RefreshScreen();
    GUI_ReplaceImage(&image, PLANE, 0, 0);
    EXPECT_EQ(image.header.box.width, 52);
    EXPECT_EQ(image.header.box.height, 36);
    GUI_RefreshScreen();
    pic = HEADLESS_LcdPicture();
    EXPECT_TRUE(all(pic, 63, 4, 12, 13, false)) << "columns 63-74 of the old frame";
    EXPECT_TRUE(all(pic, 75, 4, 1, 13, true));
    EXPECT_TRUE(all(pic, 9, 42, 54, 1, true)) << "below the new frame";

    /* the same picture again changes nothing */
    GUI_ReplaceImage(&image, PLANE, 0, 0);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&image.header));
}

TEST_F(ImageTest, TransparencyFollowsTheFile)
{
    /* the same picture with the 1-5-5-5 masks that mark a transparent image */
    std::string bytes = read_file(TOGGLE);
    const u32 masks[4] = {0x7C00, 0x03E0, 0x001F, 0x8000};
    // A BMP file header is 14 bytes and the basic info header 40, so the colour masks start at
    // byte 54. The copy overwrites bytes 54-69 in place and the size of the file stays the same.
    memcpy(&bytes[54], masks, sizeof masks);
    write_file("alpha.bmp", bytes);
    ASSERT_EQ(LCD_ImageIsTransparent("alpha.bmp"), 1);

    GUI_CreateImage(&image, 0, 0, 64, 11, "alpha.bmp");
    EXPECT_EQ(image.header.flags & OBJ_TRANSPARENT, OBJ_TRANSPARENT);
    // The flag has to be worked out again on a change and on a replacement, not just at creation,
    // so it is turned off and on once more through the two calls.
    GUI_ChangeImage(&image, TOGGLE, 0, 0);
    EXPECT_EQ(image.header.flags & OBJ_TRANSPARENT, 0);
    GUI_ReplaceImage(&image, "alpha.bmp", 0, 0);
    EXPECT_EQ(image.header.flags & OBJ_TRANSPARENT, OBJ_TRANSPARENT);
}

TEST_F(ImageTest, AMissingFileLeavesTheClearedFrame)
{
    ink_everywhere();
    GUI_CreateImage(&image, 20, 20, 30, 10, "media/none.bmp");
    GUI_RefreshScreen();
    const std::string pic = HEADLESS_LcdPicture();
    EXPECT_TRUE(all(pic, 19, 19, 32, 12, false));
    // The 30 x 10 box with one pixel around it makes 32 x 12 = 384 dark pixels, leaving 8192 - 384
    // = 7808 lit.
    EXPECT_EQ(lit_count(pic), 128 * 64 - 32 * 12);
    EXPECT_NE(HEADLESS_TakeOutput().find("media/none.bmp"), std::string::npos);
}

TEST_F(ImageTest, EnterPressesAndReleasesASelectedImage)
{
    GUI_HandleButtons(1);
    GUI_CreateImageOffset(&image, 10, 10, 52, 36, 0, 0, PLANE, on_press, nullptr);
    GUI_CreateImage(&other, 70, 10, 40, 11, TOGGLE);
    tap(BUT_DOWN);
    ASSERT_EQ(objSELECTED, &image.header);
    down(BUT_ENTER);
    // An assertion that ends the test, because the next lines read presses[0].
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].obj, &image.header);
    EXPECT_EQ(presses[0].type, PRESS_DOWN);
    up(BUT_ENTER);
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(presses[1].type, PRESS_RELEASE);
    tap(BUT_DOWN);
    EXPECT_EQ(objSELECTED, &image.header) << "an image without a callback is not selectable";
}

} // namespace
