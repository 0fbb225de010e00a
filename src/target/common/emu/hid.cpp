/* The USB joystick device of the desktop, which takes every report and
   sends nothing; and the routing to the current device. */
#include "protocol/interface.h"

namespace {

const struct HidDevice *device = &HID_DesktopDevice;

void nothing(void) {}
void take(s8 *, u8) {}

} // namespace

const struct HidDevice HID_DesktopDevice = {
    .enable = nothing,
    .disable = nothing,
    .write = take,
};

void HID_SetDevice(const struct HidDevice *to)
{
    device = to ? to : &HID_DesktopDevice;
}

void HID_Enable(void) { device->enable(); }
void HID_Disable(void) { device->disable(); }
void HID_Write(s8 *pkt, u8 size) { device->write(pkt, size); }
