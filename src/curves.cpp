/* Curves: the evaluation of every curve type in integer arithmetic (all
   divisions truncate toward zero), and the names of the types. */
#include "curves.h"

#include <array>
#include <atomic>
#include <cstring>

#include "config/language.h"
#include "target.h"

namespace {

s32 clamp(s32 v, s32 lo, s32 hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

s32 abs32(s32 v)
{
    return v < 0 ? -v : v;
}

/* Inputs at or above the threshold, stretched onto 0..CHANNEL_FULL_SCALE. */
s32 above_threshold(s32 x, s32 threshold)
{
    const s32 d = CHANNEL_FULL_SCALE - threshold;
    if (d <= 0 || x < threshold)
        return 0;
    return (x - threshold) * CHANNEL_FULL_SCALE / d;
}

/* The expo of one side, on unsigned magnitudes 0..CHANNEL_FULL_SCALE. */
s16 expo_side(u32 v, u32 k)
{
    const u32 cube = ((v * v) / CHANNEL_FULL_SCALE * v) / CHANNEL_FULL_SCALE;
    return static_cast<s16>((cube * k + (100 - k) * v + 50) / 100);
}

s32 expo(s32 x, const Curve *curve)
{
    const bool neg = x < 0;
    const s32 k = clamp(neg ? curve->points[1] : curve->points[0], -100, 100);
    if (k == 0)
        return x;
    const u32 v = static_cast<u32>(abs32(x));
    const s32 y = k > 0 ? expo_side(v, static_cast<u32>(k))
                        : CHANNEL_FULL_SCALE - expo_side(CHANNEL_FULL_SCALE - v, static_cast<u32>(-k));
    return neg ? -y : y;
}

/* Zero inside the band; beyond it the distance from the band edge,
   stretched so that full scale stays full scale, with the input's sign. */
s32 deadband(s32 x, const Curve *curve)
{
    const bool neg = x < 0;
    const s32 k = static_cast<u8>(neg ? curve->points[1] : curve->points[0]);
    const s32 ax = abs32(x);
    if (ax < k * 10)
        return 0;
    const s32 l = ((ax - CHANNEL_FULL_SCALE) * 1000 + (1000 - k) * CHANNEL_FULL_SCALE) / (1000 - k);
    const s32 y = clamp(l, 0, CHANNEL_FULL_SCALE);
    return neg ? -y : y;
}

/* Interpolation in whole percent between segment ends truncated to whole percent. */
s32 interpolate(s32 x, const Curve *curve, int n)
{
    const s32 step = 2 * CHANNEL_FULL_SCALE / (n - 1);
    for (int i = 0; i < n - 1; i++) {
        const s32 x1 = (i * step - CHANNEL_FULL_SCALE) / 100 * 100;
        const s32 x2 = ((i + 1) * step - CHANNEL_FULL_SCALE) / 100 * 100;
        if (x >= x1 && x <= x2) {
            const s32 p1 = curve->points[i];
            const s32 p2 = curve->points[i + 1];
            return (p1 + (x - x1) * (p2 - p1) / (x2 - x1)) * 100;
        }
    }
    return curve->points[n - 1] * 100;
}

/* Slope at point i of the n points p, output percent per input percent,
   scaled by 1024. The limit of three times a neighbouring secant keeps every
   segment monotonic. */
s32 tangent(const s8 *p, int n, int i)
{
    const s32 delta = 200 / (n - 1);
    if (i == 0)
        return ((p[1] - p[0]) * 1024) / delta;
    if (i == n - 1)
        return ((p[n - 1] - p[n - 2]) * 1024) / delta;
    const s32 s0 = ((p[i] - p[i - 1]) * 1024) / delta;
    const s32 s1 = ((p[i + 1] - p[i]) * 1024) / delta;
    const s32 m = (s0 + s1) / 2;
    if (s0 == 0 || s1 == 0 || (s0 > 0) != (s1 > 0))
        return 0;
    if ((m * 1024) / s0 > 3072)
        return 3 * s0;
    if ((m * 1024) / s1 > 3072)
        return 3 * s1;
    return m;
}

/* The first segment of an n-point smoothed curve with x0 <= x <= x1; the
   last segment ends at full scale and absorbs the rounding of the step.
   -1 when none holds x (only for x beyond full scale). */
int hermite_segment(s32 x, int n, s32 *x0, s32 *x1)
{
    if (x < -CHANNEL_FULL_SCALE || x > CHANNEL_FULL_SCALE)
        return -1;
    const s32 step = 2 * CHANNEL_FULL_SCALE / (n - 1);
    const s32 from_start = x + CHANNEL_FULL_SCALE;
    int i = from_start / step;
    if (i > 0 && from_start % step == 0)
        i--;  /* on a segment end: the lower segment */
    if (i > n - 2)
        i = n - 2;
    *x0 = i * step - CHANNEL_FULL_SCALE;
    *x1 = i == n - 2 ? CHANNEL_FULL_SCALE : *x0 + step;
    return i;
}

/* Cubic Hermite spline of one segment from (x0, y0) to (x1, y1) with
   tangents m0 and m1; fractions are in 1/1024. */
s32 hermite_sum(s32 x, s32 x0, s32 x1, s32 y0, s32 y1, s32 m0, s32 m1)
{
    const s32 h = x1 - x0;
    const s32 t = ((x - x0) * 1024) / h;
    const s32 t2 = t * t / 1024;
    const s32 t3 = t2 * t / 1024;
    const s32 h00 = 2 * t3 - 3 * t2 + 1024;
    const s32 h10 = t3 - 2 * t2 + t;
    const s32 h01 = 3 * t2 - 2 * t3;
    const s32 h11 = t3 - t2;
    const s32 sum = y0 * h00 + (m0 * h10 / 1024) * h + (m1 * h11 / 1024) * h + y1 * h01;
    return sum / 1024;
}

/* The smoothed curve through the n points p; the tangents at its points
   come from tangents when given, else they are worked out here. */
s32 hermite(s32 x, const s8 *p, int n, const s32 *tangents)
{
    x = clamp(x, -CHANNEL_FULL_SCALE, CHANNEL_FULL_SCALE);
    s32 x0;
    s32 x1;
    const int i = hermite_segment(x, n, &x0, &x1);
    if (i < 0)
        return 0;
    const s32 m0 = tangents ? tangents[i] : tangent(p, n, i);
    const s32 m1 = tangents ? tangents[i + 1] : tangent(p, n, i + 1);
    return hermite_sum(x, x0, x1, p[i] * 100, p[i + 1] * 100, m0, m1);
}

bool is_smoothed(u32 type)
{
    const u32 t = type & CURVE_TYPE_MASK;
    return (type & CURVE_SMOOTH) && t >= CURVE_3POINT && t <= CURVE_13POINT;
}

/* Untranslated names by type; "> 0" and "< 0" stay as they are. */
constexpr std::array<const char *, CURVE_LAST> curve_names = {
    "1-to-1", "Fixed", "Min/Max", "Zero/Max", "> 0", "< 0", "ABSVAL", "EXPO %d", "Deadband",
    "3 Point", "5 Point", "7 Point", "9 Point", "11 Point", "13 Point",
};

} // namespace

s16 CURVE_Evaluate(s16 xval, const struct Curve *curve)
{
    const u32 type = curve->type & CURVE_TYPE_MASK;
    if (type == CURVE_NONE)
        return xval;
    const s32 x = clamp(xval, -CHANNEL_FULL_SCALE, CHANNEL_FULL_SCALE);
    const s32 p = curve->points[0] * 100;
    s32 y;
    switch (type) {
    case CURVE_FIXED:
        y = CHANNEL_FULL_SCALE;
        break;
    case CURVE_MIN_MAX:
        y = x < p ? -CHANNEL_FULL_SCALE : CHANNEL_FULL_SCALE;
        break;
    case CURVE_ZERO_MAX:
        y = x < p ? 0 : CHANNEL_FULL_SCALE;
        break;
    case CURVE_GT_ZERO:
        y = above_threshold(x, p);
        break;
    case CURVE_LT_ZERO: {
        const s32 d = -p - CHANNEL_FULL_SCALE;
        y = (d >= 0 || x > p) ? 0 : (p - x) * CHANNEL_FULL_SCALE / d;
        break;
    }
    case CURVE_ABSVAL: {
        const s32 d = -p - CHANNEL_FULL_SCALE;
        if (x >= p)
            y = above_threshold(x, p);
        else
            y = d >= 0 ? 0 : (x - p) * CHANNEL_FULL_SCALE / d;
        break;
    }
    case CURVE_EXPO:
        y = expo(x, curve);
        break;
    case CURVE_DEADBAND:
        y = deadband(x, curve);
        break;
    case CURVE_3POINT:
    case CURVE_5POINT:
    case CURVE_7POINT:
    case CURVE_9POINT:
    case CURVE_11POINT:
    case CURVE_13POINT:
        y = (curve->type & CURVE_SMOOTH) ? hermite(x, curve->points, CURVE_NPointCount(type), nullptr)
                                         : interpolate(x, curve, CURVE_NPointCount(type));
        break;
    default:
        /* a type no model can hold: the clamped input */
        y = x;
        break;
    }
    return static_cast<s16>(y);
}

void CURVE_FillCache(const struct Curve *curve, struct CurveCache *cache)
{
    /* A pass in the tick may run while this one fills the same entry: it sees
       type 0, fills the entry itself, and this one then writes the same. */
    cache->type = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    memcpy(cache->points, curve->points, sizeof cache->points);
    if (is_smoothed(curve->type)) {
        const int n = CURVE_NPointCount(curve->type & CURVE_TYPE_MASK);
        for (int i = 0; i < n; i++)
            cache->tangents[i] = tangent(cache->points, n, i);
    }
    std::atomic_signal_fence(std::memory_order_seq_cst);
    cache->type = curve->type;
}

s16 CURVE_EvaluateCached(s16 xval, const struct Curve *curve, struct CurveCache *cache)
{
    if (!is_smoothed(curve->type))
        return CURVE_Evaluate(xval, curve);
    if (cache->type != curve->type || memcmp(cache->points, curve->points, sizeof cache->points) != 0)
        CURVE_FillCache(curve, cache);
    return CURVE_EvaluateSmooth(xval, cache);
}

s16 CURVE_EvaluateSmooth(s16 xval, const struct CurveCache *cache)
{
    if (!is_smoothed(cache->type))
        return 0;
    const int n = CURVE_NPointCount(cache->type & CURVE_TYPE_MASK);
    return static_cast<s16>(hermite(clamp(xval, -CHANNEL_FULL_SCALE, CHANNEL_FULL_SCALE), cache->points, n, cache->tangents));
}

const char *CURVE_GetName(char *str, int len, struct Curve *curve)
{
    const u32 type = curve->type & CURVE_TYPE_MASK;
    switch (type) {
    case CURVE_GT_ZERO:
    case CURVE_LT_ZERO:
        return curve_names[type];
    case CURVE_EXPO:
        tr_snprintf(str, len, "EXPO %d", curve->points[0]);
        return str;
    default:
        return _tr(type < CURVE_LAST ? curve_names[type] : "Unknown");
    }
}
