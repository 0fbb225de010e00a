/* The mixer's records in the model: the Mixer, Limit and Trim records with
   their counts and flags, and the trainer, swash, template and mode numbers. */
#ifndef VELMORA_CONFIG_MIXER_TYPES_H
#define VELMORA_CONFIG_MIXER_TYPES_H

#include "common.h"
#include "config/curve_types.h"
#include "config/sources.h"

constexpr int NUM_MIXERS = 88;
constexpr int NUM_TRIMS = 10;

enum MuxType {
    MUX_REPLACE = 0,
    MUX_MULTIPLY,
    MUX_ADD,
    MUX_MAX,
    MUX_MIN,
    MUX_DELAY,
    MUX_LAST,
};
static_assert(MUX_DELAY == 5 && MUX_LAST == 6, "mux numbering");

/* Bits of Mixer.flags */
constexpr u8 MIXER_MUX_MASK = 0x0F;
constexpr u8 MIXER_APPLY_TRIM = 0x10;

struct Mixer {
    struct Curve curve;
    u8 src;     /* 0 in bits 0-6: the entry is unused */
    u8 dest;    /* 0-11 output channel, 12-21 virtual channel */
    u8 sw;      /* 0: always on */
    s8 scalar;  /* percent */
    s8 offset;  /* percent */
    u8 flags;
};
static_assert(sizeof(Mixer) == 28, "Mixer record");

/* Bits of Limit.flags */
enum LimitFlags {
    CH_REVERSE = 1,
    CH_FAILSAFE_EN = 2,
};

enum LimitMask {
    APPLY_REVERSE = 1,
    APPLY_LIMITS = 2,
    APPLY_SAFETY = 4,
    APPLY_SUBTRIM = 8,
    APPLY_SCALAR = 16,
    APPLY_SPEED = 128,
    APPLY_ALL = 255,
};

struct Limit {
    u8 flags;
    u8 safetysw;
    s16 safetyval;      /* percent */
    u8 max;             /* percent */
    u8 min;             /* percent below zero */
    u8 servoscale;      /* percent */
    u8 servoscale_neg;  /* percent; 0: servoscale */
    s8 failsafe;        /* percent */
    u8 speed;
    s16 subtrim;        /* tenths of a percent */
};
static_assert(sizeof(Limit) == 12, "Limit record");

/* Trim.step values above the step encodings: the trim is a two-state switch */
enum {
    TRIM_ONOFF = 191,
    TRIM_TOGGLE = 192,
    TRIM_MOMENTARY = 193,
};
constexpr int TRIM_SWITCH_TYPES = 3;

struct Trim {
    u8 src;       /* physical stick 1-4, or any source from 5 on; 0: unused */
    u8 pos;       /* button that increases the trim */
    u8 neg;       /* button that decreases it */
    u8 step;
    u8 sw;        /* first position of the switch selecting a value; 0: one value */
    s8 value[3];  /* counts, -100..100 */
};
static_assert(sizeof(Trim) == 8, "Trim record");

/* Mode bits (6-7) of Model.num_ppmin */
enum PPMInMode {
    PPM_IN_OFF = 0,
    PPM_IN_TRAIN1 = 1,  /* "channel": replaces output channels */
    PPM_IN_TRAIN2 = 2,  /* "stick": replaces inputs */
    PPM_IN_SOURCE = 3,  /* "extend": extra sources 43-50 */
};
/* Model.num_ppmin: the mode above this shift, the channel count below */
constexpr int PPMIN_MODE_SHIFT = 6;
constexpr u8 PPMIN_COUNT_MASK = 0x3F;

enum SwashType {
    SWASH_TYPE_NONE = 0,
    SWASH_TYPE_120,
    SWASH_TYPE_120X,
    SWASH_TYPE_140,
    SWASH_TYPE_90,
    SWASH_TYPE_LAST,
};
static_assert(SWASH_TYPE_90 == 4, "swash numbering");

enum TemplateType {
    MIXERTEMPLATE_NONE = 0,
    MIXERTEMPLATE_SIMPLE,
    MIXERTEMPLATE_EXPO_DR,
    MIXERTEMPLATE_COMPLEX,
    MIXERTEMPLATE_CYC1,
    MIXERTEMPLATE_CYC2,
    MIXERTEMPLATE_CYC3,
    MIXERTEMPLATE_MAX,
};
static_assert(MIXERTEMPLATE_CYC1 == 4 && MIXERTEMPLATE_CYC3 == 6, "template numbering");

enum MixerMode {
    MIXER_ADVANCED = 0,
    MIXER_STANDARD = 1,
    MIXER_ALL = 2,  /* menus only, not a model value */
};

#endif
