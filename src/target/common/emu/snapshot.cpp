/* Snapshots of the LCD picture as PNG files: the window's picture (Gui.image)
   written through libpng into a temporary file that is renamed into place. */
#include "target/common/emu/snapshot.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <png.h>

#include "misc.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"

namespace {

constexpr char TEMP_SUFFIX[] = ".tmp";
/* Room of the path a message quotes (escaped, cut to fit), so that the
   reason after it still fits in a message. */
constexpr int SHOWN_PATH = 80;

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

    FILE *fh = fopen(temp, "wb");
    if (!fh)
        return fail(message, len, path, strerror(errno));
    if (!write_png(fh, path, message, len)) {
        fclose(fh);
        remove(temp);
        return 0;
    }
    if (fflush(fh) != 0 || ferror(fh)) {
        const int err = errno;
        fclose(fh);
        remove(temp);
        return fail(message, len, path, strerror(err));
    }
    if (fclose(fh) != 0 || rename(temp, path) != 0) {
        const int err = errno;
        remove(temp);
        return fail(message, len, path, strerror(err));
    }
    return 1;
}
