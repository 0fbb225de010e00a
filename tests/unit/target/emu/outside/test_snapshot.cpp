/* LCD snapshots: the PNG file read back with libpng holds the window's
   picture pixel for pixel, and a path that cannot be written says so. */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headless.h"
#include "png_file.h"
#include "saved_globals.h"
#include "scratch.h"
#include "screen/lcd_gfx.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/outside/snapshot.h"

namespace {

// Follows symbolic links, so a link whose target is missing counts as absent here. Checks that
// must see the link itself use node_at.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

/* The first bytes of every PNG file. */
const std::string PNG_SIGNATURE = "\x89PNG\r\n\x1a\n";

/* What lies at a path: its kind, its node and its bytes. */
struct Node {
    bool present = false;
    // Holds the file type bits as well as the permissions, so a FIFO turned into a regular file
    // compares unequal.
    mode_t mode = 0;
    ino_t ino = 0;
    dev_t rdev = 0;
    std::string bytes;
    bool operator==(const Node &) const = default;
};

// Uses lstat, so a link is described as a link and not by its target. If lstat fails the node
// keeps its defaults, and two absent paths therefore compare equal.
Node node_at(const std::string &path)
{
    Node n;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return n;
    n.present = true;
    n.mode = st.st_mode;
    n.ino = st.st_ino;
    n.rdev = st.st_rdev;
    // Only regular files are read: opening a FIFO for reading would block until some writer opened
    // it.
    if (S_ISREG(st.st_mode))
        n.bytes = read_file(path);
    return n;
}

class Snapshot : public GlobalsTest {
protected:
    ScratchDir scratch{"snapshot"};
    // The shapes are not symmetric and reach the edges: the line covers x 0 to 127 on row 63 and
    // the single pixel sits at the far end of row 0.
    void SetUp() override
    {
        LCD_Clear(0);
        LCD_FillRect(3, 10, 20, 5, 1);
        LCD_DrawCircle(64, 32, 20, 1);
        LCD_DrawFastHLine(0, 63, 128, 1);
        LCD_DrawPixelXY(127, 0, 1);
    }
    char message[160] = "";
};

TEST_F(Snapshot, HoldsThePictureAsAn8BitRgbPng)
{
    ASSERT_EQ(EMU_SaveSnapshot("screen.png", message, sizeof message), 1) << message;
    // The picture goes through a sibling named path plus ".tmp", which must be gone once the call
    // has succeeded.
    EXPECT_FALSE(exists("screen.png.tmp"));

    const std::string file = read_file("screen.png");
    // Guards the fixed offsets below. The signature takes 8 bytes and the chunk length 4, so the
    // type stands at 12 and its data at 16; width and height take 8 more, which puts the bit depth
    // at 24 and the colour type at 25.
    ASSERT_GT(file.size(), 26u);
    EXPECT_EQ(file.compare(12, 4, "IHDR"), 0);
    EXPECT_EQ(file[24], 8) << "bit depth";
    EXPECT_EQ(file[25], 2) << "colour type RGB";

    const PngFile png = read_png("screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, static_cast<png_uint_32>(IMAGE_WIDTH));
    EXPECT_EQ(png.height, static_cast<png_uint_32>(IMAGE_HEIGHT));
    EXPECT_EQ(png.format, static_cast<png_uint_32>(PNG_FORMAT_RGB));
    // Must stop the test on a mismatch, because the three-iterator std::equal reads as many bytes
    // from Gui.image as png.pixels holds.
    ASSERT_EQ(png.pixels.size(), Gui.image.size());
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    const std::string picture = HEADLESS_LcdPicture();
    EXPECT_EQ(HEADLESS_PictureOf(png.pixels.data()), picture);
    // Two blank pictures would also compare equal, so at least one drawn pixel is required.
    EXPECT_NE(picture.find('#'), std::string::npos);
    EXPECT_EQ(picture.find('?'), std::string::npos);
}

TEST_F(Snapshot, ReplacesAnEarlierFileWhole)
{
    // The signature alone makes this count as an earlier picture; the rest is filler. It is far
    // longer than the new file, so bytes left over from it would show in the size check at the
    // end.
    write_file("screen.png", PNG_SIGNATURE + std::string(200000, 'x'));
    ASSERT_EQ(EMU_SaveSnapshot("screen.png", message, sizeof message), 1) << message;
    const PngFile png = read_png("screen.png");
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    EXPECT_LT(read_file("screen.png").size(), 200000u);
}

TEST_F(Snapshot, APathThatCannotBeWrittenGivesOneMessageAndLeavesNoFile)
{
    ASSERT_EQ(mkdir("taken.png", 0755), 0);
    // A directory sits on the temporary name, so busy.png itself could be replaced but its
    // temporary file cannot be opened. The expected message still names busy.png.
    ASSERT_EQ(mkdir("busy.png.tmp", 0755), 0);
    write_file("busy.png", PNG_SIGNATURE + "old");
    struct Case {
        const char *path;
        const char *message;
    };
    // Expected texts are complete, with the system's error wording. The control byte 0x01 must
    // come out as the four visible characters \x01; in the path literal the escape ends before the
    // n, which is no hex digit.
    const Case cases[] = {
        {"missing/screen.png", "Couldn't write snapshot missing/screen.png: No such file or directory"},
        {"taken.png", "Couldn't write snapshot taken.png: Is a directory"},
        {"busy.png", "Couldn't write snapshot busy.png: Is a directory"},
        {"", "Couldn't write snapshot : no file name"},
        {"bad\x01name/x.png", "Couldn't write snapshot bad\\x01name/x.png: No such file or directory"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared each round so that the text of the previous case cannot satisfy the comparison.
        message[0] = '\0';
        EXPECT_EQ(EMU_SaveSnapshot(c.path, message, sizeof message), 0);
        EXPECT_STREQ(message, c.message);
    }
    EXPECT_FALSE(exists("taken.png.tmp"));
    EXPECT_EQ(read_file("busy.png"), PNG_SIGNATURE + "old");
    // The path is far longer than the 160-byte message buffer, so the message cannot quote it
    // whole, yet the reason after it must still be there.
    const std::string long_path(5000, 'a');
    EXPECT_EQ(EMU_SaveSnapshot(long_path.c_str(), message, sizeof message), 0);
    EXPECT_NE(std::string(message).find(": the path is too long"), std::string::npos) << message;
    EXPECT_EQ(std::string(message).find('\n'), std::string::npos);
}

/* A snapshot is written only where nothing is, or over an empty file or an
   earlier PNG picture; a FIFO, a device, a link or any other file stays as
   it was, and the snapshot says why in one message. */
TEST_F(Snapshot, WritesOnlyWhereNothingOrAnEarlierPictureIs)
{
    write_file("model1.ini", "name=Heli\n");
    write_file("picture.png", PNG_SIGNATURE + "old");
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    // The target is a picture that could be overwritten, so a call that followed the link would
    // succeed. The refusal has to come from the link itself.
    ASSERT_EQ(symlink("picture.png", "link.png"), 0);
    ASSERT_EQ(symlink("/dev/null", "null.png"), 0);
    ASSERT_EQ(symlink("nowhere.png", "dangling.png"), 0);
    struct Case {
        const char *path;
        const char *reason;
    };
    std::vector<Case> cases = {
        {"fifo.png", "Is a FIFO"},
        {"model1.ini", "Is not a PNG picture"},
        {"link.png", "Is a symbolic link"},
        {"null.png", "Is a symbolic link"},
        {"dangling.png", "Is a symbolic link"},
    };
    // Making a device node needs privileges, so that case joins the table only when the tests run
    // as root.
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(mknod("null", S_IFCHR | 0666, makedev(1, 3)), 0); /* a node of the null device */
        cases.push_back({"null", "Is a character device"});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        // Taken before the call and compared after it, inode and device number included, so a file
        // replaced by a like one is noticed too.
        const Node before = node_at(c.path);
        message[0] = '\0';
        EXPECT_EQ(EMU_SaveSnapshot(c.path, message, sizeof message), 0);
        EXPECT_EQ(std::string(message), std::string("Couldn't write snapshot ") + c.path + ": " + c.reason);
        EXPECT_TRUE(node_at(c.path) == before) << "left as it was";
        EXPECT_FALSE(node_at(std::string(c.path) + ".tmp").present);
    }
    EXPECT_EQ(read_file("picture.png"), PNG_SIGNATURE + "old");
    // Writing through the dangling link would have created its target.
    EXPECT_FALSE(node_at("nowhere.png").present);
    /* the device itself, once a node of it in the scratch folder was kept */
    if (root && !HasFailure()) {
        message[0] = '\0';
        EXPECT_EQ(EMU_SaveSnapshot("/dev/null", message, sizeof message), 0);
        EXPECT_STREQ(message, "Couldn't write snapshot /dev/null: Is a character device");
        // As root a wrong replacement would turn the system's null device into a plain file, so
        // its type and its device number 1, 3 are checked as well.
        struct stat st;
        ASSERT_EQ(lstat("/dev/null", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
    }
}

/* Over an empty file or an earlier picture the snapshot takes the old
   file's mode (and, as root, its owner and group); a new file gets the
   mode the umask leaves. */
TEST_F(Snapshot, ReplacesAnEmptyFileOrAnEarlierPictureKeepingItsMode)
{
    write_file("empty.png", "");
    ASSERT_EQ(chmod("empty.png", 0600), 0);
    ASSERT_EQ(EMU_SaveSnapshot("old.png", message, sizeof message), 1) << message;
    ASSERT_EQ(chmod("old.png", 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        // Gives the old file an owner other than the running user, otherwise a kept owner could
        // not be told from a new one.
        ASSERT_EQ(chown("old.png", 4321, 4322), 0);
    }
    LCD_FillRect(100, 40, 10, 10, 1); /* a picture other than the old one */
    // With this umask a file created with 0666 ends up as 0640, the mode expected of new.png. The
    // 0600 of empty.png cannot come from the umask and has to be copied from the old file.
    const mode_t old_umask = umask(027);
    struct Case {
        const char *path;
        mode_t mode;
        bool keeps_owner;
    };
    const Case cases[] = {
        {"empty.png", 0600, false},
        {"old.png", 0640, root},
        {"new.png", 0640, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_EQ(EMU_SaveSnapshot(c.path, message, sizeof message), 1) << message;
        const PngFile png = read_png(c.path);
        ASSERT_TRUE(png.ok);
        EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
        struct stat st;
        ASSERT_EQ(lstat(c.path, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // The mask drops the file type and keeps the permissions with the set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.keeps_owner ? 4321u : geteuid());
        EXPECT_FALSE(node_at(std::string(c.path) + ".tmp").present);
    }
    umask(old_umask);
}

} // namespace
