/* The live sound output: the tone asked for now is one atomic word that
   the audio callback renders from; the main loop pauses the device once
   the tone has faded out and closes it after a quiet spell. */
#include "target/common/emu/sound/sound_live.h"

#include <SDL.h>
#include <atomic>

#include "target.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/sdl_setup.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/sound/tone.h"

namespace {

constexpr int WANTED_RATE = 48000;
constexpr u16 BUFFER_FRAMES = 256;  /* about 5 ms a callback */

struct Live {
    SDL_AudioDeviceID device;
    bool paused;
    bool broken;          /* the device could not be opened again */
    u32 quiet_since;
    ToneVoice voice;      /* the callback's own */
    /* the tone asked for: frequency in the low 16 bits, volume above */
    std::atomic<u32> wanted;
    /* set by the callback once it rendered silence, cleared at an unpause */
    std::atomic<bool> quiet;
};
Live live;
static_assert(std::atomic<u32>::is_always_lock_free, "the tone word is set from the tick");

void callback(void *, Uint8 *stream, int len)
{
    const u32 wanted = live.wanted.load(std::memory_order_acquire);
    const u32 frames = static_cast<u32>(len) / sizeof(s16);
    const int sounding = TONE_Render(&live.voice, static_cast<u16>(wanted & 0xFFFF), static_cast<u8>(wanted >> 16),
                                     reinterpret_cast<s16 *>(stream), frames);
    if (!sounding && !wanted)
        live.quiet.store(true, std::memory_order_release);
}

int open_device(char *message, int len)
{
    SDL_AudioSpec want = {};
    want.freq = WANTED_RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = BUFFER_FRAMES;
    want.callback = callback;
    SDL_AudioSpec got;
    SdlThreadGuard guard;
    SdlStderrMuted muted;
    live.device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!live.device) {
        tfp_snprintf(message, len, "Sound: no sound device (%s); going on without sound", SDL_GetError());
        return 0;
    }
    TONE_Init(&live.voice, static_cast<u32>(got.freq));
    live.paused = true;
    live.quiet = true;
    return 1;
}

void close_device(void)
{
    if (live.device)
        SDL_CloseAudioDevice(live.device);
    live.device = 0;
}

/* From the tick or the main loop: what the callback renders from now on. */
void tone(u32, u16 freq, u8 volume)
{
    live.wanted.store(freq && volume ? static_cast<u32>(freq) | static_cast<u32>(volume) << 16 : 0,
                      std::memory_order_release);
}

void service(u32 now)
{
    if (live.broken)
        return;
    if (live.wanted.load(std::memory_order_acquire)) {
        if (!live.device) {
            char message[SOUNDLIVE_MESSAGE_LEN];
            if (!open_device(message, sizeof message)) {
                live.broken = true;
                tfp_fprintf(stderr, "%s\n", message);
                return;
            }
        }
        if (live.paused) {
            live.quiet.store(false, std::memory_order_release);
            SDL_PauseAudioDevice(live.device, 0);
            live.paused = false;
        }
        live.quiet_since = now;
        return;
    }
    if (!live.device)
        return;
    if (!live.paused && live.quiet.load(std::memory_order_acquire)) {
        SDL_PauseAudioDevice(live.device, 1);
        live.paused = true;
        live.quiet_since = now;
    }
    if (live.paused && now - live.quiet_since >= SOUNDLIVE_IDLE_CLOSE_MS)
        close_device();
}

void close(u32)
{
    close_device();
    SDLSETUP_Quit(SDL_INIT_AUDIO);
}

const SoundOutput LIVE_OUTPUT = {tone, service, close};

} // namespace

int SOUNDLIVE_Open(char *message, int len)
{
    char reason[SOUNDLIVE_MESSAGE_LEN];
    if (!SDLSETUP_Init(SDL_INIT_AUDIO, reason, sizeof reason)) {
        tfp_snprintf(message, len, "Sound: no sound system (%s); going on without sound", reason);
        return 0;
    }
    SOUND_SetOutput(nullptr);
    live.broken = false;
    live.wanted = 0;
    if (!open_device(message, len)) {
        SDLSETUP_Quit(SDL_INIT_AUDIO);
        return 0;
    }
    live.quiet_since = CLOCK_getms();
    SOUND_SetOutput(&LIVE_OUTPUT);
    return 1;
}

int SOUNDLIVE_DeviceOpen(void)
{
    return live.device != 0;
}

int SOUNDLIVE_Running(void)
{
    return live.device != 0 && !live.paused;
}
