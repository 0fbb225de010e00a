/* The source numbers and the channel counts that name them: inputs, output,
   virtual and trainer channels, and the full scale of every source's value. */
#ifndef VELMORA_SOURCES_H
#define VELMORA_SOURCES_H

#include "common.h"

constexpr int NUM_OUT_CHANNELS = 12;
constexpr int NUM_VIRT_CHANNELS = 10;
/* Output channels, then virtual channels: the destinations of mixers. */
constexpr int NUM_CHANNELS = NUM_OUT_CHANNELS + NUM_VIRT_CHANNELS;
constexpr int MAX_PPM_IN_CHANNELS = 8;

/* Source numbers: 1-20 inputs, then output, virtual and trainer channels. */
constexpr u8 NUM_INPUTS = 20;
constexpr u8 NUM_SOURCES = NUM_INPUTS + NUM_CHANNELS + MAX_PPM_IN_CHANNELS;
static_assert(NUM_SOURCES == 50, "sources 1-50");
constexpr u8 SOURCE_INVERTED = 0x80;
constexpr u8 SOURCE_MASK = 0x7F;

#endif
