/* Snapshots from the window: the pictures folder found once at start, a
   name from the wall clock, the picture written as the control channel's
   snapshot writes it. */
#include "target/common/emu/window/snapshot_folder.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "target/common/emu/printf.h"
#include "target/common/emu/outside/snapshot.h"

namespace {

/* snprintf that tells whether the whole text fitted */
template <typename... Args>
bool fits(char *out, int len, const char *fmt, Args... args)
{
    // snprintf returns the length the whole text needs, without its terminator: 10 characters do
    // not fit a len of 10. On false, out may hold a cut text and must not be used.
    const int n = snprintf(out, static_cast<size_t>(len), fmt, args...);
    return n >= 0 && n < len;
}

constexpr char USER_DIRS[] = "user-dirs.dirs";
// The "=" belongs to the match, so the value starts right behind these 17 characters.
constexpr char KEY[] = "XDG_PICTURES_DIR=";
constexpr int LINE_LEN = PATH_MAX + 64;

// Empty when no folder could be stored; EMU_SaveTimedSnapshot then uses the bare file name.
char pictures_folder[PATH_MAX];

bool is_directory(const char *path)
{
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as one.
    return path[0] && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

/* value with a leading "$HOME" taken from HOME, quotes dropped */
bool expand(const char *value, char *out, int len)
{
    char text[LINE_LEN];
    tfp_snprintf(text, sizeof text, "%s", value);
    size_t n = strlen(text);
    // The line end has to go first, or the closing quote would not be the last character below.
    while (n > 0 && (text[n - 1] == '\n' || text[n - 1] == '\r' || text[n - 1] == ' '))
        text[--n] = '\0';
    char *p = text;
    // n > 1 keeps a lone quote from being taken as both the opening and the closing one.
    if (*p == '"' && n > 1 && text[n - 1] == '"') {
        text[n - 1] = '\0';
        p++;
    }
    // The character after $HOME is checked so that "$HOMES/x" is not expanded. With HOME as
    // /home/u, "$HOME/Pictures" gives /home/u/Pictures.
    if (strncmp(p, "$HOME", 5) == 0 && (p[5] == '/' || p[5] == '\0')) {
        const char *home = getenv("HOME");
        if (!home || !home[0])
            return false;
        return fits(out, len, "%s%s", home, p + 5);
    }
    // A relative path is refused, since its meaning would change with the working directory.
    return p[0] == '/' && fits(out, len, "%s", p);
}

/* The folder user-dirs.dirs names, if any */
bool from_user_dirs(char *out, int len)
{
    char path[PATH_MAX];
    const char *config = getenv("XDG_CONFIG_HOME");
    const char *home = getenv("HOME");
    // A relative XDG_CONFIG_HOME is passed over for ~/.config; an absolute one is final, even if
    // its file does not exist.
    if (config && config[0] == '/') {
        if (!fits(path, sizeof path, "%s/%s", config, USER_DIRS))
            return false;
    } else if (!home || !home[0] || !fits(path, sizeof path, "%s/.config/%s", home, USER_DIRS)) {
        return false;
    }
    FILE *fh = fopen(path, "r");
    if (!fh)
        return false;
    char line[LINE_LEN];
    bool found = false;
    // The first entry that expands wins; one that does not lets the search go on.
    while (!found && fgets(line, sizeof line, fh)) {
        const char *p = line;
        while (*p == ' ' || *p == '\t')
            p++;
        if (strncmp(p, KEY, sizeof KEY - 1) == 0)
            found = expand(p + sizeof KEY - 1, out, len);
    }
    fclose(fh);
    return found;
}

} // namespace

int EMU_FindPicturesFolder(const char *start_dir, char *folder, int len)
{
    char found[PATH_MAX];
    const char *env = getenv("XDG_PICTURES_DIR");
    // The environment goes before the file. A folder that exists but is too long for the caller's
    // buffer returns 0 here, without trying the next source.
    if (env && expand(env, found, sizeof found) && is_directory(found))
        return fits(folder, len, "%s", found);
    if (from_user_dirs(found, sizeof found) && is_directory(found))
        return fits(folder, len, "%s", found);
    return fits(folder, len, "%s", start_dir);
}

void EMU_SnapshotName(char *buf, int len, time_t seconds, int millis)
{
    struct tm t;
    localtime_r(&seconds, &t);
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    tfp_snprintf(buf, len, "velmora-%04d%02d%02d-%02d%02d%02d-%03d.png", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                 t.tm_hour, t.tm_min, t.tm_sec, millis);
}

void EMU_SetPicturesFolder(const char *start_dir)
{
    // A failed search can leave a cut path in the buffer, so it is emptied.
    if (!EMU_FindPicturesFolder(start_dir, pictures_folder, sizeof pictures_folder))
        pictures_folder[0] = '\0';
}

int EMU_SaveTimedSnapshot(char *path, int path_len, char *message, int len)
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    char name[64];
    // Nanoseconds become 0 to 999 milliseconds, which keep pictures of the same second apart.
    EMU_SnapshotName(name, sizeof name, now.tv_sec, static_cast<int>(now.tv_nsec / 1000000));
    if (pictures_folder[0])
        tfp_snprintf(path, path_len, "%s/%s", pictures_folder, name);
    else
        tfp_snprintf(path, path_len, "%s", name);
    return EMU_SaveSnapshot(path, message, len);
}
