/* The cost of a full redraw of a page of widgets: a title label over six
   rows of a label and a text selector, in the bundled theme; the selectors
   show the same values each time or values that change each time. */
#include <benchmark/benchmark.h>

#include "bench_lcd.h"
#include "config/display.h"
#include "gui/gui.h"
#include "screen/lcd_string.h"

namespace {

constexpr const char *ROWS[6][2] = {
    {"Model", "Model1"}, {"Type", "Heli"},     {"Protocol", "VODU"},
    {"# Chan", "8"},     {"Tx power", "100mW"}, {"Fixed ID", "None"},
};
int turn;

/* The value of the row `data` points at, turned down by `turn`. */
const char *row_value(guiObject_t *, int, void *data)
{
    const int row = static_cast<int>(static_cast<const char *const *>(data) - &ROWS[0][0]) / 2;
    return ROWS[(row + turn) % 6][1];
}

void BM_PageOfWidgets(benchmark::State &state)
{
    if (!bench_lcd_once()) {
        state.SkipWithError("no filesystem");
        return;
    }
    CONFIG_ReadDisplay();
    static guiLabel title;
    static guiLabel labels[6];
    static guiTextSelect selectors[6];
    GUI_RemoveAllObjects();
    GUI_CreateLabelBox(&title, 0, 0, 128, 9, &Display.font[STYLE_TITLE], nullptr, nullptr, "Model setup");
    for (int i = 0; i < 6; i++) {
        const u16 y = static_cast<u16>(10 + 9 * i);
        GUI_CreateLabelBox(&labels[i], 0, y, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, nullptr, ROWS[i][0]);
        GUI_CreateTextSelectPlate(&selectors[i], 62, y, 66, 9, &Display.font[STYLE_TEXTSEL], nullptr, row_value,
                                  const_cast<const char **>(&ROWS[i][0]));
    }
    const int changing = static_cast<int>(state.range(0));
    turn = 0;
    for (auto _ : state) {
        GUI_DrawScreen();
        bench_push();
        turn ^= changing;
    }
    turn = 0;
    GUI_RemoveAllObjects();
    LCD_SetFont(0);
}

} // namespace

BENCHMARK(BM_PageOfWidgets)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
