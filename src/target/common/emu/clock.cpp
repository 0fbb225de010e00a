/* The millisecond scheduler: deadlines of the 5 ms and 100 ms callbacks
   and of the protocol timer, run by the 1 ms tick handler. */
#include <csignal>

#include "config/tx.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/sound.h"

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

/* One unit of a protocol delay lasts one millisecond on this platform. */
void CLOCK_StartTimer(u16 us, u16 (*cb)(void))
{
    TickBlocked guard;
    timer_callback = cb;
    msec_cbtime[PROTOCOL_TIMER] = CLOCK_getms() + us;
    timer_enable = static_cast<u8>(timer_enable | (1u << PROTOCOL_TIMER));
}

void CLOCK_StopTimer(void)
{
    TickBlocked guard;
    timer_enable = static_cast<u8>(timer_enable & ~(1u << PROTOCOL_TIMER));
}

void CLOCK_StartWatchdog(void) {}

/* The sticks are placed once, at the first reset after the settings
   (and so the stick mode) have been read. */
void CLOCK_ResetWatchdog(void)
{
    if (Gui.init && CONFIG_IsTxLoaded()) {
        Gui.init = 0;
        set_stick_positions();
    }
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

/* One tick: the protocol timer, then the mixer every 5 ms, then the
   100 ms flag, then the buzzer's note timer. Each deadline advances from
   its previous value. */
void ALARMhandler(void)
{
    const u32 now = CLOCK_getms();
    in_tick = 1;
    if (timer_callback && (timer_enable & (1u << PROTOCOL_TIMER)) &&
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
    SOUND_Tick(now);
    in_tick = 0;
}
