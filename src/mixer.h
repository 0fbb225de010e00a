/* The channel computation and the mixer list: the mixer, limit and trim
   records, the 5 ms pass, the trims, and the list with its templates. */
#ifndef VELMORA_MIXER_H
#define VELMORA_MIXER_H

#include "common.h"
#include "config/sources.h"
#include "curves.h"

constexpr int NUM_MIXERS = 88;
constexpr int NUM_TRIMS = 10;

extern volatile s16 Channels[NUM_OUT_CHANNELS];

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

void MIXER_Init(void);
void MIXER_CalcChannels(void);
/* The value of every source number 0-50; read-only for callers. */
volatile s16 *MIXER_GetInputs(void);
/* Channels 0-11: the limit stage now; 12-29 (virtual channels and trainer
   inputs): the mixer's value of that source. */
s16 MIXER_GetChannel(u8 channel, enum LimitMask flags);
/* cache holds at least 21 entries (indexed by input number 1-20). */
int MIXER_GetCachedInputs(s16 *cache, u8 threshold);
void MIXER_ApplyMixer(struct Mixer *mixer, volatile s16 *raw, s16 *orig_value);
s16 MIXER_CreateCyclicOutput(volatile s16 *raw, int n);
s16 MIXER_ApplyLimits(u8 channel, struct Limit *limit, volatile s16 *_raw, volatile s16 *_Channels,
                      enum LimitMask flags);
struct Mixer *MIXER_GetAllMixers(void);
struct Trim *MIXER_GetAllTrims(void);
s8 *MIXER_GetTrim(u8 i);
s32 MIXER_GetTrimValue(int i);
u8 MIXER_SourceHasTrim(u8 src);
void MIXER_RegisterTrimButtons(void);
u8 MIXER_UpdateTrim(u32 buttons, u8 flags, void *data);
/* The tone (Hz) of the last trim beep, for the headless checks. */
u16 MIXER_GetTrimBeepFreq(void);
u8 MIXER_MapChannel(u8 channel);

/* The mixer list: one channel's mixers in and out, templates, limits. */
/* Copies at most count used mixers of channel ch, in list order; returns how many. */
int MIXER_GetMixers(int ch, struct Mixer *mixers, int count);
/* Replaces the mixers of mixers[0].dest with count entries (source 0
   skipped); count 0 only compacts and re-sorts. 0: no room, unchanged. */
int MIXER_SetMixers(const struct Mixer *mixers, int count);
enum TemplateType MIXER_GetTemplate(int ch);
void MIXER_SetTemplate(int ch, enum TemplateType value);
const char *MIXER_TemplateName(enum TemplateType t);
void MIXER_InitMixer(struct Mixer *mixer, u8 ch);
/* Virtual channels have no limits: an all-zero record, stores ignored. */
void MIXER_GetLimit(int ch, struct Limit *limit);
void MIXER_SetLimit(int ch, const struct Limit *limit);
void MIXER_SetDefaultLimit(struct Limit *limit);
const char *MIXER_SwashType(enum SwashType t);
/* Moves the first five channels from the stored order to the protocol's. */
void MIXER_AdjustForProtocol(void);

#endif
