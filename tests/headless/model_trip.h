/* The round trip of a model file: a model read, written and read again,
   compared field by field, leaving out what the writer does not keep. */
#ifndef VELMORA_MODEL_TRIP_H
#define VELMORA_MODEL_TRIP_H

#include <cstring>
#include <string>

#include "config/model.h"
#include "curves.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/common/_main_page.h"
#include "protocol/protocol.h"

namespace model_trip {

struct Report {
    std::string text;

    template <typename T>
    void check(const std::string &field, T a, T b)
    {
        if (a != b)
            text += field + ": " + std::to_string(+a) + " then " + std::to_string(+b) + "\n";
    }
    void check_text(const std::string &field, const char *a, const char *b, size_t len)
    {
        if (strncmp(a, b, len) != 0)
            text += field + ": \"" + std::string(a, strnlen(a, len)) + "\" then \"" + std::string(b, strnlen(b, len))
                + "\"\n";
    }
};

inline std::string at(const char *name, int i)
{
    return std::string(name) + "[" + std::to_string(i) + "]";
}

/* The options of the loaded protocol: only these are written. */
inline int option_count(void)
{
    int n = 0;
    for (const char *const *group = PROTOCOL_GetOptions(); group && *group && n < NUM_PROTO_OPTS;
         group = PROTOCOL_NextOption(group))
        n++;
    return n;
}

/* A mixer as the writer keeps it: the points past those the curve type
   uses, and the points and the smooth flag of a mixer without a curve,
   change nothing and are not written. */
inline void check_mixer(Report &r, const std::string &field, const struct Mixer &a, const struct Mixer &b)
{
    r.check(field + ".src", a.src, b.src);
    r.check(field + ".sw", a.sw, b.sw);
    r.check(field + ".scalar", a.scalar, b.scalar);
    r.check(field + ".offset", a.offset, b.offset);
    r.check(field + ".flags", a.flags, b.flags);
    const u32 type = a.curve.type & CURVE_TYPE_MASK;
    r.check(field + ".curve.type", static_cast<u32>(a.curve.type & CURVE_TYPE_MASK),
            static_cast<u32>(b.curve.type & CURVE_TYPE_MASK));
    if (type == CURVE_NONE)
        return;
    r.check(field + ".curve.smooth", static_cast<u32>(a.curve.type & CURVE_SMOOTH),
            static_cast<u32>(b.curve.type & CURVE_SMOOTH));
    struct Curve curve = a.curve;
    const int points = CURVE_NumPoints(&curve);
    for (int p = 0; p < points && p < MAX_POINTS; p++)
        r.check(at((field + ".curve.points").c_str(), p), a.curve.points[p], b.curve.points[p]);
}

/* The mixers are compared channel by channel: the writer groups them by
   channel, so only their order within a channel is kept. */
inline void check_mixers(Report &r, const struct Model &a, const struct Model &b)
{
    for (int ch = 0; ch < NUM_CHANNELS; ch++) {
        struct Mixer ma[NUM_MIXERS], mb[NUM_MIXERS];
        int na = 0, nb = 0;
        for (const struct Mixer &m : a.mixers)
            if ((m.src & SOURCE_MASK) && m.dest == ch)
                ma[na++] = m;
        for (const struct Mixer &m : b.mixers)
            if ((m.src & SOURCE_MASK) && m.dest == ch)
                mb[nb++] = m;
        const std::string field = "mixers of " + std::to_string(ch);
        r.check(field + ", count", na, nb);
        for (int i = 0; i < na && i < nb; i++)
            check_mixer(r, at(field.c_str(), i), ma[i], mb[i]);
    }
}

/* The fail-safe value counts only while its flag is set. */
inline void check_limits(Report &r, const struct Model &a, const struct Model &b)
{
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        const struct Limit &la = a.limits[ch], &lb = b.limits[ch];
        const std::string field = at("limits", ch);
        r.check(field + ".flags", la.flags, lb.flags);
        r.check(field + ".safetysw", la.safetysw, lb.safetysw);
        r.check(field + ".safetyval", la.safetyval, lb.safetyval);
        r.check(field + ".max", la.max, lb.max);
        r.check(field + ".min", la.min, lb.min);
        r.check(field + ".servoscale", la.servoscale, lb.servoscale);
        r.check(field + ".servoscale_neg", la.servoscale_neg, lb.servoscale_neg);
        if (la.flags & CH_FAILSAFE_EN)
            r.check(field + ".failsafe", la.failsafe, lb.failsafe);
        r.check(field + ".speed", la.speed, lb.speed);
        r.check(field + ".subtrim", la.subtrim, lb.subtrim);
    }
}

/* A trim without a source is unused and not written. */
inline void check_trims(Report &r, const struct Model &a, const struct Model &b)
{
    for (int i = 0; i < NUM_TRIMS; i++) {
        const struct Trim &ta = a.trims[i], &tb = b.trims[i];
        const std::string field = at("trims", i);
        r.check(field + ".src", ta.src, tb.src);
        if (!ta.src)
            continue;
        r.check(field + ".pos", ta.pos, tb.pos);
        r.check(field + ".neg", ta.neg, tb.neg);
        r.check(field + ".step", ta.step, tb.step);
        r.check(field + ".sw", ta.sw, tb.sw);
        for (int j = 0; j < 3; j++)
            r.check(at((field + ".value").c_str(), j), ta.value[j], tb.value[j]);
    }
}

/* A timer with neither a source nor a type other than stopwatch gets no
   section, so its reset source is not kept either (though it would reset
   that stopwatch when started by hand); the start value counts only for
   the count-down types, the stored value only for the permanent one. */
inline void check_timers(Report &r, const struct Model &a, const struct Model &b)
{
    for (int i = 0; i < NUM_TIMERS; i++) {
        const struct Timer &ta = a.timer[i], &tb = b.timer[i];
        const std::string field = at("timer", i);
        r.check(field + ".src", ta.src, tb.src);
        r.check(field + ".type", static_cast<int>(ta.type), static_cast<int>(tb.type));
        if (!ta.src && ta.type == TIMER_STOPWATCH)
            continue;
        r.check(field + ".resetsrc", ta.resetsrc, tb.resetsrc);
        if (ta.type == TIMER_COUNTDOWN || ta.type == TIMER_COUNTDOWN_PROP)
            r.check(field + ".timer", ta.timer, tb.timer);
        if (ta.type == TIMER_PERMANENT)
            r.check(field + ".val", ta.val, tb.val);
    }
}

/* What a trainer channel's map entry replaces: an output channel in the
   channel mode, an input in the stick mode; any other value maps nothing,
   whichever it is (a map read before the mode may hold one). */
inline int trainer_target(int mode, s8 map)
{
    if (mode == PPM_IN_TRAIN1)
        return map >= 0 && map < NUM_OUT_CHANNELS ? map : -1;
    return map >= 1 && map <= NUM_INPUTS ? map : -1;
}

/* The trainer's settings count only while it is on, the switch and the
   map only in the modes that map channels or sticks. */
inline void check_trainer(Report &r, const struct Model &a, const struct Model &b)
{
    const int mode = a.num_ppmin >> PPMIN_MODE_SHIFT;
    r.check("ppm-in mode", mode, b.num_ppmin >> PPMIN_MODE_SHIFT);
    if (mode == PPM_IN_OFF)
        return;
    r.check("num_ppmin", a.num_ppmin, b.num_ppmin);
    r.check("ppmin_centerpw", a.ppmin_centerpw, b.ppmin_centerpw);
    r.check("ppmin_deltapw", a.ppmin_deltapw, b.ppmin_deltapw);
    if (mode != PPM_IN_TRAIN1 && mode != PPM_IN_TRAIN2)
        return;
    r.check("train_sw", a.train_sw, b.train_sw);
    for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
        r.check(at("ppm_map target", i), trainer_target(mode, a.ppm_map[i]), trainer_target(mode, b.ppm_map[i]));
}

/* The swash plate's inversions and mixes count only with a swash type. */
inline void check_swash(Report &r, const struct Model &a, const struct Model &b)
{
    r.check("swash_type", static_cast<int>(a.swash_type), static_cast<int>(b.swash_type));
    if (a.swash_type == SWASH_TYPE_NONE)
        return;
    r.check("swash_invert", a.swash_invert, b.swash_invert);
    for (int i = 0; i < 3; i++)
        r.check(at("swashmix", i), a.swashmix[i], b.swashmix[i]);
}

/* An alarm's threshold and direction count only while it watches a value. */
inline void check_alarms(Report &r, const struct Model &a, const struct Model &b)
{
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        r.check(at("telem_alarm", i), a.telem_alarm[i], b.telem_alarm[i]);
        if (!a.telem_alarm[i])
            continue;
        r.check(at("telem_alarm_val", i), a.telem_alarm_val[i], b.telem_alarm_val[i]);
        r.check(at("telem_flags bit", i), (a.telem_flags >> i) & 1, (b.telem_flags >> i) & 1);
    }
}

/* The layout ends at its first free element. Only a toggle uses the extra
   bytes, and its third icon only with a switch of three positions. */
inline void check_layout(Report &r, const struct Model &a, const struct Model &b)
{
    for (int i = 0; i < NUM_ELEMS; i++) {
        const struct elem &ea = a.pagecfg2.elem[i], &eb = b.pagecfg2.elem[i];
        const std::string field = at("elem", i);
        r.check(field + ".used", ELEM_USED(&ea), ELEM_USED(&eb));
        if (!ELEM_USED(&ea) || !ELEM_USED(&eb))
            break;
        r.check(field + ".x", ELEM_X(&ea), ELEM_X(&eb));
        r.check(field + ".y", ELEM_Y(&ea), ELEM_Y(&eb));
        r.check(field + ".type", ELEM_TYPE(&ea), ELEM_TYPE(&eb));
        r.check(field + ".blob[2] high bits", ea.blob[2] & 0xC0, eb.blob[2] & 0xC0);
        r.check(field + ".src", ea.src, eb.src);
        if (ELEM_TYPE(&ea) != ELEM_TOGGLE)
            continue;
        const int icons = INPUT_NumSwitchPos(ea.src) == 2 ? 2 : 3;
        for (int j = 0; j < icons; j++)
            r.check(at((field + ".extra").c_str(), j), ea.extra[j], eb.extra[j]);
    }
    for (int i = 0; i < NUM_QUICKPAGES; i++)
        r.check(at("quickpage", i), a.pagecfg2.quickpage[i], b.pagecfg2.quickpage[i]);
}

} // namespace model_trip

/* The fields in which the model read again differs from the one read
   first, one line each; empty when it is the same model. Left out: the
   options past those of the loaded protocol, the order of the mixers
   across channels, and the unused values named at each group above. */
inline std::string MODELTEST_TripDifferences(const struct Model &a, const struct Model &b)
{
    using namespace model_trip;
    Report r;
    r.check_text("name", a.name, b.name, sizeof a.name);
    r.check_text("icon", a.icon, b.icon, sizeof a.icon);
    r.check("type", static_cast<int>(a.type), static_cast<int>(b.type));
    r.check("protocol", static_cast<int>(a.protocol), static_cast<int>(b.protocol));
    const int options = option_count();
    for (int i = 0; i < options; i++)
        r.check(at("proto_opts", i), a.proto_opts[i], b.proto_opts[i]);
    r.check("num_channels", a.num_channels, b.num_channels);
    check_trainer(r, a, b);
    r.check("fixed_id", a.fixed_id, b.fixed_id);
    r.check("tx_power", static_cast<int>(a.tx_power), static_cast<int>(b.tx_power));
    check_swash(r, a, b);
    check_trims(r, a, b);
    check_mixers(r, a, b);
    check_limits(r, a, b);
    for (int v = 0; v < NUM_VIRT_CHANNELS; v++)
        r.check_text(at("virtname", v), a.virtname[v], b.virtname[v], VIRT_NAME_LEN);
    check_timers(r, a, b);
    for (int ch = 0; ch < NUM_CHANNELS; ch++)
        r.check(at("templates", ch), a.templates[ch], b.templates[ch]);
    check_layout(r, a, b);
    for (int i = 0; i <= NUM_SOURCES; i++)
        r.check(at("safety", i), a.safety[i], b.safety[i]);
    check_alarms(r, a, b);
    r.check("mixer_mode", static_cast<int>(a.mixer_mode), static_cast<int>(b.mixer_mode));
    r.check("permanent_timer", a.permanent_timer, b.permanent_timer);
    r.check("datalog.enable", a.datalog.enable, b.datalog.enable);
    r.check("datalog.rate", a.datalog.rate, b.datalog.rate);
    for (size_t i = 0; i < sizeof a.datalog.source; i++)
        r.check(at("datalog.source", static_cast<int>(i)), a.datalog.source[i], b.datalog.source[i]);
    return r.text;
}

/* Reads model num, writes it and reads it again: the differences, as above.
   The options are held as the protocol shows them when asked, as the
   writer asks: a protocol may fill in its defaults then (the PPM output
   does for a model whose options are unset). */
inline std::string MODELTEST_RoundTrip(u8 num)
{
    static struct Model first;
    CONFIG_ReadModel(num);
    PROTOCOL_GetOptions();
    first = Model;
    if (!CONFIG_WriteModel(num))
        return "the model could not be written\n";
    CONFIG_ReadModel(num);
    return MODELTEST_TripDifferences(first, Model);
}

#endif
