/* The cost of redrawing a whole page: a header over six labelled value
   selectors (about 160 primitives), as a page refresh draws it, the same
   page each time or with its rows turned each time. */
#include <benchmark/benchmark.h>

#include "bench_lcd.h"
#include "bench_page.h"
#include "config/display.h"
#include "screen/lcd_string.h"

namespace {

void BM_PageOfPrimitives(benchmark::State &state)
{
    if (!bench_lcd_once()) {
        state.SkipWithError("no filesystem");
        return;
    }
    CONFIG_ReadDisplay();
    unsigned primitives = 0;
    const int changing = static_cast<int>(state.range(0));
    int turn = 0;
    for (auto _ : state) {
        primitives = BENCH_DrawPage(turn);
        bench_push();
        turn ^= changing;
    }
    state.counters["primitives"] = primitives;
    state.SetItemsProcessed(state.iterations() * primitives);
    LCD_SetFont(0);
}

} // namespace

BENCHMARK(BM_PageOfPrimitives)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
