/* The data logger: the log file and the records it writes from the
   model's datalog settings. */
#ifndef VELMORA_DATALOG_H
#define VELMORA_DATALOG_H

#include "common.h"
#include "config/datalog_names.h"
#include "config/datalog_types.h"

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

#endif
