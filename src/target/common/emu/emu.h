/* The emulated handset's state (the Gui record) and the seams between the
   firmware-side emulation and the platform that shows it (window or test). */
#ifndef VELMORA_EMU_H
#define VELMORA_EMU_H

#include <array>
#include <cstdio>

#include "common.h"

class Fl_Output;

constexpr int LCD_WIDTH = 128;
constexpr int LCD_HEIGHT = 64;
constexpr int LCD_ZOOM = 2;
constexpr int IMAGE_WIDTH = LCD_WIDTH * LCD_ZOOM;
constexpr int IMAGE_HEIGHT = LCD_HEIGHT * LCD_ZOOM;
constexpr int WINDOW_WIDTH = IMAGE_WIDTH + 320;
constexpr int WINDOW_HEIGHT = IMAGE_HEIGHT > 306 ? IMAGE_HEIGHT : 306;
constexpr int IMAGE_YPOS = (WINDOW_HEIGHT - IMAGE_HEIGHT) / 2;
static_assert(WINDOW_WIDTH == 576 && WINDOW_HEIGHT == 306 && IMAGE_YPOS == 89, "window geometry");
constexpr const char WINDOW_TITLE[] = "Velmora \u2014 VODU-10";  /* UTF-8 */
constexpr u8 PIXEL_ON = 0x00;   /* black */
constexpr u8 PIXEL_OFF = 0xAA;  /* grey of an unlit pixel */

struct GuiState {
    u16 xstart, xend, ystart, yend;
    u16 x, y;
    s8 dir;
    u32 buttons;
    int throttle, rudder, elevator, aileron;
    int aux2, aux3, aux4, aux5, aux6, aux7;
    int rud_dr, ail_dr, ele_dr;
    int dr;
    int gear;
    int mix, fmod;
    int hold, trn;
    u8 powerdown;
    u8 mouse;
    u16 mousex, mousey;
    Fl_Output *raw[20];
    Fl_Output *final[12];
    u32 last_redraw;
    std::array<u8, IMAGE_WIDTH * IMAGE_HEIGHT * 3> image;
    u8 init;
    /* key code whose key-down pressed each button (0: none), so that the
       key-up releases it whatever Shift does in between */
    int pressed_by[18];
    /* buttons pressed since the last scan, and those of them already
       released again (a short tap must still be seen once) */
    u32 unseen_presses;
    u32 pending_releases;
    /* sticks and knobs (INP_AILERON to INP_AUX5) set to a value of their
       own by the control channel or a joystick: bit i of held_inputs set,
       the value (channel scale) in input_value[i] */
    u32 held_inputs;
    std::array<s16, 8> input_value;
};
static_assert(sizeof(GuiState::image) == 98304, "the LCD picture is 256 x 128 RGB");

extern GuiState Gui;

/* Touch scaling of the pointer position. */
struct TouchScale {
    s32 xscale, yscale, xoffset, yoffset;
};
extern TouchScale calibration;

/* The battery reading in millivolts: the desktop's battery never runs
   down; a test may script another reading. */
constexpr u16 EMU_BATTERY_MV = 9000;
extern u16 battery_mv;

/* The filesystem root FS_Mount changes into: "filesystem/zere10" below the
   directory the program started in, unless another one (relative to that
   directory, or absolute) is set before; null or "" sets that one again.
   1, or 0 when the path does not fit (the root stays as it was). */
constexpr char EMU_DEFAULT_ROOT[] = "filesystem/zere10";
int EMU_SetRoot(const char *path);
/* How a copy that finds its root locked by another is told so before it
   ends (where: the root, escaped): by default a line on standard output;
   null sets that again. */
void EMU_SetRootInUseReport(void (*report)(const char *where));

/* The outside input PWR_CheckPowerSwitch serves after the window's events:
   the window registers its control channel, the runner its script; null
   for none. */
void EMU_SetInputSource(void (*serve)(void));
/* What every event pass of the window serves besides the window's own
   events (the timed releases of the control channel's held keys),
   registered by the control channel; EMU_EventPoll runs it, if any. */
void EMU_SetEventPoll(void (*poll)(void));
void EMU_EventPoll(void);

/* SIGTERM, SIGINT and SIGHUP: the first one is the power switch turned off
   (the power-off with its saves follows at the next power-switch check, and
   the outside input is no longer served); a second one ends the program at
   once. Release puts back what was there before the catch. */
void EMU_CatchStopSignals(void);
void EMU_ReleaseStopSignals(void);
/* 1 once a stop signal has come */
int EMU_StopRequested(void);

/* Keyboard and pointer translation (the window and the tests feed these). */
int EMU_KeyDown(const char *text, int key, int shift);
int EMU_KeyUp(const char *text, int key, int shift);
/* A stick or knob key (key code of the lower-case letter) with Ctrl: its
   input one percentage point the key's way. 0 for a key that moves none. */
int EMU_FineKey(int key);
/* Moves a stick or knob (INP_AILERON to INP_AUX5) by whole percentage
   points from the value it reads now, within -100 % to +100 % (the fine
   keys, the wheel): 1, or 0 for any other input. */
int EMU_NudgeInput(int input, int percent);
/* A handset button (BUT_*) pressed, released, or pressed and released so
   that the next button scan still sees it once. 0 for no such button. */
int EMU_PressButton(int button);
int EMU_ReleaseButton(int button);
int EMU_TapButton(int button);
/* A pointer press or drag at window position (x, y); down = 0 on release. */
void EMU_Pointer(int down, int x, int y);
/* The read-out text of a value on the channel scale ("%6.2f%%"). */
void EMU_FormatReadout(char *buf, unsigned size, s16 value);
/* Sets input (an INP_ number) to value on the channel scale: a stick or
   knob takes the value itself (-10000..10000, until a key steps it again,
   from the step nearest the value); a switch position is switched to when
   value > 0. 0 for an input that is none of these. */
int EMU_SetInput(int input, s16 value);
/* Ends the writing of a file opened with FS_OpenReplacement: flushes and
   closes fh and renames temp over path. 0 when path now holds what was
   written; otherwise the errno of the failing step, temp removed and path
   as it was. */
int EMU_FinishReplacement(FILE *fh, const char *temp, const char *path);
/* The sticks' rest: centred, the throttle at the bottom by the stick mode;
   place_sticks_once does it at its first call after the settings were
   read (the watchdog reset calls it). */
void set_stick_positions(void);
void place_sticks_once(void);

/* How the picture reaches the window. The drawing calls only widen the
   area of pixels they wrote; an event pass of the window pushes the part of
   that area that differs from the picture last pushed, when LCD_PUSH_MS
   have passed since the previous push. A drawing that leaves every pixel
   as it was shown pushes nothing. The main loop runs an event pass every
   5 ms; drawing calls run one themselves only when LCD_DRAW_EVENTS_MS have
   passed since the last, so that code looping outside the main loop still
   shows its picture and takes its keys. */
constexpr u32 LCD_PUSH_MS = 30;
constexpr u32 LCD_DRAW_EVENTS_MS = 40;

/* A rectangle of LCD pixels, its edges included (columns 0 to LCD_WIDTH - 1,
   rows 0 to LCD_HEIGHT - 1). */
struct LcdArea {
    int left, top, right, bottom;
};

/* Called by every event pass at time now (the pass the drawing calls time
   theirs from): 1 with the smallest area holding every pixel that differs
   from the picture last pushed, when a push is due (those pixels count as
   pushed from then on); 0 when no push is due or no pixel differs. A clear
   waits for the next drawing call before it is pushed. */
int LCD_TakeDueArea(u32 now, LcdArea *area);
/* The same whatever the time since the last push. */
int LCD_TakeChangedArea(u32 now, LcdArea *area);
/* The window showed the whole picture as it is now (an exposure of the LCD
   box draws all of it), so that is what was last pushed. */
void LCD_ShownWhole(void);

/* Provided by the platform that shows the handset: an event pass of the
   window, which pushes the due LCD area, then takes pending events. */
void WINDOW_Check(void);
/* Pushes the changed LCD area to the screen at once, due or not (what a
   drawing benchmark times after each drawing). */
void WINDOW_Push(void);

/* The unit of a protocol delay: a millisecond (the default pace of this
   platform) or a microsecond of the handset clock (the real-time radio).
   Set before the start. */
enum RadioClock {
    RADIO_CLOCK_MS,
    RADIO_CLOCK_REAL,
};
void CLOCK_SetRadioClock(RadioClock clock);
RadioClock CLOCK_GetRadioClock(void);
/* 1 with the name ("ms" or "real") known, 0 for any other. */
int CLOCK_ParseRadioClock(const char *name, RadioClock *clock);
/* Microseconds of the handset clock since the start (CLOCK_Init). */
u64 CLOCK_HandsetUs(void);
/* Real-time radio: 1 with the armed protocol timer's deadline on the
   microsecond clock; 0 when it is not armed (or the clock counts ms). */
int CLOCK_ProtocolDeadline(u64 *us);
/* Real-time radio: runs the protocol callbacks due by now in deadline
   order (the tick runs this first); the number of callbacks run. */
int CLOCK_RunDueProtocol(void);

/* Provided by the platform's tick source. */
u64 CLOCK_getus(void);          /* the monotonic microsecond clock */
void TICK_Start(void);
void TICK_Stop(void);
void TICK_Wait(u8 mask);
void TICK_Sleep(void);          /* until the next tick */
void ALARMhandler(void);

#endif
