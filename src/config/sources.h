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
/* The first source of each kind of channel, and the last mixer destination. */
constexpr u8 FIRST_CHANNEL_SOURCE = NUM_INPUTS + 1;  /* output channel 1 */
constexpr u8 FIRST_VIRTUAL_SOURCE = FIRST_CHANNEL_SOURCE + NUM_OUT_CHANNELS;
constexpr u8 FIRST_PPM_SOURCE = FIRST_VIRTUAL_SOURCE + NUM_VIRT_CHANNELS;  /* trainer channel 1 */
constexpr u8 LAST_CHANNEL_SOURCE = NUM_INPUTS + NUM_CHANNELS;  /* virtual channel 10 */
/* A source used as a switch (a timer's or the data logger's) is on above this. */
constexpr s32 SOURCE_ON = -9000;
/* Room for the name of any source, with its terminator. */
constexpr int SOURCE_NAME_SIZE = 32;
static_assert(FIRST_CHANNEL_SOURCE == 21 && FIRST_VIRTUAL_SOURCE == 33 && FIRST_PPM_SOURCE == 43,
              "source numbering");

#endif
