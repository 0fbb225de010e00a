/* The cost of one mixer pass over a full model: 88 mixers over every mux
   and curve type, smoothed 13-point curves, swash 120, limits with scale,
   subtrim and speed. The 5 ms slot allows 5000 us; the aim is 5 us. Beside
   it the floor: 88 bare smoothed curves with scale, offset and clamp. */
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>

#include "config/model.h"
#include "config/tx.h"
#include "mixer.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

void set_points(Curve &curve, int seed)
{
    for (int p = 0; p < MAX_POINTS; p++)
        curve.points[p] = static_cast<s8>(((p * 17 + seed * 5) % 201) - 100);
}

void build_full_model()
{
    memset(&Model, 0, sizeof Model);
    Transmitter.mode = MODE_2;
    Model.swash_type = SWASH_TYPE_120;
    Model.swashmix[0] = Model.swashmix[1] = Model.swashmix[2] = 60;
    for (int ch = 0; ch < 3; ch++)
        Model.templates[ch] = static_cast<u8>(MIXERTEMPLATE_CYC1 + ch);
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        Limit &l = Model.limits[ch];
        l.flags = (ch & 1) ? CH_REVERSE : 0;
        l.max = 120;
        l.min = 110;
        l.servoscale = 90;
        l.servoscale_neg = 80;
        l.subtrim = static_cast<s16>(ch * 10 - 50);
        l.speed = static_cast<u8>(50 + ch * 15);
        l.safetysw = ch == 3 ? INP_FMOD2 : 0;
        l.safetyval = -100;
    }
    for (int t = 0; t < 4; t++) {
        Trim &trim = Model.trims[t];
        trim.src = static_cast<u8>(t + 1);
        trim.pos = static_cast<u8>(2 * t + 2);
        trim.neg = static_cast<u8>(2 * t + 1);
        trim.step = 10;
        trim.value[0] = static_cast<s8>(5 * t - 8);
    }
    /* virtual channels first, then the outputs that read them; four mixers each */
    int i = 0;
    for (int order = 0; order < NUM_CHANNELS; order++) {
        const int dest = (order + NUM_OUT_CHANNELS) % NUM_CHANNELS;
        for (int k = 0; k < 4; k++, i++) {
            Mixer &m = Model.mixers[i];
            m.dest = static_cast<u8>(dest);
            m.src = dest < NUM_OUT_CHANNELS && k == 1 ? static_cast<u8>(33 + (dest % NUM_VIRT_CHANNELS))
                                                     : static_cast<u8>(1 + (i % NUM_INPUTS));
            if (i % 7 == 0)
                m.src |= 0x80;
            m.sw = k == 3 ? static_cast<u8>(INP_GEAR0 + (i & 1)) : 0;
            m.scalar = static_cast<s8>(60 + i % 50);
            m.offset = static_cast<s8>(i % 11 - 5);
            m.flags = static_cast<u8>((k == 0 ? MUX_REPLACE : 1 + (i % (MUX_LAST - 1))) | MIXER_APPLY_TRIM);
            /* every other mixer a smoothed 13-point curve, the rest all types */
            const u32 type = (i & 1) ? (CURVE_13POINT | CURVE_SMOOTH) : (i / 2) % CURVE_LAST;
            m.curve.type = static_cast<CurveType>(type);
            set_points(m.curve, i);
            if ((type & CURVE_TYPE_MASK) == CURVE_EXPO) {
                m.curve.points[0] = 40;
                m.curve.points[1] = -30;
            }
        }
    }
    static_assert(NUM_CHANNELS * 4 == NUM_MIXERS, "a full list");
    MIXER_Init();
}

void BM_MixerPassFullModel(benchmark::State &state)
{
    build_full_model();
    int step = 0;
    for (auto _ : state) {
        /* the sticks keep moving, so the speed limits keep working */
        Gui.aileron = step % 11;
        Gui.elevator = (step + 3) % 11;
        Gui.throttle = (step + 5) % 11;
        Gui.rudder = (step + 7) % 11;
        step++;
        MIXER_CalcChannels();
        benchmark::DoNotOptimize(Channels[0]);
    }
    memset(&Model, 0, sizeof Model);
    MIXER_Init();
}
BENCHMARK(BM_MixerPassFullModel)->Unit(benchmark::kMicrosecond);

/* What a pass cannot do without: 88 smoothed 13-point curves, tangents
   worked out beforehand, each value scaled, offset and clamped. The full
   pass is measured against it. */
void BM_MixerPassFloor(benchmark::State &state)
{
    std::array<CurveCache, NUM_MIXERS> caches;
    for (int i = 0; i < NUM_MIXERS; i++) {
        Curve curve = {};
        curve.type = static_cast<CurveType>(CURVE_13POINT | CURVE_SMOOTH);
        set_points(curve, i);
        CURVE_FillCache(&curve, &caches[i]);
    }
    std::array<s16, NUM_INPUTS> in;
    std::array<s16, NUM_CHANNELS> out = {};
    int step = 0;
    for (auto _ : state) {
        for (int j = 0; j < NUM_INPUTS; j++)
            in[j] = static_cast<s16>(((step + j) % 11) * 2000 - 10000);
        step++;
        benchmark::DoNotOptimize(in.data());
        for (int i = 0; i < NUM_MIXERS; i++) {
            s32 v = CURVE_EvaluateSmooth(in[i % NUM_INPUTS], &caches[i]);
            v = v * (60 + i % 50) / 100 + (i % 11 - 5) * 100;
            out[i % NUM_CHANNELS] = static_cast<s16>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MixerPassFloor)->Unit(benchmark::kMicrosecond);

} // namespace
