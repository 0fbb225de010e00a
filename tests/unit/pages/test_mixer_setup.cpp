/* The mixer editor: each body's rows and enable rules, the rates kept in
   step, the save matrix with the no-room failure, EXIT and the reorder list. */
#include <gtest/gtest.h>

#include "golden.h"
#include "mixer_fixture.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_mixer_setup.h"
#include "pages/common/_reorder_list.h"

namespace {

// Source numbers as the page counts them, used both for a mixer's source and for its switch. 0
// stands for none, so stepping a selector down from GEAR1 to None takes 14 presses.
constexpr int AIL = 1, ELE = 2, GEAR0 = 13, GEAR1 = 14;

// The tests drive the page by key presses and then compare three things: the text on the screen,
// the working copy in pagemem and the stored Model. An edit must show in the first two before a
// save and in Model after it.
class MixerSetup : public MixerPageTest {
protected:
    /* Opens the editor of channel 1 through the list's template button. */
    void open_editor()
    {
        // The key presses count from a known place: after the reset the selection is at the first
        // entry, DOWN moves on to its template button and ENTER opens the editor. The closing
        // ASSERT checks that the working mixer 0 is current; when it fails it ends this helper,
        // not the calling test.
        open_page(PAGEID_MIXER);
        PAGE_MixerResetPosition();  /* the first entry again */
        PAGE_MixerInit(-1);
        press(BUT_DOWN);
        press(BUT_ENTER);
        ASSERT_EQ(pagemem.u.mixer_page.cur_mixer, &pagemem.u.mixer_page.mixer[0]) << SCREEN_Describe();
    }
    // Fills Model.mixers from slot 0 and leaves the slots past the list as they were. The mixers
    // must be made for channel index 0, since the template is set for that channel alone.
    void set_channel(enum TemplateType t, std::initializer_list<struct Mixer> mixers)
    {
        Model.templates[0] = t;
        int i = 0;
        for (const struct Mixer &m : mixers)
            Model.mixers[i++] = m;
    }
    /* Focuses the selector of row r of the body. */
    void go_to_row(int r)
    {
        // Showing the row comes first: it scrolls the row into view and returns the object in its
        // column 0, which is what gets selected.
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.mixersetup.scrollable, r, 0));
        GUI_RefreshScreen();
    }
    // Reads the last text of the row, which is its value, as the label stands in front. The row
    // gets the focus on the way, and in the multi-mixer bodies that can also change the current
    // mixer.
    std::string row_value(int r)
    {
        go_to_row(r);
        const auto row = SCREEN_Row(r);
        // back() on an empty row would be undefined, so a missing row gives a text that matches no
        // expected value and reads well in the failure message.
        return row.empty() ? "<row not shown>" : row.back().text;
    }
    bool row_enabled(int r)
    {
        go_to_row(r);
        // A button has a plain enable value, while a selector keeps flag bits there and
        // TEXTSEL_CHANGEABLE must be masked out. What is not a Button is taken for a
        // guiTextSelect, so use this just on rows whose first object is one of the two.
        const guiObject_t *o = objSELECTED;
        if (o->Type == Button)
            return reinterpret_cast<const guiButton *>(o)->enable;
        return reinterpret_cast<const guiTextSelect *>(o)->enable & TEXTSEL_CHANGEABLE;
    }
    void choose_template(enum TemplateType t)
    {
        GUI_SetSelected(&gui_objs.u.mixersetup.tmpl.header);
        // Steps towards t by comparing enum values, which the selector follows in order. The loop
        // ends when t is reached and in no other way, so t must be a template the selector offers.
        while (pagemem.u.mixer_page.cur_template != t)
            press(pagemem.u.mixer_page.cur_template < t ? BUT_RIGHT : BUT_LEFT);
    }
    static int count_mixers(int ch)
    {
        // The buffer has room for the whole mixer list, so the limit passed on cannot cut the
        // count short.
        struct Mixer m[NUM_MIXERS];
        return MIXER_GetMixers(ch, m, NUM_MIXERS);
    }
    // Builds a mixer for channel index 0 whose two expo points are equal, which the page shows as
    // one number: 20 gives "EXPO 20".
    static struct Mixer expo(int src, int sw, int pt)
    {
        struct Mixer m = mixer(src, 0, sw);
        m.curve.type = CURVE_EXPO;
        m.curve.points[0] = m.curve.points[1] = static_cast<s8>(pt);
        return m;
    }
    // A read-only view of the working copy. Comparing cur_mixer with the address of mixer[i] tells
    // which working mixer the editor is on.
    static const struct mixer_page &mp() { return pagemem.u.mixer_page; }
};

TEST_F(MixerSetup, SimpleBodyRowsAndLongEnterSaves)
{
    // The mixer starts with a switch and MUX_ADD, two things the simple template does not keep, so
    // the checks after the save can see both being replaced.
    struct Mixer m = expo(AIL, GEAR0, 20);
    m.flags = MUX_ADD;
    set_channel(MIXERTEMPLATE_SIMPLE, {m});
    open_editor();
    EXPECT_TRUE(PAGE_GetModal());
    EXPECT_NE(SCREEN_Find("1-ELE"), nullptr) << SCREEN_Describe();
    EXPECT_NE(SCREEN_Find("Simple"), nullptr);
    EXPECT_NE(SCREEN_Find("Save"), nullptr);
    EXPECT_EQ(SCREEN_SelectedText(), "AIL") << "the first row is focused";
    // The picture is compared while the first row still has the focus; the loop below moves it.
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/mixer_setup_simple.txt"));
    const char *labels[] = {"Src", "Curve", "Scale", "Offset"};
    const char *values[] = {"AIL", "EXPO 20", "100", "0"};
    for (int r = 0; r < 4; r++) {
        go_to_row(r);
        const auto row = SCREEN_Row(r);
        ASSERT_EQ(row.size(), 2u) << r << "\n" << SCREEN_Describe();
        EXPECT_EQ(row[0].text, labels[r]);
        EXPECT_EQ(row[1].text, values[r]) << labels[r];
    }
    // One press takes the scale from 100 to 101 in the working copy, and the model must still hold
    // 100 until the long ENTER.
    go_to_row(2);
    press(BUT_RIGHT);
    EXPECT_EQ(row_value(2), "101");
    EXPECT_EQ(Model.mixers[0].scalar, 100) << "nothing stored before the save";
    // The source row gets the focus on purpose: a short ENTER there would invert the source, so
    // this is where a release counted as a press would show.
    go_to_row(0);
    long_press(BUT_ENTER);
    const struct Mixer &s = Model.mixers[0];
    EXPECT_EQ(s.scalar, 101);
    EXPECT_EQ(s.sw, 0) << "a simple mixer has no switch";
    EXPECT_EQ(s.flags & MIXER_MUX_MASK, MUX_REPLACE);
    EXPECT_TRUE(s.flags & MIXER_APPLY_TRIM) << "stored with the trim";
    EXPECT_EQ(s.src, AIL) << "the release of the long press does not invert the source";
    EXPECT_TRUE(PAGE_GetModal()) << "the editor stays open";
    EXPECT_EQ(mp().cur_mixer, &mp().mixer[0]);
}

TEST_F(MixerSetup, ExitDiscardsAndSaveButtonReturns)
{
    set_channel(MIXERTEMPLATE_SIMPLE, {mixer(AIL, 0)});
    open_editor();
    // The edit to 101 is dropped by EXIT, and the model keeps 100.
    go_to_row(2);
    press(BUT_RIGHT);
    press(BUT_EXIT);
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(mp().cur_mixer, nullptr) << "back on the list";
    EXPECT_EQ(Model.mixers[0].scalar, 100);

    open_editor();
    // The editor has been filled from the model again, so LEFT goes from 100 to 99. Had the
    // dropped 101 survived, the save would store 100.
    go_to_row(2);
    press(BUT_LEFT);
    GUI_SetSelected(&gui_objs.u.mixersetup.save.header);
    press(BUT_ENTER);
    EXPECT_EQ(Model.mixers[0].scalar, 99);
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(mp().cur_mixer, nullptr);
}

/* template x mixers x result */
TEST_F(MixerSetup, SaveMatrix)
{
    struct Case {
        const char *what;
        enum TemplateType from, to;
        int others;  /* used mixers of other channels */
        int stored;  /* the channel's mixers after the save; -1: the save fails */
    };
    // 88 mixers fill the list. With 83 taken by another channel, five still fit (83 + 5 = 88);
    // with 88 taken, even the one mixer of a simple channel does not. The expo template holds
    // three rates, so three of the five complex mixers are kept.
    const Case cases[] = {
        {"complex to simple keeps mixer 0", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_SIMPLE, 0, 1},
        {"complex to none drops all", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_NONE, 0, 0},
        {"complex kept", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_COMPLEX, 0, 5},
        {"complex to expo: switched mixers become rates", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_EXPO_DR, 0, 3},
        {"simple with the list full of others", MIXERTEMPLATE_NONE, MIXERTEMPLATE_SIMPLE, 88, -1},
        {"complex with room for exactly five", MIXERTEMPLATE_COMPLEX, MIXERTEMPLATE_COMPLEX, 83, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have saved into the model, so each case starts from an empty list.
        memset(Model.mixers, 0, sizeof Model.mixers);
        for (int i = 0; i < c.others; i++)
            Model.mixers[i] = mixer(ELE, 1);
        Model.templates[1] = c.others ? MIXERTEMPLATE_SIMPLE : MIXERTEMPLATE_NONE;
        Model.templates[0] = c.from;
        // Adds five mixers behind the others: the first has no switch, the next four use GEAR0.
        // The room check keeps the writes inside Model.mixers.
        if (c.from == MIXERTEMPLATE_COMPLEX && c.others + 5 <= NUM_MIXERS)
            for (int i = 0; i < 5; i++) {
                struct Mixer m = mixer(AIL + i, 0, i ? GEAR0 : 0);
                m.flags = MUX_ADD;
                Model.mixers[c.others + i] = m;
            }
        // The model holds 150 and the working copy gets 120 below, so the stored limit shows
        // whether the save went through as a whole or left everything alone.
        Model.limits[0].max = 150;
        open_editor();
        choose_template(c.to);
        pagemem.u.mixer_page.limit.max = 120;
        if (c.to == MIXERTEMPLATE_SIMPLE && c.from == MIXERTEMPLATE_NONE) {
            go_to_row(0);
            press(BUT_RIGHT);  /* a source for the new mixer */
        }
        long_press(BUT_ENTER);
        if (c.stored < 0) {
            EXPECT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
            EXPECT_NE(SCREEN_Find("Not enough free mixers"), nullptr) << SCREEN_Describe();
            EXPECT_EQ(Model.templates[0], c.from) << "the template is not stored";
            EXPECT_EQ(Model.limits[0].max, 150) << "nor the limit";
            EXPECT_EQ(count_mixers(0), 0);
            EXPECT_EQ(count_mixers(1), 88);
            press(BUT_ENTER);  /* Ok */
            EXPECT_TRUE(PAGE_GetModal()) << "the editor stays open";
        } else {
            EXPECT_EQ(Model.templates[0], c.to);
            EXPECT_EQ(Model.limits[0].max, 120);
            EXPECT_EQ(count_mixers(0), c.stored);
            // The one kept is the first complex mixer. It was stored as MUX_ADD and must come back
            // as a simple mixer, with MUX_REPLACE and no switch.
            if (c.stored == 1) {
                struct Mixer m[1];
                MIXER_GetMixers(0, m, 1);
                EXPECT_EQ(m[0].src, AIL);
                EXPECT_EQ(m[0].sw, 0);
                EXPECT_EQ(m[0].flags & MIXER_MUX_MASK, MUX_REPLACE);
            }
            EXPECT_EQ(count_mixers(1), c.others);
        }
        // A long ENTER leaves the editor open, so the first EXIT closes it and the second goes to
        // the list below.
        press(BUT_EXIT);
        press(BUT_EXIT);
    }
}

TEST_F(MixerSetup, ExpoRatesLinkAndEnable)
{
    // Mid has the same curve as high and low has another. Linking is worked out from that when the
    // editor opens, so the mid rate alone starts as linked.
    struct Mixer high = expo(AIL, 0, 30), mid = expo(AIL, GEAR0, 30), low = expo(AIL, GEAR1, 60);
    set_channel(MIXERTEMPLATE_EXPO_DR, {high, mid, low});
    open_editor();
    EXPECT_EQ(mp().link_curves, 1) << "the low rate's curve differs";
    struct Row {
        int row;
        const char *value;
        bool enabled;
    };
    // Rows 0 to 2 are the source and the high rate, 3 to 6 the mid rate and 7 to 10 the low rate.
    // Each lower rate has switch, name button, curve and scale. A linked curve row shows "Linked"
    // and is disabled, as its curve comes from the high rate.
    const Row rows[] = {
        {0, "AIL", true}, {1, "EXPO 30", true}, {2, "100", true}, {3, "GEAR0", true},  {4, "Mid-Rate", true},
        {5, "Linked", false}, {6, "100", true}, {7, "GEAR1", true}, {8, "Low-Rate", true}, {9, "EXPO 60", true},
        {10, "100", true},
    };
    for (const Row &r : rows) {
        EXPECT_EQ(row_value(r.row), r.value) << r.row << "\n" << SCREEN_Describe();
        EXPECT_EQ(row_enabled(r.row), r.enabled) << r.row;
    }
    go_to_row(6);
    EXPECT_EQ(SCREEN_Row(6).front().text, "Scale1");
    go_to_row(9);
    EXPECT_EQ(mp().cur_mixer, &mp().mixer[2]) << "the graph follows the focus";
    /* the low rate's switch cleared: its rows go dark */
    go_to_row(7);
    // The switch is source 14, so 14 presses bring it to 0, shown as None.
    for (int i = 0; i < GEAR1; i++)
        press(BUT_LEFT);
    EXPECT_EQ(row_value(7), "None");
    for (const int r : {8, 9, 10})
        EXPECT_FALSE(row_enabled(r)) << r;
    /* a new high-rate curve reaches the linked mid rate */
    go_to_row(1);
    press(BUT_RIGHT);
    long_press(BUT_ENTER);
    struct Mixer m[3];
    // The low rate lost its switch and is not stored, which leaves two of three. The ASSERT also
    // guards the reads of m[0] and m[1] below.
    ASSERT_EQ(MIXER_GetMixers(0, m, 3), 2);
    EXPECT_EQ(m[0].curve.type, CURVE_DEADBAND);
    EXPECT_EQ(m[1].curve.type, CURVE_DEADBAND);
    EXPECT_EQ(m[1].sw, GEAR0);
    EXPECT_EQ(m[1].src, AIL);
}

TEST_F(MixerSetup, FixedCurveDisablesTheSource)
{
    // A fixed curve does not use its source, so the row shows None and is locked while the source
    // itself is kept.
    struct Mixer m = mixer(AIL, 0);
    m.curve.type = CURVE_FIXED;
    for (const auto t : {MIXERTEMPLATE_SIMPLE, MIXERTEMPLATE_EXPO_DR}) {
        set_channel(t, {m});
        open_editor();
        EXPECT_EQ(row_value(0), "None");
        EXPECT_FALSE(row_enabled(0));
        // The source row still has the focus from row_enabled, so this press tries to change a
        // disabled selector.
        press(BUT_RIGHT);
        EXPECT_EQ(mp().mixer[0].src, AIL) << "cannot be changed";
        // With another curve the row is enabled again and shows AIL, the source kept underneath.
        go_to_row(1);
        press(BUT_RIGHT);  /* min/max */
        EXPECT_TRUE(row_enabled(0));
        EXPECT_EQ(row_value(0), "AIL");
        press(BUT_EXIT);
    }
}

TEST_F(MixerSetup, ComplexRowsPagesAndReorder)
{
    struct Mixer a = mixer(AIL, 0), b = mixer(ELE, 0, GEAR0), c = mixer(3, 0, GEAR1);
    b.flags = MUX_ADD;
    // The trim row depends on this: it is there while mixer 1's source has a trim, which makes 9
    // rows instead of 8.
    Model.trims[0].src = AIL;
    set_channel(MIXERTEMPLATE_COMPLEX, {a, b, c});
    open_editor();
    EXPECT_EQ(mp().num_complex_mixers, 3);
    EXPECT_EQ(row_value(0), "3");
    EXPECT_EQ(row_value(1), "1");
    EXPECT_EQ(gui_objs.u.mixersetup.scrollable.item_count, 9) << "AIL has a trim: the trim row is there";
    go_to_row(7);
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "No Trim") << SCREEN_Describe();
    press(BUT_ENTER);
    EXPECT_EQ(SCREEN_SelectedText(), "Trim");
    EXPECT_TRUE(mp().mixer[0].flags & MIXER_APPLY_TRIM);
    /* page 3, then Mixers cannot go below it */
    go_to_row(1);
    // Two presses go from page 1 to page 3, and the rows below then show mixer[2].
    press(BUT_RIGHT);
    press(BUT_RIGHT);
    EXPECT_EQ(mp().cur_mixer, &mp().mixer[2]);
    EXPECT_EQ(row_value(2), "GEAR1") << "the rows show page 3";
    // On page 3 the count stays at 3 when lowered, as the shown mixer would be cut off. Raising it
    // to 4 and going back to 3 is allowed.
    go_to_row(0);
    press(BUT_LEFT);
    EXPECT_EQ(mp().num_complex_mixers, 3);
    press(BUT_RIGHT);
    EXPECT_EQ(mp().num_complex_mixers, 4);
    EXPECT_EQ(mp().mixer[3].src, 1) << "the new mixer gets source 1";
    press(BUT_LEFT);
    /* a source without a trim on mixer 1 drops the trim row */
    go_to_row(1);
    press(BUT_LEFT);
    press(BUT_LEFT);
    go_to_row(4);
    // Twenty steps take the source from 1 to 21, which has no trim. The 21 also marks this mixer
    // in the reorder checks below.
    for (int i = 0; i < 20; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(gui_objs.u.mixersetup.scrollable.item_count, 8) << SCREEN_Describe();
    /* the reorder list: mixer 1 moved down, back on page 2 */
    go_to_row(1);
    press(BUT_ENTER);
    ASSERT_NE(SCREEN_Find("Mixer 1"), nullptr) << SCREEN_Describe();
    // Mixer 1 (source 21) swaps places with mixer 2 (ELE). The editor must follow the moved mixer
    // to index 1, so the page row reads 2.
    REORDER_Act(MOVE_DOWN);
    GUI_SetSelected(&gui_objs.u.reorder.save.header);
    press(BUT_ENTER);
    EXPECT_TRUE(PAGE_GetModal());
    EXPECT_EQ(mp().cur_mixer, &mp().mixer[1]) << "the current mixer is followed";
    EXPECT_EQ(mp().mixer[0].src, ELE);
    EXPECT_EQ(mp().mixer[1].src, 21);
    EXPECT_EQ(row_value(1), "2");
    /* the editor's keys are back */
    press(BUT_EXIT);
    EXPECT_FALSE(PAGE_GetModal());
}

TEST_F(MixerSetup, ComplexOutputBarFollowsTheWorkingMixers)
{
    struct Mixer a = mixer(AIL, 0);
    // A fixed curve makes the output independent of the sticks: scale 50 gives 5000, and one step
    // more gives 5100.
    a.curve.type = CURVE_FIXED;
    a.scalar = 50;
    set_channel(MIXERTEMPLATE_COMPLEX, {a});
    open_editor();
    guiBarGraph &bar = gui_objs.u.mixersetup.bar;
    // The bar's own callback is called with its own data, just as the drawing would do, so the
    // value comes from the working mixers without a save.
    EXPECT_EQ(bar.CallBack(bar.cb_data), 5000);
    go_to_row(6);
    press(BUT_RIGHT);
    EXPECT_EQ(bar.CallBack(bar.cb_data), 5100);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/mixer_setup_complex.txt"));
}

} // namespace
