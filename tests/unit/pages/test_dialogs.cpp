/* The common dialogs over a small page with a fake protocol: the safety
   text and its closing, the binding countdown, warnings refused over
   another dialog, the selection given back, and the two reset questions. */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/common/_dialogs.h"
#include "pages/common/page_mem.h"
#include "protocol/protocol.h"
#include "screen_model.h"
#include "timer.h"

namespace {

/* The commands the fake protocol was given. */
std::vector<ProtoCmds> fake_calls;

// SetUp installs this as the command function of PROTOCOL_VODU. It appends each command to
// fake_calls in the order given and answers 0 to all of them, so a test can compare a whole
// sequence, such as DEINIT then INIT for a start.
uintptr_t fake_cmds(enum ProtoCmds cmd)
{
    fake_calls.push_back(cmd);
    return 0;
}

// Fixture for the dialog tests. It loads the fake protocol on a zeroed model with the handset at
// rest, and its helpers set a safety rule, run one pass of the manager and read the dialog back
// through the screen model. Tests empty fake_calls just before the step whose commands they
// compare.
class Dialogs : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Whatever protocol is loaded is shut down before the model that names it is zeroed.
        PROTOCOL_DeInit();
        memset(&Model, 0, sizeof Model);
        for (mcu_pin &p : Transmitter.module_enable)
            p.port = 1;
        Transmitter.mode = MODE_1;
        // SetCmds hands back the function that was installed before; TearDown needs it to undo the
        // change. The fake must be in place before PROTOCOL_Load, or the load would not go to it.
        saved_cmds = PROTOCOL_SetCmds(PROTOCOL_VODU, fake_cmds);
        Model.protocol = PROTOCOL_VODU;
        PROTOCOL_Load(1);
        /* every stick and knob in the middle, the switches in their first positions */
        HEADLESS_HandsetAtRest();
        Transmitter.mode = MODE_1;
        // Position 5 is the middle: the throttle input then reads 0%, which breaks both a SAFE_MIN
        // and a SAFE_MAX rule. Position 0 meets SAFE_MIN.
        Gui.throttle = Gui.rudder = Gui.elevator = Gui.aileron = Gui.aux4 = Gui.aux5 = 5;
        MIXER_Init();
        MIXER_CalcChannels();
        // The disable flag is kept outside the fixture, so a test that ended with the dialog
        // disabled would otherwise silence it here.
        PAGE_DisableSafetyDialog(0);
        GUI_HandleButtons(1);
        // Drops the commands sent while loading, so that a test sees just those it caused itself.
        fake_calls.clear();
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        // The protocol is shut down while the fake is still installed, so the command goes to the
        // fake and not to the function put back on the next line.
        PROTOCOL_DeInit();
        PROTOCOL_SetCmds(PROTOCOL_VODU, saved_cmds);
        GuiTest::TearDown();
        memset(&Model, 0, sizeof Model);
        // Run on the zeroed model, so that the mixer keeps nothing from this test's rules and
        // mixers.
        MIXER_Init();
        HEADLESS_TakeOutput();
    }

    // The page's buttons need a callback but no effect: the tests look at which button is
    // selected, not at what it does.
    static void on_page_button(guiObject_t *, const void *) {}

    /* A page: a title, two rows and two buttons, the second selected. */
    void build_page()
    {
        GUI_CreateLabelBox(&title, 0, 0, 128, 9, &Display.font[STYLE_DEFAULT], nullptr, nullptr, "Model menu");
        GUI_CreateLabelBox(&row[0], 4, 12, 60, 8, &Display.font[STYLE_DEFAULT], nullptr, nullptr, "Timers");
        GUI_CreateLabelBox(&row[1], 4, 21, 60, 8, &Display.font[STYLE_DEFAULT], nullptr, nullptr, "Trims");
        GUI_CreateButton(&page_a, 80, 14, BUTTON_ZERE10, nullptr, 0, on_page_button, "Load");
        GUI_CreateButton(&page_b, 80, 34, BUTTON_ZERE10, nullptr, 0, on_page_button, "Save");
        // Selecting the second button and not the first makes the check meaningful: "Save" after a
        // dialog closes must come from the remembered selection, not from a fallback to the first
        // button of the page.
        GUI_SetSelected(&page_b.header);
        GUI_DrawScreen();
    }

    /* The open dialog as the screen model sees it, or none. */
    static const ScreenObject *dialog(void)
    {
        // Static, so that the returned pointer outlives the call. The next call refills the vector
        // and makes the older pointer stale, so use the result at once, as in dialog()->dirty, and
        // don't keep it across another dialog() or dialog_text().
        static std::vector<ScreenObject> objs;
        objs = SCREEN_Walk();
        for (const ScreenObject &o : objs)
            if (o.obj == &gui_objs.dialog.dialog.header)
                return &o;
        return nullptr;
    }

    // Returns a copy, which stays good after later walks, so the text of two moments can be
    // compared. The fallback string makes a missing dialog fail a comparison with a readable
    // message instead of a null access.
    static std::string dialog_text(void)
    {
        const ScreenObject *d = dialog();
        return d ? d->text : "(no dialog)";
    }

    /* An unsafe rule on the raw input of this number (1: the first stick). */
    static void unsafe_input(int input, Safety rule)
    {
        // Index 0 of the table is the rule for the protocol's throttle channel, so raw inputs
        // start at 1. The rule stays set until the table or the model is cleared, also across a
        // second PROTOCOL_Init.
        Model.safety[input] = static_cast<u8>(rule);
    }

    /* One pass of the protocol manager's dialog check after the mixer ran. */
    static void check(void)
    {
        // The mixer has to run first: it reads the sticks, and the dialog check judges the values
        // it left. Without it a moved stick would go unnoticed.
        MIXER_CalcChannels();
        PROTOCOL_CheckDialogs();
    }

    // Builds the two lines the dialog shows for one input. Input 3 at 0% with -100 as its safe
    // value gives the input's name, then " is 0%,", a line break and "safe value = -100%".
    static std::string entry(int input, int percent, int safe)
    {
        char name[32];
        INPUT_SourceName(name, sizeof name, static_cast<u8>(input));
        return std::string(name) + " is " + std::to_string(percent) + "%,\nsafe value = " + std::to_string(safe) +
               "%";
    }

    // The command function found by SetUp, kept for TearDown.
    ProtoCmdFunc saved_cmds = nullptr;
    // The widgets are members so that they last as long as the screen that refers to them, through
    // the whole test body.
    guiLabel title = {}, row[2] = {};
    guiButton page_a = {}, page_b = {};
};

TEST_F(Dialogs, SafetyTextListsTheUnsafeInputsInOrderAndAtMostFive)
{
    // Five entries are the limit, whatever their kind. With seven inputs, 6 and 7 are left out;
    // with the throttle channel in front, inputs 1 to 4 fill the other four places and input 5 is
    // left out.
    struct Case {
        const char *name;
        int unsafe;  /* inputs 1 to n get the maximum as their safe value */
        int shown;
        bool throttle_channel;  /* entry 0 too: the protocol's throttle channel at its minimum */
    } cases[] = {
        {"three", 3, 3, false},
        {"seven", 7, 5, false},
        {"the throttle channel first, then four of five", 5, 4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rules of the case before would otherwise add entries to this one.
        memset(Model.safety, 0, sizeof Model.safety);
        for (int i = 1; i <= c.unsafe; i++)
            unsafe_input(i, SAFE_MAX);
        if (c.throttle_channel)
            Model.safety[0] = SAFE_MIN;
        // With a rule broken, Init doesn't start the protocol but leaves it waiting, and that
        // state is what lets the next check open the dialog.
        PROTOCOL_Init(0);
        ASSERT_TRUE(PROTOCOL_WaitingForSafe());
        check();
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY) << SCREEN_Describe();

        std::string want;
        if (c.throttle_channel) {
            /* this protocol sends the throttle on its third channel */
            const int percent = MIXER_GetChannel(2, APPLY_SAFETY) / 100;
            want = "Ch3 is " + std::to_string(percent) + "%,\nsafe value = -100%";
        }
        // Input values are in hundredths of a percent, so the division by 100 gives the whole
        // percent shown; 10000 would read as 100%.
        volatile s16 *inputs = MIXER_GetInputs();
        // A line break goes in front of each entry except the first, so the expected text has none
        // at its end. In the throttle channel case the text is already filled and even input 1
        // gets one.
        for (int i = 1; i <= c.shown; i++)
            want += (want.empty() ? "" : "\n") + entry(i, inputs[i] / 100, 100);
        EXPECT_EQ(dialog_text(), want);
        // The box is centred on the 128x64 screen: 2 + 124 + 2 = 128 across and 5 + 54 + 5 = 64
        // down.
        EXPECT_EQ(dialog()->box.x, 2);
        EXPECT_EQ(dialog()->box.y, 5);
        EXPECT_EQ(dialog()->box.width, 124);
        EXPECT_EQ(dialog()->box.height, 54);
        // Closes the dialog, so that the next case starts with none open.
        tap(BUT_EXIT);
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    }
}

TEST_F(Dialogs, SafetyTextFollowsTheStickAndIsRedrawnOnlyWhenItChanges)
{
    unsafe_input(3, SAFE_MIN);  /* input 3: the throttle stick */
    PROTOCOL_Init(0);
    check();
    // Drawing clears the dirty mark left by the opening. Without it the check after the second
    // pass could not tell a new redraw from the first one.
    GUI_RefreshScreen();
    const std::string first = dialog_text();
    EXPECT_EQ(first, entry(3, 0, -100));

    check();
    EXPECT_FALSE(dialog()->dirty);

    // Position 2 lies below the middle but is not yet the minimum: the rule stays broken, so the
    // dialog stays open with another percentage.
    Gui.throttle = 2;
    check();
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
    EXPECT_TRUE(dialog()->dirty);
    EXPECT_NE(dialog_text(), first);
    EXPECT_EQ(dialog_text(), entry(3, MIXER_GetInputs()[3] / 100, -100));
}

TEST_F(Dialogs, TheStickMovedToSafetyClosesTheDialogAtTheNextPassAndStartsTheProtocol)
{
    build_page();
    unsafe_input(3, SAFE_MIN);
    PROTOCOL_Init(0);
    check();
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
    // Init already sent commands of its own, so the list is emptied before the step that should
    // start the protocol.
    fake_calls.clear();

    // The lowest position reads -100%, which meets SAFE_MIN. No key is pressed: the pass alone has
    // to close the dialog and start the protocol.
    Gui.throttle = 0;
    check();  /* the manager's pass 100 ms later */
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
    // The whole list is compared, so a second start or a stray command fails as well as a missing
    // one.
    EXPECT_EQ(fake_calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->text, "Save");

    /* started: no more dialog */
    check();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
}

TEST_F(Dialogs, OkOrExitStartsTheProtocolWithTheInputStillUnsafe)
{
    // The second round works because Init puts the protocol back into waiting, although the first
    // round had started it; the rule on input 3 is still broken.
    for (int key : {BUT_ENTER, BUT_EXIT}) {
        SCOPED_TRACE(key);
        unsafe_input(3, SAFE_MIN);
        PROTOCOL_Init(0);
        check();
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
        fake_calls.clear();
        tap(key);
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
        EXPECT_FALSE(PROTOCOL_WaitingForSafe());
        // A result other than zero means a rule is still broken. It proves that the key started
        // the protocol and not a stick that happened to be right.
        EXPECT_NE(PROTOCOL_CheckSafe(), 0u);
        EXPECT_EQ(fake_calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));
        // One more pass with the stick unmoved: the user's answer must hold, and the dialog must
        // not come back.
        check();
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    }
}

TEST_F(Dialogs, ADisabledSafetyDialogStaysAwayUntilAllowedAgain)
{
    unsafe_input(3, SAFE_MIN);
    PROTOCOL_Init(0);
    // Disabling hides the dialog but doesn't count as an answer, so the protocol goes on waiting
    // and the first pass after the release opens it.
    PAGE_DisableSafetyDialog(1);
    check();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    PAGE_DisableSafetyDialog(0);
    check();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
}

TEST_F(Dialogs, BindingCountsDownAndIsRedrawnOnlyWhenTheCountChanges)
{
    // A fixed clock makes the count exact: the phase of 10000 ms set at 50000 ends at 60000.
    HEADLESS_SetClock(50000);
    PROTOCOL_Init(0);
    PROTOCOL_SetBindState(10000);
    check();
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_BINDING);
    EXPECT_EQ(dialog_text(), "Binding...\nPress ENT to stop\n10 seconds left");
    EXPECT_EQ(dialog()->box.y, 2);
    EXPECT_EQ(dialog()->box.height, 60);
    GUI_RefreshScreen();

    std::vector<std::string> redrawn;
    for (int pass = 1; pass <= 100; pass++) {
        // One millisecond short of each 100 ms step, so that the last pass falls on 59999, just
        // before the end. Whole seconds are rounded down: pass 1 has 9901 ms left and shows 9,
        // pass 11 has 8901 left and shows 8, and pass 91 has 901 left and shows 0.
        HEADLESS_SetClock(50000 + 100 * pass - 1);
        check();
        if (dialog()->dirty)
            redrawn.push_back(dialog_text().substr(dialog_text().rfind('\n') + 1));
        // Clears the mark after each pass, so that a dirty dialog at the next one means that pass
        // changed the text. A hundred passes must give ten redraws.
        GUI_RefreshScreen();
        EXPECT_FALSE(dialog()->dirty);
    }
    const std::vector<std::string> want = {"9 seconds left", "8 seconds left", "7 seconds left", "6 seconds left",
                                           "5 seconds left", "4 seconds left", "3 seconds left", "2 seconds left",
                                           "1 seconds left", "0 seconds left"};
    EXPECT_EQ(redrawn, want);

    /* the protocol ends the phase: the dialog goes and the tune plays */
    PROTOCOL_SetBindState(0);
    // Empties the output first, so that the beep read below can come just from the pass that
    // closes the dialog.
    HEADLESS_TakeOutput();
    check();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
}

TEST_F(Dialogs, BindingWithoutLimitShowsNoCount)
{
    PROTOCOL_Init(0);
    // The highest 32-bit value means binding without an end, so there is no time left to show.
    PROTOCOL_SetBindState(0xFFFFFFFF);
    check();
    EXPECT_EQ(dialog_text(), "Binding...\nPress ENT to stop");
    // The bind state belongs to the protocol code and not to the model, so the phase is ended here
    // by hand.
    PROTOCOL_SetBindState(0);
}

TEST_F(Dialogs, OkStopsBindingAndTheDialogIsNotOpenedAgain)
{
    build_page();
    PROTOCOL_Init(0);
    PROTOCOL_SetBindState(0xFFFFFFFF);
    check();
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_BINDING);
    tap(BUT_ENTER);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    // Several passes, since a dialog that comes back might do so later than at the first one.
    for (int i = 0; i < 5; i++) {
        check();
        EXPECT_EQ(dialog(), nullptr);
    }
    EXPECT_EQ(SCREEN_Selected()->text, "Save");

    /* a phase the protocol goes on with after the dialog closed: none again */
    PROTOCOL_SetBindState(0xFFFFFFFF);
    PROTOCOL_CheckDialogs();
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_BINDING);
    tap(BUT_EXIT);
    // Here no pass lies between the closing and the new bind state, unlike the restart above,
    // which came after five passes without binding and did open a dialog.
    PROTOCOL_SetBindState(0xFFFFFFFF);  /* the protocol sets it again from the tick */
    PROTOCOL_CheckDialogs();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    PROTOCOL_SetBindState(0);
}

TEST_F(Dialogs, WarningsShowTheirTextAndAreRefusedOverAnotherDialog)
{
    // Both warnings take no arguments, so one table of functions covers them.
    struct Case {
        void (*show)(void);
        const char *text;
    } cases[] = {
        {PAGE_ShowLowBattDialog, "Battery too low,\ncan't save!"},
        {PAGE_ShowInvalidModule, "Bad/missing\nprotocol modules!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        c.show();
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
        EXPECT_EQ(dialog_text(), c.text);
        EXPECT_EQ(dialog()->box.x, 5);
        EXPECT_EQ(dialog()->box.width, 118);
        tap(BUT_ENTER);
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    }

    /* over the permanent-timer question, and over the safety dialog */
    PAGE_ShowResetPermTimerDialog(nullptr, reinterpret_cast<void *>(uintptr_t{0}));
    const std::string question = dialog_text();
    PAGE_ShowLowBattDialog();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_PERMTIMER);
    EXPECT_EQ(dialog_text(), question);
    // Closes the question, or the safety dialog could not open below.
    tap(BUT_EXIT);

    unsafe_input(3, SAFE_MIN);
    PROTOCOL_Init(0);
    check();
    const std::string safety = dialog_text();
    PAGE_ShowLowBattDialog();
    // A pass of the manager after the refused warning shows that the safety dialog is still the
    // open one and still updated as such.
    check();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
    EXPECT_EQ(dialog_text(), safety);
}

TEST_F(Dialogs, TheSelectionIsGivenBackAndARefusedDialogTakesNone)
{
    build_page();
    PAGE_ShowLowBattDialog();
    // The dialog moved the selection to its own button. That is the state in which a refused
    // dialog could remember the wrong widget.
    ASSERT_EQ(SCREEN_Selected()->text, "Ok");
    /* refused: it must not take the dialog's button as the page's selection */
    PAGE_ShowResetPermTimerDialog(nullptr, reinterpret_cast<void *>(uintptr_t{1}));
    PAGE_ShowInvalidStandardMixerDialog(nullptr);
    PAGE_ShowWarning("Title", "Another");
    tap(BUT_ENTER);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->text, "Save");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(Dialogs, PermanentTimerResetClearsOnlyOnOk)
{
    struct Case {
        const char *name;
        std::vector<int> keys;
        u32 val_after;
    } cases[] = {
        {"EXIT: Cancel", {BUT_EXIT}, 3600000},
        {"ENTER on the default Cancel", {BUT_ENTER}, 3600000},
        {"UP to Ok, ENTER", {BUT_UP, BUT_ENTER}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Set up afresh for each case, because the last one clears the timer. Timer 0 is permanent
        // too and holds another value, to show that the reset touches just the timer asked about.
        Model.timer[1].type = TIMER_PERMANENT;
        Model.timer[1].val = 3600000;
        Model.timer[0].type = TIMER_PERMANENT;
        Model.timer[0].val = 1000;
        // Takes the stored values over into the running timers, so that TIMER_GetValue can be
        // compared with the model below.
        TIMER_Init();
        // The timer's index travels in the pointer argument. It counts from 0 while the text
        // counts from 1, so index 1 asks about timer 2.
        PAGE_ShowResetPermTimerDialog(nullptr, reinterpret_cast<void *>(uintptr_t{1}));
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_PERMTIMER);
        EXPECT_EQ(dialog_text(), "Do you really want\nto reset the\n permanent timer 2?");
        for (int key : c.keys)
            tap(key);
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
        EXPECT_EQ(Model.timer[1].val, c.val_after);
        EXPECT_EQ(TIMER_GetValue(1), static_cast<s32>(c.val_after));
        EXPECT_EQ(Model.timer[0].val, 1000u);
    }
    /* no timer of that number: nothing opens */
    PAGE_ShowResetPermTimerDialog(nullptr, reinterpret_cast<void *>(uintptr_t{NUM_TIMERS}));
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
}

TEST_F(Dialogs, StandardMixerQuestionWithoutAGoodTemplateWarnsAndLeavesTheModel)
{
    struct Case {
        const char *name;
        const char *file;  /* contents of the template; null: no file */
    } cases[] = {
        {"no template", nullptr},
        {"damaged template", "[radio]\nthis line is no setting\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The first case needs the file to be absent, and the second one a fresh directory.
        std::filesystem::remove_all("template");
        if (c.file) {
            std::filesystem::create_directory("template");
            // The temporary stream is closed at the end of this statement, so the contents are on
            // disk before the dialog reads them.
            std::ofstream(STDMIXER_TEMPLATE) << c.file;
        }
        strcpy(Model.name, "Heli 1");
        Model.mixer_mode = MIXER_ADVANCED;
        Model.mixers[0].src = 3;
        Model.mixers[0].dest = 2;
        Model.mixers[0].scalar = 80;
        Model.mixers[5].src = 1;
        Model.mixers[5].dest = 0;
        static struct Model before;
        // Copies the whole struct byte by byte, so the comparison below catches a change in any
        // field, also one this test doesn't set.
        memcpy(&before, &Model, sizeof before);

        PAGE_ShowInvalidStandardMixerDialog(nullptr);
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_STDMIXER);
        EXPECT_EQ(dialog_text(), "Model needs reset\nfor standard mixer");
        // Cancel is selected at first; UP moves to Ok. ENTER alone would leave without trying the
        // template.
        tap(BUT_UP);
        tap(BUT_ENTER);
        // The warning opens as the question closes. It would be refused if the question still
        // counted as open.
        ASSERT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
        EXPECT_EQ(dialog_text(), "Template heli_std.ini\nis missing or damaged:\nmodel unchanged");
        EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
        tap(BUT_ENTER);
        EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
        HEADLESS_TakeOutput();
    }
}

TEST_F(Dialogs, StandardMixerQuestionWithAGoodTemplateRedrawsTheWidgetAndWarnsOfNothing)
{
    build_page();
    std::filesystem::create_directory("template");
    std::ofstream(STDMIXER_TEMPLATE) << "; a template that reads\n[channel3]\ntemplate=complex\n[mixer]\nsrc=THR\ndest=Ch3\n";
    strcpy(Model.name, "Heli 1");
    // Fills every slot, so that an old mixer left behind the template's single one would show at
    // index 1.
    for (int i = 0; i < NUM_MIXERS; i++) {
        Model.mixers[i].src = 1;
        Model.mixers[i].dest = 0;
    }
    // Clears the dirty marks of the page, so that the mark on page_a later can be put down to the
    // dialog.
    GUI_RefreshScreen();
    PAGE_ShowInvalidStandardMixerDialog(&page_a.header);
    tap(BUT_UP);
    tap(BUT_ENTER);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_TRUE(page_a.header.flags & OBJ_DIRTY);
    /* every old mixer gone, the template's one in their place, the model kept */
    EXPECT_EQ(Model.mixers[0].src, 3);
    // The file counts channels from 1 and the model from 0: Ch3 is stored as 2, and the complex
    // template lands at index 2.
    EXPECT_EQ(Model.mixers[0].dest, 2);
    EXPECT_EQ(Model.mixers[1].src, 0);
    EXPECT_EQ(Model.templates[2], MIXERTEMPLATE_COMPLEX);
    EXPECT_STREQ(Model.name, "Heli 1");
    EXPECT_EQ(SCREEN_Selected()->text, "Save");
}

TEST_F(Dialogs, StandardMixerQuestionCancelChangesNothing)
{
    // Something a reset would wipe; on an all-zero model a reset could pass unseen.
    Model.mixers[0].src = 3;
    static struct Model before;
    memcpy(&before, &Model, sizeof before);
    PAGE_ShowInvalidStandardMixerDialog(nullptr);
    tap(BUT_EXIT);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
}

TEST_F(Dialogs, SafetyDialogOverAPageMatchesItsPicture)
{
    build_page();
    unsafe_input(3, SAFE_MIN);
    PROTOCOL_Init(0);
    check();
    // The picture is compared with what is on the display, so the dialog has to be drawn first.
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/safety_dialog.txt"));
}

} // namespace
