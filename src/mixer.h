/* The channel computation: the output channels the mixer produces every
   5 ms, read by the protocols, the window read-outs and the pages. */
#ifndef VELMORA_MIXER_H
#define VELMORA_MIXER_H

#include "common.h"

constexpr int NUM_OUT_CHANNELS = 12;

extern volatile s16 Channels[NUM_OUT_CHANNELS];

#endif
