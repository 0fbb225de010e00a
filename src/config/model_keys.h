/* The words of the model file: section names, the keys of every section in
   the order they are written, and the keywords their values are taken from. */
#ifndef VELMORA_CONFIG_MODEL_KEYS_H
#define VELMORA_CONFIG_MODEL_KEYS_H

#include <array>
#include <cstddef>

#include "common.h"
#include "config/curve_types.h"
#include "config/mixer_types.h"
#include "config/protocol_types.h"

/* Sections; a numbered one is its name followed by the number from 1. */
constexpr const char SECTION_RADIO[] = "radio";
constexpr const char SECTION_PROTO_OPTS[] = "protocol_opts";
constexpr const char SECTION_MIXER[] = "mixer";
constexpr const char SECTION_CHANNEL[] = "channel";
constexpr const char SECTION_VIRTCHAN[] = "virtchan";
constexpr const char SECTION_TRIM[] = "trim";
constexpr const char SECTION_SWASH[] = "swash";
constexpr const char SECTION_TIMER[] = "timer";
constexpr const char SECTION_TELEMALARM[] = "telemalarm";
constexpr const char SECTION_DATALOG[] = "datalog";
constexpr const char SECTION_SAFETY[] = "safety";
constexpr const char SECTION_PPMIN[] = "ppm-in";
/* Every section starting so goes to the layout handler; this screen's is SECTION_GUI_128X64. */
constexpr const char SECTION_GUI[] = "gui-";
constexpr const char SECTION_GUI_128X64[] = "gui-128x64";

/* Each key list is in written order. Keys from the *_WRITTEN index on are
   read but never written. */
enum TopKey {
    TOPKEY_NAME = 0,
    TOPKEY_PERMANENT_TIMER,
    TOPKEY_MIXERMODE,
    TOPKEY_ICON,
    TOPKEY_TYPE,
    TOPKEY_TEMPLATE,
    TOPKEY_AUTOMAP,
    TOPKEY_COUNT,
};
constexpr std::array<const char *, TOPKEY_COUNT> TOP_KEYS = {
    "name", "permanent_timer", "mixermode", "icon", "type", "template", "automap",
};
constexpr int TOP_KEYS_WRITTEN = TOPKEY_TEMPLATE;

enum RadioKey {
    RADIOKEY_PROTOCOL = 0,
    RADIOKEY_NUM_CHANNELS,
    RADIOKEY_FIXED_ID,
    RADIOKEY_TX_POWER,
    RADIOKEY_COUNT,
};
constexpr std::array<const char *, RADIOKEY_COUNT> RADIO_KEYS = {
    "protocol", "num_channels", "fixed_id", "tx_power",
};

enum MixerKey {
    MIXKEY_SRC = 0,
    MIXKEY_DEST,
    MIXKEY_SWITCH,
    MIXKEY_SCALAR,
    MIXKEY_OFFSET,
    MIXKEY_USETRIM,
    MIXKEY_MUXTYPE,
    MIXKEY_CURVETYPE,
    MIXKEY_POINTS,
    MIXKEY_SMOOTH,
    MIXKEY_COUNT,
};
constexpr std::array<const char *, MIXKEY_COUNT> MIXER_KEYS = {
    "src", "dest", "switch", "scalar", "offset", "usetrim", "muxtype", "curvetype", "points", "smooth",
};

enum ChannelKey {
    CHANKEY_REVERSE = 0,
    CHANKEY_SAFETYSW,
    CHANKEY_FAILSAFE,
    CHANKEY_SAFETYVAL,
    CHANKEY_MAX,
    CHANKEY_MIN,
    CHANKEY_SPEED,
    CHANKEY_SUBTRIM,
    CHANKEY_SCALAR,
    CHANKEY_SCALAR_NEG,
    CHANKEY_TEMPLATE,
    CHANKEY_COUNT,
};
constexpr std::array<const char *, CHANKEY_COUNT> CHANNEL_KEYS = {
    "reverse", "safetysw", "failsafe", "safetyval", "max", "min", "speed", "subtrim", "scalar", "scalar-", "template",
};
/* The value of failsafe that turns the fail-safe off. */
constexpr const char FAILSAFE_OFF[] = "off";

enum VirtchanKey {
    VCHANKEY_NAME = 0,
    VCHANKEY_TEMPLATE,
    VCHANKEY_COUNT,
};
constexpr std::array<const char *, VCHANKEY_COUNT> VIRTCHAN_KEYS = {"name", "template"};

enum TrimKey {
    TRIMKEY_SRC = 0,
    TRIMKEY_POS,
    TRIMKEY_NEG,
    TRIMKEY_SWITCH,
    TRIMKEY_STEP,
    TRIMKEY_VALUE,
    TRIMKEY_COUNT,
};
constexpr std::array<const char *, TRIMKEY_COUNT> TRIM_KEYS = {"src", "pos", "neg", "switch", "step", "value"};

/* The inversion keys set the bits 1, 2 and 4 of swash_invert; the mix keys
   are swashmix[0], [1] and [2]. */
enum SwashKey {
    SWASHKEY_TYPE = 0,
    SWASHKEY_ELE_INV,
    SWASHKEY_AIL_INV,
    SWASHKEY_COL_INV,
    SWASHKEY_AIL_MIX,
    SWASHKEY_ELE_MIX,
    SWASHKEY_COL_MIX,
    SWASHKEY_COUNT,
};
constexpr std::array<const char *, SWASHKEY_COUNT> SWASH_KEYS = {
    "type", "ele_inv", "ail_inv", "col_inv", "ail_mix", "ele_mix", "col_mix",
};
/* The bit of swash_invert of each inversion key, in key order. */
constexpr std::array<u8, 3> SWASH_INVERT_BITS = {1, 2, 4};

enum TimerKey {
    TIMERKEY_TYPE = 0,
    TIMERKEY_SRC,
    TIMERKEY_RESETSRC,
    TIMERKEY_TIME,
    TIMERKEY_VAL,
    TIMERKEY_COUNT,
};
constexpr std::array<const char *, TIMERKEY_COUNT> TIMER_KEYS = {"type", "src", "resetsrc", "time", "val"};

enum TelemAlarmKey {
    ALARMKEY_SOURCE = 0,
    ALARMKEY_ABOVE,
    ALARMKEY_VALUE,
    ALARMKEY_COUNT,
};
constexpr std::array<const char *, ALARMKEY_COUNT> TELEMALARM_KEYS = {"source", "above", "value"};

enum DatalogKey {
    DLOGKEY_SWITCH = 0,
    DLOGKEY_RATE,
    DLOGKEY_SOURCE,
    DLOGKEY_COUNT,
};
constexpr std::array<const char *, DLOGKEY_COUNT> DATALOG_KEYS = {"switch", "rate", "source"};

/* PPMKEY_MAP is a prefix: "map1" to "map8". */
enum PpmInKey {
    PPMKEY_MODE = 0,
    PPMKEY_NUM_CHANNELS,
    PPMKEY_SWITCH,
    PPMKEY_CENTERPW,
    PPMKEY_DELTAPW,
    PPMKEY_MAP,
    PPMKEY_COUNT,
};
constexpr std::array<const char *, PPMKEY_COUNT> PPMIN_KEYS = {
    "mode", "num_channels", "switch", "centerpw", "deltapw", "map",
};

/* The key of safety entry 0; read without regard to case. */
constexpr const char SAFETY_AUTO_KEY[] = "Auto";
/* Layout key prefix: "quickpage1" to "quickpage4". */
constexpr const char QUICKPAGE_KEY[] = "quickpage";

/* Keywords, by the value they stand for. */
constexpr std::array<const char *, 2> MODEL_TYPE_NAMES = {"heli", "plane"};
constexpr std::array<const char *, MUX_LAST> MUX_TYPE_NAMES = {
    "replace", "multiply", "add", "max", "min", "delay",
};
constexpr std::array<const char *, CURVE_LAST> CURVE_TYPE_NAMES = {
    "none", "fixed", "min/max", "zero/max", "greater-than-0", "less-than-0", "absval", "expo",
    "deadband", "3point", "5point", "7point", "9point", "11point", "13point",
};
constexpr std::array<const char *, MIXERTEMPLATE_MAX> TEMPLATE_NAMES = {
    "none", "simple", "expo_dr", "complex", "cyclic1", "cyclic2", "cyclic3",
};
constexpr std::array<const char *, 4> PPMIN_MODE_NAMES = {"none", "channel", "stick", "extend"};
constexpr std::array<const char *, SAFE_COUNT> SAFETY_NAMES = {"none", "min", "zero", "max"};

/* Room for a name that a model file gives as a value (of a source, timer,
   telemetry value or logged item), with its terminator. */
constexpr int KEY_NAME_SIZE = 32;

/* Index of name among count words, matched without regard to case
   (CONFIG_FindKey) or by mapstrcasecmp (CONFIG_MapKey); -1 when absent. */
int CONFIG_FindKey(const char *const *words, int count, const char *name);
int CONFIG_MapKey(const char *const *words, int count, const char *name);

template <std::size_t N>
int CONFIG_FindKey(const std::array<const char *, N> &words, const char *name)
{
    return CONFIG_FindKey(words.data(), static_cast<int>(N), name);
}

template <std::size_t N>
int CONFIG_MapKey(const std::array<const char *, N> &words, const char *name)
{
    return CONFIG_MapKey(words.data(), static_cast<int>(N), name);
}

#endif
