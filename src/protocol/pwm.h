/* The trainer-port pulse output the PPM protocol drives, and the table
   of output operations behind it (the desktop output unless swapped). */
#ifndef VELMORA_PROTOCOL_PWM_H
#define VELMORA_PROTOCOL_PWM_H

#include "common.h"

void PWM_Initialize(void);
void PWM_Stop(void);
/* One pulse train: the channel periods in pulses (microseconds) up to a 0
   entry, each with a notch of low_time. */
void PPM_Enable(u16 low_time, volatile u16 *pulses);

struct PulseOutput {
    void (*initialize)(void);
    void (*stop)(void);
    void (*enable)(u16 low_time, volatile u16 *pulses);
};

extern const struct PulseOutput PWM_DesktopOutput;
/* Routes the operations to output; nullptr brings back the desktop one. */
void PWM_SetOutput(const struct PulseOutput *output);

#endif
