/* Telemetry: the numbered items of the telemetry record with their values
   and texts, which items were received lately, and the six alarms. */
#ifndef VELMORA_TELEMETRY_H
#define VELMORA_TELEMETRY_H

#include "common.h"
#include "config/telem_names.h"
#include "config/telem_record.h"
#include "config/telem_types.h"

void TELEMETRY_SetUpdated(int telem);
/* val 255: anything received in the last 5 to 10 s; otherwise that item. */
u32 TELEMETRY_IsUpdated(int val);
/* No item counts as updated any more, not even from the last 5 to 10 s:
   what a new telemetry stream starts from. */
void TELEMETRY_ForgetUpdates(void);
s32 _TELEMETRY_GetValue(const struct Telemetry *t, int idx);
s32 TELEMETRY_GetValue(int idx);
/* Each text function writes into str (len bytes, always terminated) and
   returns str. */
const char *TELEMETRY_GetValueStr(char *str, int len, u8 telem);
const char *TELEMETRY_GetValueStrByValue(char *str, int len, u8 telem, s32 value);
/* The largest limit an alarm on the item may take; 0: none can be set. */
s32 TELEMETRY_GetMaxValue(u8 telem);
/* One look at the next alarm slot; every 100 ms from the main loop. */
void TELEMETRY_Alarm(void);
int TELEMETRY_HasAlarm(int src);

#endif
