/* The handset's sticks, knobs and switches as the window's controls move
   them: whole gimbals, fine steps, switch positions, the sprung return. */
#ifndef VELMORA_EMU_HANDSET_MOVES_H
#define VELMORA_EMU_HANDSET_MOVES_H

#include "common.h"

/* The six switches, in the order the window shows them. */
enum HandsetSwitch : u8 {
    SWITCH_RUD_DR,
    SWITCH_ELE_DR,
    SWITCH_AIL_DR,
    SWITCH_GEAR,
    SWITCH_MIX,
    SWITCH_FMODE,
    NUM_SWITCHES,
};
struct SwitchDesc {
    const char *name;  /* as the inputs are named, without the position */
    u8 first_input;    /* the INP_ number of position 0 */
    u8 positions;      /* 2 or 3 */
    char key;          /* the key that steps it */
};
extern const SwitchDesc EMU_SWITCHES[NUM_SWITCHES];

/* The position the switch stands in (0 to positions - 1). */
int EMU_SwitchPosition(int sw);
/* Puts the switch in position (clamped to its positions). */
void EMU_SetSwitch(int sw, int position);
/* Steps it by delta positions, round from the last to the first as its key
   does. */
void EMU_StepSwitch(int sw, int delta);

/* The two stick gimbals: the left and the right stick, each a physical
   horizontal and vertical input (INP_ numbers 1 to 4 as the sticks stand). */
enum GimbalSide : u8 { GIMBAL_LEFT, GIMBAL_RIGHT, NUM_GIMBALS };
struct GimbalAxes {
    u8 horizontal, vertical;
};
GimbalAxes EMU_GimbalAxes(int side);
/* The functions the gimbal carries in the stick mode in force, vertical
   first ("THR/RUD" for the left stick in mode 2). */
void EMU_GimbalLabel(int side, char *buf, int len);
/* 1 when the physical stick input springs back to its centre: every stick
   axis but the one that carries the throttle in the stick mode in force. */
int EMU_SelfCentring(int physical);
/* Both axes of the gimbal to these values (channel scale). */
void EMU_SetGimbal(int side, s16 horizontal, s16 vertical);
/* The gimbal's self-centring axes to 0; the throttle axis stays. */
void EMU_CentreGimbal(int side);
/* The pointer let go of the gimbal: with sprung sticks, the self-centring
   axes return to the centre. */
void EMU_ReleaseGimbal(int side, int sprung);

#endif
