/* The cost of text in the bundled fonts: one full screen of seven lines of
   25 characters in the default font (the same screen each time, or lines
   that change rows each time), and labels that change font each time. */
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
    const int changing = static_cast<int>(state.range(0));
    int turn = 0;
    for (auto _ : state) {
        LCD_FillRect(0, 0, 128, 64, 0);
        for (int i = 0; i < 7; i++)
            LCD_PrintStringXY(0, 9 * i, lines[(i + turn) % 7]);
        bench_push();
        turn ^= changing;
    }
    state.SetItemsProcessed(state.iterations() * 7 * 25);
    LCD_SetFont(0);
}

/* Eight short labels whose styles alternate between two fonts, so every
   label opens its font again. */
void BM_LabelsInAlternatingFonts(benchmark::State &state)
{
    if (!bench_lcd_once()) {
        state.SkipWithError("no filesystem");
        return;
    }
    CONFIG_ReadDisplay();
    const u8 fonts[2] = {Display.font[STYLE_DEFAULT].font, Display.font[STYLE_MICRO].font};
    if (fonts[0] == fonts[1]) {
        state.SkipWithError("the theme gives both styles one font");
        return;
    }
    LCD_SetFontColor(0xffff);
    for (auto _ : state) {
        LCD_FillRect(0, 0, 128, 64, 0);
        for (int i = 0; i < 8; i++) {
            LCD_SetFont(fonts[i % 2]);
            LCD_PrintStringXY(0, 8 * i, "Ch1 100%");
        }
        bench_push();
    }
    state.SetItemsProcessed(state.iterations() * 8);
    LCD_SetFont(0);
}

} // namespace

BENCHMARK(BM_FullScreenText)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LabelsInAlternatingFonts)->Unit(benchmark::kMicrosecond);
