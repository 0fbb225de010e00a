/* The transmitter configuration page: the handset settings in five titled
   groups, applied at once, and the stick calibration with its own loop. */
#include <cstring>

#include "buttons.h"
#include "config/language.h"
#include "config/tx.h"
#include "music.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_lang_select.h"
#include "pages/common/page_data.h"
#include "protocol/protocol.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"
#include "timer.h"

namespace {

enum Item {
    ITEM_LANGUAGE = 0,
    ITEM_MODE,
    ITEM_CALIBRATE,
    ITEM_VOLUME,
    ITEM_VIBRATION,
    ITEM_POWER_ALARM,
    ITEM_BATT_ALARM,
    ITEM_BATT_INTERVAL,
    ITEM_MUSIC_SHUTDOWN,
    ITEM_BRIGHTNESS,
    ITEM_CONTRAST,
    ITEM_DIMMER_TIME,
    ITEM_DIMMER_TARGET,
    ITEM_PREALERT_TIME,
    ITEM_PREALERT_INTERVAL,
    ITEM_TIMEUP_INTERVAL,
    ITEM_TEMP_UNIT,
    ITEM_LENGTH_UNIT,
    ITEM_LAST,
};
static_assert(ITEM_LAST == 18, "eighteen settings");

/* What the page does at its next event. */
constexpr u8 ACTION_NONE = 0;
constexpr u8 ACTION_CALIBRATE = 2;

/* The calibration's steps. */
enum CalibrateState : u8 {
    CALI_CENTER = 0,
    CALI_MAXMIN = 1,
    CALI_SUCCESS = 2,
    CALI_SUCCESSEXIT = 3,
    CALI_EXIT = 4,
};

/* The analogue inputs that are calibrated: the four sticks and two knobs. */
constexpr int NUM_ANALOG = INP_AUX5;
static_assert(NUM_ANALOG == static_cast<int>(ARRAY_SIZE(Transmitter.calibration)),
              "one calibration entry per analogue input");

/* One row of the page: the group it opens (none: nullptr), its label, and
   where its widget begins. */
struct ItemDesc {
    const char *group;
    const char *label;
    u16 x;
};

/* The English texts; they are translated when shown. */
constexpr ItemDesc ITEMS[ITEM_LAST] = {
    {"Generic settings", "Language", 68},
    {nullptr, "Stick mode", 68},
    {nullptr, "Sticks", 68},
    {"Buzz settings", "Buzz volume", 68},
    {nullptr, "Vibration", 68},
    {nullptr, "PwrOn alarm", 68},
    {nullptr, "Batt alarm", 68},
    {nullptr, "Alarm intvl", 68},
    {nullptr, "PwrDn alert", 68},
    {"LCD settings", "Backlight", 68},
    {nullptr, "Contrast", 68},
    {nullptr, "Dimmer time", 78},
    {nullptr, "Dimmer target", 78},
    {"Timer settings", "Prealert time", 78},
    {nullptr, "Prealert intvl", 83},
    {nullptr, "Timeup intvl", 83},
    {"Telemetry settings", "Temperature", 68},
    {nullptr, "Length", 68},
};
constexpr u16 WIDGET_RIGHT = 123;

/* Kept across visits: the position code of the list's focused widget; and
   whether the list is on the screen (not the chooser or the calibration). */
ListPlace place;
/* The volume for which the volume tune was last played. */
u8 last_volume;
CalibrateState calibrate_state;

auto &widgets() { return gui_objs.u.txcfg; }
auto &state() { return pagemem.u.txcfg_page; }

void remember_row(void)
{
    PAGE_KeepListPlace(&widgets().scrollable, place);
}

/* A 0/1 setting stepped by the selector (any step turns it over). */
u8 toggle(u8 value, int dir)
{
    return static_cast<u8>(GUI_TextSelectHelper(value, 0, 1, static_cast<s8>(dir), 1, 1, nullptr));
}

const char *number(int value)
{
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", value);
    return tempstring;
}

const char *time_text(s32 ms)
{
    TIMER_SetString(tempstring, TEMPSTRING_SIZE, ms);
    return tempstring;
}

/* A setting kept in milliseconds and edited in whole seconds: it is
   written (seconds x 1000) only when the step changed the seconds. */
template <typename T>
s32 step_seconds(T &ms, s32 max_s, int dir, u32 step, u32 long_step)
{
    u8 changed = 0;
    const s32 seconds =
        GUI_TextSelectHelper(static_cast<s32>(ms / 1000), 0, max_s, static_cast<s8>(dir), step, long_step, &changed);
    if (changed)
        ms = static_cast<T>(seconds * 1000);
    return seconds;
}

const char *value_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int item = PAGE_FromData(data);
    s8 d = static_cast<s8>(dir);
    auto &tx = Transmitter;
    auto &timers = tx.countdown_timer_settings;
    u8 changed = 0;
    switch (item) {
    case ITEM_MODE:
        tx.mode = static_cast<Mode>(GUI_TextSelectHelper(tx.mode, MODE_1, MODE_4, d, 1, 1, nullptr));
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "Mode %d", static_cast<int>(tx.mode));
        return tempstring;
    case ITEM_VOLUME:
        tx.volume = static_cast<u8>(GUI_TextSelectHelper(tx.volume, 0, 10, d, 1, 1, nullptr));
        if (tx.volume != last_volume) {
            last_volume = tx.volume;
            MUSIC_Play(MUSIC_VOLUME);
        }
        return number(tx.volume);
    case ITEM_VIBRATION:
        tx.vibration_state = toggle(tx.vibration_state, dir);
        return tx.vibration_state ? _tr("On") : _tr("Off");
    case ITEM_POWER_ALARM:
        tx.power_alarm = static_cast<u8>(GUI_TextSelectHelper(tx.power_alarm, 0, 60, d, 1, 5, nullptr));
        if (tx.power_alarm == 0)
            return _tr("Off");
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%2dmn", tx.power_alarm);
        return tempstring;
    case ITEM_BATT_ALARM:
        tx.batt_alarm = static_cast<u16>(GUI_TextSelectHelper(tx.batt_alarm, 5500, 12000, d, 10, 500, nullptr));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%2d.%02dV", tx.batt_alarm / 1000, (tx.batt_alarm % 1000) / 10);
        return tempstring;
    case ITEM_BATT_INTERVAL:
        tx.batt_warning_interval =
            static_cast<u16>(GUI_TextSelectHelper(tx.batt_warning_interval, 0, 60, d, 5, 30, nullptr));
        return time_text(static_cast<s32>(tx.batt_warning_interval) * 1000);
    case ITEM_MUSIC_SHUTDOWN:
        tx.music_shutdown = toggle(tx.music_shutdown, dir);
        return tx.music_shutdown ? _tr("On") : _tr("Off");
    case ITEM_BRIGHTNESS:
        tx.brightness = static_cast<u8>(GUI_TextSelectHelper(tx.brightness, 0, 10, d, 1, 1, &changed));
        if (changed)
            BACKLIGHT_Brightness(tx.brightness);
        return number(tx.brightness);
    case ITEM_CONTRAST:
        tx.contrast = static_cast<u8>(GUI_TextSelectHelper(tx.contrast, 0, 10, d, 1, 1, &changed));
        if (changed)
            LCD_Contrast(tx.contrast);
        return number(tx.contrast);
    case ITEM_DIMMER_TIME: {
        const s32 seconds = step_seconds(tx.auto_dimmer.timer, 120, dir, 5, 10);
        /* the dimmed level means something only while the dimmer is on */
        if (guiObject_t *target = GUI_GetScrollableObj(&widgets().scrollable, ITEM_DIMMER_TARGET, 0))
            GUI_TextSelectEnable(reinterpret_cast<guiTextSelect *>(target), seconds != 0);
        return seconds ? time_text(seconds * 1000) : _tr("Off");
    }
    case ITEM_DIMMER_TARGET:
        if (tx.auto_dimmer.timer / 1000 == 0)
            d = 0;
        tx.auto_dimmer.backlight_dim_value =
            static_cast<u8>(GUI_TextSelectHelper(tx.auto_dimmer.backlight_dim_value, 0, 10, d, 1, 1, nullptr));
        return number(tx.auto_dimmer.backlight_dim_value);
    case ITEM_PREALERT_TIME: {
        const s32 seconds = step_seconds(timers.prealert_time, 60, dir, 5, 10);
        return seconds ? time_text(seconds * 1000) : _tr("Off");
    }
    case ITEM_PREALERT_INTERVAL:
    case ITEM_TIMEUP_INTERVAL: {
        u16 &ms = item == ITEM_PREALERT_INTERVAL ? timers.prealert_interval : timers.timeup_interval;
        const s32 seconds = step_seconds(ms, 60, dir, 1, 5);
        return seconds ? number(seconds) : _tr("Off");
    }
    case ITEM_TEMP_UNIT:
        if (dir)
            tx.telem ^= TELEMUNIT_FAREN;
        return (tx.telem & TELEMUNIT_FAREN) ? _tr("Fahren") : _tr("Celsius");
    case ITEM_LENGTH_UNIT:
        if (dir)
            tx.telem ^= TELEMUNIT_FEET;
        return (tx.telem & TELEMUNIT_FEET) ? _tr("Foot") : _tr("Meter");
    default:
        return "";
    }
}

const char *label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(ITEMS[PAGE_FromData(data)].label);
}

const char *title_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(ITEMS[PAGE_FromData(data)].group);
}

/* The chooser shows over this page and opens it again when it closes. */
void language_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    remember_row();
    place.shown = 0;
    LANGPage_Select(PAGE_TxConfigureInit);
}

void calibrate_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    state().action = ACTION_CALIBRATE;
    calibrate_state = CALI_CENTER;
}

int size_cb(int absrow, void *data)
{
    (void)data;
    return ITEMS[absrow].group ? 2 : 1;
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const ItemDesc &item = ITEMS[absrow];
    u16 top = static_cast<u16>(y);
    if (item.group) {
        const LabelDesc title = PAGE_TextStyle(LABEL_UNDERLINE);
        GUI_CreateLabelBox(&w.title[relrow], 0, top, 0, 12, &title, title_cb, nullptr, PAGE_Data(absrow));
        top = static_cast<u16>(top + LIST_ROW_HEIGHT);
    }
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, top, 0, 12, &left, label_cb, nullptr, PAGE_Data(absrow));
    const u16 width = static_cast<u16>(WIDGET_RIGHT - item.x);
    auto &value = w.value[relrow];
    switch (absrow) {
    case ITEM_LANGUAGE:
        GUI_CreateButtonPlateText(&value.button, item.x, top, width, 12, &center, nullptr, 0, language_press,
                                  _tr("Change"));
        break;
    case ITEM_CALIBRATE:
        GUI_CreateButtonPlateText(&value.button, item.x, top, width, 12, &center, nullptr, 0, calibrate_press,
                                  _tr("Calibrate"));
        break;
    default:
        GUI_CreateTextSelectPlate(&value.select, item.x, top, width, 12, &center, nullptr, value_cb,
                                  PAGE_Data(absrow));
        if (absrow == ITEM_DIMMER_TARGET)
            GUI_TextSelectEnable(&value.select, Transmitter.auto_dimmer.timer / 1000 != 0);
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

/* EXIT goes back to the menu; releases stay here; the rest go to the list. */
u8 config_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    if ((buttons & BUTTON_MASK(BUT_EXIT)) && (flags & (BUTTON_PRESS | BUTTON_LONGPRESS))) {
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    return 0;
}

/* Calibration */

const char *calibrate_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    switch (calibrate_state) {
    case CALI_CENTER: return _tr("Center all \nsticks and knobs\nthen press ENT");
    case CALI_MAXMIN: return _tr("Move sticks and knobs\nto max & min positions\nthen press ENT");
    default: return _tr("Calibration done.");
    }
}

/* ENTER moves on through the steps, EXIT ends them (keeping the new values
   once they are done); only presses act, the other events of the two keys
   are taken. */
u8 calibrate_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    const bool enter = buttons & BUTTON_MASK(BUT_ENTER);
    const bool exit = buttons & BUTTON_MASK(BUT_EXIT);
    if (!enter && !exit)
        return 0;
    if (!(flags & BUTTON_PRESS))
        return 1;
    if (exit) {
        calibrate_state = calibrate_state == CALI_SUCCESS ? CALI_SUCCESSEXIT : CALI_EXIT;
        return 1;
    }
    switch (calibrate_state) {
    case CALI_CENTER:
        for (int i = 0; i < NUM_ANALOG; i++) {
            StickCalibration &cal = Transmitter.calibration[i];
            cal.max = 0;
            cal.min = 0xFFFF;
            cal.zero = static_cast<u16>(CHAN_ReadRawInput(i + 1));
        }
        calibrate_state = CALI_MAXMIN;
        break;
    case CALI_MAXMIN:
        for (int i = 0; i < NUM_ANALOG; i++) {
            const StickCalibration &cal = Transmitter.calibration[i];
            tfp_printf("Input %d: Max: %d Min: %d Zero: %d\n", i + 1, cal.max, cal.min, cal.zero);
        }
        calibrate_state = CALI_SUCCESS;
        break;
    case CALI_SUCCESS:
        calibrate_state = CALI_SUCCESSEXIT;
        break;
    default:
        break;
    }
    GUI_Redraw(&widgets().msg);
    return 1;
}

/* The raw readings widen the range seen so far. They are stored as the
   handset's unsigned converter values would be. */
void track_inputs(void)
{
    for (int i = 0; i < NUM_ANALOG; i++) {
        StickCalibration &cal = Transmitter.calibration[i];
        const s32 value = CHAN_ReadRawInput(i + 1);
        if (value > cal.max)
            cal.max = static_cast<u16>(value);
        else if (value < cal.min)
            cal.min = static_cast<u16>(value);
    }
}

bool calibrating(void)
{
    return calibrate_state != CALI_SUCCESSEXIT && calibrate_state != CALI_EXIT;
}

/* Runs in place of the main loop until the calibration ends: the radio is
   stopped, the mixer goes on in the tick, and only the keys, the screen
   and the power switch (with the window and the outside input) are
   served. The power switch is the main loop's power-off. */
void calibrate_sticks(void)
{
    auto &s = state();
    PAGE_DisableSafetyDialog(1);
    PROTOCOL_DeInit();
    PAGE_SetModal(1);
    PAGE_RemoveAllObjects();
    place.shown = 0;
    BUTTON_RegisterCallback(&s.keys, BUTTON_MASK(BUT_ENTER) | BUTTON_MASK(BUT_EXIT),
                            BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS | BUTTON_PRIORITY, calibrate_keys,
                            nullptr);
    const LabelDesc text = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&widgets().msg, 1, 10, 127, 54, &text, calibrate_text, nullptr, nullptr);
    memcpy(s.kept, Transmitter.calibration, sizeof s.kept);
    calibrate_state = CALI_CENTER;

    while (calibrating()) {
        CLOCK_WaitReady(3);
        CLOCK_ResetWatchdog();
        if (PWR_CheckPowerSwitch()) {
            /* an unfinished calibration is not kept; the rest is saved as at any power-off */
            memcpy(Transmitter.calibration, s.kept, sizeof s.kept);
            BUTTON_UnregisterCallback(&s.keys);
            PWR_PowerOff();
        }
        if (priority_ready & 1) {
            BUTTON_Handler();
            priority_ready.fetch_and(static_cast<u8>(~1u));
        }
        if (priority_ready & 2) {
            GUI_RefreshScreen();
            priority_ready.store(0);
        }
        track_inputs();
    }

    if (calibrate_state == CALI_EXIT)
        memcpy(Transmitter.calibration, s.kept, sizeof s.kept);
    BUTTON_UnregisterCallback(&s.keys);
    PROTOCOL_Init(0);
    PAGE_TxConfigureInit(-1);
    PAGE_DisableSafetyDialog(0);
}

} // namespace

void PAGE_TxConfigureInit(int page)
{
    (void)page;
    auto &w = widgets();
    state().action = ACTION_NONE;
    PAGE_OpenPage(config_keys);
    PAGE_ShowHeader(_tr("Configure"));
    PAGE_CreateList(&w.scrollable, ITEM_LAST, row_cb, getobj_cb, size_cb);
    PAGE_ShowListPlace(&w.scrollable, place);
}

/* Every 100 ms: a requested calibration starts here, outside the key
   handlers. Nothing while the chooser or the calibration covers the page. */
void PAGE_TxConfigureEvent(void)
{
    if (!place.shown || state().action != ACTION_CALIBRATE)
        return;
    remember_row();
    state().action = ACTION_NONE;
    calibrate_sticks();
}

void PAGE_TxConfigureExit(void)
{
    PAGE_LeaveList(&widgets().scrollable, place);
}

void PAGE_TxConfigureReset(void)
{
    place = {};
    last_volume = 0;
    calibrate_state = CALI_CENTER;
}
