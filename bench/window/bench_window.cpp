/* The cost of the window's drawing calls: every drawing primitive opens with
   LCD_DrawStart and closes with LCD_DrawStop, each an event pass of the window.
   The text benchmark is compiled in too, to time a screen of text there. */
#include <benchmark/benchmark.h>

#include "../bench_lcd.h"
#include "target.h"

namespace {

void BM_DrawStartStop(benchmark::State &state)
{
    bench_lcd_once();
    for (auto _ : state) {
        LCD_DrawStart(0, 0, 0, 0, DRAW_NWSE);
        LCD_DrawPixel(1);
        LCD_DrawStop();
    }
}
BENCHMARK(BM_DrawStartStop);

/* A whole screen written pixel by pixel inside one start/stop pair. */
void BM_FullScreenFill(benchmark::State &state)
{
    bench_lcd_once();
    unsigned colour = 0;
    for (auto _ : state) {
        LCD_DrawStart(0, 0, 127, 63, DRAW_NWSE);
        for (int i = 0; i < 128 * 64; i++)
            LCD_DrawPixel(colour);
        LCD_DrawStop();
        colour ^= 1;
    }
}
BENCHMARK(BM_FullScreenFill);

} // namespace
