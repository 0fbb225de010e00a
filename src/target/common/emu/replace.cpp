/* Files that take another file's place by a rename: the temporary file
   beside it, made afresh, with the mode, owner and group of the old one,
   and its rename over the old file once it is written whole. */
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "target.h"
#include "target/common/emu/emu.h"

namespace {

/* Removes what an interrupted replacement left under the temporary name: a
   regular file, or a link (the link itself, never what it names). Anything
   else there is not this program's and stays; the temporary file then
   cannot be made. */
bool clear_temp(const char *temp)
{
    struct stat st;
    if (lstat(temp, &st) != 0)
        return errno == ENOENT;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return false;
    }
    return unlink(temp) == 0 || errno == ENOENT;
}

/* The owner and group of the old file where the process may set them (root
   both, anyone else at most a group of its own), then its mode: a change of
   owner clears the set-id bits. Where one cannot be set the file stays the
   process's own, or keeps the private mode it was made with. */
void take_attributes(int fd, const struct stat &old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        /* not permitted: the process stays the owner */
    }
    if (fchmod(fd, old.st_mode & 07777) != 0) {
        /* a filesystem without modes: mode 0600 stays */
    }
}

} // namespace

FILE *FS_OpenReplacement(const char *temp, const char *path)
{
    struct stat old;
    const bool replaces = stat(path, &old) == 0;
    if (!replaces && errno != ENOENT)
        return nullptr;
    if (!clear_temp(temp))
        return nullptr;
    /* Private until it has the old file's owner and mode, so that nobody
       the old file kept out opens it meanwhile. */
    const int fd = open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, replaces ? 0600 : 0666);
    if (fd < 0)
        return nullptr;
    if (replaces)
        take_attributes(fd, old);
    FILE *fh = fdopen(fd, "w");
    if (!fh) {
        const int err = errno;
        close(fd);
        unlink(temp);
        errno = err;
    }
    return fh;
}

int EMU_FinishReplacement(FILE *fh, const char *temp, const char *path)
{
    if (fflush(fh) != 0 || ferror(fh)) {
        const int err = errno;
        fclose(fh);
        remove(temp);
        return err ? err : EIO;
    }
    if (fclose(fh) != 0 || rename(temp, path) != 0) {
        const int err = errno;
        remove(temp);
        return err ? err : EIO;
    }
    return 0;
}
