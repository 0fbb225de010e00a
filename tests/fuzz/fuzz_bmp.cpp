/* Fuzzing the BMP reader: any file, drawn whole or through any window, and
   asked for its size and transparency, is read without fault. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "headless.h"
#include "screen/lcd_gfx.h"
#include "target.h"

namespace {

s16 get_s16(const uint8_t *p)
{
    return static_cast<s16>(p[0] | (p[1] << 8));
}

} // namespace

/* The first 8 bytes choose the window (w, h, x_off, y_off); the rest is
   the file. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 8)
        return 0;
    if (fuzz::enter_scratch("bmp"))
        LCD_Init();
    const char *file = "fuzz.bmp";
    fuzz::write_input(file, data + 8, size - 8);
    LCD_DrawImageFromFile(static_cast<u16>(data[0] % 140), static_cast<u16>(data[1] % 70), file);
    LCD_DrawWindowedImageFromFile(0, 0, file, get_s16(data), get_s16(data + 2), static_cast<u16>(get_s16(data + 4)),
                                  static_cast<u16>(get_s16(data + 6)));
    u16 w, h;
    LCD_ImageDimensions(file, &w, &h);
    LCD_ImageIsTransparent(file);
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
