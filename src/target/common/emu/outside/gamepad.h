/* The game controller: a controller known to SDL's game-controller layer
   whose named axes and buttons move the sticks and set switches, taken
   when it is plugged in and let go when it is pulled out, and rumbling
   while the handset vibrates. */
#ifndef VELMORA_EMU_GAMEPAD_H
#define VELMORA_EMU_GAMEPAD_H

#include "common.h"
#include "target/common/emu/outside/joystick.h"

constexpr int GAMEPAD_MESSAGE_LEN = 200;
/* Named axes and buttons of SDL's layer (leftx ... righttrigger, a ...
   touchpad). */
constexpr int GAMEPAD_AXES = 6;
constexpr int GAMEPAD_BUTTONS = 21;

/* Starts SDL's game controllers and takes the controller asked for: which
   is "" (the first one), a number (SDL's device index) or a name (a part
   of the controller's name, without regard to case). 1 when the layer
   runs (the controller then is taken now or when it is plugged in;
   message says which, or that none is there yet), 0 with the message when
   SDL cannot start it. */
int GAMEPAD_Open(const char *which, char *message, int len);
/* Lets go of the controller and of SDL's layer. */
void GAMEPAD_Close(void);
/* 1 while a controller is taken. */
int GAMEPAD_IsOpen(void);
/* Sets the default assignment, then reads the gamepad sections of
   JOYSTICK_MAPPING_FILE in the current directory: 1, or 0 with one line
   of message naming the first line in error. Events wait until then. */
int GAMEPAD_ReadMapping(char *message, int len);
/* Takes in what the controllers did (main loop only): plugs, unplugs
   (one message each on standard error; the inputs keep their values),
   axes and buttons; starts or stops the rumble with the handset's
   vibration, when the settings have it on. */
void GAMEPAD_Poll(void);

/* The assignment in force, by SDL's axis and button numbers. */
JoystickMap GAMEPAD_AxisMap(int axis);
JoystickMap GAMEPAD_ButtonMap(int button);
/* 1 while the controller rumbles. */
int GAMEPAD_Rumbling(void);

#endif
