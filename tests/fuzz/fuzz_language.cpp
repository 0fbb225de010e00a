/* Fuzzing the language loader: any file loads without fault, every English
   text in it can be looked up, and formatting translated texts stays safe. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "config/language.h"
#include "headless.h"

namespace {

char dir[64];
int home = -1;

void remove_dir(void)
{
    if (chdir(dir) == 0) {
        remove("language/lang1.txt");
        rmdir("language");
    }
    if (fchdir(home) == 0)
        rmdir(dir);
}

/* Each input is tried inside a directory of its own; the fuzzer's own
   paths stay relative to where it was started. */
void enter_dir(void)
{
    if (home < 0) {
        const char *tmp = getenv("TMPDIR");
        snprintf(dir, sizeof dir, "%s/velmora-fuzz-lang-XXXXXX", tmp && strlen(tmp) < 32 ? tmp : "/tmp");
        home = open(".", O_RDONLY | O_DIRECTORY);
        if (home < 0 || !mkdtemp(dir) || chdir(dir) != 0 || mkdir("language", 0755) != 0)
            abort();
        atexit(remove_dir);
    }
    if (chdir(dir) != 0)
        abort();
}

void leave_dir(void)
{
    if (fchdir(home) != 0)
        abort();
}

/* Looks up the English text of every key line of the input. */
void look_up_keys(const uint8_t *data, size_t size)
{
    char line[LANG_MAX_LINE + 1];
    size_t at = 0;
    while (at < size) {
        size_t len = 0;
        while (at < size && data[at] != '\n') {
            if (len < LANG_MAX_LINE)
                line[len++] = static_cast<char>(data[at]);
            at++;
        }
        at++;
        line[len] = '\0';
        if (line[0] != ':')
            continue;
        fix_crlf(line + 1);
        const char *text = _tr(line + 1);
        if (strlen(text) > LANG_MAX_TEXT)
            abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enter_dir();
    FILE *fh = fopen("language/lang1.txt", "wb");
    if (!fh || fwrite(data, 1, size, fh) != size || fclose(fh) != 0)
        abort();

    CONFIG_ReadLang(1);
    look_up_keys(data, size);
    char buf[64];
    tr_snprintf(buf, sizeof buf, "%d of %s", 3, "ten");
    tr_snprintf(buf, sizeof buf, "%s: %05d%%", "Timer", -50);
    tr_snprintf(buf, sizeof buf, "Channel %c%x", 'A', 12u);
    tr_snprintf(buf, sizeof buf, "%s", "Model");
    CONFIG_ReadLang(0);
    HEADLESS_TakeOutput();
    leave_dir();
    return 0;
}
