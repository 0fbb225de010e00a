/* A channel limit's default: the travel, scale and negative scale that a
   cleared model gives each output channel and the model file leaves out. */
#ifndef VELMORA_CONFIG_LIMIT_DEFAULT_H
#define VELMORA_CONFIG_LIMIT_DEFAULT_H

#include "common.h"
#include "config/mixer_types.h"

/* max and min 150, servoscale 100, servoscale_neg 0; the other fields stay. */
void MIXER_SetDefaultLimit(struct Limit *limit);

#endif
