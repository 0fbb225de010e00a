/* The gyro sense page: its rows, gains stored as mixer scales, the output
   channel moving the gyro mixers, the validity message, and EXIT. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "std_edit_fixture.h"

namespace {

// Checks the page that sets one gyro gain per switch position and chooses the channel the gyro
// mixers sit on. A gain is kept as a mixer scale running from -100 to 100, shown as 0 to 100 %, so
// scale = 2 * gain - 100. Tests write scales, mixers or the gyro switch to the model, open the
// page, press keys and read both screen and model back. GEAR0 and MIX0 are the first positions of
// a two-position and a three-position switch, which decides how many gains the model must hold.
constexpr u8 GEAR0 = 13, MIX0 = 15;

class StdGyro : public StdEditTest {
protected:
    void SetUp() override
    {
        StdEditTest::SetUp();
        // No event handler is registered: all the changes tested here come from keys.
        use_page(PAGEID_GYROSENSE, PAGE_GyroSenseInit, nullptr, nullptr);
        HEADLESS_HandsetAtRest();
        MIXER_CalcChannels();  /* the inputs the graph marks are those at rest */
    }

    // Number of mixers now on channel ch; it shows whether a move emptied the old channel and
    // filled the new one.
    static int count(int ch)
    {
        struct Mixer *m[4];
        return mixers_of(ch, m);
    }
    // Read from the channel map on each call, so no test carries a fixed channel number.
    static int gear() { return mapped_std_channels.gear; }
    static int aux2() { return mapped_std_channels.aux2; }
};

TEST_F(StdGyro, RowsShowEachPositionsGain)
{
    open_page(PAGEID_GYROSENSE);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_gyro.txt"));
    /* scales -40, 0 and 40 of the template */
    EXPECT_EQ(shown_texts(), (std::vector<std::string>{"Gyro sense", "Channel", "GEAR/Ch5", "Value 0", "30%",
                                                       "Value 1", "50%", "Value 2", "70%"}));
    EXPECT_EQ(SCREEN_SelectedText(), "GEAR/Ch5");
    EXPECT_EQ(SCREEN_TextAt(63, 26), "30%");
    EXPECT_EQ(SCREEN_TextAt(63, 39), "50%");
    EXPECT_EQ(SCREEN_TextAt(63, 52), "70%");
}

TEST_F(StdGyro, GainIsStoredAsTheMixerScale)
{
    struct Case {
        int row, start_scale, button, presses;
        int scale;
        const char *shown;
    };
    // One press changes the gain by 1 % and the scale by 2, so -98 (1 %) goes to -100 and 48 (74
    // %) to 50. Presses beyond an end have no effect: from 98 (99 %) four presses stop at 100. The
    // case without presses checks only how a stored scale is read.
    const Case cases[] = {
        {0, 50, BUT_RIGHT, 0, 50, "75%"},  /* 75 % reads scale 50 */
        {1, -98, BUT_LEFT, 1, -100, "0%"},
        {1, -100, BUT_LEFT, 3, -100, "0%"},
        {2, 48, BUT_RIGHT, 1, 50, "75%"},
        {2, 98, BUT_RIGHT, 4, 100, "100%"},
    };
    for (const Case &c : cases) {
        mixer_of(gear(), c.row)->scalar = static_cast<s8>(c.start_scale);
        open_page(PAGEID_GYROSENSE);
        focus(gui_objs.u.stdgyro.value[c.row]);
        keys(c.button, c.presses);
        EXPECT_EQ(mixer_of(gear(), c.row)->scalar, c.scale) << c.row << " from " << c.start_scale;
        EXPECT_EQ(SCREEN_SelectedText(), c.shown) << c.row << " from " << c.start_scale;
    }
    /* 75 % set by keys from 50 % */
    mixer_of(gear(), 1)->scalar = 0;
    open_page(PAGEID_GYROSENSE);
    focus(gui_objs.u.stdgyro.value[1]);
    // Scale 0 is 50 %; 25 presses make 75 %, which is scale 50. The 75 presses down then end
    // exactly on 0 %, scale -100.
    keys(BUT_RIGHT, 25);
    EXPECT_EQ(SCREEN_SelectedText(), "75%");
    EXPECT_EQ(mixer_of(gear(), 1)->scalar, 50);
    keys(BUT_LEFT, 75);
    EXPECT_EQ(SCREEN_SelectedText(), "0%");
    EXPECT_EQ(mixer_of(gear(), 1)->scalar, -100);
}

TEST_F(StdGyro, ChannelMovesTheGyroMixers)
{
    // Copied before the page opens, because the mixers leave this channel and must arrive on the
    // other with the same scales.
    const s8 scales[3] = {mixer_of(gear(), 0)->scalar, mixer_of(gear(), 1)->scalar, mixer_of(gear(), 2)->scalar};
    open_page(PAGEID_GYROSENSE);
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "AUX2/Ch7");
    EXPECT_EQ(count(gear()), 0) << "Ch5 keeps no gyro mixer";
    // The loop below reads three mixers of this channel, so the test stops here if they did not
    // arrive.
    ASSERT_EQ(count(aux2()), 3);
    EXPECT_EQ(MIXER_GetTemplate(aux2()), MIXERTEMPLATE_EXPO_DR);
    EXPECT_EQ(MIXER_GetTemplate(gear()), MIXERTEMPLATE_NONE);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(mixer_of(aux2(), i)->scalar, scales[i]) << i;
        // The first gain has no switch and applies by default; the other two belong to positions
        // 16 and 17 of MIX. The move has to keep that order.
        EXPECT_EQ(mixer_of(aux2(), i)->sw, i == 0 ? 0 : MIX0 + i) << i;
    }
    /* the gains now edit the moved mixers */
    focus(gui_objs.u.stdgyro.value[2]);
    // One step of 1 % adds 2 to the scale. It must land on the new channel, which shows that the
    // page no longer edits the old place.
    press(BUT_RIGHT);
    EXPECT_EQ(mixer_of(aux2(), 2)->scalar, scales[2] + 2);
    /* the page opens on the channel that has the mixers, and moves them back */
    open_page(PAGEID_GYROSENSE);
    EXPECT_EQ(SCREEN_SelectedText(), "AUX2/Ch7");
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "AUX2/Ch7") << "the last choice";
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "GEAR/Ch5");
    EXPECT_EQ(count(aux2()), 0);
    EXPECT_EQ(count(gear()), 3);
    // After the move there and back, the model still has to pass the check for a standard model.
    EXPECT_EQ(STDMIXER_ValidateTraditionModel(), 1);
}

TEST_F(StdGyro, MismatchedGainsShowTheMessage)
{
    struct Case {
        const char *what;
        u8 sw;       /* the gyro switch */
        int mixers;  /* gyro mixers kept */
    };
    // Too few and too many gains for the number of switch positions; both have to be refused.
    const Case cases[] = {
        {"3-position switch, 2 gains", MIX0, 2},
        {"2-position switch, 3 gains", GEAR0, 3},
    };
    for (const Case &c : cases) {
        struct Mixer *m[4];
        ASSERT_EQ(mixers_of(gear(), m), 3);
        // Copies, because the first SetMixers call replaces the model's mixers and the full set is
        // needed again at the end of the pass.
        struct Mixer copy[3] = {*m[0], *m[1], *m[2]};
        ASSERT_EQ(MIXER_SetMixers(copy, c.mixers), 1);
        mapped_std_channels.switches[SWITCHFUNC_GYROSENSE] = c.sw;
        open_page(PAGEID_GYROSENSE);
        const auto objects = SCREEN_Walk();
        // The message stands alone: title, channel selector and gain rows are all left out. The
        // size is asserted since objects[0] is read next.
        ASSERT_EQ(objects.size(), 1u) << c.what << "\n" << SCREEN_Describe();
        EXPECT_EQ(objects[0].text, "Invalid model ini!") << c.what;
        EXPECT_EQ(objects[0].box.x, 0);
        EXPECT_EQ(objects[0].box.y, 10);
        // Three mixers and the MIX switch are put back, as the next pass and the code after the
        // loop start from them.
        ASSERT_EQ(MIXER_SetMixers(copy, 3), 1);
        mapped_std_channels.switches[SWITCHFUNC_GYROSENSE] = MIX0;
    }
    /* a two-position gyro switch with two gains has two rows */
    struct Mixer *m[4];
    mixers_of(gear(), m);
    struct Mixer two[2] = {*m[0], *m[1]};
    // The second gain moves from MIX to the second position of GEAR, 13 + 1 = 14, so that switch
    // and mixers agree.
    two[1].sw = GEAR0 + 1;
    ASSERT_EQ(MIXER_SetMixers(two, 2), 1);
    mapped_std_channels.switches[SWITCHFUNC_GYROSENSE] = GEAR0;
    open_page(PAGEID_GYROSENSE);
    EXPECT_EQ(SCREEN_TextAt(0, 39), "Value 1");
    // Nothing is found where the third row would stand, so the page made only two rows.
    EXPECT_EQ(SCREEN_TextAt(0, 52), "<none>");
}

TEST_F(StdGyro, ExitGoesBackToTheMenu)
{
    open_page(PAGEID_GYROSENSE);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
