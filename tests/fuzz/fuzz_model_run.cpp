/* Fuzzing a model file in use: after any file is read, the 5 ms mixer
   passes, trim buttons, timers and telemetry alarms of a short flight run
   without fault, and every output channel stays inside its travel limits. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "buttons.h"
#include "config/model.h"
#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "mixer.h"
#include "music.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"
#include "telemetry.h"
#include "telemetry/telem_vodu.h"
#include "timer.h"

namespace {

/* The input: a header, then the model file. Header bytes: */
constexpr size_t MODE = 0;         /* stick mode, modulo 4 */
constexpr size_t SETTINGS = 1;     /* bits 6-7: telemetry units; the rest: handset volume modulo 11 */
constexpr size_t POWER_ALARM = 2;  /* inactivity alarm minutes, modulo 4 */
constexpr size_t ROUNDS = 3;       /* 100 ms rounds of the main loop: 1 + modulo MAX_ROUNDS */
constexpr size_t JUMP = 4;         /* two bytes: tenths of a second the clock jumps after each round */
constexpr size_t COUNTDOWN = 6;    /* three two-byte numbers: pre-alert time (in 10 ms), interval, time-up interval */
constexpr size_t TRAINER = 12;     /* bit 0: trainer signal in sync */
constexpr size_t PPM_VALUES = 13;  /* eight bytes: trainer channels, in percent */
constexpr size_t CLOCK_START = 21; /* four bytes */
constexpr size_t MOTION = 25;      /* four bytes: seed of the sticks', switches' and buttons' moves */
constexpr size_t HEADER_LEN = 29;

constexpr int MAX_ROUNDS = 64;
constexpr int MIXER_PERIOD_MS = 5;
constexpr int PASSES_PER_ROUND = 20;
constexpr u32 JUMP_UNIT_MS = 100;
constexpr u8 HANDSET_VOLUMES = 11;
constexpr u8 UNIT_BITS = TELEMUNIT_FEET | TELEMUNIT_FAREN;
constexpr int STICK_POSITIONS = 11;
constexpr u32 TRIM_BUTTONS = (1u << BUT_TRIM_R_POS) - 1;  /* the twelve trim buttons' bits */
constexpr int TRIM_COUNTS = 100;

constexpr enum LimitMask limit_masks[] = {APPLY_ALL, APPLY_SAFETY, APPLY_LIMITS, APPLY_SCALAR, APPLY_SUBTRIM,
                                          static_cast<LimitMask>(0)};

u16 get_u16(const uint8_t *p)
{
    return static_cast<u16>(p[0] | p[1] << 8);
}

u32 get_u32(const uint8_t *p)
{
    return static_cast<u32>(get_u16(p)) | static_cast<u32>(get_u16(p + 2)) << 16;
}

/* The moves of one flight: a small xorshift generator. */
struct Motion {
    u32 state;
    u32 next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

int *stick(int k)
{
    int *const sticks[] = {&Gui.aileron, &Gui.elevator, &Gui.throttle, &Gui.rudder, &Gui.aux4, &Gui.aux5};
    return sticks[k % 6];
}

/* One round's moves: a stick, the switches now and then, the trim buttons
   held for some rounds (so that long presses come), and a telemetry frame. */
void move(Motion &m)
{
    const u32 r = m.next();
    *stick(static_cast<int>(r % 6)) = static_cast<int>((r >> 3) % STICK_POSITIONS);
    if ((r >> 8) % 4 == 0) {
        Gui.rud_dr = (r >> 10) & 1;
        Gui.ele_dr = (r >> 11) & 1;
        Gui.ail_dr = (r >> 12) & 1;
        Gui.gear = (r >> 13) & 1;
        Gui.mix = static_cast<int>((r >> 14) % 3);
        Gui.fmod = static_cast<int>((r >> 16) % 3);
    }
    if ((r >> 18) % 4 == 0)
        Gui.buttons = m.next() & TRIM_BUTTONS;
    u8 frame[VODU_FRAME_LEN];
    for (u8 &b : frame)
        b = static_cast<u8>(m.next());
    frame[0] = static_cast<u8>(VODU_FRAME_VOLT_RPM + (r >> 20) % VODU_FRAME_TYPES);
    TELEMETRY_DecodeVodu(frame);
}

bool trainer_replaces_channels()
{
    return ppmSync && (Model.num_ppmin >> PPMIN_MODE_SHIFT) == PPM_IN_TRAIN1;
}

void check_channels()
{
    if (trainer_replaces_channels())
        return;
    for (int c = 0; c < NUM_OUT_CHANNELS; c++) {
        const Limit &l = Model.limits[c];
        if (Channels[c] > l.max * 100 || Channels[c] < -l.min * 100) {
            fprintf(stderr, "channel %d at %d, outside -%d..%d %%\n", c + 1, Channels[c], l.min, l.max);
            abort();
        }
    }
}

/* Trims the buttons moved stay within -100..100 counts (or the file's
   value, if that was further out). */
s8 trims_read[NUM_TRIMS][3];
void check_trims()
{
    for (int i = 0; i < NUM_TRIMS; i++) {
        for (int j = 0; j < 3; j++) {
            const int v = Model.trims[i].value[j], was = trims_read[i][j];
            const int bound = was > TRIM_COUNTS || was < -TRIM_COUNTS ? (was < 0 ? -was : was) : TRIM_COUNTS;
            if (v > bound || v < -bound) {
                fprintf(stderr, "trim %d value %d at %d counts\n", i + 1, j, v);
                abort();
            }
        }
    }
}

/* A permanent timer read within its range stays there. */
bool permanent_in_range[NUM_TIMERS];
void check_timers()
{
    for (u8 i = 0; i < NUM_TIMERS; i++) {
        const s32 v = TIMER_GetValue(i);
        if (permanent_in_range[i] && (v < 0 || v > TIMER_PERMANENT_MAX)) {
            fprintf(stderr, "permanent timer %d at %d ms\n", i + 1, v);
            abort();
        }
        char str[16];
        TIMER_SetString(str, sizeof str, v);
    }
}

void set_handset(const uint8_t *h)
{
    Transmitter.mode = static_cast<Mode>(MODE_1 + h[MODE] % 4);
    Transmitter.telem = h[SETTINGS] & UNIT_BITS;
    Transmitter.volume = static_cast<u8>((h[SETTINGS] & ~UNIT_BITS) % HANDSET_VOLUMES);
    Transmitter.power_alarm = static_cast<u8>(h[POWER_ALARM] % 4);
    Transmitter.countdown_timer_settings = {static_cast<u32>(get_u16(h + COUNTDOWN)) * 10, get_u16(h + COUNTDOWN + 2),
                                            get_u16(h + COUNTDOWN + 4)};
    ppmSync = h[TRAINER] & 1;
    for (int j = 0; j < MAX_PPM_IN_CHANNELS; j++)
        ppmChannels[j] = static_cast<s16>(static_cast<s8>(h[PPM_VALUES + j]) * 100);
    Gui.buttons = 0;
    set_stick_positions();
    Gui.rud_dr = Gui.ele_dr = Gui.ail_dr = Gui.gear = Gui.mix = Gui.fmod = 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < HEADER_LEN)
        return 0;
    if (fuzz::enter_scratch("model-run", {"models", "layout", "media"})) {
        fuzz::copy_bundled("layout/default.ini");
        fuzz::copy_bundled("media/sound.ini");
    }
    fuzz::write_input("models/model1.ini", data + HEADER_LEN, size - HEADER_LEN);
    set_handset(data);
    HEADLESS_SetClock(get_u32(data + CLOCK_START));
    memset(&Telemetry, 0, sizeof Telemetry);

    CONFIG_ReadModel(1);
    for (int i = 0; i < NUM_TRIMS; i++)
        memcpy(trims_read[i], Model.trims[i].value, sizeof trims_read[i]);
    for (u8 i = 0; i < NUM_TIMERS; i++)
        permanent_in_range[i] = Model.timer[i].type == TIMER_PERMANENT && Model.timer[i].val <= TIMER_PERMANENT_MAX;
    MIXER_Init();
    MIXER_CalcChannels();
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, MIXER_PERIOD_MS);

    Motion motion{get_u32(data + MOTION) | 1};
    const int rounds = 1 + data[ROUNDS] % MAX_ROUNDS;
    const u32 jump = get_u16(data + JUMP) * JUMP_UNIT_MS;
    for (int round = 0; round < rounds; round++) {
        move(motion);
        for (int pass = 0; pass < PASSES_PER_ROUND; pass++) {
            HEADLESS_Tick(MIXER_PERIOD_MS);
            BUTTON_Handler();
            MUSIC_PlayPending();
            check_channels();
        }
        TIMER_Update();
        TELEMETRY_Alarm();
        for (u8 c = 0; c < NUM_CHANNELS + MAX_PPM_IN_CHANNELS; c++)
            for (enum LimitMask mask : limit_masks)
                MIXER_GetChannel(c, mask);
        check_trims();
        check_timers();
        /* a pause of the flight: the mixer goes on 5 ms after it */
        HEADLESS_SetClock(CLOCK_getms() + jump);
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, MIXER_PERIOD_MS);
    }
    CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
    Gui.buttons = 0;
    BUTTON_Handler();
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
