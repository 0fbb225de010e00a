/* The mixer editor: one channel's template and mixers on a working copy,
   the Simple, Expo&DR and Complex bodies, their previews and the save. */
#include <algorithm>
#include <array>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "music.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_mixer_setup.h"
#include "pages/common/_graph.h"
#include "pages/common/_reorder_list.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* What a row of a body edits. */
enum RowKind : u8 {
    ROW_SRC = 0,
    ROW_SWITCH,
    ROW_CURVE,
    ROW_SCALE,
    ROW_OFFSET,
    ROW_MUX,
    ROW_MIXERS,
    ROW_PAGE,
    ROW_TRIM,
    ROW_LINK,
};

/* The label line above a row's selector (none: a one-line row). */
enum RowLabel : u8 {
    LBL_NONE = 0,
    LBL_SRC,
    LBL_SWITCH,
    LBL_SWITCH1,
    LBL_SWITCH2,
    LBL_CURVE,
    LBL_HIGH_RATE,
    LBL_SCALE,
    LBL_SCALE1,
    LBL_SCALE2,
    LBL_OFFSET,
    LBL_MUX,
    LBL_MIXERS,
    LBL_PAGE,
};

constexpr u8 CUR = 0xff;  /* the row edits cur_mixer */

// Describes one list row. The rows of a template are a constant table, and the callbacks receive
// just the row number and look the rest up here.
struct RowDesc {
    RowKind kind;
    u8 mixer;      /* Expo&DR: the rate (0 high, 1 mid, 2 low); else CUR */
    RowLabel label;
    u8 size;       /* row units */
    u8 rule;       /* a line above the label */
};

constexpr std::array<RowDesc, 4> SIMPLE_ROWS = {{
    {ROW_SRC, CUR, LBL_SRC, 1, 0},
    {ROW_CURVE, CUR, LBL_CURVE, 1, 0},
    {ROW_SCALE, CUR, LBL_SCALE, 1, 0},
    {ROW_OFFSET, CUR, LBL_OFFSET, 1, 0},
}};

// Two positions matter: the page row has to stay at index 1, which mixers_value() and
// reorder_return() use, and the trim row has to stay last, since rows() hides it by shortening the
// count.
constexpr std::array<RowDesc, 9> COMPLEX_ROWS = {{
    {ROW_MIXERS, CUR, LBL_MIXERS, 1, 0},
    {ROW_PAGE, CUR, LBL_PAGE, 1, 0},
    {ROW_SWITCH, CUR, LBL_SWITCH, 1, 0},
    {ROW_MUX, CUR, LBL_MUX, 1, 0},
    {ROW_SRC, CUR, LBL_SRC, 1, 0},
    {ROW_CURVE, CUR, LBL_CURVE, 1, 0},
    {ROW_SCALE, CUR, LBL_SCALE, 1, 0},
    {ROW_OFFSET, CUR, LBL_OFFSET, 1, 0},
    {ROW_TRIM, CUR, LBL_NONE, 2, 0},
}};
// Serves as the count without the trim row too: 8 leaves rows 0 to 7.
constexpr int COMPLEX_TRIM_ROW = 8;

// Three groups, one per rate. Each row names its mixer and none uses CUR, because focus_cb indexes
// the mixers with this field directly.
constexpr std::array<RowDesc, 11> EXPO_ROWS = {{
    {ROW_SRC, 0, LBL_SRC, 2, 0},
    {ROW_CURVE, 0, LBL_HIGH_RATE, 2, 0},
    {ROW_SCALE, 0, LBL_SCALE, 2, 0},
    {ROW_SWITCH, 1, LBL_SWITCH1, 2, 1},
    {ROW_LINK, 1, LBL_NONE, 1, 0},
    {ROW_CURVE, 1, LBL_NONE, 1, 0},
    {ROW_SCALE, 1, LBL_SCALE1, 2, 0},
    {ROW_SWITCH, 2, LBL_SWITCH2, 2, 1},
    {ROW_LINK, 2, LBL_NONE, 1, 0},
    {ROW_CURVE, 2, LBL_NONE, 1, 0},
    {ROW_SCALE, 2, LBL_SCALE2, 2, 0},
}};

// The size of slot_row; the loops over visible rows stop here as well, so they can't run past it.
constexpr int SLOTS = 4;
constexpr s32 BAR_MAX = 10000;
constexpr int TEMPLATES_PLANE = MIXERTEMPLATE_COMPLEX;
constexpr int TEMPLATES_ALL = MIXERTEMPLATE_CYC3;

/* The list row each shown slot holds. */
u8 slot_row[SLOTS];
/* The body's widgets are on the screen (the previews may be drawn). */
u8 body_shown;

auto &mp() { return pagemem.u.mixer_page; }
auto &widgets() { return gui_objs.u.mixersetup; }

bool is_template(enum TemplateType t) { return mp().cur_template == t; }

const RowDesc *rows(int *count)
{
    // The row count is worked out on each call. For Complex it depends on the first mixer's
    // source, whichever mixer is being edited.
    switch (mp().cur_template) {
    case MIXERTEMPLATE_SIMPLE: *count = SIMPLE_ROWS.size(); return SIMPLE_ROWS.data();
    case MIXERTEMPLATE_EXPO_DR: *count = EXPO_ROWS.size(); return EXPO_ROWS.data();
    case MIXERTEMPLATE_COMPLEX:
        *count = MIXER_SourceHasTrim(mp().mixer[0].src & SOURCE_MASK) ? COMPLEX_ROWS.size() : COMPLEX_TRIM_ROW;
        return COMPLEX_ROWS.data();
    // Templates without rows yield null and 0, and build_body() then creates neither a list nor a
    // graph.
    default: *count = 0; return nullptr;
    }
}

const RowDesc &row_desc(int row)
{
    int count = 0;
    const RowDesc *r = rows(&count);
    // Stands in for a row out of range, such as the trim row after it has gone. It is static, so
    // the returned reference stays valid.
    static constexpr RowDesc NO_ROW = {ROW_SRC, CUR, LBL_NONE, 1, 0};
    return r && row >= 0 && row < count ? r[row] : NO_ROW;
}

struct Mixer *row_mixer(int row)
{
    const u8 m = row_desc(row).mixer;
    return m == CUR ? mp().cur_mixer : &mp().mixer[m];
}

// Valid only while cur_mixer points into the working array.
int cur_index(void) { return static_cast<int>(mp().cur_mixer - mp().mixer); }

u8 curve_type(const struct Mixer &m) { return static_cast<u8>(m.curve.type & CURVE_TYPE_MASK); }

// Rate 1 is bit 0 and rate 2 is bit 1. Rate 0 has no bit and must not be passed.
bool is_linked(int rate) { return (mp().link_curves >> (rate - 1)) & 1; }

bool same_curve(const struct Curve &a, const struct Curve &b)
{
    // The type includes the smoothing bit, and the whole points array is compared, even points the
    // type doesn't use.
    return a.type == b.type && memcmp(a.points, b.points, sizeof a.points) == 0;
}

/* A fixed curve ignores its source; Expo&DR keeps the source while any
   rate in use has another curve. */
bool source_enabled(void)
{
    struct mixer_page &p = mp();
    if (is_template(MIXERTEMPLATE_EXPO_DR)) {
        // The high rate always counts. The other two count when they have a source, which
        // MIXPAGE_SyncMixers gives them only while their switch is set.
        for (int r = 0; r < 3; r++)
            if ((r == 0 || (p.mixer[r].src & SOURCE_MASK)) && curve_type(p.mixer[r]) != CURVE_FIXED)
                return true;
        return false;
    }
    return curve_type(*p.cur_mixer) != CURVE_FIXED;
}

bool row_enabled(int row)
{
    const RowDesc &d = row_desc(row);
    if (d.kind == ROW_SRC)
        return source_enabled();
    if (!is_template(MIXERTEMPLATE_EXPO_DR) || d.mixer == 0 || d.mixer == CUR)
        return true;
    // A rate without a switch is not in use, so its curve, scale and link rows are off. Its switch
    // row falls through to the last return and stays on; otherwise the rate could never be turned
    // on.
    const bool has_switch = (mp().mixer[d.mixer].sw & SOURCE_MASK) != 0;
    if (d.kind == ROW_CURVE)
        return has_switch && !is_linked(d.mixer);
    if (d.kind == ROW_SCALE || d.kind == ROW_LINK)
        return has_switch;
    return true;
}

/* The shown slot of row `row`, or -1. */
int slot_of(int row)
{
    auto &w = widgets();
    // Limited to the visible rows, since later entries of slot_row may hold rows shown earlier.
    for (int i = 0; i < GUI_ScrollableVisibleRows(&w.scrollable) && i < SLOTS; i++)
        if (slot_row[i] == row)
            return i;
    return -1;
}

bool is_button_row(int row)
{
    const RowKind k = row_desc(row).kind;
    return k == ROW_TRIM || k == ROW_LINK;
}

void apply_enable(int slot)
{
    auto &w = widgets();
    const int row = slot_row[slot];
    const u8 en = row_enabled(row) ? 1 : 0;
    // A slot holds either a button or a selector, and the row kind tells which one row_cb created.
    if (is_button_row(row)) {
        GUI_ButtonEnable(&w.value[slot].button.header, en);
    } else {
        guiTextSelect *s = &w.value[slot].select;
        GUI_TextSelectEnable(s, en);
        // Pressing is enabled only if a callback was given; scale, offset, mux and mixer count
        // rows have none.
        GUI_TextSelectEnablePress(s, en && s->SelectCB ? 1 : 0);
        GUI_Redraw(s);
    }
}

/* Re-evaluates the enable rules of every shown row and redraws them. */
void refresh_rows(void)
{
    if (!body_shown)
        return;
    auto &w = widgets();
    for (int i = 0; i < GUI_ScrollableVisibleRows(&w.scrollable) && i < SLOTS; i++) {
        apply_enable(i);
        // The header is reached through select for button rows too, so both widget types must have
        // it in the same place.
        GUI_Redraw(&w.value[i].select.header);
    }
}

void redraw_row(int row)
{
    const int s = slot_of(row);
    if (s >= 0)
        GUI_Redraw(&widgets().value[s].select.header);
}

void changed(void)
{
    // Runs first, so the fields derived from other mixers are up to date before the graphs are
    // drawn.
    MIXPAGE_SyncMixers();
    MIXPAGE_RedrawGraphs();
}

/* Previews */

s16 graph_cb(s16 xval, void *data)
{
    (void)data;
    const struct Mixer &m = *mp().cur_mixer;
    const s16 x = (m.src & SOURCE_INVERTED) ? static_cast<s16>(-xval) : xval;
    // Order: inversion, curve, scale, offset. A curve value of 10000 with scalar 50 and offset 20
    // gives 5000 + 2000 = 7000. The sum is kept in 32 bits because the product doesn't fit in 16,
    // and is clamped before it is narrowed.
    s32 v = CURVE_Evaluate(x, &m.curve);
    v = v * m.scalar / 100 + m.offset * 100;
    return static_cast<s16>(std::clamp<s32>(v, -GRAPH_MAX_Y, GRAPH_MAX_Y));
}

u8 point_cb(s16 *x, s16 *y, u8 pos, void *data)
{
    // There is one marker, so any later position reports that there is none.
    if (pos != 0)
        return 0;
    // The marker's x is the raw input without inversion; graph_cb inverts it itself, which puts
    // the marker on the drawn line.
    const struct Mixer &m = *mp().cur_mixer;
    *x = static_cast<s16>(std::clamp<s32>(mp().raw[m.src & SOURCE_MASK], -GRAPH_MAX, GRAPH_MAX));
    *y = graph_cb(*x, data);
    return 1;
}

u8 graph_touch_cb(s16 x, s16 y, void *data);

/* The channel's output with the working mixers in place of its own. */
s32 bar_cb(void *data)
{
    (void)data;
    struct mixer_page &p = mp();
    MIXPAGE_SyncMixers();
    // A local copy, so the calculation leaves the raw inputs as they were for the next redraw.
    s16 values[MIXPAGE_RAW_LEN];
    memcpy(values, p.raw, sizeof values);
    // Channel outputs start from zero and are computed again by the mixers below.
    for (int c = 0; c < NUM_CHANNELS; c++)
        values[FIRST_CHANNEL_SOURCE + c] = 0;
    // This channel's stored mixers are skipped, or they would count on top of the working ones.
    for (struct Mixer &m : Model.mixers)
        if ((m.src & SOURCE_MASK) && m.dest != p.channel)
            MIXER_ApplyMixer(&m, values, nullptr);
    // Applied after the other channels' mixers, so a working mixer that takes another channel as
    // its source finds that value ready.
    for (int i = 0; i < p.num_mixers; i++)
        if (p.mixer[i].src & SOURCE_MASK)
            MIXER_ApplyMixer(&p.mixer[i], values, nullptr);
    const s32 v = MIXER_ApplyLimits(p.channel, &p.limit, values, nullptr, APPLY_ALL);
    return std::clamp<s32>(v, -BAR_MAX, BAR_MAX);
}

/* Texts */

const char *number(int v)
{
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", v);
    return tempstring;
}

const char *label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    switch (static_cast<RowLabel>(PAGE_FromData(data))) {
    case LBL_SRC: return _tr("Src");
    case LBL_SWITCH: return _tr("Switch");
    case LBL_SWITCH1: return _tr("Switch1");
    case LBL_SWITCH2: return _tr("Switch2");
    case LBL_CURVE: return _tr("Curve");
    case LBL_HIGH_RATE: return _tr("High-Rate");
    case LBL_SCALE: return _tr("Scale");
    // Built in tempstring, so the text lasts only until the next use of that buffer.
    case LBL_SCALE1: tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d", _tr("Scale"), 1); return tempstring;
    case LBL_SCALE2: tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d", _tr("Scale"), 2); return tempstring;
    case LBL_OFFSET: return _tr("Offset");
    case LBL_MUX: return _tr("Mux");
    case LBL_MIXERS: return _tr("Mixers");
    case LBL_PAGE: return _tr("Page");
    default: return "";
    }
}

const char *mux_name(int mux)
{
    switch (mux) {
    case MUX_REPLACE: return _tr("replace");
    case MUX_MULTIPLY: return _tr("mult");
    case MUX_ADD: return _tr("add");
    case MUX_MAX: return _tr("max");
    case MUX_MIN: return _tr("min");
    default: return _tr("delay");
    }
}

const char *button_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    if (row_desc(row).kind == ROW_TRIM)
        return (mp().cur_mixer->flags & MIXER_APPLY_TRIM) ? _tr("Trim") : _tr("No Trim");
    return row_desc(row).mixer == 1 ? _tr("Mid-Rate") : _tr("Low-Rate");
}

/* Steps the 7-bit part of a source, switch or curve type, keeping its top bit. */
u8 step_low_bits(u8 v, int min, int max, int dir, u8 *moved)
{
    // For example 0x83 steps its low part from 3 to 4 and returns 0x84.
    const int low = GUI_TextSelectHelper(v & 0x7F, min, max, static_cast<s8>(dir), 1, 1, moved);
    return static_cast<u8>((v & 0x80) | low);
}

s8 step_percent(s8 v, int dir, u8 *moved)
{
    // The range of 125 either way stays within an s8.
    return static_cast<s8>(GUI_TextSelectHelper(v, -125, 125, static_cast<s8>(dir), 1, 5, moved));
}

void rebuild_list(int focus_row);

const char *src_value(int row, int dir)
{
    struct Mixer *m = row_mixer(row);
    if (!row_enabled(row))
        return _tr("None");
    u8 moved = 0;
    // Noted before the step, to detect whether the trim row has to appear or go.
    const bool had_trim = MIXER_SourceHasTrim(mp().mixer[0].src & SOURCE_MASK);
    // The minimum is 1 because a source of 0 marks a mixer as unused.
    m->src = step_low_bits(m->src, 1, NUM_SOURCES, dir, &moved);
    if (moved) {
        changed();
        // Only a change in the first mixer's trim alters the number of rows, so other source steps
        // keep the list as it is.
        if (is_template(MIXERTEMPLATE_COMPLEX) && had_trim != (MIXER_SourceHasTrim(mp().mixer[0].src & SOURCE_MASK) != 0))
            rebuild_list(row);
    }
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, m->src);
}

const char *switch_value(int row, int dir)
{
    struct Mixer *m = row_mixer(row);
    u8 moved = 0;
    m->sw = step_low_bits(m->sw, 0, NUM_SOURCES, dir, &moved);
    if (moved) {
        changed();
        // In Expo&DR the switch decides whether the curve, scale and link rows of its rate can be
        // used.
        refresh_rows();
    }
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, m->sw);
}

const char *curve_value(int row, int dir)
{
    struct Mixer *m = row_mixer(row);
    // Reached both for a linked rate and for one without a switch.
    if (!row_enabled(row))
        return _tr("Linked");
    u8 moved = 0;
    const u8 t = step_low_bits(static_cast<u8>(m->curve.type), 0, CURVE_LAST - 1, dir, &moved);
    if (moved) {
        m->curve.type = static_cast<CurveType>(t);
        changed();
        // A change to or from CURVE_FIXED can switch the source row off or on.
        refresh_rows();
    }
    return CURVE_GetName(tempstring, TEMPSTRING_SIZE, &m->curve);
}

const char *mixers_value(int dir)
{
    struct mixer_page &p = mp();
    u8 moved = 0;
    // The lower bound is the mixer being edited, so it can't be cut off: on mixer 3 of 4 the count
    // goes down to 3 and no further.
    const int n = GUI_TextSelectHelper(p.num_complex_mixers, cur_index() + 1, MIXPAGE_MAX_MIXERS,
                                       static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        // The added mixer gets a source at once, because one with source 0 is skipped as unused.
        if (n > p.num_complex_mixers)
            p.mixer[n - 1].src = 1;
        p.num_complex_mixers = static_cast<u8>(n);
        changed();
        // The page row's upper limit is this count.
        redraw_row(1);
    }
    return number(p.num_complex_mixers);
}

const char *page_value(int dir)
{
    struct mixer_page &p = mp();
    u8 moved = 0;
    const int n = GUI_TextSelectHelper(cur_index() + 1, 1, p.num_complex_mixers, static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        // The rows of the Complex body edit cur_mixer, so moving this pointer is the whole page
        // change; they just need a redraw.
        p.cur_mixer = &p.mixer[n - 1];
        refresh_rows();
        changed();
    }
    return number(n);
}

const char *value_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    struct Mixer *m = row_mixer(row);
    u8 moved = 0;
    switch (row_desc(row).kind) {
    case ROW_SRC: return src_value(row, dir);
    case ROW_SWITCH: return switch_value(row, dir);
    case ROW_CURVE: return curve_value(row, dir);
    case ROW_SCALE:
        // A disabled scale still shows its number but doesn't step.
        if (row_enabled(row))
            m->scalar = step_percent(m->scalar, dir, &moved);
        if (moved)
            changed();
        return number(m->scalar);
    case ROW_OFFSET:
        m->offset = step_percent(m->offset, dir, &moved);
        if (moved)
            changed();
        return number(m->offset);
    case ROW_MUX: {
        const int mux = GUI_TextSelectHelper(m->flags & MIXER_MUX_MASK, 0, MUX_LAST - 1, static_cast<s8>(dir), 1, 1,
                                             &moved);
        // The mux shares flags with the trim flag, so the other bits are kept.
        m->flags = static_cast<u8>((m->flags & ~MIXER_MUX_MASK) | mux);
        if (moved)
            changed();
        return mux_name(mux);
    }
    case ROW_MIXERS: return mixers_value(dir);
    case ROW_PAGE: return page_value(dir);
    default: return "";
    }
}

void open_reorder(void);
void open_curve(struct Mixer *m);

/* ENTER on a selector. */
void select_cb(guiObject_t *obj, void *data)
{
    const int row = PAGE_FromData(data);
    struct Mixer *m = row_mixer(row);
    switch (row_desc(row).kind) {
    case ROW_SRC:
        // An empty or disabled source is left alone, since inverting it would have no meaning.
        if (!row_enabled(row) || !(m->src & SOURCE_MASK))
            return;
        m->src ^= SOURCE_INVERTED;
        break;
    case ROW_SWITCH:
        if (!(m->sw & SOURCE_MASK))
            return;
        m->sw ^= SOURCE_INVERTED;
        break;
    case ROW_CURVE:
        // The types up to CURVE_FIXED have no editor. The return skips the redraw below, as the
        // page with obj may be gone by then.
        if (row_enabled(row) && curve_type(*m) > CURVE_FIXED)
            open_curve(m);
        return;
    case ROW_PAGE: open_reorder(); return;
    default: return;
    }
    GUI_Redraw(obj);
    changed();
}

void button_press_cb(guiObject_t *obj, const void *data)
{
    struct mixer_page &p = mp();
    const int row = PAGE_FromData(data);
    const RowDesc &d = row_desc(row);
    if (d.kind == ROW_TRIM) {
        p.cur_mixer->flags ^= MIXER_APPLY_TRIM;
    } else {
        if (!row_enabled(row))
            return;
        // Flips the link bit: mid rate is bit 0, low rate bit 1.
        p.link_curves ^= static_cast<u8>(1 << (d.mixer - 1));
        // Linking overwrites the rate's own curve with the high rate's. Unlinking changes nothing,
        // so editing starts from that copy.
        if (is_linked(d.mixer))
            p.mixer[d.mixer].curve = p.mixer[0].curve;
        refresh_rows();
    }
    GUI_Redraw(obj);
    changed();
}

/* The body */

int size_cb(int absrow, void *data)
{
    (void)data;
    return row_desc(absrow).size;
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const RowDesc &d = row_desc(absrow);
    // Recorded first, because apply_enable() at the end looks the row up by slot.
    slot_row[relrow] = static_cast<u8>(absrow);
    // The slot may have held another kind of widget before scrolling, so old contents are wiped.
    memset(&w.label[relrow], 0, sizeof w.label[relrow]);
    memset(&w.rule[relrow], 0, sizeof w.rule[relrow]);
    memset(&w.value[relrow], 0, sizeof w.value[relrow]);
    const LabelDesc label = PAGE_TextStyle(LABEL_LEFTCENTER);
    const LabelDesc value = PAGE_TextStyle(LABEL_CENTER);
    u16 vy = static_cast<u16>(y);
    if (d.label != LBL_NONE) {
        GUI_CreateLabelBox(&w.label[relrow], 0, vy, 60, 12, &label, label_cb, nullptr, PAGE_Data(d.label));
        if (d.rule)
            GUI_CreateRect(&w.rule[relrow], 0, vy, 60, 1, &label);
        vy = static_cast<u16>(vy + 13);
    }
    if (is_button_row(absrow)) {
        GUI_CreateButtonPlateText(&w.value[relrow].button, 0, vy, 60, 12, &value, button_cb, 0, button_press_cb,
                                  PAGE_Data(absrow));
    } else {
        const RowKind k = d.kind;
        const bool pressable = k == ROW_SRC || k == ROW_SWITCH || k == ROW_CURVE || k == ROW_PAGE;
        GUI_CreateTextSelectPlate(&w.value[relrow].select, 0, vy, 60, 12, &value, pressable ? select_cb : nullptr,
                                  value_cb, PAGE_Data(absrow));
    }
    // Needs the widget and its press callback in place, so it comes last.
    apply_enable(relrow);
    return 1;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].select.header;
}

/* Expo&DR: the graph shows the rate of the focused row. */
void focus_cb(guiObject_t *obj)
{
    // Focus can move while the body is being built or torn down, when the slots don't match the
    // screen.
    if (!body_shown || !obj || !is_template(MIXERTEMPLATE_EXPO_DR))
        return;
    auto &w = widgets();
    for (int i = 0; i < GUI_ScrollableVisibleRows(&w.scrollable) && i < SLOTS; i++) {
        if (obj != &w.value[i].select.header)
            continue;
        struct Mixer *m = &mp().mixer[EXPO_ROWS[slot_row[i]].mixer];
        // Moving between rows of one rate doesn't redraw the graph.
        if (m != mp().cur_mixer) {
            mp().cur_mixer = m;
            MIXPAGE_RedrawGraphs();
        }
        return;
    }
}

void focus_row(int row)
{
    auto &w = widgets();
    int count = 0;
    rows(&count);
    if (count == 0)
        return;
    // The clamp matters after rebuild_list(): if the trim row has gone, a row past the end becomes
    // the last one.
    GUI_SetSelected(GUI_ShowScrollableRowCol(&w.scrollable, std::clamp(row, 0, count - 1), 0));
}

void create_list(void)
{
    auto &w = widgets();
    int count = 0;
    rows(&count);
    const bool expo = is_template(MIXERTEMPLATE_EXPO_DR);
    const bool sized = expo || is_template(MIXERTEMPLATE_COMPLEX);
    // Expo&DR counts in single line heights because it mixes one-line and two-line rows. The
    // others use a label and selector pair as the unit.
    GUI_CreateScrollable(&w.scrollable, 0, LIST_TOP, 64, LIST_HEIGHT, expo ? LIST_ROW_HEIGHT : 2 * LIST_ROW_HEIGHT,
                         static_cast<u8>(count), row_cb, getobj_cb, sized ? size_cb : nullptr, nullptr);
}

/* The list again with the same rows (a Complex source that gained or lost
   its trim changes the number of rows); the focus stays on `row`. */
void build_body(void);

void rebuild_list(int row)
{
    struct mixer_page &p = mp();
    // Removes the body and leaves the title row standing.
    if (p.firstObj)
        GUI_RemoveHierObjects(p.firstObj);
    auto &w = widgets();
    memset(&w.scrollable, 0, sizeof w.scrollable);
    build_body();
    focus_row(row);
}

void build_body(void)
{
    auto &w = widgets();
    struct mixer_page &p = mp();
    // Kept at 0 until the widgets exist, so focus_cb, refresh_rows() and MIXPAGE_RedrawGraphs do
    // nothing in between.
    body_shown = 0;
    int count = 0;
    rows(&count);
    if (count == 0) {
        p.firstObj = nullptr;
        return;
    }
    create_list();
    // Marks where the body begins for its later removal, so the list has to be created before the
    // graphs.
    p.firstObj = &w.scrollable.header;
    if (is_template(MIXERTEMPLATE_COMPLEX))
        GUI_CreateBarGraph(&w.bar, 70, 14, 5, 49, -BAR_MAX, BAR_MAX, BAR_VERTICAL, bar_cb, nullptr);
    GUI_CreateXYGraph(&w.graph, 77, 14, 49, 49, -GRAPH_MAX, -GRAPH_MAX_Y, GRAPH_MAX, GRAPH_MAX_Y, 0, 0, graph_cb,
                      point_cb, graph_touch_cb, nullptr);
    body_shown = 1;
    // Set on each build, since the curve editor clears it.
    GUI_SelectionNotify(focus_cb);
}

/* The title row */

const char *title_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return MIXPAGE_ChannelLabel(mp().channel, mp().limit.flags & CH_REVERSE);
}

const char *template_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct mixer_page &p = mp();
    // A plane stops at Complex; other model types go on to the cyclic templates.
    const int max = Model.type == MODELTYPE_PLANE ? TEMPLATES_PLANE : TEMPLATES_ALL;
    u8 moved = 0;
    const int t = GUI_TextSelectHelper(p.cur_template, 0, max, static_cast<s8>(dir), 1, 1, &moved);
    if (moved) {
        p.cur_template = static_cast<enum TemplateType>(t);
        // Rebuilds the body alone. The title row holds the selector whose callback is running, so
        // it must survive.
        MIXPAGE_ChangeTemplate(0);
    }
    return MIXER_TemplateName(p.cur_template);
}

void leave(void)
{
    body_shown = 0;
    // Cleared before the list page takes over, so nothing redraws graphs that are no longer there.
    MIXPAGE_RedrawGraphsHook = nullptr;
    MIXPAGE_ReturnToList();
}

void save_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // If the mixers don't fit, the editor stays open with the working copy intact.
    if (PAGE_SaveMixerSetup(&mp(), 0))
        leave();
}

u8 editor_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // No step is needed before a save, as these rows edit the working mixers directly.
    return MIXPAGE_EditorKeys(buttons, flags, leave, nullptr);
}

void build_title(void)
{
    auto &w = widgets();
    const LabelDesc underline = PAGE_TextStyle(LABEL_UNDERLINE);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.title, 0, 0, 128, 12, &underline, title_cb, nullptr, nullptr);
    GUI_CreateTextSelectPlate(&w.tmpl, 40, 0, 50, 12, &center, nullptr, template_cb, nullptr);
    GUI_CreateButtonPlateText(&w.save, 90, 0, 38, 12, &center, nullptr, 0, save_cb, _tr("Save"));
}

/* Reorder list and curve editor */

const char *reorder_text(u8 item)
{
    if (item == REORDER_NEW)
        return _tr("New");
    tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s %d", _tr("Mixer"), item);
    return tempstring;
}

void reorder_return(u8 *list)
{
    struct mixer_page &p = mp();
    PAGE_SetActionCB(editor_keys);
    // A null list leaves the mixers as they were; the page is still rebuilt below.
    if (list) {
        // Entries refer to the old positions while p.mixer is overwritten in place, hence the
        // copy. A list of 2, 1 puts old[1] first and old[0] second.
        struct Mixer old[MIXPAGE_MAX_MIXERS];
        memcpy(old, p.mixer, sizeof old);
        const int was = cur_index() + 1;
        int count = 0, cur = -1;
        for (; count < MIXPAGE_MAX_MIXERS && list[count] != REORDER_EMPTY; count++) {
            struct Mixer &m = p.mixer[count];
            if (list[count] == REORDER_NEW) {
                MIXER_InitMixer(&m, p.channel);
                m.src = 1;
            } else {
                m = old[list[count] - 1];
                // Follows the edited mixer to its new place; if it is listed more than once, the
                // first one wins.
                if (list[count] == was && cur < 0)
                    cur = count;
            }
        }
        if (count > 0) {
            // Clears the tail, so that mixers dropped from the list don't linger as used ones.
            for (int i = count; i < MIXPAGE_MAX_MIXERS; i++) {
                MIXER_InitMixer(&p.mixer[i], p.channel);
                p.mixer[i].src = 0;
            }
            p.num_complex_mixers = static_cast<u8>(count);
            // If the edited mixer was removed, the last one in the list becomes current.
            p.cur_mixer = &p.mixer[cur < 0 ? count - 1 : cur];
        } else {
            memcpy(p.mixer, old, sizeof old);
        }
    }
    MIXPAGE_ChangeTemplate(1);
    // Back to the page row, from which the list was opened.
    focus_row(1);
}

void open_reorder(void)
{
    struct mixer_page &p = mp();
    // Brings num_mixers up to date, as it sets the length of the list.
    MIXPAGE_SyncMixers();
    body_shown = 0;
    PAGE_ShowReorderList(p.list, p.num_mixers, static_cast<u8>(cur_index()), MIXPAGE_MAX_MIXERS, reorder_text,
                         reorder_return);
}

void curve_return(void)
{
    // The curve editor installed its own key handler, so this one has to be put back before the
    // page is rebuilt.
    PAGE_SetActionCB(editor_keys);
    MIXPAGE_ChangeTemplate(1);
}

void open_curve(struct Mixer *m)
{
    // The curve editor reads the source inversion through cur_mixer, and after a Complex curve
    // edit the same mixer stays current.
    mp().cur_mixer = m;
    body_shown = 0;
    MIXPAGE_EditCurves(&m->curve, curve_return);
}

u8 graph_touch_cb(s16 x, s16 y, void *data)
{
    (void)x;
    (void)y;
    (void)data;
    struct Mixer *m = mp().cur_mixer;
    if (curve_type(*m) > CURVE_FIXED)
        open_curve(m);
    return 1;
}

} // namespace

// Derives the fields a template dictates and num_mixers from the working copy. It can be called
// repeatedly, and is called before drawing, reordering and saving.
void MIXPAGE_SyncMixers(void)
{
    struct mixer_page &p = mp();
    switch (p.cur_template) {
    case MIXERTEMPLATE_SIMPLE:
        p.mixer[0].sw = 0;
        p.mixer[0].flags &= ~MIXER_MUX_MASK;
        p.num_mixers = 1;
        break;
    case MIXERTEMPLATE_EXPO_DR: {
        struct Mixer &high = p.mixer[0];
        p.num_mixers = 1;
        for (int r = 1; r <= 2; r++) {
            struct Mixer &m = p.mixer[r];
            if (m.sw & SOURCE_MASK) {
                p.num_mixers++;
                // A rate in use takes source, destination and trim from the high rate and replaces
                // its result while its switch is on.
                m.src = high.src;
                m.dest = high.dest;
                m.offset = 0;
                m.flags = static_cast<u8>((high.flags & MIXER_APPLY_TRIM) | MUX_REPLACE);
            } else {
                // Source 0 marks the rate as unused; its other settings stay, so setting the
                // switch again brings them back.
                m.src = 0;
            }
            // Repeated on each call, so a linked curve follows edits made to the high rate.
            if (is_linked(r))
                m.curve = high.curve;
        }
        // The high rate is the base that holds when no switch is on, so it has no switch, offset
        // or mux of its own.
        high.flags &= ~MIXER_MUX_MASK;
        high.offset = 0;
        high.sw = 0;
        break;
    }
    case MIXERTEMPLATE_COMPLEX: p.num_mixers = p.num_complex_mixers; break;
    default: p.num_mixers = 0; break;
    }
}

void MIXPAGE_RedrawGraphs(void)
{
    // May be called through the hook while another page is up, when graph and bar don't exist.
    if (!body_shown)
        return;
    MIXPAGE_SyncMixers();
    auto &w = widgets();
    GUI_Redraw(&w.graph);
    if (is_template(MIXERTEMPLATE_COMPLEX))
        GUI_Redraw(&w.bar);
}

// Rebuilds the editor for cur_template: with show_header the whole page, without it just the part
// below the title.
void MIXPAGE_ChangeTemplate(int show_header)
{
    struct mixer_page &p = mp();
    p.edit.parent = nullptr;
    // Complex keeps its current mixer if it is still within the count; otherwise editing starts at
    // the first. The null test has to come before cur_index().
    if (!(p.cur_template == MIXERTEMPLATE_COMPLEX && p.cur_mixer && cur_index() >= 0 &&
          cur_index() < p.num_complex_mixers))
        p.cur_mixer = &p.mixer[0];
    if (Model.type == MODELTYPE_PLANE && p.cur_template > MIXERTEMPLATE_COMPLEX)
        p.cur_template = MIXERTEMPLATE_NONE;
    // Has to run before the rows are built, since their enable rules read the sources it sets.
    MIXPAGE_SyncMixers();
    body_shown = 0;
    if (show_header) {
        PAGE_RemoveAllObjects();
        build_title();
    } else if (p.firstObj) {
        GUI_RemoveHierObjects(p.firstObj);
        p.firstObj = nullptr;
    }
    auto &w = widgets();
    memset(&w.scrollable, 0, sizeof w.scrollable);
    memset(&w.bar, 0, sizeof w.bar);
    memset(&w.graph, 0, sizeof w.graph);
    build_body();
    // Without show_header the focus stays on the template selector.
    if (show_header)
        focus_row(0);
}

int PAGE_SaveMixerSetup(struct mixer_page *m, int tune)
{
    struct mixer_page &p = *m;
    MIXPAGE_SyncMixers();
    // Remembered so that a failed save can restore it.
    const enum TemplateType old = MIXER_GetTemplate(p.channel);
    /* the template decides which mixers keep their trim, so it goes first;
       it is put back when the mixers do not fit */
    MIXER_SetTemplate(p.channel, p.cur_template);
    if (!MIXER_SetMixers(p.mixer, p.num_mixers)) {
        MIXER_SetTemplate(p.channel, old);
        PAGE_ShowWarning(nullptr, _tr("Not enough free mixers"));
        BUTTON_InterruptLongPress();
        return 0;
    }
    // Reached only once the mixers are stored, so a failed save leaves the limit alone too.
    MIXER_SetLimit(p.channel, &p.limit);
    // The long press leaves the page as it is, so the sound tells the user that the save was done.
    if (tune) {
        MUSIC_Play(MUSIC_SAVING);
        BUTTON_InterruptLongPress();
    }
    return 1;
}

u8 MIXPAGE_EditorKeys(u32 buttons, u8 flags, void (*leave)(void), void (*before_save)(void))
{
    // Releases are consumed here.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        // Leaves on the press only; a long press of EXIT is consumed without leaving a second
        // time.
        if (flags & BUTTON_PRESS)
            leave();
        return 1;
    }
    // A short ENTER isn't handled here: it returns 0 and is left to the focused widget.
    if ((buttons & BUTTON_MASK(BUT_ENTER)) && (flags & BUTTON_LONGPRESS)) {
        // Drops the press that ENTER began on a widget, so the long press just saves.
        MIXPAGE_CancelPendingTouch();
        if (before_save)
            before_save();
        PAGE_SaveMixerSetup(&mp(), 1);
        return 1;
    }
    return 0;
}

void MIXPAGE_CancelPendingTouch(void)
{
    // A selector keeps its own pressed state, which has to be reset before the pointer to it is
    // lost.
    if (objTOUCHED && objTOUCHED->Type == TextSelect) {
        guiTextSelect *s = reinterpret_cast<guiTextSelect *>(objTOUCHED);
        s->state = TEXTSEL_IDLE;
        GUI_Redraw(s);
    }
    objTOUCHED = nullptr;
}

void MIXPAGE_EditMixers(int ch)
{
    struct mixer_page &p = mp();
    p.cur_template = MIXER_GetTemplate(ch);
    PAGE_SetModal(1);
    MIXER_GetLimit(ch, &p.limit);
    p.channel = static_cast<u8>(ch);
    p.num_complex_mixers = 1;
    for (struct Mixer &m : p.mixer) {
        MIXER_InitMixer(&m, static_cast<u8>(ch));
        // Set after the defaults, so entries that MIXER_GetMixers doesn't fill count as unused.
        m.src = 0;
    }
    int n = 0;
    if (p.cur_template != MIXERTEMPLATE_NONE) {
        n = MIXER_GetMixers(ch, p.mixer, MIXPAGE_MAX_MIXERS);
        // At least 1, so the page and mixer count rows have a valid range for a channel without
        // mixers.
        p.num_complex_mixers = static_cast<u8>(std::max(n, 1));
    }
    // Both bits set: the rates start linked, and a stored rate whose curve differs from the high
    // one is unlinked. With three mixers where only the last differs, 3 becomes 1.
    p.link_curves = 3;
    if (p.cur_template == MIXERTEMPLATE_EXPO_DR) {
        if (n >= 2 && !same_curve(p.mixer[1].curve, p.mixer[0].curve))
            p.link_curves &= ~1;
        if (n >= 3 && !same_curve(p.mixer[2].curve, p.mixer[0].curve))
            p.link_curves &= ~2;
    }
    volatile s16 *inputs = MIXER_GetInputs();
    // A snapshot: the marker and the bar read these copied values instead of the live inputs.
    for (int i = 0; i < MIXPAGE_RAW_LEN; i++)
        p.raw[i] = inputs[i];
    p.cur_mixer = &p.mixer[0];
    p.firstObj = nullptr;
    p.edit.parent = nullptr;
    MIXPAGE_RedrawGraphsHook = MIXPAGE_RedrawGraphs;
    PAGE_SetActionCB(editor_keys);
    // Comes last, since it builds the page from the fields set above.
    MIXPAGE_ChangeTemplate(1);
}
