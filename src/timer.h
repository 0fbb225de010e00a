/* Flight timers: the four timers of the model (stopwatch, count-down,
   proportional and permanent) and the handset's inactivity alarm. */
#ifndef VELMORA_TIMER_H
#define VELMORA_TIMER_H

#include "common.h"
#include "config/timer_names.h"
#include "config/timer_types.h"

/* The largest value of a permanent timer, 99:59:59.899; it wraps to 0 past it. */
constexpr s32 TIMER_PERMANENT_MAX = 359999899;

void TIMER_Init(void);
void TIMER_Reset(u8 timer);
void TIMER_StartStop(u8 timer);
s32 TIMER_GetValue(u8 timer);
/* Only a permanent timer takes a value. */
void TIMER_SetValue(u8 timer, s32 value);
/* [-]mm:ss, or [-]hh:mm:ss from an hour on, into str (len bytes). */
void TIMER_SetString(char *str, int len, s32 time);
/* One accounting step; every 100 ms from the main loop. */
void TIMER_Update(void);
/* The inactivity alarm; TIMER_Update runs it when the handset sets one. */
void TIMER_Power(void);

#endif
