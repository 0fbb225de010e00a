/* The mixer list: storing a channel's mixers with the room check, the
   dropping of channels without mixers, the trim flag, the dependency
   order and its loops, the channel re-map for a protocol, and limits. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"

namespace {

// Add a channel index to get its source number. The virtual channels follow the twelve outputs
// directly, so 33 is 21 + 12.
constexpr u8 SRC_CH = 21;    /* source of output channel 1 */
constexpr u8 SRC_VIRT = 33;  /* source of virtual channel 1 */

Mixer mixer(u8 src, u8 dest, u8 sw = 0, s8 scalar = 100)
{
    Mixer m = {};
    m.src = src;
    m.dest = dest;
    m.sw = sw;
    m.scalar = scalar;
    return m;
}

/* The used part of the list as (source, destination) pairs. */
std::vector<std::pair<int, int>> list(void)
{
    // An entry counts as used when its source is non-zero without the inversion bit. The pair
    // keeps the bit, so expected lists must include it.
    std::vector<std::pair<int, int>> out;
    for (const Mixer &m : Model.mixers)
        if (m.src & SOURCE_MASK)
            out.emplace_back(m.src, m.dest);
    return out;
}

/* The used entries come first, then only all-zero records. */
bool compacted(void)
{
    static const Mixer zero = {};
    int i = 0;
    // The bound is tested first, so a completely full list is never read past its end.
    while (i < NUM_MIXERS && (Model.mixers[i].src & SOURCE_MASK))
        i++;
    for (; i < NUM_MIXERS; i++)
        if (memcmp(&Model.mixers[i], &zero, sizeof zero) != 0)
            return false;
    return true;
}

using Pairs = std::vector<std::pair<int, int>>;

// Fixture for the stored list itself; no channel values are computed. Tests put mixers in with
// place, call the storing functions, and compare the order through list and the messages through
// HEADLESS_TakeOutput.
class MixerList : public ::testing::Test {
protected:
    void SetUp() override
    {
        memset(&Model, 0, sizeof Model);
        // A zeroed template means no mixers, and the next store would drop everything placed.
        // Complex also leaves the trim flag as given.
        for (u8 &t : Model.templates)
            t = MIXERTEMPLATE_COMPLEX;
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        memset(&Model, 0, sizeof Model);
        HEADLESS_TakeOutput();
    }

    /* Places mixers straight into the list, as a file reader would. */
    void place(std::initializer_list<Mixer> mixers)
    {
        // New entries follow the used ones at the front, which must leave enough room. Nothing is
        // sorted or checked here, so a test can build orders that MIXER_SetMixers would not leave
        // behind.
        int i = 0;
        while ((Model.mixers[i].src & SOURCE_MASK) != 0)
            i++;
        for (const Mixer &m : mixers)
            Model.mixers[i++] = m;
    }

    void fill_others(int count, u8 skip)
    {
        for (int i = 0; i < count; i++) {
            // Spreads the entries over the channels; the skipped one passes its share to the next,
            // so it stays free of mixers.
            u8 dest = static_cast<u8>(i % NUM_CHANNELS);
            if (dest == skip)
                dest = static_cast<u8>((dest + 1) % NUM_CHANNELS);
            place({mixer(1, dest)});
        }
    }
};

TEST_F(MixerList, RoomIsCountedWithoutTheChannelsOwnMixers)
{
    // The 85 mixers of other channels and three of channel 0 fill all 88 entries. Storing three
    // new ones still works, because the old three of the same channel are replaced and count as
    // free.
    fill_others(85, 0);
    place({mixer(1, 0), mixer(2, 0), mixer(3, 0)});
    const Mixer three[] = {mixer(4, 0), mixer(5, 0), mixer(6, 0)};
    EXPECT_EQ(MIXER_SetMixers(three, 3), 1);
    EXPECT_EQ(MIXER_GetMixers(0, nullptr, 0), 0);
    Mixer got[10];
    ASSERT_EQ(MIXER_GetMixers(0, got, 10), 3);
    EXPECT_EQ(got[0].src, 4);
    EXPECT_EQ(got[2].src, 6);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    static struct Model before;
    // A refused store must not have removed the old mixers already, so the whole model is compared
    // byte by byte.
    memcpy(&before, &Model, sizeof Model);
    const Mixer four[] = {mixer(7, 0), mixer(8, 0), mixer(9, 0), mixer(10, 0)};
    EXPECT_EQ(MIXER_SetMixers(four, 4), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Need 4 free mixers, but only 3 are available\n");
    EXPECT_EQ(memcmp(&before, &Model, sizeof Model), 0);
}

TEST_F(MixerList, StoringCompactsAndSkipsEmptyEntries)
{
    place({mixer(1, 0), mixer(2, 1), mixer(3, 2)});
    // The entry keeps its destination, so this shows that the source alone decides whether it is
    // in use.
    Model.mixers[1].src = 0;  /* a hole left by an edit */
    // A source with nothing but the inversion bit is as empty as 0; both are left out, while the
    // entries around them keep their order.
    const Mixer given[] = {mixer(5, 3), mixer(0, 3), mixer(SOURCE_INVERTED, 3), mixer(6, 3)};
    EXPECT_EQ(MIXER_SetMixers(given, 4), 1);
    EXPECT_EQ(list(), Pairs({{1, 0}, {3, 2}, {5, 3}, {6, 3}}));
    EXPECT_TRUE(compacted());
}

TEST_F(MixerList, ChannelsWithoutMixerTemplatesLoseTheirMixers)
{
    struct Case {
        TemplateType tmpl;
        bool kept;
    } cases[] = {
        {MIXERTEMPLATE_NONE, false},   {MIXERTEMPLATE_CYC1, false},   {MIXERTEMPLATE_CYC2, false},
        {MIXERTEMPLATE_CYC3, false},   {MIXERTEMPLATE_SIMPLE, true},  {MIXERTEMPLATE_EXPO_DR, true},
        {MIXERTEMPLATE_COMPLEX, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MIXER_TemplateName(c.tmpl));
        memset(Model.mixers, 0, sizeof Model.mixers);
        place({mixer(1, 1), mixer(2, 1)});
        MIXER_SetTemplate(1, c.tmpl);
        // The store goes to channel 0, yet it cleans channel 1: templates are checked for the
        // whole list and not just for the channel being stored.
        const Mixer other[] = {mixer(3, 0)};
        EXPECT_EQ(MIXER_SetMixers(other, 1), 1);
        EXPECT_EQ(list(), c.kept ? Pairs({{3, 0}, {1, 1}, {2, 1}}) : Pairs({{3, 0}}));
        EXPECT_TRUE(compacted());
    }
}

TEST_F(MixerList, OnlyComplexChannelsMayLeaveTheTrimOut)
{
    // For simple and expo templates the store sets MIXER_APPLY_TRIM itself and keeps the mux type.
    // A complex channel keeps the flags it was given.
    struct Case {
        TemplateType tmpl;
        u8 flags;
    } cases[] = {
        {MIXERTEMPLATE_SIMPLE, MIXER_APPLY_TRIM | MUX_ADD},
        {MIXERTEMPLATE_EXPO_DR, MIXER_APPLY_TRIM | MUX_ADD},
        {MIXERTEMPLATE_COMPLEX, MUX_ADD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(MIXER_TemplateName(c.tmpl));
        MIXER_SetTemplate(4, c.tmpl);
        Mixer m = mixer(2, 4);
        m.flags = MUX_ADD;
        EXPECT_EQ(MIXER_SetMixers(&m, 1), 1);
        Mixer got;
        ASSERT_EQ(MIXER_GetMixers(4, &got, 1), 1);
        EXPECT_EQ(got.flags, c.flags);
    }
}

TEST_F(MixerList, ChannelsComeAfterTheChannelsTheyRead)
{
    // The base order is by destination, with the mixers of one channel in their stored order. A
    // channel moves behind another when it reads it as source or switch, inverted or not. Its own
    // value, trainer inputs and channels without mixers do not hold it back.
    struct Case {
        const char *what;
        std::vector<Mixer> before;
        Pairs after;
    } cases[] = {
        {"destination order, outputs before virtuals", {mixer(1, 13), mixer(2, 3), mixer(3, 0), mixer(4, 3)},
         {{3, 0}, {2, 3}, {4, 3}, {1, 13}}},
        {"Ch1 reads Ch3", {mixer(SRC_CH + 2, 0), mixer(1, 2)}, {{1, 2}, {SRC_CH + 2, 0}}},
        {"Ch1 switched by inverted Ch2", {mixer(1, 0, SOURCE_INVERTED | (SRC_CH + 1)), mixer(2, 1)},
         {{2, 1}, {1, 0}}},
        {"Ch2 reads Virt1 inverted", {mixer(SOURCE_INVERTED | SRC_VIRT, 1), mixer(3, 12)},
         {{3, 12}, {SOURCE_INVERTED | SRC_VIRT, 1}}},
        {"a chain Ch1 <- Ch2 <- Ch3", {mixer(SRC_CH + 1, 0), mixer(SRC_CH + 2, 1), mixer(1, 2)},
         {{1, 2}, {SRC_CH + 2, 1}, {SRC_CH + 1, 0}}},
        {"reading itself and a trainer input", {mixer(SRC_CH + 1, 1), mixer(50, 0, SRC_CH)},
         {{50, 0}, {SRC_CH + 1, 1}}},
        {"reading a channel without mixers", {mixer(SRC_CH + 5, 0)}, {{SRC_CH + 5, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        memset(Model.mixers, 0, sizeof Model.mixers);
        for (const Mixer &m : c.before)
            place({m});
        // Storing nothing replaces no channel but still sorts the list, so the order can be tested
        // alone.
        EXPECT_EQ(MIXER_SetMixers(nullptr, 0), 1);
        EXPECT_EQ(list(), c.after);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
    }
}

TEST_F(MixerList, ALoopKeepsTheStoredChannelLast)
{
    // Ch1 and Ch2 read each other, so no order satisfies both. Ch5 is free and goes first; the
    // channel being stored goes last with its mixers together. The store succeeds all the same and
    // only prints a message.
    place({mixer(SRC_CH + 1, 0), mixer(3, 4), mixer(SRC_CH, 1)});
    const Mixer ch1[] = {mixer(SRC_CH + 1, 0), mixer(2, 0)};
    EXPECT_EQ(MIXER_SetMixers(ch1, 2), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Could not place all mixers!\n");
    EXPECT_EQ(list(), Pairs({{3, 4}, {SRC_CH, 1}, {SRC_CH + 1, 0}, {2, 0}}));
    EXPECT_TRUE(compacted());
}

TEST_F(MixerList, ChannelOrderOfTheProtocolMovesMixersAndTemplates)
{
    // DSM protocols exchange outputs 1 and 3, Flysky exchanges 1 and 2, and the others leave the
    // order alone. Mixers and templates have to move together, or a channel would get mixers that
    // do not suit its template.
    struct Case {
        Protocols protocol;
        int swapped;  /* channel index swapped with another; -1: none */
        int with;
    } cases[] = {
        {PROTOCOL_VODU, -1, -1}, {PROTOCOL_DSM2, 0, 2}, {PROTOCOL_DSMX, 0, 2},
        {PROTOCOL_FLYSKY, 0, 1}, {PROTOCOL_PPM, -1, -1}, {PROTOCOL_NONE, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(ProtocolNames[c.protocol]);
        memset(Model.mixers, 0, sizeof Model.mixers);
        for (u8 ch = 0; ch < 6; ch++) {
            place({mixer(static_cast<u8>(ch + 1), ch)});
            MIXER_SetTemplate(ch, ch % 2 ? MIXERTEMPLATE_EXPO_DR : MIXERTEMPLATE_SIMPLE);
        }
        // Channels 0 and 2 would otherwise share the simple template, and their exchange would not
        // show.
        MIXER_SetTemplate(2, MIXERTEMPLATE_COMPLEX);
        u8 templates[NUM_CHANNELS];
        memcpy(templates, Model.templates, sizeof templates);
        Model.protocol = c.protocol;
        MIXER_AdjustForProtocol();
        for (int ch = 0; ch < 6; ch++) {
            // Gives the channel whose content should have arrived at ch. With -1 for no exchange
            // neither test matches, so ch maps to itself.
            const int from = ch == c.swapped ? c.with : ch == c.with ? c.swapped : ch;
            Mixer got;
            ASSERT_EQ(MIXER_GetMixers(ch, &got, 1), 1) << "channel " << ch;
            EXPECT_EQ(got.src, from + 1) << "channel " << ch;
            EXPECT_EQ(MIXER_GetTemplate(ch), templates[from]) << "channel " << ch;
        }
        // The exchange must neither lose nor double a mixer.
        EXPECT_EQ(list().size(), 6u);
        EXPECT_TRUE(compacted());
    }
}

TEST_F(MixerList, ADsmModelGetsTheThrottleOnChannelOne)
{
    Model.protocol = PROTOCOL_DSM2;
    place({mixer(2, 0), mixer(3, 2), mixer(1, 1)});  /* ELE, THR, AIL in the stored order */
    // Destinations 0 and 2 are exchanged and the list is sorted again, so the throttle mixer comes
    // first although it was stored second.
    MIXER_AdjustForProtocol();
    EXPECT_EQ(list(), Pairs({{3, 0}, {1, 1}, {2, 2}}));
}

TEST_F(MixerList, LimitsOfOutputChannelsOnly)
{
    Limit l;
    // The pattern shows which fields the defaults leave alone: flags and subtrim keep their old
    // content, so a caller that wants them empty has to clear the record first.
    memset(&l, 0x5A, sizeof l);
    MIXER_SetDefaultLimit(&l);
    EXPECT_EQ(l.max, 150);
    EXPECT_EQ(l.min, 150);
    EXPECT_EQ(l.servoscale, 100);
    EXPECT_EQ(l.servoscale_neg, 0);
    EXPECT_EQ(l.flags, 0x5A);
    EXPECT_EQ(l.subtrim, 0x5A5A);

    static struct Model before;
    memcpy(&before, &Model, sizeof Model);
    // Index 11 is the last output; 12 is a virtual channel and has no limit, so these writes must
    // be ignored.
    MIXER_SetLimit(12, &l);
    MIXER_SetLimit(-1, &l);
    EXPECT_EQ(memcmp(&before, &Model, sizeof Model), 0);

    MIXER_SetLimit(11, &l);
    Limit got;
    MIXER_GetLimit(11, &got);
    EXPECT_EQ(memcmp(&got, &l, sizeof l), 0);
    for (int ch : {12, 15, 21, -1}) {
        // Filled with a pattern to show that reading outside the outputs gives a zeroed record and
        // does not leave the caller's old data in place.
        memset(&got, 0x33, sizeof got);
        MIXER_GetLimit(ch, &got);
        static const Limit zero = {};
        EXPECT_EQ(memcmp(&got, &zero, sizeof zero), 0) << "channel " << ch;
    }
}

TEST_F(MixerList, AFreshMixerReadsItsOwnChannelLinearly)
{
    Mixer m;
    memset(&m, 0x77, sizeof m);
    // The smoothing bit is stored together with the curve type, and the call must keep it while
    // changing the type to expo.
    m.curve.type = static_cast<CurveType>(CURVE_SMOOTH | CURVE_13POINT);
    MIXER_InitMixer(&m, 5);
    // Inputs count from 1 and channels from 0, so channel index 5 reads source 6.
    EXPECT_EQ(m.src, 6);
    EXPECT_EQ(m.dest, 5);
    EXPECT_EQ(m.sw, 0);
    EXPECT_EQ(m.scalar, 100);
    EXPECT_EQ(m.offset, 0);
    EXPECT_EQ(m.flags, 0x77);
    EXPECT_EQ(m.curve.type, CURVE_SMOOTH | CURVE_EXPO);
    for (s8 p : m.curve.points)
        EXPECT_EQ(p, 0);
    // An expo curve with all its points at zero is a straight line, so the value comes back
    // unchanged.
    EXPECT_EQ(CURVE_Evaluate(-4321, &m.curve), -4321);
}

TEST_F(MixerList, TemplatesOutsideTheChannelsAreNone)
{
    // Both writes must be ignored; 21 is the highest valid index, the last of the ten virtual
    // channels.
    MIXER_SetTemplate(NUM_CHANNELS, MIXERTEMPLATE_SIMPLE);
    MIXER_SetTemplate(-1, MIXERTEMPLATE_SIMPLE);
    EXPECT_EQ(MIXER_GetTemplate(NUM_CHANNELS), MIXERTEMPLATE_NONE);
    EXPECT_EQ(MIXER_GetTemplate(-1), MIXERTEMPLATE_NONE);
    MIXER_SetTemplate(21, MIXERTEMPLATE_CYC2);
    EXPECT_EQ(Model.templates[21], MIXERTEMPLATE_CYC2);
}

TEST(MixerNames, TemplatesAndSwashTypes)
{
    // The position in each array is the enum value, so a change in the enum order shows up here.
    // The last entry is what the first number past the known values returns.
    const char *templates[] = {"None", "Simple", "Expo&DR", "Complex", "Cyclic1", "Cyclic2", "Cyclic3", "Unknown"};
    for (int t = 0; t < static_cast<int>(ARRAY_SIZE(templates)); t++)
        EXPECT_STREQ(MIXER_TemplateName(static_cast<TemplateType>(t)), templates[t]);
    const char *swash[] = {"None", "120", "120X", "140", "90", ""};
    for (int t = 0; t < static_cast<int>(ARRAY_SIZE(swash)); t++)
        EXPECT_STREQ(MIXER_SwashType(static_cast<SwashType>(t)), swash[t]);
}

} // namespace
