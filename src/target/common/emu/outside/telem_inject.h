/* Telemetry set from outside (the control channel): items found by the
   names the telemetry pages show, values read in the units they show. */
#ifndef VELMORA_TELEM_INJECT_H
#define VELMORA_TELEM_INJECT_H

#include "common.h"

/* The GPS group: latitude,longitude[,altitude] in degrees and metres. */
constexpr int TELEM_INJECT_GPS = 0x100;
/* Most values one item takes. */
constexpr int TELEM_INJECT_MAX_VALUES = 3;

/* The item of the current telemetry type whose short name is name (any
   case, blank equal to underscore), TELEM_INJECT_GPS for "GPS", or -1. */
int TELEMETRY_FindItem(const char *name);
/* Reads text, the item's values separated by commas, in the units the
   pages show them in, into the record's units: the number of values, or 0
   with a one-line message. Reading changes nothing. */
int TELEMETRY_ReadValues(int item, const char *text, s32 *values, int max, char *message, int len);
/* Writes the values into the record as the receiver's protocol would and
   marks the items updated: 1, or 0 for an item or count it does not take. */
int TELEMETRY_Inject(int item, const s32 *values, int count);

#endif
