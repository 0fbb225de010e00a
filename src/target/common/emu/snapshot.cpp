/* Snapshots of the LCD picture as PNG files. */
#include "target/common/emu/snapshot.h"

#include "target/common/emu/printf.h"

int EMU_SaveSnapshot(const char *path, char *message, int len)
{
    (void)path;
    tfp_snprintf(message, len, "%s", "Snapshots are not written yet");
    return 0;
}
