/* What the VODU-10 handset has: its 20 inputs (sticks, knobs, switch
   positions), its buttons and the names of its physical sticks. */
#ifndef VELMORA_CAPABILITIES_H
#define VELMORA_CAPABILITIES_H

#include "common.h"

enum Input {
    INP_NONE = 0,
    INP_AILERON,
    INP_ELEVATOR,
    INP_THROTTLE,
    INP_RUDDER,
    INP_AUX4,
    INP_AUX5,
    INP_RUD_DR0,
    INP_RUD_DR1,
    INP_ELE_DR0,
    INP_ELE_DR1,
    INP_AIL_DR0,
    INP_AIL_DR1,
    INP_GEAR0,
    INP_GEAR1,
    INP_MIX0,
    INP_MIX1,
    INP_MIX2,
    INP_FMOD0,
    INP_FMOD1,
    INP_FMOD2,
    INP_LAST,
};
static_assert(INP_FMOD2 == 20 && INP_LAST == 21, "input numbering");

constexpr int NUM_TX_INPUTS = INP_LAST - 1;

/* One transmitter input: its untranslated name and, for a switch
   position, the position index (-1 for sticks and knobs). */
struct InputDesc {
    const char *name;
    s8 position;
};

/* Indexed by input number; entry 0 is the empty input. */
extern const InputDesc tx_inputs[INP_LAST];

enum Button {
    BUT_NONE = 0,
    BUT_TRIM_LV_NEG,
    BUT_TRIM_LV_POS,
    BUT_TRIM_RV_NEG,
    BUT_TRIM_RV_POS,
    BUT_TRIM_LH_NEG,
    BUT_TRIM_LH_POS,
    BUT_TRIM_RH_NEG,
    BUT_TRIM_RH_POS,
    BUT_TRIM_L_NEG,
    BUT_TRIM_L_POS,
    BUT_TRIM_R_NEG,
    BUT_TRIM_R_POS,
    BUT_LEFT,
    BUT_RIGHT,
    BUT_DOWN,
    BUT_UP,
    BUT_ENTER,
    BUT_EXIT,
    BUT_LAST,
};
static_assert(BUT_EXIT == 18 && BUT_LAST == 19, "button numbering");

/* A button's bit in a button mask. */
constexpr u32 BUTTON_MASK(int button) { return 1u << (button - 1); }

/* Indexed by button number. */
extern const char *const tx_button_names[BUT_LAST];

/* Names of the physical sticks 1 to 4. */
extern const char *const tx_stick_names[4];

#endif
