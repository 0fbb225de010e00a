// End-to-end: the window driven only through its control channel (a named pipe
// given with --control) saves what the same steps by keyboard save, its snapshot
// shows the LCD, and a bad line is one message while the program goes on.
#include "handset_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <thread>

namespace e2e {
namespace {

constexpr auto PACE = std::chrono::milliseconds(250);  // between two steps, as a person keys them
constexpr const char FIFO[] = "control.fifo";          // relative: from the directory the program starts in

// One step as a key stroke and as a line of the control channel.
struct Step {
    const char *key;
    const char *line;
    int times;
};

// The backlight one step up on the transmitter page (a handset setting), then
// five trim steps up (a model setting).
constexpr Step STEPS[] = {
    {"Return", "key ENT", 1},   // the splash gives way to the main page
    {"Return", "key ENT", 1},   // main menu
    {"Down", "key Down", 1},    // the transmitter menu
    {"Return", "key ENT", 1},
    {"Return", "key ENT", 1},   // transmitter configuration, Language selected
    {"Down", "key Down", 9},    // stick mode, sticks, five buzz settings, to the backlight
    {"Right", "key Right", 1},  // 5 to 6
    {"shift+e", "key TRIMRV+", 5},
};

class ControlChannel : public HandsetTest {
protected:
    // The bundled model 1 has a fixed id: no binding dialog counts down over the pages.
    void prepare(const std::string &root) override
    {
        ASSERT_EQ(mkfifo((scratch() + "/" + FIFO).c_str(), 0600), 0);
        model_ = read_file(root + "/models/model1.ini");
    }
    std::vector<std::string> program_args() const override
    {
        if (!with_control_)
            return {};
        return {"--control", FIFO};
    }
    void SetUp() override
    {
        HandsetTest::SetUp();
        if (with_control_ && !HasFatalFailure())
            open_pipe();
    }
    void TearDown() override
    {
        if (pipe_ >= 0)
            close(pipe_);
        HandsetTest::TearDown();
    }

    // The writing end: the program holds the reading end from its start on.
    void open_pipe()
    {
        pipe_ = open((scratch() + "/" + FIFO).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(pipe_, 0) << "the program does not read the pipe";
    }

    // Starts the program again (after it ended) on the bundled files, now
    // reading the pipe.
    void restart_with_control()
    {
        std::ofstream(root() + "/tx.ini", std::ios::binary | std::ios::trunc) << bundled_tx_ini();
        std::ofstream(root() + "/models/model1.ini", std::ios::binary | std::ios::trunc) << model_;
        with_control_ = true;
        start_program();
        open_pipe();
    }

    void send(const std::string &line)
    {
        const std::string text = line + "\n";
        ASSERT_EQ(write(pipe_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }

    void wait_radio()
    {
        ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    }

    void ended_well()
    {
        const auto status = exit_status();
        ASSERT_TRUE(status) << "the program still runs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    }

    std::string standard_error() const { return read_file(scratch() + "/program.err"); }

    // The snapshot file read as the LCD it shows (empty art when it is no clean picture).
    LcdArt snapshot_art(const std::string &path)
    {
        const RunResult ppm = run({CONVERT_PROGRAM, path, "ppm:-"}, x().env(), after(SETTLE));
        const auto picture = parse_ppm(ppm.out);
        if (ppm.status != 0 || !picture || picture->width != 2 * LCD_WIDTH || picture->height != 2 * LCD_HEIGHT)
            return {};
        Picture window{576, 306, std::vector<uint32_t>(576 * 306, 0xFFFFFF)};
        for (int y = 0; y < picture->height; y++)
            for (int x = 0; x < picture->width; x++)
                window.pixels[static_cast<size_t>(LCD_Y + y) * 576 + LCD_X + x] = picture->at(x, y);
        const LcdReading reading = read_lcd(window);
        return reading.error.empty() ? reading.art : LcdArt{};
    }

    bool with_control_ = true;
    int pipe_ = -1;
    std::string model_;  // model 1 as the program starts on it
};

// The same steps by keyboard first (no channel), then by the channel alone.
class KeyboardThenChannel : public ControlChannel {
protected:
    KeyboardThenChannel() { with_control_ = false; }

    // From the start to the backlight changed, by key strokes or by lines.
    void take_steps(bool by_keys)
    {
        wait_radio();
        for (const Step &step : STEPS) {
            for (int i = 0; i < step.times; i++) {
                if (by_keys)
                    press(step.key);
                else
                    send(step.line);
                std::this_thread::sleep_for(PACE);
            }
        }
        ASSERT_TRUE(output().wait_for_line(std::regex("^Brightness: 6$"), after(SETTLE))) << output().text();
    }
};

TEST_F(KeyboardThenChannel, SavesWhatTheKeyboardSavesAndItsSnapshotShowsTheLcd)
{
    ASSERT_NO_FATAL_FAILURE(take_steps(true));
    press("apostrophe");
    ended_well();
    const std::string keyboard_model = read_file(root() + "/models/model1.ini");
    const std::string keyboard_tx = tx_ini();
    ASSERT_NE(keyboard_tx.find("brightness=6\n"), std::string::npos) << keyboard_tx;
    ASSERT_NE(keyboard_model, model_);

    // by the control channel alone
    ASSERT_NO_FATAL_FAILURE(restart_with_control());
    ASSERT_NO_FATAL_FAILURE(take_steps(false));
    const LcdArt shown = lcd_settled();
    const std::string snapshot = scratch() + "/shot.png";
    send("snapshot shot.png");
    const auto deadline = after(SETTLE);
    while (!std::filesystem::exists(snapshot) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(snapshot)) << "no snapshot; standard error:\n" << standard_error();
    const LcdArt pictured = snapshot_art(snapshot);
    ASSERT_EQ(pictured.size(), static_cast<size_t>(LCD_HEIGHT)) << "the snapshot is no clean LCD picture";
    EXPECT_EQ(pictured, shown) << lcd_difference(shown, pictured);
    EXPECT_NE(pictured, blank_lcd());

    send("quit");
    ended_well();
    EXPECT_EQ(read_file(root() + "/models/model1.ini"), keyboard_model);
    EXPECT_EQ(tx_ini(), keyboard_tx);
    EXPECT_EQ(standard_error(), "");
}

TEST_F(ControlChannel, BadLineIsOneMessageAndTheProgramGoesOn)
{
    wait_radio();
    send("jump ENT");
    send("input THR 250");
    send("input THR 50");
    // the throttle of the bundled stick mode 2 is the left stick's vertical (LEFT_V)
    EXPECT_TRUE(shows(input_readout(2), " 50.00%")) << "the line after the bad ones was not carried out";
    EXPECT_TRUE(running());
    std::this_thread::sleep_for(PACE);

    const std::string errors = standard_error();
    ASSERT_EQ(std::count(errors.begin(), errors.end(), '\n'), 2) << errors;
    const size_t second = errors.find('\n') + 1;
    EXPECT_NE(errors.substr(0, second).find("jump"), std::string::npos) << errors;
    EXPECT_NE(errors.substr(second).find("250"), std::string::npos) << errors;

    send("quit");
    ended_well();
    EXPECT_EQ(tx_ini(), bundled_tx_ini());
}

// The README's example, line for line and writer after writer, on the first
// start of the bundled files: the throttle low, then, once the splash has
// gone, ENTER and DOWN; the snapshot shows the main menu, its second row
// selected, as the LCD does.
TEST_F(ControlChannel, TheReadmeExampleSnapshotsTheMainMenuOnTheFirstStart)
{
    send("input THR -100");
    close(pipe_);
    pipe_ = -1;
    const auto reopen_by = after(SETTLE);
    while ((pipe_ = open((scratch() + "/" + FIFO).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           Clock::now() < reopen_by)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(pipe_, 0) << "the program does not read the pipe again";
    send("wait 4000\nkey ENT\nkey DOWN\nsnapshot menu.png");

    const std::string snapshot = scratch() + "/menu.png";
    const auto deadline = after(std::chrono::seconds(10));
    while (!std::filesystem::exists(snapshot) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(std::filesystem::exists(snapshot)) << "no snapshot; standard error:\n" << standard_error();
    EXPECT_TRUE(lcd_matches_golden("main_menu_second_row"));
    const LcdArt pictured = snapshot_art(snapshot);
    ASSERT_EQ(pictured.size(), static_cast<size_t>(LCD_HEIGHT)) << "the snapshot is no clean LCD picture";
    EXPECT_EQ(pictured, lcd_settled()) << lcd_difference(lcd_settled(), pictured);
    EXPECT_EQ(standard_error(), "");
}

// Recorded joystick events as the device: the aileron stick at its top end,
// the throttle stick at half its travel down, the gear switch's button pressed.
// In the bundled stick mode 2 the throttle is the left stick's vertical (LEFT_V).
class JoystickWindow : public HandsetTest {
protected:
    void prepare(const std::string &) override
    {
        struct Event {
            uint32_t time;
            int16_t value;
            uint8_t type, number;
        };
        static_assert(sizeof(Event) == 8);
        const Event events[] = {{0, 32767, 0x82, 0}, {0, -16384, 0x82, 2}, {0, 1, 0x81, 0}};
        std::ofstream(scratch() + "/stick.js", std::ios::binary)
            .write(reinterpret_cast<const char *>(events), sizeof events);
    }
    std::vector<std::string> program_args() const override { return {"--joystick", "stick.js"}; }
};

TEST_F(JoystickWindow, RecordedEventsMoveTheSticksAndSwitches)
{
    EXPECT_TRUE(shows(input_readout(1), "100.00%"));
    EXPECT_TRUE(shows(input_readout(2), "-50.00%"));
    EXPECT_TRUE(shows(input_readout(14), "100.00%"));
    press("f");  // a key step takes the stick back: from the top end down one step
    EXPECT_TRUE(shows(input_readout(1), " 80.00%"));
    EXPECT_EQ(read_file(scratch() + "/program.err"), "");
}

class MissingJoystick : public HandsetTest {
protected:
    std::vector<std::string> program_args() const override { return {"--joystick", "/dev/input/js-velmora-none"}; }
};

TEST_F(MissingJoystick, IsOneMessageAndTheKeysStillWork)
{
    press("e");
    EXPECT_TRUE(shows(input_readout(3), " 20.00%"));
    EXPECT_EQ(read_file(scratch() + "/program.err"),
              "Joystick /dev/input/js-velmora-none: No such file or directory\n");
}

// What the program says about its command line, before it opens a window.
RunResult command_line(const std::string &args)
{
    return run({"/bin/sh", "-c", std::string(EMU_BINARY) + " " + args + " 2>&1"}, {}, after(SETTLE));
}

// The filesystem root named by --root (relative to the start directory),
// where the default root is missing.
class OtherRoot : public HandsetTest {
protected:
    void prepare(const std::string &root) override
    {
        const std::string moved = scratch() + "/elsewhere";
        ASSERT_EQ(system(("mkdir -p " + moved + " && mv " + root + " " + moved + "/").c_str()), 0);
    }
    std::vector<std::string> program_args() const override { return {"--root", "elsewhere/zere10"}; }
};

TEST_F(OtherRoot, TheHandsetStartsOnTheRootNamedByTheOption)
{
    // the settings of that root were read, and the model's radio starts
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    EXPECT_TRUE(running());
}

TEST(CommandLine, HelpListsTheOptions)
{
    const RunResult help = command_line("--help");
    EXPECT_TRUE(WIFEXITED(help.status) && WEXITSTATUS(help.status) == 0) << help.status;
    for (const char *option : {"--root DIR", "--control PATH", "--joystick DEVICE", "--radio-clock ms|real",
                               "--radio-log FILE", "--radio-log-filter NAMES", "--help"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option << " is not listed:\n" << help.out;
}

TEST(CommandLine, UnknownOptionOrMissingValueIsOneMessageAndStatusTwo)
{
    const struct {
        const char *args;
        const char *message;
    } cases[] = {
        {"--frobnicate", "emu_zud_orov10: unknown option --frobnicate"},
        {"--control", "emu_zud_orov10: --control needs a path"},
        {"--root", "emu_zud_orov10: --root needs a folder"},
        {"--joystick=", "emu_zud_orov10: --joystick needs a device"},
        {"--control x extra", "emu_zud_orov10: unknown option extra"},
        {"--radio-clock fast", "emu_zud_orov10: --radio-clock is ms or real"},
        {"--radio-log", "emu_zud_orov10: --radio-log needs a file"},
        {"--radio-log-filter cyrf", "emu_zud_orov10: the radio log filter names cyrf, which is no chip (cyrf6936, "
                                    "a7105, cc2500, nrf24l01, ppm, usb) and no operation"},
    };
    for (const auto &c : cases) {
        const RunResult result = command_line(c.args);
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 2) << c.args << ": " << result.status;
        EXPECT_EQ(result.out, std::string(c.message) + " (emu_zud_orov10 --help lists the options)\n") << c.args;
    }
}

}  // namespace
}  // namespace e2e
