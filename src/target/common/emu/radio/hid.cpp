/* The USB joystick device of the desktop, which takes every report and
   sends nothing (the radio log shows them); and the routing to the current device. */
#include "protocol/interface.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

const struct HidDevice *device = &HID_DesktopDevice;

void enable(void) { RADIOLOG_Op(RADIO_USB, RADIO_OP_ENABLE, nullptr, 0); }
void disable(void) { RADIOLOG_Op(RADIO_USB, RADIO_OP_DISABLE, nullptr, 0); }
void take(s8 *pkt, u8 size) { RADIOLOG_Op(RADIO_USB, RADIO_OP_REPORT, reinterpret_cast<const u8 *>(pkt), size); }

} // namespace

const struct HidDevice HID_DesktopDevice = {
    .enable = enable,
    .disable = disable,
    .write = take,
};

void HID_SetDevice(const struct HidDevice *to)
{
    device = to ? to : &HID_DesktopDevice;
}

void HID_Enable(void) { device->enable(); }
void HID_Disable(void) { device->disable(); }
void HID_Write(s8 *pkt, u8 size) { device->write(pkt, size); }
