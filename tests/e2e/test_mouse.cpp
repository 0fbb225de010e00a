// End-to-end: the handset's controls under the mouse in the real window: a drag
// in a gimbal, the wheel, Ctrl with a stick key, clicks on switches, sprung
// sticks, switches kept across a restart, F12 and F1.
#include "handset_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

namespace e2e {
namespace {

// The controls as the window lays them out at zoom 1 (window coordinates).
// A gimbal's square travels 65 pixels each way, 3.125 % a pixel; its top is +100 %.
struct Travel {
    int left, top;  // the pixel of -100 % across and +100 % up
};
// Both ends count among the 65 pixels, so 64 steps of 3.125 % span the 200 points: the left
// square's travel runs from 8 to 72 across and from 18 to 82 down, with its centre at 40, 50.
constexpr Travel LEFT_GIMBAL = {8, 18};
constexpr Travel RIGHT_GIMBAL = {204, 18};
constexpr int GIMBAL_TRAVEL = 65;
constexpr int AUX4_X = 138, AUX4_Y = 33;
constexpr int SWITCH_Y = 260;
// The row counts from 0 at the left: GEAR is at 26 + 45 * 3 = 161, MIX at 206.
int switch_x(int sw) { return 26 + 45 * sw; }  // RUD DR, ELE DR, AIL DR, GEAR, MIX, FMODE
constexpr int GEAR = 3, MIX = 4;
// Over the LCD no control is, and no tooltip comes up.
constexpr int AWAY_X = 128, AWAY_Y = 150;

// Inputs and channels of stick mode 2 on the bundled model 1.
const Readout RIGHT_H = input_readout(1), LEFT_V = input_readout(2), RIGHT_V = input_readout(3),
              LEFT_H = input_readout(4), AUX4 = input_readout(5), AUX5 = input_readout(6);
// Each position of a switch is an input of its own, 100 % while the switch stands there and -100 %
// otherwise. Input 16, the middle position of MIX, has no name here.
const Readout GEAR0 = input_readout(13), GEAR1 = input_readout(14), MIX0 = input_readout(15),
              MIX2 = input_readout(17);
const Readout THROTTLE_CHANNEL = channel_readout(3);

// The pixel of a gimbal's vertical travel that gives `percent` (a multiple of 3.125 %).
int gimbal_y(const Travel &t, double percent) { return t.top + static_cast<int>((100 - percent) / 3.125); }
// Across, the pixel grows with the percentage, while down it shrinks: 50 % on the left gimbal is x
// = 8 + 48 = 56 but y = 18 + 16 = 34. The cast cuts off fractions, so a percentage between two
// pixels would give a value other than the one asked for.
int gimbal_x(const Travel &t, double percent) { return t.left + static_cast<int>((percent + 100) / 3.125); }

class Mouse : public HandsetTest {
protected:
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure is asked
    // for here before keys go to a program that may not be up.
    void SetUp() override
    {
        HandsetTest::SetUp();
        if (!HasFatalFailure())
            leave_splash();
    }
    // The main page, the sticks placed by the stick mode.
    void leave_splash()
    {
        // The readout must be there before the key is sent. The throttle's -100 % then tells that
        // the splash is gone, since idle is placed only on the main page.
        ASSERT_TRUE(shows(RIGHT_H, "  0.00%"));
        press("Return");
        ASSERT_TRUE(shows(LEFT_V, "-100.00%"));
        lcd_settled();
    }
    void move(int to_x, int to_y) { x().mouse_move(window(), to_x, to_y); }
    void away() { move(AWAY_X, AWAY_Y); }
    // Buttons have X's numbers: 1 left, 3 right, 4 and 5 the wheel up and down. The pointer leaves
    // at the end so that it rests on no control when a readout or a picture is taken.
    void click_at(int to_x, int to_y, int button = 1, int times = 1)
    {
        move(to_x, to_y);
        x().click(button, times);
        away();
    }
};

TEST_F(Mouse, ADragInTheThrottleGimbalMovesTheThrottleSmoothly)
{
    // The drag starts at 40, 82, where the idle throttle already is, so that pressing the button
    // moves neither axis.
    move(gimbal_x(LEFT_GIMBAL, 0), gimbal_y(LEFT_GIMBAL, -100));
    x().mouse_down(1);
    // The readout shows whole percents rounded down: -12.5 gives -13 and 37.5 gives 37.
    const struct {
        double percent;
        const char *text;
    } steps[] = {{-75, "-75.00%"}, {-50, "-50.00%"}, {-25, "-25.00%"}, {-12.5, "-13.00%"}, {37.5, " 37.00%"},
                 {75, " 75.00%"}};
    for (const auto &step : steps) {
        move(gimbal_x(LEFT_GIMBAL, 0), gimbal_y(LEFT_GIMBAL, step.percent));
        EXPECT_TRUE(shows(LEFT_V, step.text)) << "while dragging";
        EXPECT_TRUE(shows(THROTTLE_CHANNEL, step.text)) << "the throttle channel follows";
        EXPECT_TRUE(shows(LEFT_H, "  0.00%")) << "straight up: the rudder stays centred";
    }
    // both axes at once, beyond the square: the corner
    move(gimbal_x(LEFT_GIMBAL, 100) + 30, gimbal_y(LEFT_GIMBAL, 100) - 30);
    // The pointer was sent to 102, -12, past the right and the upper end of the travel; each axis
    // stops at its own end.
    EXPECT_TRUE(shows(LEFT_V, "100.00%"));
    EXPECT_TRUE(shows(LEFT_H, "100.00%"));
    x().mouse_up(1);
    away();
    EXPECT_TRUE(shows(LEFT_H, "100.00%")) << "without sprung sticks a stick stays where it was let go";
}

TEST_F(Mouse, AWheelNotchAndCtrlMoveOnePercentagePoint)
{
    move(AUX4_X, AUX4_Y);
    x().click(4);
    EXPECT_TRUE(shows(AUX4, "  1.00%")) << "wheel up";
    x().click(5, 3);
    EXPECT_TRUE(shows(AUX4, " -2.00%")) << "three notches down";
    // Twenty pixels below the centre would be -62.5 % for a click. The wheel must ignore the place
    // and count from the present value: two notches from 0 give 2 %.
    move(gimbal_x(RIGHT_GIMBAL, 0), gimbal_y(RIGHT_GIMBAL, 0) + 20);
    x().click(4, 2);
    away();
    EXPECT_TRUE(shows(RIGHT_V, "  2.00%")) << "the wheel over a gimbal moves it up";
    EXPECT_TRUE(shows(RIGHT_H, "  0.00%"));

    press("ctrl+q");
    EXPECT_TRUE(shows(LEFT_V, "-99.00%")) << "Ctrl+q: one point up from idle";
    // The first press goes from -99 back to -100, the second tries to pass the end.
    press("ctrl+a");
    press("ctrl+a");
    EXPECT_TRUE(shows(LEFT_V, "-100.00%")) << "no further than -100 %";
    press("q");
    EXPECT_TRUE(shows(LEFT_V, "-80.00%")) << "the key alone steps 20 % as before";
}

TEST_F(Mouse, AClickStepsASwitchAndAnotherButtonStepsItBack)
{
    click_at(switch_x(GEAR), SWITCH_Y);
    EXPECT_TRUE(shows(GEAR1, "100.00%"));
    EXPECT_TRUE(shows(GEAR0, "-100.00%"));
    // MIX rests in its first position, so one step back wraps round to the third; the left click
    // after it wraps forward to the first again.
    click_at(switch_x(MIX), SWITCH_Y, 3);
    EXPECT_TRUE(shows(MIX2, "100.00%")) << "right click: back from the first position to the last";
    click_at(switch_x(MIX), SWITCH_Y);
    EXPECT_TRUE(shows(MIX0, "100.00%"));
    click_at(switch_x(GEAR), SWITCH_Y);
    EXPECT_TRUE(shows(GEAR0, "100.00%"));
}

TEST_F(Mouse, ADoubleClickCentresAGimbalButTheThrottleStays)
{
    // Both axes are moved off centre first, otherwise a rudder reading 0 would prove nothing.
    click_at(gimbal_x(LEFT_GIMBAL, 50), gimbal_y(LEFT_GIMBAL, 50));
    ASSERT_TRUE(shows(LEFT_H, " 50.00%"));
    ASSERT_TRUE(shows(LEFT_V, " 50.00%"));
    // The first click of the pair places the stick at -75, -75. The throttle must therefore end at
    // -75, neither at 0 nor at the earlier 50.
    click_at(gimbal_x(LEFT_GIMBAL, -75), gimbal_y(LEFT_GIMBAL, -75), 1, 2);
    EXPECT_TRUE(shows(LEFT_H, "  0.00%"));
    EXPECT_TRUE(shows(LEFT_V, "-75.00%")) << "the first click moved it, the second centres the rudder alone";
}

TEST_F(Mouse, SprungSticksReturnToTheCentreOnReleaseButTheThrottleStays)
{
    press("F2");
    // Waiting for the message makes sure the springs are on before the first drag.
    EXPECT_NE(next_line("^Sprung sticks on", std::chrono::seconds(3)).find("on"), std::string::npos);
    for (const Travel *gimbal : {&RIGHT_GIMBAL, &LEFT_GIMBAL}) {
        move(gimbal_x(*gimbal, 0), gimbal_y(*gimbal, 0));
        x().mouse_down(1);
        move(gimbal_x(*gimbal, 50), gimbal_y(*gimbal, 75));
        // The loop variable points at one of the two constants, so comparing addresses picks the
        // readouts that belong to the gimbal.
        const Readout &across = gimbal == &LEFT_GIMBAL ? LEFT_H : RIGHT_H;
        const Readout &up = gimbal == &LEFT_GIMBAL ? LEFT_V : RIGHT_V;
        // Both axes are read while the button is still down, because the release springs them
        // back.
        ASSERT_TRUE(shows(across, " 50.00%"));
        ASSERT_TRUE(shows(up, " 75.00%"));
        x().mouse_up(1);
        away();
        EXPECT_TRUE(shows(across, "  0.00%"));
        EXPECT_TRUE(shows(up, gimbal == &LEFT_GIMBAL ? " 75.00%" : "  0.00%")) << "the throttle of mode 2 stays";
    }
}

TEST_F(Mouse, SwitchesAndKnobsSurviveAPowerOffAndRestart)
{
    click_at(switch_x(GEAR), SWITCH_Y);
    click_at(switch_x(MIX), SWITCH_Y, 3);
    move(AUX4_X, AUX4_Y);
    x().click(5, 3);
    away();
    // The stick is moved as the counterpart to the switches and the knob: it must not come back
    // after the restart.
    click_at(gimbal_x(RIGHT_GIMBAL, 50), gimbal_y(RIGHT_GIMBAL, 50));
    // These waits let the program take in all the input before the power key ends it.
    ASSERT_TRUE(shows(AUX4, " -3.00%"));
    ASSERT_TRUE(shows(MIX2, "100.00%"));
    ASSERT_TRUE(shows(RIGHT_H, " 50.00%"));
    press("apostrophe");
    // A raw wait status of 0 means a normal exit with status 0. The settings file is read only
    // after that, when the program can no longer be writing it.
    ASSERT_EQ(exit_status(), std::optional<int>(0));
    const std::string kept = read_file(root() + "/emulator.ini");
    EXPECT_NE(kept.find("GEAR=1\n"), std::string::npos) << kept;

    start_program();
    // This already requires a centred right stick and an idle throttle, so a restored stick
    // position would fail here first.
    leave_splash();
    EXPECT_TRUE(shows(GEAR1, "100.00%"));
    EXPECT_TRUE(shows(MIX2, "100.00%"));
    EXPECT_TRUE(shows(AUX4, " -3.00%"));
    EXPECT_TRUE(shows(RIGHT_H, "  0.00%")) << "the sticks start centred";
    EXPECT_TRUE(shows(LEFT_V, "-100.00%")) << "and the throttle at idle";
}

class DamagedSettings : public Mouse {
protected:
    void prepare(const std::string &root) override
    {
        // GEAR=1 is a good value beside a bad one, MIX having only positions 0 to 2. The temporary
        // stream closes at the end of the statement, so the file is complete before the program
        // reads it.
        std::ofstream(root + "/emulator.ini") << "[controls]\nGEAR=1\nMIX=7\n";
    }
};

TEST_F(DamagedSettings, GiveTheRestPositionsAndOneMessage)
{
    // GEAR is back at rest although its own line was valid: one bad value discards the other
    // switch's setting too.
    EXPECT_TRUE(shows(GEAR0, "100.00%"));
    EXPECT_TRUE(shows(MIX0, "100.00%"));
    const std::string errors = read_file(scratch() + "/program.err");
    EXPECT_NE(errors.find("emulator.ini line 3: MIX = 7"), std::string::npos) << errors;
    // One newline in the whole error output means one message and nothing else.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// F12 against the control channel's snapshot, into the pictures folder.
class SnapshotKey : public Mouse {
protected:
    void prepare(const std::string &) override
    {
        // The pipe has to exist before the program starts, as its name is passed on the command
        // line.
        ASSERT_EQ(mkfifo((scratch() + "/control.fifo").c_str(), 0600), 0);
        std::filesystem::create_directories(scratch() + "/pictures");
    }
    // The name is relative and resolves in the scratch folder, as does the channel.png asked for
    // later.
    std::vector<std::string> program_args() const override { return {"--control", "control.fifo"}; }
    std::vector<std::string> program_env() const override
    {
        return {"HOME=" + scratch(), "XDG_PICTURES_DIR=" + scratch() + "/pictures"};
    }
};

TEST_F(SnapshotKey, F12WritesTheControlChannelsPictureIntoThePicturesFolder)
{
    // Opened for writing without blocking, a FIFO with no reader fails at once instead of hanging.
    // A valid descriptor thus shows that the program has its end open.
    const int pipe = open((scratch() + "/control.fifo").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe, 0);
    // Two pictures taken one after the other are compared byte for byte, so the LCD must have
    // stopped changing before the first.
    lcd_settled();
    press("F12");
    const std::string line = next_line("^Snapshot saved: ", std::chrono::seconds(3));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(line, m, std::regex("^Snapshot saved: (.*/pictures/velmora-[0-9]{8}-[0-9]{6}-[0-9]{3}\\.png)$")))
        << line;
    const std::string shot = m[1];
    const std::string command = "snapshot channel.png\n";
    ASSERT_EQ(write(pipe, command.data(), command.size()), static_cast<ssize_t>(command.size()));
    const std::string channel = scratch() + "/channel.png";
    const auto deadline = after(SETTLE);
    while (!std::filesystem::exists(channel) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Closed ahead of the assertion, which would return from the test and leave the descriptor
    // open.
    close(pipe);
    ASSERT_TRUE(std::filesystem::exists(channel));
    const std::string from_key = read_file(shot);
    EXPECT_EQ(from_key.substr(1, 3), "PNG");
    // A plain comparison inside EXPECT_TRUE keeps a mismatch from printing two binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(from_key == read_file(channel)) << "the same picture, byte for byte";
}

TEST_F(Mouse, F1ShowsTheKeyMapUntilTheNextKeyOrClick)
{
    away();
    const Picture before = x().grab(window());
    // An unreadable LCD is the sign of the map below, so it has to be readable without the map.
    ASSERT_TRUE(read_lcd(before).error.empty());
    // Whether the map comes to lie over the LCD in time.
    const auto map_shown = [this] {
        const auto deadline = after(SETTLE);
        while (read_lcd(x().grab(window())).error.empty() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return !read_lcd(x().grab(window())).error.empty();
    };
    press("F1");
    EXPECT_TRUE(map_shown());
    // Normally this key moves the elevator by 20 %; the window matching the earlier picture shows
    // that the map swallowed it.
    press("e");
    EXPECT_TRUE(window_shows(window(), before, "the window after the map")) << "the key closes the map, and does nothing else";

    press("F1");
    EXPECT_TRUE(map_shown());
    click_at(AWAY_X, AWAY_Y);
    EXPECT_TRUE(window_shows(window(), before, "the window after a click"));
}

// The window with its controls as tests/e2e/golden/window_controls.png shows it:
// the main page, the sticks (the throttle at idle), a knob and two switches moved
// by the mouse. With VELMORA_UPDATE_GOLDEN=1 the window is written there instead.
TEST_F(Mouse, TheWindowWithItsControlsLooksAsTheGoldenPicture)
{
    click_at(gimbal_x(RIGHT_GIMBAL, 25), gimbal_y(RIGHT_GIMBAL, -50));
    click_at(gimbal_x(LEFT_GIMBAL, -25), gimbal_y(LEFT_GIMBAL, -100));  // the throttle at idle: no timer runs
    move(AUX4_X + 30, AUX4_Y);
    x().click(4, 3);
    away();
    // One step takes MIX to its middle position. GEAR is clicked last and read first, so its
    // readout tells that the clicks before it have arrived.
    click_at(switch_x(MIX), SWITCH_Y);
    click_at(switch_x(GEAR), SWITCH_Y);
    ASSERT_TRUE(shows(GEAR1, "100.00%"));
    ASSERT_TRUE(shows(AUX4, "  3.00%"));
    lcd_settled();
    const std::string golden = std::string(VELMORA_SOURCE_DIR) + "/tests/e2e/golden/window_controls.png";
    const char *update = getenv("VELMORA_UPDATE_GOLDEN");
    if (update && update[0] == '1') {
        const std::string ppm = scratch() + "/window.ppm";
        // The temporary stream is closed by the end of this line, so the converter finds a
        // complete file.
        std::ofstream(ppm, std::ios::binary) << to_ppm(x().grab(window()));
        ASSERT_EQ(run({CONVERT_PROGRAM, ppm, "png:" + golden}, x().env(), after(SETTLE)).status, 0);
        return;
    }
    const auto converted = run({CONVERT_PROGRAM, golden, "ppm:-"}, x().env(), after(SETTLE));
    // A missing or unreadable golden file yields no picture, which the next line reports with its
    // path.
    const auto expected = parse_ppm(converted.out);
    ASSERT_TRUE(expected) << "no golden picture " << golden;
    EXPECT_TRUE(window_shows(window(), *expected, "the window with its controls"));
}

// The LCD of a window at zoom 2 (the test server's screen is narrower than the
// window: the LCD lies on it), read as at zoom 1; an error unless every LCD pixel
// is a crisp square of 4 x 4 pixels of one colour.
LcdReading zoomed_lcd(XServer &server, unsigned long window)
{
    // Only the LCD's part is grabbed: at zoom 2 an LCD pixel covers 4 x 4 window pixels, at zoom 1
    // it covers 2 x 2.
    const Picture lcd = server.grab(window, 0, 2 * LCD_Y, 4 * LCD_WIDTH, 4 * LCD_HEIGHT);
    if (lcd.width != 4 * LCD_WIDTH)
        return {{}, "the LCD cannot be read"};
    // read_lcd expects a whole window at zoom 1, so the sampled LCD is put at its usual place in a
    // grey one of that size.
    Picture halved{576, 306, std::vector<uint32_t>(576 * 306, 0xC0C0C0)};
    int unclean = 0;
    for (int y = 0; y < 2 * LCD_HEIGHT; y++)
        for (int px = 0; px < 2 * LCD_WIDTH; px++) {
            const uint32_t colour = lcd.at(2 * px, 2 * y);
            // k runs over the offsets 0,0 1,0 0,1 and 1,1 of a 2 x 2 block, counting pixels unlike
            // its first. The four blocks of one LCD pixel become 2 x 2 pixels in halved, left to
            // read_lcd.
            for (int k = 0; k < 4; k++)
                unclean += lcd.at(2 * px + k % 2, 2 * y + k / 2) != colour;
            halved.pixels[static_cast<size_t>(LCD_Y + y) * 576 + px] = colour;
        }
    if (unclean)
        return {{}, std::to_string(unclean) + " pixels break their squares"};
    return read_lcd(halved);
}

// --zoom 2: the window twice as big, the LCD in crisp squares of 4 x 4 pixels, kept
// for the next start.
class Zoomed : public HandsetTest {
protected:
    std::vector<std::string> program_args() const override
    {
        // The arguments are asked for at each start, so clearing the flag lets the second start
        // run without the option.
        return with_option_ ? std::vector<std::string>{"--zoom", "2"} : std::vector<std::string>{};
    }
    // This stays 2 for the second start as well, where only the saved setting can make the window
    // that big.
    int window_zoom() const override { return 2; }
    bool with_option_ = true;
};

TEST_F(Zoomed, TwoDoublesTheWindowAndTheLcdStaysCrisp)
{
    press("Return");
    lcd_settled();
    const LcdReading reading = zoomed_lcd(x(), window());
    EXPECT_EQ(reading.error, "");
    // An empty LCD would be crisp too, hence the check that something is drawn.
    EXPECT_NE(reading.art, blank_lcd());

    press("apostrophe");
    ASSERT_EQ(exit_status(), std::optional<int>(0));
    EXPECT_NE(read_file(root() + "/emulator.ini").find("zoom=2\n"), std::string::npos);
    with_option_ = false;
    start_program();  // the fixture checks the window is twice as big again
}

TEST_F(Mouse, ACornerDraggedToTwiceTheSizeZoomsTheWindowAndIsKept)
{
    x().resize(window(), 2 * 576, 2 * 306);
    const auto deadline = after(SETTLE);
    LcdReading reading = zoomed_lcd(x(), window());
    // Until the program has redrawn at the new size the squares are broken or the grab falls
    // short, so errors count only once the time is up.
    while (!reading.error.empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        reading = zoomed_lcd(x(), window());
    }
    EXPECT_EQ(reading.error, "");
    EXPECT_NE(reading.art, blank_lcd());
    press("apostrophe");
    ASSERT_EQ(exit_status(), std::optional<int>(0));
    EXPECT_NE(read_file(root() + "/emulator.ini").find("zoom=2\n"), std::string::npos);
}

TEST(ZoomOption, OutsideOneToFourIsOneMessageAndStatusTwo)
{
    // Below the range, above it, a fraction, no number, and a number whose first digit alone would
    // be accepted.
    for (const char *zoom : {"0", "5", "2.5", "x", "22"}) {
        const RunResult result =
            run({"/bin/sh", "-c", std::string(EMU_BINARY) + " --zoom " + zoom + " 2>&1"}, {}, after(SETTLE));
        EXPECT_TRUE(WIFEXITED(result.status) && WEXITSTATUS(result.status) == 2) << zoom << ": " << result.status;
        // Comparing the whole output, with standard error joined in by the shell, also rules out a
        // second message.
        EXPECT_EQ(result.out, std::string("emu_zud_orov10: --zoom takes 1 to 4, not ") + zoom +
                                  " (emu_zud_orov10 --help lists the options)\n");
    }
    const RunResult help = run({EMU_BINARY, "--help"}, {}, after(SETTLE));
    EXPECT_NE(help.out.find("--zoom N"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace e2e
