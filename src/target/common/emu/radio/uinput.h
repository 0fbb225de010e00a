/* The USB HID model's joystick on the computer: a Linux uinput device with
   one absolute axis per report byte, behind a small table of I/O calls. */
#ifndef VELMORA_EMU_UINPUT_H
#define VELMORA_EMU_UINPUT_H

#include "common.h"

constexpr char UINPUT_PATH[] = "/dev/uinput";
constexpr char UINPUT_NAME[] = "Velmora VODU-10";
/* One axis per report byte at most, each from -127 to 127 */
constexpr int UINPUT_AXES = 12;
constexpr int UINPUT_MIN = -127;
constexpr int UINPUT_MAX = 127;
constexpr int UINPUT_MESSAGE_LEN = 400;
/* The event codes of the axes, in report order */
extern const u16 UINPUT_AXIS_CODES[UINPUT_AXES];

/* How the device is reached: the kernel's calls, or a stand-in of a test
   (a pipe for the device, the control requests noted). Each returns what
   the system call does (-1 with errno on failure). */
struct UinputIo {
    int (*open)(const char *path);
    int (*control)(int fd, unsigned long request, unsigned long value);
    long (*write)(int fd, const void *data, unsigned long len);
    void (*close)(int fd);
};
extern const UinputIo UINPUT_KernelIo;
/* null: the kernel's calls again */
void UINPUT_SetIo(const UinputIo *io);

/* Creates the joystick with `axes` axes (1 to UINPUT_AXES) at path; 1, or
   0 with one line in message saying why and what to do. A device already
   there is destroyed first. */
int UINPUT_Create(const char *path, int axes, char *message, int len);
int UINPUT_Axes(void);   /* of the device there, 0 for none */
/* Moves each axis to its report byte and ends the report with one sync. */
void UINPUT_Report(const s8 *values, int count);
/* The device goes away (also at exit). */
void UINPUT_Destroy(void);

/* The USB HID device of the window on the real-time radio: the reports
   go to the joystick as well as to the radio log. axes gives the model's
   channel count when the device is enabled; say shows the one message of
   a joystick that cannot be made (once a run). */
void HIDJOY_Use(int (*axes)(void), void (*say)(const char *message));

#endif
