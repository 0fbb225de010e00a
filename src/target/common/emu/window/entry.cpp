/* The program's entry point: the command-line options, the start of the
   firmware, then its main loop until the power switch or the window ends it. */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "config/model.h"
#include "main.h"
#include "misc.h"
#include "target/common/emu/outside/control.h"
#include "target/common/emu/outside/control_channel.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/window/emu_settings.h"
#include "target/common/emu/outside/gamepad.h"
#include "target/common/emu/outside/joystick.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/radio/radio_log.h"
#include "target/common/emu/window/snapshot_folder.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/sound/sound_live.h"
#include "target/common/emu/sound/sound_wav.h"
#include "target/common/emu/radio/uinput.h"
#include "version.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr const char PROGRAM[] = "emu_zud_orov10";
constexpr int OPTION_SHOWN = 60;  /* characters of an unknown option in its message */

constexpr const char HELP[] =
    "Usage: emu_zud_orov10 [--root DIR] [--control PATH] [--joystick DEVICE] [--gamepad [N|NAME]]\n"
    "                      [--sound auto|none|FILE.wav] [--zoom N] [--radio-clock ms|real]\n"
    "                      [--radio-log FILE] [--radio-log-filter NAMES] [--help] [--version]\n"
    "The VODU-10 handset in a window, on the files of a filesystem root.\n"
    "\n"
    "  --root DIR         the filesystem root, the folder of tx.ini and models/\n"
    "                     (./filesystem/zere10 unless given)\n"
    "  --control PATH     carry out commands, one a line, from PATH (a named\n"
    "                     pipe, read writer after writer, or a file) while the\n"
    "                     window runs; a bad line is one message on standard\n"
    "                     error and changes nothing:\n"
    "                       key BUTTON          press and release a button: Enter\n"
    "                                           (ENT), Exit (ESC), Up, Down, Left,\n"
    "                                           Right, TRIMLV- ... TRIM_R+\n"
    "                       hold BUTTON MS      hold it for MS handset milliseconds\n"
    "                       release BUTTON      let go of a held button\n"
    "                       input NAME VALUE    a stick or knob in percent\n"
    "                                           (input THR -100: AIL ELE THR RUD\n"
    "                                           by the stick mode, LEFT_V LEFT_H\n"
    "                                           RIGHT_V RIGHT_H the sticks\n"
    "                                           themselves), a switch to a\n"
    "                                           position (input GEAR 1)\n"
    "                       telem ITEM VALUE    a telemetry item as the receiver\n"
    "                                           sent it (telem VOLT1 7.4)\n"
    "                       trainer FIRST US... trainer inputs from FIRST on, in\n"
    "                                           microseconds; trainer off\n"
    "                       snapshot FILE.png   the LCD as a PNG picture\n"
    "                       wait MS             take the next line MS later\n"
    "                       quit                power off, saving what changed\n"
    "                       # ...               a comment\n"
    "  --joystick DEVICE  move the sticks, knobs and switches with a Linux\n"
    "                     joystick (/dev/input/js0); joystick.ini in the\n"
    "                     filesystem root changes its assignment.\n"
    "  --radio-clock ms|real  the unit of the protocols' delays: a millisecond\n"
    "                     (ms, the default) or a microsecond of the handset\n"
    "                     clock (real: the radio at its on-air pace, and a\n"
    "                     USB HID model is the joystick \"Velmora VODU-10\")\n"
    "  --radio-log FILE   the radio traffic to FILE instead of standard output,\n"
    "                     a line per chip operation: microseconds since the\n"
    "                     start, chip, operation, its values as hex bytes\n"
    "  --radio-log-filter NAMES  only these chips or operations (a,b,...)\n"
    "  --sound WHERE      the buzzer: auto (the default) the desktop's sound,\n"
    "                     none silent, FILE.wav written into that file, timed on\n"
    "                     the handset clock.\n"
    "  --gamepad [N|NAME] move the sticks and switches with a game controller:\n"
    "                     the first one, SDL's device N or the one whose name\n"
    "                     holds NAME; taken when it is plugged in, let go when\n"
    "                     pulled out; it rumbles with the handset's vibration.\n"
    "                     joystick.ini's [gamepad_axes] and [gamepad_buttons]\n"
    "                     assign its named axes and buttons.\n"
    "  --zoom N           the window N times as big (1 to 4; kept, like sprung\n"
    "                     sticks (F2) and the knobs and switches at power-off,\n"
    "                     in emulator.ini in the filesystem root)\n"
    "  --help             show this text and end.\n"
    "  --version          show the firmware's version (as the About page shows\n"
    "                     it) and end.\n"
    "Relative paths are taken from the directory the program was started in.\n"
    "SIGTERM, SIGINT and SIGHUP power off as the power key does, saving what\n"
    "changed (status 0, or 1 when a save failed); a second one ends at once.\n"
    "Exit status 2: bad options, a --root that is not there, or the root in use.\n";

struct Options {
    const char *root = nullptr;
    const char *control = nullptr;
    const char *joystick = nullptr;
    const char *radio_clock = nullptr;
    const char *radio_log = nullptr;
    const char *radio_log_filter = nullptr;
    const char *sound = "auto";
    const char *gamepad = nullptr;  /* "" for the first controller */
    const char *zoom = nullptr;
    bool help = false;
    bool version = false;
};

/* The options that take a value, and where each value goes. */
struct ValueOption {
    const char *name;
    const char *Options::*value;
    const char *what;
};
constexpr ValueOption VALUE_OPTIONS[] = {
    {"--root", &Options::root, "a folder"},
    {"--control", &Options::control, "a path"},
    {"--joystick", &Options::joystick, "a device"},
    {"--radio-clock", &Options::radio_clock, "ms or real"},
    {"--radio-log", &Options::radio_log, "a file"},
    {"--radio-log-filter", &Options::radio_log_filter, "chip or operation names"},
    {"--sound", &Options::sound, "auto, none or a file ending in .wav"},
    {"--zoom", &Options::zoom, "a zoom from 1 to 4"},
};

/* --gamepad with its value left out ("--gamepad" before another option or
   last), or with it given: 1 when arg is that option. */
int gamepad_option(int argc, char **argv, int *i, Options *options)
{
    constexpr char NAME[] = "--gamepad";
    const char *arg = argv[*i];
    const size_t n = sizeof NAME - 1;
    if (strncmp(arg, NAME, n) != 0 || (arg[n] != '\0' && arg[n] != '='))
        return 0;
    if (arg[n] == '=')
        options->gamepad = arg + n + 1;
    else if (*i + 1 < argc && argv[*i + 1][0] != '-')
        options->gamepad = argv[++*i];
    else
        options->gamepad = "";
    return 1;
}

/* The game controller, waited for when none is plugged in yet. */
void start_gamepad(const char *which)
{
    char message[GAMEPAD_MESSAGE_LEN];
    if (which && (!GAMEPAD_Open(which, message, sizeof message) || !GAMEPAD_IsOpen()))
        fprintf(stderr, "%s\n", message);
}

/* 1 when the options' values are ones they take, or 0 with a message. */
int check_values(const Options *options, char *message, int len)
{
    SoundChoice choice;
    if (!SOUND_ParseChoice(options->sound, &choice)) {
        tfp_snprintf(message, len, "%s: --sound takes auto, none or a file ending in .wav", PROGRAM);
        return 0;
    }
    return 1;
}

/* The buzzer's output: the desktop's sound or a file; without either, one
   message and the handset goes on silent. */
void start_sound(const char *sound)
{
    SoundChoice choice = SOUND_CHOICE_NONE;
    SOUND_ParseChoice(sound, &choice);
    char message[std::max(SOUNDLIVE_MESSAGE_LEN, SOUNDWAV_MESSAGE_LEN)];
    if (choice == SOUND_CHOICE_FILE && !SOUNDWAV_Open(sound, message, sizeof message))
        fprintf(stderr, "%s\n", message);
    if (choice == SOUND_CHOICE_AUTO && !SOUNDLIVE_Open(message, sizeof message))
        fprintf(stderr, "%s\n", message);
}

/* 1 with options filled, or 0 with one line of message. Both "--name
   VALUE" and "--name=VALUE" are taken. */
int parse_options(int argc, char **argv, Options *options, char *message, int len)
{
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            options->help = true;
            continue;
        }
        if (strcmp(arg, "--version") == 0) {
            options->version = true;
            continue;
        }
        if (gamepad_option(argc, argv, &i, options))
            continue;
        const ValueOption *found = nullptr;
        const char *value = nullptr;
        for (const ValueOption &option : VALUE_OPTIONS) {
            const size_t n = strlen(option.name);
            if (strncmp(arg, option.name, n) != 0 || (arg[n] != '\0' && arg[n] != '='))
                continue;
            found = &option;
            value = arg[n] == '=' ? arg + n + 1 : (i + 1 < argc ? argv[++i] : nullptr);
        }
        if (!found) {
            tfp_snprintf(message, len, "%s: unknown option %s", PROGRAM, MISC_Escaped<OPTION_SHOWN>(arg).text);
            return 0;
        }
        if (!value || !value[0]) {
            tfp_snprintf(message, len, "%s: %s needs %s", PROGRAM, found->name, found->what);
            return 0;
        }
        options->*found->value = value;
    }
    return check_values(options, message, len);
}

/* The USB HID model's joystick has an axis per channel of the model. */
int model_channels(void)
{
    return Model.num_channels;
}

void say_joystick_message(const char *message)
{
    fprintf(stderr, "%s: %s\n", PROGRAM, message);
}

/* The real-time radio's options: 1, or 0 for a bad value (its message on
   standard error). A log that cannot be written is one message, and the
   traffic stays on standard output. */
int use_radio_options(const Options &options)
{
    RadioClock clock = RADIO_CLOCK_MS;
    char text[RADIOLOG_MESSAGE_LEN];
    if (options.radio_clock && !CLOCK_ParseRadioClock(options.radio_clock, &clock)) {
        fprintf(stderr, "%s: --radio-clock is ms or real (%s --help lists the options)\n", PROGRAM, PROGRAM);
        return 0;
    }
    if (!RADIOLOG_SetFilter(options.radio_log_filter, text, sizeof text)) {
        fprintf(stderr, "%s: %s (%s --help lists the options)\n", PROGRAM, text, PROGRAM);
        return 0;
    }
    CLOCK_SetRadioClock(clock);
    if (options.radio_log && !RADIOLOG_Open(options.radio_log, text, sizeof text))
        fprintf(stderr, "%s: %s\n", PROGRAM, text);
    if (clock == RADIO_CLOCK_REAL)
        HIDJOY_Use(model_channels, say_joystick_message);
    return 1;
}

bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

/* The version text the About page shows, with no window opened. */
int print_version(void)
{
    printf("%s\n", VelmoraVersion);
    return 0;
}

/* The emulator's settings file, by its full path: the program changes
   into the filesystem root at start */
char settings_path[PATH_MAX];

/* The zoom option as a number: 1, or 0 with one line of message */
int read_zoom(const char *text, int *zoom, char *message, int len)
{
    const int n = text[0] >= '0' && text[0] <= '9' && !text[1] ? text[0] - '0' : 0;
    if (n < EMU_ZOOM_MIN || n > EMU_ZOOM_MAX) {
        tfp_snprintf(message, len, "%s: --zoom takes 1 to 4, not %s", PROGRAM, MISC_Escaped<OPTION_SHOWN>(text).text);
        return 0;
    }
    *zoom = n;
    return 1;
}

/* Reads the emulator's settings from the filesystem root (a missing file
   gives the rest positions silently, a damaged one with one message) */
void read_emulator_settings(const char *start_dir, const char *root)
{
    const char *dir = root ? root : EMU_DEFAULT_ROOT;
    const char *base = dir[0] == '/' ? "" : start_dir;
    if (strlen(base) + strlen(dir) + sizeof EMU_SETTINGS_FILE + 2 > sizeof settings_path)
        return;  /* the defaults, and nothing kept */
    tfp_snprintf(settings_path, sizeof settings_path, "%s%s%s/%s", base, base[0] ? "/" : "", dir, EMU_SETTINGS_FILE);
    char message[CONTROL_MESSAGE_LEN + PATH_MAX];
    if (EMU_ReadSettings(settings_path, &EmulatorSettings, message, sizeof message) == SETTINGS_DAMAGED)
        fprintf(stderr, "%s: %s\n", PROGRAM, message);
}

/* At the end of the program: the knobs and switches as they stand now */
void save_emulator_settings(void)
{
    EMU_TakeControls(&EmulatorSettings);
    char message[CONTROL_MESSAGE_LEN];
    if (settings_path[0] && !EMU_WriteSettings(settings_path, &EmulatorSettings, message, sizeof message))
        fprintf(stderr, "%s: %s\n", PROGRAM, message);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    char message[std::max(CONTROL_MESSAGE_LEN, JOYSTICK_MESSAGE_LEN)];
    if (!parse_options(argc, argv, &options, message, sizeof message)) {
        fprintf(stderr, "%s (%s --help lists the options)\n", message, PROGRAM);
        return EXIT_USAGE;
    }
    if (options.help) {
        fputs(HELP, stdout);
        return 0;
    }
    if (options.version)
        return print_version();
    int zoom = 0;
    if (options.zoom && !read_zoom(options.zoom, &zoom, message, sizeof message)) {
        fprintf(stderr, "%s (%s --help lists the options)\n", message, PROGRAM);
        return EXIT_USAGE;
    }
    /* the start-up changes into the filesystem root: what the user named
       is taken from here */
    char start_dir[PATH_MAX];
    if (!getcwd(start_dir, sizeof start_dir) || !CONTROL_SetBaseDir(start_dir))
        fprintf(stderr, "%s: the start directory is unknown; snapshot paths are taken from the filesystem root\n",
                PROGRAM);
    /* a root the user named must be there; without one, a missing bundled
       root is the handset without its files: the USB mode at start */
    if (options.root && !is_directory(options.root)) {
        fprintf(stderr, "%s: no filesystem root at %s\n", PROGRAM, MISC_Escaped<PATH_MAX>(options.root).text);
        return EXIT_USAGE;
    }
    if (options.root && !EMU_SetRoot(options.root)) {
        fprintf(stderr, "%s: the root path is too long\n", PROGRAM);
        return EXIT_USAGE;
    }
    if (!use_radio_options(options))
        return EXIT_USAGE;
    if (!options.root && !is_directory(EMU_DEFAULT_ROOT))
        fprintf(stderr, "%s: no filesystem found at %s; starting in USB mode\n", PROGRAM, EMU_DEFAULT_ROOT);
    read_emulator_settings(start_dir, options.root);
    if (zoom)
        EmulatorSettings.zoom = zoom;
    EMU_SetPicturesFolder(start_dir);
    if (options.control) {
        if (CONTROL_OpenChannel(options.control, message, sizeof message))
            EMU_SetInputSource(CONTROL_Service);
        else
            fprintf(stderr, "%s\n", message);
    }
    if (options.joystick && !JOYSTICK_Open(options.joystick, message, sizeof message))
        fprintf(stderr, "%s\n", message);

    start_sound(options.sound);
    start_gamepad(options.gamepad);

    EMU_CatchStopSignals();
    MAIN_Startup();
    atexit(save_emulator_settings);
    if (JOYSTICK_IsOpen() && !JOYSTICK_ReadMapping(message, sizeof message))
        fprintf(stderr, "%s\n", message);
    if (options.gamepad) {
        char pad_message[GAMEPAD_MESSAGE_LEN];
        if (!GAMEPAD_ReadMapping(pad_message, sizeof pad_message))
            fprintf(stderr, "%s\n", pad_message);
    }
    MAIN_Run();
}
