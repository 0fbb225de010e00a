/* Bar graphs and trim bars: a value between min and max shown as a filled
   bar, or as a marker on a trim scale with its centre and +-100 ticks. */
#include <cstdlib>
#include <cstring>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui.h"
#include "gui/gui_private.h"

namespace {

/* Bars and markers are drawn in ink whatever the theme's bar colours. */
constexpr u16 BAR_COLOR = 1;

/* Where along a scale of `span` pixels the value lies: span * (v - min) / (max - min). */
int scale_pos(int span, int v, int min, int max)
{
    return max > min ? span * (v - min) / (max - min) : 0;
}

/* The part of a bar not covered by its fill. */
void fill_rest(int x, int y, int w, int h, const disp_bargraph *colors)
{
    GUI_FillRectClipped(x, y, w, h, (Display.flags & BAR_TRANSPARENT) ? 0 : colors->bg_color);
}

/* A 2-pixel tick just outside each long side of a trim bar, at position
   `at` along it (a column for the horizontal forms, a row for the upright). */
void draw_ticks(const guiBox *box, bool upright, int at)
{
    if (upright) {
        GUI_FillRectClipped(box->x - 1, at, 2, 1, BAR_COLOR);
        GUI_FillRectClipped(box->x + box->width - 1, at, 2, 1, BAR_COLOR);
    } else {
        GUI_FillRectClipped(at, box->y - 1, 1, 2, BAR_COLOR);
        GUI_FillRectClipped(at, box->y + box->height - 1, 1, 2, BAR_COLOR);
    }
}

/* Screen column (or row) of position p along a trim bar. */
int trim_coord(const guiBox *box, u8 direction, int p)
{
    switch (direction) {
    case TRIM_HORIZONTAL:
        return box->x + p;
    case TRIM_INVHORIZONTAL:
        return box->x + box->width - p - 1;
    default: /* TRIM_VERTICAL: p counts upwards from the bottom */
        return box->y + box->height - p - 1;
    }
}

void draw_bar(const guiBarGraph *graph, int v)
{
    const guiBox *box = &graph->header.box;
    const int x = box->x + 1, y = box->y + 1;
    const int w = box->width - 2, h = box->height - 2;
    if (w <= 0 || h <= 0)
        return;
    if (graph->direction == BAR_HORIZONTAL) {
        const int f = scale_pos(w, v, graph->min, graph->max);
        GUI_FillRectClipped(x, y, f, h, BAR_COLOR);
        fill_rest(x + f, y, w - f, h, &Display.bargraph);
    } else {
        const int f = scale_pos(h, v, graph->min, graph->max);
        GUI_FillRectClipped(x, y + h - f, w, f, BAR_COLOR);
        fill_rest(x, y, w, h - f, &Display.bargraph);
    }
}

void draw_trim(const guiBarGraph *graph, int v)
{
    const guiBox *box = &graph->header.box;
    const bool upright = graph->direction == TRIM_VERTICAL;
    const int min = graph->min, max = graph->max;
    /* the marker moves over the whole length, outline included */
    const int span = (upright ? box->height : box->width) - 1;

    GUI_FillRectClipped(box->x + 1, box->y + 1, box->width - 2, box->height - 2, 0);
    draw_ticks(box, upright, upright ? box->y + (box->height - 1) / 2 : box->x + (box->width - 1) / 2);
    if (max > 100 && max <= 200 && std::abs(min) == max) {
        /* the +-100 positions, kept to 8 bits as the scale is short */
        const u8 plus = static_cast<u8>((100 - min) * span / (max - min));
        const u8 minus = static_cast<u8>((-min - 100) * span / (max - min));
        draw_ticks(box, upright, trim_coord(box, graph->direction, plus));
        draw_ticks(box, upright, trim_coord(box, graph->direction, minus));
    }
    const int at = trim_coord(box, graph->direction, scale_pos(span, v, min, max));
    const bool centre = v == (max + min) / 2;
    if (upright)
        GUI_FillRectClipped(box->x, centre ? at - 1 : at, box->width, centre ? 3 : 1, BAR_COLOR);
    else
        GUI_FillRectClipped(centre ? at - 1 : at, box->y, centre ? 3 : 1, box->height, BAR_COLOR);
}

} // namespace

guiObject_t *GUI_CreateBarGraph(guiBarGraph *graph, u16 x, u16 y, u16 width, u16 height, s16 min, s16 max,
                                u8 direction, guiBarCallback CallBack, void *cb_data)
{
    gui_clear_record(&graph->header, sizeof *graph);
    guiObject_t *obj = &graph->header;
    obj->box = {x, y, width, height};
    obj->Type = BarGraph;
    obj->flags &= static_cast<u8>(~OBJ_TRANSPARENT);
    graph->min = min;
    graph->max = max;
    graph->direction = direction;
    graph->CallBack = CallBack;
    graph->cb_data = cb_data;
    connect_object(obj);
    return obj;
}

void GUI_DrawBarGraph(guiObject_t *obj)
{
    const guiBarGraph *graph = reinterpret_cast<const guiBarGraph *>(obj);
    const guiBox *box = &obj->box;
    const bool trim = graph->direction >= TRIM_HORIZONTAL;
    const disp_bargraph *colors = trim ? &Display.trim : &Display.bargraph;

    GUI_DrawRectClipped(box->x, box->y, box->width, box->height, colors->outline_color);
    s32 v = graph->CallBack ? graph->CallBack(graph->cb_data) : 0;
    if (v < graph->min)
        v = graph->min;
    if (v > graph->max)
        v = graph->max;
    switch (graph->direction) {
    case BAR_HORIZONTAL:
    case BAR_VERTICAL:
        draw_bar(graph, v);
        break;
    case TRIM_HORIZONTAL:
    case TRIM_INVHORIZONTAL:
    case TRIM_VERTICAL:
        draw_trim(graph, v);
        break;
    default:
        break;
    }
}
