/* The battery check of the 100 ms pass: the repeating low-battery tune and
   the critical state, which saves the model and settings and bars writes. */
#ifndef VELMORA_BATTERY_H
#define VELMORA_BATTERY_H

#include "common.h"

/* Bits of what BATTERY_Check returns */
enum BatteryWarned : u8 {
    BATTERY_CRITICAL = 1,  /* everything saved; the power-off path saves nothing more */
    BATTERY_LOW = 2,       /* the warning tune repeats */
};

/* The check leaves a state only once the battery reads this much above
   the threshold that set it. */
constexpr u16 BATTERY_HYSTERESIS_MV = 200;

/* One check of the battery; returns the BatteryWarned bits now active. */
u8 BATTERY_Check(void);
/* The dialog the critical state opens, registered by the pages; without
   one registered the state is kept without a dialog. */
void BATTERY_SetCriticalDialog(void (*show)(void));
/* Back to the start-up state: nothing warned, writes allowed. */
void BATTERY_Reset(void);

#endif
