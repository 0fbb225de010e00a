/* The handset's sticks, knobs and switches as the window's controls move
   them, on the same value path as the control channel and the joystick. */
#include "target/common/emu/window/handset_moves.h"

#include <algorithm>

#include "mixer.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

// The rows must stay in the order of HandsetSwitch, whose values index them. The inputs of one
// switch must be numbered consecutively, as a position is added to first_input to find its input.
const SwitchDesc EMU_SWITCHES[NUM_SWITCHES] = {
    {"RUD DR", INP_RUD_DR0, 2, 'x'},
    {"ELE DR", INP_ELE_DR0, 2, 'c'},
    {"AIL DR", INP_AIL_DR0, 2, 'v'},
    {"GEAR", INP_GEAR0, 2, 'z'},
    {"MIX", INP_MIX0, 3, 'b'},
    {"FMODE", INP_FMOD0, 3, 'n'},
};

namespace {

constexpr GimbalAxes GIMBALS[NUM_GIMBALS] = {
    {INP_RUDDER, INP_ELEVATOR},   /* LEFT_H, LEFT_V */
    {INP_AILERON, INP_THROTTLE},  /* RIGHT_H, RIGHT_V */
};

bool is_switch(int sw)
{
    return sw >= 0 && sw < NUM_SWITCHES;
}

bool is_side(int side)
{
    return side >= 0 && side < NUM_GIMBALS;
}

} // namespace

// The first position whose input reads above 0 wins. Position 0 is also the answer for an unknown
// switch and when no input reads above 0.
int EMU_SwitchPosition(int sw)
{
    if (!is_switch(sw))
        return 0;
    const SwitchDesc &desc = EMU_SWITCHES[sw];
    for (int p = 0; p < desc.positions; p++)
        if (CHAN_ReadInput(desc.first_input + p) > 0)
            return p;
    return 0;
}

void EMU_SetSwitch(int sw, int position)
{
    if (!is_switch(sw))
        return;
    const SwitchDesc &desc = EMU_SWITCHES[sw];
    // Clamping keeps the write within the switch's own inputs: position 5 on the two-position GEAR
    // becomes 1.
    EMU_SetInput(desc.first_input + std::clamp(position, 0, desc.positions - 1), 1);
}

void EMU_StepSwitch(int sw, int delta)
{
    if (!is_switch(sw))
        return;
    const int n = EMU_SWITCHES[sw].positions;
    // The remainder of a negative number is negative in C++, hence the added n: from 0 by -1 with
    // three positions, -1 + 3 gives 2. From 2 by +1 the result is 0.
    EMU_SetSwitch(sw, ((EMU_SwitchPosition(sw) + delta) % n + n) % n);
}

GimbalAxes EMU_GimbalAxes(int side)
{
    return is_side(side) ? GIMBALS[side] : GimbalAxes{INP_NONE, INP_NONE};
}

void EMU_GimbalLabel(int side, char *buf, int len)
{
    if (!is_side(side)) {
        tfp_snprintf(buf, len, "%s", "");
        return;
    }
    /* the stick mode's mapping is its own inverse: the function a stick
       carries is the stick that function reads */
    const GimbalAxes axes = GIMBALS[side];
    tfp_snprintf(buf, len, "%s/%s", tx_inputs[MIXER_MapChannel(axes.vertical)].name,
                 tx_inputs[MIXER_MapChannel(axes.horizontal)].name);
}

int EMU_SelfCentring(int physical)
{
    // Mapping the throttle function gives the physical axis that carries it. In mode 2 that is the
    // left stick's vertical, INP_ELEVATOR, which therefore gets 0 here while the other three get
    // 1. Inputs that are not sticks get 0 too.
    return physical >= INP_AILERON && physical <= INP_RUDDER && physical != MIXER_MapChannel(INP_THROTTLE);
}

void EMU_SetGimbal(int side, s16 horizontal, s16 vertical)
{
    if (!is_side(side))
        return;
    EMU_SetInput(GIMBALS[side].horizontal, horizontal);
    EMU_SetInput(GIMBALS[side].vertical, vertical);
}

void EMU_CentreGimbal(int side)
{
    if (!is_side(side))
        return;
    // Each axis is tested by itself, so a gimbal that carries the throttle still centres its other
    // axis.
    for (const int input : {GIMBALS[side].horizontal, GIMBALS[side].vertical})
        if (EMU_SelfCentring(input))
            EMU_SetInput(input, 0);
}

void EMU_ReleaseGimbal(int side, int sprung)
{
    if (sprung)
        EMU_CentreGimbal(side);
}
