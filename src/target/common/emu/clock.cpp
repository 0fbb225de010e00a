/* The millisecond scheduler: deadlines of the 5 ms and 100 ms callbacks
   and of the protocol timer (in milliseconds, or in microseconds of the
   handset clock for the real-time radio), run by the 1 ms tick handler. */
#include <csignal>
#include <cstring>

#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio/radio_log.h"
#include "target/common/emu/sound/sound.h"

std::atomic<u8> priority_ready;

namespace {

constexpr int PROTOCOL_TIMER = 2;
constexpr u32 MEDIUM_PERIOD = 5;
constexpr u32 LOW_PERIOD = 100;

/* Written by the main loop, read by the tick. */
volatile u32 msec_cbtime[3];
volatile u8 timer_enable;
u16 (*volatile timer_callback)(void);
void (*volatile medium_callback)(void);
volatile int in_tick;

/* The real-time radio: the protocol timer's deadline on the microsecond
   clock, and where the handset's time began. */
RadioClock radio_clock = RADIO_CLOCK_MS;
volatile u64 real_deadline;
u64 start_us;
/* A deadline further behind the clock than this (the program was stopped)
   starts again from the clock instead of running every missed callback. */
constexpr u64 RESYNC_US = 1000000;

bool reached(u32 now, u32 deadline)
{
    return static_cast<s32>(now - deadline) >= 0;
}

/* Keeps the tick out while a deadline and its enable bit change together. */
class TickBlocked {
public:
    TickBlocked()
    {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &set, &saved);
    }
    ~TickBlocked() { pthread_sigmask(SIG_SETMASK, &saved, nullptr); }
    TickBlocked(const TickBlocked &) = delete;
    TickBlocked &operator=(const TickBlocked &) = delete;

private:
    sigset_t saved;
};

} // namespace

void CLOCK_Init(void)
{
    timer_callback = nullptr;
    start_us = CLOCK_getus();
    TICK_Start();
}

void CLOCK_SetMsecCallback(int cb, u32 msec)
{
    TickBlocked guard;
    msec_cbtime[cb] = CLOCK_getms() + msec;
    timer_enable = static_cast<u8>(timer_enable | (1u << cb));
}

void CLOCK_SetMediumPriorityCallback(void (*cb)(void))
{
    TickBlocked guard;
    medium_callback = cb;
}

void CLOCK_ClearMsecCallback(int cb)
{
    TickBlocked guard;
    timer_enable = static_cast<u8>(timer_enable & ~(1u << cb));
}

/* One unit of a protocol delay lasts one millisecond on this platform,
   or one microsecond of the handset clock on the real-time radio. */
void CLOCK_StartTimer(u16 us, u16 (*cb)(void))
{
    TickBlocked guard;
    timer_callback = cb;
    if (radio_clock == RADIO_CLOCK_REAL)
        real_deadline = CLOCK_getus() + us;
    else
        msec_cbtime[PROTOCOL_TIMER] = CLOCK_getms() + us;
    timer_enable = static_cast<u8>(timer_enable | (1u << PROTOCOL_TIMER));
}

void CLOCK_StopTimer(void)
{
    TickBlocked guard;
    timer_enable = static_cast<u8>(timer_enable & ~(1u << PROTOCOL_TIMER));
}

void CLOCK_StartWatchdog(void) {}

void CLOCK_ResetWatchdog(void)
{
    place_sticks_once();
}

int CLOCK_InTick(void)
{
    return in_tick;
}

void CLOCK_WaitReady(u8 mask)
{
    TICK_Wait(mask);
}

void CLOCK_WaitTick(void)
{
    TICK_Sleep();
}

void CLOCK_SetRadioClock(RadioClock clock)
{
    radio_clock = clock;
}

RadioClock CLOCK_GetRadioClock(void)
{
    return radio_clock;
}

int CLOCK_ParseRadioClock(const char *name, RadioClock *clock)
{
    if (strcmp(name, "ms") == 0)
        *clock = RADIO_CLOCK_MS;
    else if (strcmp(name, "real") == 0)
        *clock = RADIO_CLOCK_REAL;
    else
        return 0;
    return 1;
}

u64 CLOCK_HandsetUs(void)
{
    return CLOCK_getus() - start_us;
}

int CLOCK_ProtocolDeadline(u64 *us)
{
    if (radio_clock != RADIO_CLOCK_REAL || !timer_callback || !(timer_enable & (1u << PROTOCOL_TIMER)))
        return 0;
    *us = real_deadline;
    return 1;
}

/* Every protocol callback whose deadline has come, in deadline order; each
   deadline follows from the one before, so the pace never drifts. A
   callback that returns 0 runs again at the next tick. */
int CLOCK_RunDueProtocol(void)
{
    const int outer = in_tick;
    in_tick = 1;
    const u64 now = CLOCK_getus();
    int runs = 0;
    while (timer_callback && (timer_enable & (1u << PROTOCOL_TIMER)) && real_deadline <= now) {
        const u16 delay = timer_callback();
        runs++;
        if (!delay)
            break;
        real_deadline = real_deadline + delay;
        if (real_deadline < now && now - real_deadline > RESYNC_US)
            real_deadline = now;
    }
    in_tick = outer;
    return runs;
}

/* One tick: the protocol timer, then the mixer every 5 ms, then the
   100 ms flag, then the buzzer's note timer. Each deadline advances from
   its previous value. */
void ALARMhandler(void)
{
    const u32 now = CLOCK_getms();
    in_tick = 1;
    if (radio_clock == RADIO_CLOCK_REAL) {
        CLOCK_RunDueProtocol();
    } else if (timer_callback && (timer_enable & (1u << PROTOCOL_TIMER)) &&
               reached(now, msec_cbtime[PROTOCOL_TIMER])) {
        const u16 delay = timer_callback();
        if (delay)
            msec_cbtime[PROTOCOL_TIMER] = msec_cbtime[PROTOCOL_TIMER] + delay;
    }
    if ((timer_enable & (1u << MEDIUM_PRIORITY)) && reached(now, msec_cbtime[MEDIUM_PRIORITY])) {
        if (medium_callback)
            medium_callback();
        priority_ready.fetch_or(1);
        msec_cbtime[MEDIUM_PRIORITY] = msec_cbtime[MEDIUM_PRIORITY] + MEDIUM_PERIOD;
    }
    if ((timer_enable & (1u << LOW_PRIORITY)) && reached(now, msec_cbtime[LOW_PRIORITY])) {
        priority_ready.fetch_or(2);
        msec_cbtime[LOW_PRIORITY] = msec_cbtime[LOW_PRIORITY] + LOW_PERIOD;
    }
    RADIOLOG_Poll(now);
    SOUND_Tick(now);
    in_tick = 0;
}
