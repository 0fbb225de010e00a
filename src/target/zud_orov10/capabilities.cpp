/* The VODU-10's input, button and stick tables. The names are the
   untranslated words used on screen and in files. */
#include "capabilities.h"

const InputDesc tx_inputs[INP_LAST] = {
    {"", -1},
    {"AIL", -1},
    {"ELE", -1},
    {"THR", -1},
    {"RUD", -1},
    {"AUX4", -1},
    {"AUX5", -1},
    {"RUD DR", 0},
    {"RUD DR", 1},
    {"ELE DR", 0},
    {"ELE DR", 1},
    {"AIL DR", 0},
    {"AIL DR", 1},
    {"GEAR", 0},
    {"GEAR", 1},
    {"MIX", 0},
    {"MIX", 1},
    {"MIX", 2},
    {"FMODE", 0},
    {"FMODE", 1},
    {"FMODE", 2},
};

const char *const tx_button_names[BUT_LAST] = {
    "None",
    "TRIMLV-", "TRIMLV+", "TRIMRV-", "TRIMRV+",
    "TRIMLH-", "TRIMLH+", "TRIMRH-", "TRIMRH+",
    "TRIM_L-", "TRIM_L+", "TRIM_R-", "TRIM_R+",
    "Left", "Right", "Down", "Up", "Enter", "Exit",
};

const char *const tx_stick_names[4] = {"RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"};
