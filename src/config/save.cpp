/* Safe replacement of a configuration file: temporary file, write, flush,
   sync, close, rename over the old file, and a sync of the folder. */
#include "config/save.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "config/lang_switch.h"
#include "target.h"

namespace {

constexpr const char TEMP_SUFFIX[] = ".tmp";

/* The folder of path ("." when it names none) into dir; false when it
   does not fit. */
bool folder_of(const char *path, char *dir, int len)
{
    const char *slash = strrchr(path, '/');
    if (!slash)
        return tfp_snprintf(dir, len, "%s", ".") == 1;
    const int n = static_cast<int>(slash - path);
    if (n + 1 > len)
        return false;
    memcpy(dir, path, n ? n : 1); /* a path "/x" lies in "/" */
    dir[n ? n : 1] = '\0';
    return true;
}

/* Makes the folder's entries (the renamed file) last. */
bool sync_folder(const char *dir)
{
    const int fd = open(dir, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

} // namespace

int CONFIG_SaveFile(const char *path, file_writer write, void *data)
{
    char temp[SAVE_MAX_PATH + sizeof TEMP_SUFFIX];
    char dir[SAVE_MAX_PATH];
    if (static_cast<int>(strlen(path)) > SAVE_MAX_PATH || !folder_of(path, dir, sizeof dir))
        return SAVE_NOT_OPENED;
    tfp_snprintf(temp, sizeof temp, "%s%s", path, TEMP_SUFFIX);
    FILE *fh = FS_OpenReplacement(temp, path);
    if (!fh)
        return SAVE_NOT_OPENED;
    CONFIG_EnableLanguage(0);
    bool ok = write(fh, data);
    CONFIG_EnableLanguage(1);
    ok = fflush(fh) == 0 && ok;
    ok = fsync(fileno(fh)) == 0 && ok;
    ok = fclose(fh) == 0 && ok;
    if (!ok || rename(temp, path) != 0) {
        remove(temp);
        return SAVE_FAILED;
    }
    return sync_folder(dir) ? SAVE_OK : SAVE_FAILED;
}
