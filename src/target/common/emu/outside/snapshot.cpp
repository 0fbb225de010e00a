/* Snapshots of the LCD picture as PNG files: the window's picture (Gui.image)
   written through libpng into a temporary file that is renamed into place,
   where nothing is or over an earlier picture only. */
#include "target/common/emu/outside/snapshot.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include "misc.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";
/* Room of the path a message quotes (escaped, cut to fit), so that the
   reason after it still fits in a message. */
constexpr int SHOWN_PATH = 80;

/* The first bytes of every PNG file. */
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

/* What stands at a path that is no regular file, in the words of the
   system's own messages. */
struct Kind {
    mode_t type;
    const char *reason;
};
constexpr Kind OTHER_KINDS[] = {
    {S_IFDIR, "Is a directory"},
    {S_IFLNK, "Is a symbolic link"},
    {S_IFIFO, "Is a FIFO"},
    {S_IFCHR, "Is a character device"},
    {S_IFBLK, "Is a block device"},
    {S_IFSOCK, "Is a socket"},
};

/* Why the regular file at path may not be replaced, or nullptr when it
   starts as a PNG picture. */
const char *not_a_picture(const char *path)
{
    const int fd = open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return strerror(errno);
    struct stat st;
    unsigned char head[sizeof PNG_SIGNATURE];
    const bool png = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                     pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head) &&
                     memcmp(head, PNG_SIGNATURE, sizeof head) == 0;
    close(fd);
    return png ? nullptr : "Is not a PNG picture";
}

/* Why the snapshot must not take the place of what is at path, or nullptr
   when it may: where nothing is, over an empty file or over an earlier PNG
   picture. A link counts as what it is, since the rename would replace the
   link and not the file it names. */
const char *refusal(const char *path)
{
    struct stat st;
    if (lstat(path, &st) != 0)
        return nullptr; /* nothing there: making the temporary file tells */
    if (S_ISREG(st.st_mode))
        return st.st_size == 0 ? nullptr : not_a_picture(path);
    for (const Kind &kind : OTHER_KINDS)
        if ((st.st_mode & S_IFMT) == kind.type)
            return kind.reason;
    return "Is not a regular file";
}

int fail(char *message, int len, const char *path, const char *reason)
{
    char shown[SHOWN_PATH];
    tfp_snprintf(message, len, "Couldn't write snapshot %s: %s", MISC_EscapeText(shown, sizeof shown, path), reason);
    return 0;
}

/* Writes the picture to an open file: true, or false with libpng's reason
   in the message. */
bool write_png(FILE *fh, const char *path, char *message, int len)
{
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = IMAGE_WIDTH;
    image.height = IMAGE_HEIGHT;
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_stdio(&image, fh, 0, Gui.image.data(), IMAGE_WIDTH * 3, nullptr))
        return true;
    image.message[sizeof image.message - 1] = '\0';
    fail(message, len, path, image.message);
    png_image_free(&image);
    return false;
}

} // namespace

int EMU_SaveSnapshot(const char *path, char *message, int len)
{
    char temp[PATH_MAX];
    if (!path[0])
        return fail(message, len, path, "no file name");
    if (strlen(path) + sizeof TEMP_SUFFIX > sizeof temp)
        return fail(message, len, path, "the path is too long");
    tfp_snprintf(temp, sizeof temp, "%s%s", path, TEMP_SUFFIX);
    if (const char *reason = refusal(path))
        return fail(message, len, path, reason);

    FILE *fh = FS_OpenReplacement(temp, path);
    if (!fh)
        return fail(message, len, path, strerror(errno));
    if (!write_png(fh, path, message, len)) {
        fclose(fh);
        remove(temp);
        return 0;
    }
    if (const int err = EMU_FinishReplacement(fh, temp, path))
        return fail(message, len, path, strerror(err));
    return 1;
}
