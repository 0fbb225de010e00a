/* The headless runner's run: start-up, script lines taken as the handset's
   outside input by its loops, the clock, output and exit status. */
#include "runner.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "buttons.h"
#include "config/font_names.h"
#include "gui/gui.h"
#include "headless.h"
#include "main.h"
#include "misc.h"
#include "music.h"
#include "pages/128x64x1/pages.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/outside/control.h"
#include "target/common/emu/outside/control_pace.h"
#include "target/common/emu/printf.h"
#include "target/common/emu/radio/radio_log.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/sound/sound_wav.h"
#include "telemetry.h"
#include "version.h"

namespace {

constexpr char PROGRAM[] = "velmora-run";
/* Handset time a power-off is given before the runner gives up on it. */
constexpr u32 POWER_OFF_LIMIT_MS = 60000;
constexpr u32 KEY_SCAN_LIMIT_MS = 1000;  /* a key line waits at most so long for its scan */
/* Handset time a loop may run without serving the script before the
   runner gives up on it (every loop of the handset serves it far sooner). */
constexpr u32 SERVE_LIMIT_MS = 60000;
/* Room of a printed line looked at for diagnostics; a longer one is looked
   at in parts that overlap by the longest pattern. */
constexpr int OUTPUT_LINE = 512;
constexpr int PATTERN_OVERLAP = 16;

constexpr bool patterns_fit_the_overlap()
{
    for (const char *pattern : RUNNER_DIAGNOSTICS)
        if (std::char_traits<char>::length(pattern) > PATTERN_OVERLAP)
            return false;
    return true;
}
static_assert(patterns_fit_the_overlap(), "a pattern cut between two parts of a long line is still found");

struct Run {
    bool active;       /* between a start and its end (or the exit) */
    bool problem;      /* a diagnostic or a bad line so far */
    bool reported;     /* the first diagnostic has been named on err */
    FILE *out;
    FILE *err;
    const char *script_name;
    int line_number;   /* of the script line being carried out */
    char start_dir[PATH_MAX];
    char pending[OUTPUT_LINE];  /* the printed line not yet ended */
    int pending_len;
    FILE *script;      /* the script being taken; null for lines given one by one */
    int script_line;   /* lines of it read */
    ControlPace pace;  /* what the lines taken hold back */
    bool serving;      /* lines are being taken (within RUNNER_Script, _Line, _Wait) */
    u32 served_at;     /* when the script was last served */
    bool lines_done;   /* the lines given are taken and their waits kept */
};
Run run;

constexpr const char USAGE[] =
    "Usage: velmora-run --root DIR --script FILE [--sound auto|none|FILE.wav]\n"
    "                  [--radio-clock ms|real] [--radio-log FILE] [--radio-log-filter NAMES]\n"
    "       velmora-run --help | --version\n"
    "Runs the handset firmware on a virtual clock, as fast as the machine allows,\n"
    "driven by a script of control lines, and prints what the firmware prints.\n"
    "\n"
    "  --root DIR     the filesystem root to start on (the folder of tx.ini and models/)\n"
    "  --script FILE  the script, one command a line ('-': standard input);\n"
    "                 'wait MS' lets MS handset milliseconds pass; snapshot files\n"
    "                 are relative to the directory the runner was started in\n"
    "  --radio-clock ms|real  the unit of the protocols' delays: a millisecond\n"
    "                 (ms, the default) or a microsecond of the handset clock\n"
    "                 (real: the radio at its on-air pace)\n"
    "  --radio-log FILE  the radio traffic to FILE, a line per chip operation:\n"
    "                 microseconds since the start, chip, operation, hex bytes\n"
    "  --radio-log-filter NAMES  only these chips or operations (a,b,...)\n"
    "  --sound FILE.wav  write what the buzzer sounds into FILE.wav, timed on the\n"
    "                 handset clock (a minute of tunes renders in milliseconds);\n"
    "                 'none' or 'auto' (the default): silent, the runner's clock\n"
    "                 not being the desktop's\n"
    "  --help         this text\n"
    "  --version      the firmware's version, as the About page shows it\n"
    "\n"
    "At the end of a script without 'quit' the runner ends without powering off\n"
    "(nothing is saved), also when the handset then waits in a loop of its own\n"
    "(the USB drive, the stick calibration); 'quit' is the normal power-off with\n"
    "its saves, and so is SIGTERM, SIGINT or SIGHUP (a second one ends at once).\n"
    "\n"
    "Exit status:\n"
    "  0  the script ran and the firmware printed no diagnostic\n"
    "  1  the power-off at 'quit' could not save the changed files\n"
    "  2  bad options, a missing root or script, or the root in use by another copy\n"
    "  3  the firmware printed a diagnostic line, or a script line was bad or\n"
    "     could not be carried out (a key no button scan takes, a quit the\n"
    "     handset does not power off at: the run ends there)\n"
    "The runner's own messages go to standard error.\n";

void message(const char *text)
{
    if (run.line_number > 0)
        fprintf(run.err, "%s:%d: %s\n", run.script_name, run.line_number, text);
    else
        fprintf(run.err, "%s: %s\n", PROGRAM, text);
}

/* A root another copy holds is the runner's own message, like its others;
   the firmware then ends with the status of that case. */
void say_root_in_use(const char *where)
{
    char text[CONTROL_MESSAGE_LEN + PATH_MAX];
    tfp_snprintf(text, sizeof text, "filesystem root %s is in use by another copy of the program", where);
    message(text);
}

/* The first diagnostic is named on err, after the script line it followed. */
void check_line(const char *line)
{
    if (run.reported || !RUNNER_IsDiagnostic(line))
        return;
    run.problem = true;
    run.reported = true;
    char text[CONTROL_MESSAGE_LEN + OUTPUT_LINE];
    tfp_snprintf(text, sizeof text, "the firmware printed a diagnostic: %s", line);
    message(text);
}

/* What the firmware printed since the last look goes out, line by line
   looked at for diagnostics. */
void drain_output(void)
{
    const std::string text = HEADLESS_TakeOutput();
    if (text.empty())
        return;
    fwrite(text.data(), 1, text.size(), run.out);
    for (const char c : text) {
        if (c == '\n') {
            run.pending[run.pending_len] = '\0';
            check_line(run.pending);
            run.pending_len = 0;
            continue;
        }
        if (run.pending_len == OUTPUT_LINE - 1) {
            run.pending[run.pending_len] = '\0';
            check_line(run.pending);
            memmove(run.pending, run.pending + OUTPUT_LINE - 1 - PATTERN_OVERLAP, PATTERN_OVERLAP);
            run.pending_len = PATTERN_OVERLAP;
        }
        run.pending[run.pending_len++] = c;
    }
}

void flush_pending(void)
{
    drain_output();
    if (run.pending_len > 0) {
        run.pending[run.pending_len] = '\0';
        check_line(run.pending);
        run.pending_len = 0;
    }
    fflush(run.out);
}

/* The process ends in the firmware's power-off: its output goes out, and
   a clean power-off after a problem ends with the runner's status. */
void at_exit(int status, void *)
{
    if (!run.active)
        return;
    run.active = false;
    flush_pending();
    fflush(run.err);
    if (status == RUNNER_OK && run.problem)
        _exit(RUNNER_PROBLEM);
}

void end_in_loop(void);
void serve_script(void);

/* One main-loop pass when one is due, as MAIN_Run waits for it, else the
   due script lines and one tick of the clock. */
void step(void)
{
    if (priority_ready) {
        EventLoop();
        drain_output();
    } else {
        serve_script();
        if (!run.lines_done)
            HEADLESS_Tick(1);
    }
}

/* The handset runs until the lines given are taken and what they hold
   back has passed: the end of a script, a line or a wait. */
void run_lines(void)
{
    run.lines_done = false;
    run.serving = true;
    run.served_at = CLOCK_getms();
    while (!run.lines_done)
        step();
    run.serving = false;
    run.lines_done = false;
}

/* The next line of the script (its end cut off), false at its end. A zero
   byte is noted at its column from 1 (0: none). A read that a stop signal
   broke off is no end: no line, and the power-off comes next. */
bool read_line(FILE *script, char *line, int size, int *nul_at, bool *stopped)
{
    int c = getc(script);
    if (c == EOF && ferror(script) && errno == EINTR) {
        clearerr(script);
        *stopped = true;
        return false;
    }
    if (c == EOF)
        return false;
    int n = 0;
    *nul_at = 0;
    while (c != EOF && c != '\n') {
        if (c == '\0' && !*nul_at)
            *nul_at = n + 1;
        if (n < size - 1)
            line[n++] = static_cast<char>(c);
        c = getc(script);
    }
    line[n] = '\0';
    return true;
}

/* A line that cannot be carried out ends the run: its message, status 3. */
void cannot_carry_out(const char *text)
{
    message(text);
    run.problem = true;
    run.lines_done = true;
}

/* Parses and carries out one line, noting what it holds back; 0 for a bad
   line (its message on err). */
int take_line(const char *line, int number)
{
    run.line_number = number;
    ControlCommand cmd;
    char text[CONTROL_MESSAGE_LEN];
    if (!CONTROL_Parse(line, &cmd, text, sizeof text) || !CONTROL_Apply(&cmd, text, sizeof text)) {
        message(text);
        run.problem = true;
        return 0;
    }
    drain_output();
    CONTROL_PaceAfter(&run.pace, &cmd);
    return 1;
}

/* The script as an input source: at every power-switch check (the main
   loop's and those of the loops that wait in its place) and between the
   runner's ticks, the lines that are due are taken. Called again after the
   lines were done, the handset is in a loop that does not come back to the
   runner: the run ends there, as at the end of a script. */
void serve_script(void)
{
    if (!run.active || !run.serving || EMU_StopRequested())
        return;
    run.served_at = CLOCK_getms();
    drain_output();
    if (run.lines_done)
        end_in_loop();
    if (CONTROL_KeyUnseenFor(&run.pace, KEY_SCAN_LIMIT_MS)) {
        cannot_carry_out("no button scan took the key");
        return;
    }
    if (run.pace.quit && CLOCK_getms() - run.pace.quit_at >= POWER_OFF_LIMIT_MS) {
        cannot_carry_out("the handset did not power off");
        return;
    }
    while (!CONTROL_HeldBack(&run.pace)) {
        char line[CONTROL_LINE_MAX + 3];
        int nul_at;
        bool stopped = false;
        if (!run.script || !read_line(run.script, line, sizeof line, &nul_at, &stopped)) {
            run.lines_done = !stopped;
            return;
        }
        run.script_line++;
        if (nul_at) {
            run.line_number = run.script_line;
            char text[CONTROL_MESSAGE_LEN];
            tfp_snprintf(text, sizeof text, "the line holds a byte that is not text (0x00 at column %d)", nul_at);
            message(text);
            run.problem = true;
            continue;
        }
        take_line(line, run.script_line);
    }
    fflush(run.out);
}

/* After every tick: a loop that has served no script line for so long
   would hold the runner for ever; the run ends there, with a message. */
void watch_serving(void)
{
    if (!run.active || !run.serving || CLOCK_getms() - run.served_at < SERVE_LIMIT_MS)
        return;
    drain_output();
    message("the handset runs a loop that takes no script line");
    run.problem = true;
    end_in_loop();
}

/* The end of the lines inside a loop that waits in place of the main loop:
   the run ends as it does at the end of a script, and the process with it. */
void end_in_loop(void)
{
    PWR_Exit(RUNNER_End());
}

bool is_directory(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

/* The real-time radio's options: the protocols' clock, the radio log and its filter. */
struct RadioOptions {
    const char *clock;
    const char *log;
    const char *filter;
    bool missing;  /* one of them without its value */
};

bool option_value(const char *name, int argc, char *const argv[], int *i, const char **value);

bool radio_option(int argc, char *const argv[], int *i, RadioOptions *radio)
{
    struct Row {
        const char *name;
        const char *RadioOptions::*value;
    };
    /* the longer names first: "--radio-log" begins "--radio-log-filter" */
    constexpr Row rows[] = {
        {"--radio-log-filter", &RadioOptions::filter},
        {"--radio-clock", &RadioOptions::clock},
        {"--radio-log", &RadioOptions::log},
    };
    for (const Row &row : rows) {
        const char *value = nullptr;
        if (!option_value(row.name, argc, argv, i, &value))
            continue;
        radio->*row.value = value;
        radio->missing = radio->missing || !value || !value[0];
        return true;
    }
    return false;
}

/* RUNNER_OK, or the status of a bad value. A log that cannot be written
   is one message: the traffic stays on standard output. */
int use_radio_options(const RadioOptions &radio, FILE *err)
{
    RadioClock clock = RADIO_CLOCK_MS;
    char text[RADIOLOG_MESSAGE_LEN];
    if (radio.missing) {
        fprintf(err, "%s: --radio-clock, --radio-log and --radio-log-filter need a value (see %s --help)\n",
                PROGRAM, PROGRAM);
        return RUNNER_USAGE;
    }
    if (radio.clock && !CLOCK_ParseRadioClock(radio.clock, &clock)) {
        fprintf(err, "%s: --radio-clock is ms or real (see %s --help)\n", PROGRAM, PROGRAM);
        return RUNNER_USAGE;
    }
    if (!RADIOLOG_SetFilter(radio.filter, text, sizeof text)) {
        fprintf(err, "%s: %s\n", PROGRAM, text);
        return RUNNER_USAGE;
    }
    CLOCK_SetRadioClock(clock);
    if (radio.log && !RADIOLOG_Open(radio.log, text, sizeof text))
        fprintf(err, "%s: %s\n", PROGRAM, text);
    return RUNNER_OK;
}

/* The next run in this process starts with the default radio. */
void end_radio_options(void)
{
    RADIOLOG_Close();
    RADIOLOG_SetFilter(nullptr, nullptr, 0);
    CLOCK_SetRadioClock(RADIO_CLOCK_MS);
}

/* The --sound option: 1 when it is one, 0 for junk. A file that cannot be
   written is one message, and the run goes on silent. */
int check_sound(const char *value, SoundChoice *choice)
{
    return value && SOUND_ParseChoice(value, choice);
}

void open_sound(const char *value, SoundChoice choice)
{
    if (choice != SOUND_CHOICE_FILE)
        return;
    char text[SOUNDWAV_MESSAGE_LEN];
    if (!SOUNDWAV_Open(value, text, sizeof text))
        message(text);
}

int usage_error(FILE *err, const char *text, const char *arg)
{
    char shown[ESCAPED_SIZE(64)];
    fprintf(err, "%s: %s%s (see %s --help)\n", PROGRAM, text, arg ? MISC_EscapeText(shown, sizeof shown, arg) : "",
            PROGRAM);
    return RUNNER_USAGE;
}

/* The value of an option given as "--name VALUE" or "--name=VALUE". */
bool option_value(const char *name, int argc, char *const argv[], int *i, const char **value)
{
    const size_t len = strlen(name);
    const char *arg = argv[*i];
    if (strncmp(arg, name, len) != 0)
        return false;
    if (arg[len] == '=') {
        *value = arg + len + 1;
        return true;
    }
    if (arg[len] != '\0')
        return false;
    *value = *i + 1 < argc ? argv[++*i] : nullptr;
    return true;
}

/* The version text the About page shows; nothing is started. */
int print_version(FILE *out)
{
    fprintf(out, "%s\n", VelmoraVersion);
    return RUNNER_OK;
}

} // namespace

bool RUNNER_IsDiagnostic(const char *line)
{
    for (const char *pattern : RUNNER_DIAGNOSTICS)
        if (strstr(line, pattern))
            return true;
    return false;
}

int RUNNER_Start(const char *root, FILE *out, FILE *err)
{
    static bool handler_set;
    run = Run{};
    run.out = out;
    run.err = err;
    run.script_name = PROGRAM;
    char absolute[PATH_MAX];
    if (!getcwd(run.start_dir, sizeof run.start_dir) || !realpath(root, absolute) || !is_directory(absolute) ||
        !EMU_SetRoot(absolute)) {
        usage_error(err, "no filesystem root at ", root);
        return 0;
    }
    CONTROL_SetBaseDir(run.start_dir);
    CONTROL_Reset();
    EMU_SetRootInUseReport(say_root_in_use);
    if (!handler_set) {
        on_exit(at_exit, nullptr);
        handler_set = true;
    }
    run.active = true;
    HEADLESS_Reset();
    /* a run is a handset switched on: no font named, no telemetry received
       and no tune posted by an earlier run */
    FONT_ClearNames();
    memset(&Telemetry, 0, sizeof Telemetry);
    TELEMETRY_ForgetUpdates();
    MUSIC_DropPending();
    EMU_CatchStopSignals();
    MAIN_Startup();
    drain_output();
    /* the main loop's first pass comes at once */
    while (priority_ready)
        step();
    EMU_SetInputSource(serve_script);
    HEADLESS_SetTickObserver(watch_serving);
    return 1;
}

void RUNNER_Wait(u32 ms)
{
    CONTROL_PaceWait(&run.pace, ms);
    run_lines();
}

int RUNNER_Line(const char *line, int number)
{
    const int ok = take_line(line, number);
    run_lines();
    fflush(run.out);
    return ok;
}

void RUNNER_Script(FILE *script)
{
    run.script = script;
    run.script_line = 0;
    run_lines();
    run.script = nullptr;
}

int RUNNER_End(void)
{
    /* the handset stops where it is: no more mixer, page or protocol passes */
    CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
    CLOCK_ClearMsecCallback(LOW_PRIORITY);
    CLOCK_StopTimer();
    priority_ready = 0;
    EMU_SetInputSource(nullptr);
    HEADLESS_SetTickObserver(nullptr);
    EMU_ReleaseStopSignals();
    run.serving = false;
    /* the page's and its widgets' key handlers live in their memory, which
       the next start reuses: the page is left, its objects removed (a list
       box or keyboard unregisters with them) and the chain emptied */
    PAGE_Exit();
    PAGE_SetModal(0);
    GUI_RemoveAllObjects();
    BUTTON_Init();
    RADIOLOG_Flush();
    SOUND_CloseOutput();
    flush_pending();
    fflush(run.err);
    run.active = false;
    run.line_number = 0;
    EMU_SetRoot(nullptr); /* the next start in this process finds the bundled root */
    EMU_SetRootInUseReport(nullptr);
    if (run.start_dir[0] && chdir(run.start_dir) != 0)
        message("could not go back to the directory the run started in");
    return run.problem ? RUNNER_PROBLEM : RUNNER_OK;
}

int RUNNER_Main(int argc, char *const argv[], FILE *in, FILE *out, FILE *err)
{
    const char *root = nullptr, *script_path = nullptr, *sound = nullptr;
    RadioOptions radio = {};
    SoundChoice sound_choice = SOUND_CHOICE_NONE;
    for (int i = 1; i < argc; i++) {
        const char *value = nullptr;
        if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(USAGE, out);
            return RUNNER_OK;
        }
        if (strcmp(argv[i], "--version") == 0)
            return print_version(out);
        if (option_value("--root", argc, argv, &i, &value)) {
            if (!value)
                return usage_error(err, "--root needs a directory", nullptr);
            root = value;
        } else if (option_value("--script", argc, argv, &i, &value)) {
            if (!value)
                return usage_error(err, "--script needs a file", nullptr);
            script_path = value;
        } else if (option_value("--sound", argc, argv, &i, &value)) {
            if (!check_sound(value, &sound_choice))
                return usage_error(err, "--sound takes auto, none or a file ending in .wav", nullptr);
            sound = value;
        } else if (!radio_option(argc, argv, &i, &radio)) {
            return usage_error(err, "unknown option ", argv[i]);
        }
    }
    if (!root)
        return usage_error(err, "no --root given", nullptr);
    if (!script_path)
        return usage_error(err, "no --script given", nullptr);
    FILE *script = strcmp(script_path, "-") == 0 ? in : fopen(script_path, "r");
    if (!script || is_directory(script_path)) {
        if (script && script != in)
            fclose(script);
        return usage_error(err, "cannot read the script ", script_path);
    }
    const int radio_status = use_radio_options(radio, err);
    run.err = err;
    open_sound(sound, sound_choice);
    if (radio_status || !RUNNER_Start(root, out, err)) {
        SOUND_CloseOutput();
        if (script != in)
            fclose(script);
        end_radio_options();
        return radio_status ? radio_status : RUNNER_USAGE;
    }
    run.script_name = script == in ? "-" : script_path;
    RUNNER_Script(script);
    if (script != in)
        fclose(script);
    const int status = RUNNER_End();
    end_radio_options();
    return status;
}
