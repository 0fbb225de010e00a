/* The emulator's own settings file: read with the INI reader (any line in
   error makes the whole file count as damaged), written whole. */
#include "target/common/emu/window/emu_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "misc.h"
#include "target.h"
#include "target/common/emu/outside/control_decimal.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

// Carries the emulator's settings between memory, an INI file and the live controls. Reading hands
// each setting to settings_handler, which sorts it by section and checks it into a Reading; the
// caller's record receives the values only when no line was refused, and the defaults otherwise.
// Writing puts out the same names and units that the handlers accept, through a temporary file.
// EMU_TakeControls and EMU_PlaceControls move the knobs and switches between a record and the
// running handset, so a save takes them first.
EmuSettings EmulatorSettings = {EMU_ZOOM_MIN, 0, {0, 0}, {0, 0, 0, 0, 0, 0}};

namespace {

constexpr const char *KNOB_NAMES[EMU_NUM_KNOBS] = {"AUX4", "AUX5"};
// In the order of KNOB_NAMES: one index serves both tables and the knobs of EmuSettings.
constexpr u8 KNOB_INPUTS[EMU_NUM_KNOBS] = {INP_AUX4, INP_AUX5};
constexpr char TEMP_SUFFIX[] = ".tmp";
constexpr int PROBLEM_LEN = 120;
constexpr int SHOWN_PATH = 80;
constexpr s64 MILLIONTHS_PER_UNIT = 10000;  /* one hundredth of a percent */
constexpr s64 MILLIONTHS_PER_WHOLE = 1000000;

struct Reading {
    EmuSettings settings;
    char problem[PROBLEM_LEN];
};

// Keeps the first problem only, and returns 0 so that a handler can refuse a line and explain it
// in one statement. The format must take exactly two strings, the name and then the value.
int problem(Reading *r, const char *fmt, const char *name, const char *value)
{
    if (!r->problem[0])
        tfp_snprintf(r->problem, sizeof r->problem, fmt, ini_quote(name).text, ini_quote(value).text);
    return 0;
}

/* A whole number from least to most */
bool read_whole(const char *value, int least, int most, int *out)
{
    // The number arrives in millionths, so 2 is 2000000 and passes, while 2.5 leaves a remainder
    // of 500000 and is refused. The range is tested before the value is narrowed to int, and out
    // is untouched on failure.
    s64 millionths;
    if (!CONTROL_ReadDecimal(value, &millionths) || millionths % MILLIONTHS_PER_WHOLE != 0)
        return false;
    const s64 whole = millionths / MILLIONTHS_PER_WHOLE;
    if (whole < least || whole > most)
        return false;
    *out = static_cast<int>(whole);
    return true;
}

int window_setting(Reading *r, const char *name, const char *value)
{
    int number;
    if (strcasecmp(name, "zoom") == 0) {
        if (!read_whole(value, EMU_ZOOM_MIN, EMU_ZOOM_MAX, &number))
            return problem(r, "%s = %s: a whole number from 1 to 4", name, value);
        r->settings.zoom = number;
        return 1;
    }
    // EMU_WriteSettings spells this name sprung_sticks; the two must stay equal under
    // mapstrcasecmp, or a saved file would count as damaged.
    if (mapstrcasecmp(name, "sprung sticks") == 0) {
        if (!read_whole(value, 0, 1, &number))
            return problem(r, "%s = %s: 0 or 1", name, value);
        r->settings.sprung = static_cast<u8>(number);
        return 1;
    }
    return problem(r, "[window] %s = %s: no such setting", name, value);
}

int control_setting(Reading *r, const char *name, const char *value)
{
    for (int k = 0; k < EMU_NUM_KNOBS; k++) {
        if (mapstrcasecmp(name, KNOB_NAMES[k]) != 0)
            continue;
        s64 millionths;
        if (!CONTROL_ReadDecimal(value, &millionths) || millionths < -100 * MILLIONTHS_PER_WHOLE ||
            millionths > 100 * MILLIONTHS_PER_WHOLE)
            return problem(r, "%s = %s: a percentage from -100 to 100", name, value);
        // The value is a percentage, so 12.5 comes as 12500000 millionths and is stored as 1250.
        // The range test above limits the result to 10000 either way, which fits s16.
        r->settings.knobs[k] = static_cast<s16>(CONTROL_RoundDiv(millionths, MILLIONTHS_PER_UNIT));
        return 1;
    }
    for (int sw = 0; sw < NUM_SWITCHES; sw++) {
        if (mapstrcasecmp(name, EMU_SWITCHES[sw].name) != 0)
            continue;
        int position;
        // The highest position comes from the switch table, but the messages below know only
        // switches of two or three positions.
        if (!read_whole(value, 0, EMU_SWITCHES[sw].positions - 1, &position))
            return problem(r, EMU_SWITCHES[sw].positions == 2 ? "%s = %s: position 0 or 1" : "%s = %s: position 0, 1 or 2",
                           name, value);
        r->settings.switches[sw] = static_cast<u8>(position);
        return 1;
    }
    return problem(r, "[controls] %s = %s: no such knob or switch", name, value);
}

int settings_handler(void *user, const char *section, const char *name, const char *value)
{
    Reading *r = static_cast<Reading *>(user);
    if (strcasecmp(section, "window") == 0)
        return window_setting(r, name, value);
    if (strcasecmp(section, "controls") == 0)
        return control_setting(r, name, value);
    if (!r->problem[0])
        tfp_snprintf(r->problem, sizeof r->problem, "[%s] %s: the sections are [window] and [controls]",
                     ini_quote(section).text, ini_quote(name).text);
    return 0;
}

/* A knob's value as a percentage with up to two decimals */
void write_percent(FILE *fh, const char *name, s16 value)
{
    // The sign is printed apart from the digits because -50 / 100 is 0 and would lose it: -50 is
    // written as -0.50, -1250 as -12.50 and 1200 as 12.
    const int magnitude = value < 0 ? -value : value;
    const char *sign = value < 0 ? "-" : "";
    if (magnitude % 100 == 0)
        fprintf(fh, "%s=%s%d\n", name, sign, magnitude / 100);
    else
        fprintf(fh, "%s=%s%d.%02d\n", name, sign, magnitude / 100, magnitude % 100);
}

int fail(char *message, int len, const char *path, const char *reason)
{
    char shown[SHOWN_PATH];
    tfp_snprintf(message, len, "Couldn't write %s: %s", MISC_EscapeText(shown, sizeof shown, path), reason);
    return 0;
}

} // namespace

// These values match the initializer of EmulatorSettings, which stays in force when the program
// starts without reading a file.
void EMU_DefaultSettings(EmuSettings *settings)
{
    *settings = EmuSettings{EMU_ZOOM_MIN, 0, {0, 0}, {0, 0, 0, 0, 0, 0}};
}

int EMU_ReadSettings(const char *path, EmuSettings *settings, char *message, int len)
{
    if (len > 0)
        message[0] = '\0';
    // Parsing fills this record instead of the caller's, so the lines taken before a bad one never
    // reach settings. Being static, it is shared by all calls, which must not overlap.
    static Reading r;
    EMU_DefaultSettings(&r.settings);
    r.problem[0] = '\0';
    const int line = CONFIG_IniParse(path, settings_handler, &r);
    EMU_DefaultSettings(settings);
    if (line < 0)
        return SETTINGS_MISSING;
    if (line == 0) {
        *settings = r.settings;
        return SETTINGS_READ;
    }
    // The problem text is empty when the parser reports a line that no handler explained.
    tfp_snprintf(message, len, "%s line %d: %s; the knobs and switches start at rest", EMU_SETTINGS_FILE, line,
                 r.problem[0] ? r.problem : "not a setting");
    return SETTINGS_DAMAGED;
}

int EMU_WriteSettings(const char *path, const EmuSettings *settings, char *message, int len)
{
    char temp[512];
    // sizeof counts the suffix's closing zero, so a path of 507 characters just fits: 507 + 5 =
    // 512.
    if (strlen(path) + sizeof TEMP_SUFFIX > sizeof temp)
        return fail(message, len, path, "the path is too long");
    tfp_snprintf(temp, sizeof temp, "%s%s", path, TEMP_SUFFIX);
    FILE *fh = FS_OpenReplacement(temp, path);
    if (!fh)
        return fail(message, len, path, strerror(errno));
    fprintf(fh, "; The emulator's own settings (the handset's are in tx.ini): the window,\n"
                "; and the knobs and switches as they stood at the last power-off.\n"
                "[window]\nzoom=%d\nsprung_sticks=%d\n[controls]\n",
            settings->zoom, settings->sprung ? 1 : 0);
    for (int k = 0; k < EMU_NUM_KNOBS; k++)
        write_percent(fh, KNOB_NAMES[k], settings->knobs[k]);
    for (int sw = 0; sw < NUM_SWITCHES; sw++)
        fprintf(fh, "%s=%d\n", EMU_SWITCHES[sw].name, settings->switches[sw]);
    // The error number is the return value here, not errno as after the failed open above.
    if (const int err = EMU_FinishReplacement(fh, temp, path))
        return fail(message, len, path, strerror(err));
    return 1;
}

// Leaves zoom and sprung as they are, so the window's own settings survive the update before a
// save.
void EMU_TakeControls(EmuSettings *settings)
{
    for (int k = 0; k < EMU_NUM_KNOBS; k++)
        settings->knobs[k] = CHAN_ReadInput(KNOB_INPUTS[k]);
    for (int sw = 0; sw < NUM_SWITCHES; sw++)
        settings->switches[sw] = static_cast<u8>(EMU_SwitchPosition(sw));
}

void EMU_PlaceControls(const EmuSettings *settings)
{
    for (int k = 0; k < EMU_NUM_KNOBS; k++)
        EMU_SetInput(KNOB_INPUTS[k], settings->knobs[k]);
    for (int sw = 0; sw < NUM_SWITCHES; sw++)
        EMU_SetSwitch(sw, settings->switches[sw]);
}
