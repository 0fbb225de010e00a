/* The mixer list of the current model: one channel's mixers in and out,
   compaction and dependency order, templates and limit access. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "mixer.h"
#include "protocol_queries.h"
#include "target.h"

namespace {

constexpr std::array<const char *, MIXERTEMPLATE_MAX> TEMPLATE_NAMES = {
    "None", "Simple", "Expo&DR", "Complex", "Cyclic1", "Cyclic2", "Cyclic3",
};

/* Scratch list the re-sort builds before it replaces the model's. */
Mixer sorted[NUM_MIXERS];

bool is_used(const Mixer &m)
{
    return (m.src & SOURCE_MASK) != 0;
}

u8 template_of(u8 ch)
{
    return ch < NUM_CHANNELS ? Model.templates[ch] : static_cast<u8>(MIXERTEMPLATE_NONE);
}

/* Channels with no template or a cyclic one keep no mixers. */
bool keeps_mixers(u8 ch)
{
    const u8 t = template_of(ch);
    return t != MIXERTEMPLATE_NONE && (t < MIXERTEMPLATE_CYC1 || t > MIXERTEMPLATE_CYC3);
}

/* Drops unused entries and those of channels that keep no mixers, in
   place and in order; clears the rest and returns how many remain. */
int compact_mixers(void)
{
    int max = 0;
    for (int i = 0; i < NUM_MIXERS; i++) {
        const Mixer &m = Model.mixers[i];
        if (!is_used(m) || !keeps_mixers(m.dest))
            continue;
        if (i != max)
            Model.mixers[max] = m;
        max++;
    }
    memset(&Model.mixers[max], 0, sizeof(Mixer) * (NUM_MIXERS - max));
    return max;
}

/* The channel a source or switch reads, or -1 for an input or trainer channel. */
int channel_read(u8 src)
{
    const u8 s = src & SOURCE_MASK;
    return s >= FIRST_CHANNEL_SOURCE && s <= LAST_CHANNEL_SOURCE ? s - FIRST_CHANNEL_SOURCE : -1;
}

bool depends_on_unplaced(int ch, int count, const bool *placed)
{
    for (int i = 0; i < count; i++) {
        const Mixer &m = Model.mixers[i];
        if (m.dest != ch)
            continue;
        for (const u8 s : {m.src, m.sw}) {
            const int c = channel_read(s);
            if (c >= 0 && c != ch && !placed[c])
                return true;
        }
    }
    return false;
}

/* Appends the mixers of ch to sorted from n on; returns how many. */
int append_channel(int ch, int count, int n)
{
    int added = 0;
    for (int i = 0; i < count; i++)
        if (Model.mixers[i].dest == ch)
            sorted[n + added++] = Model.mixers[i];
    return added;
}

int channel_mixer_count(int ch, int count)
{
    int n = 0;
    for (int i = 0; i < count; i++)
        if (Model.mixers[i].dest == ch)
            n++;
    return n;
}

/* Orders the first count mixers so that every channel comes after the
   channels it reads, in channel order as far as that allows. A pass that
   only marks empty channels still counts as progress: a channel reading
   an empty channel further on is placed in the next pass. */
void sort_mixers(int count)
{
    bool placed[NUM_CHANNELS] = {};
    int left = count;
    int n = 0;
    bool progress = true;
    while (left > 0 && progress) {
        progress = false;
        for (int ch = 0; ch < NUM_CHANNELS; ch++) {
            if (placed[ch])
                continue;
            if (channel_mixer_count(ch, count) == 0) {
                placed[ch] = true;
                progress = true;
                continue;
            }
            if (depends_on_unplaced(ch, count, placed))
                continue;
            const int added = append_channel(ch, count, n);
            n += added;
            left -= added;
            placed[ch] = true;
            progress = true;
        }
    }
    if (left > 0) {
        tfp_printf("Could not place all mixers!\n");
        return;
    }
    memcpy(Model.mixers, sorted, sizeof(Mixer) * count);
}

} // namespace

int MIXER_GetMixers(int ch, struct Mixer *mixers, int count)
{
    int n = 0;
    for (const Mixer &m : Model.mixers) {
        if (n >= count)
            break;
        if (is_used(m) && m.dest == ch)
            mixers[n++] = m;
    }
    return n;
}

int MIXER_SetMixers(const struct Mixer *mixers, int count)
{
    if (!mixers)
        count = 0;
    if (count > 0) {
        const u8 ch = mixers[0].dest;
        int others = 0;
        for (const Mixer &m : Model.mixers)
            if (is_used(m) && m.dest != ch)
                others++;
        if (count + others > NUM_MIXERS) {
            tfp_printf("Need %d free mixers, but only %d are available\n", count, NUM_MIXERS - others);
            return 0;
        }
        for (Mixer &m : Model.mixers)
            if (is_used(m) && m.dest == ch)
                m.src = 0;
    }
    int pos = compact_mixers();
    for (int i = 0; i < count; i++) {
        if (!is_used(mixers[i]))
            continue;
        Mixer &m = Model.mixers[pos++];
        m = mixers[i];
        /* only a complex channel may leave the trim out */
        if (template_of(m.dest) != MIXERTEMPLATE_COMPLEX)
            m.flags |= MIXER_APPLY_TRIM;
    }
    sort_mixers(pos);
    return 1;
}

enum TemplateType MIXER_GetTemplate(int ch)
{
    if (ch < 0 || ch >= NUM_CHANNELS)
        return MIXERTEMPLATE_NONE;
    return static_cast<enum TemplateType>(Model.templates[ch]);
}

void MIXER_SetTemplate(int ch, enum TemplateType value)
{
    if (ch >= 0 && ch < NUM_CHANNELS)
        Model.templates[ch] = static_cast<u8>(value);
}

const char *MIXER_TemplateName(enum TemplateType t)
{
    if (t < 0 || t >= MIXERTEMPLATE_MAX)
        return _tr("Unknown");
    return _tr(TEMPLATE_NAMES[t]);
}

void MIXER_InitMixer(struct Mixer *mixer, u8 ch)
{
    mixer->src = static_cast<u8>(ch + 1);
    mixer->dest = ch;
    mixer->sw = 0;
    mixer->scalar = 100;
    mixer->offset = 0;
    mixer->curve.type = static_cast<CurveType>(CURVE_EXPO | (mixer->curve.type & CURVE_SMOOTH));
    memset(mixer->curve.points, 0, sizeof mixer->curve.points);
}

void MIXER_GetLimit(int ch, struct Limit *limit)
{
    if (ch < 0 || ch >= NUM_OUT_CHANNELS)
        memset(limit, 0, sizeof *limit);
    else
        *limit = Model.limits[ch];
}

void MIXER_SetLimit(int ch, const struct Limit *limit)
{
    if (ch >= 0 && ch < NUM_OUT_CHANNELS)
        Model.limits[ch] = *limit;
}

/* Models are stored in the elevator-aileron-throttle-rudder-gear order;
   each of the other orders swaps two of the first channels. */
void MIXER_AdjustForProtocol(void)
{
    if (Model.protocol < 0 || Model.protocol >= PROTOCOL_COUNT)
        return;
    const ChannelOrder *order = PROTOQUERY_ChannelOrder(Model.protocol);
    if (!order || order == &EATRG)
        return;
    u8 chmap[PROTO_MAP_LEN];
    for (int i = 0; i < PROTO_MAP_LEN; i++) {
        chmap[i] = static_cast<u8>(i);
        for (int j = 0; j < PROTO_MAP_LEN; j++)
            if ((*order)[j] == EATRG[i])
                chmap[i] = static_cast<u8>(j);
    }
    for (Mixer &m : Model.mixers) {
        if (m.src == 0)
            break;
        if (m.dest < PROTO_MAP_LEN)
            m.dest = chmap[m.dest];
    }
    u8 templates[NUM_CHANNELS];
    memcpy(templates, Model.templates, sizeof templates);
    for (int j = 0; j < PROTO_MAP_LEN; j++)
        templates[j] = Model.templates[chmap[j]];
    memcpy(Model.templates, templates, sizeof templates);
    MIXER_SetMixers(nullptr, 0);
}
