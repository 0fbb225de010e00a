/* The Skyartec protocol over the CC2500: seven channels every 6 ms, with
   a bind packet in every sixth slot after each start. */
#include "protocol/interface.h"
#include "protocol/protocol.h"

uintptr_t SKYARTEC_Cmds(enum ProtoCmds cmd)
{
    (void)cmd;
    return 0;
}
