/* Button events: turns the held-button mask into press, long-press and
   release events and offers each to a chain of registered handlers. */
#ifndef VELMORA_BUTTONS_H
#define VELMORA_BUTTONS_H

#include "common.h"

/* Bits of an event and of a registration's wishes */
enum ButtonFlags : u8 {
    BUTTON_PRESS = 1,
    BUTTON_RELEASE = 2,
    BUTTON_LONGPRESS = 4,
    BUTTON_REPEAT = 32,          /* never produced by the handler */
    BUTTON_HAD_LONGPRESS = 64,   /* on a release: long presses came since the press */
    BUTTON_PRIORITY = 128,       /* registration only: head of the chain */
};
static_assert(BUTTON_LONGPRESS == 4 && BUTTON_REPEAT == 32 && BUTTON_HAD_LONGPRESS == 64 &&
              BUTTON_PRIORITY == 128, "button flag values");

/* Non-zero: the event is taken and goes no further down the chain. */
typedef u8 (*ButtonCallback)(u32 buttons, u8 flags, void *data);

/* One registration, in the registrant's static storage; the chain only links it. */
struct buttonAction {
    u32 button;
    u8 flags;
    ButtonCallback callback;
    void *data;
    struct buttonAction *next;
};
typedef struct buttonAction buttonAction_t;

/* An empty chain and no button held, as at a start (whatever handlers an
   earlier start of the firmware in this process left in it). */
void BUTTON_Init(void);
u8 BUTTON_RegisterCallback(buttonAction_t *action, u32 button, u8 flags, ButtonCallback callback, void *data);
void BUTTON_UnregisterCallback(buttonAction_t *action);
/* One scan of the buttons; runs on every pass of the main loop. */
void BUTTON_Handler(void);
void BUTTON_InterruptLongPress(void);

#endif
