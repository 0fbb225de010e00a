/* The handset settings: the Transmitter record, kept in tx.ini at the
   filesystem root, read at start and written back when changed. */
#ifndef VELMORA_CONFIG_TX_H
#define VELMORA_CONFIG_TX_H

#include <cstddef>

#include "common.h"
#include "target.h"

enum Mode : u8 {
    MODE_1 = 1,
    MODE_2 = 2,
    MODE_3 = 3,
    MODE_4 = 4,
};

/* Bits of Transmitter.telem */
enum {
    TELEMUNIT_FEET = 64,
    TELEMUNIT_FAREN = 128,
};

/* Index of a radio module in module_enable and module_poweramp */
enum Module {
    CYRF6936 = 0,
    A7105,
    CC2500,
    NRF24L01,
    TX_MODULE_LAST,
};

struct StickCalibration {
    u16 max;
    u16 min;
    u16 zero;
};

struct TouchCalibration {
    s32 xscale;
    s32 yscale;
    s32 xoffset;
    s32 yoffset;
};

struct AutoDimmer {
    u32 timer;
    u8 backlight_dim_value;
};

struct CountDownTimerSettings {
    u32 prealert_time;
    u16 prealert_interval;
    u16 timeup_interval;
};

struct Transmitter {
    u8 current_model;
    u8 language;
    u8 brightness;
    u8 contrast;
    u8 telem;
    u8 music_shutdown;
    enum Mode mode;
    u16 batt_alarm;
    u8 power_alarm;
    u16 batt_critical;
    u16 batt_warning_interval;
    u8 splash_delay;
    u8 volume;
    u8 vibration_state;
    struct mcu_pin module_enable[TX_MODULE_LAST];
    u8 module_poweramp;
    struct StickCalibration calibration[6];
    struct TouchCalibration touch;
    struct AutoDimmer auto_dimmer;
    struct CountDownTimerSettings countdown_timer_settings;
};

/* The change check takes a CRC over the whole record, padding included:
   the load clears the record first, and stores into it go member by
   member (mcu_pin and AutoDimmer have padding at their ends). */
static_assert(sizeof(enum Mode) == 1 && sizeof(struct mcu_pin) == 8, "field sizes");
static_assert(sizeof(struct StickCalibration) == 6 && sizeof(struct TouchCalibration) == 16, "calibration sizes");
static_assert(sizeof(struct AutoDimmer) == 8 && sizeof(struct CountDownTimerSettings) == 8, "timer sizes");
static_assert(offsetof(struct Transmitter, mode) == 6 && offsetof(struct Transmitter, batt_alarm) == 8 &&
                  offsetof(struct Transmitter, power_alarm) == 10 && offsetof(struct Transmitter, batt_critical) == 12 &&
                  offsetof(struct Transmitter, vibration_state) == 18,
              "settings layout: padding at bytes 7, 11 and 19");
static_assert(offsetof(struct Transmitter, module_enable) == 20 && offsetof(struct Transmitter, module_poweramp) == 52 &&
                  offsetof(struct Transmitter, calibration) == 54 && offsetof(struct Transmitter, touch) == 92,
              "module and calibration layout: padding at bytes 53, 90 and 91");
static_assert(offsetof(struct Transmitter, auto_dimmer) == 108 &&
                  offsetof(struct Transmitter, countdown_timer_settings) == 116 && sizeof(struct Transmitter) == 124,
              "timer layout");

extern struct Transmitter Transmitter;

void CONFIG_LoadTx(void);
/* Both give 1 when tx.ini was written (or nothing needed saving) and 0
   when the save failed, after printing why. */
int CONFIG_SaveTxIfNeeded(void);
int CONFIG_WriteTx(void);
/* 1 once CONFIG_LoadTx has run: the stick mode is known from then on. */
int CONFIG_IsTxLoaded(void);
/* Start-up begins anew: the settings count as not read until the next
   CONFIG_LoadTx. */
void CONFIG_ForgetTxLoaded(void);

#endif
