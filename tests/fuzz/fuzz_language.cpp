/* Fuzzing the language loader: any file loads without fault, every English
   text in it can be looked up, and formatting translated texts stays safe. */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/language.h"
#include "fuzz_scratch.h"
#include "headless.h"

namespace {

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
    fuzz::enter_scratch("lang", {"language"});
    fuzz::write_input("language/lang1.txt", data, size);

    CONFIG_ReadLang(1);
    look_up_keys(data, size);
    char buf[64];
    tr_snprintf(buf, sizeof buf, "%d of %s", 3, "ten");
    tr_snprintf(buf, sizeof buf, "%s: %05d%%", "Timer", -50);
    tr_snprintf(buf, sizeof buf, "Channel %c%x", 'A', 12u);
    tr_snprintf(buf, sizeof buf, "%s", "Model");
    CONFIG_ReadLang(0);
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
