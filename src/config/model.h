/* The current model: the Model record with its mixers, limits, trims,
   timers, layout and radio settings, and the reading of its files. */
#ifndef VELMORA_CONFIG_MODEL_H
#define VELMORA_CONFIG_MODEL_H

#include "common.h"
#include "config/datalog_types.h"
#include "config/layout_types.h"
#include "config/mixer_types.h"
#include "config/protocol_types.h"
#include "config/telem_types.h"
#include "config/timer_types.h"
#include "misc.h"
#include "protocol/tx_power.h"

enum ModelType {
    MODELTYPE_HELI = 0,
    MODELTYPE_PLANE = 1,
};

constexpr int MODEL_NAME_LEN = 24;
constexpr int VIRT_NAME_LEN = 10;  /* a name of 10 characters has no terminator */
constexpr int NUM_PROTO_OPTS = 4;
constexpr u8 DEFAULT_SWASHMIX = 60;  /* a new model's swash mix, percent */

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

/* Model n is "models/model%d.ini", model 0 "models/default.ini" (the reset model). */
constexpr int MODEL_FILE_LEN = 24;
void get_model_file(char *file, int len, u8 model_num);

/* Makes model_num the current model and reads its file; always 1. */
u8 CONFIG_ReadModel(u8 model_num);
u8 CONFIG_GetCurrentModel(void);
/* full: the whole record; otherwise only what a template replaces. */
void clear_model(u8 full);

/* The handlers of model and layout settings; user is the Model to fill. */
int CONFIG_ParseModelSetting(void *user, const char *section, const char *name, const char *value);
int CONFIG_ParseLayoutSetting(void *user, const char *section, const char *name, const char *value);
/* Reads filename into m with the model handler, from a state with no mixer
   open and automap 0: the result of CONFIG_IniParse (0 when every line read). */
int CONFIG_ParseModelFile(const char *filename, struct Model *m);
/* The automap value of the file read last. */
u8 CONFIG_GetAutoMap(void);

/* A source or button name to its number; 0 (with a message) when none matches. */
u8 get_source(const char *section, const char *value);
u8 get_button(const char *section, const char *value);

/* Element types of the number lists */
enum IntListType {
    S8 = 0,   /* clamped to -127..127 */
    U8 = 1,   /* clamped to 0..255 */
    S16 = 2,  /* cut to 16 bits */
};
/* Comma-separated numbers into vals: the number of values stored. */
int parse_int_list(const char *ptr, void *vals, int max_count, int type);
/* The same, with *count the room on entry and the number stored on return;
   returns where the parse stopped (at the text's end, at the comma after
   the last number that filled the list, or at a character that is no part
   of a number). */
const char *parse_partial_int_list(const char *ptr, void *vals, int *count, int type);

/* Writes Model to the file of model_num, replacing it only once the new
   text is on disk: 1, or 0 (with a message, the old file intact). */
u8 CONFIG_WriteModel(u8 model_num);
/* 1 when Model differs from the record as its file was read. */
u8 CONFIG_IsModelChanged(void);
/* Writes the current model when it changed: 1 when nothing needed writing
   or the write succeeded, 0 when it failed. A save leaves the model
   counting as changed. */
u8 CONFIG_SaveModelIfNeeded(void);
/* The current model becomes a copy of the default model, named "Model%d"
   by its number, and counts as changed; the protocol restarts. */
void CONFIG_ResetModel(void);
/* Lays "template/" filename over the current model (mixers, templates,
   trims and swash replaced): 1, or 0 on a parse error. A template that
   does not open changes nothing. */
u8 CONFIG_ReadTemplate(const char *filename);

/* Replaces the layout of Model with the file (a path under the root); 0 on
   a parse error, with a message. */
u8 CONFIG_ReadLayout(const char *filename);
/* Model icons: "modelico/" and the file name. */
constexpr int ICON_DIR_LEN = 9;
const char *CONFIG_GetIcon(enum ModelType type);
const char *CONFIG_GetCurrentIcon(void);
/* Writes "modelico/" and value into name (MODEL_NAME_LEN bytes). Only a
   plain file name that fits is taken: 0, and name unchanged, otherwise. */
u8 CONFIG_ParseIconName(char *name, const char *value);
enum ModelType CONFIG_ParseModelType(const char *value);

#endif
