/* The headless runner on a scratch copy of the bundled filesystem: scripts
   that inject telemetry and trainer input, snapshots, bad lines, options,
   diagnostics and the exit statuses, in-process and as the built program. */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "buttons.h"
#include "config/model.h"
#include "config/tx.h"
#include "golden.h"
#include "gui/gui.h"
#include "headless.h"
#include "mixer.h"
#include "music.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_pages.h"
#include "pages/common/page_mem.h"
#include "png_file.h"
#include "protocol/protocol.h"
#include "runner.h"
#include "runner_fixture.h"
#include "scratch.h"
#include "screen_model.h"
#include "startup_fixture.h"
#include "telemetry.h"
#include "target/common/emu/outside/control.h"
#include "target/zud_orov10/capabilities.h"
#include "version.h"

namespace {

using Runner = RunnerTest;

/* A low receiver voltage, sent again and again as a receiver would, sounds
   the model's alarm on it with its own tune. The bundled model's alarm on
   Volt1 watches for 4.2 V or more; here it watches for 4.2 V or less. */
TEST_F(Runner, InjectedLowVoltageSoundsTheTelemetryAlarmTune)
{
    std::string model = read_file(root_path("models/model2.ini"));
    const size_t at = model.find("[telemalarm1]\nsource=Volt1\n");
    ASSERT_NE(at, std::string::npos);
    model.insert(at + 27, "above=1\n");
    write_file(root_path("models/model2.ini"), model);

    struct Case {
        const char *volt;
        bool alarm;
    };
    for (const Case c : {Case{"3.9", true}, Case{"4.5", false}}) {
        SCOPED_TRACE(c.volt);
        start_on_model(2);
        ASSERT_EQ(chdir(root().c_str()), 0);
        write_distinct_tunes(sections.data(), MUSIC_TOTAL);
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
        std::string script = "wait 1000\n";
        for (int i = 0; i < 20; i++)
            script += std::string("telem VOLT1 ") + c.volt + "\nwait 200\n";
        EXPECT_EQ(run(script), RUNNER_OK) << contents(err);
        EXPECT_EQ(contents(err), "");
        EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1) != 0, c.alarm);
        EXPECT_EQ(MUSIC_GetTune()->notes[0].duration - 1 == MUSIC_TELEMALARM1, c.alarm);
        HEADLESS_UndoStartup();
    }
}

/* With the trainer switch on, the trainer port's pulses drive the
   channels it is mapped to (1500 us the centre, 400 us a full throw). */
TEST_F(Runner, TrainerValuesMoveTheTrainerDrivenChannels)
{
    struct Case {
        const char *lines;
        s16 ch[4];
    };
    const Case cases[] = {
        {"input GEAR 1\ntrainer 1 1900 1500 1300 1600\n", {10000, 0, -5000, 2500}},
        /* the sticks as they stand: ELE on channel 1, THR on channel 3 */
        {"input GEAR 0\ntrainer 1 1900 1500 1300 1600\n", {4000, -2000, -10000, 0}},
        {"input GEAR 1\ntrainer 3 1100\n", {0, 0, -10000, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        start_on_model(9);
        for (volatile s16 &value : ppmChannels)
            value = 0;
        ppmSync = 0;
        const std::string script =
            std::string("wait 500\ninput ELE 40\ninput AIL -20\ninput THR -100\n") + c.lines + "wait 100\n";
        EXPECT_EQ(run(script), RUNNER_OK) << contents(err);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(Channels[i], c.ch[i]) << "channel " << i + 1;
        HEADLESS_UndoStartup();
    }
}

/* Stick names mean the functions of the stick mode in tx.ini: full
   throttle is the throttle channel at full in every mode. */
TEST_F(Runner, InputLinesMoveTheFunctionsOfTheSettingsStickMode)
{
    for (int mode = 1; mode <= 4; mode++) {
        SCOPED_TRACE("mode=" + std::to_string(mode));
        start_on_model(9);
        std::string tx = read_file(tx_path());
        const size_t at = tx.find("\nmode=");
        ASSERT_NE(at, std::string::npos);
        tx.replace(at + 6, 1, std::to_string(mode));
        write_file(tx_path(), tx);
        EXPECT_EQ(run("wait 500\ninput THR 100\ninput ELE 40\ninput RUD -30\nwait 100\n"), RUNNER_OK)
            << contents(err);
        EXPECT_EQ(Transmitter.mode, mode);
        EXPECT_EQ(Channels[0], 4000) << "ELE";
        EXPECT_EQ(Channels[1], 0) << "AIL";
        EXPECT_EQ(Channels[2], 10000) << "THR";
        EXPECT_EQ(Channels[3], -3000) << "RUD";
        HEADLESS_UndoStartup();
    }
}

/* A snapshot written relative to the directory the run started in. */
TEST_F(Runner, SnapshotEqualsTheLcdPicture)
{
    EXPECT_EQ(run("wait 1500\nsnapshot shot.png\n"), RUNNER_OK) << contents(err);
    const PngFile png = read_png(scratch.path() + "/shot.png");
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.pixels.size(), Gui.image.size());
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    const std::string picture = HEADLESS_LcdPicture();
    EXPECT_EQ(HEADLESS_PictureOf(png.pixels.data()), picture);
    EXPECT_NE(picture.find('#'), std::string::npos);
    EXPECT_EQ(picture.find('?'), std::string::npos);
}

/* Key lines one after another are each seen as a press of their own, as
   when time passes between them. */
TEST_F(Runner, KeyLinesInARowAreSeparatePresses)
{
    start_on_model(16); /* a fixed id: no bind dialog at the start */
    const auto picture_after = [this](const std::string &keys) {
        EXPECT_EQ(run("wait 5000\n" + keys), RUNNER_OK) << contents(err); /* past the splash */
        const std::string picture = HEADLESS_LcdPicture();
        HEADLESS_UndoStartup();
        PAGE_MenuResetPositions(); /* the menu left at the end of the run remembered its row */
        CONTROL_Reset();
        HEADLESS_Reset();
        HEADLESS_SetClock(5000);
        return picture;
    };
    const std::string in_a_row = picture_after("key ENT\nkey DOWN\nkey DOWN\n");
    const std::string spaced = picture_after("key ENT\nwait 300\nkey DOWN\nwait 300\nkey DOWN\nwait 300\n");
    const std::string one_down = picture_after("key ENT\nwait 300\nkey DOWN\nwait 300\n");
    EXPECT_EQ(in_a_row, spaced);
    EXPECT_NE(in_a_row, one_down);
}

/* One second after the start a binding dialog is up exactly on the bundled
   models that bind at every start (VODU, Flysky, HiSky and the WK2601 and
   WK2401 without a fixed id, Hubsan always); the first start's model 1 has
   a fixed id and starts bound. The default models after the demos bind as a
   new model does. */
TEST_F(Runner, TheFirstStartBindsNotButTheBindingDemosDo)
{
    EXPECT_EQ(run_and_look("wait 1000\n",
                           [] {
                               EXPECT_EQ(CONFIG_GetCurrentModel(), 1);
                               EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
                               EXPECT_EQ(PROTOCOL_Binding(), 0u);
                           }),
              RUNNER_OK)
        << contents(err);
    restart();

    const std::vector<int> binding = {2, 5, 6, 7, 8, 9, 15, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
    for (int num = 2; num <= 30; num++) {
        SCOPED_TRACE(num);
        const bool binds = std::find(binding.begin(), binding.end(), num) != binding.end();
        start_on_model(num);
        EXPECT_EQ(run_and_look("wait 1000\n",
                               [binds] {
                                   EXPECT_EQ(PAGE_OpenDialog(), binds ? DIALOG_BINDING : DIALOG_NONE);
                                   EXPECT_EQ(PROTOCOL_Binding() != 0, binds);
                               }),
                  RUNNER_OK)
            << contents(err);
        restart();
    }
}

/* The control lines of the README on the first start: the splash has gone
   when ENTER comes, nothing binds, and the snapshot shows the main menu
   with its second row selected. */
TEST_F(Runner, TheReadmeLinesSnapshotTheMainMenuOnTheFirstStart)
{
    EXPECT_EQ(run_and_look("input THR -100\nwait 4000\nkey ENT\nkey DOWN\nsnapshot menu.png\n",
                           [] {
                               EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
                               EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
                           }),
              RUNNER_OK)
        << contents(err);
    EXPECT_EQ(contents(err), "");
    const PngFile png = read_png(scratch.path() + "/menu.png");
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.pixels.size(), Gui.image.size());
    EXPECT_TRUE(std::equal(png.pixels.begin(), png.pixels.end(), Gui.image.begin()));
    EXPECT_TRUE(LcdMatchesGolden("unit/golden/main_menu_second_row.txt"));
}

/* The model list of the first start: the twenty demos, then the default
   models 21 to 30, each under its own name, and no more. */
TEST_F(Runner, TheLoadListEndsWithTheDefaultModels)
{
    const auto look = [this] {
        guiListbox &list = gui_objs.u.loadsave.list;
        ASSERT_TRUE(list.header.flags & OBJ_USED) << "no load list";
        ASSERT_EQ(list.item_count, 30);
        const std::string here = scratch.path();
        ASSERT_EQ(chdir(root().c_str()), 0); /* the rows read the other models' files */
        EXPECT_STREQ(list.string_cb(0, list.cb_data), "1: Trainer");
        EXPECT_STREQ(list.string_cb(19, list.cb_data), "20: Skyartec Demo");
        for (int num = 21; num <= 30; num++)
            EXPECT_EQ(list.string_cb(static_cast<u8>(num - 1), list.cb_data),
                      std::to_string(num) + ": Model" + std::to_string(num));
        ASSERT_EQ(chdir(here.c_str()), 0);
    };
    EXPECT_EQ(run_and_look("wait 4000\nkey ENT\nkey ENT\nkey ENT\nkey ENT\n", look), RUNNER_OK) << contents(err);
}

/* The handset clock moves by exactly the waits, and the firmware's output
   comes out as it is printed. */
TEST_F(Runner, WaitsAdvanceTheHandsetClockAndTheOutputIsPrinted)
{
    EXPECT_EQ(run("wait 1234\n# a comment\n\nwait 766\n"), RUNNER_OK);
    EXPECT_EQ(CLOCK_getms(), 5100u + 2000u);
    const std::string printed = contents(out);
    EXPECT_EQ(printed.rfind("Brightness: 1\n", 0), 0u) << printed;
    EXPECT_NE(printed.find("Contrast: 5\n"), std::string::npos);
    EXPECT_EQ(contents(err), "");
}

TEST_F(Runner, ABadLineGivesItsMessageWithItsNumberAndTheRunGoesOn)
{
    struct Case {
        std::string script;
        const char *message;
    };
    const Case cases[] = {
        {"wait 10\nfrobnicate 3\nwait 10\n", "-:2: unknown command"},
        {"input THR 500\n", "-:1: "},
        {"wait\n", "-:1: "},
        {"key\n", "-:1: "},
        {"wait 10\n" + std::string(400, 'w') + "\n", "-:2: the line is longer than 255 characters"},
        {std::string("wait 10\nkey \x01\xff\n", 14), "-:2: the line holds a byte that is not text"},
        {std::string("wait 1\n\0junk\n", 13), "-:2: the line holds a byte that is not text (0x00 at column 1)"},
        {"snapshot missing/dir/shot.png\n", "-:1: Couldn't write snapshot"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.script);
        clear(err);
        EXPECT_EQ(run(c.script), RUNNER_PROBLEM);
        const std::string messages = contents(err);
        EXPECT_EQ(messages.rfind(c.message, 0), 0u) << messages;
        EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "one line: " << messages;
        HEADLESS_UndoStartup();
    }
    /* the lines after a bad one are still carried out */
    clear(err);
    const u32 before = CLOCK_getms();
    EXPECT_EQ(run("bogus\nwait 700\n"), RUNNER_PROBLEM);
    EXPECT_EQ(CLOCK_getms() - before, 100u + 700u);
}

TEST_F(Runner, AFirmwareDiagnosticGivesANonZeroStatus)
{
    write_file(root_path("models/model1.ini"), "name=Broken\n[radio]\nprotocol=NoSuchThing\n");
    EXPECT_EQ(run("wait 200\n"), RUNNER_PROBLEM);
    const std::string messages = contents(err);
    EXPECT_NE(messages.find("the firmware printed a diagnostic"), std::string::npos) << messages;
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "named once: " << messages;

    for (const char *line : {"Couldn't open file: x", "Unknown protocol", "Error 3", "radio Failed"})
        EXPECT_TRUE(RUNNER_IsDiagnostic(line)) << line;
    for (const char *line : {"Brightness: 5", "Radio Channels: 04 08 0c", "beep"})
        EXPECT_FALSE(RUNNER_IsDiagnostic(line)) << line;
}

TEST_F(Runner, OptionsAndTheirMessages)
{
    write_file("script.txt", "wait 10\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {{"--bogus"}, RUNNER_USAGE, "velmora-run: unknown option --bogus"},
        {{"--script", "script.txt"}, RUNNER_USAGE, "velmora-run: no --root given"},
        {{"--root", "filesystem/zere10"}, RUNNER_USAGE, "velmora-run: no --script given"},
        {{"--root", "nowhere", "--script", "script.txt"}, RUNNER_USAGE, "velmora-run: no filesystem root at nowhere"},
        {{"--root", "script.txt", "--script", "script.txt"}, RUNNER_USAGE, "velmora-run: no filesystem root at"},
        {{"--root", "filesystem/zere10", "--script", "none.txt"}, RUNNER_USAGE, "velmora-run: cannot read the script"},
        {{"--root", "filesystem/zere10", "--script"}, RUNNER_USAGE, "velmora-run: --script needs a file"},
        {{"--root=filesystem/zere10", "--script=script.txt"}, RUNNER_OK, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        clear(err);
        EXPECT_EQ(run_args(c.args), c.status);
        const std::string messages = contents(err);
        EXPECT_EQ(messages.rfind(c.message, 0), 0u) << messages;
        EXPECT_LE(std::count(messages.begin(), messages.end(), '\n'), 1);
        HEADLESS_UndoStartup();
    }
    EXPECT_EQ(run_args({"--help"}), RUNNER_OK);
    const std::string help = contents(out);
    EXPECT_NE(help.find("Usage: velmora-run --root DIR --script FILE"), std::string::npos);
    for (const char *status : {"  0  ", "  1  ", "  2  ", "  3  "})
        EXPECT_NE(help.find(status), std::string::npos) << status;
}

/* --version prints the text the About page shows, one line, and starts
   nothing: no root or script is needed or looked at. */
TEST_F(Runner, VersionIsTheAboutPagesTextAndStartsNothing)
{
    std::string shown;
    EXPECT_EQ(run_and_look("wait 4000\n",
                           [&shown] {
                               PAGE_ChangeByID(PAGEID_ABOUT, -1);
                               ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_ABOUT);
                               GUI_RefreshScreen();
                               /* the version line of the page */
                               shown = SCREEN_TextAt(0, 45);
                           }),
              RUNNER_OK);
    ASSERT_NE(shown, "<none>");
    ASSERT_FALSE(shown.empty());
    restart();
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"--version"}, {"--root", "nowhere", "--version"}, {"--version", "--bogus"}}) {
        SCOPED_TRACE(args[0]);
        clear(out);
        clear(err);
        EXPECT_EQ(run_args(args), RUNNER_OK);
        EXPECT_EQ(contents(out), shown + "\n");
        EXPECT_EQ(contents(err), "");
    }
}

/* "quit" is the power-off: the firmware's status, or the runner's after a
   problem; the changed files are saved. */
TEST_F(Runner, QuitPowersOffWithItsSaves)
{
    struct Case {
        const char *script;
        int status;
    };
    for (const Case c : {Case{"wait 300\nquit\n", RUNNER_OK}, Case{"wait 300\nnonsense\nquit\n", RUNNER_PROBLEM}}) {
        SCOPED_TRACE(c.script);
        EXPECT_EXIT(run(c.script), ::testing::ExitedWithCode(c.status), "");
    }

    /* a missing language file sets language 0: the settings have changed */
    std::string tx = read_file(tx_path());
    tx.replace(tx.find("language=0"), 10, "language=3");
    write_file(tx_path(), tx);
    EXPECT_EXIT(run("wait 300\nquit\n"), ::testing::ExitedWithCode(RUNNER_OK), "");
    EXPECT_NE(read_file(tx_path()).find("language=0"), std::string::npos) << "saved at the power-off";

    tx = read_file(tx_path());
    tx.replace(tx.find("language=0"), 10, "language=3");
    write_file(tx_path(), tx);
    ASSERT_EQ(mkdir((tx_path() + ".tmp").c_str(), 0755), 0);
    EXPECT_EXIT(run("wait 300\nquit\n"), ::testing::ExitedWithCode(RUNNER_SAVE_FAILED), "");
    EXPECT_EQ(read_file(tx_path()), tx);

    /* without quit nothing is saved */
    ASSERT_EQ(rmdir((tx_path() + ".tmp").c_str()), 0);
    EXPECT_EQ(run("wait 300\n"), RUNNER_OK);
    EXPECT_EQ(read_file(tx_path()), tx);
}

/* The keys that open the USB page and turn its drive on, and those that
   start the stick calibration on the transmitter configuration page (the
   bundled model 1 binds for 12 s first). Both wait in loops of their own in
   place of the main loop. */
const std::string TO_USB_WAIT = "wait 12000\nkey ENT\nkey DOWN\nkey DOWN\nkey ENT\nkey ENT\nwait 300\n";
const std::string TO_CALIBRATION = "wait 12000\nkey ENT\nkey DOWN\nkey ENT\nkey ENT\nkey DOWN\nkey DOWN\nkey ENT\nwait 500\n";

/* The built program on a script file, stopped after 30 s if it hangs
   (status 124 then). */
struct ProgramRun {
    int status;
    std::string out, err;
};
ProgramRun run_program(const std::string &script)
{
    write_file("script.txt", script);
    const std::string command = std::string("timeout 30 ") + VELMORA_BINARY_DIR +
                                "/velmora-run --root filesystem/zere10 --script script.txt > out.txt 2> err.txt";
    const int status = system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file("out.txt"), read_file("err.txt")};
}

/* The loops that wait in place of the main loop take the script's lines
   as the main loop does: their keys come, a quit in them is the power-off
   with its saves, and a script that ends in them ends the run with its
   status. A missing language file sets language 0, so the settings have
   changed and a power-off saves them. */
TEST_F(Runner, LoopsInPlaceOfTheMainLoopTakeTheScriptsLines)
{
    constexpr const char *WAIT_ENDED = "Pressed\nWait Release\nReleased\n";
    constexpr const char *CALIBRATED = "Input 1: Max: ";
    struct Case {
        const char *what;
        std::string script;
        int status;
        bool saved;
        const char *printed;      /* null: nothing looked for */
        const char *not_printed;  /* null: nothing looked for */
    };
    const Case cases[] = {
        {"the USB wait left by its key", TO_USB_WAIT + "key ENT\nwait 300\nkey EXIT\nwait 300\nquit\n", RUNNER_OK,
         true, WAIT_ENDED, nullptr},
        {"quit in the USB wait", TO_USB_WAIT + "quit\n", RUNNER_OK, true, "Wait Press\n", "Pressed\n"},
        {"the script ends in the USB wait", TO_USB_WAIT, RUNNER_OK, false, "Wait Press\n", "Pressed\n"},
        {"the script ends in the USB wait after a bad line", TO_USB_WAIT + "bogus\n", RUNNER_PROBLEM, false,
         "Wait Press\n", "Pressed\n"},
        {"the calibration carried through", TO_CALIBRATION + "key ENT\nkey ENT\nkey ENT\nwait 300\nquit\n",
         RUNNER_OK, true, CALIBRATED, nullptr},
        {"quit in the calibration", TO_CALIBRATION + "quit\n", RUNNER_OK, true, nullptr, CALIBRATED},
        {"the script ends in the calibration", TO_CALIBRATION + "key ENT\n", RUNNER_OK, false, nullptr, CALIBRATED},
    };
    const std::string bundled = read_file(tx_path());
    std::string changed = bundled;
    changed.replace(changed.find("language=0"), 10, "language=3");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(tx_path(), changed);
        const ProgramRun ran = run_program(c.script);
        EXPECT_EQ(ran.status, c.status) << ran.err;
        const std::string tx = read_file(tx_path());
        EXPECT_EQ(tx != changed, c.saved);
        if (c.saved) {
            EXPECT_NE(tx.find("language=0"), std::string::npos);
        }
        if (c.printed) {
            EXPECT_NE(ran.out.find(c.printed), std::string::npos);
        }
        if (c.not_printed) {
            EXPECT_EQ(ran.out.find(c.not_printed), std::string::npos);
        }
        /* a calibration not carried through is not kept */
        const size_t calibration = bundled.find("[calibrate");
        if (c.saved && c.printed != CALIBRATED) {
            EXPECT_EQ(tx.substr(calibration), bundled.substr(calibration));
        }
    }
}

/* The stick calibration carried through by the script: the six sticks and
   knobs moved to both ends between its two ENTERs print their six lines. */
TEST_F(Runner, SticksCalibratedByInputLinesPrintTheirSixLines)
{
    std::string script = TO_CALIBRATION + "key ENT\n"; /* centred; now to their ends */
    for (const char *input : {"ELE", "THR", "RUD", "AIL", "AUX4", "AUX5"})
        script += std::string("input ") + input + " 100\nwait 100\ninput " + input + " -100\nwait 100\n";
    script += "key ENT\nwait 300\nkey ENT\nwait 300\n"; /* done, then back to the transmitter page */
    EXPECT_EQ(run(script), RUNNER_OK) << contents(err);
    const std::string printed = contents(out);
    for (int input = 1; input <= 6; input++) {
        const std::regex line("(^|\n)Input " + std::to_string(input) + ": Max: [0-9]+ Min: [0-9]+ Zero: [0-9]+\n");
        EXPECT_TRUE(std::regex_search(printed, line)) << printed;
    }
}

/* Counts the key events that reach it, and takes them. */
int events_taken;
u8 take_event(u32, u8, void *)
{
    events_taken++;
    return 1;
}

/* A run that ends on a page whose key handlers live in the page's or its
   widgets' memory (the USB page, a list box, a keyboard) leaves none of
   them in the chain: with the framework's own handlers gone too, a key
   goes to a handler registered afterwards. */
TEST_F(Runner, TheEndOfARunLeavesNoHandlerOfItsPage)
{
    struct Case {
        const char *what;
        std::string script;
        int button;  /* a key the page's handler takes */
    };
    const std::string model_setup = "wait 12000\nkey ENT\nkey ENT\nkey ENT\n";
    const Case cases[] = {
        {"the USB page", TO_USB_WAIT + "key ENT\nwait 300\n", BUT_ENTER},
        {"the list box of the model chooser", model_setup + "key ENT\nwait 300\n", BUT_DOWN},
        {"the keyboard of the model name", model_setup + "key DOWN\nkey ENT\nwait 300\n", BUT_DOWN},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(run(c.script), RUNNER_OK) << contents(err);
        PAGE_HandleButtons(0);
        GUI_HandleButtons(0);
        buttonAction_t later = {};
        BUTTON_RegisterCallback(&later, BUTTON_MASK(c.button), BUTTON_PRESS, take_event, nullptr);
        events_taken = 0;
        Gui.buttons = BUTTON_MASK(c.button);
        BUTTON_Handler();
        Gui.buttons = 0;
        EXPECT_EQ(events_taken, 1);
        /* the release goes to the taker of the press, which wants none (a
           handler left behind would act on it) */
        if (events_taken == 1)
            BUTTON_Handler();
        BUTTON_UnregisterCallback(&later);
        HEADLESS_UndoStartup();
    }
}

/* A start begins with an empty chain: a handler some earlier run left in
   it sees none of the new run's keys (a trim key, which the framework's
   handlers leave to the trims, included). */
TEST_F(Runner, AStartBeginsWithAnEmptyKeyChain)
{
    buttonAction_t left_behind = {};
    BUTTON_RegisterCallback(&left_behind, 0xFFFFFFFF,
                            BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS | BUTTON_PRIORITY, take_event, nullptr);
    events_taken = 0;
    EXPECT_EQ(run("wait 12000\nkey TRIMLV+\nkey ENT\nkey DOWN\nkey EXIT\nwait 300\n"), RUNNER_OK) << contents(err);
    BUTTON_UnregisterCallback(&left_behind);
    EXPECT_EQ(events_taken, 0);
}

/* The state letter of a process ('S': asleep, as on a read), '?' when gone. */
char process_state(pid_t pid)
{
    const std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    const size_t end_of_name = stat.rfind(')');
    return end_of_name == std::string::npos || end_of_name + 2 >= stat.size() ? '?' : stat[end_of_name + 2];
}

/* The wait status of the child, or -1 when it still runs after 10 s (it is
   killed then). */
int wait_status_of(pid_t pid)
{
    for (int i = 0; i < 1000; i++) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return status;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

/* SIGTERM, SIGINT and SIGHUP to the built program, while it waits for the
   next line of its script on a pipe, are the power-off with its saves and
   status 0. A missing language file sets language 0: the settings have
   changed. */
TEST_F(Runner, AStopSignalIsThePowerOffWithItsSaves)
{
    const std::string program = std::string(VELMORA_BINARY_DIR) + "/velmora-run";
    std::string changed = read_file(tx_path());
    changed.replace(changed.find("language=0"), 10, "language=3");
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        write_file(tx_path(), changed);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            dup2(fds[0], STDIN_FILENO);
            close(fds[0]);
            close(fds[1]);
            const int output = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(output, STDOUT_FILENO);
            dup2(output, STDERR_FILENO);
            execl(program.c_str(), program.c_str(), "--root", "filesystem/zere10", "--script", "-", nullptr);
            _exit(127);
        }
        close(fds[0]);
        ASSERT_EQ(write(fds[1], "wait 300\n", 9), 9);
        for (int i = 0; i < 1000 && process_state(pid) != 'S'; i++)
            usleep(10000);
        EXPECT_EQ(process_state(pid), 'S') << "the runner does not wait for its next line";
        kill(pid, sig);
        const int status = wait_status_of(pid);
        close(fds[1]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == RUNNER_OK)
            << "wait status " << status << "\n" << read_file("out.txt");
        EXPECT_NE(read_file(tx_path()).find("language=0"), std::string::npos) << "saved at the power-off";
    }
}

/* Stand-in pages whose event, from its third call on, runs a loop that
   serves nothing: not the power switch, not the script. */
int spin_calls;
void still_page(int) {}
void spinning_event(void)
{
    if (++spin_calls < 3)
        return;
    for (;;)
        CLOCK_WaitTick();
}

/* A loop that takes no script line (none of the handset's does) ends the
   run after a minute of handset time, with its message and status 3,
   rather than holding the runner for ever. */
TEST_F(Runner, ALoopThatTakesNoScriptLineEndsTheRun)
{
    std::array<page, PAGEID_LAST> table{};
    for (page &p : table)
        p = {still_page, spinning_event, nullptr, ""};
    EXPECT_EXIT(
        {
            alarm(20); /* the loop would otherwise never end */
            spin_calls = 0;
            PAGE_SetTable(table.data());
            run("wait 1000\nquit\n");
        },
        ::testing::ExitedWithCode(RUNNER_PROBLEM), "");
    const std::string messages = contents(err);
    EXPECT_NE(messages.find("the handset runs a loop that takes no script line"), std::string::npos) << messages;
}

/* A root locked by another copy: the runner's own message goes to standard
   error like its others, standard output holds only what the firmware
   printed. */
TEST_F(Runner, RootInUseIsSaidOnStandardError)
{
    const int other_copy = open(root().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other_copy, 0);
    ASSERT_EQ(flock(other_copy, LOCK_EX | LOCK_NB), 0);
    EXPECT_EXIT(run("wait 100\n"), ::testing::ExitedWithCode(RUNNER_USAGE), "");
    close(other_copy);
    const std::string messages = contents(err);
    EXPECT_NE(messages.find("velmora-run: filesystem root "), std::string::npos) << messages;
    EXPECT_NE(messages.find("/filesystem/zere10 is in use by another copy of the program\n"), std::string::npos)
        << messages;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_EQ(contents(out).find("in use"), std::string::npos) << contents(out);
}

/* The built program, with its real exit status and output streams. */
TEST_F(Runner, TheBuiltProgram)
{
    write_file("good.txt", "wait 500\nsnapshot shot.png\nquit\n");
    write_file("bad.txt", "wait 500\nhold ENT\n");
    const std::string program = std::string(VELMORA_BINARY_DIR) + "/velmora-run --root filesystem/zere10 --script ";
    int status = system((program + "good.txt > out.txt 2> err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), RUNNER_OK) << read_file("err.txt");
    EXPECT_EQ(read_file("out.txt").rfind("Brightness: 1\n", 0), 0u);
    EXPECT_EQ(read_file("err.txt"), "");
    EXPECT_EQ(read_file("shot.png").compare(1, 3, "PNG"), 0);

    status = system((program + "- < bad.txt > out.txt 2> err.txt").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), RUNNER_PROBLEM);
    EXPECT_EQ(read_file("err.txt").rfind("-:2: ", 0), 0u) << read_file("err.txt");

    status = system((program + "good.txt --frob 2> err.txt").c_str());
    EXPECT_EQ(WEXITSTATUS(status), RUNNER_USAGE);
}

} // namespace
