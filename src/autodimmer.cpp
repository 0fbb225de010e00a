/* The backlight dimmer's two states, driven by the key presses and the
   100 ms pass, with the idle time and dimmed level of the settings. */
#include "autodimmer.h"

#include "config/tx.h"
#include "target.h"

namespace {

u32 last_time;  /* clock time of the last key press or of the dimming */
enum AutoDimmerState auto_dimmer_state;

/* A timer of 0 switches the dimmer off; so does a dimmed level that is
   no darker than the set brightness. */
bool dimmer_off(void)
{
    return Transmitter.auto_dimmer.timer == 0 ||
           Transmitter.auto_dimmer.backlight_dim_value >= Transmitter.brightness;
}

} // namespace

void AUTODIMMER_Init(void)
{
    last_time = CLOCK_getms();
    auto_dimmer_state = AUTODIMMER_STOP;
}

void AUTODIMMER_Check(void)
{
    last_time = CLOCK_getms();
    if (dimmer_off())
        return;
    if (auto_dimmer_state == AUTODIMMER_START) {
        BACKLIGHT_Brightness(Transmitter.brightness);
        auto_dimmer_state = AUTODIMMER_STOP;
    }
}

void AUTODIMMER_Update(void)
{
    if (dimmer_off() || auto_dimmer_state == AUTODIMMER_START)
        return;
    const u32 now = CLOCK_getms();
    if (now - last_time >= Transmitter.auto_dimmer.timer) {
        last_time = now;
        BACKLIGHT_Brightness(Transmitter.auto_dimmer.backlight_dim_value);
        auto_dimmer_state = AUTODIMMER_START;
    }
}

enum AutoDimmerState AUTODIMMER_State(void)
{
    return auto_dimmer_state;
}
