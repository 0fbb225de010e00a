/* The telemetry record the receiving protocol fills: the values of each
   telemetry type and of the GPS, the type bit, the updated bits, the items. */
#ifndef VELMORA_CONFIG_TELEM_RECORD_H
#define VELMORA_CONFIG_TELEM_RECORD_H

#include "common.h"
#include "config/protocol_types.h"

/* Bytes of Telemetry.updated: one bit per item 0-47. */
constexpr int TELEM_UPDATED_BYTES = 6;

/* Bit 0 of Telemetry.capabilities */
enum {
    TELEM_VODU = 0,
    TELEM_DSM = 1,
};

/* Telemetry items; the numbers 1-35 mean one thing for VODU and another
   for DSM, the GPS items are the same for both. */
enum {
    TELEM_VODU_VOLT1 = 1,
    TELEM_VODU_VOLT2,
    TELEM_VODU_VOLT3,
    TELEM_VODU_TEMP1,
    TELEM_VODU_TEMP2,
    TELEM_VODU_TEMP3,
    TELEM_VODU_TEMP4,
    TELEM_VODU_RPM1,
    TELEM_VODU_RPM2,
    TELEM_VODU_LAST,

    TELEM_DSM_FLOG_FADESA = 1,
    TELEM_DSM_FLOG_FADESB,
    TELEM_DSM_FLOG_FADESL,
    TELEM_DSM_FLOG_FADESR,
    TELEM_DSM_FLOG_FRAMELOSS,
    TELEM_DSM_FLOG_HOLDS,
    TELEM_DSM_FLOG_VOLT1,
    TELEM_DSM_FLOG_VOLT2,
    TELEM_DSM_FLOG_RPM1,
    TELEM_DSM_FLOG_TEMP1,
    TELEM_DSM_AMPS1,
    TELEM_DSM_PBOX_VOLT1,
    TELEM_DSM_PBOX_VOLT2,
    TELEM_DSM_PBOX_CAPACITY1,
    TELEM_DSM_PBOX_CAPACITY2,
    TELEM_DSM_PBOX_ALARMV1,
    TELEM_DSM_PBOX_ALARMV2,
    TELEM_DSM_PBOX_ALARMC1,
    TELEM_DSM_PBOX_ALARMC2,
    TELEM_DSM_AIRSPEED,
    TELEM_DSM_ALTITUDE,
    TELEM_DSM_GFORCE_X,
    TELEM_DSM_GFORCE_Y,
    TELEM_DSM_GFORCE_Z,
    TELEM_DSM_GFORCE_XMAX,
    TELEM_DSM_GFORCE_YMAX,
    TELEM_DSM_GFORCE_ZMAX,
    TELEM_DSM_GFORCE_ZMIN,
    TELEM_DSM_JETCAT_STATUS,
    TELEM_DSM_JETCAT_THROTTLE,
    TELEM_DSM_JETCAT_PACKVOLT,
    TELEM_DSM_JETCAT_PUMPVOLT,
    TELEM_DSM_JETCAT_RPM,
    TELEM_DSM_JETCAT_TEMPEGT,
    TELEM_DSM_JETCAT_OFFCOND,
    TELEM_DSM_LAST,

    TELEM_GPS_LAT = TELEM_DSM_LAST,
    TELEM_GPS_LONG,
    TELEM_GPS_ALT,
    TELEM_GPS_SPEED,
    TELEM_GPS_TIME,
    TELEM_GPS_SATCOUNT,
    TELEM_GPS_HEADING,
};
static_assert(TELEM_VODU_TEMP1 == 4 && TELEM_VODU_RPM1 == 8 && TELEM_VODU_LAST == 10, "VODU items");
static_assert(TELEM_DSM_FLOG_TEMP1 == 10 && TELEM_DSM_AMPS1 == 11 && TELEM_DSM_JETCAT_OFFCOND == 35 &&
                  TELEM_DSM_LAST == 36,
              "DSM items");
static_assert(TELEM_GPS_LAT == 36 && TELEM_GPS_TIME == 40 && TELEM_GPS_HEADING == 42, "GPS items");
static_assert(TELEM_GPS_HEADING < TELEM_UPDATED_BYTES * 8, "every item has an updated bit");

struct telem_vodu {
    u16 volt[3];  /* tenths of a volt */
    s16 temp[4];  /* degrees C, 0: no sensor */
    u16 rpm[2];
};

struct telem_dsm_flog {
    u8 fades[4];
    u8 frameloss;
    u8 holds;
    u16 volt[2];
    u16 rpm;
    s16 temp;
};

struct telem_dsm_pbox {
    u16 volt[2];
    u16 capacity[2];
    u16 alarmv[2];
    u16 alarmc[2];
};

struct telem_dsm_sensors {
    u16 amps;
    u16 airspeed;
    u16 altitude;
};

struct telem_dsm_gforce {
    u16 x;
    u16 y;
    u16 z;
    u16 xmax;
    u16 ymax;
    u16 zmax;
    u16 zmin;
};

struct telem_dsm_jetcat {
    u8 status;
    u8 offcond;
    u16 throttle;
    u16 packvolt;
    u16 pumpvolt;
    u16 rpm;
    u16 temp_egt;
};

struct telem_dsm {
    struct telem_dsm_flog flog;
    struct telem_dsm_pbox pbox;
    struct telem_dsm_sensors sensors;
    struct telem_dsm_gforce gforce;
    struct telem_dsm_jetcat jetcat;
};

struct gps {
    s32 latitude;   /* 1/3600000 degree, negative south */
    s32 longitude;  /* 1/3600000 degree, negative west */
    s32 altitude;   /* mm */
    s32 velocity;   /* mm/s */
    u32 time;       /* bits 31-26 year since 2000, 25-22 month, 21-17 day, 16-12 hour, 11-6 minute, 5-0 second */
    u32 heading;
    u32 satcount;
};

struct Telemetry {
    union {
        struct telem_vodu vodu;
        struct telem_dsm dsm;
    } p;
    struct gps gps;
    u16 capabilities;
    volatile u8 updated[TELEM_UPDATED_BYTES];
};

extern struct Telemetry Telemetry;

/* Sets (TELEM_DSM) or clears (any other value) bit 0 of capabilities. */
void TELEMETRY_SetType(int type);
/* 0 TELEM_VODU, 1 TELEM_DSM */
int TELEMETRY_Type(void);
/* DSM for DSM2 and DSMX, VODU for every other protocol. */
void TELEMETRY_SetTypeByProtocol(enum Protocols protocol);

#endif
