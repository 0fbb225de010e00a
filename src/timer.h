/* Flight timers: the four timers of the model (stopwatch, count-down,
   proportional and permanent) and the handset's inactivity alarm. */
#ifndef VELMORA_TIMER_H
#define VELMORA_TIMER_H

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

/* The largest value of a permanent timer, 99:59:59.899; it wraps to 0 past it. */
constexpr s32 TIMER_PERMANENT_MAX = 359999899;

void TIMER_Init(void);
void TIMER_Reset(u8 timer);
void TIMER_StartStop(u8 timer);
s32 TIMER_GetValue(u8 timer);
/* Only a permanent timer takes a value. */
void TIMER_SetValue(u8 timer, s32 value);
/* "Timer" and the number from 1, into str (len bytes, always terminated). */
const char *TIMER_Name(char *str, int len, u8 timer);
/* [-]mm:ss, or [-]hh:mm:ss from an hour on, into str (len bytes). */
void TIMER_SetString(char *str, int len, s32 time);
/* One accounting step; every 100 ms from the main loop. */
void TIMER_Update(void);
/* The inactivity alarm; TIMER_Update runs it when the handset sets one. */
void TIMER_Power(void);

#endif
