/* Telemetry: the number of telemetry alarms a model holds (the telemetry
   record and its values come with their own work). */
#ifndef VELMORA_TELEMETRY_H
#define VELMORA_TELEMETRY_H

constexpr int TELEM_NUM_ALARMS = 6;

#endif
