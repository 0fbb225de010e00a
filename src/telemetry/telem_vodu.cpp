/* Decoding of VODU telemetry frames: voltages, rpm, temperatures and the
   GPS fields written by the receiver as ASCII text. */
#include "telemetry/telem_vodu.h"

#include "telemetry.h"

namespace {

constexpr u8 RPM_SCALE = 120;
constexpr u8 NO_SENSOR = 0xFF;

/* Positions are counted in 1/3600000 degree */
constexpr u32 PER_DEGREE = 3600000;
constexpr u32 PER_MINUTE = 60000;
constexpr u32 PER_TEN_THOUSANDTH_MINUTE = 6;
constexpr int MINUTE_DIGITS = 2;
constexpr int FRACTION_DIGITS = 4;

constexpr int DECIMAL_MAX_CHARS = 7;
constexpr u32 FRACTION_SCALE = 1000;
constexpr u32 FIRST_FRACTION_WEIGHT = 100;

/* Bits of the packed GPS time field by field */
constexpr u32 YEAR_MASK = 0x3F;
constexpr u32 MONTH_MASK = 0x0F;
constexpr u32 DAY_MASK = 0x1F;
constexpr u32 HOUR_MASK = 0x1F;
constexpr u32 MINUTE_MASK = 0x3F;
constexpr u32 SECOND_MASK = 0x3F;

/* Two ASCII digits in 8-bit arithmetic: '0' x 10 + '0' is 16 modulo 256 */
u8 two_digits(const u8 *p)
{
    return static_cast<u8>(p[0] * 10 + p[1] - 16);
}

/* n ASCII digits as one number; other bytes only make it wrap */
u32 digits(const u8 *p, int n)
{
    u32 value = 0;
    for (int i = 0; i < n; i++)
        value = value * 10 + static_cast<u32>(p[i] - '0');
    return value;
}

/* Degrees of deg_digits digits, two of minutes, one byte skipped, four of
   ten-thousandths of a minute; negative when the hemisphere byte after
   them is the letter given. */
s32 position(const u8 *p, int deg_digits, u8 negative_letter)
{
    const u8 *minutes = p + deg_digits;
    const u8 *fraction = minutes + MINUTE_DIGITS + 1;
    const u32 magnitude = digits(p, deg_digits) * PER_DEGREE + digits(minutes, MINUTE_DIGITS) * PER_MINUTE +
                          digits(fraction, FRACTION_DIGITS) * PER_TEN_THOUSANDTH_MINUTE;
    const bool negative = fraction[FRACTION_DIGITS] == negative_letter;
    return static_cast<s32>(negative ? 0u - magnitude : magnitude);
}

/* Decimal text in thousandths when it has a point ("12.5" is 12500),
   a plain whole number when it has none */
s32 decimal(const u8 *p)
{
    u32 value = 0;
    u32 weight = 0;
    bool fraction = false;
    for (int i = 0; i < DECIMAL_MAX_CHARS && p[i]; i++) {
        if (p[i] == '.') {
            value *= FRACTION_SCALE;
            weight = FIRST_FRACTION_WEIGHT;
            fraction = true;
            continue;
        }
        const u32 d = static_cast<u32>(p[i] - '0');
        if (!fraction) {
            value = value * 10 + d;
            continue;
        }
        value += d * weight;
        weight /= 10;
        if (!weight)
            break;
    }
    return static_cast<s32>(value);
}

u32 packed_time(const u8 *p)
{
    const u32 hour = two_digits(p), minute = two_digits(p + 2), second = two_digits(p + 4);
    const u32 day = two_digits(p + 6), month = two_digits(p + 8), year = two_digits(p + 10);
    return (year & YEAR_MASK) << 26 | (month & MONTH_MASK) << 22 | (day & DAY_MASK) << 17 |
           (hour & HOUR_MASK) << 12 | (minute & MINUTE_MASK) << 6 | (second & SECOND_MASK);
}

void decode_volt_rpm(const u8 *f)
{
    struct telem_vodu &v = Telemetry.p.vodu;
    v.volt[0] = f[1];
    v.volt[1] = f[3];
    v.volt[2] = f[5];
    v.rpm[0] = static_cast<u16>(f[7] * RPM_SCALE);
    v.rpm[1] = static_cast<u16>(f[9] * RPM_SCALE);
    TELEMETRY_SetUpdated(TELEM_VODU_VOLT1);
    TELEMETRY_SetUpdated(TELEM_VODU_VOLT2);
    TELEMETRY_SetUpdated(TELEM_VODU_VOLT3);
    TELEMETRY_SetUpdated(TELEM_VODU_RPM1);
    TELEMETRY_SetUpdated(TELEM_VODU_RPM2);
}

void decode_temp(const u8 *f)
{
    for (int i = 0; i < 4; i++) {
        const u8 b = f[1 + i];
        Telemetry.p.vodu.temp[i] = static_cast<s16>(b == NO_SENSOR ? 0 : b - VODU_TEMP_OFFSET);
    }
    for (int item = TELEM_VODU_TEMP1; item <= TELEM_VODU_TEMP4; item++)
        TELEMETRY_SetUpdated(item);
}

} // namespace

int TELEMETRY_DecodeVodu(const u8 *frame)
{
    switch (frame[0]) {
    case VODU_FRAME_VOLT_RPM:
        decode_volt_rpm(frame);
        break;
    case VODU_FRAME_TEMP:
        decode_temp(frame);
        break;
    case VODU_FRAME_LONGITUDE:
        Telemetry.gps.longitude = position(frame + 1, 3, 'W');
        TELEMETRY_SetUpdated(TELEM_GPS_LONG);
        break;
    case VODU_FRAME_LATITUDE:
        Telemetry.gps.latitude = position(frame + 1, 2, 'S');
        TELEMETRY_SetUpdated(TELEM_GPS_LAT);
        break;
    case VODU_FRAME_ALTITUDE:
        Telemetry.gps.altitude = decimal(frame + 1);
        TELEMETRY_SetUpdated(TELEM_GPS_ALT);
        break;
    case VODU_FRAME_SPEED:
        Telemetry.gps.velocity = decimal(frame + 7);
        TELEMETRY_SetUpdated(TELEM_GPS_SPEED);
        break;
    case VODU_FRAME_TIME:
        Telemetry.gps.time = packed_time(frame + 1);
        TELEMETRY_SetUpdated(TELEM_GPS_TIME);
        break;
    default:
        return 0;
    }
    return 1;
}
