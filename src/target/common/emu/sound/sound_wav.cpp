/* The WAV sound output: the tone changes, stamped with the handset clock,
   wait in a ring until the main loop renders the time up to each of them. */
#include "target/common/emu/sound/sound_wav.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "misc.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/sound/tone.h"
#include "target/common/emu/sound/wav_file.h"

namespace {

constexpr int PATH_SHOWN = 96;
/* Tone changes waiting for the main loop: a note lasts 10 ms at least, so
   this holds several seconds of a main loop that does not come by. */
constexpr u32 RING = 1024;
constexpr u32 RENDER_FRAMES = 1024;

struct ToneChange {
    u32 ms;
    u16 freq;
    u8 volume;
};

struct Output {
    bool open;
    bool lost;            /* the ring was full: changes were lost */
    WavFile wav;
    ToneVoice voice;
    u32 origin_ms;        /* the handset time of the file's first sample */
    u16 freq;             /* what sounds after the changes rendered so far */
    u8 volume;
    ToneChange ring[RING];
    std::atomic<u32> head; /* written by tone() */
    std::atomic<u32> tail; /* written by the main loop */
    EscapedText<PATH_SHOWN> path;
};
Output out;
s16 samples[RENDER_FRAMES];
bool exit_registered;

void report_failure(void)
{
    tfp_fprintf(stderr, "Sound file %s: could not write (%s); the file is cut short\n", out.path.text, strerror(errno));
}

/* Renders the sound as it is up to sample frame to. */
void render_to(u64 to)
{
    while (out.wav.frames < to && !out.wav.failed) {
        const u64 left = to - out.wav.frames;
        const u32 n = left < RENDER_FRAMES ? static_cast<u32>(left) : RENDER_FRAMES;
        TONE_Render(&out.voice, out.freq, out.volume, samples, n);
        if (!WAV_Append(&out.wav, samples, n))
            report_failure();
    }
}

u64 frame_at(u32 ms)
{
    const s32 since = static_cast<s32>(ms - out.origin_ms);
    return since > 0 ? static_cast<u64>(since) * SOUNDWAV_RATE / 1000u : 0;
}

/* From the tick or the main loop (never both at once). */
void tone(u32 ms, u16 freq, u8 volume)
{
    const u32 head = out.head.load(std::memory_order_relaxed);
    if (head - out.tail.load(std::memory_order_acquire) >= RING) {
        out.lost = true;
        return;
    }
    out.ring[head % RING] = {ms, freq, volume};
    out.head.store(head + 1, std::memory_order_release);
}

/* Every change that came is rendered up to its time. */
void service(u32)
{
    if (!out.open)
        return;
    u32 tail = out.tail.load(std::memory_order_relaxed);
    const u32 head = out.head.load(std::memory_order_acquire);
    if (tail == head)
        return;
    for (; tail != head; tail++) {
        const ToneChange change = out.ring[tail % RING];
        render_to(frame_at(change.ms));
        out.freq = change.freq;
        out.volume = change.volume;
    }
    out.tail.store(tail, std::memory_order_release);
    if (!WAV_Sync(&out.wav) && !out.wav.failed)
        report_failure();
}

/* The file ends with the last sound faded out: one that still plays is
   cut at now. */
void close(u32 now)
{
    if (!out.open)
        return;
    service(now);
    if (out.freq && out.volume)
        render_to(frame_at(now));
    out.freq = 0;
    out.volume = 0;
    render_to(out.wav.frames + TONE_FadeFrames(&out.voice));
    out.open = false;
    if (!WAV_Close(&out.wav) && !out.wav.failed)
        report_failure();
    if (out.lost)
        tfp_fprintf(stderr, "Sound file %s: the program fell behind; some notes are missing\n", out.path.text);
}

const SoundOutput WAV_OUTPUT = {tone, service, close};

void close_at_exit(void)
{
    SOUND_CloseOutput();
}

} // namespace

int SOUNDWAV_Open(const char *path, char *message, int len)
{
    const EscapedText<PATH_SHOWN> shown = MISC_Escaped<PATH_SHOWN>(path);
    WavFile wav;
    if (!WAV_Create(&wav, path, SOUNDWAV_RATE)) {
        tfp_snprintf(message, len, "Sound file %s: %s; going on without sound", shown.text, strerror(errno));
        return 0;
    }
    SOUND_SetOutput(nullptr);
    out.wav = wav;
    out.path = shown;
    out.open = true;
    out.lost = false;
    out.freq = 0;
    out.volume = 0;
    out.head = 0;
    out.tail = 0;
    out.origin_ms = CLOCK_getms();
    TONE_Init(&out.voice, SOUNDWAV_RATE);
    if (!exit_registered) {
        atexit(close_at_exit);
        exit_registered = true;
    }
    SOUND_SetOutput(&WAV_OUTPUT);
    return 1;
}
