/* The curve editor: one mixer's curve on a working copy (type, smoothing,
   points or sides and their values) with a graph, back to the mixer editor. */
#include <cstdlib>

#include "config/language.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_graph.h"
#include "pages/common/_mixer_setup.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

auto &mp() { return pagemem.u.mixer_page; }
auto &edit() { return pagemem.u.mixer_page.edit; }
auto &widgets() { return gui_objs.u.mixercurves; }

// Strips the CURVE_SMOOTH bit, so the comparisons with curve types below hold for smoothed curves
// too.
u8 type_of(const struct Curve &c) { return static_cast<u8>(c.type & CURVE_TYPE_MASK); }
// Relies on the point curves being the highest types in the enum, from CURVE_3POINT upwards.
bool is_npoint(const struct Curve &c) { return type_of(c) >= CURVE_3POINT; }
bool is_two_sided(const struct Curve &c) { return type_of(c) == CURVE_EXPO || type_of(c) == CURVE_DEADBAND; }

/* The point the value selector edits. */
int value_index(void) { return edit().pointnum < 0 ? 0 : edit().pointnum; }

/* The copy as it would be stored: symmetric mode sets both sides alike. */
struct Curve stored_curve(void)
{
    // Works on a local copy, so the graph can ask for the result without altering the second side
    // held in the working copy.
    struct Curve c = edit().curve;
    if (edit().pointnum < 0)
        c.points[1] = c.points[0];
    return c;
}

void redraw_value_and_graph(void)
{
    GUI_Redraw(&widgets().value);
    GUI_Redraw(&widgets().graph);
}

// Evaluates the curve as stored_curve() gives it, so the graph matches what store() would write.
// With an inverted source x is mirrored first: the left edge of the graph shows the curve's value
// at its right end.
s16 graph_cb(s16 xval, void *data)
{
    (void)data;
    const struct Curve c = stored_curve();
    return CURVE_Evaluate(edit().reverse ? static_cast<s16>(-xval) : xval, &c);
}

const char *number(int v)
{
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", v);
    return tempstring;
}

const char *type_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Curve &c = edit().curve;
    u8 moved = 0;
    // The range starts at CURVE_3POINT because this selector is built for point curves alone;
    // stepping can't reach a type that needs other rows than those on the page.
    const int t = GUI_TextSelectHelper(type_of(c), CURVE_3POINT, CURVE_13POINT, static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        c.type = static_cast<CurveType>((c.type & CURVE_SMOOTH) | static_cast<u32>(t));
        // Fewer points may leave the selection past the end: with pointnum 12, a change to a
        // three-point curve moves it to 2.
        if (edit().pointnum >= CURVE_NumPoints(&c))
            edit().pointnum = static_cast<s8>(CURVE_NumPoints(&c) - 1);
        GUI_Redraw(&widgets().point);
        redraw_value_and_graph();
    }
    return CURVE_GetName(tempstring, TEMPSTRING_SIZE, &c);
}

const char *name_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return CURVE_GetName(tempstring, TEMPSTRING_SIZE, &edit().curve);
}

const char *smooth_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Curve &c = edit().curve;
    u8 moved = 0;
    const int on = GUI_TextSelectHelper((c.type & CURVE_SMOOTH) ? 1 : 0, 0, 1, static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        c.type = static_cast<CurveType>(on ? (c.type | CURVE_SMOOTH) : (c.type & ~CURVE_SMOOTH));
        redraw_value_and_graph();
    }
    return on ? _tr("Yes") : _tr("No");
}

const char *point_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 moved = 0;
    // pointnum counts from 0 while the text counts from 1, so a five-point curve runs 0..4 here
    // and shows 1..5.
    const int n = GUI_TextSelectHelper(edit().pointnum, 0, CURVE_NumPoints(&edit().curve) - 1, static_cast<s8>(dir),
                                       1, 1, &moved);
    if (moved) {
        edit().pointnum = static_cast<s8>(n);
        redraw_value_and_graph();
    }
    return number(n + 1);
}

const char *side_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 moved = 0;
    // For two-sided curves pointnum is the side: -1 both alike, 0 positive, 1 negative.
    const int side = GUI_TextSelectHelper(edit().pointnum, -1, 1, static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        /* leaving symmetric mode starts from both sides alike */
        if (edit().pointnum < 0)
            edit().curve.points[1] = edit().curve.points[0];
        // Set after the copy above, which has to test the old side.
        edit().pointnum = static_cast<s8>(side);
        redraw_value_and_graph();
    }
    switch (side) {
    case -1: return _tr("Symmetric");
    case 0: return _tr("Pos");
    default: return _tr("Neg");
    }
}

const char *value_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Curve &c = edit().curve;
    // A reference into the working copy: the assignments below write the point itself, and in
    // symmetric mode that is points[0].
    s8 &pt = c.points[value_index()];
    u8 moved = 0;
    if (type_of(c) == CURVE_DEADBAND) {
        // Deadband values use the byte as unsigned: 200 is held as -56 in the s8, read back as 200
        // and shown as 20.0.
        const int v = GUI_TextSelectHelper(static_cast<u8>(pt), 0, 255, static_cast<s8>(dir), 1, 5, &moved);
        pt = static_cast<s8>(static_cast<u8>(v));
    } else {
        pt = static_cast<s8>(GUI_TextSelectHelper(pt, -100, 100, static_cast<s8>(dir), 1, 5, &moved));
    }
    if (moved) {
        if (edit().pointnum < 0)
            c.points[1] = c.points[0];
        GUI_Redraw(&widgets().graph);
    }
    if (type_of(c) == CURVE_DEADBAND) {
        const int v = static_cast<u8>(pt);
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d.%d", v / 10, v % 10);
        return tempstring;
    }
    return number(pt);
}

void store(void)
{
    *edit().curveptr = stored_curve();
}

void leave(void)
{
    // Fetched before the page is torn down. Without a store() first, the working copy is dropped,
    // which is how EXIT discards the edits.
    void (*parent)(void) = edit().parent;
    PAGE_RemoveAllObjects();
    if (parent)
        parent();
}

void save_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    store();
    leave();
}

u8 touch_cb(s16 x, s16 y, void *data)
{
    (void)data;
    struct Curve &c = edit().curve;
    if (is_npoint(c)) {
        const int n = CURVE_NumPoints(&c);
        // Rounds x to the nearest point. Five points lie 5000 apart, so x = 2600 gives (2600 +
        // 10000 + 2500) / 5000 = 3, the point at 5000; y = 4000 then stores 40.
        const int spacing = 20000 / (n - 1);
        // The graph is mirrored for an inverted source, so the touch is mirrored back to the
        // curve's own x.
        const int xv = edit().reverse ? -x : x;
        const int p = (xv + 10000 + spacing / 2) / spacing;
        if (p >= 0 && p < n) {
            edit().pointnum = static_cast<s8>(p);
            c.points[p] = static_cast<s8>(y / 100);
        }
        GUI_Redraw(&widgets().point);
    } else if (is_two_sided(c)) {
        c.points[value_index()] = static_cast<s8>(y / 100);
        if (edit().pointnum < 0)
            c.points[1] = c.points[0];
    } else {
        // The remaining types take one value from the horizontal position: x = 3000 stores 30.
        c.points[0] = static_cast<s8>(x / 100);
    }
    redraw_value_and_graph();
    return 1;
}

u8 curve_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // A long ENTER runs store() first, so the curve is in the mixer before the whole setup is
    // saved; the page stays open.
    return MIXPAGE_EditorKeys(buttons, flags, leave, store);
}

} // namespace

void MIXPAGE_EditCurves(struct Curve *curve, void (*parent)(void))
{
    // Returns before anything is torn down, so the caller's page stays on the screen.
    if (type_of(*curve) == CURVE_NONE)
        return;
    struct curve_edit &e = edit();
    // Drops the focus callback of the mixer editor, which looks at rows that are about to go;
    // build_body() installs it again.
    GUI_SelectionNotify(nullptr);
    PAGE_SetActionCB(curve_keys);
    PAGE_RemoveAllObjects();
    e.parent = parent;
    e.curveptr = curve;
    e.curve = *curve;
    e.pointnum = 0;
    // The inversion comes from cur_mixer, so the caller has to point it at the curve's owner
    // first.
    e.reverse = mp().cur_mixer ? (mp().cur_mixer->src & SOURCE_INVERTED) != 0 : 0;
    // Equal sides open in symmetric mode; sides that differ start on the positive one.
    if (is_two_sided(*curve) && curve->points[0] == curve->points[1])
        e.pointnum = -1;

    auto &w = widgets();
    const LabelDesc label = PAGE_TextStyle(LABEL_LEFTCENTER);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    // Fixed for the life of the page: a point curve can only become another point curve, and other
    // types get a plain label.
    const bool npoint = is_npoint(e.curve);
    if (npoint)
        GUI_CreateTextSelectPlate(&w.name.select, 0, 0, 60, 12, &center, nullptr, type_cb, nullptr);
    else
        GUI_CreateLabelBox(&w.name.label, 0, 0, 60, 12, &center, name_cb, nullptr, nullptr);
    GUI_CreateButtonPlateText(&w.save, 88, 0, 40, 12, &center, nullptr, 0, save_cb, _tr("Save"));
    GUI_CreateRect(&w.rule, 0, 12, 128, 1, &label);
    u16 value_y = 26;
    // Stays null for curves with a single value; the focus then goes to the value selector.
    guiObject_t *first = nullptr;
    if (npoint) {
        GUI_CreateLabelBox(&w.smoothlbl, 0, 13, 39, 12, &label, nullptr, nullptr, _tr("Smooth"));
        GUI_CreateTextSelectPlate(&w.smooth, 39, 13, 35, 12, &center, nullptr, smooth_cb, nullptr);
        GUI_CreateLabelBox(&w.pointlbl, 0, 26, 50, 12, &label, nullptr, nullptr, _tr("Point"));
        first = GUI_CreateTextSelectPlate(&w.point, 50, 26, 24, 12, &center, nullptr, point_cb, nullptr);
        value_y = 39;
    } else if (is_two_sided(e.curve)) {
        GUI_CreateLabelBox(&w.pointlbl, 0, 13, 74, 12, &label, nullptr, nullptr, _tr("Pos/Neg"));
        first = GUI_CreateTextSelectPlate(&w.point, 0, 26, 74, 12, &center, nullptr, side_cb, nullptr);
        value_y = 39;
    }
    GUI_CreateLabelBox(&w.valuelbl, 0, value_y, 74, 12, &label, nullptr, nullptr, _tr("Value"));
    guiObject_t *value = GUI_CreateTextSelectPlate(&w.value, 0, static_cast<u16>(value_y + 13), 74, 12, &center,
                                                   nullptr, value_cb, nullptr);
    GUI_CreateXYGraph(&w.graph, 77, 13, 50, 50, -GRAPH_MAX, -GRAPH_MAX, GRAPH_MAX, GRAPH_MAX, 0, 0, graph_cb, nullptr,
                      touch_cb, nullptr);
    GUI_SetSelected(first ? first : value);
}
