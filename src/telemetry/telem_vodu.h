/* The telemetry frames of VODU receivers: their types and the decoding
   of a descrambled frame into the Telemetry record. */
#ifndef VELMORA_TELEMETRY_TELEM_VODU_H
#define VELMORA_TELEMETRY_TELEM_VODU_H

#include "common.h"

constexpr int VODU_FRAME_LEN = 16;

/* Byte 0 of a frame; a frame with another value in 0x30-0x3F is
   telemetry of a kind this firmware does not show. */
enum VoduFrameType : u8 {
    VODU_FRAME_VOLT_RPM = 0x30,
    VODU_FRAME_TEMP = 0x31,
    VODU_FRAME_LONGITUDE = 0x32,
    VODU_FRAME_LATITUDE = 0x33,
    VODU_FRAME_ALTITUDE = 0x34,
    VODU_FRAME_SPEED = 0x35,
    VODU_FRAME_TIME = 0x36,
};
constexpr int VODU_FRAME_TYPES = VODU_FRAME_TIME - VODU_FRAME_VOLT_RPM + 1;
static_assert(VODU_FRAME_TYPES == 7, "frame types 0x30-0x36");
/* A temperature byte of a VODU_FRAME_TEMP frame is degrees plus this. */
constexpr u8 VODU_TEMP_OFFSET = 20;

/* Stores the values of frame (VODU_FRAME_LEN bytes, already descrambled)
   into Telemetry and marks them updated. 1 when it was one of the types
   above, 0 when it changed nothing. */
int TELEMETRY_DecodeVodu(const u8 *frame);

#endif
