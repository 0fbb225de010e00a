/* The data logger's record in the model: the numbering of the log sources,
   the count of sample rates and the datalog settings record. */
#ifndef VELMORA_CONFIG_DATALOG_TYPES_H
#define VELMORA_CONFIG_DATALOG_TYPES_H

#include "common.h"

/* Log sources: the first index of each family; source i is bit i % 8 of source[i / 8]. */
enum {
    DLOG_TIMERS = 0,     /* timers 1-4 */
    DLOG_TELEMETRY = 4,  /* telemetry items 1-9 */
    DLOG_INPUTS = 13,    /* source numbers 1-20 */
    DLOG_CHANNELS = 33,  /* output channels, then virtual channels */
    DLOG_PPM = 55,       /* trainer inputs 1-8 */
    DLOG_GPSLOC = 63,
    DLOG_GPSALT,
    DLOG_GPSSPEED,
    DLOG_GPSTIME,
    DLOG_LAST,
};
static_assert(DLOG_LAST == 67, "log source numbering");

constexpr int DATALOG_NUM_RATES = 5;

struct datalog {
    u8 enable;   /* enable switch source; 0: off */
    u8 rate;     /* sample rate index 0-4 */
    u8 source[(DLOG_LAST + 7) / 8];
};
static_assert(sizeof(datalog) == 11, "datalog record");

#endif
