/* The telemetry items' long and short names, which follow the telemetry
   type: the layout file, the model file and the data logger name items by them. */
#ifndef VELMORA_CONFIG_TELEM_NAMES_H
#define VELMORA_CONFIG_TELEM_NAMES_H

#include "common.h"

/* Each writes the translated name of item telem under the current telemetry
   type into str (len bytes, always terminated) and returns str. */
const char *TELEMETRY_Name(char *str, int len, u8 telem);
const char *TELEMETRY_ShortName(char *str, int len, u8 telem);

#endif
