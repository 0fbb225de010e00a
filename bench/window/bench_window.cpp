/* The cost of the window's drawing calls: every drawing primitive opens with
   LCD_DrawStart and closes with LCD_DrawStop, each an event pass of the window. */
#include <benchmark/benchmark.h>

#include "target.h"

namespace {

void window_once()
{
    static bool built;
    if (!built) {
        LCD_Init();
        LCD_Clear(0);
        built = true;
    }
}

void BM_DrawStartStop(benchmark::State &state)
{
    window_once();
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
    window_once();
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
