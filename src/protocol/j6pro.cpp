/* The J6Pro protocol over the CYRF6936: the two-way bind exchange and
   the data packet sent four times over three channels. */
#include "protocol/interface.h"
#include "protocol/protocol.h"

uintptr_t J6PRO_Cmds(enum ProtoCmds cmd)
{
    (void)cmd;
    return 0;
}
