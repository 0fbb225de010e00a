/* The dual rate and expo page of the standard mode: one rate per position
   of the aileron, elevator or rudder D/R switch, edited in the model, a graph. */
#include <algorithm>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer_standard.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_graph.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

/* The channel the page shows. */
enum DREXPType {
    DREXP_AIL = 0,
    DREXP_ELE,
    DREXP_RUD,
    DREXP_LAST,
};

constexpr int MAX_RATES = 3;  /* a D/R switch has at most three positions */
constexpr int MAX_SCALE = 125;
constexpr int MAX_EXPO = 100;
constexpr u8 ROW_HEIGHT = 26;
constexpr int SHOWN_ROWS = 2;  /* rows of 26 in the list's 51 pixels */
constexpr const char *CHANNEL_NAMES[DREXP_LAST] = {"AIL", "ELE", "RUD"};

/* Kept while the program runs: the channel shown. */
DREXPType drexp_type;
/* The body (list and graph) is on the screen: the graph may be drawn. */
u8 body_shown;

auto &mp() { return pagemem.u.mixer_page; }
auto &widgets() { return gui_objs.u.stddrexp; }

u8 channel(void)
{
    switch (drexp_type) {
    case DREXP_AIL: return mapped_std_channels.aile;
    case DREXP_ELE: return mapped_std_channels.elev;
    default: return mapped_std_channels.rudd;
    }
}

int switch_function(void) { return static_cast<int>(SWITCHFUNC_DREXP_AIL) + static_cast<int>(drexp_type); }

/* The rates: one per position of the channel's D/R switch. */
int positions(void) { return INPUT_NumSwitchPos(mapped_std_channels.switches[switch_function()]); }

bool model_valid(void) { return positions() > 0 && mp().num_mixers == positions(); }

const char *number(int v)
{
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d%%", v);
    return tempstring;
}

void redraw_graph(void)
{
    if (body_shown)
        GUI_Redraw(&widgets().graph);
}

/* The graph shows rate `row` from now on. */
void graph_rate(int row)
{
    mp().cur_mixer = mp().mixer_ptr[row];
    redraw_graph();
}

const char *rate_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    struct Mixer &m = *mp().mixer_ptr[row];
    u8 changed = 0;
    m.scalar = static_cast<s8>(GUI_TextSelectHelper(m.scalar, 0, MAX_SCALE, static_cast<s8>(dir), 1, 5, &changed));
    if (changed)
        graph_rate(row);
    return number(m.scalar);
}

/* The expo is symmetric: both sides of the curve take the same value. */
const char *expo_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    struct Mixer &m = *mp().mixer_ptr[row];
    u8 changed = 0;
    const int v = GUI_TextSelectHelper(m.curve.points[0], -MAX_EXPO, MAX_EXPO, static_cast<s8>(dir), 1, 5, &changed);
    if (changed) {
        m.curve.points[0] = static_cast<s8>(v);
        m.curve.points[1] = static_cast<s8>(v);
        graph_rate(row);
    }
    if (m.curve.points[0] == 0)
        return _tr("LIN");
    return number(m.curve.points[0]);
}

const char *rate_name(guiObject_t *obj, const void *data)
{
    (void)obj;
    return STDMIX_ModeName(PAGE_FromData(data));
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    const u16 y2 = static_cast<u16>(y + 13);
    GUI_CreateLabelBox(&w.label[relrow], 0, static_cast<u16>(y), 0, 12, &left, rate_name, nullptr,
                       PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.rate[relrow], 0, y2, 30, 12, &center, nullptr, rate_cb, PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.expo[relrow], 31, y2, 36, 12, &center, nullptr, expo_cb, PAGE_Data(absrow));
    return 2;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    return col == 0 ? &w.rate[relrow].header : &w.expo[relrow].header;
}

/* The graph follows the focus: it shows the rate of the focused row. */
void focus_cb(guiObject_t *obj)
{
    if (!body_shown || !obj)
        return;
    auto &w = widgets();
    for (int i = 0; i < SHOWN_ROWS; i++) {
        if (obj == &w.rate[i].header || obj == &w.expo[i].header) {
            const int row = PAGE_FromData(reinterpret_cast<guiTextSelect *>(obj)->cb_data);
            if (mp().mixer_ptr[row] != mp().cur_mixer)
                graph_rate(row);
            return;
        }
    }
}

s16 graph_cb(s16 xval, void *data)
{
    (void)data;
    struct Mixer *m = mp().cur_mixer;
    return m ? STDMIX_EvalMixerCb(xval, m, GRAPH_MAX_Y, -GRAPH_MAX_Y) : 0;
}

/* The marked point: the rate at the current input of its source. */
u8 point_cb(s16 *x, s16 *y, u8 pos, void *data)
{
    struct Mixer *m = mp().cur_mixer;
    if (pos != 0 || !m)
        return 0;
    *x = static_cast<s16>(std::clamp<s32>(mp().raw[m->src & SOURCE_MASK], -GRAPH_MAX, GRAPH_MAX));
    *y = graph_cb(*x, data);
    return 1;
}

/* Everything below the channel selector, for the channel shown. */
void build_body(void)
{
    auto &w = widgets();
    struct mixer_page &p = mp();
    body_shown = 0;
    memset(&w.label, 0, sizeof w.label);
    memset(&w.rate, 0, sizeof w.rate);
    memset(&w.expo, 0, sizeof w.expo);
    memset(&w.scrollable, 0, sizeof w.scrollable);
    memset(&w.graph, 0, sizeof w.graph);
    memset(&w.msg, 0, sizeof w.msg);
    p.num_mixers = static_cast<u8>(STDMIX_GetMixers(p.mixer_ptr, channel(), MAX_RATES + 1));
    p.cur_mixer = nullptr;
    PAGE_ShowHeader_SetLabel(STDMIX_TitleString,
                             const_cast<void *>(STDMIX_TitleData(PAGEID_DREXP, switch_function())));
    if (!model_valid()) {
        /* the channel selector stays, so the other channels can still be
           reached: the message goes below it instead of over it */
        const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
        GUI_CreateLabelBox(&w.msg, 0, 13, 0, 12, &left, nullptr, nullptr, _tr("Invalid model ini!"));
        p.firstObj = &w.msg.header;
        return;
    }
    p.cur_mixer = p.mixer_ptr[0];
    static_assert(SHOWN_ROWS * ROW_HEIGHT >= LIST_HEIGHT, "the rows' widgets cover the list");
    GUI_CreateScrollable(&w.scrollable, 0, LIST_TOP, 76, LIST_HEIGHT, ROW_HEIGHT, static_cast<u8>(p.num_mixers), row_cb,
                         getobj_cb, nullptr, nullptr);
    p.firstObj = &w.scrollable.header;
    GUI_CreateXYGraph(&w.graph, 77, 2, 50, 60, -GRAPH_MAX, -GRAPH_MAX_Y, GRAPH_MAX, GRAPH_MAX_Y, 0, 0, graph_cb,
                      point_cb, nullptr, nullptr);
    body_shown = 1;
    GUI_SelectionNotify(focus_cb);
}

/* A new channel rebuilds everything after the selector; the selector
   itself stays (it is the object being pressed). */
const char *channel_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    drexp_type = static_cast<DREXPType>(
        GUI_TextSelectHelper(drexp_type, 0, DREXP_LAST - 1, static_cast<s8>(dir), 1, 1, &changed));
    if (changed) {
        GUI_SelectionNotify(nullptr);
        if (mp().firstObj)
            GUI_RemoveHierObjects(mp().firstObj);
        mp().firstObj = nullptr;
        build_body();
    }
    return _tr(CHANNEL_NAMES[drexp_type]);
}

} // namespace

void PAGE_DrExpInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    struct mixer_page &p = mp();
    memset(&p, 0, sizeof p);
    volatile s16 *inputs = MIXER_GetInputs();
    for (int i = 0; i < MIXPAGE_RAW_LEN; i++)
        p.raw[i] = inputs[i];
    if (drexp_type >= DREXP_LAST)
        drexp_type = DREXP_AIL;
    auto &w = widgets();
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateTextSelectPlate(&w.channel, 0, 0, 60, 12, &center, nullptr, channel_cb, nullptr);
    build_body();
    GUI_SetSelected(&w.channel.header);
}

void PAGE_DrExpEvent(void)
{
    if (body_shown && mp().cur_mixer && MIXER_GetCachedInputs(mp().raw, GRAPH_CACHE_THRESHOLD))
        redraw_graph();
}
