/* The USB HID protocol: the channels reported to a computer as a USB
   joystick, one 12-byte report every 50 ms. */
#include "protocol/interface.h"
#include "protocol/protocol.h"

uintptr_t USBHID_Cmds(enum ProtoCmds cmd)
{
    (void)cmd;
    return 0;
}
