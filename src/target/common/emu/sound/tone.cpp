/* The buzzer's tone: a square wave whose edges are smoothed by a two-sample
   polynomial step (no aliasing whistle at high notes), with slid amplitude. */
#include "target/common/emu/sound/tone.h"

#include <cstring>

namespace {

constexpr u8 FULL_VOLUME = 100;

/* The correction of an ideal step at phase t for a wave advancing dt per
   sample: it spreads the step over the sample before and after it. */
float step_correction(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float square(float phase, float dt)
{
    float half = phase + 0.5f;
    if (half >= 1.0f)
        half -= 1.0f;
    const float s = phase < 0.5f ? 1.0f : -1.0f;
    return s + step_correction(phase, dt) - step_correction(half, dt);
}

} // namespace

void TONE_Init(ToneVoice *voice, u32 rate)
{
    voice->rate = rate ? rate : 1;
    voice->phase = 0.0f;
    voice->gain = 0.0f;
    voice->freq = 0;
    const u32 fade = TONE_FadeFrames(voice);
    voice->step = 1.0f / static_cast<float>(fade ? fade : 1);
}

u32 TONE_FadeFrames(const ToneVoice *voice)
{
    return static_cast<u32>(static_cast<u64>(voice->rate) * TONE_FADE_US / 1000000u);
}

int TONE_Render(ToneVoice *voice, u16 freq, u8 volume, s16 *out, u32 frames)
{
    const u8 vol = volume > FULL_VOLUME ? FULL_VOLUME : volume;
    const float target = freq ? static_cast<float>(vol) / FULL_VOLUME : 0.0f;
    if (target == 0.0f && voice->gain == 0.0f) {
        /* silence: the next note starts its wave afresh */
        memset(out, 0, frames * sizeof *out);
        voice->phase = 0.0f;
        voice->freq = 0;
        return 0;
    }
    if (freq)
        voice->freq = freq;
    const float dt = static_cast<float>(voice->freq) / static_cast<float>(voice->rate);
    float phase = voice->phase;
    float gain = voice->gain;
    const float step = voice->step;
    for (u32 i = 0; i < frames; i++) {
        if (gain < target)
            gain = gain + step < target ? gain + step : target;
        else if (gain > target)
            gain = gain - step > target ? gain - step : target;
        out[i] = static_cast<s16>(square(phase, dt) * gain * TONE_PEAK);
        phase += dt;
        if (phase >= 1.0f)
            phase -= 1.0f;
    }
    voice->phase = phase;
    voice->gain = gain;
    return gain > 0.0f;
}
