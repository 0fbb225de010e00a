/* The trainer-port pulse output of the desktop: prints each pulse train;
   and the routing to the current output. */
#include "protocol/interface.h"
#include "target/common/emu/radio_line.h"

namespace {

const struct PulseOutput *output = &PWM_DesktopOutput;

void nothing(void) {}

void enable(u16 low_time, volatile u16 *pulses)
{
    RadioLine line = {};
    RADIO_LineAdd(&line, "PPM: low=%d ", low_time);
    for (volatile u16 *p = pulses; *p; p++)
        RADIO_LineAdd(&line, "%04d ", *p);
    RADIO_LineEnd(&line);
}

} // namespace

const struct PulseOutput PWM_DesktopOutput = {
    .initialize = nothing,
    .stop = nothing,
    .enable = enable,
};

void PWM_SetOutput(const struct PulseOutput *to)
{
    output = to ? to : &PWM_DesktopOutput;
}

void PWM_Initialize(void) { output->initialize(); }
void PWM_Stop(void) { output->stop(); }
void PPM_Enable(u16 low_time, volatile u16 *pulses) { output->enable(low_time, pulses); }
