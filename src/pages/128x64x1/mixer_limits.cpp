/* The channel limits editor: reverse, fail-safe, safety, travel, scales,
   subtrim and speed of one output channel, stored live, with Revert. */
#include <cstdlib>

#include "config/language.h"
#include "inputs.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_mixer_page.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// The numbers are the list's row indices and also index VALUE_CBS. The rows up to ITEM_SAFETY are
// those that react to ENTER.
enum LimitItem {
    ITEM_REVERSE = 0,
    ITEM_FAILSAFE,
    ITEM_SAFETY,
    ITEM_SAFEVAL,
    ITEM_MINLIMIT,
    ITEM_MAXLIMIT,
    ITEM_SCALEPOS,
    ITEM_SCALENEG,
    ITEM_SUBTRIM,
    ITEM_SPEED,
    ITEM_LAST,
};
static_assert(ITEM_SPEED == 9 && ITEM_LAST == 10, "the editor's rows");

/* The channel's limit as it was when the editor opened. */
struct Limit origin_limit;

auto &widgets() { return gui_objs.u.mixerlimits; }
auto &state() { return pagemem.u.mixer_page; }
// The copy the callbacks edit. It goes to the mixer code through MIXER_SetLimit, on Revert or when
// the page is left with changes.
struct Limit &limit() { return state().limit; }

// Masks the inversion bit, so an inverted "no source" still counts as no safety switch.
bool has_safety(void) { return (limit().safetysw & SOURCE_MASK) != 0; }

/* The title follows the working copy's reverse flag. */
const char *title_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return MIXPAGE_ChannelLabel(PAGE_FromData(data), limit().flags & CH_REVERSE);
}

const char *row_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    switch (PAGE_FromData(data)) {
    case ITEM_REVERSE: return _tr("Reverse");
    case ITEM_FAILSAFE: return _tr("Fail-safe");
    case ITEM_SAFETY: return _tr("Safety");
    case ITEM_SAFEVAL: return _tr("Safe Val");
    case ITEM_MINLIMIT: return _tr("Min Limit");
    case ITEM_MAXLIMIT: return _tr("Max Limit");
    case ITEM_SCALEPOS: tr_snprintf(tempstring, TEMPSTRING_SIZE, "Scale%s", "+"); return tempstring;
    case ITEM_SCALENEG: tr_snprintf(tempstring, TEMPSTRING_SIZE, "Scale%s", "-"); return tempstring;
    case ITEM_SUBTRIM: return _tr("Subtrim");
    default: return _tr("Speed");
    }
}

/* The selector of row `row` while it is on the screen, or none. */
guiTextSelect *shown_selector(int row)
{
    // The cast is valid because getobj_cb hands out the header of a guiTextSelect for each row.
    return reinterpret_cast<guiTextSelect *>(GUI_GetScrollableObj(&widgets().scrollable, row, 0));
}

void redraw_row(int row)
{
    // A row scrolled off the screen needs nothing: row_cb builds it afresh when it comes back.
    if (guiTextSelect *s = shown_selector(row))
        GUI_Redraw(s);
}

// MIXPAGE_ReturnToList and PAGE_MixerExit test this flag and store the limit if it is set.
void changed(void) { state().are_limits_changed = 1; }

const char *number(int v)
{
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", v);
    return tempstring;
}

/* Steps v within min..max; a change marks the limit changed. */
int step(int v, int min, int max, int dir, int longstep)
{
    u8 moved = 0;
    const int n = GUI_TextSelectHelper(v, min, max, static_cast<s8>(dir), 1, static_cast<u32>(longstep), &moved);
    if (moved)
        changed();
    return n;
}

const char *reverse_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    const u8 old = l.flags;
    // The direction picks the state instead of toggling it: up sets reverse, down clears it, and 0
    // just returns the text.
    if (dir > 0)
        l.flags |= CH_REVERSE;
    else if (dir < 0)
        l.flags &= ~CH_REVERSE;
    // Repeated steps the same way change nothing and must not mark the limit changed.
    if (l.flags != old) {
        changed();
        GUI_Redraw(&widgets().title);
    }
    return (l.flags & CH_REVERSE) ? _tr("Reversed") : _tr("Normal");
}

const char *failsafe_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    // While fail-safe is off, steps are ignored and the stored value is kept, so switching it on
    // again with ENTER brings the old value back.
    if (!(l.flags & CH_FAILSAFE_EN))
        return _tr("Off");
    l.failsafe = static_cast<s8>(step(l.failsafe, -125, 125, dir, 5));
    return number(l.failsafe);
}

void enable_safeval(void)
{
    // The selector may be off the screen; row_cb applies the same rule when it builds the row.
    if (guiTextSelect *s = shown_selector(ITEM_SAFEVAL))
        GUI_TextSelectEnable(s, has_safety() ? 1 : 0);
}

const char *safety_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    // Steps the source number alone; the next line puts the inversion bit back.
    const int sw = step(l.safetysw & SOURCE_MASK, 0, NUM_SOURCES, dir, 1);
    l.safetysw = static_cast<u8>((l.safetysw & SOURCE_INVERTED) | sw);
    // A safety value has no use without a switch, so it is zeroed. This runs on a plain text
    // request too, not just after a step.
    if (!has_safety() && l.safetyval) {
        l.safetyval = 0;
        changed();
    }
    // Touches the other row just on a real step, not each time the text is drawn.
    if (dir) {
        enable_safeval();
        redraw_row(ITEM_SAFEVAL);
    }
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, l.safetysw);
}

const char *safeval_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    if (has_safety())
        l.safetyval = static_cast<s16>(step(l.safetyval, -150, 150, dir, 5));
    return number(has_safety() ? l.safetyval : 0);
}

const char *minlimit_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    // min holds the size of a negative limit. A stored 100 is stepped as -100; one step up gives
    // -99 and stores 99.
    l.min = static_cast<u8>(-step(-l.min, -250, 0, dir, 5));
    return number(-l.min);
}

const char *maxlimit_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    l.max = static_cast<u8>(step(l.max, 0, 250, dir, 5));
    return number(l.max);
}

const char *scalepos_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    const u8 old = l.servoscale;
    l.servoscale = static_cast<u8>(step(l.servoscale, 1, 250, dir, 5));
    // With 0 stored for the negative side, its row shows this value and has to follow it.
    if (l.servoscale != old && l.servoscale_neg == 0)
        redraw_row(ITEM_SCALENEG);
    return number(l.servoscale);
}

/* 0 stored: the negative side follows the positive one. */
const char *scaleneg_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    const int shown = l.servoscale_neg ? l.servoscale_neg : l.servoscale;
    const int v = step(shown, 1, 250, dir, 5);
    // With both sides at 100, a step to 101 stores 101; a step back to 100 matches the positive
    // side and stores 0, so the two are tied together again.
    if (v != shown)
        l.servoscale_neg = static_cast<u8>(v == l.servoscale ? 0 : v);
    return number(v);
}

const char *subtrim_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    l.subtrim = static_cast<s16>(step(l.subtrim, -500, 500, dir, 5));
    // The value is in tenths. The sign is printed separately, since -5 / 10 is 0 and would lose
    // it: -5 shows as -0.5.
    const int a = abs(l.subtrim);
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d.%d", l.subtrim < 0 ? "-" : "", a / 10, a % 10);
    return tempstring;
}

const char *speed_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = limit();
    l.speed = static_cast<u8>(step(l.speed, 0, 250, dir, 5));
    return number(l.speed);
}

/* ENTER on the reverse, fail-safe and safety selectors. */
void toggle_cb(guiObject_t *obj, void *data)
{
    struct Limit &l = limit();
    switch (PAGE_FromData(data)) {
    case ITEM_REVERSE:
        l.flags ^= CH_REVERSE;
        GUI_Redraw(&widgets().title);
        break;
    case ITEM_FAILSAFE:
        l.flags ^= CH_FAILSAFE_EN;
        break;
    case ITEM_SAFETY:
        // Without a source there is nothing to invert; returning here also avoids marking a
        // change.
        if (!has_safety())
            return;
        l.safetysw ^= SOURCE_INVERTED;
        break;
    default:
        return;
    }
    changed();
    GUI_Redraw(obj);
}

// Must keep the order of LimitItem, since row_cb picks the callback by row number.
constexpr guiValueCallback VALUE_CBS[ITEM_LAST] = {reverse_cb,  failsafe_cb, safety_cb,   safeval_cb, minlimit_cb,
                                                   maxlimit_cb, scalepos_cb, scaleneg_cb, subtrim_cb, speed_cb};

// absrow is the item in the list, relrow the widget slot on the screen. Callbacks get absrow, so
// they don't depend on the scroll position.
int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const LabelDesc label = PAGE_TextStyle(LABEL_LEFTCENTER);
    const LabelDesc value = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, static_cast<u16>(y), 60, 12, &label, row_label, nullptr,
                       PAGE_Data(absrow));
    const guiSelectCallback press = absrow <= ITEM_SAFETY ? toggle_cb : nullptr;
    GUI_CreateTextSelectPlate(&w.value[relrow], 60, static_cast<u16>(y), 60, 12, &value, press, VALUE_CBS[absrow],
                              PAGE_Data(absrow));
    // Set at creation because enable_safeval() reaches only rows that are on the screen.
    if (absrow == ITEM_SAFEVAL && !has_safety())
        GUI_TextSelectEnable(&w.value[relrow], 0);
    return 1;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].header;
}

void revert_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    limit() = origin_limit;
    // Written at once, with the flag cleared after it, so leaving the page has nothing more to
    // store.
    MIXER_SetLimit(state().channel, &limit());
    state().are_limits_changed = 0;
    // The restored switch may differ from the edited one, and a redraw alone would not change the
    // selector's enable state.
    enable_safeval();
    GUI_RedrawAllObjects();
}

u8 limits_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Releases are swallowed, so they don't reach the widgets.
    if (flags & BUTTON_RELEASE)
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        // Also stores the limit if changed() was called; EXIT keeps the edits, and Revert is the
        // way to drop them.
        MIXPAGE_ReturnToList();
        return 1;
    }
    return 0;
}

} // namespace

// The caller must have set mp.channel and loaded mp.limit, as open_limits does.
void MIXPAGE_EditLimits(void)
{
    struct mixer_page &mp = state();
    mp.are_limits_changed = 0;
    // Taken before the rows exist, because drawing them can already alter the limit: safety_cb
    // clears a safety value that has no switch.
    origin_limit = mp.limit;
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(limits_keys);
    auto &w = widgets();
    const LabelDesc title = PAGE_TextStyle(LABEL_UNDERLINE);
    GUI_CreateLabelBox(&w.title, 0, 0, 78, 12, &title, title_cb, nullptr, PAGE_Data(mp.channel));
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateButtonPlateText(&w.revert, 78, 0, 50, 12, &center, nullptr, 0, revert_cb, _tr("Revert"));
    PAGE_CreateList(&w.scrollable, ITEM_LAST, row_cb, getobj_cb);
    PAGE_SelectFirstRow(&w.scrollable);
}
