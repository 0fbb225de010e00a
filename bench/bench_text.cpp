/* The cost of one full screen of text in the bundled default font: seven
   lines of 25 characters, each glyph read from the open font file. */
#include <benchmark/benchmark.h>

#include "bench_lcd.h"
#include "config/display.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace {

void BM_FullScreenText(benchmark::State &state)
{
    if (!bench_lcd_once()) {
        state.SkipWithError("no filesystem");
        return;
    }
    CONFIG_ReadDisplay();
    LCD_SetFont(Display.font[STYLE_DEFAULT].font);
    LCD_SetFontColor(0xffff);
    static const char *const lines[] = {
        "Transmitter config 12:34", "Model1  Heli  VODU  100mW", "Thr 100% Ail -25% Ele 50%",
        "Timer1 01:00:00 Tx 9.00V", "Prealert intvl   30 sec.", "Layout: Long-Press ENT",
        "ABCDEFGHIJKLMNOPQRSTUVWXY",
    };
    for (auto _ : state) {
        LCD_FillRect(0, 0, 128, 64, 0);
        for (int i = 0; i < 7; i++)
            LCD_PrintStringXY(0, 9 * i, lines[i]);
    }
    state.SetItemsProcessed(state.iterations() * 7 * 25);
    LCD_SetFont(0);
}

} // namespace

BENCHMARK(BM_FullScreenText)->Unit(benchmark::kMicrosecond);
