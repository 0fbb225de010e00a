/* The desktop sound driver: each tone is announced on standard output as
   "beep", timed on the handset clock note by note by the tick, and handed
   to the sound output (sound card or file) when there is one. */
#include "target/common/emu/sound/sound.h"

#include <csignal>
#include <cstring>
#include <strings.h>

#include "target.h"

namespace {

constexpr char WAV_SUFFIX[] = ".wav";

/* The driver's state, written by the main loop with the tick held off and
   by the tick. */
struct Driver {
    u16 freq;
    u8 volume;
    bool playing;       /* a note sounds until note_end */
    bool vibrating;
    bool asking;        /* the tick is asking for the next note */
    u32 note_end;
    u16 (*next_note)(void);
    /* what the output was last told */
    u16 told_freq;
    u8 told_volume;
};
volatile Driver driver;
const SoundOutput *volatile output;

bool reached(u32 now, u32 deadline)
{
    return static_cast<s32>(now - deadline) >= 0;
}

/* Keeps the tick out while the main loop changes the driver. */
class TickHeld {
public:
    TickHeld()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &set, &saved);
    }
    ~TickHeld() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
    TickHeld(const TickHeld &) = delete;
    TickHeld &operator=(const TickHeld &) = delete;

private:
    sigset_t saved;
};

/* The output hears of a change of what sounds at time ms. */
void tell(u32 ms)
{
    const u16 freq = driver.playing ? driver.freq : 0;
    const u8 volume = freq ? driver.volume : 0;
    if (freq == driver.told_freq && volume == driver.told_volume)
        return;
    driver.told_freq = freq;
    driver.told_volume = volume;
    if (const SoundOutput *out = output)
        out->tone(ms, freq, volume);
}

void start(u16 msec, u16 (*next_note)(void), bool vibrating)
{
    tfp_printf("beep\n");
    TickHeld held;
    const u32 now = CLOCK_getms();
    driver.playing = msec != 0;
    driver.vibrating = msec != 0 && vibrating;
    driver.note_end = now + msec;
    driver.next_note = next_note;
    tell(now);
}

} // namespace

void SOUND_Init(void)
{
    TickHeld held;
    driver.playing = false;
    driver.vibrating = false;
    driver.asking = false;
    driver.next_note = nullptr;
    tell(CLOCK_getms());
}

void SOUND_SetFrequency(u16 freq, u8 volume)
{
    TickHeld held;
    driver.freq = freq;
    driver.volume = volume;
    /* the next note asked for by the tick starts when the last one ended */
    if (!driver.asking)
        tell(CLOCK_getms());
}

void SOUND_Start(u16 msec, u16 (*next_note_cb)(void))
{
    start(msec, next_note_cb, true);
}

void SOUND_StartWithoutVibrating(u16 msec, u16 (*next_note_cb)(void))
{
    start(msec, next_note_cb, false);
}

void SOUND_Stop(void)
{
    TickHeld held;
    driver.playing = false;
    driver.vibrating = false;
    tell(CLOCK_getms());
}

void SOUND_Tick(u32 now)
{
    /* a tick that came late ends every note whose time is up, each at its
       own end */
    while (driver.playing && reached(now, driver.note_end)) {
        const u32 end = driver.note_end;
        u16 (*next_note)(void) = driver.next_note;
        driver.asking = true;
        const u16 msec = next_note ? next_note() : 0;
        driver.asking = false;
        if (msec) {
            driver.note_end = end + msec;
        } else {
            driver.playing = false;
            driver.vibrating = false;
        }
        tell(end);
    }
}

int SOUND_Vibrating(void)
{
    return driver.vibrating;
}

void SOUND_SetOutput(const SoundOutput *out)
{
    SOUND_CloseOutput();
    TickHeld held;
    output = out;
    /* the new output starts from silence */
    driver.told_freq = 0;
    driver.told_volume = 0;
    tell(CLOCK_getms());
}

void SOUND_CloseOutput(void)
{
    const SoundOutput *out;
    {
        TickHeld held;
        out = output;
        output = nullptr;
    }
    if (out)
        out->close(CLOCK_getms());
}

void SOUND_Service(void)
{
    if (const SoundOutput *out = output)
        out->service(CLOCK_getms());
}

int SOUND_ParseChoice(const char *value, SoundChoice *choice)
{
    if (strcmp(value, "auto") == 0) {
        *choice = SOUND_CHOICE_AUTO;
        return 1;
    }
    if (strcmp(value, "none") == 0) {
        *choice = SOUND_CHOICE_NONE;
        return 1;
    }
    const size_t len = strlen(value);
    const size_t suffix = sizeof WAV_SUFFIX - 1;
    if (len > suffix && strcasecmp(value + len - suffix, WAV_SUFFIX) == 0) {
        *choice = SOUND_CHOICE_FILE;
        return 1;
    }
    return 0;
}
