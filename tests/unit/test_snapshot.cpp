/* LCD snapshots: the PNG file read back with libpng holds the window's
   picture pixel for pixel, and a path that cannot be written says so. */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "headless.h"
#include "png_file.h"
#include "saved_globals.h"
#include "scratch.h"
#include "screen/lcd_gfx.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/snapshot.h"

namespace {

bool exists(const std::string &path)
{
    // A directory counts as existing too, and so does anything else stat can reach.
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Each test starts from the same drawing in its own scratch directory, so the relative file names
// used below don't meet files of other tests.
class Snapshot : public GlobalsTest {
protected:
    ScratchDir scratch{"snapshot"};
    void SetUp() override
    {
        LCD_Clear(0);
        LCD_FillRect(3, 10, 20, 5, 1);
        LCD_DrawCircle(64, 32, 20, 1);
        // The bottom row and the top right corner pixel put marks on the picture's edges, where a
        // wrong width or row order would show.
        LCD_DrawFastHLine(0, 63, 128, 1);
        LCD_DrawPixelXY(127, 0, 1);
    }
    char message[160] = "";
};

TEST_F(Snapshot, HoldsThePictureAsAn8BitRgbPng)
{
    ASSERT_EQ(EMU_SaveSnapshot("screen.png", message, sizeof message), 1) << message;
    EXPECT_FALSE(exists("screen.png.tmp"));

    const std::string file = read_file("screen.png");
    ASSERT_GT(file.size(), 26u);
    // A PNG has an 8 byte signature and a 4 byte length before the first chunk name, so IHDR is at
    // 12. Its width and height fill 16 to 23, which puts the bit depth at 24 and the colour type
    // at 25.
    EXPECT_EQ(file.compare(12, 4, "IHDR"), 0);
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 2) << "colour type RGB";

    const PngFile png = read_png("screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, static_cast<png_uint_32>(IMAGE_WIDTH));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(IMAGE_HEIGHT));
    EXPECT_EQ(png.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
    // The comparison below runs over the file's pixels alone, so the sizes must agree first.
    ASSERT_EQ(png.pixels.size(), Gui.image.size());
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    const std::string picture = HEADLESS_LcdPicture();
    EXPECT_EQ(HEADLESS_PictureOf(png.pixels.data()), picture);
    // Two blank pictures would also be equal; this shows that something was drawn.
    EXPECT_NE(picture.find('#'), std::string::npos);
    EXPECT_EQ(picture.find('?'), std::string::npos);
}

TEST_F(Snapshot, ReplacesAnEarlierFileWhole)
{
    // The old file is longer than the new one, so a tail left behind would show in the size check.
    write_file("screen.png", std::string(200000, 'x'));
    ASSERT_EQ(EMU_SaveSnapshot("screen.png", message, sizeof message), 1) << message;
    const PngFile png = read_png("screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    EXPECT_LT(read_file("screen.png").size(), 200000u);
}

TEST_F(Snapshot, APathThatCannotBeWrittenGivesOneMessageAndLeavesNoFile)
{
    // The two directories fail at different steps: taken.png blocks the final name, busy.png.tmp
    // the temporary one.
    ASSERT_EQ(mkdir("taken.png", 0755), 0);
    ASSERT_EQ(mkdir("busy.png.tmp", 0755), 0);
    write_file("busy.png", "old");
    struct Case {
        const char *path;
        const char *message;
    };
    const Case cases[] = {
        {"missing/screen.png", "Couldn't write snapshot missing/screen.png: No such file or directory"},
        {"taken.png", "Couldn't write snapshot taken.png: Is a directory"},
        {"busy.png", "Couldn't write snapshot busy.png: Is a directory"},
        {"", "Couldn't write snapshot : no file name"},
        {"bad\x01name/x.png", "Couldn't write snapshot bad\\x01name/x.png: No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared so that the text of the case before can't pass for this one.
        message[0] = '\0';
        EXPECT_EQ(EMU_SaveSnapshot(c.path, message, sizeof message), 0);
        EXPECT_STREQ(message, c.message);
    }
    // The temporary file of a failed save is removed, and an earlier picture stays as it was.
    EXPECT_FALSE(exists("taken.png.tmp"));
    EXPECT_EQ(read_file("busy.png"), "old");
    // The path is far longer than the message buffer, yet the reason at the end must still fit.
    const std::string long_path(5000, 'a');
    EXPECT_EQ(EMU_SaveSnapshot(long_path.c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find(": the path is too long"), std::string::npos) << message;
    EXPECT_EQ(std::string(message).find('\n'), std::string::npos);
}

} // namespace
