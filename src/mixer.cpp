/* The channel computation: every 5 ms the inputs pass through the model's
   mixers, the swash mixing and the channel limits into the output channels. */
#include "mixer.h"

#include <array>

#include "buttons.h"
#include "config/model.h"
#include "config/sources.h"
#include "config/tx.h"
#include "inputs.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

volatile s16 Channels[NUM_OUT_CHANNELS];

namespace {

constexpr u32 TRIM_BEEP_GAP_MS = 150;
constexpr u16 TRIM_BEEP_MS = 100;

/* The value of every source number; the channel entries carry over from
   one pass to the next. */
volatile s16 raw[NUM_SOURCES + 1];

/* The tangents of each mixer's smoothed curve, by list position, beside the
   model record so that its layout and CRC stay as they are. */
std::array<CurveCache, NUM_MIXERS> curve_caches;

/* The trims of one pass: which trim acts on each source number (-1: none),
   found once instead of by every mixer and limit, and the trims' values. */
struct PassTrims {
    std::array<s8, SOURCE_MASK + 1> by_source;
    std::array<s32, NUM_TRIMS> value;
};

buttonAction_t trim_action;
u32 last_trim_beep;
u16 last_trim_freq;

s32 clamp16(s32 v)
{
    return v < -32768 ? -32768 : v > 32767 ? 32767 : v;
}

s32 abs32(s32 v)
{
    return v < 0 ? -v : v;
}

/* A switch source is on when its value, negated for bit 7, is above zero;
   source 0 is always on. */
bool switch_on(volatile s16 *values, u8 sw)
{
    const u8 n = sw & SOURCE_MASK;
    if (n == 0)
        return true;
    const s32 v = values[n];
    return ((sw & SOURCE_INVERTED) ? -v : v) > 0;
}

int ppm_mode(void)
{
    return Model.num_ppmin >> PPMIN_MODE_SHIFT;
}

bool trainer_on(void)
{
    return Model.train_sw != 0 && switch_on(raw, Model.train_sw);
}

/* The first trainer channel mapped onto target, or -1. */
int ppm_channel_for(int target)
{
    for (int j = 0; j < MAX_PPM_IN_CHANNELS; j++)
        if (Model.ppm_map[j] == target)
            return j;
    return -1;
}

/* The first trim acting on src, or -1. */
int trim_for(u8 src)
{
    for (int i = 0; i < NUM_TRIMS; i++)
        if (Model.trims[i].src && MIXER_MapChannel(Model.trims[i].src) == src)
            return i;
    return -1;
}

s32 get_trim(u8 src)
{
    const int i = trim_for(src);
    return i < 0 ? 0 : MIXER_GetTrimValue(i);
}

/* A trim's value depends only on the positions of its switch, inputs that
   the pass reads before the mixers (any other source selects the first
   value), so it stays the same through the pass. */
void find_pass_trims(PassTrims *trims)
{
    trims->by_source.fill(-1);
    for (int i = NUM_TRIMS - 1; i >= 0; i--) {
        const Trim &trim = Model.trims[i];
        const u8 src = MIXER_MapChannel(trim.src);
        if (!trim.src || src > SOURCE_MASK)
            continue;
        trims->by_source[src] = static_cast<s8>(i);
        trims->value[i] = MIXER_GetTrimValue(i);
    }
}

s32 pass_trim(const PassTrims &trims, u8 src)
{
    const int i = trims.by_source[src & SOURCE_MASK];
    return i < 0 ? 0 : trims.value[i];
}

s16 read_input(u8 i)
{
    return CHAN_ReadInput(MIXER_MapChannel(i));
}

/* The inputs that no trainer channel may replace are read first, so that
   a trainer switch among them counts as it stands in this pass. */
void read_inputs(void)
{
    const bool train2 = ppm_mode() == PPM_IN_TRAIN2;
    for (u8 i = 1; i <= NUM_INPUTS; i++)
        if (!train2 || ppm_channel_for(i) < 0)
            raw[i] = read_input(i);
    if (train2) {
        const bool on = trainer_on();
        for (u8 i = 1; i <= NUM_INPUTS; i++) {
            const int j = ppm_channel_for(i);
            if (j < 0)
                continue;
            if (!on)
                raw[i] = read_input(i);
            else if (ppmSync)
                raw[i] = ppmChannels[j];
        }
    }
    if (ppm_mode() == PPM_IN_SOURCE && ppmSync) {
        int count = Model.num_ppmin & PPMIN_COUNT_MASK;
        if (count > MAX_PPM_IN_CHANNELS)
            count = MAX_PPM_IN_CHANNELS;
        for (int j = 0; j < count; j++)
            raw[FIRST_PPM_SOURCE + j] = ppmChannels[j];
    }
}

bool mixer_active(const Mixer *mixer, volatile s16 *values)
{
    return (mixer->src & SOURCE_MASK) != 0 && mixer->dest < NUM_CHANNELS && switch_on(values, mixer->sw);
}

/* The mixer's source value, negated for bit 7, that enters the curve. */
s16 mixer_input(const Mixer *mixer, volatile s16 *values)
{
    const s32 v = values[mixer->src & SOURCE_MASK];
    return static_cast<s16>((mixer->src & SOURCE_INVERTED) ? -v : v);
}

/* What follows the curve: scale and offset, the mux with the destination,
   the source's trim (when the mixer takes it) and the clamp. */
void finish_mixer(const Mixer *mixer, volatile s16 *values, const s16 *orig_value, s32 value, s32 trim)
{
    const int d = FIRST_CHANNEL_SOURCE + mixer->dest;
    value = value * mixer->scalar / 100 + mixer->offset * 100;
    const s32 r = values[d];
    switch (mixer->flags & MIXER_MUX_MASK) {
    case MUX_MULTIPLY:
        value = r * value / CHANNEL_FULL_SCALE;
        break;
    case MUX_ADD:
        value = r + value;
        break;
    case MUX_MAX:
        value = value > r ? value : r;
        break;
    case MUX_MIN:
        value = value < r ? value : r;
        break;
    case MUX_DELAY: {
        /* value is a slew time: p % moves full travel in about p / 10 s */
        const s32 p = static_cast<s16>(value) / 100;
        if (p == 0 || !orig_value) {
            value = r;
            break;
        }
        const s32 rate = 50000 / (abs32(p) * 50);
        const s32 o = *orig_value;
        if (r - o > rate)
            value = o + rate;
        else if (r - o < -rate)
            value = o - rate;
        else
            value = r;
        break;
    }
    default:
        /* MUX_REPLACE and the unused numbers */
        break;
    }
    if (mixer->flags & MIXER_APPLY_TRIM)
        value += (mixer->src & SOURCE_INVERTED) ? -trim : trim;
    values[d] = static_cast<s16>(clamp16(value));
}

/* The list as MIXER_ApplyMixer would run it, with each smoothed curve's
   tangents from its cache and the trims found once for the pass. */
void apply_mixers(const PassTrims &trims)
{
    s16 orig_value[NUM_CHANNELS];
    for (int i = 0; i < NUM_CHANNELS; i++)
        orig_value[i] = raw[FIRST_CHANNEL_SOURCE + i];
    for (int i = 0; i < NUM_MIXERS; i++) {
        const Mixer *mixer = &Model.mixers[i];
        if ((mixer->src & SOURCE_MASK) == 0)
            break;
        if (!mixer_active(mixer, raw))
            continue;
        const s16 value = CURVE_EvaluateCached(mixer_input(mixer, raw), &mixer->curve, &curve_caches[i]);
        const s32 trim = (mixer->flags & MIXER_APPLY_TRIM) ? pass_trim(trims, mixer->src) : 0;
        finish_mixer(mixer, raw, &orig_value[mixer->dest], value, trim);
    }
}

void apply_cyclic(void)
{
    for (int c = 0; c < NUM_OUT_CHANNELS; c++) {
        const u8 tmpl = Model.templates[c];
        if (tmpl >= MIXERTEMPLATE_CYC1 && tmpl <= MIXERTEMPLATE_CYC3)
            raw[FIRST_CHANNEL_SOURCE + c] = MIXER_CreateCyclicOutput(raw, tmpl - MIXERTEMPLATE_CYC1 + 1);
    }
}

/* The limit stage from step 3 on: value is the channel with its own trim. */
s16 limit_stage(u8 channel, const Limit *limit, s32 value, volatile s16 *_raw, volatile s16 *_Channels,
                enum LimitMask flags)
{
    if (channel >= NUM_OUT_CHANNELS)
        return static_cast<s16>(clamp16(value));
    bool safety = false;
    if ((flags & APPLY_SAFETY) && (limit->safetysw & SOURCE_MASK) && switch_on(_raw, limit->safetysw)) {
        value = limit->safetyval * 100;
        safety = true;
    }
    if (flags & APPLY_SCALAR) {
        if (value < 0 && limit->servoscale_neg)
            value = value * limit->servoscale_neg / 100;
        else
            value = value * limit->servoscale / 100;
    }
    if ((flags & APPLY_REVERSE) && (limit->flags & CH_REVERSE))
        value = -value;
    if (flags & APPLY_SUBTRIM)
        value += limit->subtrim * 10;
    if (!safety && _Channels && (flags & APPLY_SPEED) && limit->speed) {
        /* speed 60 moves 500 per pass: full travel in 200 ms */
        const s32 rate = ((limit->speed * CHANNEL_FULL_SCALE / 60) * 5) / 100;
        const s32 o = _Channels[channel];
        if (value - o > rate)
            value = o + rate;
        else if (value - o < -rate)
            value = o - rate;
    }
    if (flags & APPLY_LIMITS) {
        if (value > limit->max * 100)
            value = limit->max * 100;
        else if (value < -limit->min * 100)
            value = -limit->min * 100;
    } else {
        value = clamp16(value);
    }
    return static_cast<s16>(value);
}

void apply_limits(const PassTrims &trims)
{
    const bool replaced = ppm_mode() == PPM_IN_TRAIN1 && trainer_on();
    for (u8 c = 0; c < NUM_OUT_CHANNELS; c++) {
        const int j = replaced ? ppm_channel_for(c) : -1;
        if (j < 0) {
            const u8 src = FIRST_CHANNEL_SOURCE + c;
            const s32 value = raw[src] + pass_trim(trims, src);
            Channels[c] = limit_stage(c, &Model.limits[c], value, raw, Channels, APPLY_ALL);
        } else if (ppmSync) {
            Channels[c] = ppmChannels[j];
        }
    }
}

/* At most one trim beep per 150 ms; a long-press step sounds the trim's
   position, a single step whether it moved away from or toward the centre. */
void trim_beep(s32 counts, s32 value)
{
    const u32 now = CLOCK_getms();
    if (now - last_trim_beep <= TRIM_BEEP_GAP_MS)
        return;
    last_trim_beep = now;
    u16 freq;
    if (abs32(counts) > 8) {
        freq = static_cast<u16>(1000 + 10 * abs32(value));
    } else {
        const s32 away = value < 0 ? -counts : counts;
        freq = away < 0 ? 1000 : 1300;
    }
    last_trim_freq = freq;
    SOUND_SetFrequency(freq, static_cast<u8>(Transmitter.volume * 10));
    SOUND_StartWithoutVibrating(TRIM_BEEP_MS, nullptr);
}

void update_switch_trim(const Trim *trim, s8 *value, bool is_neg, u8 flags)
{
    if (flags & BUTTON_LONGPRESS)
        return;
    const bool press = flags & BUTTON_PRESS;
    switch (trim->step) {
    case TRIM_MOMENTARY:
        *value = press ? 100 : -100;
        break;
    case TRIM_ONOFF:
        if (press)
            *value = is_neg ? -100 : 100;
        break;
    case TRIM_TOGGLE:
        if (press)
            *value = *value == -100 ? 100 : -100;
        break;
    default:
        break;
    }
}

bool button_in(u32 buttons, u8 button)
{
    return button != BUT_NONE && button < BUT_LAST && (buttons & BUTTON_MASK(button));
}

} // namespace

void MIXER_Init(void)
{
    for (auto &c : Channels)
        c = 0;
    for (auto &r : raw)
        r = 0;
}

void MIXER_CalcChannels(void)
{
    read_inputs();
    PassTrims trims;
    find_pass_trims(&trims);
    apply_mixers(trims);
    apply_cyclic();
    apply_limits(trims);
}

volatile s16 *MIXER_GetInputs(void)
{
    return raw;
}

s16 MIXER_GetChannel(u8 channel, enum LimitMask flags)
{
    if (channel < NUM_OUT_CHANNELS)
        return MIXER_ApplyLimits(channel, &Model.limits[channel], raw, Channels, flags);
    if (FIRST_CHANNEL_SOURCE + channel <= NUM_SOURCES)
        return raw[FIRST_CHANNEL_SOURCE + channel];
    return 0;
}

int MIXER_GetCachedInputs(s16 *cache, u8 threshold)
{
    int changed = 0;
    for (int i = 1; i <= NUM_INPUTS; i++) {
        const s16 v = raw[i];
        if (abs32(v - cache[i]) > threshold) {
            cache[i] = v;
            changed = 1;
        }
    }
    return changed;
}

void MIXER_ApplyMixer(struct Mixer *mixer, volatile s16 *raw, s16 *orig_value)
{
    if (!mixer_active(mixer, raw))
        return;
    const s16 value = CURVE_Evaluate(mixer_input(mixer, raw), &mixer->curve);
    const s32 trim = (mixer->flags & MIXER_APPLY_TRIM) ? get_trim(mixer->src & SOURCE_MASK) : 0;
    finish_mixer(mixer, raw, orig_value, value, trim);
}

/* Cyclic output n (1-3) of the swash plate from virtual channels 1-3
   (aileron, elevator, collective); the sums saturate at the 16-bit range. */
s16 MIXER_CreateCyclicOutput(volatile s16 *raw, int n)
{
    if (n < 1 || n > 3)
        return 0;
    if (Model.swash_type == SWASH_TYPE_NONE)
        return raw[FIRST_VIRTUAL_SOURCE - 1 + n];
    s16 ail = raw[FIRST_VIRTUAL_SOURCE];
    s16 ele = raw[FIRST_VIRTUAL_SOURCE + 1];
    s16 col = raw[FIRST_VIRTUAL_SOURCE + 2];
    if (Model.swash_invert & 1)
        ele = static_cast<s16>(-ele);
    if (Model.swash_invert & 2)
        ail = static_cast<s16>(-ail);
    if (Model.swash_invert & 4)
        col = static_cast<s16>(-col);
    ail = static_cast<s16>(ail * Model.swashmix[0] / 100);
    ele = static_cast<s16>(ele * Model.swashmix[1] / 100);
    col = static_cast<s16>(col * Model.swashmix[2] / 100);
    s32 out[3];
    switch (Model.swash_type) {
    case SWASH_TYPE_120:
        out[0] = col - ele;
        out[1] = col + ele / 2 + ail;
        out[2] = col + ele / 2 - ail;
        break;
    case SWASH_TYPE_120X:
        out[0] = col - ail;
        out[1] = col + ail / 2 + ele;
        out[2] = col + ail / 2 - ele;
        break;
    case SWASH_TYPE_140:
        out[0] = col - ele;
        out[1] = col + ele + ail;
        out[2] = col + ele - ail;
        break;
    case SWASH_TYPE_90:
        out[0] = col - ele;
        out[1] = col + ail;
        out[2] = col - ail;
        break;
    default:
        /* an unknown type mixes nothing, as none */
        return raw[FIRST_VIRTUAL_SOURCE - 1 + n];
    }
    return static_cast<s16>(clamp16(out[n - 1]));
}

s16 MIXER_ApplyLimits(u8 channel, struct Limit *limit, volatile s16 *_raw, volatile s16 *_Channels,
                      enum LimitMask flags)
{
    const s32 value = _raw[FIRST_CHANNEL_SOURCE + channel] + get_trim(static_cast<u8>(FIRST_CHANNEL_SOURCE + channel));
    return limit_stage(channel, limit, value, _raw, _Channels, flags);
}

struct Mixer *MIXER_GetAllMixers(void)
{
    return Model.mixers;
}

struct Trim *MIXER_GetAllTrims(void)
{
    return Model.trims;
}

/* A trim switch is read over its own positions only, never past the sources. */
s8 *MIXER_GetTrim(u8 i)
{
    Trim *trim = &Model.trims[i];
    if (trim->sw == 0)
        return &trim->value[0];
    /* from sw to the switch's last position; a source that is no switch is one */
    int positions = INPUT_NumSwitchPos(trim->sw) - INPUT_SwitchPos(trim->sw);
    if (INPUT_SwitchPos(trim->sw) < 0)
        positions = 1;
    if (positions > 3)
        positions = 3;
    for (int j = 0; j < positions && trim->sw + j <= NUM_SOURCES; j++)
        if (raw[trim->sw + j] > 0)
            return &trim->value[j];
    return &trim->value[0];
}

s32 MIXER_GetTrimValue(int i)
{
    const s32 v = *MIXER_GetTrim(static_cast<u8>(i));
    const u8 step = Model.trims[i].step;
    if (step >= 10)
        return v * 100;
    return v * step * 10;
}

u8 MIXER_SourceHasTrim(u8 src)
{
    return trim_for(src) >= 0;
}

void MIXER_RegisterTrimButtons(void)
{
    BUTTON_UnregisterCallback(&trim_action);
    u32 mask = 0;
    for (const Trim &trim : Model.trims) {
        for (const u8 button : {trim.pos, trim.neg})
            if (button != BUT_NONE && button < BUT_LAST)
                mask |= BUTTON_MASK(button);
    }
    BUTTON_RegisterCallback(&trim_action, mask, BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS,
                            MIXER_UpdateTrim, nullptr);
}

u8 MIXER_UpdateTrim(u32 buttons, u8 flags, void *data)
{
    (void)data;
    const s32 base = (flags & BUTTON_LONGPRESS) ? 9 : 1;
    for (u8 i = 0; i < NUM_TRIMS; i++) {
        const Trim *trim = &Model.trims[i];
        const bool is_neg = button_in(buttons, trim->neg);
        if (!is_neg && !button_in(buttons, trim->pos))
            continue;
        s8 *value = MIXER_GetTrim(i);
        if (trim->step > 190) {
            update_switch_trim(trim, value, is_neg, flags);
            continue;
        }
        if (flags & BUTTON_RELEASE)
            continue;
        s32 counts;
        if (trim->step >= 100)
            counts = trim->step - 90;
        else if (trim->step > 10)
            counts = trim->step * base / 10;
        else
            counts = base;
        if (is_neg)
            counts = -counts;
        const s32 v = *value;
        const s32 t = v + counts;
        bool stop = true;  /* at the centre or an end: the repeat stops here */
        if ((v > 0 && t <= 0) || (v < 0 && t >= 0))
            *value = 0;
        else if (t > 100)
            *value = 100;
        else if (t < -100)
            *value = -100;
        else {
            *value = static_cast<s8>(t);
            stop = false;
        }
        if (stop && (flags & BUTTON_LONGPRESS))
            BUTTON_InterruptLongPress();
        trim_beep(counts, *value);
    }
    return 1;
}

u16 MIXER_GetTrimBeepFreq(void)
{
    return last_trim_freq;
}

u8 MIXER_MapChannel(u8 channel)
{
    switch (Transmitter.mode) {
    case MODE_2:
        return channel == 2 ? 3 : channel == 3 ? 2 : channel;
    case MODE_3:
        return channel == 1 ? 4 : channel == 4 ? 1 : channel;
    case MODE_4:
        switch (channel) {
        case 1: return 4;
        case 4: return 1;
        case 2: return 3;
        case 3: return 2;
        default: return channel;
        }
    default:
        return channel;
    }
}
