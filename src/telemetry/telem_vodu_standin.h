/* The stand-in VODU receiver of the desktop build: telemetry frames whose
   values drift within each item's real range and a GPS clock that runs. */
#ifndef VELMORA_TELEMETRY_TELEM_VODU_STANDIN_H
#define VELMORA_TELEMETRY_TELEM_VODU_STANDIN_H

#include "common.h"

/* Puts every stand-in value back at its starting point. */
void TELEMETRY_VoduStandInStart(void);

/* Writes one frame (VODU_FRAME_LEN bytes, not scrambled) of a type picked
   at random (the first random number drawn), its values one random step
   on from the last frame of that type, the GPS time that of the clock. */
void TELEMETRY_VoduStandInFrame(u8 *frame);

#endif
