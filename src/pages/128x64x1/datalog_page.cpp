/* The data-log page: the model's log enable switch, rate and sources, the
   space left in the log file (refreshed at most every 5 s) and its Reset. */
#include <charconv>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "datalog.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target.h"

namespace {

enum Row {
    ROW_ENABLE = 0,
    ROW_RESET,
    ROW_RATE,
    ROW_SELECT,
    ROW_FIRST_SOURCE,
    ROW_LAST = ROW_FIRST_SOURCE + DLOG_LAST,
};
static_assert(ROW_LAST == 71, "enable, Reset, rate, None/All and one row per log source");

/* The free-space label is checked again no sooner than this after it changed. */
constexpr u32 REFRESH_MS = 5000;

constexpr u16 VALUE_X = 63;
constexpr u16 VALUE_W = 59;

auto &widgets() { return gui_objs.u.datalog; }
auto &state() { return pagemem.u.datalog_page; }

bool source_selected(int idx) { return Model.datalog.source[idx / 8] & (1u << (idx % 8)); }

/* Every existing source (bits 0 to DLOG_LAST - 1) on, or every bit off. */
void select_all_sources(bool on)
{
    for (int idx = 0; idx < static_cast<int>(sizeof Model.datalog.source) * 8; idx++) {
        const u8 bit = static_cast<u8>(1u << (idx % 8));
        if (on && idx < DLOG_LAST)
            Model.datalog.source[idx / 8] |= bit;
        else
            Model.datalog.source[idx / 8] &= static_cast<u8>(~bit);
    }
}

/* Makes the first conversion of a format, if it is a number (%d with its
   flags and width), one of a text, in place. */
void number_to_text(char *format)
{
    for (char *p = format; (p = strchr(p, '%')) != nullptr;) {
        p++;
        if (*p == '%') {
            p++;
            continue;
        }
        while (*p == '0' || (*p >= '1' && *p <= '9') || *p == 'l')
            p++;
        if (*p == 'd')
            *p = 's';
        return;
    }
}

/* "%d bytes left", translated, with a count of any size: the print family
   takes 32-bit numbers, so the count goes in as text. */
const char *remaining_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    char count[24];
    *std::to_chars(count, count + sizeof count - 1, state().remaining).ptr = '\0';
    char format[TEMPSTRING_SIZE];
    tfp_snprintf(format, sizeof format, "%s", _tr("%d bytes left"));
    number_to_text(format);
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, format, count);
    return tempstring;
}

void show_remaining(void)
{
    state().remaining = DATALOG_Remaining();
    GUI_Redraw(&widgets().remaining);
}

const char *label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    switch (row) {
    case ROW_ENABLE: return _tr("Enable");
    case ROW_RATE: return _tr("Rate");
    case ROW_SELECT: return _tr("Select");
    default: break;
    }
    return DATALOG_Source(tempstring, TEMPSTRING_SIZE, row - ROW_FIRST_SOURCE);
}

/* The enable switch: its source steps over 0-50, the inversion is kept. */
const char *enable_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 &enable = Model.datalog.enable;
    u8 changed = 0;
    const int src = GUI_TextSelectHelper(enable & SOURCE_MASK, 0, NUM_SOURCES, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        enable = static_cast<u8>((enable & SOURCE_INVERTED) | src);
        DATALOG_UpdateState();
    }
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, enable);
}

const char *rate_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 &rate = Model.datalog.rate;
    rate = static_cast<u8>(GUI_TextSelectHelper(rate, 0, DATALOG_NUM_RATES - 1, static_cast<s8>(dir), 1, 1, nullptr));
    return DATALOG_RateString(rate);
}

const char *seltype_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 &seltype = state().seltype;
    seltype = static_cast<u8>(GUI_TextSelectHelper(seltype, 0, 1, static_cast<s8>(dir), 1, 1, nullptr));
    return seltype ? _tr("All") : _tr("None");
}

/* None or All applied to the whole mask, and the shown source buttons
   redrawn; not while a log is running. */
void seltype_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    if (DATALOG_IsEnabled())
        return;
    select_all_sources(state().seltype != 0);
    DATALOG_UpdateState();
    for (int row = ROW_FIRST_SOURCE; row < ROW_LAST; row++)
        if (guiObject_t *button = GUI_GetScrollableObj(&widgets().scrollable, row, 0))
            GUI_Redraw(button);
}

void reset_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    DATALOG_Reset();
    show_remaining();
}

const char *reset_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return _tr("Reset");
}

const char *source_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    return source_selected(PAGE_FromData(data)) ? _tr("On") : _tr("Off");
}

/* One source's bit toggled; not while a log is running. */
void source_press(guiObject_t *obj, const void *data)
{
    if (DATALOG_IsEnabled())
        return;
    const int idx = PAGE_FromData(data);
    Model.datalog.source[idx / 8] ^= static_cast<u8>(1u << (idx % 8));
    DATALOG_UpdateState();
    GUI_Redraw(obj);
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    if (absrow != ROW_RESET)
        GUI_CreateLabelBox(&w.label[relrow], 0, top, 0, 12, &left, label_cb, nullptr, PAGE_Data(absrow));
    auto &value = w.value[relrow];
    switch (absrow) {
    case ROW_ENABLE:
        GUI_CreateTextSelectPlate(&value.select, VALUE_X, top, VALUE_W, 12, &center, nullptr, enable_cb, nullptr);
        break;
    case ROW_RESET:
        GUI_CreateButtonPlateText(&value.button, VALUE_X, top, VALUE_W, 12, &center, reset_text, 0, reset_press,
                                  nullptr);
        break;
    case ROW_RATE:
        GUI_CreateTextSelectPlate(&value.select, VALUE_X, top, VALUE_W, 12, &center, nullptr, rate_cb, nullptr);
        break;
    case ROW_SELECT:
        GUI_CreateTextSelectPlate(&value.select, VALUE_X, top, VALUE_W, 12, &center, seltype_press, seltype_cb,
                                  nullptr);
        break;
    default:
        GUI_CreateButtonPlateText(&value.button, VALUE_X, top, VALUE_W, 12, &center, source_text, 0, source_press,
                                  PAGE_Data(absrow - ROW_FIRST_SOURCE));
        break;
    }
    return 1;
}

/* Each row's one selectable widget; selector and button both begin with the header. */
guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].select.header;
}

} // namespace

void PAGE_DatalogInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    auto &w = widgets();
    auto &s = state();
    s.seltype = 0;
    s.remaining = DATALOG_Remaining();
    s.next_update = CLOCK_getms() + REFRESH_MS;
    PAGE_ShowHeader("");
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    GUI_CreateLabelBox(&w.remaining, 0, 0, 127, 12, &left, remaining_cb, nullptr, nullptr);
    PAGE_CreateList(&w.scrollable, ROW_LAST, row_cb, getobj_cb);
    PAGE_SelectFirstRow(&w.scrollable);
}

/* Every 100 ms: once the deadline has passed, a changed free space is shown
   and the next look is 5 s later. The deadline is kept in milliseconds of
   the 32-bit clock (compared by difference, so it survives the wrap). */
void PAGE_DatalogEvent(void)
{
    auto &s = state();
    const u32 now = CLOCK_getms();
    if (static_cast<s32>(now - s.next_update) <= 0)
        return;
    const s64 remaining = DATALOG_Remaining();
    if (remaining == s.remaining)
        return;
    s.next_update = now + REFRESH_MS;
    show_remaining();
}
