/* The throttle and pitch curve pages of the standard mode: each flight
   mode's nine-point curve edited in the model, the pitch hold mixer, a graph. */
#include <algorithm>
#include <array>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer_standard.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_graph.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

enum CurvesMode {
    CURVESMODE_PITCH = 0,
    CURVESMODE_THROTTLE = 1,
};

constexpr int NUM_POINTS = 9;
constexpr int LAST_POINT = NUM_POINTS - 1;
constexpr int MAX_MIXERS = 4;        /* three flight modes and the hold mixer */
constexpr int MODES_PER_CURVE = 4;   /* index step of selectable_bitmaps */

/* Where each point's label and selector are, in the order of the focus. */
struct PointPlace {
    u8 point;
    u16 x;
    u16 y;
    const char *name;
};
constexpr std::array<PointPlace, NUM_POINTS> POINT_PLACES = {{
    {0, 0, 13, "L"},
    {8, 39, 13, "H"},
    {4, 20, 25, "M"},
    {1, 0, 35, "2"},
    {2, 39, 35, "3"},
    {3, 0, 45, "4"},
    {5, 39, 45, "6"},
    {6, 0, 55, "7"},
    {7, 39, 55, "8"},
}};
constexpr u16 LABEL_W = 5, POINT_W = 32, POINT_H = 9, SELECTOR_DX = 5;

/* Kept while the program runs: the mode shown, which page is open, whether
   the pitch channel has its hold mixer, and per curve (four pitch modes,
   then three throttle modes) the points 1-7 that are edited by hand (bit
   point - 1); the others are interpolated. */
PitThroMode pit_mode;
CurvesMode curve_mode;
u8 pit_hold_state;
std::array<u8, 7> selectable_bitmaps;

auto &mp() { return pagemem.u.mixer_page; }
auto &widgets() { return gui_objs.u.stdcurves; }

u8 channel(void)
{
    return curve_mode == CURVESMODE_THROTTLE ? mapped_std_channels.throttle : mapped_std_channels.pitch;
}

/* Flight modes: the positions of the flight-mode switch (one without it). */
int positions(void)
{
    return std::max(1, INPUT_NumSwitchPos(mapped_std_channels.switches[SWITCHFUNC_FLYMODE]));
}

/* The first position of the hold switch, or 0 when none is assigned. */
u8 hold_switch(void)
{
    const u8 sw = mapped_std_channels.switches[SWITCHFUNC_HOLD] & SOURCE_MASK;
    return INPUT_SwitchPos(sw) < 0 ? 0 : static_cast<u8>(INPUT_GetFirstSwitch(sw));
}

/* Fetches the channel's mixers; on the pitch page the last of them (the
   fourth, else the third) is the hold mixer when it has the hold switch. */
void fetch_mixers(void)
{
    struct mixer_page &p = mp();
    p.num_mixers = static_cast<u8>(STDMIX_GetMixers(p.mixer_ptr, channel(), MAX_MIXERS));
    pit_hold_state = 0;
    if (curve_mode != CURVESMODE_PITCH || !hold_switch())
        return;
    const struct Mixer *last = p.mixer_ptr[p.num_mixers >= MAX_MIXERS ? 3 : 2];
    if (last && (last->sw & SOURCE_MASK) == hold_switch())
        pit_hold_state = 1;
}

bool model_valid(void) { return mp().num_mixers == positions() + pit_hold_state; }

/* The mixer of the mode shown; in the hold mode the one after the flight
   modes, none while hold is off. */
struct Mixer *current_mixer(void)
{
    if (pit_mode == PITTHROMODE_HOLD)
        return pit_hold_state ? mp().mixer_ptr[positions()] : nullptr;
    return mp().mixer_ptr[pit_mode];
}

u8 &bitmap(void) { return selectable_bitmaps[curve_mode * MODES_PER_CURVE + pit_mode]; }

bool editable(int point) { return point == 0 || point == LAST_POINT || (bitmap() & (1 << (point - 1))); }

/* Fills each run of points not edited by hand with the straight line
   between the edited points around it. */
void interpolate(struct Curve &c)
{
    int start = 0;
    for (int end = 1; end <= LAST_POINT; end++) {
        if (!editable(end))
            continue;
        const int from = c.points[start], to = c.points[end];
        for (int j = start + 1; j < end; j++)
            c.points[j] = static_cast<s8>(from + (to - from) * (j - start) / (end - start));
        start = end;
    }
}

/* The points follow the mode shown: hidden without a mixer, changeable
   when edited by hand. */
void refresh_points(void)
{
    auto &w = widgets();
    const u8 hide = mp().cur_mixer ? 0 : 1;
    for (int k = 0; k < NUM_POINTS; k++) {
        GUI_SetHidden(&w.label[k].header, hide);
        GUI_SetHidden(&w.point[k].header, hide);
        GUI_TextSelectEnable(&w.point[k], editable(POINT_PLACES[k].point) ? 1 : 0);
        GUI_Redraw(&w.point[k]);
    }
    GUI_SetHidden(&w.graph.header, hide);
    GUI_Redraw(&w.graph);
}

void show_mode(void)
{
    mp().cur_mixer = current_mixer();
    if (curve_mode == CURVESMODE_PITCH) {
        GUI_SetHidden(&widgets().hold.header, pit_mode == PITTHROMODE_HOLD ? 0 : 1);
        GUI_Redraw(&widgets().hold);
    }
    refresh_points();
}

const char *mode_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    const int last = curve_mode == CURVESMODE_THROTTLE ? positions() - 1 : PITTHROMODE_HOLD;
    u8 changed = 0;
    int mode = GUI_TextSelectHelper(pit_mode, 0, last, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        /* flight modes the switch does not have are skipped */
        if (mode >= positions() && mode != PITTHROMODE_HOLD)
            mode = dir > 0 ? PITTHROMODE_HOLD : positions() - 1;
        pit_mode = static_cast<PitThroMode>(mode);
        show_mode();
    }
    return STDMIX_ModeName(pit_mode);
}

/* Hold on appends a copy of the normal mixer switched by the hold switch
   away from its first position; hold off keeps the flight modes only. */
void set_hold(int on)
{
    struct Mixer mixers[MAX_MIXERS];
    int count = positions();
    for (int i = 0; i < count; i++)
        mixers[i] = *mp().mixer_ptr[i];
    if (on) {
        if (!hold_switch())
            return;
        mixers[count] = mixers[0];
        mixers[count].sw = static_cast<u8>(hold_switch() | SOURCE_INVERTED);
        count++;
    }
    MIXER_SetMixers(mixers, count);
    fetch_mixers();
    show_mode();
}

const char *hold_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    if (pit_mode != PITTHROMODE_HOLD)
        return "";
    u8 changed = 0;
    const int on = GUI_TextSelectHelper(pit_hold_state, 0, 1, static_cast<s8>(dir), 1, 1, &changed);
    if (changed)
        set_hold(on);
    return pit_hold_state ? _tr("On") : _tr("Off");
}

void redraw_curve(void)
{
    for (guiTextSelect &s : widgets().point)
        GUI_Redraw(&s);
    GUI_Redraw(&widgets().graph);
}

const char *point_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Mixer *m = mp().cur_mixer;
    if (!m)
        return "";
    const int point = PAGE_FromData(data);
    s8 &value = m->curve.points[point];
    if (dir && editable(point)) {
        u8 changed = 0;
        value = static_cast<s8>(GUI_TextSelectHelper(value, -100, 100, static_cast<s8>(dir), 1, 5, &changed));
        if (changed) {
            interpolate(m->curve);
            redraw_curve();
        }
    }
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", value);
    return tempstring;
}

/* ENTER makes a middle point edited by hand or interpolated again. */
void toggle_cb(guiObject_t *obj, void *data)
{
    (void)obj;
    const int point = PAGE_FromData(data);
    bitmap() ^= static_cast<u8>(1 << (point - 1));
    if (!editable(point) && mp().cur_mixer)
        interpolate(mp().cur_mixer->curve);
    refresh_points();
}

/* The line is the bare curve; the marked point is the mixer's output. */
s16 graph_cb(s16 x, void *data)
{
    (void)data;
    struct Mixer *m = mp().cur_mixer;
    return m ? CURVE_Evaluate(x, &m->curve) : 0;
}

/* The one marked point: the mixer at the source's current value. */
u8 marker_cb(s16 *x, s16 *y, u8 pos, void *data)
{
    struct Mixer *m = mp().cur_mixer;
    if (pos != 0 || !m)
        return 0;
    *x = static_cast<s16>(std::clamp<s32>(mp().raw[m->src & SOURCE_MASK], -GRAPH_MAX, GRAPH_MAX));
    *y = STDMIX_EvalMixerCb(*x, m, GRAPH_MAX, -GRAPH_MAX);
    (void)data;
    return 1;
}

/* Low, high and middle are translated letters; the others are numbers. */
const char *point_label(const PointPlace &p)
{
    switch (p.point) {
    case 0: return _tr("L");
    case LAST_POINT: return _tr("H");
    case 4: return _tr("M");
    default: return p.name;
    }
}

void show_page(CurvesMode mode)
{
    PAGE_OpenPage(STDMIX_PageKeys);
    memset(&mp(), 0, sizeof mp());
    curve_mode = mode;
    pit_mode = PITTHROMODE_NORMAL;
    fetch_mixers();
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    if (!model_valid()) {
        GUI_CreateLabelBox(&w.label[0], 0, 10, 0, 12, &left, nullptr, nullptr, _tr("Invalid model ini!"));
        return;
    }
    MIXER_GetCachedInputs(mp().raw, 0);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    PAGE_ShowHeader(_tr("Mode"));
    GUI_CreateTextSelectPlate(&w.mode, 35, 0, 55, 12, &center, nullptr, mode_cb, nullptr);
    if (mode == CURVESMODE_PITCH)
        GUI_CreateTextSelectPlate(&w.hold, 92, 0, 36, 12, &center, nullptr, hold_cb, nullptr);
    for (int k = 0; k < NUM_POINTS; k++) {
        const PointPlace &p = POINT_PLACES[k];
        const bool ends = p.point == 0 || p.point == LAST_POINT;
        const char *name = point_label(p);
        GUI_CreateLabelBox(&w.label[k], p.x, p.y, LABEL_W, POINT_H, &left, nullptr, nullptr, name);
        GUI_CreateTextSelectPlate(&w.point[k], static_cast<u16>(p.x + SELECTOR_DX), p.y, POINT_W, POINT_H, &center,
                                  ends ? nullptr : toggle_cb, point_cb,
                                  PAGE_Data(p.point));
    }
    GUI_CreateXYGraph(&w.graph, 77, 13, 50, 50, -GRAPH_MAX, -GRAPH_MAX, GRAPH_MAX, GRAPH_MAX, 0, 0, graph_cb,
                      marker_cb, nullptr, nullptr);
    show_mode();
    GUI_SetSelected(&w.mode.header);
}

} // namespace

void PAGE_ThroCurvesInit(int page)
{
    (void)page;
    show_page(CURVESMODE_THROTTLE);
}

void PAGE_PitCurvesInit(int page)
{
    (void)page;
    show_page(CURVESMODE_PITCH);
}

void PAGE_CurvesEvent(void)
{
    if (mp().cur_mixer && MIXER_GetCachedInputs(mp().raw, GRAPH_CACHE_THRESHOLD))
        GUI_Redraw(&widgets().graph);
}

void PAGE_CurvesResetPoints(void)
{
    selectable_bitmaps.fill(0);
    pit_mode = PITTHROMODE_NORMAL;
}
