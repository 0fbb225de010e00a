/* Telemetry set from outside (the control channel): items found by the
   names the telemetry pages show, values read in the units they show. */
#include "target/common/emu/outside/telem_inject.h"

#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "config/tx.h"
#include "target/common/emu/outside/control_decimal.h"
#include "target/common/emu/printf.h"
#include "telemetry.h"

namespace {

/* How an item's value is written on the pages, and so read here */
enum ValueKind : u8 {
    KIND_NONE,
    KIND_VOLTS,        /* volts, kept in tenths */
    KIND_TEMPERATURE,  /* degrees C or F as the settings show them, kept in C */
    KIND_WHOLE_U16,    /* rpm */
    KIND_WHOLE_U8,     /* counts of the DSM flight log */
    KIND_LATITUDE,     /* degrees, kept in 1/3600000 degree */
    KIND_LONGITUDE,
    KIND_ALTITUDE,     /* metres or feet, kept in mm */
    KIND_SPEED,        /* m/s or mph, kept in mm/s */
    KIND_TIME,         /* HH:MM:SS [YYYY-MM-DD], kept packed */
};

constexpr s64 MILLION = 1000000;
constexpr s64 PER_DEGREE = 3600000;
constexpr int NAME_LEN = 24;
constexpr int PIECE_LEN = 40;

ValueKind kind_of(int item)
{
    switch (item) {
    case TELEM_GPS_LAT: return KIND_LATITUDE;
    case TELEM_GPS_LONG: return KIND_LONGITUDE;
    case TELEM_GPS_ALT: return KIND_ALTITUDE;
    case TELEM_GPS_SPEED: return KIND_SPEED;
    case TELEM_GPS_TIME: return KIND_TIME;
    default: break;
    }
    if (TELEMETRY_Type() == TELEM_DSM) {
        if (item >= TELEM_DSM_FLOG_FADESA && item <= TELEM_DSM_FLOG_HOLDS)
            return KIND_WHOLE_U8;
        if (item == TELEM_DSM_FLOG_VOLT1 || item == TELEM_DSM_FLOG_VOLT2)
            return KIND_VOLTS;
        if (item == TELEM_DSM_FLOG_RPM1)
            return KIND_WHOLE_U16;
        if (item == TELEM_DSM_FLOG_TEMP1)
            return KIND_TEMPERATURE;
        return KIND_NONE;
    }
    if (item >= TELEM_VODU_VOLT1 && item <= TELEM_VODU_VOLT3)
        return KIND_VOLTS;
    if (item >= TELEM_VODU_TEMP1 && item <= TELEM_VODU_TEMP4)
        return KIND_TEMPERATURE;
    if (item == TELEM_VODU_RPM1 || item == TELEM_VODU_RPM2)
        return KIND_WHOLE_U16;
    return KIND_NONE;
}

bool fail(char *message, int len, const char *text, const char *piece = "")
{
    tfp_snprintf(message, len, text, piece);
    return false;
}

bool in_range(s64 v, s64 min, s64 max)
{
    return v >= min && v <= max;
}

/* "HH:MM:SS" with an optional "YYYY-MM-DD" after a blank, as the pages show it */
bool read_time(const char *text, s32 *value, char *message, int len)
{
    int h = 0, mi = 0, s = 0, y = 2000, mo = 0, d = 0;
    int fields[6] = {};
    const char seps[6] = {':', ':', ' ', '-', '-', '\0'};
    int n = 0;
    const char *p = text;
    while (n < 6) {
        if (*p < '0' || *p > '9')
            break;
        int v = 0;
        int digits = 0;
        for (; *p >= '0' && *p <= '9' && digits < 5; p++, digits++)
            v = v * 10 + (*p - '0');
        fields[n++] = v;
        if (*p != seps[n - 1])
            break;
        if (*p == ' ')
            while (*p == ' ')
                p++;
        else if (*p)
            p++;
    }
    if (*p || (n != 3 && n != 6))
        return fail(message, len, "the time %s is not HH:MM:SS [YYYY-MM-DD]", text);
    h = fields[0];
    mi = fields[1];
    s = fields[2];
    if (n == 6) {
        y = fields[3];
        mo = fields[4];
        d = fields[5];
    }
    if (h > 23 || mi > 59 || s > 59 || y < 2000 || y > 2063 || mo > 12 || d > 31)
        return fail(message, len, "the time %s is out of range", text);
    const u32 packed = static_cast<u32>(y - 2000) << 26 | static_cast<u32>(mo) << 22 | static_cast<u32>(d) << 17 |
                       static_cast<u32>(h) << 12 | static_cast<u32>(mi) << 6 | static_cast<u32>(s);
    *value = static_cast<s32>(packed);
    return true;
}

/* One value of the given kind from its text */
bool read_value(ValueKind kind, const char *text, s32 *value, char *message, int len)
{
    if (kind == KIND_TIME)
        return read_time(text, value, message, len);
    s64 m;
    if (!CONTROL_ReadDecimal(text, &m))
        return fail(message, len, "the value %s is not a number", text);
    const bool feet = Transmitter.telem & TELEMUNIT_FEET;
    s64 v = 0;
    bool ok = false;
    switch (kind) {
    case KIND_VOLTS:
        v = CONTROL_RoundDiv(m, MILLION / 10);
        ok = in_range(v, 0, 65535);
        break;
    case KIND_TEMPERATURE:
        /* shown as value * 9 / 5 + 32 in Fahrenheit */
        v = Transmitter.telem & TELEMUNIT_FAREN ? CONTROL_RoundDiv((m - 32 * MILLION) * 5, 9 * MILLION)
                                                : CONTROL_RoundDiv(m, MILLION);
        ok = in_range(v, -32768, 32767);
        break;
    case KIND_WHOLE_U16:
        v = CONTROL_RoundDiv(m, MILLION);
        ok = in_range(v, 0, 65535);
        break;
    case KIND_WHOLE_U8:
        v = CONTROL_RoundDiv(m, MILLION);
        ok = in_range(v, 0, 255);
        break;
    case KIND_LATITUDE:
        ok = in_range(m, -90 * MILLION, 90 * MILLION);
        v = ok ? CONTROL_RoundDiv(m * PER_DEGREE, MILLION) : 0;
        break;
    case KIND_LONGITUDE:
        ok = in_range(m, -180 * MILLION, 180 * MILLION);
        v = ok ? CONTROL_RoundDiv(m * PER_DEGREE, MILLION) : 0;
        break;
    case KIND_ALTITUDE:
        /* feet are shown as mm * 328 / 100 / 1000 */
        v = feet ? CONTROL_RoundDiv(m * 100, 328 * 1000) : CONTROL_RoundDiv(m, 1000);
        ok = in_range(v, -2000000000, 2000000000);
        break;
    case KIND_SPEED:
        /* mph are shown as mm/s * 2237 / 1000 / 1000 */
        v = feet ? CONTROL_RoundDiv(m, 2237) : CONTROL_RoundDiv(m, 1000);
        ok = in_range(v, 0, 2000000000);
        break;
    default: return fail(message, len, "the item takes no value");
    }
    if (!ok)
        return fail(message, len, "the value %s is out of range for the item", text);
    *value = static_cast<s32>(v);
    return true;
}

/* Writes one item of the record; false for one the type does not fill */
bool store(int item, s32 v)
{
    struct gps &g = Telemetry.gps;
    switch (item) {
    case TELEM_GPS_LAT: g.latitude = v; return true;
    case TELEM_GPS_LONG: g.longitude = v; return true;
    case TELEM_GPS_ALT: g.altitude = v; return true;
    case TELEM_GPS_SPEED: g.velocity = v; return true;
    case TELEM_GPS_TIME: g.time = static_cast<u32>(v); return true;
    default: break;
    }
    if (TELEMETRY_Type() == TELEM_DSM) {
        struct telem_dsm_flog &f = Telemetry.p.dsm.flog;
        if (item >= TELEM_DSM_FLOG_FADESA && item <= TELEM_DSM_FLOG_FADESR)
            f.fades[item - TELEM_DSM_FLOG_FADESA] = static_cast<u8>(v);
        else if (item == TELEM_DSM_FLOG_FRAMELOSS)
            f.frameloss = static_cast<u8>(v);
        else if (item == TELEM_DSM_FLOG_HOLDS)
            f.holds = static_cast<u8>(v);
        else if (item == TELEM_DSM_FLOG_VOLT1 || item == TELEM_DSM_FLOG_VOLT2)
            f.volt[item - TELEM_DSM_FLOG_VOLT1] = static_cast<u16>(v);
        else if (item == TELEM_DSM_FLOG_RPM1)
            f.rpm = static_cast<u16>(v);
        else if (item == TELEM_DSM_FLOG_TEMP1)
            f.temp = static_cast<s16>(v);
        else
            return false;
        return true;
    }
    struct telem_vodu &t = Telemetry.p.vodu;
    if (item >= TELEM_VODU_VOLT1 && item <= TELEM_VODU_VOLT3)
        t.volt[item - TELEM_VODU_VOLT1] = static_cast<u16>(v);
    else if (item >= TELEM_VODU_TEMP1 && item <= TELEM_VODU_TEMP4)
        t.temp[item - TELEM_VODU_TEMP1] = static_cast<s16>(v);
    else if (item == TELEM_VODU_RPM1 || item == TELEM_VODU_RPM2)
        t.rpm[item - TELEM_VODU_RPM1] = static_cast<u16>(v);
    else
        return false;
    return true;
}

/* The item the n-th value of a command on item is for */
int item_of_value(int item, int n)
{
    constexpr int gps_group[TELEM_INJECT_MAX_VALUES] = {TELEM_GPS_LAT, TELEM_GPS_LONG, TELEM_GPS_ALT};
    return item == TELEM_INJECT_GPS ? gps_group[n] : item;
}

bool trim_piece(const char *from, const char *to, char *piece)
{
    while (from < to && (*from == ' ' || *from == '\t'))
        from++;
    while (to > from && (to[-1] == ' ' || to[-1] == '\t'))
        to--;
    if (to - from >= PIECE_LEN)
        return false;
    memcpy(piece, from, to - from);
    piece[to - from] = '\0';
    return true;
}

} // namespace

int TELEMETRY_FindItem(const char *name)
{
    if (mapstrcasecmp(name, "GPS") == 0)
        return TELEM_INJECT_GPS;
    for (int item = 1; item <= TELEM_GPS_HEADING; item++) {
        if (kind_of(item) == KIND_NONE)
            continue;
        char shown[NAME_LEN];
        char english[NAME_LEN];
        TELEMETRY_ShortName(shown, sizeof shown, static_cast<u8>(item));
        CONFIG_EnableLanguage(0);
        TELEMETRY_ShortName(english, sizeof english, static_cast<u8>(item));
        CONFIG_EnableLanguage(1);
        if ((english[0] && mapstrcasecmp(name, english) == 0) || (shown[0] && mapstrcasecmp(name, shown) == 0))
            return item;
    }
    return -1;
}

int TELEMETRY_ReadValues(int item, const char *text, s32 *values, int max, char *message, int len)
{
    const int least = item == TELEM_INJECT_GPS ? 2 : 1;
    const int most = item == TELEM_INJECT_GPS ? TELEM_INJECT_MAX_VALUES : 1;
    int n = 0;
    /* the time carries blanks and no commas: it is one value */
    const char sep = kind_of(item) == KIND_TIME ? '\0' : ',';
    const char *p = text;
    for (;;) {
        const char *end = p;
        while (*end && *end != sep)
            end++;
        if (n == most || n == max) {
            tfp_snprintf(message, len, "the item takes at most %d value%s", most, most == 1 ? "" : "s");
            return 0;
        }
        char piece[PIECE_LEN];
        if (!trim_piece(p, end, piece)) {
            fail(message, len, "%s", "a value is too long");
            return 0;
        }
        if (!piece[0]) {
            fail(message, len, "%s", "a value is missing");
            return 0;
        }
        if (!read_value(kind_of(item_of_value(item, n)), piece, &values[n], message, len))
            return 0;
        n++;
        if (!*end)
            break;
        p = end + 1;
    }
    if (n < least) {
        tfp_snprintf(message, len, "the item takes at least %d values", least);
        return 0;
    }
    return n;
}

int TELEMETRY_Inject(int item, const s32 *values, int count)
{
    const int most = item == TELEM_INJECT_GPS ? TELEM_INJECT_MAX_VALUES : 1;
    if (count < 1 || count > most)
        return 0;
    for (int n = 0; n < count; n++) {
        const int target = item_of_value(item, n);
        if (!store(target, values[n]))
            return 0;
        TELEMETRY_SetUpdated(target);
    }
    return 1;
}
