/* Pointer positions in a stick gimbal or a knob slider as input values on
   the channel scale, and input values back as places to draw them. */
#ifndef VELMORA_EMU_POINTER_MAP_H
#define VELMORA_EMU_POINTER_MAP_H

#include "common.h"

/* The value of a pointer offset pixels from the start of a travel of
   length pixels (length > 1; offset 0 is one end, length - 1 the other):
   -10000 at the start, +10000 at the end (or the other way round when
   upward, for a vertical travel whose top is +100 %), in whole percent
   (multiples of 100); an offset beyond either end gives that end. */
s16 EMU_PointerValue(int offset, int length, int upward);

/* Where value (channel scale, clamped to +-10000) lies on that travel:
   0 to length - 1, the nearest pixel. */
int EMU_ValueOffset(s16 value, int length, int upward);

#endif
