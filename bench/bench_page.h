/* A stand-in page for the drawing benchmarks: a header over six rows of a
   label and a framed value selector with arrows, drawn with the primitives. */
#ifndef VELMORA_BENCH_PAGE_H
#define VELMORA_BENCH_PAGE_H

#include <cstring>

#include "config/display.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"

/* Draws the whole page in the theme's default font (CONFIG_ReadDisplay must
   have run), its rows turned down by `turn`; the number of primitives
   drawn, one per character. */
inline unsigned BENCH_DrawPage(int turn = 0)
{
    static constexpr const char *rows[6][2] = {
        {"Model", "Model1"}, {"Type", "Heli"},     {"Protocol", "VODU"},
        {"# Chan", "8"},     {"Tx power", "100mW"}, {"Fixed ID", "None"},
    };
    LCD_SetFont(Display.font[STYLE_DEFAULT].font);
    LCD_SetFontColor(0xffff);
    unsigned count = 0;
    LCD_FillRect(0, 0, 128, 64, 0);
    LCD_FillRect(0, 0, 128, 9, 0);
    LCD_PrintStringXY(2, 0, "Model setup");
    count += 2 + 11;
    for (int i = 0; i < 6; i++) {
        const u16 y = static_cast<u16>(10 + 9 * i);
        LCD_FillRect(0, y, 60, 9, 0);
        const char *const *row = rows[(i + turn) % 6];
        LCD_PrintStringXY(1, y, row[0]);
        LCD_FillRect(62, y, 66, 9, 0);
        LCD_DrawRect(62, y, 66, 9, 0xffff);
        LCD_DrawLine(66, y + 4, 68, y + 2, 0xffff);
        LCD_DrawLine(66, y + 4, 68, y + 6, 0xffff);
        LCD_DrawLine(123, y + 4, 121, y + 2, 0xffff);
        LCD_DrawLine(123, y + 4, 121, y + 6, 0xffff);
        LCD_PrintStringXY(72, y + 1, row[1]);
        count += 1 + static_cast<unsigned>(strlen(row[0])) + 1 + 4 + 4 + static_cast<unsigned>(strlen(row[1]));
    }
    return count;
}

#endif
