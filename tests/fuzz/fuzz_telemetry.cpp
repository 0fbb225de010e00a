/* Fuzzing the VODU telemetry decoder and what reads its record: any frames
   decode without fault, every value and name text fits its buffer, and the
   alarms sound only on items that hold a value. */
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/model.h"
#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "music.h"
#include "telemetry.h"
#include "telemetry/telem_vodu.h"

namespace {

/* The input: a header, then frames of VODU_FRAME_LEN bytes (a shorter
   rest is ignored). Header bytes: */
constexpr size_t TYPE_AND_UNITS = 0;  /* bit 0: DSM; bits 6-7: the units setting */
constexpr size_t ALARM_ITEMS = 1;     /* six items, each modulo ITEM_CHOICES */
constexpr size_t ALARM_FLAGS = 7;
constexpr size_t ALARM_LIMITS = 8;    /* six limits, two bytes each */
constexpr size_t CLOCK_START = 20;    /* four bytes */
constexpr size_t HEADER_LEN = 24;

constexpr int ITEM_CHOICES = TELEM_GPS_HEADING + 2;  /* one past the last item too */
constexpr u8 UNIT_BITS = TELEMUNIT_FEET | TELEMUNIT_FAREN;
constexpr u32 ALARM_PERIOD_MS = 100;

/* Buffer sizes the texts are written into, and bytes after them that must stay. */
constexpr int LONGEST_TEXT = 40;
constexpr int TEXT_LENS[] = {1, 7, LONGEST_TEXT};
constexpr int GUARD = 8;
constexpr char UNTOUCHED = 0x5A;

u32 get_u32(const uint8_t *p)
{
    return static_cast<u32>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<u32>(p[3]) << 24;
}

using TextFn = const char *(*)(char *str, int len, u8 telem);

void check_text(TextFn fn, u8 item, const char *what)
{
    char buf[LONGEST_TEXT + GUARD];
    for (int len : TEXT_LENS) {
        memset(buf, UNTOUCHED, sizeof buf);
        if (fn(buf, len, item) != buf || strnlen(buf, len) == static_cast<size_t>(len)) {
            fprintf(stderr, "%s of item %d in %d bytes is not a terminated text\n", what, item, len);
            abort();
        }
        for (int i = len; i < len + GUARD; i++) {
            if (buf[i] != UNTOUCHED) {
                fprintf(stderr, "%s of item %d wrote past %d bytes\n", what, item, len);
                abort();
            }
        }
    }
}

/* The texts of a value of the caller's, any value the record holds or not. */
s32 given_value;
const char *given_value_str(char *str, int len, u8 telem)
{
    return TELEMETRY_GetValueStrByValue(str, len, telem, given_value);
}

void check_item_texts(u8 telem, const s32 (&values)[2])
{
    check_text(TELEMETRY_GetValueStr, telem, "value text");
    check_text(TELEMETRY_Name, telem, "name");
    check_text(TELEMETRY_ShortName, telem, "short name");
    for (s32 v : values) {
        given_value = v;
        check_text(given_value_str, telem, "text of a given value");
    }
    TELEMETRY_GetMaxValue(telem);
    TELEMETRY_IsUpdated(telem);
}

/* After each frame the items a frame can change; all = every item number. */
void check_texts(const uint8_t *frame, bool all)
{
    const s32 values[2] = {static_cast<s32>(get_u32(frame + 1)), INT_MIN};
    for (int item = 0; item < 256; item++) {
        const bool written = item <= TELEM_VODU_LAST || (item >= TELEM_GPS_LAT && item <= TELEM_GPS_HEADING + 1);
        if (all || written)
            check_item_texts(static_cast<u8>(item), values);
    }
}

/* After a look at every slot with the record unchanged, a sounding slot's
   item holds a value other than 0. */
void check_alarms()
{
    for (int item = 0; item < 256; item++) {
        if (TELEMETRY_HasAlarm(item) && TELEMETRY_GetValue(item) == 0) {
            fprintf(stderr, "alarm sounding on item %d, whose value is 0\n", item);
            abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER_LEN)
        return 0;
    if (fuzz::enter_scratch("telemetry", {"media"}))
        fuzz::copy_bundled("media/sound.ini");
    Transmitter.volume = 10;
    memset(&Telemetry, 0, sizeof Telemetry);
    TELEMETRY_SetType(data[TYPE_AND_UNITS] & 1 ? TELEM_DSM : TELEM_VODU);
    Transmitter.telem = data[TYPE_AND_UNITS] & UNIT_BITS;
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        Model.telem_alarm[i] = static_cast<u8>(data[ALARM_ITEMS + i] % ITEM_CHOICES);
        Model.telem_alarm_val[i] = static_cast<u16>(data[ALARM_LIMITS + 2 * i] | data[ALARM_LIMITS + 2 * i + 1] << 8);
    }
    Model.telem_flags = data[ALARM_FLAGS];
    u32 now = get_u32(data + CLOCK_START);

    for (size_t at = HEADER_LEN; at + VODU_FRAME_LEN <= size; at += VODU_FRAME_LEN) {
        const uint8_t *frame = data + at;
        const bool known = frame[0] >= VODU_FRAME_VOLT_RPM && frame[0] < VODU_FRAME_VOLT_RPM + VODU_FRAME_TYPES;
        if (TELEMETRY_DecodeVodu(frame) != (known ? 1 : 0)) {
            fprintf(stderr, "frame type 0x%02x decoded with the wrong result\n", frame[0]);
            abort();
        }
        check_texts(frame, at + 2 * VODU_FRAME_LEN > size);
        for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
            now += ALARM_PERIOD_MS;
            HEADLESS_SetClock(now);
            TELEMETRY_Alarm();
        }
        check_alarms();
    }
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
