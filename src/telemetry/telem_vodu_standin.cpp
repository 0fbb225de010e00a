/* The stand-in VODU receiver of the desktop build: telemetry frames whose
   values drift within each item's real range and a GPS clock that runs. */
#include "telemetry/telem_vodu_standin.h"

#include <cstdlib>
#include <cstring>

#include "target.h"
#include "telemetry/telem_vodu.h"

namespace {

/* The values the frames carry, each kept in the unit of its frame */
enum Quantity : u8 {
    Q_VOLT1,      /* tenths of a volt, one byte */
    Q_VOLT2,
    Q_VOLT3,
    Q_RPM1,       /* rpm / 120, one byte */
    Q_RPM2,
    Q_TEMP1,      /* degrees C; the frame adds 20 */
    Q_TEMP2,
    Q_TEMP3,
    Q_TEMP4,
    Q_LONGITUDE,  /* ten-thousandths of a minute of arc, negative west */
    Q_LATITUDE,   /* the same, negative south */
    Q_ALTITUDE,   /* decimetres */
    Q_SPEED,      /* decimetres per second */
    Q_COUNT,
};

struct Drift {
    s32 min;
    s32 max;
    s32 start;
    s32 step;  /* one move of the value */
};

constexpr s32 PER_DEGREE = 600000;  /* ten-thousandths of a minute */

/* Where each value starts and the range it stays in: inside what the item
   can be (a volt byte, 20000 rpm, a temperature above 0, which reads as no
   sensor, 90 degrees of latitude, 180 of longitude) and what a model meets. */
constexpr Drift DRIFTS[Q_COUNT] = {
    {36, 84, 60, 1},      /* a receiver pack, 3.6-8.4 V */
    {90, 126, 111, 1},    /* a three-cell pack, 9.0-12.6 V */
    {180, 252, 222, 1},   /* a six-cell pack, 18.0-25.2 V */
    {0, 166, 60, 1},      /* 0-19920 rpm */
    {0, 166, 90, 1},
    {5, 90, 25, 1},       /* 5-90 C */
    {5, 90, 32, 1},
    {5, 90, 40, 1},
    {5, 90, 55, 1},
    {-180 * PER_DEGREE, 180 * PER_DEGREE, 7 * PER_DEGREE + 270000, 20},
    {-90 * PER_DEGREE, 90 * PER_DEGREE, 46 * PER_DEGREE + 120000, 20},
    {0, 50000, 4500, 2},  /* 0-5000 m */
    {0, 500, 120, 2},     /* 0-50 m/s */
};

constexpr bool drifts_fit()
{
    for (const Drift &d : DRIFTS)
        if (d.start < d.min || d.start > d.max || d.max - d.min < 2 * d.step || d.step <= 0)
            return false;
    return true;
}
static_assert(drifts_fit(), "every value starts in its range and a step back from an edge stays in it");

/* A value moves one step up or down in two frames of MOVE_ODDS of its type */
constexpr int MOVE_ODDS = 16;

constexpr int LONGITUDE_DEGREE_DIGITS = 3;
constexpr int LATITUDE_DEGREE_DIGITS = 2;
constexpr int SPEED_TEXT = 7;  /* byte of the speed's text */

/* The GPS clock starts at 2026-06-01 12:00:00 and runs with the handset's */
constexpr u32 START_YEAR = 26;  /* since 2000 */
constexpr u32 START_MONTH = 6;
constexpr u32 START_DAY = 1;
constexpr u32 START_SECOND_OF_DAY = 12 * 3600;
constexpr u32 SECONDS_PER_DAY = 86400;
constexpr u32 YEARS = 64;  /* six bits of year */
constexpr u8 MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

s32 values[Q_COUNT];
u8 started;

void start_values(void)
{
    for (int q = 0; q < Q_COUNT; q++)
        values[q] = DRIFTS[q].start;
    started = 1;
}

/* One random move of value q; at an edge it turns back */
s32 drift(Quantity q)
{
    const Drift &d = DRIFTS[q];
    const int r = std::rand() % MOVE_ODDS;
    const s32 move = r == 0 ? -d.step : r == 1 ? d.step : 0;
    s32 v = values[q] + move;
    if (v < d.min || v > d.max)
        v = values[q] - move;
    values[q] = v;
    return v;
}

/* n ASCII digits of value, leading zeros included */
void put_digits(u8 *p, u32 value, int n)
{
    for (int i = n - 1; i >= 0; i--) {
        p[i] = static_cast<u8>('0' + value % 10);
        value /= 10;
    }
}

/* tenths as decimal text ("450.5"), ended by a zero byte */
void put_tenths(u8 *p, u32 tenths)
{
    u8 whole[10];
    int n = 0;
    u32 w = tenths / 10;
    do {
        whole[n++] = static_cast<u8>('0' + w % 10);
        w /= 10;
    } while (w);
    while (n)
        *p++ = whole[--n];
    *p++ = '.';
    *p++ = static_cast<u8>('0' + tenths % 10);
    *p = 0;
}

/* Degrees, minutes, a point, ten-thousandths of a minute, hemisphere */
void put_position(u8 *p, s32 v, int degree_digits, u8 positive, u8 negative)
{
    const u32 m = static_cast<u32>(v < 0 ? -v : v);
    put_digits(p, m / PER_DEGREE, degree_digits);
    p += degree_digits;
    put_digits(p, m / 10000 % 60, 2);
    p[2] = '.';
    put_digits(p + 3, m % 10000, 4);
    p[7] = v < 0 ? negative : positive;
}

bool leap(u32 year)
{
    return year % 4 == 0;  /* 2000-2063 */
}

/* hhmmssDDMMYY of the clock's time */
void put_time(u8 *p)
{
    const u32 seconds = START_SECOND_OF_DAY + CLOCK_getms() / 1000;
    u32 days = seconds / SECONDS_PER_DAY;
    const u32 of_day = seconds % SECONDS_PER_DAY;
    u32 year = START_YEAR, month = START_MONTH, day = START_DAY;
    for (;;) {
        const u32 in_month = MONTH_DAYS[month - 1] + (month == 2 && leap(year) ? 1 : 0);
        if (day + days <= in_month) {
            day += days;
            break;
        }
        days -= in_month - day + 1;
        day = 1;
        if (++month > 12) {
            month = 1;
            year = (year + 1) % YEARS;
        }
    }
    const u32 fields[6] = {of_day / 3600, of_day / 60 % 60, of_day % 60, day, month, year};
    for (int i = 0; i < 6; i++)
        put_digits(p + 2 * i, fields[i], 2);
}

} // namespace

void TELEMETRY_VoduStandInStart(void)
{
    start_values();
}

void TELEMETRY_VoduStandInFrame(u8 *frame)
{
    const int kind = std::rand() % VODU_FRAME_TYPES;
    if (!started)
        start_values();
    memset(frame, 0, VODU_FRAME_LEN);
    frame[0] = static_cast<u8>(VODU_FRAME_VOLT_RPM + kind);
    switch (frame[0]) {
    case VODU_FRAME_VOLT_RPM:
        frame[1] = static_cast<u8>(drift(Q_VOLT1));
        frame[3] = static_cast<u8>(drift(Q_VOLT2));
        frame[5] = static_cast<u8>(drift(Q_VOLT3));
        frame[7] = static_cast<u8>(drift(Q_RPM1));
        frame[9] = static_cast<u8>(drift(Q_RPM2));
        break;
    case VODU_FRAME_TEMP:
        for (int i = 0; i < 4; i++)
            frame[1 + i] = static_cast<u8>(drift(static_cast<Quantity>(Q_TEMP1 + i)) + VODU_TEMP_OFFSET);
        break;
    case VODU_FRAME_LONGITUDE:
        put_position(frame + 1, drift(Q_LONGITUDE), LONGITUDE_DEGREE_DIGITS, 'E', 'W');
        break;
    case VODU_FRAME_LATITUDE:
        put_position(frame + 1, drift(Q_LATITUDE), LATITUDE_DEGREE_DIGITS, 'N', 'S');
        break;
    case VODU_FRAME_ALTITUDE:
        put_tenths(frame + 1, static_cast<u32>(drift(Q_ALTITUDE)));
        break;
    case VODU_FRAME_SPEED:
        put_tenths(frame + SPEED_TEXT, static_cast<u32>(drift(Q_SPEED)));
        break;
    default:
        put_time(frame + 1);
        break;
    }
}
