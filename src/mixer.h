/* The channel computation and the mixer list: the 5 ms pass over the
   mixer, limit and trim records, the trims, and the list with its templates. */
#ifndef VELMORA_MIXER_H
#define VELMORA_MIXER_H

#include "common.h"
#include "config/limit_default.h"
#include "config/mixer_names.h"
#include "config/mixer_types.h"
#include "config/sources.h"
#include "curves.h"

extern volatile s16 Channels[NUM_OUT_CHANNELS];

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
/* Moves the first five channels from the stored order to the protocol's. */
void MIXER_AdjustForProtocol(void);

#endif
