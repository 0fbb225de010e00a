/* Fuzzing the emulator's settings file: any file reads without fault, as
   its settings or as the defaults with one line of message, and settings
   read whole write and read back the same. */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_scratch.h"
#include "target/common/emu/window/emu_settings.h"

namespace {
// Compared field by field, so padding bytes in the struct cannot make equal settings look
// different.
bool same(const EmuSettings &a, const EmuSettings &b)
{
    return a.zoom == b.zoom && a.sprung == b.sprung && memcmp(a.knobs, b.knobs, sizeof a.knobs) == 0 &&
           memcmp(a.switches, b.switches, sizeof a.switches) == 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_scratch("emusettings");
    fuzz::write_input(EMU_SETTINGS_FILE, data, size);

    EmuSettings read{}, again{}, defaults{};
    char message[200];
    EMU_DefaultSettings(&defaults);
    const int result = EMU_ReadSettings(EMU_SETTINGS_FILE, &read, message, sizeof message);
    // The buffer starts uninitialised, so this check relies on EMU_ReadSettings leaving a
    // terminated string on every result, an empty one unless the file is damaged.
    if (strchr(message, '\n') || (result != SETTINGS_DAMAGED && message[0])) {
        fprintf(stderr, "the message is not one line, or comes without damage: %s\n", message);
        abort();
    }
    // A partly applied file fails here: one good value kept from a damaged file already differs
    // from the defaults.
    if (result != SETTINGS_READ && !same(read, defaults)) {
        fprintf(stderr, "a file not read whole gives other settings than the defaults\n");
        abort();
    }
    // Both ends of a range are allowed: a knob at 10000 passes, 10001 aborts.
    if (read.zoom < EMU_ZOOM_MIN || read.zoom > EMU_ZOOM_MAX || read.sprung > 1 || read.knobs[0] < -10000 ||
        read.knobs[0] > 10000 || read.knobs[1] < -10000 || read.knobs[1] > 10000) {
        fprintf(stderr, "settings out of range were taken\n");
        abort();
    }
    // Runs for refused input too, so the defaults must also survive the round trip. Writing comes
    // first and replaces the fuzzed file.
    if (!EMU_WriteSettings(EMU_SETTINGS_FILE, &read, message, sizeof message) ||
        EMU_ReadSettings(EMU_SETTINGS_FILE, &again, message, sizeof message) != SETTINGS_READ ||
        !same(read, again)) {
        fprintf(stderr, "the settings written from this input read back differently: %s\n", message);
        abort();
    }
    fuzz::leave_scratch();
    return 0;
}
