/* The two FrSky protocols' shared arithmetic: the packet checksum of the
   one-way protocol and the two-way protocol's hop channels. */
#ifndef VELMORA_PROTOCOL_FRSKY_H
#define VELMORA_PROTOCOL_FRSKY_H

#include "common.h"

/* The 8-bit checksum (polynomial 0x07) of len bytes, starting at init */
u8 FRSKY_Crc8(u8 init, const u8 *data, int len);
/* The radio channel of two-way hop index idx; 0 from 48 up */
u8 FRSKY_ChanNum(u8 idx);

#endif
