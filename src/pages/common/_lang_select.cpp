/* The languages the chooser offers: English and the regular lang* files of
   "language", in directory order, each named by its file's first line. */
#include "pages/common/_lang_select.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "config/language.h"
#include "misc.h"
#include "target.h"

namespace {

/* Walks the language files; with want > 0 stops at the want-th one and
   leaves its path. Returns how many were counted. */
int walk_language_files(int want, char *path)
{
    if (!FS_OpenDir("language"))
        return 0;
    char name[FS_NAME_SIZE];
    char file[FS_PATH_SIZE];
    int count = 0;
    while (FS_ReadDir(name)) {
        if (strncasecmp(name, "lang", 4) != 0)
            continue;
        tfp_snprintf(file, sizeof file, "language/%s", name);
        struct stat st;
        if (stat(file, &st) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (++count == want) {
            memcpy(path, file, sizeof file);
            break;
        }
    }
    FS_CloseDir();
    return count;
}

/* The first line of the file without a byte-order mark and line end;
   false when it cannot be read or names no language. */
bool read_name(const char *path, char *buf)
{
    FILE *fh = fopen(path, "r");
    if (!fh)
        return false;
    char line[LANG_MAX_LINE + 1];
    const bool read = fgets(line, sizeof line, fh) != nullptr;
    fclose(fh);
    if (!read)
        return false;
    char *text = line;
    if (strncmp(text, "\xEF\xBB\xBF", 3) == 0)
        text += 3;
    size_t len = strlen(text);
    if (len && text[len - 1] == '\n')
        text[--len] = '\0';
    if (len && text[len - 1] == '\r')
        text[--len] = '\0';
    if (len == 0 || text[0] == ':')
        return false;
    MISC_CutUtf8(text, LANG_NAME_LEN);
    memcpy(buf, text, strlen(text) + 1);
    return true;
}

} // namespace

int LANG_CountEntries(void)
{
    return 1 + walk_language_files(0, nullptr);
}

const char *LANG_EntryName(int idx, char *buf)
{
    if (idx == 0) {
        tfp_snprintf(buf, LANG_NAME_LEN + 1, "%s", "English");
        return buf;
    }
    char path[FS_PATH_SIZE];
    if (idx < 0 || walk_language_files(idx, path) != idx || !read_name(path, buf))
    {
        tfp_snprintf(buf, LANG_NAME_LEN + 1, "%s", _tr("Unknown"));
        MISC_CutUtf8(buf, LANG_NAME_LEN);
    }
    return buf;
}
