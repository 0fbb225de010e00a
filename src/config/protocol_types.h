/* The protocol numbers a model names, the safe values of its sources and
   the channel order record of a protocol. */
#ifndef VELMORA_CONFIG_PROTOCOL_TYPES_H
#define VELMORA_CONFIG_PROTOCOL_TYPES_H

#include <array>

#include "common.h"

enum Protocols {
    PROTOCOL_NONE = 0,
    PROTOCOL_VODU,
    PROTOCOL_WK2801,
    PROTOCOL_WK2601,
    PROTOCOL_WK2401,
    PROTOCOL_DSM2,
    PROTOCOL_DSMX,
    PROTOCOL_J6PRO,
    PROTOCOL_FLYSKY,
    PROTOCOL_HUBSAN,
    PROTOCOL_SKYARTEC,
    PROTOCOL_V202,
    PROTOCOL_SLT,
    PROTOCOL_HiSky,
    PROTOCOL_PPM,
    PROTOCOL_USBHID,
    PROTOCOL_COUNT,
};
static_assert(PROTOCOL_HiSky == 13 && PROTOCOL_COUNT == 16, "protocol numbering");

enum Safety {
    SAFE_NONE = 0,
    SAFE_MIN,
    SAFE_ZERO,
    SAFE_MAX,
    SAFE_COUNT,
};

/* A channel order: the input numbers on protocol channels 1 to 5. */
constexpr int PROTO_MAP_LEN = 5;
using ChannelOrder = std::array<u8, PROTO_MAP_LEN>;
/* The orders the protocols use, named by their first four channels
   (elevator, aileron, throttle, rudder) and gear; models are stored in
   EATRG. One object each, so an order can be told by its address. */
inline constexpr ChannelOrder EATRG = {2, 1, 3, 4, 14};
inline constexpr ChannelOrder TAERG = {3, 1, 2, 4, 14};
inline constexpr ChannelOrder AETRG = {1, 2, 3, 4, 14};

#endif
