/* The standard mixer mode: the channel roles of a traditional helicopter
   model, its preset and protocol ordering, its shape check and switches. */
#ifndef VELMORA_MIXER_STANDARD_H
#define VELMORA_MIXER_STANDARD_H

#include "common.h"
#include "config/mixer_names.h"
#include "config/mixer_types.h"
#include "config/protocol_types.h"

/* The functions that have an assigned switch, indexing `switches`. */
enum FunctionSwitch {
    SWITCHFUNC_FLYMODE = 0,
    SWITCHFUNC_HOLD,
    SWITCHFUNC_GYROSENSE,
    SWITCHFUNC_DREXP_AIL,
    SWITCHFUNC_DREXP_ELE,
    SWITCHFUNC_DREXP_RUD,
    SWITCHFUNC_LAST,
};
static_assert(SWITCHFUNC_DREXP_RUD == 5 && SWITCHFUNC_LAST == 6, "function switch numbering");

/* The two channels the gyro gain may be sent on (channel indexes). */
enum GyroOutputChannel {
    GYROOUTPUT_GEAR = 4,  /* channel 5 */
    GYROOUTPUT_AUX2 = 6,  /* channel 7 */
};

/* The roles of a standard model: channel indexes 0-21 (0-11 output,
   12-21 virtual channels) and, in `switches`, source numbers. */
struct MappedSimpleChannels {
    u8 throttle;
    u8 pitch;
    u8 aile;
    u8 elev;
    u8 rudd;
    u8 gear;
    u8 aux2;
    u8 actual_aile;  /* aileron's output channel in the protocol's order */
    u8 actual_elev;  /* elevator's likewise */
    u8 switches[SWITCHFUNC_LAST];
};

extern struct MappedSimpleChannels mapped_std_channels;

/* For a model in standard mode: assign the roles and preset switches, read
   the switches the model uses and write them back into its mixers. */
void STDMIXER_Preset(void);
/* Arranges a standard model for the current protocol's channel order. */
void STDMIXER_SetChannelOrderByProtocol(void);
/* 1 when the model has the standard shape (checked with the standard
   roles, also for a model still in advanced mode). */
u8 STDMIXER_ValidateTraditionModel(void);
/* Reads the assigned switches from the model's mixers and limits. */
void STDMIXER_InitSwitches(void);
/* Writes the assigned switches into the model's mixers. */
void STDMIXER_SaveSwitches(void);
/* The current protocol's channel order; EATRG for a protocol without one. */
const ChannelOrder &STDMIXER_ChannelOrder(void);

#endif
