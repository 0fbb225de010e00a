/* The channel computation: the output channels the mixer produces every
   5 ms, read by the protocols, the window read-outs and the pages. */
#include "mixer.h"

volatile s16 Channels[NUM_OUT_CHANNELS];
