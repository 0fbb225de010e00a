/* The joystick reader: a Linux joystick device (or a file of its events)
   whose axes move the sticks and knobs and whose buttons set switches. */
#ifndef VELMORA_EMU_JOYSTICK_H
#define VELMORA_EMU_JOYSTICK_H

#include "common.h"

/* Axes and buttons beyond these numbers are not read. */
constexpr int JOYSTICK_MAX_AXES = 16;
constexpr int JOYSTICK_MAX_BUTTONS = 32;
constexpr int JOYSTICK_MESSAGE_LEN = 160;  /* room of a message, its end included */
/* The mapping file, in the filesystem root. */
constexpr const char JOYSTICK_MAPPING_FILE[] = "joystick.ini";

/* Opens the joystick device at path without blocking (a joystick, or a
   file or pipe of recorded events): 1, or 0 with one line of message
   (missing, unreadable, not a joystick); the inputs then stay the keys'. */
int JOYSTICK_Open(const char *path, char *message, int len);
/* Lets go of the device; the inputs keep the values it gave them. */
void JOYSTICK_Close(void);
/* Whether a device is open. */
int JOYSTICK_IsOpen(void);
/* Sets the default assignment, then reads JOYSTICK_MAPPING_FILE in the
   current directory when there is one: 1, or 0 with one line of message
   naming the first line in error (the other lines still count). Events
   wait in the device until the mapping has been read. */
int JOYSTICK_ReadMapping(char *message, int len);
/* Reads every waiting event and moves the inputs it names (main loop only).
   A device that goes away is closed with one message on standard error. */
void JOYSTICK_Poll(void);

/* The assignment of one axis or button: input is an INP_ number (0: none).
   A stick's function (AIL, ELE, THR, RUD) moves the stick that the stick
   mode in force at each event gives it; with physical set input is a
   physical stick (RIGHT_H, LEFT_V, RIGHT_V, LEFT_H as 1 to 4) in every
   mode. */
struct JoystickMap {
    u8 input;
    u8 inverted;
    u8 physical;
};
/* The assignment in force (for the tests and the help text). */
JoystickMap JOYSTICK_AxisMap(int axis);
JoystickMap JOYSTICK_ButtonMap(int button);

/* What the game controller's reader shares with this one. */
/* The mapping file's sections of the game controller's named axes and
   buttons, which this reader passes over. */
constexpr const char JOYSTICK_GAMEPAD_AXES[] = "gamepad_axes";
constexpr const char JOYSTICK_GAMEPAD_BUTTONS[] = "gamepad_buttons";
/* A value of the mapping file: "none", an input (a switch by its name
   alone too when whole_switch is set) or a physical stick, '!' before it
   inverting: 1 with map, or 0 for no such input. */
int JOYSTICK_ParseTarget(const char *value, int whole_switch, JoystickMap *map);
/* One reader's part of the mapping file: its two sections, how a line's
   name numbers an axis or a button (-1: none such, with the message format
   for it, taking the line's section, name and value), the tables it fills,
   and what becomes of the other sections (unknown_section: a format for
   the message that rejects them; nullptr: they are passed over). */
struct JoystickMappingReader {
    const char *axes_section;
    const char *buttons_section;
    int (*number)(bool axis, const char *name);
    const char *no_axis;
    const char *no_button;
    JoystickMap *axes;
    JoystickMap *buttons;
    bool (*skipped)(const char *section);  /* sections of another reader */
    const char *unknown_section;
};
/* Reads JOYSTICK_MAPPING_FILE of the current directory into the reader's
   tables (missing: they stay as they are): 1, or 0 with one line of message
   naming the first line in error (the other lines still count). */
int JOYSTICK_ReadMappingFile(const JoystickMappingReader &reader, char *message, int len);
/* An axis at value (-32767 to 32767) moves its stick or knob, or puts its
   switch in the position of that part of its travel. */
void JOYSTICK_MoveAxis(JoystickMap map, s16 value);
/* The switch of input stands at the highest position held by one of the
   count buttons of maps (bit b of known: button b has been heard of; of
   pressed: it is down), else at its first one. */
void JOYSTICK_SetSwitch(const JoystickMap *maps, int count, u32 known, u32 pressed, int input);

#endif
