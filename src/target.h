/* The handset's driver interface as the firmware sees it: clock and tick,
   LCD pixels, inputs, buttons, power, files, sound and the idle drivers. */
#ifndef VELMORA_TARGET_H
#define VELMORA_TARGET_H

#include <atomic>
#include <cstdio>

#include "common.h"
#include "target/common/emu/printf.h"

/* Clock and scheduler */
enum MsecCallback {
    MEDIUM_PRIORITY = 0,
    LOW_PRIORITY = 1,
    LAST_PRIORITY = 2,
};

/* Bit 0: a medium-priority tick has run; bit 1: a low-priority tick is due.
   The tick only sets bits, the main loop only clears them. */
extern std::atomic<u8> priority_ready;
static_assert(std::atomic<u8>::is_always_lock_free, "priority_ready must be lock-free");

void CLOCK_Init(void);
u32 CLOCK_getms(void);
void CLOCK_SetMsecCallback(int cb, u32 msec);
/* The function the tick runs at each medium-priority deadline (the mixer
   pass), registered by the main loop's module; none until it is. */
void CLOCK_SetMediumPriorityCallback(void (*cb)(void));
void CLOCK_ClearMsecCallback(int cb);
void CLOCK_StartTimer(u16 us, u16 (*cb)(void));
void CLOCK_StopTimer(void);
void CLOCK_StartWatchdog(void);
void CLOCK_ResetWatchdog(void);
/* Non-zero while the tick handler runs (code that must not open files
   or touch the screen from the tick checks it). */
int CLOCK_InTick(void);
/* Blocks until one of the bits of mask is set in priority_ready. */
void CLOCK_WaitReady(u8 mask);
/* Sleeps until the next tick has run (wait loops poll once per tick). */
void CLOCK_WaitTick(void);

/* LCD */
enum DrawDir {
    DRAW_NWSE = 0,
    DRAW_SWNE = 1,
};

void LCD_Init(void);
void LCD_DrawStart(unsigned x0, unsigned y0, unsigned x1, unsigned y1, enum DrawDir dir);
void LCD_DrawPixel(unsigned color);
void LCD_DrawPixelXY(unsigned x, unsigned y, unsigned color);
void LCD_DrawStop(void);
void LCD_Clear(unsigned color);
void LCD_Contrast(u8 contrast);

/* Inputs: every input reads, and every source and channel runs, from
   -CHANNEL_FULL_SCALE to +CHANNEL_FULL_SCALE. */
constexpr s32 CHANNEL_FULL_SCALE = 10000;
void CHAN_Init(void);
s16 CHAN_ReadInput(int channel);
s32 CHAN_ReadRawInput(int channel);

/* Buttons and power */
u32 ScanButtons(void);
void PWR_Init(void);
/* The main loop and every loop that waits in its place (the USB wait, the
   stick calibration, the shutdown tune) call this on each pass: the window
   takes its events and the platform serves its outside input (the window's
   control channel, the runner's script), then 1 when the switch is off. */
int PWR_CheckPowerSwitch(void);
/* The power-off of the main loop (the saves, the shutdown tune, the end),
   registered by it, so that a loop waiting in its place powers off the same
   way when PWR_CheckPowerSwitch says the switch is off. Without one
   registered it is PWR_Shutdown. */
void PWR_SetPowerOff(void (*power_off)(void));
[[noreturn]] void PWR_PowerOff(void);
[[noreturn]] void PWR_Shutdown(void);
/* Exit statuses other than 0: a save at power-off failed; another copy of
   the program already runs on the same filesystem root. */
enum ExitStatus {
    EXIT_SAVE_FAILED = 1,
    EXIT_ROOT_IN_USE = 2,
};
/* Ends the process like PWR_Shutdown, with the given status. */
[[noreturn]] void PWR_Exit(int status);
u16 PWR_ReadVoltage(void);

/* Files */
/* FS_ReadDir gives names of at most 12 characters: FS_NAME_SIZE bytes with
   the terminator. */
constexpr int FS_NAME_SIZE = 13;
/* Room for a path below the root that the firmware puts together. */
constexpr int FS_PATH_SIZE = 32;
/* Changes into the filesystem root and locks it against a second copy of
   the program (which is told the root is in use and ends). */
int FS_Mount(void *FAT, const char *drive);
int FS_OpenDir(const char *path);
int FS_ReadDir(char *path);
void FS_CloseDir(void);
void fempty(FILE *fh);
/* Opens temp for writing as the new file that is to take path's place by a
   rename (temp lies beside path): made afresh (a regular file or link left
   under that name by an interrupted save is removed, the link itself; any
   other thing there stays and nothing is opened), never through a link,
   and, when path names a file, with that file's mode and, where the process
   may set them, its owner and group. A new file gets the mode the umask
   leaves. nullptr (with errno) when it cannot be made. */
FILE *FS_OpenReplacement(const char *temp, const char *path);

/* Backlight and sound */
void BACKLIGHT_Init(void);
void BACKLIGHT_Brightness(u8 brightness);
void SOUND_Init(void);
void SOUND_SetFrequency(u16 freq, u8 volume);
void SOUND_Start(u16 msec, u16 (*next_note_cb)(void));
void SOUND_StartWithoutVibrating(u16 msec, u16 (*next_note_cb)(void));
void SOUND_Stop(void);

/* Trainer input: decoded channel values and whether a signal is present */
extern volatile s16 ppmChannels[8];
extern volatile u8 ppmSync;

/* Module enable line of a radio chip */
struct mcu_pin {
    u32 port;
    u16 pin;
};

/* The USB joystick device (routed through protocol/hid.h) */
void HID_Enable(void);
void HID_Disable(void);
void HID_Write(s8 *pkt, u8 size);

/* Drivers that have nothing to do on the desktop */
void USB_Enable(u8 type, u8 use_interrupt);
void USB_Disable(void);
void PPMin_Start(void);
void PPMin_Stop(void);
void PPMin_TIM_Init(void);
void SPI_FlashBlockWriteEnable(u8 enable);
void UART_Initialize(void);
void Initialize_ButtonMatrix(void);
void SPIFlash_Init(void);
void SPITouch_Init(void);
void TOUCH_Handler(void);

#endif
