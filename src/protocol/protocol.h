/* The protocol manager: the protocol numbers and the per-source safety
   rules a model holds (the manager itself comes with its own work). */
#ifndef VELMORA_PROTOCOL_PROTOCOL_H
#define VELMORA_PROTOCOL_PROTOCOL_H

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

#endif
