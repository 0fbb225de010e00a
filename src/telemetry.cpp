/* Telemetry: the numbered items of the telemetry record with their values
   and texts, which items were received lately, and the six alarms. */
#include "telemetry.h"

#include <array>

#include "config/model.h"
#include "config/tx.h"
#include "music.h"
#include "target.h"
#include "target/common/emu/printf.h"

namespace {

/* Largest alarm limit of items 0-10 of each type. */
constexpr std::array<s32, TELEM_VODU_LAST + 1> vodu_max = {0, 255, 255, 255, 255, 255, 255, 255, 20000, 20000, 0};
constexpr std::array<s32, TELEM_DSM_FLOG_TEMP1 + 1> dsm_max = {0, 255, 255, 255, 255, 255, 255, 255, 255, 20000, 255};

/* Value the DSM type gives for an item it does not fill. */
constexpr s32 DSM_UNKNOWN = 999;

// Once more than this has passed, TELEMETRY_Alarm moves the update bits on to last_updated, so an
// item stops counting as updated at the second such move after its last value.
constexpr u32 UPDATE_PERIOD_MS = 5000;
// With six slots and one look each 100 ms, a slot comes round every 600 ms, so two looks in a row
// at the same change are enough to pass this limit.
constexpr u32 ALARM_CONFIRM_MS = 500;
constexpr u32 ALARM_REPEAT_MS = 2000;

// UTF-8 for the degree sign: a position takes one byte more in the buffer than it shows
// characters.
constexpr const char *DEGREE_SIGN = "\xc2\xb0";

/* Alarm state; bit i of alarm_state: slot i is sounding. */
u8 last_updated[TELEM_UPDATED_BYTES];
u32 last_time;
// Slot looked at last; it is advanced before use, so the first look after start is at slot 1.
u8 telem_idx;
u8 alarm_state;
u32 alarm_duration[TELEM_NUM_ALARMS];  /* when the slot's change was first seen; 0: none pending */
u32 alarm_time;                        /* when an alarm tune was last started */

/* Latitude or longitude: hemisphere letter, degrees, minutes, seconds and thousandths. */
void write_position(char *str, int len, s32 value, char positive, char negative)
{
    // The value counts thousandths of a second of arc: -45296789 as a latitude gives S, 12
    // degrees, 34 minutes and 56.789 seconds.
    const char letter = value < 0 ? negative : positive;
    // Negating in unsigned arithmetic also works for the most negative s32, whose magnitude does
    // not fit an s32.
    u32 v = value < 0 ? 0u - static_cast<u32>(value) : static_cast<u32>(value);
    const u32 degrees = v / 3600000;
    v %= 3600000;
    const u32 minutes = v / 60000;
    v %= 60000;
    const u32 seconds = v / 1000;
    const u32 thousandths = v % 1000;
    tfp_snprintf(str, len, "%c %3d%s %02d' %02d.%03d\"", letter, static_cast<int>(degrees), DEGREE_SIGN,
                 static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(thousandths));
}

void write_altitude(char *str, int len, s32 value)
{
    // The value is in millimetres. 64 bits are needed because the product with 328 leaves the s32
    // range above about 6547 m; 1000 becomes 3280 and prints as 3.280ft.
    s64 v = value;
    const char *unit = "m";
    if (Transmitter.telem & TELEMUNIT_FEET) {
        v = v * 328 / 100;
        unit = "ft";
    }
    // The sign is printed apart because the whole part can be 0: -500 gives -0.500m, while v /
    // 1000 alone would lose the minus.
    const char sign = v < 0 ? '-' : ' ';
    if (v < 0)
        v = -v;
    tfp_snprintf(str, len, "%c%d.%03d%s", sign, static_cast<int>(v / 1000), static_cast<int>(v % 1000), unit);
}

void write_speed(char *str, int len, s32 value)
{
    s64 v = value;
    const char *unit = "m/s";
    if (Transmitter.telem & TELEMUNIT_FEET) {
        // Millimetres per second into thousandths of a mile per hour: 10000 becomes 22370, printed
        // as 22.370mph.
        v = v * 2237 / 1000;
        unit = "mph";
    }
    tfp_snprintf(str, len, "%d.%03d%s", static_cast<int>(v / 1000), static_cast<int>(v % 1000), unit);
}

/* The packed time of the record, whatever value the caller holds. */
void write_time(char *str, int len)
{
    // From the low end: 6 bits of second, 6 of minute, 5 of hour, 5 of day, 4 of month, 6 of year
    // since 2000. The DSM decoder fills only the time of day, so its date prints as 2000-00-00.
    const u32 t = Telemetry.gps.time;
    tfp_snprintf(str, len, "%2d:%02d:%02d %4d-%02d-%02d", static_cast<int>((t >> 12) & 0x1f),
                 static_cast<int>((t >> 6) & 0x3f), static_cast<int>(t & 0x3f), static_cast<int>(2000 + (t >> 26)),
                 static_cast<int>((t >> 22) & 0x0f), static_cast<int>((t >> 17) & 0x1f));
}

void write_volts(char *str, int len, s32 value)
{
    // Tenths of a volt: 111 prints as 11.1V.
    tfp_snprintf(str, len, "%d.%dV", static_cast<int>(value / 10), static_cast<int>(value % 10));
}

void write_temperature(char *str, int len, s32 value)
{
    // 0 stands for no reading: the VODU decoder stores it for an absent sensor, the DSM decoder
    // for a temperature out of range. In Fahrenheit, 25 gives (225 + 160) / 5 = 77.
    if (value == 0)
        tfp_snprintf(str, len, "----");
    else if (Transmitter.telem & TELEMUNIT_FAREN)
        tfp_snprintf(str, len, "%dF", static_cast<int>((static_cast<s64>(value) * 9 + 160) / 5));
    else
        tfp_snprintf(str, len, "%dC", static_cast<int>(value));
}

void write_vodu_value(char *str, int len, u8 telem, s32 value)
{
    if (telem >= TELEM_VODU_VOLT1 && telem <= TELEM_VODU_VOLT3)
        write_volts(str, len, value);
    else if (telem >= TELEM_VODU_TEMP1 && telem <= TELEM_VODU_TEMP4)
        write_temperature(str, len, value);
    else if (telem == TELEM_VODU_RPM1 || telem == TELEM_VODU_RPM2)
        tfp_snprintf(str, len, "%d", static_cast<int>(value));
    else
        str[0] = 0;  /* no text for an item this type does not have */
}

void write_dsm_value(char *str, int len, u8 telem, s32 value)
{
    if ((telem >= TELEM_DSM_FLOG_FADESA && telem <= TELEM_DSM_FLOG_HOLDS) || telem == TELEM_DSM_FLOG_RPM1)
        tfp_snprintf(str, len, "%d", static_cast<int>(value));
    else if (telem == TELEM_DSM_FLOG_VOLT1 || telem == TELEM_DSM_FLOG_VOLT2)
        write_volts(str, len, value);
    else if (telem == TELEM_DSM_FLOG_TEMP1)
        write_temperature(str, len, value);
    else
        tfp_snprintf(str, len, "Unknown");
}

/* Step 4 of one look at a sounding or silent slot whose condition is cond. */
void look_at_slot(int i, bool cond, u32 now)
{
    const u8 bit = static_cast<u8>(1u << i);
    const bool sounding = alarm_state & bit;
    // The slot already matches its condition, so a pending change is dropped; a value that
    // flickers across the limit has to start its confirmation again.
    if (sounding == cond) {
        alarm_duration[i] = 0;
        return;
    }
    // The first differing look only notes the time. A later one flips the slot once the difference
    // has lasted long enough, and the same delay applies to starting and to stopping.
    if (alarm_duration[i] == 0) {
        alarm_duration[i] = now;
    } else if (now - alarm_duration[i] > ALARM_CONFIRM_MS) {
        alarm_duration[i] = 0;
        alarm_state = cond ? (alarm_state | bit) : (alarm_state & ~bit);
    }
}

}  // namespace

void TELEMETRY_SetUpdated(int telem)
{
    if (telem < 0 || telem >= TELEM_UPDATED_BYTES * 8)
        return;
    volatile u8 &bits = Telemetry.updated[telem / 8];
    // Eight items to a byte: item 10 is bit 2 of byte 1.
    bits = static_cast<u8>(bits | (1u << (telem % 8)));
}

u32 TELEMETRY_IsUpdated(int val)
{
    if (val == 255) {
        for (int i = 0; i < TELEM_UPDATED_BYTES; i++) {
            if (Telemetry.updated[i] || last_updated[i])
                return 1;
        }
        return 0;
    }
    if (val < 0 || val >= TELEM_UPDATED_BYTES * 8)
        return 0;
    // The result is the item's bit, not 1: item 10 gives 4, so test it only against zero.
    return (Telemetry.updated[val / 8] | last_updated[val / 8]) & (1u << (val % 8));
}

void TELEMETRY_ForgetUpdates(void)
{
    // Both sets must go, since TELEMETRY_IsUpdated joins them. The next alarm looks then find
    // nothing received and silence their slots.
    for (int i = 0; i < TELEM_UPDATED_BYTES; i++) {
        Telemetry.updated[i] = 0;
        last_updated[i] = 0;
    }
}

s32 _TELEMETRY_GetValue(const struct Telemetry *t, int idx)
{
    switch (idx) {
    // The GPS items are common to both receiver types, so they are settled before the type
    // matters.
    case TELEM_GPS_LAT: return t->gps.latitude;
    case TELEM_GPS_LONG: return t->gps.longitude;
    case TELEM_GPS_ALT: return t->gps.altitude;
    case TELEM_GPS_SPEED: return t->gps.velocity;
    case TELEM_GPS_TIME: return static_cast<s32>(t->gps.time);
    default: break;
    }
    // Bit 0 of capabilities selects the DSM flight log; without it the same item numbers are read
    // from the VODU values.
    if (t->capabilities & 1) {
        const struct telem_dsm_flog &flog = t->p.dsm.flog;
        if (idx >= TELEM_DSM_FLOG_FADESA && idx <= TELEM_DSM_FLOG_FADESR)
            return flog.fades[idx - TELEM_DSM_FLOG_FADESA];
        if (idx == TELEM_DSM_FLOG_FRAMELOSS)
            return flog.frameloss;
        if (idx == TELEM_DSM_FLOG_HOLDS)
            return flog.holds;
        if (idx == TELEM_DSM_FLOG_VOLT1 || idx == TELEM_DSM_FLOG_VOLT2)
            return flog.volt[idx - TELEM_DSM_FLOG_VOLT1];
        if (idx == TELEM_DSM_FLOG_RPM1)
            return flog.rpm;
        if (idx == TELEM_DSM_FLOG_TEMP1)
            return flog.temp;
        return DSM_UNKNOWN;
    }
    const struct telem_vodu &vodu = t->p.vodu;
    if (idx >= TELEM_VODU_VOLT1 && idx <= TELEM_VODU_VOLT3)
        return vodu.volt[idx - TELEM_VODU_VOLT1];
    if (idx >= TELEM_VODU_TEMP1 && idx <= TELEM_VODU_TEMP4)
        return vodu.temp[idx - TELEM_VODU_TEMP1];
    if (idx == TELEM_VODU_RPM1 || idx == TELEM_VODU_RPM2)
        return vodu.rpm[idx - TELEM_VODU_RPM1];
    // TELEMETRY_Alarm treats 0 as no reading, so an item unknown here cannot sound an alarm.
    return 0;
}

s32 TELEMETRY_GetValue(int idx)
{
    return _TELEMETRY_GetValue(&Telemetry, idx);
}

const char *TELEMETRY_GetValueStr(char *str, int len, u8 telem)
{
    return TELEMETRY_GetValueStrByValue(str, len, telem, TELEMETRY_GetValue(telem));
}

const char *TELEMETRY_GetValueStrByValue(char *str, int len, u8 telem, s32 value)
{
    // With no room not even the terminator may be written, so str stays untouched.
    if (len <= 0)
        return str;
    switch (telem) {
    case TELEM_GPS_LAT: write_position(str, len, value, 'N', 'S'); return str;
    case TELEM_GPS_LONG: write_position(str, len, value, 'E', 'W'); return str;
    case TELEM_GPS_ALT: write_altitude(str, len, value); return str;
    case TELEM_GPS_SPEED: write_speed(str, len, value); return str;
    case TELEM_GPS_TIME: write_time(str, len); return str;
    default: break;
    }
    // Both types number their own items from the same low range, so the number alone does not tell
    // which unit applies.
    if (TELEMETRY_Type() == TELEM_DSM)
        write_dsm_value(str, len, telem, value);
    else
        write_vodu_value(str, len, telem, value);
    return str;
}

s32 TELEMETRY_GetMaxValue(u8 telem)
{
    if (TELEMETRY_Type() == TELEM_DSM)
        return telem < dsm_max.size() ? dsm_max[telem] : 0;
    return telem < vodu_max.size() ? vodu_max[telem] : 0;
}

void TELEMETRY_Alarm(void)
{
    const u32 now = CLOCK_getms();
    if (now - last_time > UPDATE_PERIOD_MS) {
        last_time = now;
        // Copy first, then clear: an item received 1 s after one move stays in updated for about 4
        // s and in last_updated for about 5 s more.
        for (int i = 0; i < TELEM_UPDATED_BYTES; i++) {
            last_updated[i] = Telemetry.updated[i];
            Telemetry.updated[i] = 0;
        }
    }
    telem_idx = static_cast<u8>((telem_idx + 1) % TELEM_NUM_ALARMS);
    const int i = telem_idx;
    const u8 bit = static_cast<u8>(1u << i);
    const u8 item = Model.telem_alarm[i];
    if (item == 0) {
        // An unused slot falls silent at once, without the confirmation delay.
        alarm_state &= ~bit;
        return;
    }
    const s32 v = TELEMETRY_GetValue(item);
    // No reading, or nothing received of any item, also silences the slot at once. Fresh data for
    // another item is enough to keep this slot watching its last value.
    if (v == 0 || !TELEMETRY_IsUpdated(255)) {
        alarm_state &= ~bit;
        return;
    }
    const s32 limit = Model.telem_alarm_val[i];
    // The slot's flag bit selects the direction. Set, a pack at 105 (10.5 V) with a limit of 110
    // meets the condition; clear, it would take 110 or more.
    const bool at_or_below = Model.telem_flags & bit;
    look_at_slot(i, at_or_below ? v <= limit : v >= limit, now);
    // alarm_time is shared by all slots, so tunes start at least 2 s apart however many slots
    // sound. A single sounding slot, seen every 600 ms, repeats after about 2.4 s.
    if ((alarm_state & bit) && now - alarm_time >= ALARM_REPEAT_MS) {
        alarm_time = now;
        MUSIC_Play(static_cast<enum Music>(MUSIC_TELEMALARM1 + i));
    }
}

int TELEMETRY_HasAlarm(int src)
{
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        if ((alarm_state & (1u << i)) && Model.telem_alarm[i] == src)
            return 1;
    }
    return 0;
}
