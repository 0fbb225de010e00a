/* The standard mode's travel adjust page: the Down and Up scales of every
   output channel, widening the travel limits when a scale passes 150. */
#include <algorithm>

#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

constexpr int MAX_SCALE = 175;
constexpr u8 DEFAULT_LIMIT = 150;  /* the travel limit a scale up to 150 keeps */

/* Kept across visits: the position code of the list's focused widget. */
u16 current_selected;

auto &widgets() { return gui_objs.u.stdtravel; }

struct Limit &limit_of(void *data) { return Model.limits[PAGE_FromData(data)]; }

u8 limit_for(int scale) { return static_cast<u8>(std::max<int>(scale, DEFAULT_LIMIT)); }

/* A Down that followed Up takes Up's old value, so that it stays where it
   was; the top limit follows the new scale. */
const char *up_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Limit &l = limit_of(data);
    u8 changed = 0;
    const int v = GUI_TextSelectHelper(l.servoscale, 1, MAX_SCALE, static_cast<s8>(dir), 1, 5, &changed);
    if (changed) {
        if (l.servoscale_neg == 0)
            l.servoscale_neg = l.servoscale;
        l.servoscale = static_cast<u8>(v);
        l.max = limit_for(v);
    }
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "+%d", l.servoscale);
    return tempstring;
}

/* Shown negative; a magnitude equal to Up stores 0: Down follows Up again.
   The bottom limit follows the magnitude. */
const char *down_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Limit &l = limit_of(data);
    const int shown = -(l.servoscale_neg ? l.servoscale_neg : l.servoscale);
    u8 changed = 0;
    const int v = GUI_TextSelectHelper(shown, -MAX_SCALE, -1, static_cast<s8>(dir), 1, 5, &changed);
    if (changed) {
        const int magnitude = -v;
        l.servoscale_neg = static_cast<u8>(magnitude == l.servoscale ? 0 : magnitude);
        l.min = limit_for(magnitude);
    }
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", v);
    return tempstring;
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, top, 0, 12, &left, STDMIX_channelname_cb, nullptr, PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.down[relrow], 50, top, 35, 12, &center, nullptr, down_cb, PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.up[relrow], 88, top, 35, 12, &center, nullptr, up_cb, PAGE_Data(absrow));
    return 2;
}

/* Column 0 is Down, column 1 (the last, -1) Up. */
guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    if (col == 0 || col == -2)
        return &w.down[relrow].header;
    if (col == 1 || col == -1)
        return &w.up[relrow].header;
    return nullptr;
}

} // namespace

void PAGE_TravelAdjInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    auto &w = widgets();
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    PAGE_ShowHeader("");
    GUI_CreateLabelBox(&w.downlbl, 52, 0, 35, 12, &center, nullptr, nullptr, _tr("Down"));
    GUI_CreateLabelBox(&w.uplbl, 90, 0, 35, 12, &center, nullptr, nullptr, _tr("Up"));
    PAGE_CreateList(&w.scrollable, Model.num_channels, row_cb, getobj_cb);
    PAGE_ShowListRow(&w.scrollable, current_selected);
}

void PAGE_TravelAdjExit(void)
{
    PAGE_RememberListRow(&widgets().scrollable, current_selected);
}

void PAGE_TravelAdjResetPosition(void)
{
    current_selected = 0;
}
