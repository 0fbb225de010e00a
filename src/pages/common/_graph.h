/* The range of the graphs on the mixer and curve pages, and how far an
   input moves before the graph follows it. */
#ifndef VELMORA_PAGES_COMMON_GRAPH_H
#define VELMORA_PAGES_COMMON_GRAPH_H

#include "common.h"
#include "target.h"

/* An input's full travel: the x axis of every graph, both axes of a curve's. */
constexpr s16 GRAPH_MAX = static_cast<s16>(CHANNEL_FULL_SCALE);
/* A mixer's output up to 125 %: the y axis of the mixer graphs. */
constexpr s16 GRAPH_MAX_Y = 12500;
/* The graph follows an input moved by more than this. */
constexpr u8 GRAPH_CACHE_THRESHOLD = 100;

#endif
