/* The channel monitor: the output channels (after limits) or the raw
   inputs 1-20 as rows of bars with percentages, redrawn as they change. */
#include <algorithm>
#include <array>
#include <cstdint>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

enum MonitorView : u8 {
    MONITOR_CHANNELOUTPUT = 0,
    MONITOR_RAWINPUT = 1,
};

/* The two views' geometry: the names' (and values') height and the row
   pitch; each row holds two bars, one a half of the screen wide. */
struct ViewDef {
    const char *marker;
    u8 text_height;
    u8 row_height;
};

constexpr std::array<ViewDef, 2> views = {{
    {"->", 7, 12},
    {"<-", 12, 17},
}};

constexpr u16 LIST_Y = 13;
constexpr u16 LIST_HEIGHT = 47;
constexpr u16 BAR_WIDTH = 59;
constexpr u16 BAR_HEIGHT = 4;
constexpr u16 RIGHT_BAR_X = 63;
constexpr u16 VALUE_OFFSET = 37;
constexpr u16 VALUE_WIDTH = 23;
constexpr s16 BAR_LIMIT = 125;  /* percent at either end of a bar */
constexpr int BARS_PER_ROW = 2;

/* Widget slots: one per bar of each row that fits into the list. */
constexpr int slots_of(const ViewDef &v) { return (LIST_HEIGHT / v.row_height + 1) * BARS_PER_ROW; }
static_assert(slots_of(views[0]) <= 8 && slots_of(views[1]) <= 8, "the shown rows' bars fit the widget arrays");
static_assert(NUM_TX_INPUTS <= 20 && NUM_OUT_CHANNELS <= 20, "every bar has a remembered value");
static_assert(views[0].text_height + BAR_HEIGHT <= views[0].row_height &&
                  views[1].text_height + BAR_HEIGHT <= views[1].row_height,
              "a bar sits under its name within its row");

/* Kept across visits: the view shown last. */
MonitorView current_view = MONITOR_CHANNELOUTPUT;

auto &widgets() { return gui_objs.u.chantest; }
auto &state() { return pagemem.u.chantest_page; }

/* What bar k shows now, in whole percent (truncated toward zero). */
s16 current_value(int k)
{
    const s16 v = current_view == MONITOR_CHANNELOUTPUT ? Channels[k] : MIXER_GetInputs()[k + 1];
    return static_cast<s16>(v / 100);
}

const char *name_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int k = PAGE_FromData(data);
    if (current_view == MONITOR_RAWINPUT)
        return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, static_cast<u8>(k + 1));
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", k + 1);
    return tempstring;
}

const char *value_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", state().pctvalue[PAGE_FromData(data)]);
    return tempstring;
}

s32 bar_cb(void *data)
{
    return state().pctvalue[PAGE_FromData(data)];
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const ViewDef &v = views[current_view];
    const LabelDesc *small = &Display.font[STYLE_MICRO];
    const LabelDesc *name_style = current_view == MONITOR_CHANNELOUTPUT ? small : &Display.font[STYLE_DEFAULT];
    for (int col = 0; col < BARS_PER_ROW; col++) {
        const int k = absrow * BARS_PER_ROW + col;
        if (k >= state().num_bars)
            break;
        const int slot = relrow * BARS_PER_ROW + col;
        const u16 x = col ? RIGHT_BAR_X : 0;
        const u16 top = static_cast<u16>(y);
        GUI_CreateLabelBox(&w.name[slot], x, top, 0, v.text_height, name_style, name_cb, nullptr, PAGE_Data(k));
        GUI_CreateLabelBox(&w.value[slot], static_cast<u16>(x + VALUE_OFFSET), top, VALUE_WIDTH, v.text_height, small,
                           value_cb, nullptr, PAGE_Data(k));
        GUI_CreateBarGraph(&w.bar[slot], x, static_cast<u16>(top + v.text_height), BAR_WIDTH, BAR_HEIGHT, -BAR_LIMIT,
                           BAR_LIMIT, BAR_HORIZONTAL, bar_cb, PAGE_Data(k));
    }
    return 0;
}

/* The widget slot of bar k while its row is shown, else -1. */
int shown_slot(int k)
{
    guiScrollable *list = &widgets().scrollable;
    const int relrow = k / BARS_PER_ROW - GUI_ScrollableCurrentRow(list);
    if (relrow < 0 || relrow >= GUI_ScrollableVisibleRows(list))
        return -1;
    return relrow * BARS_PER_ROW + k % BARS_PER_ROW;
}

void show_view(MonitorView view)
{
    current_view = view;
    PAGE_RemoveAllObjects();
    auto &s = state();
    s.num_bars = view == MONITOR_CHANNELOUTPUT ? std::min<u8>(Model.num_channels, NUM_OUT_CHANNELS) : NUM_TX_INPUTS;
    for (s16 &pct : s.pctvalue)
        pct = 0;

    auto &w = widgets();
    const ViewDef &v = views[view];
    const LabelDesc title = PAGE_TextStyle(LABEL_LEFT);
    /* the title reaches to the view marker: labels cut their text to their box */
    GUI_CreateLabelBox(&w.title, 0, 0, 118, 12, &title, nullptr, nullptr,
                       view == MONITOR_CHANNELOUTPUT ? _tr("Channel output") : _tr("Stick input"));
    LabelDesc rule = PAGE_TextStyle(LABEL_FILL);
    rule.fill_color = rule.outline_color = 0xffff;
    GUI_CreateRect(&w.rule, 0, 12, 128, 1, &rule);
    GUI_CreateLabelBox(&w.marker, 118, 0, 10, 7, &Display.font[STYLE_MICRO], nullptr, nullptr, v.marker);
    const u8 rows = static_cast<u8>((s.num_bars + 1) / BARS_PER_ROW);
    GUI_CreateScrollable(&w.scrollable, 0, LIST_Y, 128, LIST_HEIGHT, v.row_height, rows, row_cb, nullptr, nullptr,
                         nullptr);
}

/* LEFT, RIGHT and EXIT act when pressed; their long presses and releases
   are taken and ignored. Under a dialog the keys are the dialog's. */
u8 monitor_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (GUI_IsModal())
        return 0;
    if (!(flags & BUTTON_PRESS))
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT))
        PAGE_ChangeByID(state().return_val == 2 ? PAGEID_TXCFG : PAGEID_MENU, -1);
    else if ((buttons & BUTTON_MASK(BUT_RIGHT)) && current_view == MONITOR_CHANNELOUTPUT)
        show_view(MONITOR_RAWINPUT);
    else if ((buttons & BUTTON_MASK(BUT_LEFT)) && current_view == MONITOR_RAWINPUT)
        show_view(MONITOR_CHANNELOUTPUT);
    return 1;
}

constexpr u32 MONITOR_KEYS = BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_EXIT);

} // namespace

void PAGE_ChantestInit(int page)
{
    PAGE_SetModal(0);
    PAGE_SetActionCB(nullptr);
    state().return_val = page > 0 ? page : 0;
    show_view(current_view);
    BUTTON_RegisterCallback(&state().action, MONITOR_KEYS,
                            BUTTON_PRESS | BUTTON_LONGPRESS | BUTTON_RELEASE | BUTTON_PRIORITY, monitor_keys, nullptr);
}

/* Every 100 ms: a bar and its value are redrawn only when the whole
   percentage changed, and only while their row is shown. */
void PAGE_ChantestEvent(void)
{
    auto &s = state();
    auto &w = widgets();
    for (int k = 0; k < s.num_bars; k++) {
        const s16 v = current_value(k);
        if (v == s.pctvalue[k])
            continue;
        s.pctvalue[k] = v;
        const int slot = shown_slot(k);
        if (slot < 0)
            continue;
        GUI_Redraw(&w.bar[slot]);
        GUI_Redraw(&w.value[slot]);
    }
}

void PAGE_ChantestExit(void)
{
    BUTTON_UnregisterCallback(&state().action);
}

void PAGE_ChantestResetView(void)
{
    current_view = MONITOR_CHANNELOUTPUT;
}
