/* The joystick reader: the open device, the assignment of its axes and
   buttons to inputs (default or from joystick.ini), and its events. */
#include "target/common/emu/outside/joystick.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/joystick.h>
#include <strings.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/ini.h"
#include "config/model.h"
#include "inputs.h"
#include "misc.h"
#include "mixer.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/outside/stick_names.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr int AXIS_MAX = 32767;
/* Events taken in by one poll at most, so that a device or file that
   never runs dry cannot hold up the main loop; the rest wait for the next. */
constexpr int EVENTS_PER_POLL = 1024;
constexpr int EVENTS_PER_READ = 64;
constexpr int PATH_SHOWN = 96;  /* characters of the device path in a message */
constexpr int NAME_LEN = 16;    /* room of an input name */

using AxisTable = std::array<JoystickMap, JOYSTICK_MAX_AXES>;
using ButtonTable = std::array<JoystickMap, JOYSTICK_MAX_BUTTONS>;

/* Axes 0 to 5 move the sticks by their functions, in every stick mode,
   and the knobs; buttons 0 to 7 set the switches (a pair of buttons for
   each three-position switch). */
constexpr AxisTable DEFAULT_AXES = {{
    {INP_AILERON, 0, 0}, {INP_ELEVATOR, 0, 0}, {INP_THROTTLE, 0, 0},
    {INP_RUDDER, 0, 0}, {INP_AUX4, 0, 0}, {INP_AUX5, 0, 0},
}};
constexpr ButtonTable DEFAULT_BUTTONS = {{
    {INP_GEAR1, 0, 0}, {INP_MIX1, 0, 0}, {INP_MIX2, 0, 0}, {INP_FMOD1, 0, 0},
    {INP_FMOD2, 0, 0}, {INP_RUD_DR1, 0, 0}, {INP_ELE_DR1, 0, 0}, {INP_AIL_DR1, 0, 0},
}};
static_assert(sizeof(js_event) == 8, "a joystick event is 8 bytes");
static_assert(JOYSTICK_MAX_BUTTONS <= 32, "the button states fit one mask");

struct Reader {
    int fd = -1;
    bool mapped = false;  /* the mapping has been read: events are taken in */
    u32 pressed = 0;      /* buttons down by their last event */
    u32 known = 0;        /* buttons that have sent an event */
    int carried = 0;      /* bytes of an event whose rest has not come yet */
    u8 carry[sizeof(js_event)] = {};
    EscapedText<PATH_SHOWN> path = {};
};

Reader reader;
AxisTable axes = DEFAULT_AXES;
ButtonTable buttons = DEFAULT_BUTTONS;

bool is_stick(int input)
{
    return input >= INP_AILERON && input <= INP_AUX5;
}

bool is_switch(int input)
{
    return INPUT_SwitchPos(static_cast<u8>(input)) >= 0;
}

s16 channel_value(s16 value, bool inverted)
{
    const int v = std::clamp<int>(value, -AXIS_MAX, AXIS_MAX) * CHANNEL_FULL_SCALE / AXIS_MAX;
    return static_cast<s16>(inverted ? -v : v);
}

/* An axis on a switch: its travel split in equal parts, the lowest part
   the first position. */
void move_switch(int input, s16 value)
{
    const int first = INPUT_GetFirstSwitch(input);
    const int count = INPUT_NumSwitchPos(static_cast<u8>(input));
    const int travel = value + CHANNEL_FULL_SCALE;
    const int position = std::min(travel * count / (2 * CHANNEL_FULL_SCALE), count - 1);
    EMU_SetInput(first + position, 1);
}

void take_axis(int number, s16 value)
{
    if (number >= JOYSTICK_MAX_AXES)
        return;
    JOYSTICK_MoveAxis(axes[number], value);
}

void take_button(int number, s16 value)
{
    if (number >= JOYSTICK_MAX_BUTTONS)
        return;
    const u32 bit = 1u << number;
    reader.known |= bit;
    reader.pressed = value ? reader.pressed | bit : reader.pressed & ~bit;
    JOYSTICK_SetSwitch(buttons.data(), JOYSTICK_MAX_BUTTONS, reader.known, reader.pressed, buttons[number].input);
}

void take_event(const js_event &event)
{
    switch (event.type & ~JS_EVENT_INIT) {
    case JS_EVENT_AXIS: take_axis(event.number, event.value); break;
    case JS_EVENT_BUTTON: take_button(event.number, event.value); break;
    default: break;
    }
}

/* A device node must answer as a joystick; a file or a pipe is taken as
   recorded events. */
bool is_joystick(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return false;
    if (S_ISREG(st.st_mode) || S_ISFIFO(st.st_mode))
        return true;
    u32 version = 0;
    return S_ISCHR(st.st_mode) && ioctl(fd, JSIOCGVERSION, &version) == 0;
}

/* A number of at most three digits, or -1. */
int number_of(const char *text)
{
    int n = 0;
    int digits = 0;
    for (; text[digits]; digits++) {
        if (text[digits] < '0' || text[digits] > '9' || digits >= 3)
            return -1;
        n = n * 10 + (text[digits] - '0');
    }
    return digits ? n : -1;
}

} // namespace

/* "none", or an input name or a physical stick's (LEFT_V) with '!' before
   it for inversion; for an axis also a switch by its name alone ("FMODE"),
   taken as its first position. */
int JOYSTICK_ParseTarget(const char *value, int whole_switch, JoystickMap *map)
{
    map->inverted = value[0] == '!';
    map->physical = 0;
    const char *name = value + map->inverted;
    if (strcasecmp(name, "none") == 0) {
        *map = {INP_NONE, 0, 0};
        return true;
    }
    if (const int stick = EMU_FindPhysicalStick(name)) {
        map->input = static_cast<u8>(stick);
        map->physical = 1;
        return true;
    }
    char text[NAME_LEN];
    for (int input = 1; input <= NUM_INPUTS; input++) {
        const u8 src = static_cast<u8>(input);
        if (mapstrcasecmp(INPUT_SourceNameReal(text, sizeof text, src), name) == 0 ||
            (whole_switch && mapstrcasecmp(INPUT_SourceNameAbbrevSwitchReal(text, sizeof text, src), name) == 0)) {
            map->input = src;
            return true;
        }
    }
    return false;
}

void JOYSTICK_MoveAxis(JoystickMap map, s16 value)
{
    const s16 v = channel_value(value, map.inverted);
    if (is_stick(map.input))
        EMU_SetInput(EMU_InputToMove(map.input, map.physical), v);
    else if (is_switch(map.input))
        move_switch(map.input, v);
}

/* A switch stands at the highest position held by one of its buttons
   (pressed, or released for an inverted one), else at its first one. */
void JOYSTICK_SetSwitch(const JoystickMap *maps, int count, u32 known, u32 pressed, int input)
{
    if (!is_switch(input))
        return;
    const int first = INPUT_GetFirstSwitch(input);
    int position = 0;
    for (int b = 0; b < count; b++) {
        const JoystickMap map = maps[b];
        if (!(known & (1u << b)) || !is_switch(map.input) || INPUT_GetFirstSwitch(map.input) != first)
            continue;
        const bool down = (pressed & (1u << b)) != 0;
        if (down != (map.inverted != 0))
            position = std::max(position, INPUT_SwitchPos(map.input));
    }
    EMU_SetInput(first + position, 1);
}

namespace {

/* The game controller's sections, read by its own reader. */
bool is_gamepad_section(const char *section)
{
    return mapstrcasecmp(section, JOYSTICK_GAMEPAD_AXES) == 0 || mapstrcasecmp(section, JOYSTICK_GAMEPAD_BUTTONS) == 0;
}

/* The mapping file being read, and the first problem met in it. */
struct MappingRead {
    const JoystickMappingReader *reader;
    char problem[JOYSTICK_MESSAGE_LEN];
};

/* A mapping line's value for an axis (is_axis) or a button: nullptr with
   map, or the message format of what is wrong (a button can only set a
   switch position). */
const char *parse_assignment(const char *value, int is_axis, JoystickMap *map)
{
    if (!JOYSTICK_ParseTarget(value, is_axis, map))
        return "[%s] %s = %s: no such input";
    if (!is_axis && map->input != INP_NONE && !is_switch(map->input))
        return "[%s] %s = %s: a button sets a switch position";
    return nullptr;
}

void set_problem(MappingRead *read, const char *fmt, const char *section, const char *name, const char *value)
{
    if (read->problem[0])
        return;
    tfp_snprintf(read->problem, sizeof read->problem, fmt, ini_quote(section).text, ini_quote(name).text,
                 ini_quote(value).text);
}

int mapping_handler(void *user, const char *section, const char *name, const char *value)
{
    MappingRead *read = static_cast<MappingRead *>(user);
    const JoystickMappingReader &r = *read->reader;
    const bool is_axes = mapstrcasecmp(section, r.axes_section) == 0;
    const bool is_buttons = mapstrcasecmp(section, r.buttons_section) == 0;
    if (!is_axes && !is_buttons) {
        if (!r.unknown_section || (r.skipped && r.skipped(section)))
            return 1;
        set_problem(read, r.unknown_section, section, name, value);
        return 0;
    }
    const int number = r.number(is_axes, name);
    if (number < 0) {
        set_problem(read, is_axes ? r.no_axis : r.no_button, section, name, value);
        return 0;
    }
    JoystickMap map;
    if (const char *problem = parse_assignment(value, is_axes, &map)) {
        set_problem(read, problem, section, name, value);
        return 0;
    }
    (is_axes ? r.axes : r.buttons)[number] = map;
    return 1;
}

/* This reader's axis and button numbers: 0 to 15 and 0 to 31. */
int device_number(bool axis, const char *name)
{
    const int number = number_of(name);
    return number < (axis ? JOYSTICK_MAX_AXES : JOYSTICK_MAX_BUTTONS) ? number : -1;
}

} // namespace

int JOYSTICK_ReadMappingFile(const JoystickMappingReader &reader, char *message, int len)
{
    MappingRead read = {&reader, {}};
    const int line = CONFIG_IniParse(JOYSTICK_MAPPING_FILE, mapping_handler, &read);
    if (line <= 0)
        return 1;  /* read whole, or no file */
    tfp_snprintf(message, len, "%s line %d: %s", JOYSTICK_MAPPING_FILE, line,
                 read.problem[0] ? read.problem : "not a setting");
    return 0;
}

int JOYSTICK_Open(const char *path, char *message, int len)
{
    JOYSTICK_Close();
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const EscapedText<PATH_SHOWN> shown = MISC_Escaped<PATH_SHOWN>(path);
    if (fd < 0) {
        tfp_snprintf(message, len, "Joystick %s: %s", shown.text, strerror(errno));
        return 0;
    }
    if (!is_joystick(fd)) {
        close(fd);
        tfp_snprintf(message, len, "Joystick %s: not a joystick", shown.text);
        return 0;
    }
    reader.fd = fd;
    reader.path = shown;
    return 1;
}

void JOYSTICK_Close(void)
{
    if (reader.fd >= 0)
        close(reader.fd);
    reader.fd = -1;
    reader.pressed = reader.known = 0;
    reader.carried = 0;
}

int JOYSTICK_IsOpen(void)
{
    return reader.fd >= 0;
}

int JOYSTICK_ReadMapping(char *message, int len)
{
    axes = DEFAULT_AXES;
    buttons = DEFAULT_BUTTONS;
    reader.mapped = true;
    static const JoystickMappingReader DEVICE = {
        "axes",           "buttons",
        device_number,    "[%s] %s = %s: axes are numbered 0 to 15",
        "[%s] %s = %s: buttons are numbered 0 to 31",
        axes.data(),      buttons.data(),
        is_gamepad_section, "[%s] %s = %s: the sections are [axes] and [buttons]",
    };
    return JOYSTICK_ReadMappingFile(DEVICE, message, len);
}

void JOYSTICK_Poll(void)
{
    for (int taken = 0; reader.fd >= 0 && reader.mapped && taken < EVENTS_PER_POLL;) {
        u8 buf[EVENTS_PER_READ * sizeof(js_event)];
        memcpy(buf, reader.carry, static_cast<size_t>(reader.carried));
        const ssize_t got = read(reader.fd, buf + reader.carried, sizeof buf - static_cast<size_t>(reader.carried));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got < 0) {
            tfp_fprintf(stderr, "Joystick %s: %s; going on without it\n", reader.path.text, strerror(errno));
            JOYSTICK_Close();
            return;
        }
        if (got == 0)
            return;  /* the end of a file of events, or no writer on a pipe */
        const size_t total = static_cast<size_t>(reader.carried) + static_cast<size_t>(got);
        const size_t whole = total / sizeof(js_event);
        for (size_t i = 0; i < whole; i++) {
            js_event event;
            memcpy(&event, buf + i * sizeof event, sizeof event);
            take_event(event);
        }
        reader.carried = static_cast<int>(total - whole * sizeof(js_event));
        memcpy(reader.carry, buf + whole * sizeof(js_event), static_cast<size_t>(reader.carried));
        taken += static_cast<int>(whole);
    }
}

JoystickMap JOYSTICK_AxisMap(int axis)
{
    return axis >= 0 && axis < JOYSTICK_MAX_AXES ? axes[axis] : JoystickMap{INP_NONE, 0, 0};
}

JoystickMap JOYSTICK_ButtonMap(int button)
{
    return button >= 0 && button < JOYSTICK_MAX_BUTTONS ? buttons[button] : JoystickMap{INP_NONE, 0, 0};
}
