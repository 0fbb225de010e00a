/* Writing the current model to its file: every section in the order the
   reader depends on, each key only where it differs from its default. */
#include <cstdio>
#include <cstring>

#include "config/layout.h"
#include "config/curve_points.h"
#include "config/datalog_names.h"
#include "config/limit_default.h"
#include "config/mixer_names.h"
#include "config/model.h"
#include "config/model_hooks.h"
#include "config/model_keys.h"
#include "config/save.h"
#include "config/sources.h"
#include "config/telem_names.h"
#include "config/timer_types.h"
#include "inputs.h"
#include "protocol/interface.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr int NUM_STICKS = 4;
/* Bar sources 1-22 are the channels, source numbers 21-42. */
constexpr u8 BAR_SOURCE_OFFSET = NUM_INPUTS;

/* A stream and whether every write into it so far succeeded. */
struct Out {
    FILE *fh;
    // Only ever goes from true to false, so a single check at the end covers every put.
    bool ok;
};

// Formats one piece of text into the stream and records a failure in out.ok instead of returning
// it. Later calls still try to write; write_model reports the outcome.
template <typename... Args>
void put(Out &out, const char *fmt, Args... args)
{
    int written;
    // Text without arguments goes through "%s", so a percent sign in it is not taken for a format.
    if constexpr (sizeof...(Args) == 0)
        written = tfp_fprintf(out.fh, "%s", fmt);
    else
        written = tfp_fprintf(out.fh, fmt, args...);
    if (written < 0)
        out.ok = false;
}

void section(Out &out, const char *name)
{
    put(out, "[%s]\n", name);
}

// Callers pass n counted from 1, while the arrays they walk count from 0.
void numbered_section(Out &out, const char *name, int n)
{
    put(out, "[%s%d]\n", name, n);
}

void blank(Out &out)
{
    put(out, "\n");
}

/* The untranslated name of a source (inverted ones with "!"). An inverted
   none, which is named "None" like none itself, is written "!None" so that
   it reads back as it was: as a timer's source, for one, it runs the timer. */
const char *source(char *str, u8 src)
{
    if (src == SOURCE_INVERTED)
        return "!None";
    // The buffer must hold KEY_NAME_SIZE characters. Callers reuse one buffer for name after name,
    // so each name has to be written out before the next call.
    return INPUT_SourceNameReal(str, KEY_NAME_SIZE, src);
}

/* A keyword of a table, or the first one when the value lies outside it. */
template <std::size_t N>
const char *word(const std::array<const char *, N> &words, unsigned idx)
{
    // A negative value turned unsigned is very large and so also gets the first word.
    return words[idx < N ? idx : 0];
}

// These keys have no section header of their own, so they have to come before the first section of
// the file.
void write_top(Out &out, const struct Model *m)
{
    put(out, "%s=%s\n", TOP_KEYS[TOPKEY_NAME], m->name);
    if (m->permanent_timer)
        put(out, "%s=%d\n", TOP_KEYS[TOPKEY_PERMANENT_TIMER], static_cast<s32>(m->permanent_timer));
    put(out, "%s=%s\n", TOP_KEYS[TOPKEY_MIXERMODE], STDMIXER_ModeName(m->mixer_mode));
    // The icon is held with its folder in front; only the part after the first ICON_DIR_LEN
    // characters is written.
    if (m->icon[0])
        put(out, "%s=%s\n", TOP_KEYS[TOPKEY_ICON], m->icon + ICON_DIR_LEN);
    if (m->type != MODELTYPE_HELI)
        put(out, "%s=%s\n", TOP_KEYS[TOPKEY_TYPE], word(MODEL_TYPE_NAMES, m->type));
}

void write_radio(Out &out, const struct Model *m)
{
    section(out, SECTION_RADIO);
    put(out, "%s=%s\n", RADIO_KEYS[RADIOKEY_PROTOCOL], CONFIG_ProtocolName(m->protocol));
    put(out, "%s=%d\n", RADIO_KEYS[RADIOKEY_NUM_CHANNELS], m->num_channels);
    if (m->fixed_id)
        put(out, "%s=%d\n", RADIO_KEYS[RADIOKEY_FIXED_ID], static_cast<s32>(m->fixed_id));
    put(out, "%s=%s\n", RADIO_KEYS[RADIOKEY_TX_POWER], word(RADIO_TX_POWER_VAL, m->tx_power));
    blank(out);
}

/* The options of the loaded protocol by its options table; none without. */
void write_proto_opts(Out &out, const struct Model *m)
{
    // Each group is a list ended by a null pointer: the option's key, then the words for values 0,
    // 1, 2 and so on. A null group or one with a null key ends the table.
    const char *const *group = CONFIG_ProtocolOptions();
    if (!group || !*group)
        return;
    section(out, SECTION_PROTO_OPTS);
    // The position of a group in the table is its index in proto_opts, so numeric options count
    // too.
    for (int idx = 0; group && *group && idx < NUM_PROTO_OPTS; group = CONFIG_NextProtocolOption(group), idx++) {
        const s16 value = m->proto_opts[idx];
        if (CONFIG_ProtocolOptionIsNumeric(group)) {
            put(out, "%s=%d\n", group[0], value);
            continue;
        }
        // Counts the words after the key. With a key and the words "On" and "Off", entries is 2:
        // value 1 picks group[2], "Off", while value 5 or -1 falls back to group[1], "On".
        int entries = 0;
        while (group[entries + 1])
            entries++;
        put(out, "%s=%s\n", group[0], group[value >= 0 && value < entries ? value + 1 : 1]);
    }
    blank(out);
}

/* Every used mixer with this destination, in list order; true if any. */
bool write_mixer(Out &out, const struct Model *m, u8 channel)
{
    char str[KEY_NAME_SIZE];
    bool wrote = false;
    for (const struct Mixer &mix : m->mixers) {
        // The mask drops the inverted bit, so a mixer whose source is an inverted none (0x80)
        // counts as unused as well.
        if (!(mix.src & SOURCE_MASK) || mix.dest != channel)
            continue;
        wrote = true;
        section(out, SECTION_MIXER);
        put(out, "%s=%s\n", MIXER_KEYS[MIXKEY_SRC], source(str, mix.src));
        // dest counts from 0 over output and then virtual channels: 0 becomes source 21, the first
        // output channel, and 12 becomes source 33, the first virtual one.
        put(out, "%s=%s\n", MIXER_KEYS[MIXKEY_DEST], source(str, static_cast<u8>(mix.dest + FIRST_CHANNEL_SOURCE)));
        if (mix.sw)
            put(out, "%s=%s\n", MIXER_KEYS[MIXKEY_SWITCH], source(str, mix.sw));
        if (mix.scalar != 100)
            put(out, "%s=%d\n", MIXER_KEYS[MIXKEY_SCALAR], mix.scalar);
        if (mix.offset)
            put(out, "%s=%d\n", MIXER_KEYS[MIXKEY_OFFSET], mix.offset);
        // Trim is applied by default, so the key appears only to switch it off.
        if (!(mix.flags & MIXER_APPLY_TRIM))
            put(out, "%s=%d\n", MIXER_KEYS[MIXKEY_USETRIM], 0);
        const unsigned mux = mix.flags & MIXER_MUX_MASK;
        if (mux != MUX_REPLACE)
            put(out, "%s=%s\n", MIXER_KEYS[MIXKEY_MUXTYPE], word(MUX_TYPE_NAMES, mux));
        // The type field also carries the CURVE_SMOOTH bit, which has to be masked off before the
        // value can serve as an index.
        const unsigned type = mix.curve.type & CURVE_TYPE_MASK;
        // Without a curve there are no points and no smoothing to write, and the loop goes on to
        // the next mixer.
        if (type == CURVE_NONE)
            continue;
        put(out, "%s=%s\n", MIXER_KEYS[MIXKEY_CURVETYPE], word(CURVE_TYPE_NAMES, type));
        // CURVE_NumPoints gets a copy, so the mixer in the const model stays out of its reach.
        struct Curve curve = mix.curve;
        const int points = CURVE_NumPoints(&curve);
        if (points > 0) {
            put(out, "%s=", MIXER_KEYS[MIXKEY_POINTS]);
            // The comma goes before every point but the first, giving "0,50,100" with none at the
            // end. MAX_POINTS keeps the index inside the array whatever the curve reports.
            for (int i = 0; i < points && i < MAX_POINTS; i++)
                put(out, i ? ",%d" : "%d", mix.curve.points[i]);
            put(out, "\n");
        }
        if (mix.curve.type & CURVE_SMOOTH)
            put(out, "%s=%d\n", MIXER_KEYS[MIXKEY_SMOOTH], 1);
    }
    return wrote;
}

/* A limit as a cleared model has it. */
struct Limit default_limit(void)
{
    // Zeroed first, so that a field MIXER_SetDefaultLimit does not set still has a definite value
    // to compare.
    struct Limit l = {};
    MIXER_SetDefaultLimit(&l);
    return l;
}

/* The fail-safe value counts only with its flag, which flags compares. */
bool limit_is_default(const struct Limit &l, const struct Limit &d)
{
    // A field added to Limit has to be compared here too; otherwise a channel that differs only in
    // that field gets no section and the setting is not saved.
    return l.flags == d.flags && l.safetysw == d.safetysw && l.safetyval == d.safetyval && l.max == d.max
        && l.min == d.min && l.servoscale == d.servoscale && l.servoscale_neg == d.servoscale_neg
        && l.speed == d.speed && l.subtrim == d.subtrim;
}

// Writes the channel's section, if it needs one, followed by the mixers that feed it.
void write_channel(Out &out, const struct Model *m, int ch)
{
    const struct Limit &l = m->limits[ch];
    const u8 tmpl = m->templates[ch];
    const struct Limit d = default_limit();
    // A channel with default limits and no template gets no header, but its mixers must still be
    // written. The blank line follows only if there were any.
    if (limit_is_default(l, d) && tmpl == MIXERTEMPLATE_NONE) {
        if (write_mixer(out, m, static_cast<u8>(ch)))
            blank(out);
        return;
    }
    char str[KEY_NAME_SIZE];
    numbered_section(out, SECTION_CHANNEL, ch + 1);
    if (l.flags & CH_REVERSE)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_REVERSE], 1);
    if (l.safetysw)
        put(out, "%s=%s\n", CHANNEL_KEYS[CHANKEY_SAFETYSW], source(str, l.safetysw));
    // The flag decides, not the value, because 0 is a valid fail-safe position and has to be
    // written as well.
    if (l.flags & CH_FAILSAFE_EN)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_FAILSAFE], l.failsafe);
    if (l.safetyval)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_SAFETYVAL], l.safetyval);
    if (l.max != d.max)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_MAX], l.max);
    // The lower limit is written with its sign turned: a stored 150 appears as -150.
    if (l.min != d.min)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_MIN], -static_cast<int>(l.min));
    if (l.speed)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_SPEED], l.speed);
    if (l.subtrim)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_SUBTRIM], l.subtrim);
    if (l.servoscale != d.servoscale)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_SCALAR], l.servoscale);
    if (l.servoscale_neg != d.servoscale_neg)
        put(out, "%s=%d\n", CHANNEL_KEYS[CHANKEY_SCALAR_NEG], l.servoscale_neg);
    if (tmpl != MIXERTEMPLATE_NONE)
        put(out, "%s=%s\n", CHANNEL_KEYS[CHANKEY_TEMPLATE], word(TEMPLATE_NAMES, tmpl));
    write_mixer(out, m, static_cast<u8>(ch));
    blank(out);
}

void write_virtchan(Out &out, const struct Model *m, int v)
{
    // Templates of virtual channels follow those of the 12 output channels, so virtual channel 1
    // has index 12. The same sum gives the mixer destination below.
    const u8 tmpl = m->templates[NUM_OUT_CHANNELS + v];
    if (tmpl != MIXERTEMPLATE_NONE || m->virtname[v][0]) {
        numbered_section(out, SECTION_VIRTCHAN, v + 1);
        if (m->virtname[v][0]) {
            // The stored name may fill all VIRT_NAME_LEN bytes without a terminator. The extra
            // zero byte of this buffer ends it before it is printed.
            char name[VIRT_NAME_LEN + 1] = {};
            memcpy(name, m->virtname[v], VIRT_NAME_LEN);
            put(out, "%s=%s\n", VIRTCHAN_KEYS[VCHANKEY_NAME], name);
        }
        if (tmpl != MIXERTEMPLATE_NONE)
            put(out, "%s=%s\n", VIRTCHAN_KEYS[VCHANKEY_TEMPLATE], word(TEMPLATE_NAMES, tmpl));
    }
    // The mixers do not depend on the section above: a virtual channel with neither name nor
    // template still has its mixers written.
    if (write_mixer(out, m, static_cast<u8>(NUM_OUT_CHANNELS + v)))
        blank(out);
}

void write_ppmin(Out &out, const struct Model *m)
{
    // num_ppmin packs two values: the mode in the bits from PPMIN_MODE_SHIFT up, and the channel
    // count under PPMIN_COUNT_MASK.
    const int mode = m->num_ppmin >> PPMIN_MODE_SHIFT;
    if (mode == PPM_IN_OFF)
        return;
    char str[KEY_NAME_SIZE];
    section(out, SECTION_PPMIN);
    put(out, "%s=%s\n", PPMIN_KEYS[PPMKEY_MODE], word(PPMIN_MODE_NAMES, static_cast<unsigned>(mode)));
    put(out, "%s=%d\n", PPMIN_KEYS[PPMKEY_NUM_CHANNELS], m->num_ppmin & PPMIN_COUNT_MASK);
    // Only the two trainer modes have a switch and a channel map; in other modes these fields are
    // left out.
    const bool mapped = mode == PPM_IN_TRAIN1 || mode == PPM_IN_TRAIN2;
    if (mapped)
        put(out, "%s=%s\n", PPMIN_KEYS[PPMKEY_SWITCH], source(str, m->train_sw));
    put(out, "%s=%d\n", PPMIN_KEYS[PPMKEY_CENTERPW], m->ppmin_centerpw);
    put(out, "%s=%d\n", PPMIN_KEYS[PPMKEY_DELTAPW], m->ppmin_deltapw);
    if (mapped) {
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++) {
            const s8 map = m->ppm_map[i];
            // -1 marks a trainer input that is mapped to nothing. 0 cannot do so, since in
            // PPM_IN_TRAIN1 it stands for the first channel.
            if (map == -1)
                continue;
            // The meaning of a map entry depends on the mode: PPM_IN_TRAIN1 holds a channel
            // counted from 0, PPM_IN_TRAIN2 a source number. An entry of 2 is thus source 23 in
            // the first and source 2 in the second.
            const u8 src = mode == PPM_IN_TRAIN1 ? static_cast<u8>(map + FIRST_CHANNEL_SOURCE) : static_cast<u8>(map);
            put(out, "%s%d=%s\n", PPMIN_KEYS[PPMKEY_MAP], i + 1, source(str, src));
        }
    }
    blank(out);
}

void write_trims(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    for (int i = 0; i < NUM_TRIMS; i++) {
        const struct Trim &t = m->trims[i];
        if (!t.src)
            continue;
        numbered_section(out, SECTION_TRIM, i + 1);
        // Sources 1 to 4 are written by their stick names, which get_source turns back into the
        // same numbers. Other sources, inverted sticks among them, go through source().
        put(out, "%s=%s\n", TRIM_KEYS[TRIMKEY_SRC],
            t.src >= 1 && t.src <= NUM_STICKS ? tx_stick_names[t.src - 1] : source(str, t.src));
        put(out, "%s=%s\n", TRIM_KEYS[TRIMKEY_POS], INPUT_ButtonName(t.pos));
        put(out, "%s=%s\n", TRIM_KEYS[TRIMKEY_NEG], INPUT_ButtonName(t.neg));
        if (t.sw)
            put(out, "%s=%s\n", TRIM_KEYS[TRIMKEY_SWITCH], INPUT_SourceNameAbbrevSwitchReal(str, sizeof str, t.sw));
        // A step of 1 is the default and is left out.
        if (t.step != 1)
            put(out, "%s=%d\n", TRIM_KEYS[TRIMKEY_STEP], t.step);
        // The three values share one key, so one that is not 0 brings out all of them, as in
        // "0,5,0".
        if (t.value[0] || t.value[1] || t.value[2])
            put(out, "%s=%d,%d,%d\n", TRIM_KEYS[TRIMKEY_VALUE], t.value[0], t.value[1], t.value[2]);
    }
}

void write_swash(Out &out, const struct Model *m)
{
    // Without a swash type, inversions and mix values are not written either.
    if (m->swash_type == SWASH_TYPE_NONE)
        return;
    section(out, SECTION_SWASH);
    put(out, "%s=%s\n", SWASH_KEYS[SWASHKEY_TYPE], MIXER_SwashType(m->swash_type));
    // Relies on the three inversion keys standing in a row from SWASHKEY_ELE_INV, in the order of
    // SWASH_INVERT_BITS. The mix keys below likewise follow the order of swashmix from
    // SWASHKEY_AIL_MIX.
    for (int i = 0; i < 3; i++)
        if (m->swash_invert & SWASH_INVERT_BITS[i])
            put(out, "%s=%d\n", SWASH_KEYS[SWASHKEY_ELE_INV + i], 1);
    for (int i = 0; i < 3; i++)
        if (m->swashmix[i] != DEFAULT_SWASHMIX)
            put(out, "%s=%d\n", SWASH_KEYS[SWASHKEY_AIL_MIX + i], m->swashmix[i]);
}

void write_timers(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    for (int i = 0; i < NUM_TIMERS; i++) {
        const struct Timer &t = m->timer[i];
        // A stopwatch without a source is taken as an unused timer. An inverted none is 0x80 and
        // not 0, so a timer running on it is kept.
        if (!t.src && t.type == TIMER_STOPWATCH)
            continue;
        numbered_section(out, SECTION_TIMER, i + 1);
        if (t.type != TIMER_STOPWATCH)
            put(out, "%s=%s\n", TIMER_KEYS[TIMERKEY_TYPE], word(timer_type_names, t.type));
        if (t.src)
            put(out, "%s=%s\n", TIMER_KEYS[TIMERKEY_SRC], source(str, t.src));
        if (t.resetsrc)
            put(out, "%s=%s\n", TIMER_KEYS[TIMERKEY_RESETSRC], source(str, t.resetsrc));
        // The start time belongs to the two countdown types; other types leave it out even if the
        // field still holds a number.
        if ((t.type == TIMER_COUNTDOWN || t.type == TIMER_COUNTDOWN_PROP) && t.timer)
            put(out, "%s=%d\n", TIMER_KEYS[TIMERKEY_TIME], t.timer);
        // Only a permanent timer carries its count over in the file.
        if (t.type == TIMER_PERMANENT && t.val)
            put(out, "%s=%d\n", TIMER_KEYS[TIMERKEY_VAL], static_cast<s32>(t.val));
    }
}

void write_alarms(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        if (!m->telem_alarm[i])
            continue;
        numbered_section(out, SECTION_TELEMALARM, i + 1);
        // The short name depends on the telemetry type in force: item 1 is "Volt1" for one type
        // and "FadesA" for the DSM type. That type must therefore fit the model when it is saved.
        put(out, "%s=%s\n", TELEMALARM_KEYS[ALARMKEY_SOURCE], TELEMETRY_ShortName(str, sizeof str, m->telem_alarm[i]));
        // Bit i belongs to alarm i: a telem_flags of 4 sets the key for the third alarm only.
        // Without the bit no key is written.
        if (m->telem_flags & (1u << i))
            put(out, "%s=%d\n", TELEMALARM_KEYS[ALARMKEY_ABOVE], 1);
        put(out, "%s=%d\n", TELEMALARM_KEYS[ALARMKEY_VALUE], m->telem_alarm_val[i]);
    }
}

// Unlike most sections this one is written even when nothing is set, with "None" as the switch.
void write_datalog(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    section(out, SECTION_DATALOG);
    put(out, "%s=%s\n", DATALOG_KEYS[DLOGKEY_SWITCH], source(str, m->datalog.enable));
    // A rate outside the table is written as rate 0, so DATALOG_RateString never gets an index
    // beyond it.
    put(out, "%s=%s\n", DATALOG_KEYS[DLOGKEY_RATE],
        DATALOG_RateString(m->datalog.rate < DATALOG_NUM_RATES ? m->datalog.rate : 0));
    for (int idx = 0; idx < DLOG_LAST; idx++)
        if (m->datalog.source[idx / 8] & (1u << (idx % 8)))
            put(out, "%s=%s\n", DATALOG_KEYS[DLOGKEY_SOURCE], DATALOG_Source(str, sizeof str, idx));
}

void write_safety(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    section(out, SECTION_SAFETY);
    // The table is indexed by source number, with NUM_SOURCES itself included. Entry 0 is no real
    // source and is written under SAFETY_AUTO_KEY.
    for (int i = 0; i <= NUM_SOURCES; i++) {
        if (!m->safety[i])
            continue;
        put(out, "%s=%s\n", i ? source(str, static_cast<u8>(i)) : SAFETY_AUTO_KEY, word(SAFETY_NAMES, m->safety[i]));
    }
}

void write_layout(Out &out, const struct Model *m)
{
    char str[KEY_NAME_SIZE];
    const struct LayoutNames *names = CONFIG_LayoutNames();
    section(out, SECTION_GUI_128X64);
    for (const struct elem &e : m->pagecfg2.elem) {
        // The first unused element ends the list, so used ones must stand together at the front;
        // one after a gap would not be written.
        if (!ELEM_USED(&e))
            break;
        const int type = ELEM_TYPE(&e);
        const char *name = names->elem_name(type);
        const int x = ELEM_X(&e);
        const int y = ELEM_Y(&e);
        switch (type) {
        case ELEM_SMALLBOX:
        case ELEM_BIGBOX:
            put(out, "%s=%d,%d,%s\n", name, x, y, names->box_source(str, sizeof str, e.src));
            break;
        case ELEM_TOGGLE:
            // The third icon is written as 0 for a switch with two positions, which has no use for
            // it, whatever extra[2] holds.
            put(out, "%s=%d,%d,%d,%d,%d,%s\n", name, x, y, e.extra[0], e.extra[1],
                INPUT_NumSwitchPos(e.src) == 2 ? 0 : e.extra[2],
                INPUT_SourceNameAbbrevSwitchReal(str, sizeof str, e.src));
            break;
        case ELEM_BAR:
            // A bar holds its channel counted from 1, so 1 becomes source 21, the first output
            // channel.
            put(out, "%s=%d,%d,%s\n", name, x, y, source(str, static_cast<u8>(e.src + BAR_SOURCE_OFFSET)));
            break;
        case ELEM_VTRIM:
        case ELEM_HTRIM:
            // Trim elements are written with their bare number, not with a source name.
            put(out, "%s=%d,%d,%d\n", name, x, y, e.src);
            break;
        default:
            put(out, "%s=%d,%d\n", name, x, y);
            break;
        }
    }
    // Page 0 means that the slot is empty. The key carries the slot number from 1, so gaps between
    // slots survive.
    for (int i = 0; i < NUM_QUICKPAGES; i++)
        if (m->pagecfg2.quickpage[i])
            put(out, "%s%d=%s\n", QUICKPAGE_KEY, i + 1, names->page_name(m->pagecfg2.quickpage[i]));
}

// Has the form of a file_writer, so CONFIG_SaveFile can call it with the open stream and the model
// as data, while translation is off.
bool write_model(FILE *fh, void *data)
{
    const struct Model *m = static_cast<const struct Model *>(data);
    Out out = {fh, true};
    write_top(out, m);
    write_radio(out, m);
    write_proto_opts(out, m);
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++)
        write_channel(out, m, ch);
    for (int v = 0; v < NUM_VIRT_CHANNELS; v++)
        write_virtchan(out, m, v);
    write_ppmin(out, m);
    write_trims(out, m);
    write_swash(out, m);
    write_timers(out, m);
    write_alarms(out, m);
    write_datalog(out, m);
    write_safety(out, m);
    write_layout(out, m);
    // out.ok covers the calls that reported an error, ferror one that only the stream has noted.
    // False makes CONFIG_SaveFile drop the temporary file.
    return out.ok && !ferror(fh);
}

} // namespace

/* The file is replaced only once the new text is on disk: a failed write
   leaves the old file as it was. */
u8 CONFIG_WriteModel(u8 model_num)
{
    char file[MODEL_FILE_LEN];
    get_model_file(file, sizeof file, model_num);
    // What is saved is the global Model as it stands now; model_num only chooses the file.
    const int result = CONFIG_SaveFile(file, write_model, &Model);
    if (result == SAVE_NOT_OPENED) {
        tfp_printf("Couldn't open file: %s\n", file);
        return 0;
    }
    // This also covers a rename that worked but whose folder sync failed: the new text is then
    // already in place, yet may not last, so the caller still gets 0.
    if (result != SAVE_OK) {
        tfp_printf("Couldn't write file: %s\n", file);
        return 0;
    }
    return 1;
}
