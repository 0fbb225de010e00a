/* The cost of one second of the buzzer's sound: a tune's notes rendered in
   the sound card's 5 ms buffers (48 kHz) and in the file's blocks
   (44.1 kHz), and a second of silence, which should cost next to nothing.
   One iteration is one second of sound. */
#include <benchmark/benchmark.h>

#include <array>

#include "target/common/emu/sound/tone.h"

namespace {

constexpr u16 NOTES[] = {523, 659, 784, 1047, 7902};

void render_second(benchmark::State &state, u32 rate, u32 block, bool silent)
{
    ToneVoice voice;
    TONE_Init(&voice, rate);
    std::array<s16, 1024> out;
    for (auto _ : state) {
        for (u32 done = 0, note = 0; done < rate; done += block, note++) {
            const u16 freq = silent ? 0 : NOTES[(note / 16) % std::size(NOTES)];
            TONE_Render(&voice, freq, 100, out.data(), block);
        }
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_ToneSecondCard(benchmark::State &state) { render_second(state, 48000, 256, false); }
void BM_ToneSecondFile(benchmark::State &state) { render_second(state, 44100, 1024, false); }
void BM_SilenceSecondFile(benchmark::State &state) { render_second(state, 44100, 1024, true); }

BENCHMARK(BM_ToneSecondCard);
BENCHMARK(BM_ToneSecondFile);
BENCHMARK(BM_SilenceSecondFile);

} // namespace
