/* The curve graph: axes only where the range crosses zero, the grid, the
   curve kept inside its box, points cut at the edges, and touches. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Builds graphs through GUI_CreateXYGraph and checks their object fields, the pixels they light on
// the headless LCD, or the values a touch delivers. The small callbacks here stand in for a page:
// they supply a curve value for an x, list points by index, or record a touch, and all but expo
// take their state through the data pointer. The drawing tests create the graph, refresh the
// screen and only then read the picture. Colours are set equal to the background or to 0 so that
// only the part under test stays lit.
s16 expo(s16 x, void *)
{
    return static_cast<s16>(x * std::abs(x) / 100);
}

s16 constant(s16, void *data)
{
    // Read through the pointer at each call, so the pointed-to value must outlive the drawing.
    return *static_cast<s16 *>(data);
}

/* The points of a list ended by a point at INT16_MIN. */
u8 points(s16 *x, s16 *y, u8 pos, void *data)
{
    const s16 *list = static_cast<const s16 *>(data);
    // Only x marks the end, so the y beside it is filler. The outputs stay unwritten when 0 is
    // returned, and a list without the end mark would be read past its last pair.
    if (list[2 * pos] == INT16_MIN)
        return 0;
    *x = list[2 * pos];
    *y = list[2 * pos + 1];
    return 1;
}

struct Touched {
    int calls = 0;
    s16 x = 0, y = 0;
    // Handed back as the handler's result; 1 unless a test changes it.
    u8 answer = 1;
};

u8 on_touch(s16 x, s16 y, void *data)
{
    Touched *t = static_cast<Touched *>(data);
    t->calls++;
    t->x = x;
    t->y = y;
    return t->answer;
}

class XYGraphTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        /* outline as the bundled theme has it, grid and axes told apart by the tests */
        ASSERT_NE(Display.xygraph.outline_color, Display.xygraph.bg_color);
    }

    guiXYGraph graph = {};
};

TEST_F(XYGraphTest, CreatingMakesAnOpaqueUnselectableObject)
{
    GUI_CreateXYGraph(&graph, 20, 2, 81, 41, -100, -100, 100, 100, 0, 0, expo, nullptr, nullptr, nullptr);
    EXPECT_EQ(graph.header.Type, XYGraph);
    EXPECT_EQ(graph.header.flags & (OBJ_TRANSPARENT | OBJ_SELECTABLE | OBJ_USED), OBJ_USED);
    // The four bounds go in as min x, min y, max x, max y, so 100 here is the last of them.
    EXPECT_EQ(graph.max_y, 100);
}

// Bounds are paired by axis here, unlike the argument order of GUI_CreateXYGraph, so the call has
// to reorder them.
struct AxisCase {
    const char *name;
    s16 min_x, max_x, min_y, max_y;
    int axis_col;  /* -1: none */
    int axis_row;
};

TEST_F(XYGraphTest, AxesAreDrawnWhereTheRangeCrossesZero)
{
    /* box (20, 2) 81 x 41, no curve, no grid */
    const AxisCase cases[] = {
        {"both ranges symmetric: both axes through the middle", -100, 100, -100, 100, 20 + 40, 2 + 41 - 20},
        {"both from 0: no axis", 0, 100, 0, 100, -1, -1},
        {"x from 0: only the x axis", 0, 100, -100, 100, -1, 2 + 41 - 20},
        {"a y range ending at zero: no x axis", -50, 150, -100, 0, 20 + 81 * 50 / 200, -1},
        {"an uneven range", -25, 75, -100, 100, 20 + 25 * 81 / 100, 23},
    };
    for (const AxisCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        LCD_Clear(0);
        GUI_CreateXYGraph(&graph, 20, 2, 81, 41, c.min_x, c.min_y, c.max_x, c.max_y, 0, 0, nullptr, nullptr,
                          nullptr, nullptr);
        GUI_RefreshScreen();
        const std::string pic = HEADLESS_LcdPicture();
        // Columns 21-99 and rows 3-41 leave out the outline of the box (20-100 by 2-42). The
        // vertical axis therefore fills 39 pixels of its column, and any other column holds one
        // pixel where the horizontal axis crosses it, or none.
        for (int x = 21; x < 100; x++) {
            int n = 0;
            for (int y = 3; y < 42; y++)
                n += lit(pic, x, y);
            EXPECT_EQ(n, x == c.axis_col ? 39 : c.axis_row >= 0 ? 1 : 0) << "column " << x;
        }
        for (int y = 3; y < 42; y++) {
            int n = 0;
            for (int x = 21; x < 100; x++)
                n += lit(pic, x, y);
            EXPECT_EQ(n, y == c.axis_row ? 79 : c.axis_col >= 0 ? 1 : 0) << "row " << y;
        }
    }
}

TEST_F(XYGraphTest, GridLinesSkipZeroAndTheEnds)
{
    /* grid every 50 on -100..100 over 100 columns: at -50 and 50 only (0 is the axis) */
    GUI_CreateXYGraph(&graph, 10, 2, 100, 50, -100, -100, 100, 100, 50, 0, nullptr, nullptr, nullptr, nullptr);
    // With the axis unlit, a line found at zero could only come from the grid.
    Display.xygraph.axis_color = 0;
    GUI_RefreshScreen();
    std::vector<int> cols;
    for (int x = 11; x < 109; x++)
        if (lit(x, 20))
            cols.push_back(x);
    // The range -100..100 counts 201 values, so -50 lies 50 steps in: 100 * 50 / 201 = 24, column
    // 34. Likewise 50 gives 74, column 84.
    EXPECT_EQ(cols, (std::vector<int>{10 + 100 * 50 / 201, 10 + 100 * 150 / 201}));
}

TEST_F(XYGraphTest, ACurveOutsideTheRangeStaysInsideTheBox)
{
    for (s16 v : {s16(300), s16(-300)}) {
        SCOPED_TRACE(v);
        reset_gui();
        LCD_Clear(0);
        Display.xygraph.outline_color = Display.xygraph.bg_color;
        GUI_CreateXYGraph(&graph, 20, 10, 60, 30, -100, -100, 100, 100, 0, 0, constant, nullptr, nullptr, &v);
        Display.xygraph.axis_color = 0;
        GUI_RefreshScreen();
        const LitArea area = lit_area(HEADLESS_LcdPicture());
        EXPECT_EQ(area.x, 20);
        EXPECT_EQ(area.w, 60);
        // Too high a value is held on the top row, 10, and too low a one on the bottom row, 10 +
        // 30 - 1 = 39.
        EXPECT_EQ(area.y, v > 0 ? 10 : 39);
        EXPECT_EQ(area.h, 1);
    }
}

TEST_F(XYGraphTest, PointsAreCutAtTheBoxEdges)
{
    // Four x, y pairs, one for each corner, then the end mark.
    const s16 corners[] = {-100, -100, 100, 100, -100, 100, 100, -100, INT16_MIN, 0};
    Display.xygraph.outline_color = Display.xygraph.bg_color;
    Display.xygraph.axis_color = 0;
    GUI_CreateXYGraph(&graph, 20, 10, 60, 30, -100, -100, 100, 100, 0, 0, nullptr, points, nullptr,
                      const_cast<s16 *>(corners));
    GUI_RefreshScreen();
    const std::string pic = HEADLESS_LcdPicture();
    const LitArea area = lit_area(pic);
    EXPECT_EQ(area.x, 20);
    EXPECT_EQ(area.y, 10);
    EXPECT_EQ(area.w, 60);
    EXPECT_EQ(area.h, 30);
    /* bottom corners at row 40 keep rows 38-39, top ones at row 11 rows 10-13;
       left ones at column 20 keep 20-22, right ones at 79 keep 77-79 */
    EXPECT_EQ(lit_count(pic), 3 * 2 + 3 * 4 + 3 * 4 + 3 * 2);
    EXPECT_TRUE(lit(pic, 20, 39) && lit(pic, 22, 38) && !lit(pic, 23, 38) && !lit(pic, 20, 37));
}

TEST_F(XYGraphTest, TouchesAreTurnedIntoValues)
{
    Touched t;
    GUI_CreateXYGraph(&graph, 20, 2, 81, 41, -100, -100, 100, 100, 0, 0, nullptr, nullptr, on_touch, &t);
    GUI_RefreshScreen();
    touch bottom_left = {20, 42, 0, 0}, top_right = {100, 2, 0, 0};
    EXPECT_EQ(GUI_TouchXYGraph(&graph.header, &bottom_left, 0), 1);
    EXPECT_EQ(t.x, -100);
    EXPECT_EQ(t.y, -100);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&graph.header));
    // Clears the redraw request left by the first touch; otherwise the later check could not show
    // that an answer of 0 requests none.
    GUI_RefreshScreen();
    t.answer = 0;
    EXPECT_EQ(GUI_TouchXYGraph(&graph.header, &top_right, 0), 0);
    // Division rounds down, so the far corner falls short of 100: 80 * 201 / 81 = 198 gives x 98,
    // and 40 * 201 / 41 = 196 gives y 96.
    EXPECT_EQ(t.x, 80 * 201 / 81 - 100);
    EXPECT_EQ(t.y, 40 * 201 / 41 - 100);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&graph.header));
    EXPECT_EQ(t.calls, 2);
}

TEST_F(XYGraphTest, GraphWithGridAxesCurveAndPointsMatchesItsPicture)
{
    // These points lie on the expo curve, for example -50 * 50 / 100 = -25, so the markers sit on
    // the drawn line.
    const s16 curve_points[] = {-100, -100, -50, -25, 0, 0, 50, 25, 100, 100, INT16_MIN, 0};
    GUI_CreateXYGraph(&graph, 14, 2, 100, 60, -100, -100, 100, 100, 50, 50, expo, points, nullptr,
                      const_cast<s16 *>(curve_points));
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/xygraph.txt"));
}

} // namespace
