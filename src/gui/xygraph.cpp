/* The curve graph: a function of x drawn column by column over a grid and
   axes, with the curve's points marked as small squares. */
#include <algorithm>
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"

namespace {

/* Offset in pixels of value v on a scale of `pixels` over [min, max]:
   pixels * (v - min) / (max + 1 - min). */
int value_to_pixel(int pixels, int v, int min, int max)
{
    // The +1 keeps max itself inside the scale: with 100 pixels over -100..100, v = 100 gives 100
    // * 200 / 201 = 99. A v outside the range gives an offset outside the scale, so callers must
    // clamp or clip.
    const int range = max + 1 - min;
    return range > 0 ? pixels * (v - min) / range : 0;
}

// Lines are counted from the minimum, not from zero: -100..100 with a step of 50 gives -50 and 50,
// since 0 is left to the axes and the end values get no line.
void draw_grid(const guiXYGraph *graph)
{
    const guiBox *box = &graph->header.box;
    const int W = box->width, H = box->height;
    const u16 color = Display.xygraph.grid_color;
    // A step of 0 means no grid lines; without this test the loop would never advance.
    if (graph->grid_x)
        for (int xv = graph->min_x + graph->grid_x; xv < graph->max_x; xv += graph->grid_x)
            if (xv != 0)
                GUI_FillRectClipped(box->x + value_to_pixel(W, xv, graph->min_x, graph->max_x), box->y, 1, H,
                                    color);
    if (graph->grid_y)
        for (int yv = graph->min_y + graph->grid_y; yv < graph->max_y; yv += graph->grid_y)
            if (yv != 0)
                GUI_FillRectClipped(box->x, box->y + H - value_to_pixel(H, yv, graph->min_y, graph->max_y), W, 1,
                                    color);
}

void draw_axes(const guiXYGraph *graph)
{
    const guiBox *box = &graph->header.box;
    const int W = box->width, H = box->height;
    const u16 color = Display.xygraph.axis_color;
    // Zero must lie strictly inside the range, which also keeps the divisor above 0. With W = 100
    // and -100..100 the axis stands 100 * 100 / 200 = 50 pixels in.
    if (graph->min_x < 0 && graph->max_x > 0)
        GUI_FillRectClipped(box->x + (-graph->min_x * W) / (graph->max_x - graph->min_x), box->y, 1, H, color);
    if (graph->min_y < 0 && graph->max_y > 0)
        GUI_FillRectClipped(box->x, box->y + H - (-graph->min_y * H) / (graph->max_y - graph->min_y), W, 1, color);
}

/* One line per column from the previous column's point; a value outside
   [min_y, max_y] is drawn at the box's edge rather than off the screen. */
void draw_curve(const guiXYGraph *graph)
{
    const guiBox *box = &graph->header.box;
    const int W = box->width, H = box->height;
    // std::clamp below needs H - 1 to be at least 0.
    if (!graph->CallBack || H <= 0)
        return;
    int last_x = box->x, last_y = box->y + H - 1;
    for (int px = 0; px < W; px++) {
        // Turns the column back into a value: with W = 100 over -100..100, column 50 gives -100 +
        // 201 * 50 / 100 = 0.
        const int xv = graph->min_x + (graph->max_x + 1 - graph->min_x) * px / W;
        const int yv = graph->CallBack(static_cast<s16>(xv), graph->cb_data);
        const int py = std::clamp(value_to_pixel(H, yv, graph->min_y, graph->max_y), 0, H - 1);
        // Screen rows grow downwards, so offset 0 lands on the box's bottom row and H - 1 on its
        // top row.
        const int cur_x = box->x + px, cur_y = box->y + H - py - 1;
        // The first column only stores its point, as there is no earlier one to join it to.
        if (px > 0)
            LCD_DrawLine(static_cast<u16>(last_x), static_cast<u16>(last_y), static_cast<u16>(cur_x),
                         static_cast<u16>(cur_y), Display.xygraph.fg_color);
        last_x = cur_x;
        last_y = cur_y;
    }
}

/* A 5 x 5 square round each point, cut at the box's edges. */
void draw_points(const guiXYGraph *graph)
{
    const guiBox *box = &graph->header.box;
    const int W = box->width, H = box->height;
    if (!graph->point_cb)
        return;
    s16 xv, yv;
    // The callback ends the list by returning 0 and must set both values otherwise. The limit of
    // 256 stops the u8 index from wrapping back to point 0.
    for (int i = 0; i < 256 && graph->point_cb(&xv, &yv, static_cast<u8>(i), graph->cb_data); i++) {
        const int px = box->x + value_to_pixel(W, xv, graph->min_x, graph->max_x);
        const int py = box->y + H - value_to_pixel(H, yv, graph->min_y, graph->max_y);
        const int x0 = std::max(px - 2, int{box->x}), x1 = std::min(px + 2, box->x + W - 1);
        const int y0 = std::max(py - 2, int{box->y}), y1 = std::min(py + 2, box->y + H - 1);
        GUI_FillRectClipped(x0, y0, x1 - x0 + 1, y1 - y0 + 1, Display.xygraph.point_color);
    }
}

} // namespace

// Any of the three callbacks may be null: drawing and touch test them first. cb_data is handed to
// them at every draw and touch, so it must stay valid as long as the graph is in use.
guiObject_t *GUI_CreateXYGraph(guiXYGraph *graph, u16 x, u16 y, u16 width, u16 height, s16 min_x, s16 min_y,
                               s16 max_x, s16 max_y, u16 gridx, u16 gridy, guiXYCallback CallBack,
                               guiPointCallback point_cb, guiXYTouchCallback touch_cb, void *cb_data)
{
    // Comes before any field is set, and takes the size of the whole graph, not just of its
    // header.
    gui_clear_record(&graph->header, sizeof *graph);
    guiObject_t *obj = &graph->header;
    obj->box = {x, y, width, height};
    obj->Type = XYGraph;
    obj->flags &= static_cast<u8>(~OBJ_TRANSPARENT);
    graph->min_x = min_x;
    graph->min_y = min_y;
    graph->max_x = max_x;
    graph->max_y = max_y;
    graph->grid_x = gridx;
    graph->grid_y = gridy;
    graph->CallBack = CallBack;
    graph->point_cb = point_cb;
    graph->touch_cb = touch_cb;
    graph->cb_data = cb_data;
    connect_object(obj);
    return obj;
}

// Later layers cover earlier ones, so the order matters: background, grid, axes, curve, points,
// then the outline.
void GUI_DrawXYGraph(guiObject_t *obj)
{
    const guiXYGraph *graph = reinterpret_cast<const guiXYGraph *>(obj);
    const guiBox *box = &obj->box;
    if (box->width == 0 || box->height == 0)
        return;
    GUI_FillRectClipped(box->x, box->y, box->width, box->height, Display.xygraph.bg_color);
    draw_grid(graph);
    draw_axes(graph);
    draw_curve(graph);
    draw_points(graph);
    // An outline in the background colour would wipe out curve and point pixels at the box's edge,
    // so it is left out.
    if (Display.xygraph.outline_color != Display.xygraph.bg_color)
        GUI_DrawRectClipped(box->x, box->y, box->width, box->height, Display.xygraph.outline_color);
}

u8 GUI_TouchXYGraph(guiObject_t *obj, struct touch *coords, u8 long_press)
{
    (void)long_press;
    guiXYGraph *graph = reinterpret_cast<guiXYGraph *>(obj);
    const guiBox *box = &obj->box;
    // Width and height are divisors below.
    if (!graph->touch_cb || !coords || box->width == 0 || box->height == 0)
        return 0;
    // Multiplying before dividing keeps the fraction: 50 pixels into a box 100 wide over -100..100
    // gives 50 * 201 / 100 - 100 = 0. For y, the bottom row gives min_y.
    const int xv = (coords->x - box->x) * (graph->max_x - graph->min_x + 1) / box->width + graph->min_x;
    const int yv = (box->y + box->height - coords->y - 1) * (graph->max_y - graph->min_y + 1) / box->height +
                   graph->min_y;
    // The touch counts as taken, and the graph is redrawn, only if the callback accepts the point.
    if (!graph->touch_cb(static_cast<s16>(xv), static_cast<s16>(yv), graph->cb_data))
        return 0;
    GUI_Redraw(obj);
    return 1;
}
