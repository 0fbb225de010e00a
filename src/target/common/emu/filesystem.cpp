/* The desktop's filesystem: the root the handset's files live in, locked
   against a second copy of the program, its listing and the file clearing. */
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "misc.h"
#include "target.h"
#include "target/common/emu/emu.h"

namespace {
DIR *dh;
int root_fd = -1;  /* the locked filesystem root */
char root[PATH_MAX] = "filesystem/zere10";

void lock_root(void);

void print_root_in_use(const char *where)
{
    tfp_printf("Filesystem root %s is in use by another copy of the program\n", where);
}
void (*report_root_in_use)(const char *where) = print_root_in_use;
}

void EMU_SetRootInUseReport(void (*report)(const char *where))
{
    report_root_in_use = report ? report : print_root_in_use;
}

int EMU_SetRoot(const char *path)
{
    if (!path || !path[0])
        path = EMU_DEFAULT_ROOT;
    if (strlen(path) >= sizeof root)
        return 0;
    memcpy(root, path, strlen(path) + 1);
    return 1;
}

int FS_Mount(void *, const char *)
{
    if (chdir(root) != 0)
        return 0;
    lock_root();
    return 1;
}

int FS_OpenDir(const char *path)
{
    if (dh)
        closedir(dh);
    dh = opendir(path);
    return dh != nullptr;
}

/* Names longer than the handset's 12 characters are cut. */
int FS_ReadDir(char *path)
{
    if (!dh)
        return 0;
    const struct dirent *entry = readdir(dh);
    if (!entry)
        return 0;
    const size_t len = strnlen(entry->d_name, FS_NAME_SIZE - 1);
    memcpy(path, entry->d_name, len);
    path[len] = '\0';
    return 1;
}

void FS_CloseDir(void)
{
    if (dh)
        closedir(dh);
    dh = nullptr;
}

void fempty(FILE *fh)
{
    fflush(fh);
    const int fd = fileno(fh);
    const off_t length = lseek(fd, 0, SEEK_END);
    if (length > 0 && ftruncate(fd, 0) == 0 && ftruncate(fd, length) != 0)
        tfp_printf("Couldn't clear file\n");
    rewind(fh);
}

namespace {

/* Two copies saving into one root would overwrite each other's files, so
   the root stays locked while the program runs; the lock goes with the
   process. Where the filesystem cannot lock, the program runs unlocked. */
void lock_root(void)
{
    if (root_fd >= 0) {
        flock(root_fd, LOCK_UN);
        close(root_fd);
    }
    root_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_fd < 0 || flock(root_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return;
    char where[PATH_MAX];
    if (!getcwd(where, sizeof where))
        tfp_snprintf(where, sizeof where, "%s", root);
    char shown[ESCAPED_SIZE(PATH_MAX)];
    report_root_in_use(MISC_EscapeText(shown, sizeof shown, where));
    PWR_Exit(EXIT_ROOT_IN_USE);
}

}  // namespace
