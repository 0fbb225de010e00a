/* The current model: the Model record with its mixers, limits, trims,
   timers, layout and radio settings, as the model file fills it. */
#ifndef VELMORA_CONFIG_MODEL_H
#define VELMORA_CONFIG_MODEL_H

#include "common.h"
#include "datalog.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "pages/common/_main_page.h"
#include "protocol/protocol.h"
#include "protocol/tx_power.h"
#include "telemetry.h"
#include "timer.h"

enum ModelType {
    MODELTYPE_HELI = 0,
    MODELTYPE_PLANE = 1,
};

constexpr int MODEL_NAME_LEN = 24;
constexpr int VIRT_NAME_LEN = 10;  /* a name of 10 characters has no terminator */
constexpr int NUM_PROTO_OPTS = 4;

struct Model {
    char name[MODEL_NAME_LEN];
    char icon[MODEL_NAME_LEN];
    enum ModelType type;
    enum Protocols protocol;
    s16 proto_opts[NUM_PROTO_OPTS];
    u8 num_channels;
    u8 num_ppmin;            /* bits 0-5 channel count, bits 6-7 PPMInMode */
    u16 ppmin_centerpw;      /* microseconds */
    u16 ppmin_deltapw;       /* microseconds */
    u8 train_sw;
    s8 ppm_map[MAX_PPM_IN_CHANNELS];
    u32 fixed_id;
    enum TxPower tx_power;
    enum SwashType swash_type;
    u8 swash_invert;         /* 1 elevator, 2 aileron, 4 collective */
    u8 swashmix[3];          /* aileron, elevator, collective, percent */
    struct Trim trims[NUM_TRIMS];
    struct Mixer mixers[NUM_MIXERS];
    struct Limit limits[NUM_OUT_CHANNELS];
    char virtname[NUM_VIRT_CHANNELS][VIRT_NAME_LEN];
    struct Timer timer[NUM_TIMERS];
    u8 templates[NUM_CHANNELS];
    struct PageCfg2 pagecfg2;
    u8 safety[NUM_SOURCES + 1];
    u8 telem_alarm[TELEM_NUM_ALARMS];
    u16 telem_alarm_val[TELEM_NUM_ALARMS];
    u8 telem_flags;
    enum MixerMode mixer_mode;
    u32 permanent_timer;
    struct datalog datalog;
};
static_assert(sizeof(Model) == 3240, "Model record");

extern struct Model Model;

#endif
