/* The program's entry point: the command-line options, the start of the
   firmware, then its main loop until the power switch or the window ends it. */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "main.h"
#include "misc.h"
#include "target/common/emu/control.h"
#include "target/common/emu/control_channel.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/emu_settings.h"
#include "target/common/emu/joystick.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/snapshot_folder.h"

namespace {

// Turns the command line into a running handset. The options are parsed and checked first, so a
// usage error returns EXIT_USAGE before anything is opened or changed. main then records the start
// directory, sets the filesystem root, reads the settings and opens the control channel and
// joystick, all while relative paths still mean the start directory. MAIN_Startup changes into the
// root, so what lives there under a relative name is read after it. The settings path is kept in
// static storage because the exit handler that saves the settings takes no arguments.
constexpr int EXIT_USAGE = 2;
// Prefixes the messages; HELP spells the same name out in its text, so a rename has to touch both.
constexpr const char PROGRAM[] = "emu_zud_orov10";
constexpr int OPTION_SHOWN = 60;  /* characters of an unknown option in its message */

// Repeats facts held in code elsewhere (the default root, the zoom range, the exit status), so a
// change to one of those needs a change here too.
constexpr const char HELP[] =
    "Usage: emu_zud_orov10 [--root DIR] [--control PATH] [--joystick DEVICE] [--zoom N] [--help]\n"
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
    "  --zoom N           the window N times as big (1 to 4; kept, like sprung\n"
    "                     sticks (F2) and the knobs and switches at power-off,\n"
    "                     in emulator.ini in the filesystem root)\n"
    "  --help             show this text and end.\n"
    "Relative paths are taken from the directory the program was started in.\n"
    "SIGTERM, SIGINT and SIGHUP power off as the power key does, saving what\n"
    "changed (status 0, or 1 when a save failed); a second one ends at once.\n"
    "Exit status 2: bad options, a --root that is not there, or the root in use.\n";

// The pointers refer to the argv strings themselves, without a copy. Null means the option was not
// given, which main tells apart from a given value; an empty value never gets here because
// parse_options refuses it.
struct Options {
    const char *root = nullptr;
    const char *control = nullptr;
    const char *joystick = nullptr;
    const char *zoom = nullptr;
    bool help = false;
};

/* The options that take a value, and where each value goes. */
struct ValueOption {
    const char *name;
    // A pointer to member, so that one assignment in parse_options can fill whichever field the
    // matched row names.
    const char *Options::*value;
    // Completes the sentence printed when the value is missing, as in "--zoom needs a zoom from 1
    // to 4".
    const char *what;
};
constexpr ValueOption VALUE_OPTIONS[] = {
    {"--root", &Options::root, "a folder"},
    {"--control", &Options::control, "a path"},
    {"--joystick", &Options::joystick, "a device"},
    {"--zoom", &Options::zoom, "a zoom from 1 to 4"},
};

/* 1 with options filled, or 0 with one line of message. Both "--name
   VALUE" and "--name=VALUE" are taken. */
int parse_options(int argc, char **argv, Options *options, char *message, int len)
{
    for (int i = 1; i < argc; i++) {
        const char *arg = argv[i];
        // Parsing goes on after the help option, so a bad option later on the line still ends in a
        // usage error instead of the help text.
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            options->help = true;
            continue;
        }
        const ValueOption *found = nullptr;
        const char *value = nullptr;
        for (const ValueOption &option : VALUE_OPTIONS) {
            const size_t n = strlen(option.name);
            // The name must be followed by the end of the argument or by "=". For "--zoom=3" n is
            // 6 and arg[6] is "=", a match; "--zoomx" has "x" there and ends up as an unknown
            // option.
            if (strncmp(arg, option.name, n) != 0 || (arg[n] != '\0' && arg[n] != '='))
                continue;
            found = &option;
            // With "=" the value is the rest of this argument; otherwise the next argument is
            // consumed, whatever it looks like, so "--control --help" takes "--help" as the path.
            // As the last argument, the option gets null. The scan runs on over the remaining
            // rows, but arg stays the same and fits one name only, so i moves at most once.
            value = arg[n] == '=' ? arg + n + 1 : (i + 1 < argc ? argv[++i] : nullptr);
        }
        if (!found) {
            tfp_snprintf(message, len, "%s: unknown option %s", PROGRAM, MISC_Escaped<OPTION_SHOWN>(arg).text);
            return 0;
        }
        // Catches both a missing value and an empty one such as "--root=".
        if (!value || !value[0]) {
            tfp_snprintf(message, len, "%s: %s needs %s", PROGRAM, found->name, found->what);
            return 0;
        }
        // An option given twice keeps its last value.
        options->*found->value = value;
    }
    return 1;
}

// A relative path is resolved against the current directory, so main calls this before
// MAIN_Startup changes it. A link to a directory counts as one.
bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

/* The emulator's settings file, by its full path: the program changes
   into the filesystem root at start */
char settings_path[PATH_MAX];

/* The zoom option as a number: 1, or 0 with one line of message */
int read_zoom(const char *text, int *zoom, char *message, int len)
{
    // Just one digit is accepted: "3" gives 3, while "12", "x" and an empty text give 0, which the
    // range check below refuses.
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
    // The 2 makes room for the two slashes. On a path that is too long settings_path stays empty,
    // which save_emulator_settings takes as nothing to write.
    if (strlen(base) + strlen(dir) + sizeof EMU_SETTINGS_FILE + 2 > sizeof settings_path)
        return;  /* the defaults, and nothing kept */
    // An absolute root gets neither base nor first slash. Started in /home/me without --root, the
    // path begins /home/me/filesystem/zere10/; with --root /srv/h it begins /srv/h/.
    tfp_snprintf(settings_path, sizeof settings_path, "%s%s%s/%s", base, base[0] ? "/" : "", dir, EMU_SETTINGS_FILE);
    char message[CONTROL_MESSAGE_LEN + PATH_MAX];
    if (EMU_ReadSettings(settings_path, &EmulatorSettings, message, sizeof message) == SETTINGS_DAMAGED)
        fprintf(stderr, "%s: %s\n", PROGRAM, message);
}

/* At the end of the program: the knobs and switches as they stand now */
void save_emulator_settings(void)
{
    // Must come before the write, which would otherwise store the positions last held in
    // EmulatorSettings.
    EMU_TakeControls(&EmulatorSettings);
    char message[CONTROL_MESSAGE_LEN];
    if (settings_path[0] && !EMU_WriteSettings(settings_path, &EmulatorSettings, message, sizeof message))
        fprintf(stderr, "%s: %s\n", PROGRAM, message);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    // Shared by the option, control and joystick calls, hence the larger of the two lengths.
    char message[std::max(CONTROL_MESSAGE_LEN, JOYSTICK_MESSAGE_LEN)];
    if (!parse_options(argc, argv, &options, message, sizeof message)) {
        fprintf(stderr, "%s (%s --help lists the options)\n", message, PROGRAM);
        return EXIT_USAGE;
    }
    if (options.help) {
        fputs(HELP, stdout);
        return 0;
    }
    // 0 stands for no zoom given; read_zoom stores a value only after its range check.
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
    // Only stores the path for FS_Mount. Without --root the call is skipped and the built-in
    // default stays in force.
    if (options.root && !EMU_SetRoot(options.root)) {
        fprintf(stderr, "%s: the root path is too long\n", PROGRAM);
        return EXIT_USAGE;
    }
    if (!options.root && !is_directory(EMU_DEFAULT_ROOT))
        fprintf(stderr, "%s: no filesystem found at %s; starting in USB mode\n", PROGRAM, EMU_DEFAULT_ROOT);
    read_emulator_settings(start_dir, options.root);
    // Applied after the settings are read, so the command line wins over the file; the exit
    // handler then saves it with the rest.
    if (zoom)
        EmulatorSettings.zoom = zoom;
    EMU_SetPicturesFolder(start_dir);
    // A control channel that cannot be opened is reported and the handset runs without it; the
    // same goes for the joystick below.
    if (options.control) {
        if (CONTROL_OpenChannel(options.control, message, sizeof message))
            EMU_SetInputSource(CONTROL_Service);
        else
            fprintf(stderr, "%s\n", message);
    }
    if (options.joystick && !JOYSTICK_Open(options.joystick, message, sizeof message))
        fprintf(stderr, "%s\n", message);

    // In place before the start-up, so a stop signal arriving during it is already taken as the
    // power switch.
    EMU_CatchStopSignals();
    MAIN_Startup();
    // Registered only once MAIN_Startup has returned, so an exit during the start-up, such as one
    // over a root in use by another copy, does not write this copy's settings into it.
    atexit(save_emulator_settings);
    // Waits for the start-up because the mapping file is in the filesystem root. A mapping that
    // fails to read costs one message, and the run continues.
    if (JOYSTICK_IsOpen() && !JOYSTICK_ReadMapping(message, sizeof message))
        fprintf(stderr, "%s\n", message);
    MAIN_Run();
}
