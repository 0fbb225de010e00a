/* The data logger: the per-model datalog settings record (the logger
   itself comes with its own work). */
#ifndef VELMORA_DATALOG_H
#define VELMORA_DATALOG_H

#include "common.h"

/* Number of log sources; source i is bit i % 8 of source[i / 8]. */
constexpr int DLOG_LAST = 67;

struct datalog {
    u8 enable;   /* enable switch source; 0: off */
    u8 rate;     /* sample rate index 0-4 */
    u8 source[(DLOG_LAST + 7) / 8];
};
static_assert(sizeof(datalog) == 11, "datalog record");

#endif
