/* Decoding of DSM telemetry frames: the receiver's flight log, the
   telemetry module's rpm, voltage and temperature, and the two GPS frames. */
#include "telemetry/telem_dsm.h"

#include "telemetry.h"

namespace {

constexpr u16 COUNT_MAX = 255;
constexpr u16 NO_RPM = 0xFFFF;
constexpr u16 RPM_MIN_PERIOD = 200;
constexpr u32 RPM_PER_PERIOD = 60000000;
constexpr u32 RPM_MAX = 0xFFFF;
constexpr s32 TEMP_MAX = 500;
constexpr s32 TEMP_MIN = -100;

/* Positions are counted in 1/3600000 degree, minutes in four decimals */
constexpr s32 PER_DEGREE = 3600000;
constexpr s32 PER_MINUTE = 60000;
constexpr s32 PER_HUNDREDTH_MINUTE = 600;
constexpr s32 PER_TEN_THOUSANDTH_MINUTE = 6;
constexpr s32 HUNDRED_DEGREES = 100 * PER_DEGREE;
/* Byte 15 of GPS 1: the hemispheres and longitudes of 100 degrees or more */
constexpr u8 NORTH_BIT = 0x01;
constexpr u8 EAST_BIT = 0x02;
constexpr u8 LONG_100_BIT = 0x04;

/* Altitude: the low part in tenths of a metre, the high part in 1000 m */
constexpr s32 LOW_ALT_SCALE = 100;
constexpr s32 HIGH_ALT_SCALE = 1000000;
/* tenths of a knot into mm/s */
constexpr s32 KNOT_NUM = 5556;
constexpr s32 KNOT_DEN = 108;

/* The high part of the altitude from the last GPS 2 frame, in mm */
s32 altitude_high;

u16 pair(const u8 *f, int at)
{
    return static_cast<u16>(f[at] << 8 | f[at + 1]);
}

s32 bcd(const u8 *f, int at)
{
    return (f[at] >> 4) * 10 + (f[at] & 0x0F);
}

/* Two bcd bytes, the one at hi_at the higher pair of digits */
s32 bcd4(const u8 *f, int hi_at, int lo_at)
{
    return bcd(f, hi_at) * 100 + bcd(f, lo_at);
}

/* Degrees, minutes, hundredths and ten-thousandths of a minute from the
   four bcd bytes at first (lowest digits first) */
s32 position(const u8 *f, int first)
{
    return bcd(f, first + 3) * PER_DEGREE + bcd(f, first + 2) * PER_MINUTE + bcd(f, first + 1) * PER_HUNDREDTH_MINUTE +
           bcd(f, first) * PER_TEN_THOUSANDTH_MINUTE;
}

void decode_flog(const u8 *f)
{
    struct telem_dsm_flog &l = Telemetry.p.dsm.flog;
    for (int i = 0; i < 4; i++)
        l.fades[i] = TELEMETRY_DsmCount(pair(f, 2 + 2 * i));
    l.frameloss = TELEMETRY_DsmCount(pair(f, 10));
    l.holds = TELEMETRY_DsmCount(pair(f, 12));
    l.volt[1] = TELEMETRY_DsmVolts(pair(f, 14));
    for (int item = TELEM_DSM_FLOG_FADESA; item <= TELEM_DSM_FLOG_HOLDS; item++)
        TELEMETRY_SetUpdated(item);
    TELEMETRY_SetUpdated(TELEM_DSM_FLOG_VOLT2);
}

void decode_module(const u8 *f)
{
    struct telem_dsm_flog &l = Telemetry.p.dsm.flog;
    l.rpm = TELEMETRY_DsmRpm(pair(f, 2));
    l.volt[0] = TELEMETRY_DsmVolts(pair(f, 4));
    l.temp = TELEMETRY_DsmTemp(pair(f, 6));
    TELEMETRY_SetUpdated(TELEM_DSM_FLOG_RPM1);
    TELEMETRY_SetUpdated(TELEM_DSM_FLOG_VOLT1);
    TELEMETRY_SetUpdated(TELEM_DSM_FLOG_TEMP1);
}

/* Altitude (the kept high part and this frame's low part), latitude and
   longitude */
void decode_gps1(const u8 *f)
{
    struct gps &g = Telemetry.gps;
    g.altitude = altitude_high + bcd4(f, 3, 2) * LOW_ALT_SCALE;
    const u8 flags = f[15];
    s32 latitude = position(f, 4);
    if (!(flags & NORTH_BIT))
        latitude = -latitude;
    s32 longitude = position(f, 8);
    if (flags & LONG_100_BIT)
        longitude += HUNDRED_DEGREES;
    if (!(flags & EAST_BIT))
        longitude = -longitude;
    g.latitude = latitude;
    g.longitude = longitude;
    TELEMETRY_SetUpdated(TELEM_GPS_ALT);
    TELEMETRY_SetUpdated(TELEM_GPS_LAT);
    TELEMETRY_SetUpdated(TELEM_GPS_LONG);
}

/* Speed, time of day and the altitude's high part */
void decode_gps2(const u8 *f)
{
    struct gps &g = Telemetry.gps;
    g.velocity = bcd4(f, 3, 2) * KNOT_NUM / KNOT_DEN;
    g.time = static_cast<u32>(bcd(f, 7)) << 12 | static_cast<u32>(bcd(f, 6)) << 6 | static_cast<u32>(bcd(f, 5));
    altitude_high = bcd(f, 9) * HIGH_ALT_SCALE;
    TELEMETRY_SetUpdated(TELEM_GPS_SPEED);
    TELEMETRY_SetUpdated(TELEM_GPS_TIME);
}

} // namespace

u8 TELEMETRY_DsmCount(u16 v)
{
    return static_cast<u8>(v > COUNT_MAX ? COUNT_MAX : v);
}

/* hundredths of a volt into tenths, rounded */
u16 TELEMETRY_DsmVolts(u16 v)
{
    return static_cast<u16>((v + 5) / 10);
}

/* the pair is the period of a turn in microseconds; periods below 916 us
   give more than the record holds and read as its largest value */
u16 TELEMETRY_DsmRpm(u16 v)
{
    if (v == NO_RPM || v < RPM_MIN_PERIOD)
        return 0;
    const u32 rpm = RPM_PER_PERIOD / v;
    return static_cast<u16>(rpm > RPM_MAX ? RPM_MAX : rpm);
}

/* degrees F (the high byte signed) into degrees C; 0 outside -100..500 */
s16 TELEMETRY_DsmTemp(u16 v)
{
    const s32 f = static_cast<s8>(v >> 8) * 256 + (v & 0xFF);
    const s32 t = (f * 5 - 160) / 9;
    if (t > TEMP_MAX || t < TEMP_MIN)
        return 0;
    return static_cast<s16>(t);
}

void TELEMETRY_ResetDsm(void)
{
    altitude_high = 0;
}

int TELEMETRY_DecodeDsm(const u8 *frame)
{
    switch (frame[0]) {
    case DSM_FRAME_FLOG:
    case DSM_FRAME_FLOG_ALT:
        decode_flog(frame);
        return 1;
    case DSM_FRAME_MODULE:
    case DSM_FRAME_MODULE_ALT:
        decode_module(frame);
        return 1;
    case DSM_FRAME_GPS1:
        decode_gps1(frame);
        return 1;
    case DSM_FRAME_GPS2:
        decode_gps2(frame);
        return 1;
    default:
        /* 0x03, 0x0A, 0x11, 0x12, 0x14, 0x15 and unknown kinds: nothing shown */
        return 0;
    }
}
