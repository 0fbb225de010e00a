/* The window's USB HID device on the real-time radio: each report moves the
   uinput joystick's axes, made at the protocol's start with the model's channels. */
#include "protocol/hid.h"
#include "target/common/emu/radio/uinput.h"

namespace {

int (*axis_count)(void);
void (*say_message)(const char *message);
bool said;

/* A start with the same channel count keeps the joystick the computer has. */
void enable(void)
{
    HID_DesktopDevice.enable();
    const int axes = axis_count ? axis_count() : UINPUT_AXES;
    if (UINPUT_Axes() == axes)
        return;
    char message[UINPUT_MESSAGE_LEN];
    if (UINPUT_Create(UINPUT_PATH, axes, message, sizeof message) || said)
        return;
    said = true;
    if (say_message)
        say_message(message);
}

void disable(void)
{
    HID_DesktopDevice.disable();
    UINPUT_Destroy();
}

void report(s8 *pkt, u8 size)
{
    HID_DesktopDevice.write(pkt, size);
    UINPUT_Report(pkt, size);
}

const struct HidDevice joystick = {
    .enable = enable,
    .disable = disable,
    .write = report,
};

} // namespace

void HIDJOY_Use(int (*axes)(void), void (*say)(const char *message))
{
    axis_count = axes;
    say_message = say;
    said = false;
    HID_SetDevice(&joystick);
}
