/* The cost of a full redraw of a page of widgets: a title label over six
   rows of a label and a text selector, in the bundled theme. */
#include <benchmark/benchmark.h>

#include "bench_lcd.h"
#include "config/display.h"
#include "gui/gui.h"
#include "screen/lcd_string.h"

namespace {

const char *row_value(guiObject_t *, int, void *data)
{
    return static_cast<const char *>(data);
}

void BM_PageOfWidgets(benchmark::State &state)
{
    if (!bench_lcd_once()) {
        state.SkipWithError("no filesystem");
        return;
    }
    CONFIG_ReadDisplay();
    static constexpr const char *rows[6][2] = {
        {"Model", "Model1"}, {"Type", "Heli"},     {"Protocol", "VODU"},
        {"# Chan", "8"},     {"Tx power", "100mW"}, {"Fixed ID", "None"},
    };
    static guiLabel title;
    static guiLabel labels[6];
    static guiTextSelect selectors[6];
    GUI_RemoveAllObjects();
    GUI_CreateLabelBox(&title, 0, 0, 128, 9, &Display.font[STYLE_TITLE], nullptr, nullptr, "Model setup");
    for (int i = 0; i < 6; i++) {
        const u16 y = static_cast<u16>(10 + 9 * i);
        GUI_CreateLabelBox(&labels[i], 0, y, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, nullptr, rows[i][0]);
        GUI_CreateTextSelectPlate(&selectors[i], 62, y, 66, 9, &Display.font[STYLE_TEXTSEL], nullptr, row_value,
                                  const_cast<char *>(rows[i][1]));
    }
    for (auto _ : state)
        GUI_DrawScreen();
    GUI_RemoveAllObjects();
    LCD_SetFont(0);
}

} // namespace

BENCHMARK(BM_PageOfWidgets)->Unit(benchmark::kMicrosecond);
