/* Fuzzing the font reader: any font file is opened or refused, and text in
   it is drawn and measured, without fault. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_scratch.h"
#include "headless.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace {

u8 font;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz::enter_scratch("font", {"media"})) {
        LCD_Init();
        font = FONT_GetFromString("fz");
    }
    LCD_SetFont(0);
    fuzz::write_input("media/fz.fon", data, size);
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
    fuzz::leave_scratch();
    return 0;
}
