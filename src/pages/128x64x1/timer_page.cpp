/* The timer pages: the model's four timers (type, switch or control, reset
   switch, start value, permanent value) and the page that sets or adds to a permanent timer. */
#include <array>

#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"
#include "timer.h"

namespace {

/* Each timer is one list item of four lines. */
constexpr u8 LINE_HEIGHT = 13;
constexpr int LINES = 4;
constexpr u8 ITEM_HEIGHT = LINE_HEIGHT * LINES;
// Widgets are indexed by the row on the screen, so their arrays need one slot more than the whole
// items that fit in the list. A change of line height, list height or array size that breaks this
// stops the build.
static_assert(ITEM_HEIGHT == 52 && std::size(decltype(GuiObjects::PageWidgets::timer){}.type) == LIST_HEIGHT / ITEM_HEIGHT + 1,
              "one timer shown at a time");

constexpr u16 LABEL_W = 55;
constexpr u16 VALUE_X = 55;
constexpr u16 SELECT_W = 65;
constexpr u16 BUTTON_W = 55;

/* The count-down start: seconds, in steps of 5 and 30. */
constexpr int START_MAX = 5940;
// Start values run from 0 to 5940 s, which is 99 minutes.
constexpr u32 START_STEP = 5;
constexpr u32 START_LONG_STEP = 30;

/* The row's widgets in navigation order; negative columns count from the end. */
enum Column {
    // The order is the contract between row_cb, which returns COL_LAST as the column count, and
    // getobj_cb, which maps a column back to its widget.
    COL_TYPE = 0,
    COL_SRC,
    COL_RESETSRC,
    COL_VALUE,
    COL_START,
    COL_SETTO,
    COL_LAST,
};

/* Kept across visits: the position code of the list's focused widget; and
   whether the list is on the screen (its position can be kept on leaving). */
ListPlace place;

auto &widgets() { return gui_objs.u.timer; }
auto &widgets_set() { return gui_objs.u.settimer; }
auto &setstate() { return pagemem.u.settimer_page; }

u8 timer_of(const void *data) { return static_cast<u8>(PAGE_FromData(data)); }
Timer &timer_rec(const void *data) { return Model.timer[timer_of(data)]; }

// The standard mode hides the reset switch, moves the start value up a line and narrows the choice
// of sources.
bool standard_mode() { return Model.mixer_mode == MIXER_STANDARD; }
bool is_countdown(TimerType t) { return t == TIMER_COUNTDOWN || t == TIMER_COUNTDOWN_PROP; }
bool is_proportional(TimerType t) { return t == TIMER_STOPWATCH_PROP || t == TIMER_COUNTDOWN_PROP; }

// A hidden widget is also made unselectable, so that the focus cannot land on something that is
// not drawn.
void show(guiObject_t *obj, bool on, bool selectable)
{
    GUI_SetHidden(obj, on ? 0 : 1);
    GUI_SetSelectable(obj, on && selectable ? 1 : 0);
}

/* Which lines the timer's type (and the mixer mode) shows. */
void apply_type(int relrow, const Timer &t)
{
    // Several widgets share a line, and the conditions here keep them apart. A permanent timer has
    // its value button on the third line and "Set to" on the fourth; the other types use these
    // lines for the reset switch and, when counting down, the start value. In the standard mode
    // the start value sits on the third line, which is free because a countdown is not permanent
    // and the reset switch is hidden.
    auto &w = widgets();
    const bool perm = t.type == TIMER_PERMANENT;
    const bool resetsw = !perm && !standard_mode();
    const bool start = is_countdown(t.type);
    show(&w.resetlbl[relrow].header, resetsw, false);
    show(&w.resetsrc[relrow].header, resetsw, true);
    show(&w.permlbl[relrow].header, perm, false);
    show(&w.value[relrow].header, perm, true);
    show(&w.setto[relrow].header, perm, true);
    show(&w.startlbl[relrow].header, start, false);
    show(&w.start[relrow].header, start, true);
}

/* The shown row of timer i (-1 when it is not on the screen). */
int shown_row(u8 timer)
{
    auto &s = widgets().scrollable;
    // With timer 2 at the top of the list, timer 2 gives row 0, while timer 1 gives -1 and counts
    // as not shown.
    const int relrow = timer - GUI_ScrollableCurrentRow(&s);
    return relrow >= 0 && relrow < GUI_ScrollableVisibleRows(&s) ? relrow : -1;
}

void type_changed(u8 timer)
{
    TIMER_Reset(timer);
    const int relrow = shown_row(timer);
    if (relrow < 0)
        return;
    apply_type(relrow, Model.timer[timer]);
    /* Only the source line's label changes its text; the widgets the type
       shows or hides are marked by apply_type. No hidden widget is marked
       here: a hidden one that is marked has its box cleared at the next
       refresh, and the permanent value and the Start selector share their
       boxes with the reset switch's selector and the Set to button. */
    GUI_Redraw(&widgets().srclbl[relrow]);
}

const char *timer_name_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    // The text goes into tempstring, which the other text callbacks here use too, so it lasts only
    // until the next of them runs.
    return TIMER_Name(tempstring, TEMPSTRING_SIZE, timer_of(data));
}

const char *type_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    Timer &t = timer_rec(data);
    u8 changed = 0;
    t.type = static_cast<TimerType>(GUI_TextSelectHelper(t.type, 0, TIMER_LAST - 1, static_cast<s8>(dir), 1, 1,
                                                         &changed));
    // The changed flag keeps a call that merely fetches the text from resetting a running timer.
    if (changed)
        type_changed(timer_of(data));
    return _tr(timer_type_names[t.type]);
}

/* ENTER: the next type, from permanent round to stopwatch. */
void type_press(guiObject_t *obj, void *data)
{
    Timer &t = timer_rec(data);
    t.type = static_cast<TimerType>((t.type + 1) % TIMER_LAST);
    type_changed(timer_of(data));
    // type_changed() does not redraw the type selector itself, so that is done here.
    GUI_Redraw(obj);
}

const char *srclabel_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return is_proportional(timer_rec(data).type) ? _tr("Control") : _tr("Switch");
}

/* A switch source steps over none and 1-50 (in the standard mode over none
   and the throttle channel only), its inversion kept; a change resets the
   timer and ENTER inverts a set source. */
const char *step_source(guiTextSelect *select, u8 *src, int dir, u8 timer)
{
    const u8 inverted = *src & SOURCE_INVERTED;
    const int old = *src & SOURCE_MASK;
    int value = old;
    u8 changed = 0;
    if (standard_mode()) {
        const int on = GUI_TextSelectHelper(old ? 1 : 0, 0, 1, static_cast<s8>(dir), 1, 1, &changed);
        if (changed)
            value = on ? FIRST_CHANNEL_SOURCE + mapped_std_channels.throttle : 0;
    } else {
        value = GUI_TextSelectHelper(old, 0, NUM_SOURCES, static_cast<s8>(dir), 1, 1, &changed);
    }
    if (changed) {
        *src = static_cast<u8>(inverted | value);
        TIMER_Reset(timer);
    }
    GUI_TextSelectEnablePress(select, value ? 1 : 0);
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, *src);
}

void invert_source(guiObject_t *obj, u8 *src, u8 timer)
{
    // With no source there is nothing to invert, so neither the byte nor the running timer is
    // touched.
    if (!(*src & SOURCE_MASK))
        return;
    *src ^= SOURCE_INVERTED;
    TIMER_Reset(timer);
    GUI_Redraw(obj);
}

const char *src_cb(guiObject_t *obj, int dir, void *data)
{
    // The cast relies on this callback being given only to text selectors, whose object header is
    // what arrives as obj.
    return step_source(reinterpret_cast<guiTextSelect *>(obj), &timer_rec(data).src, dir, timer_of(data));
}

void src_press(guiObject_t *obj, void *data)
{
    invert_source(obj, &timer_rec(data).src, timer_of(data));
}

const char *resetsrc_cb(guiObject_t *obj, int dir, void *data)
{
    // The reset source follows the same rules as the main one, including the timer reset on a
    // change.
    return step_source(reinterpret_cast<guiTextSelect *>(obj), &timer_rec(data).resetsrc, dir, timer_of(data));
}

void resetsrc_press(guiObject_t *obj, void *data)
{
    invert_source(obj, &timer_rec(data).resetsrc, timer_of(data));
}

const char *value_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    // Shows the value stored in the model, in ms, and not the running timer's. settimer_keys()
    // writes that field when a new value is set.
    TIMER_SetString(tempstring, TEMPSTRING_SIZE, static_cast<s32>(timer_rec(data).val));
    return tempstring;
}

/* The value button asks before the permanent timer is cleared. */
void value_press(guiObject_t *obj, const void *data)
{
    // Nothing is cleared at this point; the dialog gets the button and the coded timer index to
    // act on later.
    PAGE_ShowResetPermTimerDialog(obj, const_cast<void *>(data));
}

const char *start_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    Timer &t = timer_rec(data);
    u8 changed = 0;
    // Zero is allowed, and the upper limit of 5940 fits the u16 field.
    t.timer = static_cast<u16>(GUI_TextSelectHelper(t.timer, 0, START_MAX, static_cast<s8>(dir), START_STEP,
                                                    START_LONG_STEP, &changed));
    if (changed)
        TIMER_Reset(timer_of(data));
    // The start is kept in seconds but the formatter takes ms, so 90 becomes 90000.
    TIMER_SetString(tempstring, TEMPSTRING_SIZE, t.timer * 1000);
    return tempstring;
}

const char *setto_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return _tr("Set to");
}

/* The page change keeps the list's position (the exit) and clears the screen. */
void setto_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    // The timer's index goes along as the page argument, which PAGE_SetTimerInit() uses to pick
    // the timer.
    PAGE_ChangeByID(PAGEID_SETTIMER, static_cast<s8>(timer_of(data)));
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const LabelDesc label = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc value = PAGE_TextStyle(LABEL_CENTER);
    void *timer = PAGE_Data(absrow);
    const auto line = [y](int n) { return static_cast<u16>(y + n * LINE_HEIGHT); };
    const u16 start_y = line(standard_mode() ? 2 : 3);

    GUI_CreateLabelBox(&w.name[relrow], 0, line(0), LABEL_W, 12, &label, timer_name_cb, nullptr, timer);
    GUI_CreateTextSelectPlate(&w.type[relrow], VALUE_X, line(0), SELECT_W, 12, &value, type_press, type_cb, timer);
    GUI_CreateLabelBox(&w.srclbl[relrow], 0, line(1), LABEL_W, 12, &label, srclabel_cb, nullptr, timer);
    GUI_CreateTextSelectPlate(&w.src[relrow], VALUE_X, line(1), SELECT_W, 12, &value, src_press, src_cb, timer);
    GUI_CreateLabelBox(&w.resetlbl[relrow], 0, line(2), LABEL_W, 12, &label, nullptr, nullptr, _tr("Reset sw"));
    GUI_CreateTextSelectPlate(&w.resetsrc[relrow], VALUE_X, line(2), SELECT_W, 12, &value, resetsrc_press,
                              resetsrc_cb, timer);
    GUI_CreateLabelBox(&w.permlbl[relrow], 0, line(2), LABEL_W, 12, &label, nullptr, nullptr, _tr("Reset"));
    GUI_CreateButtonPlateText(&w.value[relrow], VALUE_X, line(2), BUTTON_W, 12, &value, value_cb, 0, value_press,
                              timer);
    GUI_CreateLabelBox(&w.startlbl[relrow], 0, start_y, LABEL_W, 12, &label, nullptr, nullptr, _tr("Start"));
    GUI_CreateTextSelectPlate(&w.start[relrow], VALUE_X, start_y, SELECT_W, 12, &value, nullptr, start_cb, timer);
    GUI_CreateButtonPlateText(&w.setto[relrow], VALUE_X, line(3), BUTTON_W, 12, &value, setto_text, 0, setto_press,
                              timer);
    /* the press of a source selector is there only while a source is set */
    GUI_TextSelectEnablePress(&w.src[relrow], (Model.timer[absrow].src & SOURCE_MASK) ? 1 : 0);
    GUI_TextSelectEnablePress(&w.resetsrc[relrow], (Model.timer[absrow].resetsrc & SOURCE_MASK) ? 1 : 0);
    apply_type(relrow, Model.timer[absrow]);
    return COL_LAST;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    // Column -1 becomes 5, the "Set to" button; a column outside the range gives no object.
    switch (col < 0 ? col + COL_LAST : col) {
    case COL_TYPE: return &w.type[relrow].header;
    case COL_SRC: return &w.src[relrow].header;
    case COL_RESETSRC: return &w.resetsrc[relrow].header;
    case COL_VALUE: return &w.value[relrow].header;
    case COL_START: return &w.start[relrow].header;
    case COL_SETTO: return &w.setto[relrow].header;
    default: return nullptr;
    }
}

/* The set-timer page. */

enum Unit : u8 {
    // These values index UNIT_NAMES, UNIT_MAX and UNIT_MS, so the order must be the same in all of
    // them.
    UNIT_SECOND = 0,
    UNIT_MINUTE,
    UNIT_HOUR,
    UNIT_LAST,
};

constexpr std::array<const char *, UNIT_LAST> UNIT_NAMES = {"Second", "Minute", "Hour"};
constexpr std::array<int, UNIT_LAST> UNIT_MAX = {59, 59, 99};
constexpr std::array<s32, UNIT_LAST> UNIT_MS = {1000, 60000, 3600000};

// Each unit has its own stored amount, so switching units loses nothing already entered. Anything
// other than second or minute falls to the hour.
u8 *unit_amount(Unit unit)
{
    auto &s = setstate();
    switch (unit) {
    case UNIT_SECOND: return &s.second;
    case UNIT_MINUTE: return &s.minute;
    default: return &s.hour;
    }
}

/* hour:minute:second in ms, added to oldvalue when add is set; past the
   timer's own wrap limit it is 0, so a stored value never wraps later. */
s32 compose(u8 hour, u8 minute, u8 second, u8 add, s32 oldvalue)
{
    // 1:02:03 gives 3600000 + 120000 + 3000 = 3723000 ms. The sum is made in 64 bits because
    // adding a large old value could pass the range of s32 before the limit is checked.
    s64 value = static_cast<s64>(hour) * UNIT_MS[UNIT_HOUR] + static_cast<s64>(minute) * UNIT_MS[UNIT_MINUTE] +
                static_cast<s64>(second) * UNIT_MS[UNIT_SECOND];
    if (add)
        value += oldvalue;
    // A result out of range becomes 0 and is not cut to the limit; the limit itself is still
    // accepted.
    return value > TIMER_PERMANENT_MAX || value < 0 ? 0 : static_cast<s32>(value);
}

const char *time_text(s32 ms)
{
    TIMER_SetString(tempstring, TEMPSTRING_SIZE, ms);
    return tempstring;
}

const char *oldvalue_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // This is the value read when the page opened, so it stands still even if the timer runs on.
    return time_text(setstate().oldvalue);
}

const char *newvalue_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return time_text(setstate().newvalue);
}

const char *composed_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // Shows the entered time alone, whether Set or Add is chosen.
    return time_text(compose(setstate().hour, setstate().minute, setstate().second, 0, 0));
}

const char *unit_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    auto &s = setstate();
    u8 changed = 0;
    s.unit = static_cast<u8>(GUI_TextSelectHelper(s.unit, 0, UNIT_LAST - 1, static_cast<s8>(dir), 1, 1, &changed));
    // The amount selector shows the amount of the chosen unit, so a new unit means a new number
    // there.
    if (changed)
        GUI_Redraw(&widgets_set().amount);
    return _tr(UNIT_NAMES[s.unit]);
}

const char *amount_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    const Unit unit = static_cast<Unit>(setstate().unit);
    u8 *amount = unit_amount(unit);
    u8 changed = 0;
    *amount = static_cast<u8>(GUI_TextSelectHelper(*amount, 0, UNIT_MAX[unit], static_cast<s8>(dir), 1, 10, &changed));
    // Only the composed time follows at once; the new value waits for ENTER on Set/Add.
    if (changed)
        GUI_Redraw(&widgets_set().composed);
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", *amount);
    return tempstring;
}

const char *addset_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    auto &s = setstate();
    // No change flag is needed, because switching between Set and Add computes nothing by itself.
    s.addset = static_cast<u8>(GUI_TextSelectHelper(s.addset, 0, 1, static_cast<s8>(dir), 1, 1, nullptr));
    return s.addset ? _tr("Add") : _tr("Set");
}

/* ENTER on Set/Add makes the new value. */
void addset_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    auto &s = setstate();
    // Add starts from oldvalue and not from the last result, so repeated presses do not pile up:
    // 1:00:00 plus 0:30:00 stays 1:30:00 however often ENTER is pressed.
    s.newvalue = compose(s.hour, s.minute, s.second, s.addset, s.oldvalue);
    GUI_Redraw(&widgets_set().newvalue);
}

/* EXIT (pressed or held) stores the new value and goes back to the timers. */
u8 settimer_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(buttons & BUTTON_MASK(BUT_EXIT)))
        return 0;
    if (flags & (BUTTON_PRESS | BUTTON_LONGPRESS)) {
        // The running timer and the model's copy are both written, before the page changes.
        // newvalue starts equal to oldvalue, so leaving without ENTER on Set/Add writes back the
        // value read at opening.
        auto &s = setstate();
        TIMER_SetValue(s.index, s.newvalue);
        Model.timer[s.index].val = static_cast<u32>(s.newvalue);
        PAGE_ChangeByID(PAGEID_TIMER, -1);
    }
    // The release is taken as well, without storing again.
    return 1;
}

} // namespace

void PAGE_TimerInit(int page)
{
    (void)page;
    PAGE_OpenPage(PAGE_ExitToMenuKeys);
    PAGE_ShowHeader(_tr("Timers"));
    auto &w = widgets();
    PAGE_CreateList(&w.scrollable, NUM_TIMERS, row_cb, getobj_cb, nullptr, nullptr, ITEM_HEIGHT);
    PAGE_ShowListPlace(&w.scrollable, place);
}

void PAGE_TimerEvent(void)
{
}

void PAGE_TimerExit(void)
{
    PAGE_LeaveList(&widgets().scrollable, place);
}

void PAGE_TimerResetPosition(void)
{
    place = {};
}

void PAGE_SetTimerInit(int index)
{
    auto &s = setstate();
    /* opened again as before (-1), it shows the timer it showed last */
    if (index >= 0 && index < NUM_TIMERS)
        s.index = static_cast<u8>(index);
    else if (s.index >= NUM_TIMERS)
        s.index = 0;
    PAGE_OpenPage(settimer_keys);
    s.oldvalue = s.newvalue = TIMER_GetValue(s.index);
    s.hour = s.minute = s.second = 0;
    s.unit = UNIT_HOUR;
    s.addset = 1;
    tfp_snprintf(s.title, sizeof s.title, "%s %d", _tr(PAGE_NAMES[PAGEID_SETTIMER]), s.index + 1);
    PAGE_ShowHeader(s.title);

    auto &w = widgets_set();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.oldvalue, 75, 13, 53, 12, &left, oldvalue_cb, nullptr, nullptr);
    GUI_CreateTextSelectPlate(&w.unit, 0, 26, 55, 12, &center, nullptr, unit_cb, nullptr);
    GUI_CreateTextSelectPlate(&w.amount, 75, 26, 24, 12, &center, nullptr, amount_cb, nullptr);
    GUI_CreateLabelBox(&w.composed, 75, 39, 53, 12, &left, composed_cb, nullptr, nullptr);
    GUI_CreateTextSelectPlate(&w.addset, 0, 39, 55, 12, &center, addset_press, addset_cb, nullptr);
    GUI_CreateLabelBox(&w.newvalue, 75, 52, 53, 12, &left, newvalue_cb, nullptr, nullptr);
}
