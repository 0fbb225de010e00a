/* The trainer-port pulse output of the desktop: prints each pulse train;
   and the routing to the current output. */
#include "protocol/interface.h"
#include "target/common/emu/radio/radio_line.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

const struct PulseOutput *output = &PWM_DesktopOutput;

void nothing(void) {}

/* The log's line holds the 16-bit values, high byte first: the notch,
   then each period. */
void log_train(u16 low_time, volatile u16 *pulses)
{
    constexpr int MOST = 64;
    u8 bytes[2 * (1 + MOST)];
    int n = 0;
    bytes[n++] = static_cast<u8>(low_time >> 8);
    bytes[n++] = static_cast<u8>(low_time);
    for (volatile u16 *p = pulses; *p && n < 2 * (1 + MOST); p++) {
        bytes[n++] = static_cast<u8>(*p >> 8);
        bytes[n++] = static_cast<u8>(*p);
    }
    RADIOLOG_Op(RADIO_PPM, RADIO_OP_TRAIN, bytes, n);
}

void enable(u16 low_time, volatile u16 *pulses)
{
    if (RADIOLOG_IsOpen()) {
        log_train(low_time, pulses);
        return;
    }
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
