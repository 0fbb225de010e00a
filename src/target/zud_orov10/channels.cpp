/* Input reading of the emulated VODU-10: stick, knob and switch positions
   of the Gui record on the channel scale. */
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr s16 ON = CHANNEL_FULL_SCALE;
constexpr s16 OFF = -CHANNEL_FULL_SCALE;

// Each position step is worth 2000: position 0 gives -CHANNEL_FULL_SCALE, and with a full scale of
// 10000 the rest position 5 gives 5 * 2000 - 10000 = 0.
s16 position_value(int position)
{
    return static_cast<s16>(position * 2000 - CHANNEL_FULL_SCALE);
}

s16 switch_value(bool on)
{
    return on ? ON : OFF;
}

} // namespace

void CHAN_Init(void) {}

s16 CHAN_ReadInput(int channel)
{
    // A held stick or knob returns its stored value unscaled, ahead of its Gui position. The range
    // test comes first so that the shift only sees small, non-negative channels.
    if (channel >= INP_AILERON && channel <= INP_AUX5 && (Gui.held_inputs & (1u << channel)))
        return Gui.input_value[channel];
    switch (channel) {
    case INP_AILERON: return position_value(Gui.aileron);
    case INP_ELEVATOR: return position_value(Gui.elevator);
    case INP_THROTTLE: return position_value(Gui.throttle);
    case INP_RUDDER: return position_value(Gui.rudder);
    case INP_AUX4: return position_value(Gui.aux4);
    case INP_AUX5: return position_value(Gui.aux5);
    // Only bit 0 counts, so exactly one input of each DR pair is ON.
    case INP_RUD_DR0: return switch_value(!(Gui.rud_dr & 1));
    case INP_RUD_DR1: return switch_value(Gui.rud_dr & 1);
    case INP_ELE_DR0: return switch_value(!(Gui.ele_dr & 1));
    case INP_ELE_DR1: return switch_value(Gui.ele_dr & 1);
    case INP_AIL_DR0: return switch_value(!(Gui.ail_dr & 1));
    case INP_AIL_DR1: return switch_value(Gui.ail_dr & 1);
    case INP_GEAR0: return switch_value(!Gui.gear);
    case INP_GEAR1: return switch_value(Gui.gear);
    case INP_MIX0: case INP_MIX1: case INP_MIX2:
        // Relies on consecutive input numbers: Gui.mix 1 turns INP_MIX1 ON and the other two OFF.
        return switch_value(Gui.mix == channel - INP_MIX0);
    case INP_FMOD0: case INP_FMOD1: case INP_FMOD2:
        return switch_value(Gui.fmod == channel - INP_FMOD0);
    default:
        return 0;
    }
}

// Raw readings include held values too, already on the channel scale.
s32 CHAN_ReadRawInput(int channel)
{
    return CHAN_ReadInput(channel);
}
