/* The curve editor: the rows of each curve type, the sides of the two-sided
   types, the points of the N-point types, Save, long ENTER and EXIT. */
#include <gtest/gtest.h>

#include "golden.h"
#include "mixer_fixture.h"
#include "pages/common/_mixer_setup.h"

namespace {

// Goes through the mixer list and the mixer editor to the curve editor and checks which copy of
// the curve each way out changes. The editor is opened from the page's working mixer, read through
// working(), while Model.mixers holds the stored one. Save changes the working copy and returns to
// the mixer editor, a long ENTER writes to the model and stays, and EXIT drops the change. The
// tests place the focus directly on a widget and then use keys to change it.
class MixerCurves : public MixerPageTest {
protected:
    /* Opens channel 1's Simple mixer with curve c, then its curve editor. */
    void open_curve(const struct Curve &c, u8 src = 1)
    {
        struct Mixer m = mixer(src, 0);
        m.curve = c;
        Model.templates[0] = MIXERTEMPLATE_SIMPLE;
        Model.mixers[0] = m;
        open_page(PAGEID_MIXER);
        // The list remembers its place between visits, and a test may call this helper several
        // times. From any other place the DOWN below would not land on the first entry's template.
        PAGE_MixerResetPosition();  /* the first entry again */
        PAGE_MixerInit(-1);
        // DOWN goes from the channel's name to its template button, and ENTER there opens the
        // mixer editor.
        press(BUT_DOWN);
        press(BUT_ENTER);
        // Row 1 holds the curve; it is scrolled into view and selected, and ENTER on it opens the
        // curve editor.
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui_objs.u.mixersetup.scrollable, 1, 0));
        press(BUT_ENTER);
        ASSERT_NE(SCREEN_Find("Value"), nullptr) << SCREEN_Describe();
    }
    // Points not given stay 0. The list must not be longer than the points array, as the index is
    // not checked, and values must fit an s8.
    static struct Curve curve(CurveType t, std::initializer_list<int> pts)
    {
        struct Curve c = {};
        c.type = t;
        int i = 0;
        for (const int p : pts)
            c.points[i++] = static_cast<s8>(p);
        return c;
    }
    static guiTextSelect &value() { return gui_objs.u.mixercurves.value; }
    static guiTextSelect &point() { return gui_objs.u.mixercurves.point; }
    void save()
    {
        GUI_SetSelected(&gui_objs.u.mixercurves.save.header);
        press(BUT_ENTER);
    }
    static const struct Curve &working() { return pagemem.u.mixer_page.mixer[0].curve; }
};

TEST_F(MixerCurves, ExpoSidesAndSymmetricValue)
{
    open_curve(curve(CURVE_EXPO, {30, 30}));
    EXPECT_EQ(SCREEN_SelectedText(), "Symmetric") << "the focus starts on the side";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/mixer_curves_expo.txt"));
    // On "Symmetric" ten steps raise both sides from 30 to 40. After the switch to "Pos" ten more
    // raise points[0] to 50 and leave points[1] at 40.
    GUI_SetSelected(&value().header);
    for (int i = 0; i < 10; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "40");
    GUI_SetSelected(&point().header);
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "Pos");
    GUI_SetSelected(&value().header);
    for (int i = 0; i < 10; i++)
        press(BUT_RIGHT);
    save();
    EXPECT_NE(SCREEN_Find("Simple"), nullptr) << "back in the mixer editor\n" << SCREEN_Describe();
    EXPECT_EQ(working().points[0], 50);
    EXPECT_EQ(working().points[1], 40) << "the negative side keeps the symmetric value";
    EXPECT_EQ(Model.mixers[0].curve.points[0], 30) << "only the editor's copy changed";
}

TEST_F(MixerCurves, RowsOfEachType)
{
    struct Case {
        struct Curve c;
        const char *first;  /* the focused selector */
        const char *value;
    };
    // The deadband's -1 is the byte 255 shown in tenths, hence "25.5". The last type has no
    // selector of sides or points, so the focus starts on the value itself and both texts are the
    // same.
    const Case cases[] = {
        {curve(CURVE_DEADBAND, {-1, 5}), "Pos", "25.5"},
        {curve(CURVE_5POINT, {-100, -50, 0, 50, 100}), "1", "-100"},
        {curve(CURVE_GT_ZERO, {20}), "20", "20"},
    };
    for (const Case &c : cases) {
        open_curve(c.c);
        EXPECT_EQ(SCREEN_SelectedText(), c.first) << SCREEN_Describe();
        GUI_Redraw(&value().header);
        GUI_RefreshScreen();
        // The focus is on a selector in two of the cases, so the text is taken from the value's
        // own callback and not from the selection.
        EXPECT_EQ(value().ValueCB(&value().header, 0, value().cb_data), std::string(c.value));
        press(BUT_EXIT);
        EXPECT_EQ(pagemem.u.mixer_page.mixer[0].curve.points[0], c.c.points[0]) << "EXIT keeps the curve";
        press(BUT_EXIT);
    }
}

TEST_F(MixerCurves, MorePointsKeepThePoints)
{
    open_curve(curve(CURVE_5POINT, {-100, -50, 0, 50, 100}));
    GUI_SetSelected(&gui_objs.u.mixercurves.name.select.header);
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "7 Point") << SCREEN_Describe();
    GUI_SetSelected(&point().header);
    // Six presses lead from point 1 to 7; the two extra ones show that the selector stops at the
    // last point.
    for (int i = 0; i < 8; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "7");
    long_press(BUT_ENTER);
    const struct Curve &s = Model.mixers[0].curve;
    // The type shares its field with other bits, which are masked off before comparing.
    EXPECT_EQ(s.type & CURVE_TYPE_MASK, CURVE_7POINT) << "the long ENTER stores the whole setup";
    // Points keep their index when the type grows: 100, the last of five, is still points[4] and
    // is not moved to the new end.
    EXPECT_EQ(s.points[4], 100);
    EXPECT_NE(SCREEN_Find("Value"), nullptr) << "the editor stays open";
}

TEST_F(MixerCurves, InvertedSourceMirrorsTheGraph)
{
    open_curve(curve(CURVE_GT_ZERO, {0}), 1 | SOURCE_INVERTED);
    guiXYGraph &g = gui_objs.u.mixercurves.graph;
    // With an inverted source the graph at x shows the curve's value at -x, so at -2000 it must
    // equal the curve at 2000.
    for (const s16 x : {-8000, -2000, 3000, 9000})
        EXPECT_EQ(g.CallBack(x, g.cb_data), CURVE_Evaluate(static_cast<s16>(-x), &Model.mixers[0].curve)) << x;
}

} // namespace
