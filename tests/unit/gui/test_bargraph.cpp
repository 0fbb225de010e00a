/* Bar graphs and trim bars: how far a bar fills, where the trim marker and
   its ticks land in each of the three trim forms, and their pictures. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Draws bar graphs and trim bars on the headless LCD and checks which pixels they light. Each
// drawing test points a graph at a local s32, which this callback reads, refreshes the screen and
// compares the resulting picture with expected columns, rows or a golden file. The table tests run
// many cases on the fixture's one graph, so each case first resets the GUI and clears the LCD.
s32 value_of(void *data)
{
    return *static_cast<s32 *>(data);
}

class BarGraphTest : public GuiTest {
protected:
    guiObject_t *bar(guiBarGraph *graph, u16 x, u16 y, u16 w, u16 h, s16 min, s16 max, u8 direction, s32 *value)
    {
        // A null value drops the callback as well, which is how the case without a callback is
        // made.
        return GUI_CreateBarGraph(graph, x, y, w, h, min, max, direction, value ? value_of : nullptr, value);
    }

    /* Columns lit in row y from x0 to x1 - 1. */
    static std::vector<int> lit_columns(const std::string &picture, int y, int x0, int x1)
    {
        // The positions are screen coordinates in rising order, so they compare directly with
        // range() and with the tables.
        std::vector<int> cols;
        for (int x = x0; x < x1; x++)
            if (lit(picture, x, y))
                cols.push_back(x);
        return cols;
    }

    /* Rows lit in column x from y0 to y1 - 1. */
    static std::vector<int> lit_rows(const std::string &picture, int x, int y0, int y1)
    {
        std::vector<int> rows;
        for (int y = y0; y < y1; y++)
            if (lit(picture, x, y))
                rows.push_back(y);
        return rows;
    }

    // Gives count numbers rising from from; a count of 0 gives an empty vector, which is what a
    // bar with no fill must match.
    static std::vector<int> range(int from, int count)
    {
        std::vector<int> v;
        for (int i = 0; i < count; i++)
            v.push_back(from + i);
        return v;
    }

    // googletest builds a new fixture object for each test, so the graph starts zeroed there;
    // within a table test it is created anew for each case.
    guiBarGraph graph = {};
};

TEST_F(BarGraphTest, CreatingMakesAnOpaqueUnselectableObject)
{
    s32 v = 0;
    bar(&graph, 1, 2, 30, 8, -100, 100, BAR_HORIZONTAL, &v);
    EXPECT_EQ(graph.header.Type, BarGraph);
    // The mask picks three flags and the result must be OBJ_USED alone, so one check shows it set
    // and the other two clear.
    EXPECT_EQ(graph.header.flags & (OBJ_TRANSPARENT | OBJ_SELECTABLE | OBJ_USED), OBJ_USED);
    EXPECT_EQ(graph.header.box.width, 30);
    EXPECT_EQ(graph.min, -100);
    EXPECT_EQ(graph.max, 100);
}

struct FillCase {
    const char *name;
    u8 direction;
    s16 min, max;
    bool has_value;
    s32 value;
    int fill;  /* pixels of the inner box filled, along the bar */
};

// The expected fill is the inner length times (clamped value - min) / (max - min), cut to whole
// pixels. Value 33 in 0 to 100 on 50 pixels is 16.5, hence 16; value 50 in -100 to 100 on 40
// pixels is 150 x 40 / 200 = 30.
TEST_F(BarGraphTest, BarsFillInProportionToTheClampedValue)
{
    /* inner boxes: 50 wide for the horizontal bar, 40 high for the upright one */
    const FillCase cases[] = {
        {"middle of a symmetric range fills half", BAR_HORIZONTAL, -100, 100, true, 0, 25},
        {"maximum fills all", BAR_HORIZONTAL, -100, 100, true, 100, 50},
        {"minimum fills nothing", BAR_HORIZONTAL, -100, 100, true, -100, 0},
        {"above the maximum is the maximum", BAR_HORIZONTAL, -100, 100, true, 250, 50},
        {"below the minimum is the minimum", BAR_HORIZONTAL, -100, 100, true, -300, 0},
        {"division truncates", BAR_HORIZONTAL, 0, 100, true, 33, 16},
        {"no callback reads 0", BAR_HORIZONTAL, -100, 100, false, 0, 25},
        {"upright bar fills from the bottom", BAR_VERTICAL, -100, 100, true, 50, 30},
        {"upright bar at the maximum", BAR_VERTICAL, -100, 100, true, 100, 40},
        {"upright bar at the minimum", BAR_VERTICAL, -100, 100, true, -100, 0},
    };
    for (const FillCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        // Pixels left from a fuller bar of the case before would otherwise be counted as fill of
        // this one.
        LCD_Clear(0);
        s32 v = c.value;
        const bool across = c.direction == BAR_HORIZONTAL;
        // The outline takes one pixel at each side, so a length of 52 leaves 50 to fill and 42
        // leaves 40.
        const u16 x = 10, y = 5, w = across ? 52 : 12, h = across ? 10 : 42;
        bar(&graph, x, y, w, h, c.min, c.max, c.direction, c.has_value ? &v : nullptr);
        GUI_RefreshScreen();
        const std::string pic = HEADLESS_LcdPicture();
        // Samples a line through the middle of the bar, leaving out the outline at both ends. The
        // upright fill is counted up from the bottom: with y 5, h 42 and fill 30 it covers rows 16
        // to 45, just above the outline in row 46.
        if (across)
            EXPECT_EQ(lit_columns(pic, y + h / 2, x + 1, x + w - 1), range(x + 1, c.fill));
        else
            EXPECT_EQ(lit_rows(pic, x + w / 2, y + 1, y + h - 1), range(y + h - 1 - c.fill, c.fill));
        /* the outline all round */
        EXPECT_EQ(lit_columns(pic, y, 0, 128), range(x, w));
        // The scan runs over the full height of the screen, so it also shows that this column is
        // dark above and below the box.
        EXPECT_EQ(lit_rows(pic, x, 0, 64), range(y, h));
    }
}

struct TrimCase {
    const char *name;
    u8 direction;
    s16 min, max;
    s32 value;
    std::vector<int> marker;  /* inner columns (rows for the upright form) lit */
};

TEST_F(BarGraphTest, TrimMarkerIsALineOrTheCentreBlock)
{
    /* horizontal box (10, 20) 101 x 6: positions 0-100 are columns 10-110;
       upright box (60, 5) 6 x 51: positions 0-50 are rows 55 up to 5; no
       outline, so the marker is all that is lit inside the box */
    Display.trim.outline_color = 0;
    // The position is (value - min) x 100 / (max - min) on the horizontal box: 5000 gives 15000 x
    // 100 / 20000 = 75, so column 85, or column 110 - 75 = 35 when inverted. Value 0 gives 50,
    // column 60, and the block adds one column on each side. Upright, 0 is position 25, which is
    // row 55 - 25 = 30.
    const TrimCase cases[] = {
        {"centre value draws the 3-pixel block", TRIM_HORIZONTAL, -10000, 10000, 0, {59, 60, 61}},
        {"maximum at the right end", TRIM_HORIZONTAL, -10000, 10000, 10000, {110}},
        {"minimum at the left end", TRIM_HORIZONTAL, -10000, 10000, -10000, {10}},
        {"three quarters", TRIM_HORIZONTAL, -10000, 10000, 5000, {85}},
        {"inverted: maximum at the left end", TRIM_INVHORIZONTAL, -10000, 10000, 10000, {10}},
        {"inverted: three quarters", TRIM_INVHORIZONTAL, -10000, 10000, 5000, {35}},
        {"inverted: centre block", TRIM_INVHORIZONTAL, -10000, 10000, 0, {59, 60, 61}},
        {"upright: centre block", TRIM_VERTICAL, -10000, 10000, 0, {29, 30, 31}},
        {"upright: maximum at the top", TRIM_VERTICAL, -10000, 10000, 10000, {5}},
        {"upright: minimum at the bottom", TRIM_VERTICAL, -10000, 10000, -10000, {55}},
        {"value clamped to the range", TRIM_HORIZONTAL, -100, 100, 500, {110}},
    };
    for (const TrimCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        LCD_Clear(0);
        s32 v = c.value;
        const bool upright = c.direction == TRIM_VERTICAL;
        if (upright)
            bar(&graph, 60, 5, 6, 51, c.min, c.max, c.direction, &v);
        else
            bar(&graph, 10, 20, 101, 6, c.min, c.max, c.direction, &v);
        GUI_RefreshScreen();
        const std::string pic = HEADLESS_LcdPicture();
        if (upright) {
            /* the marker crosses the whole width; the inner box is otherwise clear */
            EXPECT_EQ(lit_rows(pic, 62, 5, 56), c.marker);
            for (int row : c.marker)
                EXPECT_EQ(lit_columns(pic, row, 60, 66), range(60, 6));
        } else {
            // Row 22 lies inside the box and the scan covers its full width, so a stray pixel
            // beside the marker fails too.
            EXPECT_EQ(lit_columns(pic, 22, 10, 111), c.marker);
            // Each marker column, those of the centre block included, must fill all six rows of
            // the box.
            for (int col : c.marker)
                EXPECT_EQ(lit_rows(pic, col, 20, 26), range(20, 6));
        }
    }
}

struct TickCase {
    const char *name;
    u8 direction;
    s16 min, max;
    u16 y;
    std::vector<int> ticks;  /* columns (rows for the upright form) */
};

TEST_F(BarGraphTest, TicksMarkTheCentreAndPlusMinus100OnRangesUpTo200)
{
    // A tick sits where the marker for its value would. On 101 columns from 10, -100 in +-125 is
    // 25 x 100 / 250 = 10, column 20, and +100 is column 100; in +-200 they are at 25 and 75,
    // columns 35 and 85. The upright box has 51 rows with the maximum on top, so +100 is row 10
    // and -100 is row 50.
    const TickCase cases[] = {
        {"+-125 has the +-100 ticks", TRIM_HORIZONTAL, -125, 125, 20, {20, 60, 100}},
        {"+-200 still has them", TRIM_HORIZONTAL, -200, 200, 20, {35, 60, 85}},
        {"+-10000 has only the centre", TRIM_HORIZONTAL, -10000, 10000, 20, {60}},
        {"+-100 has only the centre", TRIM_HORIZONTAL, -100, 100, 20, {60}},
        {"an unequal range has only the centre", TRIM_HORIZONTAL, -150, 125, 20, {60}},
        {"inverted +-125", TRIM_INVHORIZONTAL, -125, 125, 20, {20, 60, 100}},
        {"at the top of the screen", TRIM_HORIZONTAL, -125, 125, 0, {20, 60, 100}},
        {"upright +-125", TRIM_VERTICAL, -125, 125, 5, {10, 30, 50}},
    };
    for (const TickCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        LCD_Clear(0);
        s32 v = c.max;  /* the marker out of the way, at the far end */
        if (c.direction == TRIM_VERTICAL) {
            bar(&graph, 60, c.y, 6, 51, c.min, c.max, c.direction, &v);
            GUI_RefreshScreen();
            const std::string pic = HEADLESS_LcdPicture();
            /* one pixel outside each side, one on the outline */
            EXPECT_EQ(lit_rows(pic, 59, 0, 64), c.ticks);
            // The box covers columns 60 to 65, so 59 and 66 are the first columns outside it, and
            // both must show the same ticks.
            EXPECT_EQ(lit_rows(pic, 66, 0, 64), c.ticks);
            for (int row : c.ticks) {
                EXPECT_TRUE(lit(pic, 60, row));
                EXPECT_TRUE(lit(pic, 65, row));
            }
        } else {
            bar(&graph, 10, c.y, 101, 6, c.min, c.max, c.direction, &v);
            GUI_RefreshScreen();
            const std::string pic = HEADLESS_LcdPicture();
            // A bar at y 0 has no row above it, and reading row -1 would index outside the picture
            // string.
            if (c.y > 0) {
                EXPECT_EQ(lit_columns(pic, c.y - 1, 0, 128), c.ticks);
            }
            EXPECT_EQ(lit_columns(pic, c.y + 6, 0, 128), c.ticks);
            /* nothing else outside the box */
            const LitArea area = lit_area(pic);
            // The ticks stand between columns 10 and 110, so they make the lit area higher but not
            // wider than the box.
            EXPECT_EQ(area.x, 10);
            EXPECT_EQ(area.w, 101);
            EXPECT_EQ(area.y, c.y > 0 ? c.y - 1 : 0);
            // Six rows of box and one row of ticks on each side make 8; at the top of the screen
            // the upper ticks fall away, which leaves 7.
            EXPECT_EQ(area.h, c.y > 0 ? 8 : 7);
        }
    }
}

TEST_F(BarGraphTest, BarsMatchTheirPicture)
{
    guiBarGraph bars[5] = {};
    // On 58 inner pixels these values stand for a half, a full, a partly filled and, for the
    // upright pair, a partly filled and an empty bar; -40 is 60 x 58 / 200 = 17.4, so 17 pixels.
    s32 values[5] = {0, 100, -40, 30, -100};
    bar(&bars[0], 2, 2, 60, 8, -100, 100, BAR_HORIZONTAL, &values[0]);
    bar(&bars[1], 2, 14, 60, 8, -100, 100, BAR_HORIZONTAL, &values[1]);
    bar(&bars[2], 2, 26, 60, 8, -100, 100, BAR_HORIZONTAL, &values[2]);
    bar(&bars[3], 70, 2, 10, 60, -100, 100, BAR_VERTICAL, &values[3]);
    bar(&bars[4], 86, 2, 10, 60, -100, 100, BAR_VERTICAL, &values[4]);
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/bargraph_bars.txt"));
}

TEST_F(BarGraphTest, TrimFormsMatchTheirPicture)
{
    guiBarGraph trims[7] = {};
    // The second and third trims share the value 5000 to show the inverted form as a mirror image:
    // position 60 of 80 is column 64 in one and column 24 in the other. The trims of range +-125
    // bring the +-100 ticks into the picture.
    s32 values[7] = {0, 5000, 5000, 40, 0, 5000, -60};
    bar(&trims[0], 4, 3, 81, 5, -10000, 10000, TRIM_HORIZONTAL, &values[0]);
    bar(&trims[1], 4, 13, 81, 5, -10000, 10000, TRIM_HORIZONTAL, &values[1]);
    bar(&trims[2], 4, 23, 81, 5, -10000, 10000, TRIM_INVHORIZONTAL, &values[2]);
    bar(&trims[3], 4, 33, 81, 5, -125, 125, TRIM_HORIZONTAL, &values[3]);
    // The upright trims stand 10 columns apart and are 5 wide, which leaves room for the ticks one
    // pixel outside each side.
    bar(&trims[4], 96, 3, 5, 57, -10000, 10000, TRIM_VERTICAL, &values[4]);
    bar(&trims[5], 106, 3, 5, 57, -10000, 10000, TRIM_VERTICAL, &values[5]);
    bar(&trims[6], 116, 3, 5, 57, -125, 125, TRIM_VERTICAL, &values[6]);
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/bargraph_trims.txt"));
}

TEST_F(BarGraphTest, AChangedValueIsShownAtTheNextRefreshOfTheDirtyBar)
{
    s32 v = -100;
    bar(&graph, 10, 5, 52, 10, -100, 100, BAR_HORIZONTAL, &v);
    GUI_RefreshScreen();
    // Writing the variable tells the GUI nothing; the bar has to be marked for redrawing before a
    // refresh shows the new value.
    v = 100;
    GUI_RefreshScreen();
    EXPECT_FALSE(lit(11, 10)) << "not dirty: not drawn again";
    GUI_Redraw(&graph.header);
    GUI_RefreshScreen();
    // Columns 11 and 60 are the first and last inside the outline of a bar 52 wide at x 10, so
    // both lit means filled from end to end.
    EXPECT_TRUE(lit(11, 10));
    EXPECT_TRUE(lit(60, 10));
}

} // namespace
