/* Flight timers: the Timer record each model holds four of (the timer
   module itself comes with its own work). */
#ifndef VELMORA_TIMER_H
#define VELMORA_TIMER_H

#include "common.h"

constexpr int NUM_TIMERS = 4;

enum TimerType {
    TIMER_STOPWATCH = 0,
    TIMER_STOPWATCH_PROP,
    TIMER_COUNTDOWN,
    TIMER_COUNTDOWN_PROP,
    TIMER_PERMANENT,
    TIMER_LAST,
};
static_assert(TIMER_PERMANENT == 4 && TIMER_LAST == 5, "timer type numbering");

struct Timer {
    u8 src;        /* switch, or speed source of the proportional types */
    u8 resetsrc;
    u16 timer;     /* count-down start, seconds */
    u32 val;       /* permanent timer, milliseconds */
    enum TimerType type;
};
static_assert(sizeof(Timer) == 12, "Timer record");

#endif
