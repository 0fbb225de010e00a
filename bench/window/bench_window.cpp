/* The cost of the window's drawing calls and of getting the picture to the
   screen: a primitive only marks the pixels it changed, an event pass
   pushes them. The text and page benchmarks are compiled in too, to time
   them here, each drawing pushed to the screen as it ends. */
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "../bench_lcd.h"
#include "screen/lcd_gfx.h"
#include "target.h"
#include "target/common/emu/emu.h"

void bench_push(void)
{
    WINDOW_Push();
}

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

/* One event pass that pushes the given number of LCD rows (the wait until
   the push is due is not timed). */
void BM_EventPassPushingRows(benchmark::State &state)
{
    bench_lcd_once();
    const u16 rows = static_cast<u16>(state.range(0));
    unsigned colour = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LCD_FillRect(0, 0, 128, rows, colour);
        colour ^= 1;
        usleep(LCD_PUSH_MS * 1000);
        state.ResumeTiming();
        WINDOW_Check();
    }
}
BENCHMARK(BM_EventPassPushingRows)->Arg(8)->Arg(64)->Iterations(100)->Unit(benchmark::kMicrosecond);

/* The main loop's event pass when nothing is to be pushed. */
void BM_EventPassNothingDue(benchmark::State &state)
{
    bench_lcd_once();
    for (auto _ : state)
        WINDOW_Check();
}
BENCHMARK(BM_EventPassNothingDue)->Unit(benchmark::kMicrosecond);

} // namespace
