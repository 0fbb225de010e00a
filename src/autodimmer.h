/* The backlight dimmer: lowers the backlight after a time without key
   presses (checked every 100 ms) and restores it on the next press. */
#ifndef VELMORA_AUTODIMMER_H
#define VELMORA_AUTODIMMER_H

#include "common.h"

enum AutoDimmerState : u8 {
    AUTODIMMER_STOP = 0,   /* the backlight at its set brightness */
    AUTODIMMER_START = 1,  /* dimmed */
};

/* At start-up: the idle time counts from now, the backlight is not dimmed. */
void AUTODIMMER_Init(void);
/* On every key press before it is dispatched: the idle time starts again
   and a dimmed backlight comes back. The press itself goes on as usual. */
void AUTODIMMER_Check(void);
/* Every 100 ms: dims the backlight once the idle time has passed. */
void AUTODIMMER_Update(void);
enum AutoDimmerState AUTODIMMER_State(void);

#endif
