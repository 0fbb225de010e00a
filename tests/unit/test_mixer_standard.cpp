/* The standard mixer mode: the preset and the protocol's channel order,
   the shape check, reading and writing the function switches, the bundled
   standard template and model. */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/sources.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "model_fixture.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target/zud_orov10/capabilities.h"
#include "telemetry.h"
#include "timer.h"

namespace {

// Drives the standard mixer functions through the global Model and mapped_std_channels, which hold
// all the state the tests share. A test lays the template or a saved model into Model, changes
// mixers, limits, protocol or roles, then calls the reorder, preset, switch-saving or validation
// function and reads the result back from the mixer table. Roles in mapped_std_channels reach the
// mixers only when the switches are saved, so the order of those steps matters. Files are written
// and read in model slots of the scratch copy, which shows whether a model survives a round trip.
constexpr u8 INV = SOURCE_INVERTED;
// Channel numbers count from 0 here, so index 5 is channel 6, and the virtual channels begin
// directly after the outputs. VIRT1 and VIRT1 + 1 carry the aileron and elevator rates, PITCH the
// pitch curves.
constexpr int VIRT1 = NUM_OUT_CHANNELS;
constexpr int PITCH = NUM_OUT_CHANNELS + 2;
constexpr int VIRT10 = NUM_CHANNELS - 1;
constexpr int RUDDER = 3;
constexpr int GYRO = GYROOUTPUT_GEAR;

/* Works in a scratch copy of the bundled filesystem; the records and the
   protocol table are put back at the end. */
class StdMixer : public RootCopyTest {
protected:
    void SetUp() override
    {
        enter_root_copy("std-mixer");
        keep_protocol_table();
        // The roles are a global that outlives a test. Zeroing them here and again in TearDown
        // keeps one test's switches and channel numbers from leaking into the next.
        memset(&mapped_std_channels, 0, sizeof mapped_std_channels);
        clear_model(1);
        HEADLESS_Reset();
    }

    void TearDown() override
    {
        memset(&mapped_std_channels, 0, sizeof mapped_std_channels);
        RootCopyTest::TearDown();
    }

    /* The standard template laid over a cleared helicopter of 8 channels
       under protocol p, as the standard-mixer reset does; nothing printed. */
    static void load_template(enum Protocols p)
    {
        clear_model(1);
        Model.type = MODELTYPE_HELI;
        // The protocol has to be set before the template is read, because the reading places the
        // throttle by the protocol's channel order.
        Model.protocol = p;
        Model.num_channels = 8;
        // Timers 0 and 2 get sources other than the throttle channel and timer 1 gets none, so a
        // test can tell a timer that was redirected from one that was left alone.
        Model.timer[0].src = INP_THROTTLE;
        Model.timer[0].type = TIMER_COUNTDOWN;
        Model.timer[0].timer = 300;
        Model.timer[2].src = INP_GEAR1;
        ASSERT_EQ(CONFIG_ReadTemplate("heli_std.ini"), 1);
        ASSERT_EQ(HEADLESS_TakeOutput(), "");
        ASSERT_EQ(Model.mixer_mode, MIXER_STANDARD);
    }

    // Offers room for the whole mixer table and then trims the vector to the count that
    // MIXER_GetMixers returns. The result is a copy: a change to it reaches the model only through
    // set_mixers.
    static std::vector<Mixer> mixers_of(int ch)
    {
        std::vector<Mixer> out(NUM_MIXERS);
        out.resize(static_cast<size_t>(MIXER_GetMixers(ch, out.data(), NUM_MIXERS)));
        return out;
    }
    // Gives one entry per mixer in table order, where 0 is a mixer without a switch. The
    // template's throttle channel reads {0, INP_FMOD1, INP_FMOD2}: the base curve, then one mixer
    // for each further position.
    static std::vector<u8> switches_of(int ch)
    {
        std::vector<u8> out;
        for (const Mixer &m : mixers_of(ch))
            out.push_back(m.sw);
        return out;
    }
    /* The first point of each mixer's curve: tells the flight modes apart. */
    static std::vector<int> first_points(int ch)
    {
        std::vector<int> out;
        for (const Mixer &m : mixers_of(ch))
            out.push_back(m.curve.points[0]);
        return out;
    }
    // Returns void, as do load_template and add_raw, because the fatal gtest macros used in them
    // return without a value.
    static void set_mixers(const std::vector<Mixer> &mixers)
    {
        ASSERT_EQ(MIXER_SetMixers(mixers.data(), static_cast<int>(mixers.size())), 1);
    }
    /* Puts a mixer into the first free entry, unsorted. */
    static void add_raw(u8 src, u8 dest, enum MuxType mux = MUX_REPLACE)
    {
        for (Mixer &m : Model.mixers) {
            // An entry is free when its source is 0 once the flag bits are masked off, so an
            // inverted source still counts as used.
            if (m.src & SOURCE_MASK)
                continue;
            // The entry is reset first so that no curve, switch or flag of an earlier mixer
            // remains in it.
            m = Mixer{};
            m.src = src;
            m.dest = dest;
            m.scalar = 100;
            m.flags = static_cast<u8>(mux);
            return;
        }
        FAIL() << "no free mixer";
    }
    static std::string written(u8 num)
    {
        // A non-fatal check is needed here, since a fatal one cannot be used in a function that
        // returns a string.
        EXPECT_EQ(CONFIG_WriteModel(num), 1);
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, num);
        return read_file(file);
    }
};

TEST_F(StdMixer, ModeNames)
{
    EXPECT_STREQ(STDMIXER_ModeName(MIXER_ADVANCED), "Advanced");
    EXPECT_STREQ(STDMIXER_ModeName(MIXER_STANDARD), "Standard");
    EXPECT_STREQ(STDMIXER_ModeName(MIXER_ALL), "Standard");
}

/* The template read under each kind of channel order: the throttle where
   the order puts it, with its mixers, hold and timers, the cyclic inputs
   on the aileron and elevator channels, and a model that passes its check. */
TEST_F(StdMixer, TemplateFollowsTheProtocolsChannelOrder)
{
    struct Case {
        enum Protocols protocol;
        // cyclic1 is the channel that takes the aileron's place in the order and cyclic2 the
        // elevator's. In EATRG the elevator is index 0, the aileron 1 and the throttle 2, which
        // gives 2, 1, 0; TAERG gives 0, 1, 2.
        int throttle, cyclic1, cyclic2;
    } cases[] = {
        {PROTOCOL_VODU, 2, 1, 0},   /* EATRG */
        {PROTOCOL_WK2801, 2, 1, 0}, /* EATRG */
        {PROTOCOL_DSM2, 0, 1, 2},   /* TAERG */
        {PROTOCOL_DSMX, 0, 1, 2},   /* TAERG */
        {PROTOCOL_FLYSKY, 2, 0, 1}, /* AETRG */
        {PROTOCOL_J6PRO, 2, 0, 1},  /* AETRG */
        {PROTOCOL_PPM, 2, 1, 0},    /* no order of its own: EATRG */
        {PROTOCOL_NONE, 2, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ProtocolNames[c.protocol]);
        load_template(c.protocol);
        EXPECT_EQ(mapped_std_channels.throttle, c.throttle);
        EXPECT_EQ(mapped_std_channels.aile, VIRT1);
        EXPECT_EQ(mapped_std_channels.elev, VIRT1 + 1);
        EXPECT_EQ(mapped_std_channels.pitch, PITCH);
        EXPECT_EQ(mapped_std_channels.actual_aile, c.cyclic1);
        EXPECT_EQ(mapped_std_channels.actual_elev, c.cyclic2);
        EXPECT_EQ(MIXER_GetTemplate(c.throttle), MIXERTEMPLATE_COMPLEX);
        EXPECT_EQ(MIXER_GetTemplate(c.cyclic1), MIXERTEMPLATE_CYC1);
        EXPECT_EQ(MIXER_GetTemplate(c.cyclic2), MIXERTEMPLATE_CYC2);
        // The third cyclic channel stays at index 5 under each of these orders; only the first
        // three channels change places.
        EXPECT_EQ(MIXER_GetTemplate(5), MIXERTEMPLATE_CYC3);
        EXPECT_EQ(first_points(c.throttle), (std::vector<int>{-100, 40, 100}));
        EXPECT_EQ(switches_of(c.throttle), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2}));
        // The two cyclic channels among the first three must hold no mixers and no safety switch.
        // A throttle mixer or a hold left behind on one of them would show up here.
        for (int ch = 0; ch < 3; ch++) {
            if (ch == c.throttle)
                continue;
            EXPECT_TRUE(mixers_of(ch).empty()) << "channel " << ch + 1;
            EXPECT_EQ(Model.limits[ch].safetysw, 0) << "channel " << ch + 1;
        }
        EXPECT_EQ(Model.limits[c.throttle].safetysw, INP_GEAR0 | INV);
        EXPECT_EQ(Model.limits[c.throttle].safetyval, -110);
        // Both timers that had a source now run on the throttle channel, whether that source was
        // the throttle stick or a switch. Under DSM2 this is the first channel source, under VODU
        // the one two further on.
        EXPECT_EQ(Model.timer[0].src, FIRST_CHANNEL_SOURCE + c.throttle);
        EXPECT_EQ(Model.timer[1].src, 0) << "a timer without a source keeps none";
        EXPECT_EQ(Model.timer[2].src, FIRST_CHANNEL_SOURCE + c.throttle);
        EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
    }
}

/* A protocol change of a standard model: every replacing mixer of the
   throttle input into an output channel and the hold safety move with the
   throttle (a value below -127 kept), and back again. */
TEST_F(StdMixer, ChangingTheProtocolMovesTheThrottleAndItsHold)
{
    load_template(PROTOCOL_VODU);
    // -150 does not fit a signed byte: cut to 8 bits it would come back as 106. The value
    // therefore shows whether the move keeps the full width of the field.
    Model.limits[2].safetyval = -150;
    MIXER_SetTemplate(6, MIXERTEMPLATE_COMPLEX);
    MIXER_SetTemplate(7, MIXERTEMPLATE_COMPLEX);
    add_raw(INP_THROTTLE, 7);           /* a second throttle channel: moves */
    add_raw(INP_THROTTLE, 6, MUX_ADD);  /* adding: stays */
    add_raw(INP_THROTTLE | INV, 7);     /* inverted source: stays */
    ASSERT_EQ(MIXER_SetMixers(nullptr, 0), 1);
    const std::vector<int> pitch = first_points(PITCH);

    struct Step {
        enum Protocols protocol;
        int throttle, cyclic1, cyclic2;
        // The count is four from the first step on: the template's three flight mode mixers plus
        // the one added on index 7, which joins them when the throttle moves from index 2 to 0.
        // The last step leaves the throttle at 2 and only swaps the two cyclic channels.
        size_t on_throttle;
    } steps[] = {{PROTOCOL_DSMX, 0, 1, 2, 4}, {PROTOCOL_VODU, 2, 1, 0, 4}, {PROTOCOL_FLYSKY, 2, 0, 1, 4}};
    for (const Step &s : steps) {
        SCOPED_TRACE(ProtocolNames[s.protocol]);
        Model.protocol = s.protocol;
        STDMIXER_SetChannelOrderByProtocol();
        EXPECT_EQ(mapped_std_channels.throttle, s.throttle);
        EXPECT_EQ(mixers_of(s.throttle).size(), s.on_throttle);
        // Matching the whole source, flag included, proves that neither the inverted mixer nor one
        // from another input was carried along.
        for (const Mixer &m : mixers_of(s.throttle))
            EXPECT_EQ(m.src, INP_THROTTLE);
        EXPECT_EQ(Model.limits[s.throttle].safetysw, INP_GEAR0 | INV);
        EXPECT_EQ(Model.limits[s.throttle].safetyval, -150);
        EXPECT_EQ(Model.limits[s.cyclic1].safetysw, 0);
        EXPECT_EQ(Model.limits[s.cyclic2].safetysw, 0);
        EXPECT_EQ(MIXER_GetTemplate(s.cyclic1), MIXERTEMPLATE_CYC1);
        EXPECT_EQ(MIXER_GetTemplate(s.cyclic2), MIXERTEMPLATE_CYC2);
        EXPECT_EQ(mixers_of(6).size(), 1u) << "an adding mixer stays";
        ASSERT_EQ(mixers_of(7).size(), 1u) << "an inverted throttle stays";
        EXPECT_EQ(mixers_of(7)[0].src, INP_THROTTLE | INV);
        EXPECT_EQ(first_points(PITCH), pitch) << "virtual channels are not moved";
        EXPECT_EQ(Model.timer[0].src, FIRST_CHANNEL_SOURCE + s.throttle);
        EXPECT_EQ(mapped_std_channels.aile, VIRT1);
    }
}

TEST_F(StdMixer, ChannelOrderDropsVirtualChannel10)
{
    load_template(PROTOCOL_VODU);
    MIXER_SetTemplate(VIRT10, MIXERTEMPLATE_SIMPLE);
    add_raw(INP_AUX4, VIRT10);
    add_raw(INP_AUX5, VIRT10, MUX_ADD);
    // The replacing mixer is what fails the check, as an adding mixer alone on this channel passes
    // in the table of the next test. The reorder nevertheless removes both and clears the
    // template.
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 0);
    STDMIXER_SetChannelOrderByProtocol();
    EXPECT_TRUE(mixers_of(VIRT10).empty());
    EXPECT_EQ(MIXER_GetTemplate(VIRT10), MIXERTEMPLATE_NONE);
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

/* The shape check: the template passes; each way of leaving the shape fails. */
TEST_F(StdMixer, ValidationFindsEachWayOfLeavingTheShape)
{
    // Writes a channel back without its last mixer. On the pitch channel of the template that is
    // the hold mixer, so one call leaves three flight modes and a second call leaves two.
    const auto drop_last = [](int ch) {
        std::vector<Mixer> m = mixers_of(ch);
        m.pop_back();
        set_mixers(m);
    };
    // Changes the role first and then has the mixers rewritten from it. A 3-position switch thus
    // yields three rates that match their switch, unlike a third mixer added by hand beside a
    // 2-position one.
    const auto set_rate_switch = [](int function, u8 sw) {
        mapped_std_channels.switches[function] = sw;
        STDMIXER_SaveSwitches();
    };
    struct Case {
        const char *name;
        std::function<void()> change;
        u8 valid;
    } cases[] = {
        {"the template", [] {}, 1},
        {"a replacing mixer into Virt10", [] { add_raw(INP_AUX4, VIRT10); }, 0},
        {"an adding mixer into Virt10", [] { add_raw(INP_AUX4, VIRT10, MUX_ADD); }, 1},
        {"two throttle mixers", [&] { drop_last(2); }, 0},
        {"four throttle mixers", [] { add_raw(INP_THROTTLE, 2); }, 0},
        {"an adding throttle mixer", [] { add_raw(INP_AUX4, 2, MUX_ADD); }, 1},
        {"three pitch mixers (no hold)", [&] { drop_last(PITCH); }, 1},
        {"two pitch mixers", [&] { drop_last(PITCH); drop_last(PITCH); }, 0},
        {"five pitch mixers", [] { add_raw(INP_THROTTLE, PITCH); }, 0},
        {"two gyro mixers", [&] { drop_last(GYRO); }, 0},
        {"gyro on channel 7 as well", [] { add_raw(INP_MIX0, GYROOUTPUT_AUX2); }, 1},
        {"one aileron rate", [&] { drop_last(VIRT1); }, 0},
        {"three aileron rates on a 2-position switch", [] { add_raw(INP_AILERON, VIRT1); }, 0},
        {"three aileron rates on FMODE", [&] { set_rate_switch(SWITCHFUNC_DREXP_AIL, INP_FMOD0); }, 1},
        {"one elevator rate", [&] { drop_last(VIRT1 + 1); }, 0},
        {"one rudder rate", [&] { drop_last(RUDDER); }, 0},
        {"three rudder rates on MIX", [&] { set_rate_switch(SWITCHFUNC_DREXP_RUD, INP_MIX0); }, 1},
        {"rudder rate moved to the elevator", [] {
             // Rudder and elevator start with two mixers each and end with one and three. Their
             // sum is still four, so only a count made per channel notices the change.
             for (Mixer &m : Model.mixers)
                 if (m.dest == RUDDER && m.sw)
                     m.dest = VIRT1 + 1;
         }, 0},
        {"four cyclic channels", [] { MIXER_SetTemplate(7, MIXERTEMPLATE_CYC3); }, 0},
        {"two cyclic channels", [] { MIXER_SetTemplate(5, MIXERTEMPLATE_NONE); }, 0},
        {"a cyclic virtual channel does not count", [] { MIXER_SetTemplate(VIRT10, MIXERTEMPLATE_CYC1); }, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh template, because the changes alter the shared model and would
        // otherwise add up.
        load_template(PROTOCOL_VODU);
        c.change();
        EXPECT_EQ(STDMIXER_ValidateTraditionModel(), c.valid);
        // Drops whatever the case printed, since load_template requires the output to be empty
        // when the next case starts.
        HEADLESS_TakeOutput();
    }
}

/* The switches written into the mixers: each channel gets one mixer per
   position, the pitch channel's hold mixer (when there is one) stays last
   on the inverted first position of the hold switch. */
TEST_F(StdMixer, SavingSwitchesShapesEachChannel)
{
    constexpr u8 KEEP = 0xFF;
    struct Case {
        const char *name;
        // The entries run in the order flight mode, hold, gyro, aileron rate, elevator rate,
        // rudder rate. A position stands for its whole switch: flight mode INP_ELE_DR0 puts the
        // second mixer on INP_ELE_DR1, and hold INP_RUD_DR1 is written as inverted INP_RUD_DR0.
        std::array<u8, SWITCHFUNC_LAST> sw;  /* KEEP: as read from the template */
        bool drop_hold;
        std::vector<u8> throttle, pitch, aile, elev, rudd, gyro;
        // Saving the switches does not promise a valid model: a 2-position flight mode leaves two
        // throttle mixers and a 2-position gyro switch two gyro mixers, and the check wants three
        // of each.
        u8 valid;
    } cases[] = {
        {"as read", {KEEP, KEEP, KEEP, KEEP, KEEP, KEEP}, false,
         {0, INP_FMOD1, INP_FMOD2}, {0, INP_FMOD1, INP_FMOD2, INP_GEAR0 | INV},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_MIX1, INP_MIX2}, 1},
        {"2-position flight mode", {INP_ELE_DR0, KEEP, KEEP, KEEP, KEEP, KEEP}, false,
         {0, INP_ELE_DR1}, {0, INP_ELE_DR1, INP_GEAR0 | INV},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_MIX1, INP_MIX2}, 0},
        {"hold on a 2-position switch given by its second position", {KEEP, INP_RUD_DR1, KEEP, KEEP, KEEP, KEEP},
         false, {0, INP_FMOD1, INP_FMOD2}, {0, INP_FMOD1, INP_FMOD2, INP_RUD_DR0 | INV},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_MIX1, INP_MIX2}, 1},
        {"3-position rates", {KEEP, KEEP, KEEP, INP_FMOD0, INP_MIX0, INP_FMOD0}, false,
         {0, INP_FMOD1, INP_FMOD2}, {0, INP_FMOD1, INP_FMOD2, INP_GEAR0 | INV},
         {0, INP_FMOD1, INP_FMOD2}, {0, INP_MIX1, INP_MIX2}, {0, INP_FMOD1, INP_FMOD2}, {0, INP_MIX1, INP_MIX2},
         1},
        {"2-position gyro switch", {KEEP, KEEP, INP_GEAR0, KEEP, KEEP, KEEP}, false,
         {0, INP_FMOD1, INP_FMOD2}, {0, INP_FMOD1, INP_FMOD2, INP_GEAR0 | INV},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_GEAR1}, 0},
        {"no hold: three flight modes stay", {KEEP, KEEP, KEEP, KEEP, KEEP, KEEP}, true,
         {0, INP_FMOD1, INP_FMOD2}, {0, INP_FMOD1, INP_FMOD2},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_MIX1, INP_MIX2}, 1},
        {"no hold, 2-position flight mode", {INP_AIL_DR0, KEEP, KEEP, KEEP, KEEP, KEEP}, true,
         {0, INP_AIL_DR1}, {0, INP_AIL_DR1},
         {0, INP_AIL_DR1}, {0, INP_ELE_DR1}, {0, INP_RUD_DR1}, {0, INP_MIX1, INP_MIX2}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load_template(PROTOCOL_VODU);
        // Without its last mixer the pitch channel has three left, all flight modes. The save must
        // not take the third for a hold mixer and move it to the hold switch.
        if (c.drop_hold) {
            std::vector<Mixer> m = mixers_of(PITCH);
            m.pop_back();
            set_mixers(m);
        }
        for (int i = 0; i < SWITCHFUNC_LAST; i++)
            if (c.sw[i] != KEEP)
                mapped_std_channels.switches[i] = c.sw[i];
        // Up to this call the new switches exist only in the roles; it carries them into the
        // mixers that are compared below.
        STDMIXER_SaveSwitches();
        EXPECT_EQ(switches_of(2), c.throttle);
        EXPECT_EQ(switches_of(PITCH), c.pitch);
        EXPECT_EQ(switches_of(VIRT1), c.aile);
        EXPECT_EQ(switches_of(VIRT1 + 1), c.elev);
        EXPECT_EQ(switches_of(RUDDER), c.rudd);
        EXPECT_EQ(switches_of(GYRO), c.gyro);
        EXPECT_EQ(STDMIXER_ValidateTraditionModel(), c.valid);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
    }
}

/* 2 positions keep the first two curves; 3 positions afterwards copy the
   second into the third; the hold curve stays the last mixer throughout. */
TEST_F(StdMixer, FlightModeSwitchOfTwoThenThreePositions)
{
    load_template(PROTOCOL_VODU);
    std::vector<Mixer> pitch = mixers_of(PITCH);
    // Marks the four pitch curves -10, -20, -30 and -40, the last being hold, so that each can be
    // followed through the two saves.
    for (int i = 0; i < 4; i++)
        pitch[static_cast<size_t>(i)].curve.points[0] = static_cast<s8>(-10 * (i + 1));
    set_mixers(pitch);

    mapped_std_channels.switches[SWITCHFUNC_FLYMODE] = INP_GEAR0;
    mapped_std_channels.switches[SWITCHFUNC_HOLD] = INP_RUD_DR0;
    STDMIXER_SaveSwitches();
    EXPECT_EQ(first_points(2), (std::vector<int>{-100, 40}));
    EXPECT_EQ(switches_of(PITCH), (std::vector<u8>{0, INP_GEAR1, INP_RUD_DR0 | INV}));
    // The third flight mode, -30, is gone while hold, -40, has moved up behind the second.
    EXPECT_EQ(first_points(PITCH), (std::vector<int>{-10, -20, -40}));

    // The third position is given on purpose of the same rule: whichever position names the
    // switch, the mixers get 0, INP_FMOD1 and INP_FMOD2.
    mapped_std_channels.switches[SWITCHFUNC_FLYMODE] = INP_FMOD2;
    STDMIXER_SaveSwitches();
    EXPECT_EQ(switches_of(2), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2}));
    // The template's third curve started at 100 and was lost in the save with two positions, so
    // the new third mixer starts from the second curve's 40.
    EXPECT_EQ(first_points(2), (std::vector<int>{-100, 40, 40}));
    EXPECT_EQ(switches_of(PITCH), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2, INP_RUD_DR0 | INV}));
    EXPECT_EQ(first_points(PITCH), (std::vector<int>{-10, -20, -20, -40}));
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

/* A pitch channel of three flight modes without hold is no hold channel:
   the preset and a save and reload keep its three curves. */
TEST_F(StdMixer, ThreeFlightModesWithoutHoldSurviveThePresetAndAReload)
{
    load_template(PROTOCOL_VODU);
    std::vector<Mixer> pitch = mixers_of(PITCH);
    pitch.pop_back();
    // The value 77 marks the third curve. Treating the last pitch mixer as hold would change its
    // switch or its place, and the comparisons below would show it.
    pitch[2].curve.points[0] = 77;
    set_mixers(pitch);
    strcpy(Model.name, "No hold");
    STDMIXER_Preset();
    EXPECT_EQ(switches_of(PITCH), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2}));
    EXPECT_EQ(first_points(PITCH), (std::vector<int>{-100, -100, 77}));

    written(12);
    CONFIG_ReadModel(12);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_FALSE(CONFIG_IsModelChanged()) << "the preset changes nothing";
    EXPECT_EQ(switches_of(PITCH), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2}));
    EXPECT_EQ(first_points(PITCH), (std::vector<int>{-100, -100, 77}));
}

/* Only switch positions that are not inverted are taken from a file; for
   anything else the preset's switch stays and no mixer is lost. */
TEST_F(StdMixer, SwitchesReadFromAFile)
{
    struct Case {
        const char *name;
        std::function<void()> change;
        // The expected position tells where a switch came from. INP_AIL_DR1 was read from the
        // mixers, whereas INP_AIL_DR0 is the preset's own choice after an inverted switch was
        // refused. A refused rudder switch falls back to INP_FMOD0, which has three positions, so
        // the rudder then gets three mixers instead of two.
        std::array<u8, SWITCHFUNC_LAST> expected;
        std::vector<u8> aile, rudd;
    } cases[] = {
        {"as the template", [] {}, {INP_FMOD1, INP_GEAR0, INP_MIX1, INP_AIL_DR1, INP_ELE_DR1, INP_RUD_DR1},
         {0, INP_AIL_DR1}, {0, INP_RUD_DR1}},
        {"inverted aileron rate switch",
         [] {
             for (Mixer &m : Model.mixers)
                 if (m.dest == VIRT1 && m.sw)
                     m.sw = INP_AIL_DR1 | INV;
         },
         {INP_FMOD1, INP_GEAR0, INP_MIX1, INP_AIL_DR0, INP_ELE_DR1, INP_RUD_DR1}, {0, INP_AIL_DR1},
         {0, INP_RUD_DR1}},
        {"a stick as rudder rate switch",
         [] {
             for (Mixer &m : Model.mixers)
                 if (m.dest == RUDDER && m.sw)
                     m.sw = INP_AUX4;
         },
         {INP_FMOD1, INP_GEAR0, INP_MIX1, INP_AIL_DR1, INP_ELE_DR1, INP_FMOD0}, {0, INP_AIL_DR1},
         {0, INP_FMOD1, INP_FMOD2}},
        {"hold on a stick", [] { Model.limits[2].safetysw = INP_AUX5; },
         {INP_FMOD1, INP_GEAR0, INP_MIX1, INP_AIL_DR1, INP_ELE_DR1, INP_RUD_DR1}, {0, INP_AIL_DR1},
         {0, INP_RUD_DR1}},
        {"hold on MIX2 not inverted", [] { Model.limits[2].safetysw = INP_MIX2; },
         {INP_FMOD1, INP_MIX2, INP_MIX1, INP_AIL_DR1, INP_ELE_DR1, INP_RUD_DR1}, {0, INP_AIL_DR1},
         {0, INP_RUD_DR1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        load_template(PROTOCOL_VODU);
        c.change();
        written(12);
        // load_template has already filled the roles. Zeroing them makes sure that the switches
        // compared below come from reading the file.
        memset(&mapped_std_channels, 0, sizeof mapped_std_channels);
        CONFIG_ReadModel(12);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        for (int i = 0; i < SWITCHFUNC_LAST; i++)
            EXPECT_EQ(mapped_std_channels.switches[i], c.expected[i]) << "function " << i;
        EXPECT_EQ(switches_of(VIRT1), c.aile);
        EXPECT_EQ(switches_of(RUDDER), c.rudd);
        // Three flight modes and hold: the pitch channel keeps its four mixers even when the hold
        // switch could not be taken from the file.
        EXPECT_EQ(mixers_of(PITCH).size(), 4u);
    }
}

TEST_F(StdMixer, PresetDoesNothingInAdvancedMode)
{
    load_template(PROTOCOL_VODU);
    Model.mixer_mode = MIXER_ADVANCED;
    // This role disagrees with the mixers, which use INP_FMOD1 and INP_FMOD2. If the preset acted
    // in this mode, either the mixers or the role would change.
    mapped_std_channels.switches[SWITCHFUNC_FLYMODE] = INP_GEAR0;
    static struct Model before;
    // A byte copy also takes the padding between the fields, which the memcmp below compares; a
    // plain assignment need not copy it.
    memcpy(&before, &Model, sizeof before);
    STDMIXER_Preset();
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_FLYMODE], INP_GEAR0);
}

/* The template keeps its shape: the preset (and so the switch writing)
   changes nothing in the model, and the written text stays the same. */
TEST_F(StdMixer, TemplateKeepsItsShapeThroughThePreset)
{
    load_template(PROTOCOL_VODU);
    // The text is taken before the preset runs, so the second writing can be compared with it as
    // well as the record in memory.
    const std::string text = written(12);
    static struct Model before;
    memcpy(&before, &Model, sizeof before);
    STDMIXER_Preset();
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
    EXPECT_EQ(written(12), text);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

/* A model made from the template, switched to advanced, saved and read
   back, is checked with the standard roles whatever the roles were, and
   switches back to standard unchanged; under DSM its throttle then moves. */
TEST_F(StdMixer, SurvivesAdvancedAndBackToStandard)
{
    load_template(PROTOCOL_VODU);
    strcpy(Model.name, "Round trip");
    Model.mixer_mode = MIXER_ADVANCED;
    written(12);
    CONFIG_ReadModel(12);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    static struct Model before;
    memcpy(&before, &Model, sizeof before);

    // Fills the roles with values that fit no channel or switch of this model. The check can pass
    // only if it works out the roles itself, as the throttle and aileron switch compared below
    // confirm.
    memset(&mapped_std_channels, 0xEE, sizeof mapped_std_channels);
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0) << "checking changes nothing";
    EXPECT_EQ(mapped_std_channels.throttle, 2);
    EXPECT_EQ(mapped_std_channels.switches[SWITCHFUNC_DREXP_AIL], INP_AIL_DR1);

    Model.mixer_mode = MIXER_STANDARD;
    STDMIXER_SetChannelOrderByProtocol();
    STDMIXER_Preset();
    // The copy was taken in advanced mode, so the mode is put back for the comparison; any other
    // difference would come from the reorder or the preset.
    Model.mixer_mode = MIXER_ADVANCED;
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
    Model.mixer_mode = MIXER_STANDARD;
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);

    Model.protocol = PROTOCOL_DSM2;
    STDMIXER_SetChannelOrderByProtocol();
    // From VODU to DSM2 the throttle goes from index 2 to 0 and takes its three flight mode mixers
    // with it.
    EXPECT_EQ(switches_of(0), (std::vector<u8>{0, INP_FMOD1, INP_FMOD2}));
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

/* The standard-mixer reset over a full advanced model of another
   protocol: its mixers cleared and the template read give a standard model. */
TEST_F(StdMixer, ResetOfAnAdvancedModelGivesAValidStandardModel)
{
    CONFIG_ReadModel(3);
    HEADLESS_TakeOutput();
    ASSERT_EQ(Model.protocol, PROTOCOL_DSM2);
    ASSERT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    Model.type = MODELTYPE_HELI;
    // Puts every entry to use on channel 1, which leaves the pitch, gyro and rate channels without
    // mixers and so fails the check.
    for (Mixer &m : Model.mixers) {
        m.src = INP_AUX4;
        m.dest = 0;
    }
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 0);
    // The table is full at this point and has to be emptied before the template is read into it.
    memset(Model.mixers, 0, sizeof Model.mixers);
    ASSERT_EQ(CONFIG_ReadTemplate("heli_std.ini"), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(Model.mixer_mode, MIXER_STANDARD);
    EXPECT_EQ(mapped_std_channels.throttle, 0);
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
    // Under DSM2 the throttle is channel 1, so a timer that has a source must now use the first
    // channel source.
    for (const Timer &t : Model.timer)
        EXPECT_TRUE(t.src == 0 || t.src == FIRST_CHANNEL_SOURCE) << static_cast<int>(t.src);
}

/* The bundled standard model reads silently, unchanged by its preset, is
   valid and written back byte for byte. */
TEST_F(StdMixer, BundledStandardModel)
{
    // The text has to be read before the test writes slot 11 at its end, because that writing
    // replaces this same file in the scratch copy.
    const std::string bundled = read_file("models/model11.ini");
    ASSERT_FALSE(bundled.empty());
    CONFIG_ReadModel(11);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_STREQ(Model.name, "Heli Std");
    EXPECT_EQ(Model.mixer_mode, MIXER_STANDARD);
    EXPECT_EQ(Model.type, MODELTYPE_HELI);
    EXPECT_EQ(Model.protocol, PROTOCOL_VODU);
    EXPECT_EQ(Model.num_channels, 8);
    EXPECT_NE(Model.fixed_id, 0u);
    EXPECT_EQ(Model.timer[0].src, FIRST_CHANNEL_SOURCE + 2);
    EXPECT_TRUE(ELEM_USED(&Model.pagecfg2.elem[0]));
    EXPECT_FALSE(CONFIG_IsModelChanged());
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
    EXPECT_EQ(written(11), bundled);
}

} // namespace
