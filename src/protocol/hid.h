/* The USB joystick device the USB HID protocol reports to, and the table
   of device operations behind it (the desktop one unless swapped). */
#ifndef VELMORA_PROTOCOL_HID_H
#define VELMORA_PROTOCOL_HID_H

#include "common.h"

/* HID_Enable, HID_Disable and HID_Write(report, size) are in target.h. */
struct HidDevice {
    void (*enable)(void);
    void (*disable)(void);
    void (*write)(s8 *pkt, u8 size);
};

/* 1 once the host has taken the previous report (set by the USB layer;
   the desktop device takes every report at once, so it stays 1). */
extern volatile u8 PrevXferComplete;

/* The desktop has no USB device: every operation does nothing. */
extern const struct HidDevice HID_DesktopDevice;
/* Routes the operations to device; nullptr brings back the desktop one. */
void HID_SetDevice(const struct HidDevice *device);

#endif
