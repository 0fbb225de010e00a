/* The standard mixer mode: the channel roles of a traditional helicopter
   model, its preset and protocol ordering, its shape check and switches. */
#include "mixer_standard.h"

#include <array>

#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "mixer.h"
#include "protocol_queries.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"
#include "timer.h"

struct MappedSimpleChannels mapped_std_channels;

namespace {

/* Channel indexes of the fixed roles. */
constexpr u8 CH_RUDDER = 3;                          /* channel 4 */
constexpr u8 CH_AILERON = NUM_OUT_CHANNELS + 0;      /* virtual channel 1 */
constexpr u8 CH_ELEVATOR = NUM_OUT_CHANNELS + 1;     /* virtual channel 2 */
constexpr u8 CH_PITCH = NUM_OUT_CHANNELS + 2;        /* virtual channel 3 */
constexpr u8 CH_FORBIDDEN = NUM_CHANNELS - 1;        /* virtual channel 10 stays free */
constexpr int ORDERED_CHANNELS = 3;                  /* the protocol order's channels that move */

/* The switches of a new standard model, indexed by FunctionSwitch. */
constexpr std::array<u8, SWITCHFUNC_LAST> PRESET_SWITCHES = {
    INP_FMOD0,    /* flight mode */
    INP_GEAR0,    /* throttle hold */
    INP_MIX0,     /* gyro sense */
    INP_AIL_DR0,  /* aileron dual rate */
    INP_ELE_DR0,  /* elevator dual rate */
    INP_FMOD0,    /* rudder dual rate */
};

/* A channel's mixers: up to 3 flight modes or rates and a hold mixer. */
constexpr int MAX_STD_MIXERS = 4;

/* Shape of a standard model: mixer counts by role. */
constexpr int THROTTLE_MIXERS = 3;
constexpr int MIN_PITCH_MIXERS = 3;
constexpr int MAX_PITCH_MIXERS = 4;
constexpr int MIN_GYRO_MIXERS = 3;
constexpr int CYCLIC_CHANNELS = 3;

bool is_used(const Mixer &m)
{
    return (m.src & SOURCE_MASK) != 0;
}

bool is_replacing(const Mixer &m)
{
    return (m.flags & MIXER_MUX_MASK) == MUX_REPLACE;
}

/* A position of a switch, not inverted: the only switch bytes taken from a file. */
bool is_switch_position(u8 sw)
{
    return INPUT_SwitchPos(sw) >= 0;
}

/* The number of positions of the switch src belongs to; 1 for none. */
int switch_positions(int first)
{
    const int n = INPUT_NumSwitchPos(static_cast<u8>(first));
    return n > 0 ? n : 1;
}

/* The fixed roles and the preset switches; the throttle goes where the
   protocol's order puts the throttle input. */
void assign_roles(void)
{
    mapped_std_channels.pitch = CH_PITCH;
    mapped_std_channels.rudd = CH_RUDDER;
    mapped_std_channels.gear = GYROOUTPUT_GEAR;
    mapped_std_channels.aux2 = GYROOUTPUT_AUX2;
    for (int i = 0; i < SWITCHFUNC_LAST; i++)
        mapped_std_channels.switches[i] = PRESET_SWITCHES[i];
    const ChannelOrder &map = STDMIXER_ChannelOrder();
    for (u8 ch = 0; ch < ORDERED_CHANNELS; ch++) {
        if (map[ch] == INP_THROTTLE) {
            mapped_std_channels.throttle = ch;
            break;
        }
    }
    mapped_std_channels.aile = CH_AILERON;
    mapped_std_channels.elev = CH_ELEVATOR;
}

/* Writes one function's switch into the mixers of dest: the first mixer
   without a switch, one mixer per further position of the switch (made
   as copies of the one before when missing), and a hold mixer, when
   thold_sw is set and the channel has one, kept last on !thold_sw. */
void save_switch(u8 dest, int switch_type, u8 thold_sw)
{
    const int sw = INPUT_GetFirstSwitch(mapped_std_channels.switches[switch_type]);
    std::array<Mixer, MAX_STD_MIXERS> mixers{};
    int count = MIXER_GetMixers(dest, mixers.data(), MAX_STD_MIXERS);
    if (count == 0)
        return;
    Mixer hold{};
    bool has_hold = false;
    if (thold_sw && count > 2) {
        const Mixer &last = mixers[count - 1];
        if ((last.sw & SOURCE_INVERTED) || INPUT_GetFirstSwitch(last.sw) != INPUT_GetFirstSwitch(mixers[1].sw)) {
            hold = last;
            has_hold = true;
            count--;
        }
    }
    int positions = switch_positions(sw);
    const int room = MAX_STD_MIXERS - (has_hold ? 1 : 0);
    if (positions > room)
        positions = room;
    mixers[0].sw = 0;
    for (int i = 1; i < positions; i++) {
        if (i >= count)
            mixers[i] = mixers[i - 1];
        mixers[i].sw = static_cast<u8>(sw + i);
    }
    int n = positions;
    if (has_hold) {
        hold.sw = static_cast<u8>(thold_sw | SOURCE_INVERTED);
        mixers[n++] = hold;
    }
    MIXER_SetMixers(mixers.data(), n);
}

} // namespace

void STDMIXER_Preset(void)
{
    if (Model.mixer_mode == MIXER_ADVANCED)
        return;
    assign_roles();
    STDMIXER_InitSwitches();
    STDMIXER_SaveSwitches();
}

void STDMIXER_SetChannelOrderByProtocol(void)
{
    CLOCK_ResetWatchdog();
    const ChannelOrder &map = STDMIXER_ChannelOrder();
    u8 safetysw = 0;
    s16 safetyval = 0;
    int aile = -1;
    int elev = -1;
    for (u8 ch = 0; ch < ORDERED_CHANNELS; ch++) {
        if (Model.limits[ch].safetysw) {
            safetysw = Model.limits[ch].safetysw;
            safetyval = Model.limits[ch].safetyval;
        }
        if (map[ch] == INP_THROTTLE) {
            mapped_std_channels.throttle = ch;
        } else if (map[ch] == INP_AILERON) {
            aile = ch;
            mapped_std_channels.aile = mapped_std_channels.actual_aile = ch;
        } else if (map[ch] == INP_ELEVATOR) {
            elev = ch;
            mapped_std_channels.elev = mapped_std_channels.actual_elev = ch;
        }
    }
    const u8 throttle = mapped_std_channels.throttle;
    Model.limits[throttle].safetysw = safetysw;
    Model.limits[throttle].safetyval = safetyval;
    for (const int ch : {aile, elev}) {
        if (ch >= 0) {
            Model.limits[ch].safetysw = 0;
            Model.limits[ch].safetyval = 0;
        }
    }

    MIXER_SetTemplate(throttle, MIXERTEMPLATE_COMPLEX);
    if (aile >= 0)
        MIXER_SetTemplate(aile, MIXERTEMPLATE_CYC1);
    if (elev >= 0)
        MIXER_SetTemplate(elev, MIXERTEMPLATE_CYC2);

    for (Mixer &m : Model.mixers) {
        if (!is_used(m))
            continue;
        if (m.dest == CH_FORBIDDEN)
            m.src = 0;
        else if (is_replacing(m) && m.src == INP_THROTTLE && m.dest < NUM_OUT_CHANNELS)
            m.dest = throttle;
    }
    MIXER_SetMixers(nullptr, 0);

    MIXER_SetTemplate(CH_FORBIDDEN, MIXERTEMPLATE_NONE);
    mapped_std_channels.aile = CH_AILERON;
    mapped_std_channels.elev = CH_ELEVATOR;

    for (u8 i = 0; i < NUM_TIMERS; i++) {
        if (Model.timer[i].src)
            Model.timer[i].src = static_cast<u8>(FIRST_CHANNEL_SOURCE + throttle);
        TIMER_Reset(i);
    }
    CLOCK_ResetWatchdog();
}

u8 STDMIXER_ValidateTraditionModel(void)
{
    /* A model still in advanced mode is checked as the standard mode will
       see it: the standard roles and the switches its mixers use. */
    if (Model.mixer_mode == MIXER_ADVANCED) {
        assign_roles();
        STDMIXER_InitSwitches();
    }
    const MappedSimpleChannels &map = mapped_std_channels;
    int throttle = 0;
    int pitch = 0;
    int gyro = 0;
    int aile = 0;
    int elev = 0;
    int rudd = 0;
    for (const Mixer &m : Model.mixers) {
        if (!is_used(m) || !is_replacing(m))
            continue;
        if (m.dest == CH_FORBIDDEN)
            return 0;
        if (m.dest == map.pitch)
            pitch++;
        else if (m.dest == map.throttle)
            throttle++;
        else if (m.dest == map.gear || m.dest == map.aux2)
            gyro++;
        else if (m.dest == map.aile)
            aile++;
        else if (m.dest == map.elev)
            elev++;
        else if (m.dest == map.rudd)
            rudd++;
    }
    const auto rates_of = [](int function_switch) {
        return switch_positions(INPUT_GetFirstSwitch(mapped_std_channels.switches[function_switch]));
    };
    int cyclic = 0;
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++) {
        const enum TemplateType t = MIXER_GetTemplate(ch);
        if (t >= MIXERTEMPLATE_CYC1 && t <= MIXERTEMPLATE_CYC3)
            cyclic++;
    }
    return throttle == THROTTLE_MIXERS && pitch >= MIN_PITCH_MIXERS && pitch <= MAX_PITCH_MIXERS &&
           gyro >= MIN_GYRO_MIXERS && aile == rates_of(SWITCHFUNC_DREXP_AIL) &&
           elev == rates_of(SWITCHFUNC_DREXP_ELE) && rudd == rates_of(SWITCHFUNC_DREXP_RUD) &&
           cyclic == CYCLIC_CHANNELS;
}

void STDMIXER_InitSwitches(void)
{
    MappedSimpleChannels &map = mapped_std_channels;
    const u8 hold = static_cast<u8>(Model.limits[map.throttle].safetysw & SOURCE_MASK);
    if (hold && is_switch_position(hold))
        map.switches[SWITCHFUNC_HOLD] = hold;
    /* The roles read from the first switched mixer into their channels, in
       this order; the gyro from either of its two channels. Any kind of
       mixer counts: saving the switches gives them to the first mixers of
       a channel whatever their kind, and reading them back must find them. */
    struct Role {
        enum FunctionSwitch function;
        u8 dest, other_dest;
    };
    const std::array<Role, SWITCHFUNC_LAST - 1> roles = {{
        {SWITCHFUNC_GYROSENSE, map.gear, map.aux2},
        {SWITCHFUNC_DREXP_RUD, map.rudd, map.rudd},
        {SWITCHFUNC_DREXP_AIL, map.aile, map.aile},
        {SWITCHFUNC_DREXP_ELE, map.elev, map.elev},
        {SWITCHFUNC_FLYMODE, map.pitch, map.pitch},
    }};
    std::array<bool, roles.size()> found{};
    size_t left = roles.size();
    for (const Mixer &m : Model.mixers) {
        if (left == 0)
            break;
        if (!is_used(m) || !is_switch_position(m.sw))
            continue;
        for (size_t r = 0; r < roles.size(); r++) {
            if (!found[r] && (m.dest == roles[r].dest || m.dest == roles[r].other_dest)) {
                map.switches[roles[r].function] = m.sw;
                found[r] = true;
                left--;
                break;
            }
        }
    }
}

void STDMIXER_SaveSwitches(void)
{
    const MappedSimpleChannels &map = mapped_std_channels;
    save_switch(map.gear, SWITCHFUNC_GYROSENSE, 0);
    save_switch(map.aux2, SWITCHFUNC_GYROSENSE, 0);
    save_switch(map.aile, SWITCHFUNC_DREXP_AIL, 0);
    save_switch(map.elev, SWITCHFUNC_DREXP_ELE, 0);
    save_switch(map.rudd, SWITCHFUNC_DREXP_RUD, 0);
    save_switch(map.throttle, SWITCHFUNC_FLYMODE, 0);
    save_switch(map.pitch, SWITCHFUNC_FLYMODE,
                static_cast<u8>(INPUT_GetFirstSwitch(map.switches[SWITCHFUNC_HOLD])));
}

const ChannelOrder &STDMIXER_ChannelOrder(void)
{
    if (const ChannelOrder *order = PROTOQUERY_ChannelOrder(Model.protocol))
        return *order;
    return EATRG;
}
