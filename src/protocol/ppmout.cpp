/* The PPM output: the channels as a pulse train on the trainer port, by
   the model's four pulse-width options. */
#include "protocol/interface.h"
#include "protocol/protocol.h"

namespace {
/* step word 3276810: small step 10, large step 50 */
constexpr char PW_STEPS[] = "3276810";
constexpr char CENTER_PW_MIN[] = "1000";
constexpr char CENTER_PW_MAX[] = "1800";
constexpr char DELTA_PW_MIN[] = "100";
constexpr char DELTA_PW_MAX[] = "700";
constexpr char NOTCH_PW_MIN[] = "100";
constexpr char NOTCH_PW_MAX[] = "500";
constexpr char FRAME_MIN[] = "20000";
constexpr char FRAME_MAX[] = "22500";
} // namespace

/* The pulse widths in microseconds, numbers from their bounds; the names
   are shown through _tr */
const char *const ppm_opts[] = {
    "Center PW", CENTER_PW_MIN, CENTER_PW_MAX, PW_STEPS, nullptr,
    "Delta PW", DELTA_PW_MIN, DELTA_PW_MAX, PW_STEPS, nullptr,
    "Notch PW", NOTCH_PW_MIN, NOTCH_PW_MAX, PW_STEPS, nullptr,
    "Frame Size", FRAME_MIN, FRAME_MAX, PW_STEPS, nullptr,
    nullptr,
};

uintptr_t PPMOUT_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_GETOPTIONS)
        return reinterpret_cast<uintptr_t>(ppm_opts);
    return 0;
}
