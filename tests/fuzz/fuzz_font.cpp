/* Fuzzing the font reader: any font file is opened or refused, and text in
   it is drawn and measured, without fault. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "headless.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace {

char dir[64];
int home = -1;
u8 font;

void remove_dir(void)
{
    LCD_SetFont(0);
    if (chdir(dir) == 0) {
        remove("media/fz.fon");
        rmdir("media");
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
        snprintf(dir, sizeof dir, "%s/velmora-fuzz-font-XXXXXX", tmp && strlen(tmp) < 32 ? tmp : "/tmp");
        home = open(".", O_RDONLY | O_DIRECTORY);
        if (home < 0 || !mkdtemp(dir) || chdir(dir) != 0 || mkdir("media", 0755) != 0)
            abort();
        atexit(remove_dir);
        LCD_Init();
        font = FONT_GetFromString("fz");
    }
    if (chdir(dir) != 0)
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    enter_dir();
    LCD_SetFont(0);
    FILE *fh = fopen("media/fz.fon", "wb");
    if (!fh)
        abort();
    fwrite(data, 1, size, fh);
    fclose(fh);
    LCD_SetFont(font);
    LCD_SetFontColor(0xffff);
    LCD_PrintStringXY(0, 0, "Az 09\n\xc2\xb0\xe2\x82\xac\xff~");
    u16 w, h;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("AB\nC \xc3\xa9"), &w, &h);
    for (u32 c : {0u, 32u, 65u, 255u, 0xffffu, 0x10000u}) {
        LCD_GetCharDimensions(c, &w, &h);
        LCD_PrintCharXY(120, 60, c);
    }
    LCD_SetFont(0);
    HEADLESS_TakeOutput();
    if (fchdir(home) != 0)
        abort();
    return 0;
}
