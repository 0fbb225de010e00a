/* The game controller through SDL's game-controller layer: the controller
   asked for, its events, the assignment of its named axes and buttons
   (default or from joystick.ini) and its rumble. */
#include "target/common/emu/outside/gamepad.h"

#include <SDL.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/tx.h"
#include "inputs.h"
#include "misc.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/sdl_setup.h"
#include "target/common/emu/sound/sound.h"
#include "target/zud_orov10/capabilities.h"

namespace {

static_assert(GAMEPAD_AXES == SDL_CONTROLLER_AXIS_MAX, "SDL's named axes");
static_assert(GAMEPAD_BUTTONS == SDL_CONTROLLER_BUTTON_MAX, "SDL's named buttons");
static_assert(GAMEPAD_BUTTONS <= 32, "the button states fit one mask");

constexpr int NAME_SHOWN = 64;
constexpr int AXIS_MAX = 32767;
constexpr u16 RUMBLE_STRENGTH = 0xC000;
constexpr u32 RUMBLE_LONGEST_MS = 10000;  /* renewed while the vibration lasts */
constexpr u32 RUMBLE_RENEW_MS = 5000;
/* Events taken in by one poll at most; the rest wait for the next. */
constexpr int EVENTS_PER_POLL = 128;

using AxisTable = std::array<JoystickMap, GAMEPAD_AXES>;
using ButtonTable = std::array<JoystickMap, GAMEPAD_BUTTONS>;

/* The sticks are the gimbals they look like, whatever the stick mode
   (pushed forward an SDL stick reads negative); the triggers are the
   knobs; the face buttons, the shoulders, back and start set the switches. */
constexpr AxisTable DEFAULT_AXES = {{
    {4, 0, 1},  /* leftx: LEFT_H */
    {2, 1, 1},  /* lefty: !LEFT_V */
    {1, 0, 1},  /* rightx: RIGHT_H */
    {3, 1, 1},  /* righty: !RIGHT_V */
    {INP_AUX4, 0, 0},
    {INP_AUX5, 0, 0},
}};

constexpr ButtonTable default_buttons()
{
    ButtonTable table = {};
    table[SDL_CONTROLLER_BUTTON_A] = {INP_GEAR1, 0, 0};
    table[SDL_CONTROLLER_BUTTON_B] = {INP_MIX1, 0, 0};
    table[SDL_CONTROLLER_BUTTON_X] = {INP_MIX2, 0, 0};
    table[SDL_CONTROLLER_BUTTON_Y] = {INP_FMOD1, 0, 0};
    table[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] = {INP_FMOD2, 0, 0};
    table[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER] = {INP_RUD_DR1, 0, 0};
    table[SDL_CONTROLLER_BUTTON_BACK] = {INP_ELE_DR1, 0, 0};
    table[SDL_CONTROLLER_BUTTON_START] = {INP_AIL_DR1, 0, 0};
    return table;
}
constexpr ButtonTable DEFAULT_BUTTONS = default_buttons();

struct Pad {
    bool running;            /* SDL's layer is started */
    bool mapped;             /* the assignment has been read: events are taken */
    int index;               /* the device asked for by number, or -1 */
    char name[NAME_SHOWN];   /* by name ("" and index -1: the first) */
    SDL_GameController *controller;
    SDL_JoystickID id;
    EscapedText<NAME_SHOWN> shown;
    u32 pressed, known;
    bool rumbling;
    u32 rumble_at;
};
Pad pad;
AxisTable axes = DEFAULT_AXES;
ButtonTable buttons = DEFAULT_BUTTONS;

const char *name_of(int device)
{
    const char *name = SDL_GameControllerNameForIndex(device);
    return name ? name : "";
}

bool wanted(int device)
{
    if (!SDL_IsGameController(device))
        return false;
    if (pad.index >= 0)
        return device == pad.index;
    return !pad.name[0] || strcasestr(name_of(device), pad.name) != nullptr;
}

bool take(int device)
{
    SdlThreadGuard guard;
    SDL_GameController *controller = SDL_GameControllerOpen(device);
    if (!controller)
        return false;
    pad.controller = controller;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const char *name = SDL_GameControllerName(controller);
    pad.shown = MISC_Escaped<NAME_SHOWN>(name ? name : "");
    pad.pressed = pad.known = 0;
    pad.rumbling = false;
    return true;
}

/* The first device present that is the one asked for. */
bool take_present(void)
{
    for (int device = 0; device < SDL_NumJoysticks(); device++)
        if (wanted(device) && take(device))
            return true;
    return false;
}

void let_go(void)
{
    if (pad.controller)
        SDL_GameControllerClose(pad.controller);
    pad.controller = nullptr;
    pad.id = -1;
    pad.rumbling = false;
}

void take_axis(int axis, s16 value)
{
    if (axis < 0 || axis >= GAMEPAD_AXES)
        return;
    /* a trigger runs from 0 (let go) to full: its whole travel */
    const bool trigger = axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
    const int v = trigger ? value * 2 - AXIS_MAX : value;
    JOYSTICK_MoveAxis(axes[axis], static_cast<s16>(v < -AXIS_MAX ? -AXIS_MAX : v > AXIS_MAX ? AXIS_MAX : v));
}

void take_button(int button, bool down)
{
    if (button < 0 || button >= GAMEPAD_BUTTONS)
        return;
    const u32 bit = 1u << button;
    pad.known |= bit;
    pad.pressed = down ? pad.pressed | bit : pad.pressed & ~bit;
    JOYSTICK_SetSwitch(buttons.data(), GAMEPAD_BUTTONS, pad.known, pad.pressed, buttons[button].input);
}

void take_event(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        if (!pad.controller && wanted(event.cdevice.which) && take(event.cdevice.which))
            tfp_fprintf(stderr, "Gamepad %s: plugged in\n", pad.shown.text);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad.controller && event.cdevice.which == pad.id) {
            tfp_fprintf(stderr, "Gamepad %s: pulled out; the sticks stay where they are\n", pad.shown.text);
            let_go();
            take_present();  /* another one asked for may be there */
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (pad.mapped && pad.controller && event.caxis.which == pad.id)
            take_axis(event.caxis.axis, event.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (pad.mapped && pad.controller && event.cbutton.which == pad.id)
            take_button(event.cbutton.button, event.cbutton.state == SDL_PRESSED);
        break;
    default:
        break;
    }
}

/* The rumble follows the vibration motor, renewed before SDL ends it. */
void follow_vibration(void)
{
    if (!pad.controller)
        return;
    const bool vibrate = SOUND_Vibrating() && Transmitter.vibration_state;
    const u32 now = SDL_GetTicks();
    if (vibrate == pad.rumbling && !(vibrate && now - pad.rumble_at >= RUMBLE_RENEW_MS))
        return;
    SdlThreadGuard guard;  /* a controller's driver may start a thread to rumble */
    SDL_GameControllerRumble(pad.controller, vibrate ? RUMBLE_STRENGTH : 0, vibrate ? RUMBLE_STRENGTH : 0,
                             vibrate ? RUMBLE_LONGEST_MS : 0);
    pad.rumbling = vibrate;
    pad.rumble_at = now;
}

/* A controller's axis or button by SDL's name for it, or -1. */
int named_number(bool axis, const char *name)
{
    return axis ? static_cast<int>(SDL_GameControllerGetAxisFromString(name))
                : static_cast<int>(SDL_GameControllerGetButtonFromString(name));
}

} // namespace

int GAMEPAD_Open(const char *which, char *message, int len)
{
    GAMEPAD_Close();
    char reason[GAMEPAD_MESSAGE_LEN];
    if (!SDLSETUP_Init(SDL_INIT_GAMECONTROLLER, reason, sizeof reason)) {
        tfp_snprintf(message, len, "Gamepad: SDL's game controllers do not start (%s)", reason);
        return 0;
    }
    pad.running = true;
    pad.id = -1;
    const bool number = which[0] && strspn(which, "0123456789") == strlen(which) && strlen(which) < 4;
    pad.index = number ? atoi(which) : -1;
    tfp_snprintf(pad.name, sizeof pad.name, "%s", number ? "" : which);
    message[0] = '\0';
    /* controllers plugged in before are reported as added at the first poll */
    SDL_GameControllerEventState(SDL_ENABLE);
    if (take_present())
        tfp_snprintf(message, len, "Gamepad %s: taken", pad.shown.text);
    else
        tfp_snprintf(message, len, "Gamepad %s: none plugged in; one is taken when it is plugged in",
                     which[0] ? MISC_Escaped<NAME_SHOWN>(which).text : "(any)");
    return 1;
}

void GAMEPAD_Close(void)
{
    if (!pad.running)
        return;
    let_go();
    SDLSETUP_Quit(SDL_INIT_GAMECONTROLLER);
    pad.running = false;
}

int GAMEPAD_IsOpen(void)
{
    return pad.controller != nullptr;
}

int GAMEPAD_ReadMapping(char *message, int len)
{
    axes = DEFAULT_AXES;
    buttons = DEFAULT_BUTTONS;
    pad.mapped = true;
    static const JoystickMappingReader NAMED = {
        JOYSTICK_GAMEPAD_AXES, JOYSTICK_GAMEPAD_BUTTONS,
        named_number,          "[%s] %s = %s: the axes are leftx, lefty, rightx, righty, lefttrigger, righttrigger",
        "[%s] %s = %s: no such button (a, b, x, y, back, start, leftshoulder, dpup ...)",
        axes.data(),           buttons.data(),
        nullptr,               nullptr, /* the Linux joystick's sections are its reader's */
    };
    return JOYSTICK_ReadMappingFile(NAMED, message, len);
}

/* SDL centres the axes and lets go of the buttons of a controller that
   is pulled out, by events before the one of its removal: those are not
   taken, so that the sticks stay where they were. */
void GAMEPAD_Poll(void)
{
    if (!pad.running)
        return;
    static SDL_Event batch[EVENTS_PER_POLL];
    int n;
    {
        SdlThreadGuard guard;  /* a controller found may start a thread */
        SDL_PumpEvents();
        n = SDL_PeepEvents(batch, EVENTS_PER_POLL, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    int removed_at = -1;
    for (int i = 0; i < n && removed_at < 0; i++)
        if (batch[i].type == SDL_CONTROLLERDEVICEREMOVED && pad.controller && batch[i].cdevice.which == pad.id)
            removed_at = i;
    for (int i = 0; i < n; i++) {
        const Uint32 type = batch[i].type;
        const bool input = type == SDL_CONTROLLERAXISMOTION || type == SDL_CONTROLLERBUTTONDOWN ||
                           type == SDL_CONTROLLERBUTTONUP;
        if (!(input && i < removed_at))
            take_event(batch[i]);
    }
    follow_vibration();
}

JoystickMap GAMEPAD_AxisMap(int axis)
{
    return axis >= 0 && axis < GAMEPAD_AXES ? axes[axis] : JoystickMap{INP_NONE, 0, 0};
}

JoystickMap GAMEPAD_ButtonMap(int button)
{
    return button >= 0 && button < GAMEPAD_BUTTONS ? buttons[button] : JoystickMap{INP_NONE, 0, 0};
}

int GAMEPAD_Rumbling(void)
{
    return pad.rumbling;
}
