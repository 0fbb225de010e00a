/* Reading model and template files: the handler that turns each setting of
   each section into fields of the Model record, with its messages. */
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/language.h"
#include "config/datalog_names.h"
#include "config/mixer_names.h"
#include "config/model.h"
#include "config/model_hooks.h"
#include "config/model_keys.h"
#include "config/sources.h"
#include "config/telem_names.h"
#include "config/telem_record.h"
#include "config/timer_types.h"
#include "inputs.h"
#include "protocol/interface.h"
#include "target.h"

namespace {

// Settings arrive one at a time as section, key and value; CONFIG_ParseModelSetting picks the
// handler for the section, which looks the key up in its word list and writes the Model. A handler
// returns 1 for a setting it has dealt with, often even when it only reported a bad value and kept
// the old one, and 0 for one it refuses. Between calls the open mixer and auto_map are kept here,
// while the loaded protocol and the telemetry type are kept elsewhere. Order in the file therefore
// matters: protocol before protocol_opts and telemalarm, src before a mixer's other keys, the
// ppm-in mode before its map keys.
constexpr int NO_MIXER = -1;

/* The mixer that the src line of the current mixer section started, and
   that section's place in the file; the section's other keys apply to it alone. */
int open_mixer = NO_MIXER;
// Compared with ini_section_count() at every setting. Mixer sections may share one name, so the
// name could not tell where one ends and the next begins.
int open_mixer_section;
// Set by the automap key, which has no field in Model. CONFIG_ParseModelFile clears it, so a file
// without the key leaves 0.
u8 auto_map;

// Only the prefix's length is compared, without regard to case, so "Mixer" and "mixer12" both
// match "mixer". A section shorter than the prefix differs at its terminator and does not match.
bool has_prefix(const char *section, const char *prefix)
{
    return strncasecmp(section, prefix, strlen(prefix)) == 0;
}

/* The number after a numbered section's name. */
int section_number(const char *section, const char *prefix)
{
    // The caller must have matched the prefix already, or the pointer could pass the end of the
    // section name. "channel3" gives 3; "channel" without digits gives 0, which the callers refuse
    // as less than 1.
    return atoi(section + strlen(prefix));
}

/* A decimal number read through 64 bits and cut to 32, so that values from
   2^31 on (written as negative numbers) read back to the same bits. */
u32 number32(const char *value)
{
    // Both "4294967295" and "-1" end as 0xFFFFFFFF. A text that does not start with a number gives
    // 0.
    return static_cast<u32>(static_cast<u64>(strtoll(value, nullptr, 10)));
}

// The bits of number32 taken as signed, so "4294967295" gives -1. Callers cut the result to their
// field and keep only the low bits: "300" stored in a u8 becomes 44.
int number(const char *value)
{
    return static_cast<s32>(number32(value));
}

/* Copies at most len bytes; a text of len bytes has no terminator. White
   space that the cut leaves at the end goes too: a file could not keep it. */
void copy_text(char *dest, int len, const char *src)
{
    // n becomes the length to keep, at most len, without reading past the end of src. With len 5,
    // "Trim A" is first cut to "Trim " and then loses the space, leaving n at 4.
    int n = 0;
    while (n < len && src[n])
        n++;
    // The cast is needed because isspace is undefined for negative values, which bytes above 127
    // are where char is signed.
    while (n > 0 && isspace(static_cast<unsigned char>(src[n - 1])))
        n--;
    // The rest of the field is filled with zeros, so nothing of a longer earlier text stays behind
    // the new one.
    for (int i = 0; i < len; i++)
        dest[i] = i < n ? src[i] : '\0';
}

// Returns 0 so that a handler can refuse a setting in one statement. Several handlers also use it
// for an unknown key in a section they do know; the message then names the section, not the key.
int unknown_section(const char *section)
{
    tfp_printf("Unknown Section: '%s'\n", ini_quote(section).text);
    return 0;
}

// Returns an entry to the unused state: src 0 is what start_mixer takes as free, so the next mixer
// can reuse the slot. Scalar 100 and applied trim are the defaults for keys a section leaves out.
void reset_mixer(struct Mixer *mixer)
{
    memset(mixer, 0, sizeof *mixer);
    mixer->scalar = 100;
    mixer->flags = MIXER_APPLY_TRIM;
}

// Handles the keys that stand before the first section header. Bad values are treated differently
// by key: a bad icon is reported and accepted, an unknown type is refused, an unknown mixer mode
// is passed over without a message.
int top_setting(struct Model *m, const char *name, const char *value)
{
    switch (CONFIG_FindKey(TOP_KEYS, name)) {
    case TOPKEY_NAME:
        // One byte less than the field, so the last byte is never written here; the name is
        // terminated only if the record already holds 0 there.
        copy_text(m->name, MODEL_NAME_LEN - 1, value);
        return 1;
    // Accepted so that the key is not reported as unknown; its value changes nothing in the model.
    case TOPKEY_TEMPLATE:
        return 1;
    case TOPKEY_ICON:
        // CONFIG_ParseIconName checks the name before it writes, so a refused one leaves the
        // earlier icon in place.
        if (!CONFIG_ParseIconName(m->icon, value))
            tfp_printf("Invalid icon name: %s\n", ini_quote(value).text);
        return 1;
    case TOPKEY_PERMANENT_TIMER:
        m->permanent_timer = number32(value);
        return 1;
    case TOPKEY_TYPE: {
        // Unlike CONFIG_ParseModelType, which falls back to heli, an unknown type is refused here
        // and the model keeps the type it had.
        const int type = CONFIG_FindKey(MODEL_TYPE_NAMES, value);
        if (type < 0)
            return 0;
        m->type = static_cast<enum ModelType>(type);
        return 1;
    }
    case TOPKEY_AUTOMAP:
        auto_map = static_cast<u8>(number(value));
        return 1;
    case TOPKEY_MIXERMODE:
        // The mode may be given as a digit or as a name. The whole text is compared, so "10" is
        // not taken for 1 but goes to the name search, where no match leaves the mode unchanged.
        if (strcmp(value, "0") == 0 || strcmp(value, "1") == 0) {
            m->mixer_mode = static_cast<enum MixerMode>(value[0] - '0');
        } else {
            for (int mode = MIXER_ADVANCED; mode <= MIXER_STANDARD; mode++)
                if (strcasecmp(STDMIXER_ModeName(mode), value) == 0)
                    m->mixer_mode = static_cast<enum MixerMode>(mode);
        }
        return 1;
    default:
        return unknown_section("");
    }
}

/* The last value number an alarm can watch with the current telemetry type. */
int last_alarm_item(void)
{
    // Every telemetry type other than TELEM_VODU uses the DSM limit. The name search in
    // telemalarm_setting and the clean-up in drop_foreign_alarms share this bound, so both agree
    // on which items exist.
    return TELEMETRY_Type() == TELEM_VODU ? static_cast<int>(TELEM_VODU_LAST) : static_cast<int>(TELEM_DSM_LAST);
}

/* Alarms read before a protocol whose telemetry has no such value watch
   nothing it reports, and no name in the file could keep them: they go. */
void drop_foreign_alarms(struct Model *m)
{
    // Item, threshold and direction bit are cleared together, so a later alarm in the slot
    // inherits nothing; for i = 2 the bit cleared is 4. Item 0 means no alarm and never exceeds
    // the limit.
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        if (m->telem_alarm[i] > last_alarm_item()) {
            m->telem_alarm[i] = 0;
            m->telem_alarm_val[i] = 0;
            m->telem_flags = static_cast<u8>(m->telem_flags & ~(1u << i));
        }
    }
}

// Unknown values are reported but accepted, leaving the field as it was; only an unknown key is
// refused.
int radio_setting(struct Model *m, const char *name, const char *value)
{
    switch (CONFIG_FindKey(RADIO_KEYS, name)) {
    case RADIOKEY_PROTOCOL: {
        // Also -1 when no protocol manager is registered. The model then keeps its protocol and
        // options, and nothing is loaded.
        const int protocol = CONFIG_FindProtocol(value);
        if (protocol < 0) {
            tfp_printf("Unknown protocol: %s\n", ini_quote(value).text);
            return 1;
        }
        /* The options belong to the protocol: another protocol starts
           from none, as a change on the model page does. */
        if (m->protocol != protocol)
            memset(m->proto_opts, 0, sizeof m->proto_opts);
        // The order counts. The protocol is stored before the load hook runs, since the hook is
        // not passed its number, and the telemetry type is set before the alarms are checked,
        // because last_alarm_item asks for that type.
        m->protocol = static_cast<enum Protocols>(protocol);
        CONFIG_RunHook(CONFIG_ModelProtocol().load, 1);
        TELEMETRY_SetTypeByProtocol(m->protocol);
        drop_foreign_alarms(m);
        return 1;
    }
    case RADIOKEY_NUM_CHANNELS:
        m->num_channels = static_cast<u8>(number(value));
        return 1;
    case RADIOKEY_FIXED_ID:
        // The id may use all 32 bits, so it goes through number32: "4000000000" is kept whole.
        m->fixed_id = number32(value);
        return 1;
    case RADIOKEY_TX_POWER: {
        // The position in RADIO_TX_POWER_VAL is stored as the enum value, so that list and TxPower
        // must keep the same order.
        const int power = CONFIG_FindKey(RADIO_TX_POWER_VAL, value);
        if (power < 0)
            tfp_printf("Unknown Tx power: %s\n", ini_quote(value).text);
        else
            m->tx_power = static_cast<enum TxPower>(power);
        return 1;
    }
    default:
        tfp_printf("Unknown Radio Key: %s\n", ini_quote(name).text);
        return 0;
    }
}

/* The options of the protocol loaded last (by the radio section). */
int proto_opts_setting(struct Model *m, const char *name, const char *value)
{
    // Each group is a list of strings ended by null: the option's name first, then the names of
    // its values. A group whose first string is null ends the walk.
    const char *const *group = CONFIG_ProtocolOptions();
    if (!group)
        return 1; /* a protocol without options takes every line and ignores it */
    // idx counts the groups passed, so an option's place in the protocol's list is its slot in
    // proto_opts. The bound keeps a longer list from writing past that array.
    for (int idx = 0; group && *group && idx < NUM_PROTO_OPTS; group = CONFIG_NextProtocolOption(group), idx++) {
        if (mapstrcasecmp(group[0], name) != 0)
            continue;
        // A numeric option stores the number itself, cut to 16 bits; its strings after the name
        // are not compared with the value.
        if (CONFIG_ProtocolOptionIsNumeric(group)) {
            m->proto_opts[idx] = static_cast<s16>(number(value));
            return 1;
        }
        // Entry 0 is the option's name, so values count from entry 1 and are stored from 0: a
        // match at group[2] stores 1.
        for (int entry = 1; group[entry]; entry++) {
            if (mapstrcasecmp(group[entry], value) == 0) {
                m->proto_opts[idx] = static_cast<s16>(entry - 1);
                return 1;
            }
        }
        tfp_printf("Unknown protocol option '%s' for '%s'\n", ini_quote(value).text, ini_quote(name).text);
        return 1;
    }
    return 0;
}

// Takes the first entry whose src is 0 and writes only src. The other fields keep what the entry
// held, so unused entries must carry their defaults beforehand.
int start_mixer(struct Model *m, const char *section, const char *value)
{
    int free = 0;
    while (free < NUM_MIXERS && m->mixers[free].src != 0)
        free++;
    // With the table full the src line is accepted, but no mixer is open, so the section's
    // remaining keys are refused by mixer_setting.
    if (free == NUM_MIXERS) {
        tfp_printf("%s: Only %d mixers are supported\n", ini_quote(section).text, NUM_MIXERS);
        return 1;
    }
    const u8 src = get_source(section, value);
    /* A source of none starts nothing: an entry without a source is unused. */
    if (src & SOURCE_MASK) {
        // Setting src marks the entry as used. The section count is noted along with it, so that
        // the first setting of another section closes this mixer.
        m->mixers[free].src = src;
        open_mixer = free;
        open_mixer_section = ini_section_count();
    }
    return 1;
}

// src has to come before the section's other keys, as they apply to the mixer it opened. A second
// src in the same section closes the first mixer, which stays as read, and starts another.
int mixer_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int key = CONFIG_FindKey(MIXER_KEYS, name);
    if (key == MIXKEY_SRC) {
        open_mixer = NO_MIXER;
        return start_mixer(m, section, value);
    }
    // Unknown keys stop here, so the default case below can only mean smooth. A key added to
    // MIXER_KEYS needs its own case, or it would be handled as smooth.
    if (key < 0 || open_mixer == NO_MIXER) {
        tfp_printf("%s: Couldn't parse key: %s\n", ini_quote(section).text, ini_quote(name).text);
        return 0;
    }
    struct Mixer *mixer = &m->mixers[open_mixer];
    switch (key) {
    case MIXKEY_DEST: {
        const u8 dest = get_source(section, value);
        // After the reset the slot is free again and no mixer is open, so later keys of this
        // section are refused until another src.
        if (dest < FIRST_CHANNEL_SOURCE || dest > LAST_CHANNEL_SOURCE) {
            /* Only a channel can take a mixer's result: the mixer is dropped. */
            reset_mixer(mixer);
            open_mixer = NO_MIXER;
            tfp_printf("%s: Couldn't parse key: %s\n", ini_quote(section).text, ini_quote(name).text);
            return 0;
        }
        // Stored as a channel index from 0, not as a source number: FIRST_CHANNEL_SOURCE becomes
        // 0.
        mixer->dest = static_cast<u8>(dest - FIRST_CHANNEL_SOURCE);
        return 1;
    }
    case MIXKEY_SWITCH:
        mixer->sw = get_source(section, value);
        return 1;
    case MIXKEY_SCALAR:
        // Kept as a signed byte: 125 stays 125, while 200 would become -56.
        mixer->scalar = static_cast<s8>(number(value));
        return 1;
    case MIXKEY_OFFSET:
        mixer->offset = static_cast<s8>(number(value));
        return 1;
    case MIXKEY_USETRIM:
        // Any number but 0 turns trim on. Only this bit changes, so the mux type held in the same
        // byte survives.
        mixer->flags = static_cast<u8>(number(value) ? mixer->flags | MIXER_APPLY_TRIM
                                                     : mixer->flags & ~MIXER_APPLY_TRIM);
        return 1;
    case MIXKEY_MUXTYPE: {
        // The index in MUX_TYPE_NAMES goes unshifted into the mux bits of flags, after the old
        // type is cleared from them. The trim flag is kept, so muxtype and usetrim may come in
        // either order.
        const int mux = CONFIG_FindKey(MUX_TYPE_NAMES, value);
        if (mux < 0)
            tfp_printf("%s: Unknown Mux type: %s\n", ini_quote(section).text, ini_quote(value).text);
        else
            mixer->flags = static_cast<u8>((mixer->flags & ~MIXER_MUX_MASK) | mux);
        return 1;
    }
    case MIXKEY_CURVETYPE: {
        // The smooth flag shares the field with the curve type and is carried over, so that a
        // curvetype line after a smooth line does not undo it.
        const int type = CONFIG_FindKey(CURVE_TYPE_NAMES, value);
        if (type < 0)
            tfp_printf("%s: Unknown Curve type: %s\n", ini_quote(section).text, ini_quote(value).text);
        else
            mixer->curve.type = static_cast<enum CurveType>((mixer->curve.type & CURVE_SMOOTH) | static_cast<u32>(type));
        return 1;
    }
    case MIXKEY_POINTS:
        parse_int_list(value, mixer->curve.points, MAX_POINTS, S8);
        return 1;
    default: /* MIXKEY_SMOOTH */
        mixer->curve.type = static_cast<enum CurveType>(number(value) ? mixer->curve.type | CURVE_SMOOTH
                                                                      : mixer->curve.type & ~CURVE_SMOOTH);
        return 1;
    }
}

/* The template named by value into *tmpl; unknown names change nothing. */
void set_template(u8 *tmpl, const char *section, const char *value)
{
    const int idx = CONFIG_FindKey(TEMPLATE_NAMES, value);
    if (idx < 0)
        tfp_printf("%s: Unknown template: %s\n", ini_quote(section).text, ini_quote(value).text);
    else
        *tmpl = static_cast<u8>(idx);
}

// A number below 1 is refused, while one above the limit is reported and accepted without effect.
// The virtual channel, trim and timer handlers follow the same rule.
int channel_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int n = section_number(section, SECTION_CHANNEL);
    if (n < 1) {
        tfp_printf("Unknown Channel: %s\n", ini_quote(section).text);
        return 0;
    }
    if (n > NUM_OUT_CHANNELS) {
        tfp_printf("%s: Only %d channels are supported\n", ini_quote(section).text, NUM_OUT_CHANNELS);
        return 1;
    }
    // Sections count from 1 and the array from 0: "channel1" fills limits[0].
    struct Limit *limit = &m->limits[n - 1];
    switch (CONFIG_FindKey(CHANNEL_KEYS, name)) {
    case CHANKEY_REVERSE:
        limit->flags = static_cast<u8>(number(value) ? limit->flags | CH_REVERSE : limit->flags & ~CH_REVERSE);
        return 1;
    case CHANKEY_SAFETYSW:
        limit->safetysw = get_source(section, value);
        return 1;
    case CHANKEY_FAILSAFE:
        // "off" clears only the enable bit and leaves the stored position alone. Any other value
        // turns the fail-safe on, "0" included, which is a position like the rest.
        if (strcasecmp(value, FAILSAFE_OFF) == 0) {
            limit->flags = static_cast<u8>(limit->flags & ~CH_FAILSAFE_EN);
        } else {
            limit->failsafe = static_cast<s8>(number(value));
            limit->flags = static_cast<u8>(limit->flags | CH_FAILSAFE_EN);
        }
        return 1;
    case CHANKEY_SAFETYVAL:
        limit->safetyval = static_cast<s16>(number(value));
        return 1;
    case CHANKEY_MAX:
        limit->max = static_cast<u8>(number(value));
        return 1;
    // The file gives the lower limit with its sign and the field holds its size: "-100" is stored
    // as 100, and "-150" as 150, which still fits the unsigned byte.
    case CHANKEY_MIN:
        /* Negated in unsigned arithmetic: -2^31 has no positive int. */
        limit->min = static_cast<u8>(0u - number32(value));
        return 1;
    case CHANKEY_SPEED:
        limit->speed = static_cast<u8>(number(value));
        return 1;
    case CHANKEY_SUBTRIM:
        limit->subtrim = static_cast<s16>(number(value));
        return 1;
    case CHANKEY_SCALAR:
        limit->servoscale = static_cast<u8>(number(value));
        return 1;
    case CHANKEY_SCALAR_NEG:
        limit->servoscale_neg = static_cast<u8>(number(value));
        return 1;
    case CHANKEY_TEMPLATE:
        set_template(&m->templates[n - 1], section, value);
        return 1;
    default:
        tfp_printf("%s: Unknown key: %s\n", ini_quote(section).text, ini_quote(name).text);
        return 0;
    }
}

int virtchan_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int n = section_number(section, SECTION_VIRTCHAN);
    if (n < 1) {
        tfp_printf("Unknown Virtual Channel: %s\n", ini_quote(section).text);
        return 0;
    }
    if (n > NUM_VIRT_CHANNELS) {
        tfp_printf("%s: Only %d virtual channels are supported\n", ini_quote(section).text, NUM_VIRT_CHANNELS);
        return 1;
    }
    switch (CONFIG_FindKey(VIRTCHAN_KEYS, name)) {
    case VCHANKEY_NAME:
        // Unlike the model name, this one may use all VIRT_NAME_LEN bytes, in which case copy_text
        // writes no terminator.
        copy_text(m->virtname[n - 1], VIRT_NAME_LEN, value);
        return 1;
    case VCHANKEY_TEMPLATE:
        // Output and virtual channels share one template array, with the outputs first:
        // "virtchan1" is at index NUM_OUT_CHANNELS.
        set_template(&m->templates[NUM_OUT_CHANNELS + n - 1], section, value);
        return 1;
    default:
        tfp_printf("%s: Unknown key: %s\n", ini_quote(section).text, ini_quote(name).text);
        return 0;
    }
}

int trim_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int n = section_number(section, SECTION_TRIM);
    if (n < 1) {
        tfp_printf("Unknown Trim: %s\n", ini_quote(section).text);
        return 0;
    }
    if (n > NUM_TRIMS) {
        tfp_printf("%s: Only %d trims are supported\n", ini_quote(section).text, NUM_TRIMS);
        return 1;
    }
    struct Trim *trim = &m->trims[n - 1];
    switch (CONFIG_FindKey(TRIM_KEYS, name)) {
    case TRIMKEY_SRC:
        trim->src = get_source(section, value);
        return 1;
    case TRIMKEY_POS:
        trim->pos = get_button(section, value);
        return 1;
    case TRIMKEY_NEG:
        trim->neg = get_button(section, value);
        return 1;
    case TRIMKEY_SWITCH: {
        char str[KEY_NAME_SIZE];
        // There is no direct lookup for these switch names, so the name of each source number is
        // built in turn and compared. The first match wins; without one, sw keeps its value and no
        // message is given.
        for (int src = 0; src <= NUM_SOURCES; src++) {
            if (mapstrcasecmp(INPUT_SourceNameAbbrevSwitchReal(str, sizeof str, static_cast<u8>(src)), value) == 0) {
                trim->sw = static_cast<u8>(src);
                break;
            }
        }
        return 1;
    }
    case TRIMKEY_STEP:
        trim->step = static_cast<u8>(number(value));
        return 1;
    case TRIMKEY_VALUE:
        parse_int_list(value, trim->value, ARRAY_SIZE(trim->value), S8);
        return 1;
    default:
        tfp_printf("%s: Unknown trim setting: %s\n", ini_quote(section).text, ini_quote(name).text);
        return 0;
    }
}

int swash_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int key = CONFIG_FindKey(SWASH_KEYS, name);
    if (key == SWASHKEY_TYPE) {
        // The names come from MIXER_SwashType, and the first match is stored. An unknown name is
        // reported, accepted and leaves the type unchanged.
        for (int type = SWASH_TYPE_NONE; type < SWASH_TYPE_LAST; type++) {
            if (strcasecmp(MIXER_SwashType(static_cast<enum SwashType>(type)), value) == 0) {
                m->swash_type = static_cast<enum SwashType>(type);
                return 1;
            }
        }
        tfp_printf("%s: Unknown swash_type: %s\n", ini_quote(section).text, ini_quote(value).text);
        return 1;
    }
    // The subtraction relies on the three inversion keys being adjacent in SwashKey: col_inv is
    // index 2 and sets bit 4.
    if (key >= SWASHKEY_ELE_INV && key <= SWASHKEY_COL_INV) {
        // A value of 0 leaves the bit as it is rather than clearing it, so the record should start
        // with no inversion set.
        if (number(value))
            m->swash_invert = static_cast<u8>(m->swash_invert | SWASH_INVERT_BITS[key - SWASHKEY_ELE_INV]);
        return 1;
    }
    // Adjacent keys again: ele_mix gives index 1, and so swashmix[1].
    if (key >= SWASHKEY_AIL_MIX && key <= SWASHKEY_COL_MIX) {
        /* Cut to the field first: a value that leaves 0 there changes nothing. */
        const u8 mix = static_cast<u8>(number(value));
        if (mix)
            m->swashmix[key - SWASHKEY_AIL_MIX] = mix;
        return 1;
    }
    // An unknown key is -1, which falls outside both ranges above and ends here.
    return unknown_section(section);
}

int timer_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int n = section_number(section, SECTION_TIMER);
    if (n < 1) {
        tfp_printf("Unknown Timer: %s\n", ini_quote(section).text);
        return 0;
    }
    if (n > NUM_TIMERS) {
        tfp_printf("%s: Only %d timers are supported\n", ini_quote(section).text, NUM_TIMERS);
        return 1;
    }
    struct Timer *timer = &m->timer[n - 1];
    switch (CONFIG_FindKey(TIMER_KEYS, name)) {
    case TIMERKEY_TYPE: {
        const int type = CONFIG_FindKey(timer_type_names, value);
        if (type < 0)
            tfp_printf("%s: Unknown timer type: %s\n", ini_quote(section).text, ini_quote(value).text);
        else
            timer->type = static_cast<enum TimerType>(type);
        return 1;
    }
    case TIMERKEY_SRC:
        timer->src = get_source(section, value);
        return 1;
    case TIMERKEY_RESETSRC:
        timer->resetsrc = get_source(section, value);
        return 1;
    case TIMERKEY_TIME:
        timer->timer = static_cast<u16>(number(value));
        return 1;
    case TIMERKEY_VAL:
        // The timer's value uses all 32 bits, whereas the time above is cut to 16.
        timer->val = number32(value);
        return 1;
    default:
        return unknown_section(section);
    }
}

/* Alarm items are looked up among the names of the telemetry type that is
   current: the one of the protocol read so far. */
int telemalarm_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int n = section_number(section, SECTION_TELEMALARM);
    if (n < 1) {
        tfp_printf("Unknown Telem-alarm: %s\n", ini_quote(section).text);
        return 0;
    }
    // An alarm beyond the table is accepted without the message that the other numbered sections
    // give.
    if (n > TELEM_NUM_ALARMS)
        return 1;
    switch (CONFIG_FindKey(TELEMALARM_KEYS, name)) {
    case ALARMKEY_SOURCE: {
        const int last = last_alarm_item();
        char str[KEY_NAME_SIZE];
        // Starts at 1 because 0 stands for no alarm. The same name can belong to different items
        // under different telemetry types, so the protocol has to be read first.
        for (int item = 1; item <= last; item++) {
            if (mapstrcasecmp(TELEMETRY_ShortName(str, sizeof str, static_cast<u8>(item)), value) == 0) {
                m->telem_alarm[n - 1] = static_cast<u8>(item);
                return 1;
            }
        }
        tfp_printf("%s: Unknown telemetry src: %s\n", ini_quote(section).text, ini_quote(value).text);
        // Refused, unlike most unknown values in this reader; the alarm keeps the item it had.
        return 0;
    }
    case ALARMKEY_ABOVE:
        // One bit per alarm: "telemalarm3" uses bit 2, with the value 4. A 0 clears the bit, so
        // the last line read decides.
        if (number(value))
            m->telem_flags = static_cast<u8>(m->telem_flags | (1u << (n - 1)));
        else
            m->telem_flags = static_cast<u8>(m->telem_flags & ~(1u << (n - 1)));
        return 1;
    case ALARMKEY_VALUE:
        m->telem_alarm_val[n - 1] = static_cast<u16>(number(value));
        return 1;
    default:
        return unknown_section(section);
    }
}

/* Keys and names it does not know are taken silently. */
int datalog_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    switch (CONFIG_FindKey(DATALOG_KEYS, name)) {
    case DLOGKEY_SWITCH:
        m->datalog.enable = get_source(section, value);
        break;
    case DLOGKEY_RATE:
        // The position of the rate's name is the value stored; an unknown name leaves the rate
        // alone.
        for (int rate = 0; rate < DATALOG_NUM_RATES; rate++)
            if (strcasecmp(DATALOG_RateString(rate), value) == 0)
                m->datalog.rate = static_cast<u8>(rate);
        break;
    case DLOGKEY_SOURCE: {
        char str[KEY_NAME_SIZE];
        for (int idx = 0; idx < DLOG_LAST; idx++) {
            if (mapstrcasecmp(DATALOG_Source(str, sizeof str, idx), value) == 0) {
                // Logged items are one bit each, eight to a byte: item 10 is bit 2 of byte 1. Bits
                // are only ever added, so each source line adds an item to those already set.
                m->datalog.source[idx / 8] = static_cast<u8>(m->datalog.source[idx / 8] | (1u << (idx % 8)));
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return 1;
}

// Here the key is itself the name of a source and the value is the safety rule for it. Auto, the
// key of entry 0, is no source name and is tested before the lookup.
int safety_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    int entry = 0;
    if (strcasecmp(name, SAFETY_AUTO_KEY) != 0) {
        const u8 src = get_source(section, name);
        /* Entry 0 is only reachable as Auto; inverted sources have no entry. */
        if (src == 0 || (src & SOURCE_INVERTED))
            return unknown_section(section);
        // The source number is used directly as the index into safety.
        entry = src;
    }
    const int safety = CONFIG_FindKey(SAFETY_NAMES, value);
    if (safety < 0)
        return unknown_section(section);
    m->safety[entry] = static_cast<u8>(safety);
    return 1;
}

int ppmin_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const char *map_key = PPMIN_KEYS[PPMKEY_MAP];
    // Tested ahead of the key list, because "map1" carries a number and would not equal the plain
    // word "map" there. A missing or out-of-range number is accepted and ignored.
    if (strncasecmp(name, map_key, strlen(map_key)) == 0) {
        const int n = atoi(name + strlen(map_key));
        if (n < 1 || n > MAX_PPM_IN_CHANNELS)
            return 1;
        const u8 src = get_source(section, value);
        // The meaning of the map depends on the mode read so far. In PPM_IN_TRAIN1 it holds a
        // channel index from 0, with -1 for an inverted source or one below the channels, so
        // FIRST_CHANNEL_SOURCE + 2 is stored as 2. In the other modes it holds the source number
        // itself.
        if ((m->num_ppmin >> PPMIN_MODE_SHIFT) == PPM_IN_TRAIN1)
            m->ppm_map[n - 1] = static_cast<s8>((src & SOURCE_INVERTED) || src < FIRST_CHANNEL_SOURCE
                                                    ? -1 : src - FIRST_CHANNEL_SOURCE);
        else
            m->ppm_map[n - 1] = static_cast<s8>(src);
        return 1;
    }
    switch (CONFIG_FindKey(PPMIN_KEYS, name)) {
    case PPMKEY_MODE: {
        // num_ppmin packs the mode above the channel count; each key replaces its own part and
        // keeps the other. An unknown mode changes nothing.
        const int mode = CONFIG_MapKey(PPMIN_MODE_NAMES, value);
        if (mode >= 0)
            m->num_ppmin = static_cast<u8>((m->num_ppmin & PPMIN_COUNT_MASK) | (mode << PPMIN_MODE_SHIFT));
        return 1;
    }
    case PPMKEY_NUM_CHANNELS: {
        int count = number(value);
        // Limited before it is merged, since a raw -1 would set the mode bits as well; negative
        // counts become 0.
        count = count < 0 ? 0 : count > MAX_PPM_IN_CHANNELS ? MAX_PPM_IN_CHANNELS : count;
        m->num_ppmin = static_cast<u8>((m->num_ppmin & ~PPMIN_COUNT_MASK) | count);
        return 1;
    }
    case PPMKEY_SWITCH:
        m->train_sw = get_source(section, value);
        return 1;
    case PPMKEY_CENTERPW:
        m->ppmin_centerpw = static_cast<u16>(number(value));
        return 1;
    case PPMKEY_DELTAPW:
        m->ppmin_deltapw = static_cast<u16>(number(value));
        return 1;
    default:
        return unknown_section(section);
    }
}

} // namespace

// The callback given to CONFIG_IniParse, with the Model to fill as user. None of the section names
// tested below begins with another, so the order of the tests is free; a new name that starts with
// an existing prefix would have to be tested before it.
int CONFIG_ParseModelSetting(void *user, const char *section, const char *name, const char *value)
{
    // Done for each setting, so that the time a long file takes does not add up against the
    // watchdog.
    CLOCK_ResetWatchdog();
    struct Model *m = static_cast<struct Model *>(user);
    // Entering any other section closes the mixer, so a mixer section without its own src cannot
    // change the previous one.
    if (ini_section_count() != open_mixer_section)
        open_mixer = NO_MIXER;

    // The section is empty until the first header, which is where the top keys stand.
    if (section[0] == '\0')
        return top_setting(m, name, value);
    if (strcasecmp(section, SECTION_RADIO) == 0)
        return radio_setting(m, name, value);
    if (strcasecmp(section, SECTION_PROTO_OPTS) == 0)
        return proto_opts_setting(m, name, value);
    if (has_prefix(section, SECTION_MIXER))
        return mixer_setting(m, section, name, value);
    if (has_prefix(section, SECTION_CHANNEL))
        return channel_setting(m, section, name, value);
    if (has_prefix(section, SECTION_VIRTCHAN))
        return virtchan_setting(m, section, name, value);
    if (has_prefix(section, SECTION_TRIM))
        return trim_setting(m, section, name, value);
    if (strcasecmp(section, SECTION_SWASH) == 0)
        return swash_setting(m, section, name, value);
    if (has_prefix(section, SECTION_TIMER))
        return timer_setting(m, section, name, value);
    if (has_prefix(section, SECTION_TELEMALARM))
        return telemalarm_setting(m, section, name, value);
    if (strcasecmp(section, SECTION_DATALOG) == 0)
        return datalog_setting(m, section, name, value);
    // Matched by prefix, but no number is read from it: all such sections fill the same table.
    if (has_prefix(section, SECTION_SAFETY))
        return safety_setting(m, section, name, value);
    if (has_prefix(section, SECTION_GUI))
        return CONFIG_ParseLayoutSetting(user, section, name, value);
    if (strcasecmp(section, SECTION_PPMIN) == 0)
        return ppmin_setting(m, section, name, value);
    return unknown_section(section);
}

// Does not clear the Model: whatever the file leaves out keeps the value m had, so the caller sets
// the defaults first. The result is that of CONFIG_IniParse.
int CONFIG_ParseModelFile(const char *filename, struct Model *m)
{
    // Forgets a mixer left open by the previous file, whose index would mean nothing in this one.
    // Its section number needs no reset, as it matters only while a mixer is open.
    open_mixer = NO_MIXER;
    auto_map = 0;
    return CONFIG_IniParse(filename, CONFIG_ParseModelSetting, m);
}

// Holds the value from the file read last, so it has to be fetched before another
// CONFIG_ParseModelFile resets it.
u8 CONFIG_GetAutoMap(void)
{
    return auto_map;
}
