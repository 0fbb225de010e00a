/* The main page: the model's name and the model's layout of value boxes,
   toggles, bars, trims, icon, battery and power, refreshed every 100 ms. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "config/tx.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_main_page.h"
#include "pages/common/_toggle_select.h"
#include "pages/common/page_data.h"
#include "protocol/interface.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"
#include "telemetry.h"
#include "timer.h"

namespace {

// Shows live values by keeping a copy of each box, bar and trim value in the page state and
// redrawing the widget when the copy is out of date. PAGE_MainInit clears widgets and state, then
// create_elem builds a widget for each usable element and stores its first value. PAGE_MainEvent
// walks the same elements and reads their sources again through elem_value. The text and bar
// callbacks read the stored copy, so a new value has to be stored before its redraw. main_keys
// handles the menu and timer keys and offers the rest to the quick pages, then to the trims.
constexpr u32 BATTERY_SCAN_MS = 2000;

// The CLOCK_getms time from which check_battery reads the voltage again; PAGE_MainInit sets it
// anew.
u32 next_scan;

auto &widgets() { return gui_objs.u.mainpage; }
auto &state() { return pagemem.u.main_page; }

enum BoxKind { BOX_NONE, BOX_TIMER, BOX_TELEM, BOX_CHANNEL };

// The source ranges follow one another, each ending where the next begins, while MAINPAGE_BOX_LAST
// itself still counts as a channel. Anything outside them is BOX_NONE.
BoxKind box_kind(u8 src)
{
    if (src >= MAINPAGE_BOX_TIMER && src < MAINPAGE_BOX_TELEM)
        return BOX_TIMER;
    if (src >= MAINPAGE_BOX_TELEM && src < MAINPAGE_BOX_CHANNEL)
        return BOX_TELEM;
    if (src >= MAINPAGE_BOX_CHANNEL && src <= MAINPAGE_BOX_LAST)
        return BOX_CHANNEL;
    return BOX_NONE;
}

/* The value an element shows now, from its (checked) source. */
s32 elem_value(u8 type, u8 src)
{
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        switch (box_kind(src)) {
        case BOX_TIMER:
            return TIMER_GetValue(static_cast<u8>(src - MAINPAGE_BOX_TIMER));
        case BOX_TELEM:
            // Telemetry values are counted from 1, timers and channels from 0, hence the + 1 here
            // and in the other telemetry calls.
            return TELEMETRY_GetValue(src - MAINPAGE_BOX_TELEM + 1);
        case BOX_CHANNEL:
            // Dividing by 100 gives the whole percent that box_text prints: 5012 becomes 50.
            return MIXER_GetChannel(static_cast<u8>(src - MAINPAGE_BOX_CHANNEL),
                                    static_cast<LimitMask>(APPLY_SAFETY | APPLY_SCALAR)) /
                   100;
        default:
            return 0;
        }
    case ELEM_BAR:
        // Source 1 is channel 0. Source 0 would wrap to 255 in the cast, but create_elem makes no
        // bar for it, so it is not asked for.
        return MIXER_GetChannel(static_cast<u8>(src - 1), APPLY_SAFETY);
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        // Brings a trim to the -10000 to 10000 range of its graph: a trim of 100 gives 10000, the
        // full end.
        return MIXER_GetTrimValue(src - 1) * 100;
    default:
        return 0;
    }
}

// The negative style marks a timer below zero and also a telemetry value that is in alarm or not
// up to date.
const LabelDesc *box_style(u8 type, bool negative)
{
    if (type == ELEM_BIGBOX)
        return &Display.font[negative ? STYLE_BIGBOXNEG : STYLE_BIGBOX];
    return &Display.font[negative ? STYLE_SMALLBOXNEG : STYLE_SMALLBOX];
}

const char *box_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int i = PAGE_FromData(data);
    const u8 src = MAINPAGE_ElemSource(&Model.pagecfg2.elem[i]);
    // Takes the stored value rather than the source's current one, so the text agrees with what
    // refresh_box last compared.
    const s32 value = state().elem[i];
    switch (box_kind(src)) {
    case BOX_TIMER:
        TIMER_SetString(tempstring, TEMPSTRING_SIZE, value);
        break;
    case BOX_TELEM:
        TELEMETRY_GetValueStrByValue(tempstring, TEMPSTRING_SIZE, static_cast<u8>(src - MAINPAGE_BOX_TELEM + 1),
                                     value);
        break;
    case BOX_CHANNEL:
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%3d%%", static_cast<int>(value));
        break;
    default:
        tempstring[0] = '\0';
        break;
    }
    return tempstring;
}

s32 bar_value(void *data)
{
    return state().elem[PAGE_FromData(data)];
}

const char *battery_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return MAINPAGE_BatteryText(tempstring, TEMPSTRING_SIZE, state().battery);
}

const char *txpower_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    const unsigned power = Model.tx_power;
    // A power setting beyond the table gives an empty text instead of a read past its end.
    return power < RADIO_TX_POWER_VAL.size() ? RADIO_TX_POWER_VAL[power] : "";
}

/* The icon a toggle shows now; 0 for none. */
u8 toggle_icon(const struct elem *e)
{
    const u8 s = MAINPAGE_ElemSource(e);
    if (!s)
        return 0;
    volatile s16 *raw = MIXER_GetInputs();
    const int pos = INPUT_SwitchPos(s);
    if (pos >= 0) {
        /* positions of one switch are consecutive inputs: read only those
           from s to the switch's last */
        const int count = INPUT_NumSwitchPos(s) - pos;
        for (int j = 0; j < count && j < 3; j++)
            if (e->extra[j] && raw[s + j] > 0)
                return e->extra[j];
        return 0;
    }
    // An input that is not a switch position has two states: extra[1] above zero, extra[0]
    // otherwise.
    return e->extra[raw[s] > 0 ? 1 : 0];
}

void show_toggle(int i)
{
    guiImage *img = &widgets().elem[i].img;
    const u8 icon = toggle_icon(&Model.pagecfg2.elem[i]);
    if (!icon) {
        GUI_SetHidden(&img->header, 1);
        return;
    }
    const ImageMap map = TGLICO_GetImage(icon);
    // The image is changed while the widget may still be hidden, so the earlier icon does not
    // reappear first.
    GUI_ChangeImage(img, map.file, map.x_off, map.y_off);
    GUI_SetHidden(&img->header, 0);
}

void check_battery(guiLabel *label)
{
    const u32 now = CLOCK_getms();
    if (now < next_scan)
        return;
    next_scan = now + BATTERY_SCAN_MS;
    const s16 mv = static_cast<s16>(PWR_ReadVoltage());
    if (mv < Transmitter.batt_alarm) {
        /* the theme's style takes the blinking box for the copy only */
        const LabelType old = Display.font[STYLE_MICRO].style;
        Display.font[STYLE_MICRO].style = LABEL_BLINK;
        GUI_SetLabelDesc(label, &Display.font[STYLE_MICRO]);
        Display.font[STYLE_MICRO].style = old;
        GUI_Redraw(label);
    }
    // The stored voltage moves on only when MAINPAGE_BatteryChanged says so; battery_text shows
    // this stored reading, not the latest one.
    if (MAINPAGE_BatteryChanged(state().battery, mv)) {
        state().battery = mv;
        GUI_Redraw(label);
    }
}

u8 main_keys(u32 buttons, u8 flags, void *data)
{
    // Releases and long presses skip these three keys' actions and go on to the quick pages and
    // trims below.
    if ((flags & BUTTON_PRESS) && !(flags & BUTTON_LONGPRESS)) {
        if (buttons & BUTTON_MASK(BUT_ENTER)) {
            PAGE_ChangeByID(PAGEID_MENU, 0);
            return 1;
        }
        if (buttons & BUTTON_MASK(BUT_RIGHT)) {
            for (u8 t = 0; t < NUM_TIMERS; t++)
                TIMER_StartStop(t);
            return 1;
        }
        if (buttons & BUTTON_MASK(BUT_LEFT)) {
            for (u8 t = 0; t < NUM_TIMERS; t++)
                TIMER_Reset(t);
            return 1;
        }
    }
    // Trims get the key only if no quick page took it.
    if (!PAGE_QuickPage(buttons, flags, data))
        MIXER_UpdateTrim(buttons, flags, data);
    return 1;
}

void create_elem(int i)
{
    const struct elem *e = &Model.pagecfg2.elem[i];
    u16 x, y, w, h;
    // Returning early leaves the slot zeroed, and PAGE_MainEvent passes over it for want of
    // OBJ_USED. The returns for a missing source below rely on the same thing.
    if (!GetWidgetLoc(e, &x, &y, &w, &h))
        return;
    const u8 type = ELEM_TYPE(e);
    const u8 src = MAINPAGE_ElemSource(e);
    auto &slot = widgets().elem[i];
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: {
        if (!src)
            return;
        const s32 value = elem_value(type, src);
        state().elem[i] = value;
        // Only a timer's sign counts here; a telemetry alarm gets its style in refresh_box.
        const bool negative = box_kind(src) == BOX_TIMER && value < 0;
        GUI_CreateLabelBox(&slot.box, x, y, w, h, box_style(type, negative), box_text, nullptr, PAGE_Data(i));
        break;
    }
    case ELEM_TOGGLE: {
        // Starts with the first icon whatever the input's state; show_toggle picks the right one,
        // or hides the image, at the next PAGE_MainEvent that is not held up by a modal.
        const ImageMap map = TGLICO_GetImage(e->extra[0]);
        GUI_CreateImageOffset(&slot.img, x, y, w, h, map.x_off, map.y_off, map.file, nullptr, nullptr);
        break;
    }
    case ELEM_BAR:
        if (!src)
            return;
        state().elem[i] = elem_value(type, src);
        GUI_CreateBarGraph(&slot.bar, x, y, w, h, -10000, 10000, BAR_VERTICAL, bar_value, PAGE_Data(i));
        break;
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        if (!src)
            return;
        state().elem[i] = elem_value(type, src);
        GUI_CreateBarGraph(&slot.bar, x, y, w, h, -10000, 10000,
                           type == ELEM_VTRIM ? TRIM_VERTICAL : TRIM_INVHORIZONTAL, bar_value, PAGE_Data(i));
        break;
    case ELEM_MODELICO:
        // Height goes before width in this call, unlike in GetWidgetLoc.
        AdjustIconSize(&x, &y, &h, &w);
        GUI_CreateImage(&slot.img, x, y, w, h, CONFIG_GetCurrentIcon());
        break;
    case ELEM_BATTERY:
        GUI_CreateLabelBox(&slot.box, x, y, w, h, &Display.font[STYLE_MICRO], battery_text, nullptr, nullptr);
        break;
    case ELEM_TXPOWER:
        GUI_CreateLabelBox(&slot.box, x, y, w, h, &Display.font[STYLE_MICRO], txpower_text, nullptr, nullptr);
        break;
    default:
        break;
    }
}

void refresh_box(int i, u8 type, u8 src)
{
    guiLabel *label = &widgets().elem[i].box;
    s32 &stored = state().elem[i];
    const s32 value = elem_value(type, src);
    switch (box_kind(src)) {
    case BOX_TIMER:
        // The sign is compared first because the division below cannot see it: -500 / 1000 and 500
        // / 1000 are both 0, yet the style has to change.
        if ((value < 0) != (stored < 0)) {
            GUI_SetLabelDesc(label, box_style(type, value < 0));
            stored = value;
            GUI_Redraw(label);
        } else if (value / 1000 != stored / 1000) {
            stored = value;
            GUI_Redraw(label);
        }
        break;
    case BOX_TELEM:
        // The stored value is left as it is here, so the text stays at the last one taken over.
        if (TELEMETRY_HasAlarm(src - MAINPAGE_BOX_TELEM + 1) || !TELEMETRY_IsUpdated(0xff)) {
            GUI_SetLabelDesc(label, box_style(type, true));
        } else if (value != stored) {
            GUI_SetLabelDesc(label, box_style(type, false));
            stored = value;
            GUI_Redraw(label);
        }
        break;
    default:
        // Channel values arrive in whole percent, so a move from 5012 to 5090 stays at 50 and
        // causes no redraw.
        if (value != stored) {
            stored = value;
            GUI_Redraw(label);
        }
        break;
    }
}

} // namespace

void PAGE_MainInit(int page)
{
    (void)page;
    memset(&state(), 0, sizeof state());
    // Clears OBJ_USED in every slot, so elements that create_elem skips are not mistaken for
    // widgets of an earlier page.
    memset(&widgets(), 0, sizeof widgets());
    PAGE_OpenPage(main_keys);
    next_scan = CLOCK_getms() + BATTERY_SCAN_MS;
    GUI_CreateLabelBox(&widgets().name, 0, 1, 0, 0, &Display.font[STYLE_SMALL], nullptr, nullptr, Model.name);
    const int n = MAINPAGE_NumElems();
    for (int i = 0; i < n; i++)
        create_elem(i);
    // Gives battery_text a reading to show at once, as the first scan comes BATTERY_SCAN_MS later.
    state().battery = static_cast<s16>(PWR_ReadVoltage());
}

void PAGE_MainEvent(void)
{
    // While a modal is open the page behind it is not refreshed; stored values catch up after it
    // closes.
    if (PAGE_GetModal())
        return;
    const int n = MAINPAGE_NumElems();
    for (int i = 0; i < n; i++) {
        const struct elem *e = &Model.pagecfg2.elem[i];
        auto &slot = widgets().elem[i];
        // The header is read through box whatever the element's type, so box, img and bar must
        // keep their headers at the same place in the slot.
        if (!(slot.box.header.flags & OBJ_USED))
            continue;
        const u8 type = ELEM_TYPE(e);
        const u8 src = MAINPAGE_ElemSource(e);
        switch (type) {
        case ELEM_SMALLBOX:
        case ELEM_BIGBOX:
            refresh_box(i, type, src);
            break;
        case ELEM_TOGGLE:
            show_toggle(i);
            break;
        case ELEM_BAR:
        case ELEM_VTRIM:
        case ELEM_HTRIM: {
            const s32 value = elem_value(type, src);
            if (value != state().elem[i]) {
                state().elem[i] = value;
                GUI_Redraw(&slot.bar);
            }
            break;
        }
        case ELEM_BATTERY:
            check_battery(&slot.box);
            break;
        // The model icon and the power label have no refresh here; they are set up once in
        // create_elem.
        default:
            break;
        }
    }
}

void PAGE_MainExit(void)
{
}
