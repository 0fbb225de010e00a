/* The WK2801, WK2601 and WK2401 protocols over the CYRF6936: bind, data
   and beacon packets, hopping over three channels, the stick bind cut-off. */
#include "config/model.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"

namespace {
constexpr char COL_LIMIT_MIN[] = "-100";
constexpr char COL_LIMIT_MAX[] = "100";
} // namespace

/* WK2601's options: the channel mode, the collective's direction and
   limit; shown through _tr */
const char *const wk2601_opts[] = {
    "Chan mode", "5+1", "Heli", "6+1", nullptr,
    "COL Inv", "Normal", "Inverted", nullptr,
    "COL Limit", COL_LIMIT_MIN, COL_LIMIT_MAX, nullptr,
    nullptr,
};

uintptr_t WK2x01_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_GETOPTIONS && Model.protocol == PROTOCOL_WK2601)
        return reinterpret_cast<uintptr_t>(wk2601_opts);
    return 0;
}
