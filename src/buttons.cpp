/* Button events: the chain of key handlers and the scan that turns held
   buttons into press, long-press (500 ms, then every 100 ms) and release. */
#include "buttons.h"

#include "autodimmer.h"
#include "target.h"

namespace {

constexpr u32 LONGPRESS_DELAY_MS = 500;
constexpr u32 LONGPRESS_REPEAT_MS = 100;

/* A walk of the chain in progress. Unlinking the entry a walk would visit
   next moves that walk on, so handlers may unregister any entry, themselves
   included; walks nest when a handler runs a scan loop of its own. */
struct ChainWalk {
    buttonAction_t *next;
    ChainWalk *outer;
};

buttonAction_t *buttonHEAD;
buttonAction_t *buttonPressed;
u8 interrupt_longpress;
ChainWalk *walks;

u32 last_buttons;
u32 last_buttons_pressed;
u32 long_press_at;
u8 longpress_release;

/* True once ms has passed deadline, across the wrap of the clock. */
bool after(u32 ms, u32 deadline)
{
    return static_cast<s32>(ms - deadline) > 0;
}

void exec_callbacks(u32 buttons, u8 flags)
{
    ChainWalk walk = {buttonHEAD, walks};
    walks = &walk;
    while (walk.next) {
        buttonAction_t *action = walk.next;
        walk.next = action->next;
        if (!(action->button & buttons) || !(action->flags & flags))
            continue;
        if ((flags & BUTTON_RELEASE) && action != buttonPressed)
            continue;
        if (action->callback(buttons, flags, action->data)) {
            if (flags & BUTTON_PRESS)
                buttonPressed = action;
            break;
        }
    }
    walks = walk.outer;
}

} // namespace

void BUTTON_Init(void)
{
    buttonHEAD = nullptr;
    buttonPressed = nullptr;
    interrupt_longpress = 0;
    walks = nullptr;
    last_buttons = 0;
    last_buttons_pressed = 0;
    long_press_at = 0;
    longpress_release = 0;
}

u8 BUTTON_RegisterCallback(buttonAction_t *action, u32 button, u8 flags, ButtonCallback callback, void *data)
{
    BUTTON_UnregisterCallback(action);
    if (flags & BUTTON_PRIORITY) {
        action->next = buttonHEAD;
        buttonHEAD = action;
    } else {
        buttonAction_t **link = &buttonHEAD;
        for (; *link; link = &(*link)->next) {
            const buttonAction_t *ptr = *link;
            if (!(ptr->flags & BUTTON_PRIORITY) && (ptr->button & button) && (ptr->flags & flags))
                tfp_printf("WARNING: Button %08x with flags %d is already assigned\n",
                           static_cast<unsigned>(button), flags);
        }
        action->next = nullptr;
        *link = action;
    }
    action->button = button;
    action->flags = flags;
    action->callback = callback;
    action->data = data;
    return 1;
}

void BUTTON_UnregisterCallback(buttonAction_t *action)
{
    for (buttonAction_t **link = &buttonHEAD; *link; link = &(*link)->next) {
        if (*link != action)
            continue;
        *link = action->next;
        for (ChainWalk *walk = walks; walk; walk = walk->outer)
            if (walk->next == action)
                walk->next = action->next;
        return;
    }
}

void BUTTON_Handler(void)
{
    const u32 ms = CLOCK_getms();
    const u32 buttons = ScanButtons();
    const u32 pressed = buttons & ~last_buttons;
    const u32 released = last_buttons & ~buttons;

    /* a press while a long press runs is not an event of its own */
    if (pressed && !longpress_release) {
        /* the backlight comes back first; the press then acts as usual */
        AUTODIMMER_Check();
        /* cleared before the press acts: a page change it makes keeps its
           interrupt, so the held key does not go on acting on the new page */
        interrupt_longpress = 0;
        exec_callbacks(pressed, BUTTON_PRESS);
        last_buttons_pressed = pressed;
        long_press_at = ms + LONGPRESS_DELAY_MS;
        longpress_release = 0;
    }
    if (released) {
        exec_callbacks(released, static_cast<u8>(BUTTON_RELEASE | (longpress_release ? BUTTON_HAD_LONGPRESS : 0)));
        interrupt_longpress = 0;
        longpress_release = 0;
        /* the buttons of the press are no longer all held: no long press for them */
        if ((last_buttons_pressed & buttons) != last_buttons_pressed)
            interrupt_longpress = 1;
    }
    if (buttons && buttons == last_buttons && !interrupt_longpress && after(ms, long_press_at)) {
        exec_callbacks(last_buttons_pressed, BUTTON_LONGPRESS);
        longpress_release = 1;
        long_press_at += LONGPRESS_REPEAT_MS;
    }
    last_buttons = buttons;
}

void BUTTON_InterruptLongPress(void)
{
    interrupt_longpress = 1;
}
