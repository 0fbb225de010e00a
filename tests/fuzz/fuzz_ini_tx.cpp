/* Fuzzing the INI reader through the tx.ini reader: any file loads without
   fault, and what the writer makes of the result reads back the same. */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "config/tx.h"
#include "headless.h"
#include "misc.h"

namespace {

char dir[64];
int home = -1;

void remove_dir(void)
{
    if (chdir(dir) == 0) {
        remove("tx.ini");
        remove("tx.ini.tmp");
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
        snprintf(dir, sizeof dir, "%s/velmora-fuzz-tx-XXXXXX", tmp && strlen(tmp) < 32 ? tmp : "/tmp");
        home = open(".", O_RDONLY | O_DIRECTORY);
        if (home < 0 || !mkdtemp(dir) || chdir(dir) != 0)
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enter_dir();
    FILE *fh = fopen("tx.ini", "wb");
    if (!fh || fwrite(data, 1, size, fh) != size || fclose(fh) != 0)
        abort();

    CONFIG_LoadTx();
    const u32 loaded = Crc(&Transmitter, sizeof Transmitter);
    CONFIG_WriteTx();
    CONFIG_LoadTx();
    if (Crc(&Transmitter, sizeof Transmitter) != loaded) {
        fprintf(stderr, "tx.ini written from this input reads back differently\n");
        abort();
    }
    HEADLESS_TakeOutput();
    leave_dir();
    return 0;
}
