/* The channel computation on models built in code: mixer operations,
   delay, trims in mixers, swash mixing, the limit stage, the trainer input,
   and the trims driven by real button events with their beeps. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "buttons.h"
#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* Stick positions of the emulated handset run 0..10: value 2000 x pos - 10000. */
constexpr int STICK_6000 = 8;
constexpr int STICK_FULL = 10;
constexpr int STICK_CENTRE = 5;

/* A limit record with the fields the limit stage reads. */
Limit lim(u8 flags, u8 max, u8 min, u8 scale, u8 scale_neg = 0, u8 speed = 0, s16 subtrim = 0)
{
    // The zeroed record leaves safetysw at 0, so a limit made here has no safety switch until a
    // test sets one.
    Limit l = {};
    l.flags = flags;
    l.max = max;
    l.min = min;
    l.servoscale = scale;
    l.servoscale_neg = scale_neg;
    l.speed = speed;
    l.subtrim = subtrim;
    return l;
}

// Fixture for one hand-built model. A test appends mixers with add or constant, sets the emulated
// sticks and switches in Gui and runs passes. It then reads the results after the limit stage from
// Channels, or the values before that stage through raw.
class Mixing : public GlobalsTest {
protected:
    void SetUp() override
    {
        memset(&Model, 0, sizeof Model);
        // Limits count in percent: 150 lets a channel reach 15000 either way, and a scale of 100
        // passes the value on unchanged.
        for (Limit &l : Model.limits) {
            l.max = 150;
            l.min = 150;
            l.servoscale = 100;
        }
        for (Trim &t : Model.trims)
            t.step = 1;
        // Zero is a valid target in this map, so the entries get -1; left at zero, the trainer
        // channels would all point at the first output.
        for (s8 &m : Model.ppm_map)
            m = -1;
        for (u8 &m : Model.swashmix)
            m = 60;
        Transmitter.mode = MODE_1;
        Gui.aileron = Gui.elevator = Gui.throttle = Gui.rudder = Gui.aux4 = Gui.aux5 = STICK_CENTRE;
        Gui.rud_dr = Gui.ele_dr = Gui.ail_dr = Gui.gear = Gui.mix = Gui.fmod = 0;
        ppmSync = 0;
        // Channel values survive from one pass to the next. Without this reset the delay, speed
        // limit and adding tests would start from the result of an earlier test.
        MIXER_Init();
    }

    void TearDown() override
    {
        ppmSync = 0;
        memset(&Model, 0, sizeof Model);
        MIXER_Init();
    }

    /* Appends a mixer to the list. */
    Mixer &add(u8 src, u8 dest, int scalar = 100, int offset = 0, u8 flags = MUX_REPLACE, u32 curve = CURVE_NONE)
    {
        // A source of 0 marks a free entry, and the first free one is taken, so mixers run in the
        // order they were added. The returned reference points into the model itself, which lets a
        // test change the stored mixer between passes.
        for (Mixer &m : Model.mixers) {
            if (m.src)
                continue;
            m.src = src;
            m.dest = dest;
            m.scalar = static_cast<s8>(scalar);
            m.offset = static_cast<s8>(offset);
            m.flags = flags;
            m.curve.type = static_cast<CurveType>(curve);
            return m;
        }
        // The failure is recorded without ending the test, so a usable reference still has to be
        // returned.
        ADD_FAILURE() << "mixer list full";
        return Model.mixers[0];
    }

    /* A mixer writing a constant percent value into dest. */
    Mixer &constant(u8 dest, int percent, u8 flags = MUX_REPLACE)
    {
        // With CURVE_FIXED the scalar is the value itself: 50 gives 5000 wherever the stick
        // stands. The source must still be non-zero, or the entry would count as free.
        return add(INP_AILERON, dest, percent, 0, flags, CURVE_FIXED);
    }

    static void pass(int n = 1)
    {
        // The countdown ends at exactly zero, so n must not be negative.
        while (n--)
            MIXER_CalcChannels();
    }

    // The index is a source number: outputs start at 21, virtual channels at 33 and trainer
    // channels at 43. Values read here have not been through the limit stage.
    static s16 raw(int i) { return MIXER_GetInputs()[i]; }
};

} // namespace

TEST_F(Mixing, ReplacingMixerScalesAndOffsetsItsSource)
{
    // The result is source x scalar / 100 + offset x 100. With the stick at 6000, scalar 100 and
    // offset -25 give 6000 - 2500 = 3500. No case reaches the 15000 limit, so the raw value and
    // the output must agree.
    struct Case {
        int scalar, offset;
        s16 expected;
    } cases[] = {{100, 0, 6000}, {100, -25, 3500}, {50, 0, 3000}, {-100, 0, -6000}, {100, 25, 8500}, {0, 0, 0}};
    Gui.aileron = STICK_6000;
    for (const Case &c : cases) {
        // The mixer of the previous case has to go, because add would place the new one behind it
        // and both would run.
        memset(Model.mixers, 0, sizeof Model.mixers);
        add(INP_AILERON, 0, c.scalar, c.offset);
        pass();
        EXPECT_EQ(raw(21), c.expected) << c.scalar << "/" << c.offset;
        EXPECT_EQ(Channels[0], c.expected) << c.scalar << "/" << c.offset;
    }
}

TEST_F(Mixing, MuxTypesCombineWithTheValueBefore)
{
    // The first mixer writes 5000 and the second combines with it: multiply by 50 gives 5000 x 50
    // / 100 = 2500, and add 20 gives 5000 + 2000 = 7000. A mux number without a meaning of its own
    // behaves like replace.
    struct Case {
        const char *what;
        u8 mux;
        int second;
        s16 expected;
    } cases[] = {
        {"replace", MUX_REPLACE, 20, 2000}, {"multiply", MUX_MULTIPLY, 50, 2500}, {"add", MUX_ADD, 20, 7000},
        {"max", MUX_MAX, 20, 5000},         {"min", MUX_MIN, 20, 2000},           {"max below", MUX_MAX, 70, 7000},
        {"unused number", 9, 20, 2000},
    };
    for (const Case &c : cases) {
        memset(Model.mixers, 0, sizeof Model.mixers);
        constant(0, 50);
        constant(0, c.second, c.mux);
        pass();
        EXPECT_EQ(Channels[0], c.expected) << c.what;
    }
}

TEST_F(Mixing, DelaySlowsWhatTheMixersBeforeWrote)
{
    // The stick asks for 10000 at once, and the delay mixer lets the channel move by 1000 /
    // percent per pass, whatever the sign: 100 gives steps of 10, and 10 or -10 gives steps of
    // 100. Zero means no delay, so the full value arrives in the first pass.
    struct Case {
        int percent;
        s16 after_one, after_two;
    } cases[] = {{100, 10, 20}, {10, 100, 200}, {-10, 100, 200}, {0, 10000, 10000}};
    Gui.aileron = STICK_FULL;
    for (const Case &c : cases) {
        memset(Model.mixers, 0, sizeof Model.mixers);
        // The delay steps on from the value of the last pass, so each case has to start from zero
        // again.
        MIXER_Init();
        add(INP_AILERON, 0);
        constant(0, c.percent, MUX_DELAY);
        pass();
        EXPECT_EQ(Channels[0], c.after_one) << c.percent;
        pass();
        EXPECT_EQ(Channels[0], c.after_two) << c.percent;
    }
}

TEST_F(Mixing, DelayWithoutAPassStartLeavesTheValue)
{
    // The null third argument of MIXER_ApplyMixer stands for the missing values from the start of
    // a pass. The delay then has nothing to step from and must leave entry 21, the source of
    // output 1, as it is.
    Mixer m = {};
    m.src = INP_AILERON;
    m.scalar = 100;
    m.flags = MUX_DELAY;
    m.curve.type = CURVE_FIXED;
    s16 values[NUM_SOURCES + 1] = {};
    values[21] = 1234;
    MIXER_ApplyMixer(&m, values, nullptr);
    EXPECT_EQ(values[21], 1234);
}

TEST_F(Mixing, TrimFollowsThePhysicalStickAndTheSourcesSign)
{
    // Ten counts at step 10 are worth 10 x 10 x 10 = 1000, so 6000 becomes 7000. For an inverted
    // source the trim is inverted too, giving -7000 and not -5000.
    struct Case {
        int mode;
        u8 trim_stick;
        u8 src;
        s16 expected;
    } cases[] = {
        {MODE_1, 1, INP_AILERON, 7000},
        {MODE_1, 1, 0x80 | INP_AILERON, -7000},
        {MODE_3, 4, INP_AILERON, 7000},   /* mode 3: the aileron is the physical stick 4 */
        {MODE_3, 1, INP_AILERON, 6000},   /* physical stick 1 is the rudder there */
        {MODE_1, 1, INP_ELEVATOR, 0},    /* a trim acts on its own stick only */
    };
    for (const Case &c : cases) {
        Transmitter.mode = static_cast<Mode>(c.mode);
        memset(Model.mixers, 0, sizeof Model.mixers);
        // The trim names a physical stick and not a function, so the stick mode decides which
        // input it moves.
        Model.trims[0].src = c.trim_stick;
        Model.trims[0].step = 10;
        Model.trims[0].value[0] = 10;
        /* the aileron reads 6000 whichever physical stick carries it */
        Gui.aileron = Gui.rudder = STICK_6000;
        Gui.elevator = STICK_CENTRE;
        add(c.src, 0, 100, 0, MUX_REPLACE | MIXER_APPLY_TRIM);
        pass();
        EXPECT_EQ(Channels[0], c.expected) << "mode " << c.mode << " src " << int(c.src);
    }
}

TEST_F(Mixing, StickModeChoosesThePhysicalInput)
{
    // Mode 2 exchanges elevator and throttle, so each reads the other's Gui field. No mixer is
    // needed, since a pass stores the inputs in the source table in any case. Position 3 reads
    // 2000 x 3 - 10000 = -4000.
    Transmitter.mode = MODE_2;
    Gui.throttle = STICK_6000;  /* physical input 3, "RIGHT_V" */
    Gui.elevator = 3;           /* physical input 2, "LEFT_V" */
    pass();
    EXPECT_EQ(raw(INP_ELEVATOR), 6000);
    EXPECT_EQ(raw(INP_THROTTLE), -4000);
}

TEST_F(Mixing, SwashMixing)
{
    // For the 120 type the outputs are col - ele, col + ele / 2 + ail and col + ele / 2 - ail,
    // each input first scaled by its swashmix percentage. With all three at 10000 this gives 0,
    // 25000 and 5000. Type 120X exchanges the roles of aileron and elevator. Invert bit 1 negates
    // the elevator, 2 the aileron and 4 the collective.
    struct Case {
        SwashType type;
        u8 invert;
        u8 mix;
        int ail, ele, col;
        s16 out[3];
    } cases[] = {
        {SWASH_TYPE_120, 0, 100, 10, 0, 0, {0, 1000, -1000}},
        {SWASH_TYPE_120, 0, 100, 0, 10, 0, {-1000, 500, 500}},
        {SWASH_TYPE_120, 0, 100, 0, 0, 10, {1000, 1000, 1000}},
        {SWASH_TYPE_120, 0, 60, 10, 0, 0, {0, 600, -600}},
        {SWASH_TYPE_120, 1, 100, 0, 10, 0, {1000, -500, -500}},
        {SWASH_TYPE_120, 2, 100, 10, 0, 0, {0, -1000, 1000}},
        {SWASH_TYPE_120, 4, 100, 0, 0, 10, {-1000, -1000, -1000}},
        {SWASH_TYPE_120X, 0, 100, 10, 0, 0, {-1000, 500, 500}},
        {SWASH_TYPE_120X, 0, 100, 0, 10, 0, {0, 1000, -1000}},
        {SWASH_TYPE_140, 0, 100, 0, 10, 0, {-1000, 1000, 1000}},
        {SWASH_TYPE_140, 0, 100, 10, 0, 0, {0, 1000, -1000}},
        {SWASH_TYPE_90, 0, 100, 10, 10, 0, {-1000, 1000, -1000}},
        {SWASH_TYPE_NONE, 0, 100, 10, 20, 30, {1000, 2000, 3000}},
        {SWASH_TYPE_120, 0, 100, 100, 100, 100, {0, 25000, 5000}},
    };
    for (const Case &c : cases) {
        memset(Model.mixers, 0, sizeof Model.mixers);
        MIXER_Init();
        Model.swash_type = c.type;
        Model.swash_invert = c.invert;
        Model.swashmix[0] = Model.swashmix[1] = Model.swashmix[2] = c.mix;
        for (int ch = 0; ch < 3; ch++) {
            // This relies on the three cyclic templates having consecutive numbers.
            Model.templates[ch] = static_cast<u8>(MIXERTEMPLATE_CYC1 + ch);
            // The sum of 25000 in the last case would be cut to 15000 by the default limits.
            Model.limits[ch].max = Model.limits[ch].min = 250;
        }
        // Destinations 12 to 14 are the first three virtual channels; the cyclic outputs take
        // aileron, elevator and collective from them.
        constant(12, c.ail);
        constant(13, c.ele);
        constant(14, c.col);
        pass();
        for (int n = 0; n < 3; n++)
            EXPECT_EQ(Channels[n], c.out[n]) << "type " << c.type << " case " << (&c - cases) << " output " << n + 1;
    }
}

TEST_F(Mixing, CyclicSumsSaturate)
{
    Model.swash_type = SWASH_TYPE_140;
    Model.swashmix[0] = Model.swashmix[1] = Model.swashmix[2] = 100;
    // The inputs go straight into the table at 33 to 35, with no mixers involved. Output 2 adds
    // them to 90000, which must stop at 32767; wrapped to 16 bits it would read 24464. Output 3
    // subtracts the aileron, and -30000 - 30000 - 30000 stops at -32768.
    s16 values[NUM_SOURCES + 1] = {};
    values[33] = 30000;
    values[34] = 30000;
    values[35] = 30000;
    EXPECT_EQ(MIXER_CreateCyclicOutput(values, 2), 32767);
    values[35] = -30000;
    values[34] = -30000;
    EXPECT_EQ(MIXER_CreateCyclicOutput(values, 3), -32768);
}

TEST_F(Mixing, LimitStage)
{
    // The value is scaled, then reversed, then shifted by the subtrim, and clipped last. 8000 at
    // scale 50 is 4000, reversed -4000, and a subtrim of 100, counted in tenths of a percent, adds
    // 1000 to give -3000. Adding the subtrim before the reversal would give -5000. A negative
    // scale of 0 means that the positive scale serves both sides.
    struct Case {
        const char *what;
        int percent;
        Limit limit;
        s16 expected;
    } cases[] = {
        {"reverse, scale 50", 80, lim(CH_REVERSE, 150, 150, 50), -4000},
        {"and subtrim 10.0 %", 80, lim(CH_REVERSE, 150, 150, 50, 0, 0, 100), -3000},
        {"negative scale", -80, lim(0, 150, 150, 50, 25), -2000},
        {"negative scale unset", -80, lim(0, 150, 150, 50), -4000},
        {"negative scale, positive value", 80, lim(0, 150, 150, 50, 25), 4000},
        {"max 100", 120, lim(0, 100, 150, 100), 10000},
        {"min 0", -5, lim(0, 150, 0, 100), 0},
        {"default max", 127, lim(0, 150, 150, 200), 15000},
        {"default min", -127, lim(0, 150, 150, 200), -15000},
    };
    for (const Case &c : cases) {
        memset(Model.mixers, 0, sizeof Model.mixers);
        MIXER_Init();
        Model.limits[0] = c.limit;
        constant(0, c.percent);
        pass();
        EXPECT_EQ(Channels[0], c.expected) << c.what;
    }
}

TEST_F(Mixing, SafetySwitchForcesItsValueWithoutTheSpeedLimit)
{
    // The safety value takes the place of the mixer result but still passes scale, reverse,
    // subtrim and clipping: -10000 at scale 50 is -5000, reversed 5000, plus 1000 gives 6000. It
    // skips the speed limit, which at speed 10 allows 83 per pass, as the last case shows.
    struct Case {
        const char *what;
        u8 safetysw;
        int gear;
        Limit limit;
        s16 expected;
    } cases[] = {
        {"on", INP_GEAR1, 1, lim(0, 150, 150, 100, 0, 10), -10000},
        {"inverted, on", 0x80 | INP_GEAR1, 0, lim(0, 150, 150, 100, 0, 10), -10000},
        {"scaled, reversed, subtrimmed",
         INP_GEAR1, 1, lim(CH_REVERSE, 150, 150, 50, 0, 0, 100), 6000},
        {"limited", INP_GEAR1, 1, lim(0, 150, 50, 100), -5000},
        {"off: the speed limit holds", INP_GEAR1, 0, lim(0, 150, 150, 100, 0, 10), 83},
    };
    for (const Case &c : cases) {
        memset(Model.mixers, 0, sizeof Model.mixers);
        MIXER_Init();
        Gui.gear = c.gear;
        Model.limits[0] = c.limit;
        Model.limits[0].safetysw = c.safetysw;
        // Set to a value far from the mixer's 5000, so that the output tells which of the two was
        // used.
        Model.limits[0].safetyval = -100;
        constant(0, 50);
        pass();
        EXPECT_EQ(Channels[0], c.expected) << c.what;
    }
}

TEST_F(Mixing, SpeedLimitsTheStepPerPass)
{
    // The step per pass is speed x 100 / 12 with the fraction dropped, so 250 allows 2083. Four
    // passes reach 8332; the remaining 1668 is less than a step, so the fifth pass lands exactly
    // on 10000 without overshooting.
    Model.limits[0].speed = 250;
    Gui.aileron = STICK_FULL;
    add(INP_AILERON, 0);
    const s16 expected[] = {2083, 4166, 6249, 8332, 10000, 10000};
    for (s16 e : expected) {
        pass();
        EXPECT_EQ(Channels[0], e);
    }
    // Speed 60 allows 500 per pass, and the limit holds on the way down as well: 10000 - 500 =
    // 9500.
    Model.limits[0].speed = 60;
    Gui.aileron = STICK_CENTRE;
    pass();
    EXPECT_EQ(Channels[0], 9500);
}

TEST_F(Mixing, ChannelWithoutActiveMixersKeepsItsValue)
{
    // The reference is kept because the switch is added to the stored mixer later, between passes.
    Mixer &m = constant(0, 50);
    pass();
    ASSERT_EQ(Channels[0], 5000);
    m.sw = INP_GEAR1;  /* gear is at 0: the mixer is off */
    Gui.aileron = STICK_FULL;
    pass(3);
    EXPECT_EQ(Channels[0], 5000);
    // An empty list must act like a list of switched-off mixers: neither writes the channel, so
    // the old value stays until MIXER_Init clears it.
    memset(Model.mixers, 0, sizeof Model.mixers);
    pass();
    EXPECT_EQ(Channels[0], 5000);
    MIXER_Init();
    pass();
    EXPECT_EQ(Channels[0], 0);
}

TEST_F(Mixing, LoneAddingMixerBuildsOnThePreviousPass)
{
    // Nothing replaces the value before the addition, so it builds on what the last pass left and
    // grows by 1000 each time.
    constant(0, 10, MUX_ADD);
    for (s16 e : {1000, 2000, 3000}) {
        pass();
        EXPECT_EQ(Channels[0], e);
    }
    Model.limits[0].max = 250;
    // After three passes at 3000, thirty more would give 33000, so the 40 passes are enough to
    // reach the 16-bit limit. The output is clipped separately, at 250 percent.
    for (int i = 0; i < 40; i++)
        pass();
    EXPECT_EQ(raw(21), 32767) << "stops at the 16-bit limit";
    EXPECT_EQ(Channels[0], 25000);
}

TEST_F(Mixing, VirtualChannelsFeedLaterMixers)
{
    // Destination 12 is virtual channel 1, read back as source 33. The mixer that writes it comes
    // first in the list, so the second one sees 4000 in the same pass and halves it.
    constant(12, 40);
    add(33, 5, 50);
    pass();
    EXPECT_EQ(raw(33), 4000);
    EXPECT_EQ(Channels[5], 2000);
}

TEST_F(Mixing, MixerBeyondTheChannelsIsIgnored)
{
    // The fill pattern shows a stray write anywhere in the table. Destination 22 is the first one
    // past the twelve outputs and ten virtual channels; taken as valid it would land on entry 43,
    // the first trainer channel, and 200 would land beyond the array.
    s16 values[64];
    for (s16 &v : values)
        v = 0x5555;
    values[1] = 1000;
    for (u8 dest : {22, 29, 200, 255}) {
        Mixer m = {};
        m.src = INP_AILERON;
        m.dest = dest;
        m.scalar = 100;
        MIXER_ApplyMixer(&m, values, nullptr);
        for (int i = 2; i < 64; i++)
            ASSERT_EQ(values[i], 0x5555) << "dest " << int(dest) << " wrote entry " << i;
    }
    Gui.aileron = STICK_6000;
    // The same check through a full pass: the bad entry is skipped and does not end the walk
    // through the list.
    add(INP_AILERON, 40);
    add(INP_AILERON, 1);
    pass();
    EXPECT_EQ(Channels[1], 6000) << "the mixers after it still run";
}

TEST_F(Mixing, TrainerExtendsTheSourcesByAtMostEightChannels)
{
    // The upper two bits of num_ppmin hold the use of the trainer input and the lower six the
    // channel count. The count of 63 is more than the eight channels that exist, so the copy has
    // to stop at eight.
    Model.num_ppmin = (PPM_IN_SOURCE << 6) | 63;
    for (int j = 0; j < 8; j++)
        ppmChannels[j] = static_cast<s16>(100 * (j + 1));
    pass();
    EXPECT_EQ(raw(43), 0) << "no signal: the entries keep their values";
    ppmSync = 1;
    pass();
    for (int j = 0; j < 8; j++)
        EXPECT_EQ(raw(43 + j), 100 * (j + 1));
    EXPECT_EQ(raw(42), 0);
    Model.num_ppmin = (PPM_IN_SOURCE << 6) | 2;
    // Entry 45 still holds 300 from the pass before; reading -1 there would mean that the third
    // channel was copied in spite of the count of 2.
    ppmChannels[2] = -1;
    pass();
    EXPECT_EQ(raw(45), 300) << "beyond the count nothing is copied";
}

TEST_F(Mixing, TrainerReplacesChannelsWhileItsSwitchIsOn)
{
    // In this mode the trainer writes to outputs, and ppm_map holds output indexes counted from 0.
    Model.num_ppmin = (PPM_IN_TRAIN1 << 6) | 4;
    Model.train_sw = INP_GEAR1;
    Model.ppm_map[1] = 2;  /* PPM channel 2 onto output channel 3 */
    // The low limit tells the two paths apart: a trainer value of 9000 passes it, while the
    // mixer's 6000 is cut to 5000.
    Model.limits[2].max = 50;
    ppmChannels[1] = 9000;
    Gui.aileron = STICK_6000;
    add(INP_AILERON, 2);
    Gui.gear = 1;
    ppmSync = 1;
    pass();
    EXPECT_EQ(Channels[2], 9000) << "no limits on a trainer value";
    ppmSync = 0;
    // A changed trainer value without a signal shows whether the table is still being read; the
    // output must stay at 9000.
    ppmChannels[1] = 1;
    pass();
    EXPECT_EQ(Channels[2], 9000) << "lost signal holds the last value";
    Gui.gear = 0;
    pass();
    EXPECT_EQ(Channels[2], 5000);
}

TEST_F(Mixing, TrainerReplacesInputsWhileItsSwitchIsOn)
{
    // In this mode the trainer replaces inputs before the mixers run, and ppm_map holds input
    // numbers.
    Model.num_ppmin = (PPM_IN_TRAIN2 << 6) | 4;
    Model.train_sw = INP_GEAR1;
    Model.ppm_map[3] = INP_THROTTLE;
    // An emulated stick gives multiples of 2000, so -777 can only have come from the trainer.
    ppmChannels[3] = -777;
    Gui.throttle = STICK_6000;
    pass();
    EXPECT_EQ(raw(INP_THROTTLE), 6000) << "switch off";
    Gui.gear = 1;
    pass();
    EXPECT_EQ(raw(INP_THROTTLE), 6000) << "no signal yet: the last value";
    ppmSync = 1;
    pass();
    EXPECT_EQ(raw(INP_THROTTLE), -777);
    ppmSync = 0;
    pass();
    EXPECT_EQ(raw(INP_THROTTLE), -777);
    Gui.gear = 0;
    pass();
    EXPECT_EQ(raw(INP_THROTTLE), 6000);
}

TEST_F(Mixing, GetChannelAppliesTheChosenStepsOrReadsTheSource)
{
    // The mixer gives 12000. With every step applied it is reversed to -12000 and clipped to
    // -10000; with the scalar alone it stays 12000. Channel numbers from 12 on read the source
    // table without limits: 29 is 22 + 7, the eighth trainer channel, and numbers past it give 0.
    Model.limits[0].flags = CH_REVERSE;
    Model.limits[0].max = 100;
    Model.limits[0].min = 100;
    constant(0, 120);
    constant(12, 40);
    Model.num_ppmin = (PPM_IN_SOURCE << 6) | 8;
    ppmSync = 1;
    ppmChannels[7] = 4321;
    pass();
    EXPECT_EQ(MIXER_GetChannel(0, APPLY_ALL), -10000);
    EXPECT_EQ(MIXER_GetChannel(0, APPLY_SCALAR), 12000);
    EXPECT_EQ(MIXER_GetChannel(0, static_cast<LimitMask>(APPLY_REVERSE | APPLY_LIMITS)), -10000);
    EXPECT_EQ(MIXER_GetChannel(12, APPLY_ALL), 4000);
    EXPECT_EQ(MIXER_GetChannel(29, APPLY_ALL), 4321);
    EXPECT_EQ(MIXER_GetChannel(30, APPLY_ALL), 0);
    EXPECT_EQ(MIXER_GetChannel(255, APPLY_ALL), 0);
}

TEST_F(Mixing, CachedInputsFollowRealMovementOnly)
{
    // An input counts as moved when it differs from the cached value by more than the threshold,
    // and only then is the cache updated. From 0, 100 is too little and 101 is enough. From -99, a
    // reading of 0 is 99 away, so the cache keeps -99 and slow drift can still add up to a change.
    s16 cache[INP_LAST] = {};
    pass();
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 1) << "the switch positions read -10000";
    EXPECT_EQ(cache[INP_GEAR0], 10000);
    EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), 0);
    /* the trainer input sets the aileron to any value */
    Model.num_ppmin = (PPM_IN_TRAIN2 << 6) | 1;
    // GEAR0 is already on with the switch at 0, so turning the trainer on moves no switch that
    // would itself be reported as a change.
    Model.train_sw = INP_GEAR0;
    Model.ppm_map[0] = INP_AILERON;
    ppmSync = 1;
    struct Step {
        s16 value;
        int changed;
        s16 cached;
    } steps[] = {{100, 0, 0}, {101, 1, 101}, {-99, 1, -99}, {0, 0, -99}, {150, 1, 150}};
    for (const Step &st : steps) {
        ppmChannels[0] = st.value;
        pass();
        EXPECT_EQ(MIXER_GetCachedInputs(cache, 100), st.changed) << st.value;
        EXPECT_EQ(cache[INP_AILERON], st.cached) << st.value;
    }
}

/* Trims */

namespace {

constexpr u32 LV_POS = BUTTON_MASK(BUT_TRIM_LV_POS);
constexpr u32 LV_NEG = BUTTON_MASK(BUT_TRIM_LV_NEG);

// Adds one trim on physical stick 2 with the left vertical buttons. Its value changes through
// BUTTON_Handler and the emulated clock, so presses, repeats and beeps take the same path as on
// the handset.
class Trims : public Mixing {
protected:
    void SetUp() override
    {
        // This comes first because it clears the whole model, including the trim set up below.
        Mixing::SetUp();
        Transmitter.volume = 10;
        trim().src = 2;
        trim().pos = BUT_TRIM_LV_POS;
        trim().neg = BUT_TRIM_LV_NEG;
        // Registration takes the buttons from the trims, so it has to follow every change of pos
        // or neg.
        MIXER_RegisterTrimButtons();
        Gui.buttons = 0;
        BUTTON_Handler();
        // Puts the last beep of an earlier test more than 150 ms back, so that the first press can
        // beep; the output is then emptied so that beeps starts at zero.
        HEADLESS_Tick(200);
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        Gui.buttons = 0;
        BUTTON_Handler();
        // With no trims left, registering again takes the buttons away from them, so later tests
        // find none in use.
        memset(Model.trims, 0, sizeof Model.trims);
        MIXER_RegisterTrimButtons();
        Mixing::TearDown();
    }

    static Trim &trim() { return Model.trims[0]; }

    /* Holds the buttons for ms milliseconds, scanning every 5 ms, then lets go. */
    static void hold(u32 buttons, int ms)
    {
        // The press is seen before any time passes and the release after it, so a hold of 0 ms is
        // still a full press. The first long press arrives at the scan at 505 ms and repeats every
        // 100 ms after that.
        Gui.buttons = buttons;
        BUTTON_Handler();
        for (int t = 1; t <= ms; t++) {
            HEADLESS_Tick(1);
            if (t % 5 == 0)
                BUTTON_Handler();
        }
        Gui.buttons = 0;
        BUTTON_Handler();
    }

    static void tap(u32 buttons) { hold(buttons, 0); }

    static int beeps()
    {
        // Taking the output also empties it, so each call counts the beeps since the last one.
        const std::string out = HEADLESS_TakeOutput();
        int n = 0;
        for (size_t at = out.find("beep\n"); at != std::string::npos; at = out.find("beep\n", at + 1))
            n++;
        return n;
    }
};

} // namespace

TEST_F(Trims, StepEncodings)
{
    // Up to step 10 a press moves one count and the step sets its worth, 10 units per step. Above
    // that a count stays at 100 units and the press grows: step 99 moves 99 / 10 = 9 counts, and a
    // long press 99 x 9 / 10 = 89, fractions dropped. From 100 on, a repeat is as large as a
    // press.
    struct Case {
        u8 step;
        int tap, long_press;  /* counts of a press, and of one long-press repeat */
        s32 per_count;        /* channel units of one count */
    } cases[] = {
        {0, 1, 9, 0},     {1, 1, 9, 10},    {5, 1, 9, 50},      {10, 1, 9, 100},      {11, 1, 9, 100},
        {50, 5, 45, 100}, {99, 9, 89, 100}, {100, 10, 10, 100}, {190, 100, 100, 100},
    };
    for (const Case &c : cases) {
        trim().step = c.step;
        trim().value[0] = 0;
        tap(LV_POS);
        // The trim value itself ends at 100 counts, which matters for step 190, where a press and
        // a repeat would add up to 200.
        EXPECT_EQ(trim().value[0], std::min(c.tap, 100)) << "tap, step " << int(c.step);
        trim().value[0] = 0;
        hold(LV_POS, 505);  /* a press, then one long press */
        EXPECT_EQ(trim().value[0], std::min(c.tap + c.long_press, 100)) << "long press, step " << int(c.step);
        trim().value[0] = 0;
        tap(LV_NEG);
        EXPECT_EQ(trim().value[0], -std::min(c.tap, 100)) << "tap down, step " << int(c.step);
        trim().value[0] = 7;
        EXPECT_EQ(MIXER_GetTrimValue(0), 7 * c.per_count) << "step " << int(c.step);
    }
}

TEST_F(Trims, FullTrimInChannelUnits)
{
    // 100 counts at step 10 are 100 x 100 = 10000, the full stick travel. Step 150 moves more
    // counts per press but leaves the worth of a count at 100.
    trim().value[0] = 100;
    trim().step = 10;
    EXPECT_EQ(MIXER_GetTrimValue(0), 10000);
    trim().step = 1;
    EXPECT_EQ(MIXER_GetTrimValue(0), 1000);
    trim().value[0] = -100;
    trim().step = 150;
    EXPECT_EQ(MIXER_GetTrimValue(0), -10000);
}

TEST_F(Trims, LongPressRepeatsEvery100ms)
{
    hold(LV_POS, 1005);  /* long presses at 505, 605 ... 1005 ms */
    // One count for the press and nine for each of the six repeats give 55. Going back, the press
    // leaves 54, which the six repeats bring exactly to 0.
    EXPECT_EQ(trim().value[0], 1 + 6 * 9);
    hold(LV_NEG, 1005);
    EXPECT_EQ(trim().value[0], 0) << "stops at the centre";
}

TEST_F(Trims, StopAtTheCentreInterruptsTheLongPress)
{
    // The press gives 2, and the first repeat would cross to -7 but stops at 0. The button stays
    // down for ten more repeats, which must do nothing until it is released. The ends at 100 and
    // -100 stop the value too.
    trim().value[0] = 3;
    hold(LV_NEG, 1505);
    EXPECT_EQ(trim().value[0], 0);
    trim().value[0] = 95;
    hold(LV_POS, 1505);
    EXPECT_EQ(trim().value[0], 100);
    trim().value[0] = -95;
    hold(LV_NEG, 1505);
    EXPECT_EQ(trim().value[0], -100);
}

TEST_F(Trims, SingleStepsCrossNoCentre)
{
    trim().step = 100;  /* ten counts a press */
    // From 5, ten counts down would give -5, so the press stops at 0. The next one starts on the
    // centre and moves the full ten.
    trim().value[0] = 5;
    tap(LV_NEG);
    EXPECT_EQ(trim().value[0], 0);
    tap(LV_NEG);
    EXPECT_EQ(trim().value[0], -10);
    tap(LV_POS);
    EXPECT_EQ(trim().value[0], 0);
}

TEST_F(Trims, TrimSwitchSelectsAValueOverItsOwnPositions)
{
    // Three different values make the selected one visible. The trim switch names the first
    // position of a switch, and the position that is on picks the value; any other source selects
    // value 0.
    trim().value[0] = 10;
    trim().value[1] = 20;
    trim().value[2] = 30;
    struct Case {
        u8 sw;
        int mix, gear, aux4, aux5;
        s8 expected;
    } cases[] = {
        {INP_MIX0, 0, 0, 5, 5, 10},  {INP_MIX0, 1, 0, 5, 5, 20}, {INP_MIX0, 2, 0, 5, 5, 30},
        {INP_GEAR0, 0, 1, 5, 5, 20}, {INP_GEAR0, 2, 0, 5, 5, 10},
        {INP_GEAR1, 0, 0, 5, 5, 10},  /* the MIX switch after it is not read */
        {INP_AUX4, 0, 0, 0, 10, 10},  /* no switch: one value */
        {INP_AUX4, 0, 0, 10, 10, 10},
        {50, 0, 0, 5, 5, 10},
        {0x80 | INP_MIX0, 1, 0, 5, 5, 10},
        {200, 1, 0, 5, 5, 10},
    };
    for (const Case &c : cases) {
        trim().sw = c.sw;
        Gui.mix = c.mix;
        Gui.gear = c.gear;
        Gui.aux4 = c.aux4;
        Gui.aux5 = c.aux5;
        // The switch is read from the inputs stored by the last pass, so a change in Gui takes
        // effect after a pass.
        pass();
        EXPECT_EQ(*MIXER_GetTrim(0), c.expected) << "switch " << int(c.sw) << " case " << (&c - cases);
    }
    trim().sw = INP_MIX0;
    Gui.mix = 2;
    pass();
    tap(LV_POS);
    EXPECT_EQ(trim().value[2], 31) << "the buttons change the selected value";
}

TEST_F(Trims, SwitchModes)
{
    struct Event {
        u32 buttons;
        int hold_ms;
        s8 after;
    };
    // Momentary is 100 while a button is held and -100 afterwards. On/off sets the side of the
    // button pressed. Toggle changes sides with either button, going to -100 from 0. The 600 ms
    // events show that a long press does not act a second time.
    struct Case {
        u8 step;
        s8 start;
        Event events[3];
    } cases[] = {
        {TRIM_MOMENTARY, 0, {{LV_POS, 0, -100}, {LV_NEG, 600, -100}, {LV_POS, 0, -100}}},
        {TRIM_ONOFF, 0, {{LV_NEG, 0, -100}, {LV_POS, 600, 100}, {LV_POS, 0, 100}}},
        {TRIM_TOGGLE, 0, {{LV_POS, 0, -100}, {LV_NEG, 0, 100}, {LV_POS, 600, -100}}},
    };
    for (const Case &c : cases) {
        trim().step = c.step;
        trim().value[0] = c.start;
        for (const Event &e : c.events) {
            hold(e.buttons, e.hold_ms);
            EXPECT_EQ(trim().value[0], e.after) << "mode " << int(c.step) << " event " << (&e - c.events);
        }
        EXPECT_EQ(beeps(), 0) << "switch modes do not beep";
    }
    trim().step = TRIM_MOMENTARY;
    // hold releases the buttons before it returns, so the value during the press needs a press by
    // hand.
    Gui.buttons = LV_NEG;
    BUTTON_Handler();
    EXPECT_EQ(trim().value[0], 100) << "momentary: on while held";
    HEADLESS_Tick(600);
    BUTTON_Handler();
    EXPECT_EQ(trim().value[0], 100);
    Gui.buttons = 0;
    BUTTON_Handler();
    EXPECT_EQ(trim().value[0], -100);
}

TEST_F(Trims, AtMostOneBeepPer150ms)
{
    tap(LV_POS);
    EXPECT_EQ(beeps(), 1);
    HEADLESS_Tick(150);
    tap(LV_POS);
    EXPECT_EQ(beeps(), 0) << "150 ms is not more than 150 ms";
    // A tap that stayed silent does not restart the interval: this one comes 151 ms after the last
    // beep and sounds.
    HEADLESS_Tick(1);
    tap(LV_POS);
    EXPECT_EQ(beeps(), 1);
    // With taps every 50 ms, the one at 150 ms is still too early, so the beeps fall at 200 and
    // 400 ms of the 450 ms.
    for (int i = 0; i < 9; i++) {
        HEADLESS_Tick(50);
        tap(LV_POS);
    }
    EXPECT_EQ(beeps(), 2) << "taps every 50 ms beep every 200 ms";
}

TEST_F(Trims, BeepFrequencies)
{
    // Small steps sound 1300 away from the centre and 1000 toward it. Steps of 100, and long
    // presses, sound 1000 + 10 x the distance from the centre: -20 gives 1200. In the last case
    // the press gives 11 and the repeat 20, so its tone is 1200.
    struct Case {
        u8 step;
        s8 start;
        u32 button;
        int hold_ms;
        s8 value;
        u16 freq;
    } cases[] = {
        {1, 0, LV_POS, 0, 1, 1300},      /* away from the centre */
        {1, 1, LV_NEG, 0, 0, 1000},      /* toward it */
        {1, 0, LV_NEG, 0, -1, 1300},
        {1, -5, LV_POS, 0, -4, 1000},
        {50, 0, LV_POS, 0, 5, 1300},
        {100, 0, LV_POS, 0, 10, 1100},   /* big steps sound the position */
        {100, -30, LV_POS, 0, -20, 1200},
        {1, 10, LV_POS, 505, 20, 1200},  /* the long press beeps last */
    };
    for (const Case &c : cases) {
        // Each case needs its own beep, so the 150 ms since the previous one must have passed.
        HEADLESS_Tick(200);
        trim().step = c.step;
        trim().value[0] = c.start;
        hold(c.button, c.hold_ms);
        EXPECT_EQ(trim().value[0], c.value) << "case " << (&c - cases);
        EXPECT_EQ(MIXER_GetTrimBeepFreq(), c.freq) << "case " << (&c - cases);
    }
}

TEST_F(Trims, OnlyTheTrimsButtonsAreRegistered)
{
    Model.trims[1].src = 1;
    Model.trims[1].pos = BUT_TRIM_RH_POS;
    Model.trims[1].neg = BUT_NONE;
    Model.trims[2].src = 3;
    Model.trims[2].pos = 200;  /* no such button */
    MIXER_RegisterTrimButtons();
    tap(BUTTON_MASK(BUT_TRIM_RH_POS));
    EXPECT_EQ(Model.trims[1].value[0], 1);
    EXPECT_EQ(trim().value[0], 0);
    HEADLESS_TakeOutput();

    /* a handler behind the trims gets every button they do not listen to */
    static int taken;
    // The handler has no captures, so the counter is static; it is set here because a static keeps
    // its value if the test runs again.
    taken = 0;
    buttonAction_t behind = {};
    BUTTON_RegisterCallback(&behind, ~(LV_POS | LV_NEG | BUTTON_MASK(BUT_TRIM_RH_POS)), BUTTON_PRESS,
                            [](u32, u8, void *) -> u8 { return static_cast<u8>(++taken); }, nullptr);
    EXPECT_EQ(HEADLESS_TakeOutput(), "") << "no overlap with the trims' mask";
    // Three of the 32 buttons belong to the trims, which leaves 29. If the button number 200 or
    // BUT_NONE had claimed a bit as well, fewer presses would reach the handler.
    for (u32 bit = 0; bit < 32; bit++) {
        const u32 mask = 1u << bit;
        if (mask & (LV_POS | LV_NEG | BUTTON_MASK(BUT_TRIM_RH_POS)))
            continue;
        tap(mask);
    }
    // The record lives on the stack and must leave the handler list before the test returns.
    BUTTON_UnregisterCallback(&behind);
    EXPECT_EQ(taken, 29);
    EXPECT_EQ(Model.trims[1].value[0], 1);
}

TEST_F(Trims, TrimSourcesAreFoundThroughTheStickMode)
{
    // The trim sits on physical stick 2, which is the elevator in mode 1 and the throttle in mode
    // 2. Unused trims also have source 0, so asking for source 0 must not match them.
    EXPECT_EQ(MIXER_SourceHasTrim(INP_ELEVATOR), 1);
    EXPECT_EQ(MIXER_SourceHasTrim(INP_THROTTLE), 0);
    EXPECT_EQ(MIXER_SourceHasTrim(0), 0) << "unused trims act on nothing";
    Transmitter.mode = MODE_2;
    EXPECT_EQ(MIXER_SourceHasTrim(INP_ELEVATOR), 0);
    EXPECT_EQ(MIXER_SourceHasTrim(INP_THROTTLE), 1);
}

TEST_F(Trims, OutputChannelTrimIsAddedByItsLimitStage)
{
    // A trim whose source is an output channel acts after the mixers: -20 counts at step 10 are
    // -2000, so the raw value stays 5000 while the output becomes 3000.
    Model.trims[1].src = 21 + 4;
    Model.trims[1].step = 10;
    Model.trims[1].value[0] = -20;
    constant(4, 50);
    pass();
    EXPECT_EQ(raw(25), 5000);
    EXPECT_EQ(Channels[4], 3000);
}

/* The 5 ms tick itself recomputes the channels of the model. */
TEST_F(Mixing, TheFiveMillisecondTickRecomputesTheChannels)
{
    Gui.aileron = STICK_6000;
    add(INP_AILERON, 7, 50);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    // Four milliseconds are one short of the period, so the channel must still be untouched.
    HEADLESS_Tick(4);
    EXPECT_EQ(Channels[7], 0);
    HEADLESS_Tick(1);
    EXPECT_EQ(Channels[7], 3000);
    // Otherwise the clock ticks of later tests would go on recomputing the channels.
    CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
}
