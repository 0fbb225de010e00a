/* The dual rate and expo page: its rows per D/R switch position, rate and
   symmetric expo edits in the model, the channel selector, the validity
   message, the graph following the focus and the stick, and EXIT. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "std_edit_fixture.h"

namespace {

// Drives the dual rate and expo page with simulated key presses and checks the screen, the mixers
// in the model and the mixer chosen for the graph. The fixture registers the page, puts the
// handset at rest and computes the channels; open_drexp then brings the page to a known channel.
// Tests that need other rates or switches write them to the model before opening the page, then
// compare what it shows with what the mixers hold. The constants are first positions of switches,
// so the following positions are reached by adding 1 or 2.
constexpr u8 AIL_DR0 = 11, MIX0 = 15, FMODE0 = 18;

class StdDrExp : public StdEditTest {
protected:
    void SetUp() override
    {
        StdEditTest::SetUp();
        // The page is registered with its event handler as well as its init, because the graph
        // tests depend on that handler noticing moved inputs.
        use_page(PAGEID_DREXP, PAGE_DrExpInit, PAGE_DrExpEvent, nullptr);
        HEADLESS_HandsetAtRest();
        MIXER_CalcChannels();  /* the inputs the graph marks are those at rest */
    }

    /* Opens the page on channel `type` (0 AIL, 1 ELE, 2 RUD): the selector
       keeps the last channel shown, so it is stepped back to AIL first. */
    void open_drexp(int type = 0)
    {
        open_page(PAGEID_DREXP);
        // Two steps left are enough from the farthest choice, RUD (2 to 1 to 0). From AIL or ELE
        // the surplus presses have to leave the selector on AIL.
        for (int i = 0; i < 2; i++)
            press(BUT_LEFT);
        for (int i = 0; i < type; i++)
            press(BUT_RIGHT);
        // The key presses that follow act on the focused object, so the selector must still hold
        // the focus. A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(objSELECTED, &gui_objs.u.stddrexp.channel.header);
    }
};

TEST_F(StdDrExp, RowsShowEachRateOfTheChannel)
{
    open_drexp();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_drexp.txt"));
    EXPECT_EQ(SCREEN_SelectedText(), "AIL");
    EXPECT_EQ(SCREEN_RowTexts(0), (std::vector<std::string>{"Normal", "100%", "LIN"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (std::vector<std::string>{"Idle Up 1", "75%", "20%"}));
    EXPECT_TRUE(SCREEN_Row(2).empty()) << "AIL DR has two positions";
    /* the rate and expo of a row sit under its name */
    const auto row = SCREEN_Row(1);
    // Entry 0 of a row is its name, 1 the rate and 2 the expo. The rate starts at the left edge 13
    // pixels below the name, and the expo starts at x 31.
    EXPECT_EQ(row[1].box.x, 0);
    EXPECT_EQ(row[1].box.y, row[0].box.y + 13);
    EXPECT_EQ(row[2].box.x, 31);
    EXPECT_EQ(row[2].box.width, 36);
    // ASSERT rather than EXPECT, since the next checks dereference the graph.
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->box.x, 77);
    EXPECT_EQ(graph()->box.height, 60);
}

TEST_F(StdDrExp, ChannelSelectorShowsEachChannelsRates)
{
    struct Case {
        int type;
        const char *name;
        int channel;
    };
    const Case cases[] = {
        {0, "AIL", mapped_std_channels.aile},
        {1, "ELE", mapped_std_channels.elev},
        {2, "RUD", mapped_std_channels.rudd},
    };
    for (const Case &c : cases) {
        // Gives each channel a second rate of its own, 60, 61 and 62 %, so a row filled from the
        // wrong channel cannot pass. It is written before the page opens.
        mixer_of(c.channel, 1)->scalar = static_cast<s8>(60 + c.type);
        open_drexp(c.type);
        EXPECT_EQ(SCREEN_SelectedText(), c.name);
        EXPECT_EQ(SCREEN_RowTexts(1)[1], std::to_string(60 + c.type) + "%") << c.name;
        /* an edit reaches that channel's mixer */
        focus(gui_objs.u.stddrexp.rate[0]);
        // One step down from the 100 % of the first rate, hence 99 in the mixer.
        press(BUT_LEFT);
        EXPECT_EQ(mixer_of(c.channel, 0)->scalar, 99) << c.name;
        EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer_of(c.channel, 0)) << c.name << ": the edited rate is graphed";
    }
    // Looked at again after the loop: had a later pass also edited an earlier channel, its rate
    // would now be 98. RUD comes last, so its check inside the loop is enough.
    EXPECT_EQ(mixer_of(mapped_std_channels.aile, 0)->scalar, 99);
    EXPECT_EQ(mixer_of(mapped_std_channels.elev, 0)->scalar, 99) << "each channel was edited once";
}

TEST_F(StdDrExp, ExpoIsSymmetricAndZeroIsLinear)
{
    open_drexp();
    auto &w = gui_objs.u.stddrexp;
    // Points at the mixer inside the model, so every edit below can be read through it without
    // looking it up again.
    struct Mixer *normal = mixer_of(mapped_std_channels.aile, 0);
    focus(w.expo[0]);
    // The expo starts linear, at 0, so 30 single steps give 30. Both curve points must carry the
    // same value, one for each side of the stick.
    keys(BUT_RIGHT, 30);
    EXPECT_EQ(SCREEN_SelectedText(), "30%");
    EXPECT_EQ(normal->curve.points[0], 30);
    EXPECT_EQ(normal->curve.points[1], 30);
    // 30 - 31 = -1: zero counts as an ordinary step here and is not passed over. The next press
    // right returns to 0, which is shown as LIN instead of a percentage.
    keys(BUT_LEFT, 31);
    EXPECT_EQ(SCREEN_SelectedText(), "-1%");
    EXPECT_EQ(normal->curve.points[1], -1);
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "LIN");
    EXPECT_EQ(normal->curve.points[0], 0);
    EXPECT_EQ(normal->curve.points[1], 0);
    /* the other rate keeps its own expo */
    EXPECT_EQ(mixer_of(mapped_std_channels.aile, 1)->curve.points[0], 20);
}

TEST_F(StdDrExp, RatesStayWithinTheirRange)
{
    struct Case {
        int start, button, presses;
        int stored;
        const char *shown;
    };
    // The first two cases press past an end: 124 + 3 stops at 125 and 1 - 3 stops at 0. The last
    // one takes a plain step inside the range, 75 to 76.
    const Case cases[] = {
        {124, BUT_RIGHT, 3, 125, "125%"},
        {1, BUT_LEFT, 3, 0, "0%"},
        {75, BUT_RIGHT, 1, 76, "76%"},
    };
    for (const Case &c : cases) {
        struct Mixer *m = mixer_of(mapped_std_channels.aile, 1);
        // Set before the page opens so that it starts from this value. The upper limit of 125
        // still fits in the signed 8-bit scalar.
        m->scalar = static_cast<s8>(c.start);
        open_drexp();
        focus(gui_objs.u.stddrexp.rate[1]);
        keys(c.button, c.presses);
        EXPECT_EQ(m->scalar, c.stored) << c.start;
        EXPECT_EQ(SCREEN_SelectedText(), c.shown) << c.start;
    }
}

TEST_F(StdDrExp, RowsFollowThePositionsOfTheDrSwitch)
{
    struct Case {
        const char *what;
        u8 sw;       /* the AIL D/R switch */
        int mixers;  /* rate mixers kept on the channel */
        bool valid;
    };
    // A channel is valid when it has as many rate mixers as its switch has positions. The cases
    // cover both matches and a shortage on each kind of switch.
    const Case cases[] = {
        {"2-position switch, 2 rates", AIL_DR0, 2, true},
        {"3-position switch, 2 rates", FMODE0, 2, false},
        {"3-position switch, 3 rates", MIX0, 3, true},
        {"2-position switch, 1 rate", AIL_DR0, 1, false},
    };
    for (const Case &c : cases) {
        const u8 ch = mapped_std_channels.aile;
        struct Mixer *m[4];
        const int n = mixers_of(ch, m);
        ASSERT_EQ(n, 2);
        // Copies, not pointers, because the model's mixers are replaced below. The third rate
        // starts as a copy of the second, so it brings along the 20 % expo expected later.
        struct Mixer kept[3] = {*m[0], *m[1], *m[1]};
        // The first mixer keeps its own switch value; the others answer to the later positions.
        // With MIX0 = 15 they get 16 and 17, with AIL_DR0 = 11 the second gets 12.
        kept[1].sw = static_cast<u8>(c.sw + 1);
        kept[2].sw = static_cast<u8>(c.sw + 2);
        kept[2].scalar = 50;
        // Only the first c.mixers entries are stored: with 1 just the normal rate is left, and
        // with 2 the prepared third one is ignored.
        ASSERT_EQ(MIXER_SetMixers(kept, c.mixers), 1);
        mapped_std_channels.switches[SWITCHFUNC_DREXP_AIL] = c.sw;
        open_drexp();
        EXPECT_EQ(SCREEN_Find("Invalid model ini!") != nullptr, !c.valid) << c.what << "\n" << SCREEN_Describe();
        // The graph and the message exclude each other: an invalid channel has no graph object at
        // all.
        EXPECT_EQ(graph() != nullptr, c.valid) << c.what;
        EXPECT_EQ(SCREEN_SelectedText(), "AIL") << c.what << ": the channel can still be changed";
        if (c.valid && c.mixers == 3) {
            // Going down from the second rate passes its expo and reaches the third row, whose
            // texts can then be read. The 50 % was set in kept[2] above.
            focus(gui_objs.u.stddrexp.rate[1]);
            press(BUT_DOWN);
            press(BUT_DOWN);
            EXPECT_EQ(SCREEN_RowTexts(2), (std::vector<std::string>{"Idle Up 2", "50%", "20%"})) << SCREEN_Describe();
        }
        if (!c.valid) {
            const ScreenObject *msg = SCREEN_Find("Invalid model ini!");
            EXPECT_EQ(msg->box.x, 0);
            EXPECT_EQ(msg->box.y, 13) << "below the channel selector";
            // Runs the event handler while graph() is null, which it has to cope with.
            page_event();  /* nothing graphed */
            /* another channel is valid and shows its rates */
            press(BUT_RIGHT);
            // Only the AIL switch and mixers were altered, so one step to ELE must replace the
            // message with rows again.
            EXPECT_EQ(SCREEN_Find("Invalid model ini!"), nullptr) << c.what;
            EXPECT_EQ(SCREEN_RowTexts(1)[0], "Idle Up 1") << c.what;
        }
        // Puts two mixers back, as the next pass asserts that it finds two. The changed switch
        // values may stay, since each pass sets them anew.
        ASSERT_EQ(MIXER_SetMixers(kept, 2), 1);
    }
}

TEST_F(StdDrExp, InvalidPicture)
{
    // The template has two AIL rates, while FMODE has three positions; this mismatch alone makes
    // the channel invalid.
    mapped_std_channels.switches[SWITCHFUNC_DREXP_AIL] = FMODE0;
    open_drexp();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/std_drexp_invalid.txt"));
}

TEST_F(StdDrExp, GraphFollowsTheFocusAndTheStick)
{
    open_drexp();
    auto &w = gui_objs.u.stddrexp;
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer_of(mapped_std_channels.aile, 0));
    // Focusing any field of a row, rate or expo, selects that row's mixer for the graph. Moving up
    // from expo[1] stays in the row, and the next step up enters the row above.
    focus(w.expo[1]);
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer_of(mapped_std_channels.aile, 1));
    press(BUT_UP);
    EXPECT_EQ(objSELECTED, &w.rate[1].header);
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer_of(mapped_std_channels.aile, 1)) << "the same row";
    press(BUT_UP);
    EXPECT_EQ(objSELECTED, &w.expo[0].header);
    EXPECT_EQ(pagemem.u.mixer_page.cur_mixer, mixer_of(mapped_std_channels.aile, 0));
    // The first event takes in the inputs as they stand; the second finds nothing changed and must
    // leave the graph alone. The flag has to be clear here, or the check after the stick move
    // would prove nothing.
    MIXER_CalcChannels();
    page_event();
    PAGE_Event();
    EXPECT_FALSE(graph()->dirty) << "no input moved";
    // The smallest possible move must be noticed. The channels are computed again before the event
    // so that the moved stick reaches the inputs the page compares.
    Gui.aileron += 1;
    MIXER_CalcChannels();
    PAGE_Event();
    EXPECT_TRUE(graph()->dirty) << "the aileron stick moved";
}

TEST_F(StdDrExp, ExitGoesBackToTheMenu)
{
    open_drexp();
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
