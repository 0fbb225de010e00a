/* The telemetry configuration page: the model's six telemetry alarms, each
   with its item, its direction (at or above, at or below) and its limit. */
#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "telemetry.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* The last item an alarm may watch, by telemetry type: the GPS items are
   never offered. */
constexpr u8 LAST_VODU_ITEM = TELEM_VODU_LAST - 1;
constexpr u8 LAST_DSM_ITEM = TELEM_DSM_LAST - 1;
static_assert(LAST_VODU_ITEM == 9 && LAST_DSM_ITEM == 35, "the items an alarm may watch");
/* A maximum up to this steps by 1 and 10, a larger one by 10 and 100. */
constexpr s32 FINE_STEP_MAX = 256;

/* Kept across visits: the position code of the list's focused widget; and
   whether the list is on the screen (not the telemetry state text). */
ListPlace place;
/* The state text while telemetry is not available. */
char off_text[64];

auto &widgets() { return gui_objs.u.telemcfg; }

int slot_of(const void *data) { return PAGE_FromData(data); }

const char *index_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", slot_of(data) + 1);
    return tempstring;
}

const char *item_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int slot = slot_of(data);
    u8 &item = Model.telem_alarm[slot];
    const u8 last = TELEMETRY_Type() == TELEM_DSM ? LAST_DSM_ITEM : LAST_VODU_ITEM;
    u8 changed = 0;
    item = static_cast<u8>(GUI_TextSelectHelper(item, 0, last, static_cast<s8>(dir), 1, 1, &changed));
    if (changed) {
        /* the limit's range and text follow the item */
        if (guiObject_t *limit = GUI_GetScrollableObj(&widgets().scrollable, slot, 2))
            GUI_Redraw(limit);
    }
    return TELEMETRY_ShortName(tempstring, TEMPSTRING_SIZE, item);
}

const char *direction_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const u8 bit = static_cast<u8>(1u << slot_of(data));
    if (dir)
        Model.telem_flags ^= bit;
    return (Model.telem_flags & bit) ? "<=" : ">=";
}

/* The limit in the item's own units, kept within what the item allows. */
const char *limit_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int slot = slot_of(data);
    const u8 item = Model.telem_alarm[slot];
    if (item == 0)
        return "----";
    const s32 max = TELEMETRY_GetMaxValue(item);
    const u32 small = max <= FINE_STEP_MAX ? 1 : 10;
    u16 &limit = Model.telem_alarm_val[slot];
    limit = static_cast<u16>(GUI_TextSelectHelper(limit, 0, max, static_cast<s8>(dir), small, small * 10, nullptr));
    return TELEMETRY_GetValueStrByValue(tempstring, TEMPSTRING_SIZE, item, limit);
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    const LabelDesc tiny = PAGE_ThemeStyle(STYLE_TINY, LABEL_LEFTCENTER);
    const LabelDesc tiny_center = PAGE_ThemeStyle(STYLE_TINY, LABEL_CENTER);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.index[relrow], 0, top, 9, 12, &tiny, index_cb, nullptr, PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.item[relrow], 9, top, 44, 12, &center, nullptr, item_cb, PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.direction[relrow], 58, top, 21, 12, &tiny_center, nullptr, direction_cb,
                              PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.limit[relrow], 82, top, 40, 12, &center, nullptr, limit_cb, PAGE_Data(absrow));
    return 3;
}

/* Columns 0 item, 1 direction, 2 limit (-1 the last, -3 the first). */
guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    switch (col < 0 ? col + 3 : col) {
    case 0: return &w.item[relrow].header;
    case 1: return &w.direction[relrow].header;
    case 2: return &w.limit[relrow].header;
    default: return nullptr;
    }
}

} // namespace

void PAGE_TelemconfigInit(int page)
{
    (void)page;
    PAGE_OpenPage(PAGE_ExitToMenuKeys);
    auto &w = widgets();
    place.shown = 0;
    if (!PAGE_TelemStateCheck(off_text, sizeof off_text)) {
        GUI_CreateLabelBox(&w.msg, 20, 10, 0, 0, &Display.font[STYLE_DEFAULT], nullptr, nullptr, off_text);
        return;
    }
    PAGE_ShowHeader(_tr("Telemetry config"));
    PAGE_CreateList(&w.scrollable, TELEM_NUM_ALARMS, row_cb, getobj_cb);
    PAGE_ShowListPlace(&w.scrollable, place);
}

void PAGE_TelemconfigEvent(void)
{
}

void PAGE_TelemconfigExit(void)
{
    PAGE_LeaveList(&widgets().scrollable, place);
}

void PAGE_TelemconfigResetPosition(void)
{
    place.row = 0;
}
