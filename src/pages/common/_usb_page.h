/* The USB drive mode: the blocking connection used at start-up and the
   ENTER wait loops that hold the handset while the drive is active. */
#ifndef VELMORA_PAGES_COMMON_USB_PAGE_H
#define VELMORA_PAGES_COMMON_USB_PAGE_H

/* Enables the drive, waits for ENTER to be released, pressed and released,
   disables the drive; returns 0. */
int USB_Connect(void);

#endif
