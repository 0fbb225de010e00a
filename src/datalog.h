/* The data logger: the per-model datalog settings record, the numbering of
   the log sources and the names of the sources and sample rates. */
#ifndef VELMORA_DATALOG_H
#define VELMORA_DATALOG_H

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

/* Opens datalog.bin (never creates it), finds the end of the data already
   logged and places the file there; without the file logging stays off.
   A file opened by an earlier call is closed first. */
void DATALOG_Init();
/* One step of the 100 ms pass: writes a record (after a header when one is
   due) when the logger is enabled, the sample time has come and it fits. */
void DATALOG_Update();
/* 1 when the enable switch is set and its source (bit 7 inverts) is on. */
u8 DATALOG_IsEnabled();
/* After the settings changed or a model was read: the next record comes in
   4 s, its size follows the model's mask and a header goes before it. */
void DATALOG_UpdateState();
/* Clears the whole file to zero bytes (length kept) and starts at offset 0. */
void DATALOG_Reset();
/* Bytes left in the file after the current position (in 64 bits: a log
   file may hold more than 2 GiB); 0 without a file. */
s64 DATALOG_Remaining();
/* The record size (without its 0xFF mark) of a source mask; nullptr counts
   every source. */
u16 DATALOG_GetSize(const u8 *src);
/* The name of log source idx into str (len bytes, always terminated); "" past the last. */
const char *DATALOG_Source(char *str, int len, int idx);
/* The translated name of rate idx; "" past the last. */
const char *DATALOG_RateString(int idx);

#endif
