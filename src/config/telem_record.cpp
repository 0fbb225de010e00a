/* The telemetry record the receiving protocol fills: the one record and
   its telemetry type, which the item names follow. */
#include "config/telem_record.h"

struct Telemetry Telemetry;

void TELEMETRY_SetType(int type)
{
    if (type == TELEM_DSM)
        Telemetry.capabilities |= 1;
    else
        Telemetry.capabilities &= ~1;
}

int TELEMETRY_Type(void)
{
    return Telemetry.capabilities & 1;
}

void TELEMETRY_SetTypeByProtocol(enum Protocols protocol)
{
    TELEMETRY_SetType(protocol == PROTOCOL_DSM2 || protocol == PROTOCOL_DSMX ? TELEM_DSM : TELEM_VODU);
}
