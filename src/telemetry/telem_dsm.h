/* The telemetry frames of DSM receivers: their types and the decoding of
   a received frame into the Telemetry record. */
#ifndef VELMORA_TELEMETRY_TELEM_DSM_H
#define VELMORA_TELEMETRY_TELEM_DSM_H

#include "common.h"

constexpr int DSM_FRAME_LEN = 16;

/* Byte 0 of a frame */
enum DsmFrameType : u8 {
    DSM_FRAME_FLOG = 0x7F,
    DSM_FRAME_FLOG_ALT = 0xFF,
    DSM_FRAME_MODULE = 0x7E,
    DSM_FRAME_MODULE_ALT = 0xFE,
    DSM_FRAME_GPS1 = 0x16,
    DSM_FRAME_GPS2 = 0x17,
};

/* Forgets the altitude's high part kept from the last GPS 2 frame; at
   every start of the protocol. */
void TELEMETRY_ResetDsm(void);
/* Stores the values of frame (DSM_FRAME_LEN bytes) into Telemetry and
   marks them updated. 1 when it changed something, 0 otherwise. */
int TELEMETRY_DecodeDsm(const u8 *frame);

/* Conversions of a big-endian pair of frame bytes */
u8 TELEMETRY_DsmCount(u16 v);
u16 TELEMETRY_DsmVolts(u16 v);
u16 TELEMETRY_DsmRpm(u16 v);
s16 TELEMETRY_DsmTemp(u16 v);

#endif
