/* The telemetry alarms of the model: how many the model holds. */
#ifndef VELMORA_CONFIG_TELEM_TYPES_H
#define VELMORA_CONFIG_TELEM_TYPES_H

#include "common.h"

constexpr int TELEM_NUM_ALARMS = 6;

#endif
