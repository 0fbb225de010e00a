/* The trim page: the list's rows under the stick modes, the step selector's
   order and ends, steps changed in the list, the editor's rows and rules,
   Save re-registering the trim buttons, EXIT, the remembered row, and a
   step-0 trim that drawing leaves alone. */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "mixer_fixture.h"

namespace {

/* A plane whose first four trims are the sticks' (stick 1 on the right
   horizontal buttons, stick 2 on the left vertical ones, ...), registered as
   after a model load; the other six trims are unused. */
class TrimPage : public MixerPageTest {
protected:
    // The order matters: the base fixture comes first, then the model's trims are filled, and only
    // then are the buttons registered, because registration takes them from the model. The
    // remembered row is reset so that a row left by an earlier test can't decide the first focus.
    void SetUp() override
    {
        MixerPageTest::SetUp();
        HEADLESS_HandsetAtRest();
        struct Stick {
            u8 pos, neg;
        };
        constexpr Stick buttons[4] = {{BUT_TRIM_RH_POS, BUT_TRIM_RH_NEG},
                                      {BUT_TRIM_LV_POS, BUT_TRIM_LV_NEG},
                                      {BUT_TRIM_RV_POS, BUT_TRIM_RV_NEG},
                                      {BUT_TRIM_LH_POS, BUT_TRIM_LH_NEG}};
        for (int i = 0; i < NUM_TRIMS; i++) {
            Trim &t = Model.trims[i];
            // Clearing the whole trim also zeroes its values and its switch. A trim left with
            // source and buttons at 0 shows "None" in those places.
            t = {};
            t.step = 10;
            if (i < 4) {
                t.src = static_cast<u8>(i + 1);
                t.pos = buttons[i].pos;
                t.neg = buttons[i].neg;
            }
        }
        MIXER_RegisterTrimButtons();
        PAGE_TrimResetPosition();
    }
    // Registering again after the trims are zeroed drops this test's buttons from the mixer, so
    // that they can't move trims in a later test. Keys are released before that, while their trims
    // are still in place.
    void TearDown() override
    {
        release_all();
        memset(Model.trims, 0, sizeof Model.trims);
        MIXER_RegisterTrimButtons();
        PAGE_TrimResetPosition();
        MixerPageTest::TearDown();
    }

    static guiScrollable &list() { return gui_objs.u.trim.scrollable; }
    /* Focuses column col (0 input, 1 step; in the editor only 0) of list row r. */
    static void focus(int r, int col)
    {
        GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), r, col));
        GUI_RefreshScreen();
    }
    /* The texts of list row r's widgets, in the order they were made. */
    static std::string value(int r)
    {
        const auto objs = SCREEN_Row(r);
        return objs.empty() ? "<row not shown>" : objs.back().text;
    }
    static bool enabled(int r)
    {
        const auto objs = SCREEN_Row(r);
        return !objs.empty() && GUI_IsTextSelectEnabled(const_cast<guiObject_t *>(objs.back().obj));
    }
    static bool in_editor() { return SCREEN_Find("Save") != nullptr; }
    /* Opens the editor of trim i from the list. */
    void open_editor(int i)
    {
        focus(i, 0);
        press(BUT_ENTER);
        ASSERT_TRUE(in_editor()) << SCREEN_Describe();
    }
    /* One press of a trim button, at rest before and after. */
    void trim_tap(int button)
    {
        tap(button);
        hold(200);
    }
};

/* The selector's texts in order, position 0 first. */
std::vector<std::string> step_texts()
{
    // The result has 3 + 99 + 91 = 193 entries: the switch modes, the codes 1 to 99 in tenths (37
    // gives "3.7"), and the codes 100 to 190 as whole numbers.
    std::vector<std::string> texts = {"On/Off", "Toggle", "Momentary"};
    for (int code = 1; code <= 99; code++)
        texts.push_back(std::to_string(code / 10) + "." + std::to_string(code % 10));
    // The number here is the text, not the code: text 10 belongs to code 100 and text 100 to code
    // 190, so the code is the text plus 90.
    for (int v = 10; v <= 100; v++)
        texts.push_back(std::to_string(v));
    return texts;
}

TEST_F(TrimPage, ListRowsFollowTheStickMode)
{
    struct Case {
        Mode mode;
        const char *inputs[4];
    };
    const Case cases[] = {
        {MODE_1, {"AIL", "ELE", "THR", "RUD"}},
        {MODE_2, {"AIL", "THR", "ELE", "RUD"}},
        {MODE_3, {"RUD", "ELE", "THR", "AIL"}},
    };
    const char *plus[4] = {"TRIMRH+", "TRIMLV+", "TRIMRV+", "TRIMLH+"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        Transmitter.mode = c.mode;
        open_page(PAGEID_TRIM);
        ASSERT_NE(SCREEN_Find("Input"), nullptr) << SCREEN_Describe();
        EXPECT_NE(SCREEN_Find("Step"), nullptr);
        EXPECT_NE(SCREEN_Find("Trim +"), nullptr);
        EXPECT_EQ(list().item_count, NUM_TRIMS);
        for (int r = 0; r < 4; r++)
            EXPECT_EQ(SCREEN_RowTexts(r), (std::vector<std::string>{c.inputs[r], "1.0", plus[r]})) << r;
        EXPECT_EQ(SCREEN_SelectedText(), c.inputs[0]) << "the first row's input is focused";
        if (c.mode == MODE_1) {
            EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/trim_list.txt"));
        }
    }
    focus(9, 1);
    EXPECT_EQ(SCREEN_RowTexts(9), (std::vector<std::string>{"None", "1.0", "None"})) << "an unused trim";
}

TEST_F(TrimPage, StepSelectorRunsThroughEveryCodeAndStopsAtBothEnds)
{
    Model.trims[0].step = TRIM_ONOFF;
    open_page(PAGEID_TRIM);
    press(BUT_DOWN);
    ASSERT_EQ(SCREEN_SelectedText(), "On/Off");
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "On/Off") << "no step below the first";
    EXPECT_EQ(Model.trims[0].step, TRIM_ONOFF);
    const std::vector<std::string> texts = step_texts();
    ASSERT_EQ(texts.size(), 193u);
    for (size_t pos = 1; pos < texts.size(); pos++) {
        tap(BUT_RIGHT);
        ASSERT_EQ(SCREEN_SelectedText(), texts[pos]) << pos;
        /* the code of each position: the switch modes, then 1-190 in order */
        const int code = pos < 3 ? TRIM_ONOFF + static_cast<int>(pos) : static_cast<int>(pos) - 2;
        ASSERT_EQ(Model.trims[0].step, code) << texts[pos];
    }
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "100") << "no step above the last";
    EXPECT_EQ(Model.trims[0].step, 190);
    /* held: long steps of 5 positions back down to the first */
    hold_button(BUT_LEFT, 5000);
    GUI_RefreshScreen();
    EXPECT_EQ(SCREEN_SelectedText(), "On/Off");
    EXPECT_EQ(Model.trims[0].step, TRIM_ONOFF);
}

/* The step of row 0 walked from "1.0" down to "On/Off" and back up to
   "Momentary", selected and then not: the row's "+" button name beside it
   keeps its pixels whatever the step shows, however wide, both when only
   the step is redrawn and when the whole screen is. */
TEST_F(TrimPage, AWideStepTextLeavesTheTrimButtonBesideItAlone)
{
    open_page(PAGEID_TRIM);
    /* from the step's right edge to the scroll bar, over the row */
    constexpr int X0 = 72, X1 = 124, Y0 = 13, Y1 = 26;
    const auto beside = [] {
        const std::string picture = HEADLESS_LcdPicture();
        std::string out;
        for (int y = Y0; y < Y1; y++)
            out += picture.substr(static_cast<size_t>(y) * 129 + X0, X1 - X0) + "\n";
        return out;
    };
    const std::string alone = beside();
    ASSERT_NE(alone.find('#'), std::string::npos) << "the button name is drawn\n" << alone;
    press(BUT_DOWN);
    ASSERT_EQ(SCREEN_SelectedText(), "1.0");
    const auto check = [&](const char *how) {
        EXPECT_EQ(beside(), alone) << how << " " << SCREEN_RowTexts(0)[1];
        GUI_DrawScreen();
        EXPECT_EQ(beside(), alone) << how << " " << SCREEN_RowTexts(0)[1] << ", whole screen";
    };
    while (SCREEN_SelectedText() != "On/Off") {
        press(BUT_LEFT);
        check("selected");
    }
    for (const char *text : {"Toggle", "Momentary"}) {
        press(BUT_RIGHT);
        ASSERT_EQ(SCREEN_SelectedText(), text);
        check("selected");
    }
    press(BUT_UP);
    ASSERT_EQ(SCREEN_RowTexts(0)[1], "Momentary");
    ASSERT_NE(SCREEN_SelectedText(), "Momentary");
    check("not selected");
}

TEST_F(TrimPage, StepCodesAroundTheJoins)
{
    struct Case {
        u8 code;
        int key;
        const char *before, *after;
        u8 stored;
    };
    const Case cases[] = {
        {99, BUT_RIGHT, "9.9", "10", 100},
        {100, BUT_LEFT, "10", "9.9", 99},
        {1, BUT_LEFT, "0.1", "Momentary", TRIM_MOMENTARY},
        {TRIM_MOMENTARY, BUT_RIGHT, "Momentary", "0.1", 1},
        {TRIM_TOGGLE, BUT_LEFT, "Toggle", "On/Off", TRIM_ONOFF},
        {189, BUT_RIGHT, "99", "100", 190},
        {190, BUT_RIGHT, "100", "100", 190},
        {TRIM_ONOFF, BUT_LEFT, "On/Off", "On/Off", TRIM_ONOFF},
        {0, BUT_LEFT, "On/Off", "On/Off", 0},  /* shown at the first place, nothing stored */
        {0, BUT_RIGHT, "On/Off", "Toggle", TRIM_TOGGLE},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        Model.trims[2].step = c.code;
        open_page(PAGEID_TRIM);
        focus(2, 1);
        EXPECT_EQ(SCREEN_SelectedText(), c.before);
        press(c.key);
        EXPECT_EQ(SCREEN_SelectedText(), c.after);
        EXPECT_EQ(Model.trims[2].step, c.stored);
    }
}

TEST_F(TrimPage, AStepChangedInTheListActsAtOnceWithoutRegisteringButtons)
{
    /* trim 5 has buttons in the model that were never registered */
    Model.trims[4].src = 5;
    Model.trims[4].pos = BUT_TRIM_L_POS;
    Model.trims[4].neg = BUT_TRIM_L_NEG;
    Model.trims[0].step = 100; /* 10 counts a press */
    open_page(PAGEID_TRIM);
    focus(0, 1);
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "11");
    EXPECT_EQ(Model.trims[0].step, 101) << "stored without a Save";
    trim_tap(BUT_TRIM_RH_POS);
    EXPECT_EQ(Model.trims[0].value[0], 11) << "the next press steps by the new step";

    focus(4, 1);
    press(BUT_LEFT);
    EXPECT_EQ(Model.trims[4].step, 9);
    trim_tap(BUT_TRIM_L_POS);
    EXPECT_EQ(Model.trims[4].value[0], 0) << "the list registers no buttons";
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TRIM);
}

TEST_F(TrimPage, EditorRowsAndTheirEnableRules)
{
    Model.trims[1].sw = 18; /* FMODE0 */
    open_page(PAGEID_TRIM);
    open_editor(1);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/trim_editor.txt"));
    const char *labels[] = {"Input", "Trim Step", "Trim -", "Trim +", "Switch"};
    const char *values[] = {"THR", "1.0", "TRIMLV-", "TRIMLV+", "FMODE"};
    EXPECT_EQ(SCREEN_SelectedText(), "THR") << "the input is focused";
    for (int r = 0; r < 5; r++) {
        focus(r, 0);
        ASSERT_EQ(SCREEN_RowTexts(r), (std::vector<std::string>{labels[r], values[r]})) << r << "\n" << SCREEN_Describe();
        EXPECT_TRUE(enabled(r)) << labels[r];
    }
    struct Step {
        int key;
        const char *step;
        bool neg, sw;
    };
    const Step steps[] = {
        {BUT_LEFT, "0.1", true, true},
        {BUT_LEFT, "Momentary", false, false}, {BUT_LEFT, "Toggle", false, false},
        {BUT_LEFT, "On/Off", true, false},     {BUT_RIGHT, "Toggle", false, false},
        {BUT_RIGHT, "Momentary", false, false}, {BUT_RIGHT, "0.1", true, true},
    };
    focus(1, 0);
    for (int i = 0; i < 8; i++)  /* 1.0 down to 0.2 */
        press(BUT_LEFT);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.step);
        focus(1, 0);
        press(s.key);
        EXPECT_EQ(value(1), s.step);
        EXPECT_EQ(enabled(2), s.neg);
        EXPECT_EQ(value(2), s.neg ? "TRIMLV-" : "None");
        focus(4, 0);
        EXPECT_EQ(enabled(4), s.sw);
        EXPECT_EQ(value(4), s.sw ? "FMODE" : "None");
        focus(3, 0);
        EXPECT_TRUE(enabled(3)) << "Trim + always";
        EXPECT_EQ(value(3), "TRIMLV+");
    }
    EXPECT_EQ(Model.trims[1].step, 10) << "the editor works on a copy";
}

TEST_F(TrimPage, EditorSelectorsStepTheirFields)
{
    open_page(PAGEID_TRIM);
    open_editor(6);
    struct Case {
        int row, key, times;
        const char *shown;
    };
    // The cases share one editor and build on each other. Three RIGHT from 0 give input 3 and one
    // LEFT returns to 2, which is the source checked below. The 20 presses on Trim + start from
    // TRIM_L+, not from None.
    const Case cases[] = {
        {0, BUT_RIGHT, 3, "ELE"},         {0, BUT_LEFT, 1, "THR"},
        {2, BUT_RIGHT, 9, "TRIM_L-"},     {3, BUT_RIGHT, 10, "TRIM_L+"},
        {3, BUT_RIGHT, 20, "Exit"},       /* stops at the last button */
        {4, BUT_RIGHT, 1, "AIL"},         /* sources up to the switches */
    };
    for (const Case &c : cases) {
        focus(c.row, 0);
        for (int i = 0; i < c.times; i++)
            press(c.key);
        EXPECT_EQ(value(c.row), c.shown) << c.row;
    }
    const Trim &copy = pagemem.u.trim_page.trim;
    EXPECT_EQ(copy.src, 2);
    EXPECT_EQ(copy.neg, BUT_TRIM_L_NEG);
    EXPECT_EQ(copy.pos, BUT_EXIT);
    /* the switch row stops only at the first position of each switch */
    std::vector<int> stops;
    focus(4, 0);
    // The count of 40 ends the loop if the row stops advancing. Otherwise it ends at the first
    // source after the inputs, which is the first channel.
    while (copy.sw <= NUM_INPUTS && stops.size() < 40) {
        press(BUT_RIGHT);
        stops.push_back(copy.sw);
    }
    // The gaps show the switch sizes: 7 to 9 passes over the second position of a two-way switch,
    // and 15 to 18 over the other two of a three-way one. The start at 1 isn't in the list, since
    // a stop is noted after its press.
    EXPECT_EQ(stops, (std::vector<int>{2, 3, 4, 5, 6, 7, 9, 11, 13, 15, 18, NUM_INPUTS + 1}));
    EXPECT_EQ(value(4), "Ch1");
}

TEST_F(TrimPage, SaveStoresTheCopyAndRegistersItsButtons)
{
    open_page(PAGEID_TRIM);
    open_editor(4);
    focus(0, 0);
    for (int i = 0; i < 5; i++)
        press(BUT_RIGHT);
    focus(2, 0);
    for (int i = 0; i < BUT_TRIM_L_NEG; i++)
        press(BUT_RIGHT);
    focus(3, 0);
    for (int i = 0; i < BUT_TRIM_L_POS; i++)
        press(BUT_RIGHT);
    ASSERT_EQ(value(3), "TRIM_L+");
    EXPECT_EQ(Model.trims[4].pos, 0) << "nothing stored before Save";
    trim_tap(BUT_TRIM_L_POS);
    EXPECT_EQ(Model.trims[4].value[0], 0);

    GUI_SetSelected(&gui_objs.u.trim.save.header);
    press(BUT_ENTER);
    ASSERT_FALSE(in_editor()) << SCREEN_Describe();
    EXPECT_EQ(Model.trims[4].src, 5);
    EXPECT_EQ(Model.trims[4].neg, BUT_TRIM_L_NEG);
    EXPECT_EQ(Model.trims[4].pos, BUT_TRIM_L_POS);
    EXPECT_EQ(Model.trims[4].step, 10);
    EXPECT_EQ(SCREEN_RowTexts(4)[2], "TRIM_L+");
    EXPECT_EQ(SCREEN_SelectedText(), SCREEN_RowTexts(4)[0]) << "back at the row it opened";
    trim_tap(BUT_TRIM_L_POS);
    trim_tap(BUT_TRIM_L_POS);
    EXPECT_EQ(Model.trims[4].value[0], 2) << "the saved buttons move the trim";
    trim_tap(BUT_TRIM_L_NEG);
    EXPECT_EQ(Model.trims[4].value[0], 1);
    trim_tap(BUT_TRIM_RH_POS);
    EXPECT_EQ(Model.trims[0].value[0], 1) << "the other trims keep their buttons";
}

TEST_F(TrimPage, ExitLeavesTheEditorUnsavedAndTheListForTheMenu)
{
    for (bool long_exit : {false, true}) {
        SCOPED_TRACE(long_exit ? "long EXIT" : "EXIT");
        const Trim before = Model.trims[3];
        open_page(PAGEID_TRIM);
        open_editor(3);
        focus(1, 0);
        press(BUT_LEFT);
        focus(3, 0);
        press(BUT_LEFT);
        if (long_exit)
            long_press(BUT_EXIT);
        else
            press(BUT_EXIT);
        ASSERT_FALSE(in_editor()) << SCREEN_Describe();
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TRIM) << "the list, not the menu: a held EXIT leaves once";
        EXPECT_EQ(memcmp(&before, &Model.trims[3], sizeof before), 0);
        EXPECT_EQ(SCREEN_RowTexts(3), (std::vector<std::string>{"RUD", "1.0", "TRIMLH+"}));
        EXPECT_EQ(SCREEN_SelectedText(), "RUD");
    }
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

// The quick page is the trim page itself, so a jump to it would leave the page ID as it was. What
// would give it away is the list in place of the editor, hence the second check.
TEST_F(TrimPage, TheEditorKeepsThePage)
{
    Model.pagecfg2.quickpage[0] = PAGEID_TRIM;
    open_page(PAGEID_TRIM);
    open_editor(0);
    long_press(BUT_UP);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TRIM);
    EXPECT_TRUE(in_editor());
}

TEST_F(TrimPage, TheFocusedRowIsKeptWhenThePageIsLeft)
{
    open_page(PAGEID_TRIM);
    // Each row has two stops, input and step. Twelve presses reach the input of row 6 and the
    // thirteenth its step.
    for (int i = 0; i < 13; i++)  /* row 6's step */
        press(BUT_DOWN);
    ASSERT_EQ(SCREEN_Selected()->row, 6) << SCREEN_Describe();
    press(BUT_EXIT);
    ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open_page(PAGEID_TRIM);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->row, 6);
    EXPECT_EQ(SCREEN_Selected()->type, TextSelect);
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_Selected()->row, 7) << "the navigation goes on from there";
}

TEST_F(TrimPage, AStepZeroTrimIsShownWithoutBeingStored)
{
    std::filesystem::create_directory("models");
    std::ofstream("models/model1.ini") << "name=Trimmed\n"
                                          "[trim1]\nsrc=RIGHT_H\npos=TRIMRH+\nneg=TRIMRH-\nstep=0\n";
    ASSERT_EQ(CONFIG_ReadModel(1), 1);
    HEADLESS_TakeOutput();
    ASSERT_EQ(Model.trims[0].step, 0);
    ASSERT_FALSE(CONFIG_IsModelChanged());
    open_page(PAGEID_TRIM);
    EXPECT_EQ(SCREEN_RowTexts(0)[1], "On/Off");
    open_editor(0);
    EXPECT_EQ(value(1), "On/Off");
    GUI_SetSelected(&gui_objs.u.trim.save.header);
    press(BUT_ENTER);
    ASSERT_FALSE(in_editor());
    page_event();
    EXPECT_EQ(Model.trims[0].step, 0);
    EXPECT_FALSE(CONFIG_IsModelChanged()) << "drawing and an unchanged Save store nothing";
    trim_tap(BUT_TRIM_RH_POS);
    EXPECT_EQ(MIXER_GetTrimValue(0), 0) << "still a trim that adds nothing";
}

} // namespace
