/* The mixer pass and the curves against a plain reference written out step by
   step: random models, inputs and edits between passes, every output compared. */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

#include "config/model.h"
#include "config/tx.h"
#include "curves.h"
#include "inputs.h"
#include "mixer.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* ---- the reference: each step written out, nothing kept between calls ---- */

s32 ref_clamp(s32 v, s32 lo, s32 hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

s32 ref_abs(s32 v)
{
    return v < 0 ? -v : v;
}

/* The curves from their definitions, in wide integers (no step of the
   formulas comes near their range), every division truncating toward zero
   where the definitions truncate and nowhere else. */
using Wide = long long;
constexpr Wide FULL_SCALE = 10000; /* 100 % on the channel scale */

Wide quot(Wide a, Wide b)
{
    return a / b; /* toward zero */
}

Wide within(Wide v, Wide lo, Wide hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

/* Expo of one side on a magnitude v with a positive amount k: the cube
   scaled back twice, mixed k percent with the line, rounded to the unit. */
Wide expo_mix(Wide v, Wide k)
{
    const Wide cube = quot(quot(v * v, FULL_SCALE) * v, FULL_SCALE);
    return quot(cube * k + (100 - k) * v + 50, 100);
}

/* A negative amount bends the other way: the mirror image about full scale. */
Wide expo_of(Wide x, int points0, int points1)
{
    /* the amount is -100 to 100; beyond it counts as the nearest end */
    const Wide k = within(x < 0 ? points1 : points0, -100, 100);
    if (k == 0)
        return x;
    const Wide v = x < 0 ? -x : x;
    const Wide y = k > 0 ? expo_mix(v, k) : FULL_SCALE - expo_mix(FULL_SCALE - v, -k);
    return x < 0 ? -y : y;
}

/* Zero inside the band of k tenths of a percent; beyond it the line from the
   band edge (0) to full scale (full scale), kept to the channel range, with
   the input's sign. */
Wide deadband_of(Wide x, u8 points0, u8 points1)
{
    const Wide k = x < 0 ? points1 : points0;
    const Wide v = x < 0 ? -x : x;
    if (v < k * 10)
        return 0;
    const Wide line = within(quot((v - FULL_SCALE) * 1000 + (1000 - k) * FULL_SCALE, 1000 - k), 0, FULL_SCALE);
    return x < 0 ? -line : line;
}

/* Straight lines in whole percent between n points placed at ends that are
   truncated to whole percent; the first segment holding x wins, and above the
   last (truncated) end the last point holds. */
Wide linear_of(Wide x, const s8 *points, int n)
{
    const Wide step = quot(2 * FULL_SCALE, n - 1);
    Wide ends[MAX_POINTS];
    for (int i = 0; i < n; i++)
        ends[i] = quot(i * step - FULL_SCALE, 100) * 100;
    for (int i = 0; i + 1 < n; i++) {
        if (x < ends[i] || x > ends[i + 1])
            continue;
        const Wide rise = points[i + 1] - points[i];
        return (points[i] + quot((x - ends[i]) * rise, ends[i + 1] - ends[i])) * 100;
    }
    return points[n - 1] * 100;
}

/* The slope at each of the n points in 1/1024 output percent per input
   percent: the secant at the two ends; inside, the mean of the two secants,
   flat at an extreme or beside a flat secant, and at most three times either
   secant. */
void slopes_of(const s8 *points, int n, Wide *slope)
{
    const Wide spacing = quot(200, n - 1);
    Wide secant[MAX_POINTS];
    for (int i = 0; i + 1 < n; i++)
        secant[i] = quot((points[i + 1] - points[i]) * Wide{1024}, spacing);
    slope[0] = secant[0];
    slope[n - 1] = secant[n - 2];
    for (int i = 1; i + 1 < n; i++) {
        const Wide before = secant[i - 1];
        const Wide after = secant[i];
        const Wide mean = quot(before + after, 2);
        if (before == 0 || after == 0 || (before < 0) != (after < 0))
            slope[i] = 0;
        else if (quot(mean * 1024, before) > 3072)
            slope[i] = 3 * before;
        else if (quot(mean * 1024, after) > 3072)
            slope[i] = 3 * after;
        else
            slope[i] = mean;
    }
}

/* The cubic Hermite spline through the n points with those slopes, each
   segment a step wide from -100 %, the last one stretched to end at full
   scale; the basis polynomials in 1/1024 of the segment. */
Wide smooth_of(Wide x, const s8 *points, int n)
{
    x = within(x, -FULL_SCALE, FULL_SCALE);
    Wide slope[MAX_POINTS];
    slopes_of(points, n, slope);
    const Wide step = quot(2 * FULL_SCALE, n - 1);
    for (int i = 0; i + 1 < n; i++) {
        const Wide start = i * step - FULL_SCALE;
        const Wide end = i + 2 == n ? FULL_SCALE : start + step;
        if (x < start || x > end)
            continue;
        const Wide width = end - start;
        const Wide t = quot((x - start) * 1024, width);
        const Wide tt = quot(t * t, 1024);
        const Wide ttt = quot(tt * t, 1024);
        const Wide start_weight = 2 * ttt - 3 * tt + 1024;
        const Wide start_slope_weight = ttt - 2 * tt + t;
        const Wide end_weight = 3 * tt - 2 * ttt;
        const Wide end_slope_weight = ttt - tt;
        const Wide sum = points[i] * 100 * start_weight + quot(slope[i] * start_slope_weight, 1024) * width +
                         quot(slope[i + 1] * end_slope_weight, 1024) * width + points[i + 1] * 100 * end_weight;
        return quot(sum, 1024);
    }
    return 0;
}

/* The curve's output: the identity passes any value; every other type first
   keeps the input to the channel range. */
s16 ref_curve(s16 xval, const Curve &c)
{
    const u32 type = c.type & CURVE_TYPE_MASK;
    if (type == CURVE_NONE)
        return xval;
    const Wide x = within(xval, -FULL_SCALE, FULL_SCALE);
    const Wide threshold = c.points[0] * Wide{100};
    const Wide above = FULL_SCALE - threshold;  /* the room above the threshold */
    const Wide below = -threshold - FULL_SCALE; /* minus the room below it */
    Wide y = x; /* a type no model holds */
    if (type == CURVE_FIXED)
        y = FULL_SCALE;
    else if (type == CURVE_MIN_MAX)
        y = x < threshold ? -FULL_SCALE : FULL_SCALE;
    else if (type == CURVE_ZERO_MAX)
        y = x < threshold ? 0 : FULL_SCALE;
    else if (type == CURVE_GT_ZERO)
        y = above <= 0 || x < threshold ? 0 : quot((x - threshold) * FULL_SCALE, above);
    else if (type == CURVE_LT_ZERO)
        y = below >= 0 || x > threshold ? 0 : quot((threshold - x) * FULL_SCALE, below);
    else if (type == CURVE_ABSVAL && x >= threshold)
        y = above <= 0 ? 0 : quot((x - threshold) * FULL_SCALE, above);
    else if (type == CURVE_ABSVAL)
        y = below >= 0 ? 0 : quot((x - threshold) * FULL_SCALE, below);
    else if (type == CURVE_EXPO)
        y = expo_of(x, c.points[0], c.points[1]);
    else if (type == CURVE_DEADBAND)
        y = deadband_of(x, static_cast<u8>(c.points[0]), static_cast<u8>(c.points[1]));
    else if (type >= CURVE_3POINT && type <= CURVE_13POINT)
        y = (c.type & CURVE_SMOOTH) ? smooth_of(x, c.points, static_cast<int>(2 * type) - 15)
                                    : linear_of(x, c.points, static_cast<int>(2 * type) - 15);
    return static_cast<s16>(y);
}

/* The mixer's state as the reference keeps it. */
struct Ref {
    std::array<s16, NUM_SOURCES + 1> raw{};
    std::array<s16, NUM_OUT_CHANNELS> channels{};
};

// Mode 2 swaps inputs 2 and 3, mode 3 swaps 1 and 4, mode 4 does both. As 5 - ch is its own
// inverse, one function maps in either direction.
u8 ref_map(u8 ch)
{
    const bool swap_23 = Transmitter.mode == MODE_2 || Transmitter.mode == MODE_4;
    const bool swap_14 = Transmitter.mode == MODE_3 || Transmitter.mode == MODE_4;
    if (swap_23 && (ch == 2 || ch == 3))
        return static_cast<u8>(5 - ch);
    if (swap_14 && (ch == 1 || ch == 4))
        return static_cast<u8>(5 - ch);
    return ch;
}

// Switch number 0 means always on. The high bit inverts the value, and a value of exactly 0 is off
// with or without it. Callers for which 0 means "not set" must test for that first.
bool ref_switch(const s16 *raw, u8 sw)
{
    if ((sw & 0x7f) == 0)
        return true;
    const s32 v = raw[sw & 0x7f];
    return ((sw & 0x80) ? -v : v) > 0;
}

/* The trim's value, its switch read over the switch's own positions. */
s32 ref_trim_value(const s16 *raw, int i)
{
    const Trim &trim = Model.trims[i];
    s32 v = trim.value[0];
    if (trim.sw) {
        // A source that is not a switch position counts as one position. Otherwise the positions
        // from trim.sw to the end of its switch are counted, at most three, one for each trim
        // value used. If none of them is on, value[0] stays.
        int positions = INPUT_SwitchPos(trim.sw) < 0 ? 1 : INPUT_NumSwitchPos(trim.sw) - INPUT_SwitchPos(trim.sw);
        positions = positions > 3 ? 3 : positions;
        for (int j = 0; j < positions && trim.sw + j <= NUM_SOURCES; j++) {
            if (raw[trim.sw + j] > 0) {
                v = trim.value[j];
                break;
            }
        }
    }
    // Steps below 10 scale the trim finely, larger ones count as whole percent: value 20 gives
    // 1000 at step 5 and 2000 at step 10 or 193. Step 0 gives no trim.
    return trim.step >= 10 ? v * 100 : v * trim.step * 10;
}

// The first trim whose mapped source matches wins; later trims on the same source are ignored.
// Trims with source 0 are skipped.
s32 ref_trim(const s16 *raw, u8 src)
{
    for (int i = 0; i < NUM_TRIMS; i++)
        if (Model.trims[i].src && ref_map(Model.trims[i].src) == src)
            return ref_trim_value(raw, i);
    return 0;
}

// Applies one mixer to raw in place, so later mixers see its result. orig points to the
// destination's value from before this pass's mixers, or is null when there is none.
void ref_mixer(const Mixer &m, s16 *raw, const s16 *orig)
{
    const u8 s = m.src & 0x7f;
    if (s == 0 || m.dest >= NUM_CHANNELS || !ref_switch(raw, m.sw))
        return;
    const int d = 21 + m.dest;
    s32 v = (m.src & 0x80) ? -raw[s] : raw[s];
    v = ref_curve(static_cast<s16>(v), m.curve);
    // Scalar and offset are percentages: an input of 5000 with scalar 50 and offset 10 gives 3500.
    // The value may leave the 16-bit range here and is clamped after the trim.
    v = v * m.scalar / 100 + m.offset * 100;
    const s32 r = raw[d];
    switch (m.flags & 0x0f) {
    case MUX_MULTIPLY: v = r * v / 10000; break;
    case MUX_ADD: v = r + v; break;
    case MUX_MAX: v = v > r ? v : r; break;
    case MUX_MIN: v = v < r ? v : r; break;
    case MUX_DELAY: {
        // For a delay the mixer's value is the delay itself, and the value already in the channel
        // is the target. The move per pass is 50000 / (|p| * 50): p = 10 allows 100, so a target
        // of 5000 from an old value of 0 gives 100. p = 0 or no old value passes the target
        // through, which also avoids dividing by zero.
        const s32 p = static_cast<s16>(v) / 100;
        if (p == 0 || !orig) {
            v = r;
        } else {
            const s32 rate = 50000 / (ref_abs(p) * 50);
            v = r - *orig > rate ? *orig + rate : r - *orig < -rate ? *orig - rate : r;
        }
        break;
    }
    default: break;
    }
    // The trim is added after the multiplex step, so it is neither scaled nor multiplied, and it
    // changes sign with an inverted source.
    if (m.flags & 0x10)
        v += (m.src & 0x80) ? -ref_trim(raw, s) : ref_trim(raw, s);
    raw[d] = static_cast<s16>(ref_clamp(v, -32768, 32767));
}

// Output n (1 to 3) of the swash mix from raw entries 33 to 35. Invert bit 1 belongs to ele and
// bit 2 to ail, while swashmix starts with ail, so the two orders differ.
s16 ref_cyclic(const s16 *raw, int n)
{
    s16 ail = raw[33], ele = raw[34], col = raw[35];
    if (Model.swash_invert & 1) ele = static_cast<s16>(-ele);
    if (Model.swash_invert & 2) ail = static_cast<s16>(-ail);
    if (Model.swash_invert & 4) col = static_cast<s16>(-col);
    ail = static_cast<s16>(ail * Model.swashmix[0] / 100);
    ele = static_cast<s16>(ele * Model.swashmix[1] / 100);
    col = static_cast<s16>(col * Model.swashmix[2] / 100);
    s32 out[3];
    switch (Model.swash_type) {
    // With ail 1000, ele 2000 and col 3000 at full mix, the 120 degree type gives 1000, 5000 and
    // 3000. The sums are 32-bit and clamped on return.
    case SWASH_TYPE_120: out[0] = col - ele; out[1] = col + ele / 2 + ail; out[2] = col + ele / 2 - ail; break;
    case SWASH_TYPE_120X: out[0] = col - ail; out[1] = col + ail / 2 + ele; out[2] = col + ail / 2 - ele; break;
    case SWASH_TYPE_140: out[0] = col - ele; out[1] = col + ele + ail; out[2] = col + ele - ail; break;
    case SWASH_TYPE_90: out[0] = col - ele; out[1] = col + ail; out[2] = col - ail; break;
    default: return raw[32 + n];
    }
    return static_cast<s16>(ref_clamp(out[n - 1], -32768, 32767));
}

// Turns a raw channel into an output, each stage switched by its flag. The order matters: safety
// replaces the trimmed value but is still scaled, reversed and subtrimmed. It only reads ref, so
// it serves both the pass and the on-demand check.
s16 ref_limit(const Ref &ref, int c, unsigned flags)
{
    const Limit &l = Model.limits[c];
    s32 v = ref.raw[21 + c] + ref_trim(ref.raw.data(), static_cast<u8>(21 + c));
    bool safety = false;
    // The safety switch must be set before it is asked, because ref_switch takes 0 as on and would
    // apply the safety value to channels without one.
    if ((flags & APPLY_SAFETY) && (l.safetysw & 0x7f) && ref_switch(ref.raw.data(), l.safetysw)) {
        v = l.safetyval * 100;
        safety = true;
    }
    if (flags & APPLY_SCALAR)
        v = v * ((v < 0 && l.servoscale_neg) ? l.servoscale_neg : l.servoscale) / 100;
    if ((flags & APPLY_REVERSE) && (l.flags & CH_REVERSE))
        v = -v;
    if (flags & APPLY_SUBTRIM)
        v += l.subtrim * 10;
    // The speed limit allows a fixed step from the last output per pass: speed 60 gives 10000 * 5
    // / 100 = 500, speed 1 gives 8. A safety value skips it and takes effect at once.
    if (!safety && (flags & APPLY_SPEED) && l.speed) {
        const s32 rate = ((l.speed * 10000 / 60) * 5) / 100;
        const s32 o = ref.channels[c];
        v = v - o > rate ? o + rate : v - o < -rate ? o - rate : v;
    }
    if (flags & APPLY_LIMITS)
        v = v > l.max * 100 ? l.max * 100 : v < -l.min * 100 ? -l.min * 100 : v;
    else
        v = ref_clamp(v, -32768, 32767);
    return static_cast<s16>(v);
}

// The first trainer channel mapped to target, or -1. The target is a source number when inputs are
// replaced and a zero-based channel when outputs are.
int ref_ppm_for(int target)
{
    for (int j = 0; j < 8; j++)
        if (Model.ppm_map[j] == target)
            return j;
    return -1;
}

// One whole pass in fixed order: inputs, old channel values, mixers, cyclic channels, limits. Both
// trainer switches are tested for 0 first, since ref_switch would call it on.
void ref_pass(Ref &ref)
{
    s16 *raw = ref.raw.data();
    const int mode = Model.num_ppmin >> 6;
    const bool train2 = mode == PPM_IN_TRAIN2;
    /* the inputs no trainer channel replaces come first: a trainer switch
       among them counts as it stands in this pass */
    for (int i = 1; i <= 20; i++)
        if (!train2 || ref_ppm_for(i) < 0)
            raw[i] = CHAN_ReadInput(ref_map(static_cast<u8>(i)));
    if (train2) {
        const bool on = Model.train_sw && ref_switch(raw, Model.train_sw);
        for (int i = 1; i <= 20; i++) {
            const int j = ref_ppm_for(i);
            if (j >= 0 && !on)
                raw[i] = CHAN_ReadInput(ref_map(static_cast<u8>(i)));
            else if (j >= 0 && ppmSync)
                raw[i] = ppmChannels[j];
        }
    }
    if (mode == PPM_IN_SOURCE && ppmSync)
        for (int j = 0; j < (Model.num_ppmin & 0x3f) && j < 8; j++)
            raw[43 + j] = ppmChannels[j];
    s16 orig[NUM_CHANNELS];
    // Taken before the first mixer runs, so these are the channel values the last pass left, the
    // starting points for delays.
    for (int i = 0; i < NUM_CHANNELS; i++)
        orig[i] = raw[21 + i];
    for (const Mixer &m : Model.mixers) {
        if ((m.src & 0x7f) == 0)
            break;
        ref_mixer(m, raw, m.dest < NUM_CHANNELS ? &orig[m.dest] : nullptr);
    }
    for (int c = 0; c < NUM_OUT_CHANNELS; c++) {
        const u8 t = Model.templates[c];
        if (t >= MIXERTEMPLATE_CYC1 && t <= MIXERTEMPLATE_CYC3)
            raw[21 + c] = ref_cyclic(raw, t - MIXERTEMPLATE_CYC1 + 1);
    }
    // Evaluated after the mixers, so a channel can serve as trainer switch with its value from
    // this pass.
    const bool replaced = mode == PPM_IN_TRAIN1 && Model.train_sw && ref_switch(raw, Model.train_sw);
    for (int c = 0; c < NUM_OUT_CHANNELS; c++) {
        const int j = replaced ? ref_ppm_for(c) : -1;
        if (j < 0)
            ref.channels[c] = ref_limit(ref, c, APPLY_ALL);
        else if (ppmSync)
            ref.channels[c] = ppmChannels[j];
    }
}

/* ---- random models, inputs and edits ---- */

class Random {
public:
    // A fixed seed repeats the same sequence, so a failing model and pass number can be reached
    // again with the same standard library.
    explicit Random(u32 seed) : gen_(seed) {}
    int in(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
    bool one_in(int n) { return in(1, n) == 1; }

private:
    std::mt19937 gen_;
};

/* A source number of any kind, sometimes inverted. */
u8 random_source(Random &r)
{
    return static_cast<u8>(r.in(1, NUM_SOURCES) | (r.one_in(4) ? SOURCE_INVERTED : 0));
}

/* Mostly smoothed N-point curves, every other type too, points over the whole s8 range. */
void random_curve(Random &r, Curve &c)
{
    const int type = r.one_in(2) ? r.in(CURVE_3POINT, CURVE_13POINT) : r.in(0, 16);
    c.type = static_cast<CurveType>(static_cast<u32>(type) | (r.one_in(4) ? 0 : CURVE_SMOOTH));
    for (s8 &p : c.points)
        p = static_cast<s8>(r.one_in(8) ? r.in(-128, 127) : r.in(-100, 100));
}

void random_mixer(Random &r, Mixer &m)
{
    random_curve(r, m.curve);
    m.src = random_source(r);
    // One mixer in 40 points beyond the channels, which both sides have to ignore.
    m.dest = static_cast<u8>(r.one_in(40) ? r.in(NUM_CHANNELS, 40) : r.in(0, NUM_CHANNELS - 1));
    m.sw = r.one_in(2) ? 0 : random_source(r);
    m.scalar = static_cast<s8>(r.one_in(5) ? r.in(-128, 127) : r.in(-100, 125));
    m.offset = static_cast<s8>(r.one_in(5) ? r.in(-128, 127) : r.in(-25, 25));
    // Now and then the low bits exceed the known multiplex types, or bit 0x20 is set, which the
    // reference ignores.
    m.flags = static_cast<u8>(r.in(0, r.one_in(10) ? 15 : MUX_DELAY) | (r.one_in(4) ? 0 : MIXER_APPLY_TRIM) |
                              (r.one_in(10) ? 0x20 : 0));
}

void random_trim(Random &r, Trim &t)
{
    t.src = static_cast<u8>(r.one_in(5) ? 0 : r.one_in(2) ? r.in(1, 4) : r.in(1, NUM_SOURCES));
    t.step = static_cast<u8>(r.one_in(3) ? r.in(0, 10) : r.in(0, 193));
    // Switch numbers past the last source test the bound in ref_trim_value.
    t.sw = static_cast<u8>(r.one_in(2) ? 0 : r.in(1, NUM_SOURCES + 3));
    for (s8 &v : t.value)
        v = static_cast<s8>(r.in(-100, 100));
}

void random_limit(Random &r, Limit &l)
{
    l.flags = static_cast<u8>(r.in(0, 3));
    l.safetysw = r.one_in(3) ? random_source(r) : 0;
    l.safetyval = static_cast<s16>(r.in(-150, 150));
    l.max = static_cast<u8>(r.in(0, 250));
    l.min = static_cast<u8>(r.in(0, 250));
    l.servoscale = static_cast<u8>(r.in(1, 250));
    l.servoscale_neg = static_cast<u8>(r.one_in(2) ? 0 : r.in(1, 250));
    l.speed = static_cast<u8>(r.one_in(2) ? 0 : r.in(1, 250));
    l.subtrim = static_cast<s16>(r.in(-500, 500));
}

void random_swash(Random &r)
{
    Model.swash_type = static_cast<SwashType>(r.in(0, SWASH_TYPE_LAST));
    Model.swash_invert = static_cast<u8>(r.in(0, 7));
    for (u8 &mix : Model.swashmix)
        mix = static_cast<u8>(r.in(0, 130));
    for (int c = 0; c < NUM_CHANNELS; c++)
        Model.templates[c] = static_cast<u8>(r.in(0, MIXERTEMPLATE_MAX));
}

void random_model(Random &r)
{
    memset(&Model, 0, sizeof Model);
    Transmitter.mode = static_cast<Mode>(r.in(MODE_1, MODE_4));
    // One model in four fills the whole list, so the mixer loop has to stop without an empty entry
    // to end it.
    const int count = r.one_in(4) ? NUM_MIXERS : r.in(0, NUM_MIXERS);
    for (int i = 0; i < count; i++)
        random_mixer(r, Model.mixers[i]);
    for (Trim &t : Model.trims)
        random_trim(r, t);
    for (Limit &l : Model.limits)
        random_limit(r, l);
    random_swash(r);
    // Trainer mode in the top two bits, channel count below. Counts up to 12 exceed the eight
    // channels and test the cap.
    Model.num_ppmin = static_cast<u8>(r.in(0, 3) << 6 | r.in(0, 12));
    Model.train_sw = r.one_in(3) ? 0 : random_source(r);
    for (s8 &m : Model.ppm_map)
        m = static_cast<s8>(r.one_in(2) ? -1 : r.in(0, 20));
}

/* The handset's controls and their highest positions. */
struct Control {
    int *position;
    int top;
};
const std::array<Control, 12> controls = {{
    {&Gui.aileron, 10}, {&Gui.elevator, 10}, {&Gui.throttle, 10}, {&Gui.rudder, 10},
    {&Gui.aux4, 10},    {&Gui.aux5, 10},     {&Gui.rud_dr, 1},    {&Gui.ele_dr, 1},
    {&Gui.ail_dr, 1},   {&Gui.gear, 1},      {&Gui.mix, 2},       {&Gui.fmod, 2},
}};

void random_inputs(Random &r)
{
    for (const Control &c : controls)
        *c.position = r.in(0, c.top);
    for (int j = 0; j < 8; j++)
        ppmChannels[j] = static_cast<s16>(r.in(-12000, 12000));
    ppmSync = static_cast<u8>(r.in(0, 1));
}

// Counts up to the first empty entry, the same end of list that ref_pass uses; entries behind a
// gap do not count.
int used_mixers()
{
    int n = 0;
    while (n < NUM_MIXERS && (Model.mixers[n].src & SOURCE_MASK))
        n++;
    return n;
}

/* What the editors do to a model between two passes, one change at a time. */
void random_edit(Random &r)
{
    const int used = used_mixers();
    Mixer &m = Model.mixers[used ? r.in(0, used - 1) : 0];
    switch (r.in(0, 9)) {
    case 0:
    case 1:
        // The sum can wrap in s8: 120 + 20 becomes -116. The chosen point may also be one the
        // curve's type does not use.
        m.curve.points[r.in(0, MAX_POINTS - 1)] += static_cast<s8>(r.in(1, 30));
        break;
    case 2:
        m.curve.type = static_cast<CurveType>(m.curve.type ^ CURVE_SMOOTH);
        break;
    case 3:
        m.curve.type = static_cast<CurveType>(r.in(CURVE_3POINT, CURVE_13POINT) | (m.curve.type & CURVE_SMOOTH));
        break;
    case 4:
        std::swap(m.curve, Model.mixers[used ? r.in(0, used - 1) : 0].curve);
        break;
    case 5:
        random_curve(r, m.curve);
        break;
    case 6:
        if (used)
            random_mixer(r, m);
        break;
    case 7:
        random_trim(r, Model.trims[r.in(0, NUM_TRIMS - 1)]);
        Transmitter.mode = static_cast<Mode>(r.in(MODE_1, MODE_4));
        break;
    case 8:
        random_limit(r, Model.limits[r.in(0, NUM_OUT_CHANNELS - 1)]);
        random_swash(r);
        break;
    default:
        /* the list grows or shrinks */
        if (r.one_in(2) && used < NUM_MIXERS)
            random_mixer(r, Model.mixers[used]);
        else if (used)
            memset(&Model.mixers[r.in(0, used - 1)], 0, sizeof(Mixer));
        break;
    }
}

class MixerReference : public GlobalsTest {
protected:
    void TearDown() override
    {
        ppmSync = 0;
        memset(&Model, 0, sizeof Model);
        // Comes last, so that it starts from the cleared model.
        MIXER_Init();
    }
};

CurveType smoothed(CurveType t)
{
    return static_cast<CurveType>(t | CURVE_SMOOTH);
}

/* The inputs a curve is checked at: every value of the channel range, the
   ends of the 16-bit range and values just beyond full scale. */
template <typename F>
void for_all_inputs(F check)
{
    for (s32 x = -10000; x <= 10000; x++)
        check(static_cast<s16>(x));
    for (s32 x : {-32768, -15000, -10001, 10001, 15000, 32767})
        check(static_cast<s16>(x));
}

} // namespace

TEST(CurveCacheReference, EveryPointTypeAtEveryInputMatchesTheReference)
{
    Random r(7);
    // One cache serves all the curves in turn, so a result kept from the previous curve would show
    // up as a mismatch.
    CurveCache cache = {};
    for (u32 type = CURVE_3POINT; type <= CURVE_13POINT; type++) {
        for (int set = 0; set < 6; set++) {
            Curve c = {};
            // Sets 0 and 3 are straight and the others smoothed; set 5 draws points from the whole
            // s8 range.
            c.type = static_cast<CurveType>(type | (set % 3 ? CURVE_SMOOTH : 0));
            for (s8 &p : c.points)
                p = static_cast<s8>(set == 5 ? r.in(-128, 127) : r.in(-100, 100));
            // Mismatches are counted and checked once per curve, so a broken curve gives one
            // message instead of thousands.
            int wrong = 0;
            for_all_inputs([&](s16 x) {
                const s16 want = ref_curve(x, c);
                wrong += CURVE_Evaluate(x, &c) != want;
                wrong += CURVE_EvaluateCached(x, &c, &cache) != want;
            });
            EXPECT_EQ(wrong, 0) << "type " << type << " set " << set << " smooth " << (c.type >> 7);
        }
    }
}

// The edits build on each other and the same cache is kept throughout. Each one is evaluated
// before the next is applied, so the cache holds the previous state when the curve changes.
TEST(CurveCacheReference, OneCacheFollowsEveryEditOfItsCurve)
{
    struct Edit {
        const char *what;
        void (*apply)(Curve &);
    } edits[] = {
        {"a smoothed 13-point curve", [](Curve &c) { c.type = smoothed(CURVE_13POINT); }},
        {"an inner point", [](Curve &c) { c.points[6] = 90; }},
        {"the first point", [](Curve &c) { c.points[0] = -40; }},
        {"the last point", [](Curve &c) { c.points[12] = 5; }},
        {"fewer points, the same record", [](Curve &c) { c.type = smoothed(CURVE_5POINT); }},
        {"a point the type does not use", [](Curve &c) { c.points[9] = -77; }},
        {"a used point of the 5", [](Curve &c) { c.points[4] = -100; }},
        {"smoothing off", [](Curve &c) { c.type = CURVE_5POINT; }},
        {"another type", [](Curve &c) { c.type = CURVE_EXPO; }},
        {"smoothing on again", [](Curve &c) { c.type = smoothed(CURVE_5POINT); }},
        {"back to the first points", [](Curve &c) { c.points[0] = -100; c.points[4] = -20; }},
        {"a flat curve", [](Curve &c) { memset(c.points, 0, sizeof c.points); }},
        {"3 points", [](Curve &c) { c.type = smoothed(CURVE_3POINT); }},
        {"a peak", [](Curve &c) { c.points[1] = 100; }},
    };
    Curve c = {};
    for (int i = 0; i < MAX_POINTS; i++)
        c.points[i] = static_cast<s8>(i * 16 - 100);
    CurveCache cache = {};
    for (const Edit &e : edits) {
        e.apply(c);
        int wrong = 0;
        for (s32 x = -10000; x <= 10000; x += 7)
            wrong += CURVE_EvaluateCached(static_cast<s16>(x), &c, &cache) != ref_curve(static_cast<s16>(x), c);
        EXPECT_EQ(wrong, 0) << "after " << e.what;
    }
}

TEST_F(MixerReference, RandomModelsMatchThePlainPassOverManyPasses)
{
    Random r(20240);
    constexpr int MODELS = 250;
    constexpr int PASSES = 80;
    for (int model = 0; model < MODELS; model++) {
        random_model(r);
        MIXER_Init();
        // Starts at zero for each model. MIXER_Init has to bring the mixer to the same start, or
        // delays and speed limits would differ from the first pass on.
        Ref ref;
        for (int pass = 0; pass < PASSES; pass++) {
            random_inputs(r);
            if (r.one_in(3))
                random_edit(r);
            // Both sides run on the same model and inputs. The reference also reads controls
            // through CHAN_ReadInput, so this checks where each input lands, not the reading
            // itself. A mismatch ends the test, since later passes build on these values.
            MIXER_CalcChannels();
            ref_pass(ref);
            const std::string where = "model " + std::to_string(model) + " pass " + std::to_string(pass);
            volatile s16 *raw = MIXER_GetInputs();
            for (int i = 0; i <= NUM_SOURCES; i++)
                ASSERT_EQ(raw[i], ref.raw[i]) << "source " << i << ", " << where;
            for (int c = 0; c < NUM_OUT_CHANNELS; c++)
                ASSERT_EQ(Channels[c], ref.channels[c]) << "channel " << c << ", " << where;

            /* the limit stage on demand and an editor's preview of one mixer */
            const int c = r.in(0, NUM_OUT_CHANNELS - 1);
            const unsigned flags = static_cast<unsigned>(r.in(0, 255));
            // ref already holds this pass's outputs, so the speed limit starts from them. Had the
            // call altered the mixer's state, the next pass would show it.
            const s16 limited = MIXER_GetChannel(static_cast<u8>(c), static_cast<LimitMask>(flags));
            ASSERT_EQ(limited, ref_limit(ref, c, flags)) << "channel " << c << " flags " << flags << ", " << where;
            Mixer preview = {};
            random_mixer(r, preview);
            std::array<s16, NUM_SOURCES + 1> mine = ref.raw;
            std::array<s16, NUM_SOURCES + 1> theirs = ref.raw;
            // Both work on copies, so the preview leaves no trace in the running state. Without an
            // old value a delay lets its target through.
            MIXER_ApplyMixer(&preview, mine.data(), nullptr);
            ref_mixer(preview, theirs.data(), nullptr);
            ASSERT_EQ(mine, theirs) << "preview, " << where;
        }
    }
}
