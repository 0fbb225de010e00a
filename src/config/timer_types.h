/* The timer record of the model: the timer count, the timer types with
   their names in files and on screen, and the Timer record. */
#ifndef VELMORA_CONFIG_TIMER_TYPES_H
#define VELMORA_CONFIG_TIMER_TYPES_H

#include <array>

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

/* The name of each type in model files and on the timer page (untranslated). */
constexpr std::array<const char *, TIMER_LAST> timer_type_names = {
    "stopwatch", "stop-prop", "countdown", "cntdn-prop", "permanent",
};

struct Timer {
    u8 src;        /* switch, or speed source of the proportional types */
    u8 resetsrc;
    u16 timer;     /* count-down start, seconds */
    u32 val;       /* permanent timer, milliseconds */
    enum TimerType type;
};
static_assert(sizeof(Timer) == 12, "Timer record");

#endif
