/* The emulated handset: keys to buttons, sticks and switches, the 20 inputs,
   stick placement by mode, the read-out text, the pixel layer and files. */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "config/tx.h"
#include "headless.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Feeds the emulated handset the key and pointer events a window would send, and checks what the
// firmware side then reads through ScanButtons, CHAN_ReadInput and PWR_CheckPowerSwitch. The two
// sides meet in the global Gui, which holds stick steps, switch counters, pointer and screen
// image, and which some tests set directly. Handset tests start from the stick positions of mode
// 2, so their step counts depend on that. The remaining suites cover stop signals in child
// processes, the read-out text, pixel drawing, and file calls inside a scratch directory.
constexpr int KEY_LEFT = 0xFF51, KEY_ESCAPE = 0xFF1B, KEY_ENTER = 0xFF0D, KEY_SHIFT_L = 0xFFE1;

/* A key press as the window sees it: event text and key code. */
void press(const char *text, int key, int shift = 0) { EMU_KeyDown(text, key, shift); }
void release(const char *text, int key, int shift = 0) { EMU_KeyUp(text, key, shift); }
void tap(char letter, int times = 1)
{
    // No scan happens between press and release, so a tap steps a stick or switch without the
    // firmware having looked.
    const char text[2] = {letter, '\0'};
    for (int i = 0; i < times; i++) {
        press(text, letter);
        release(text, letter);
    }
}

class Handset : public GlobalsTest {
protected:
    void SetUp() override
    {
        LCD_Init();
        // The mode has to be set before the sticks are placed, as the placement depends on it:
        // mode 2 puts the elevator at step 0 and the other sticks at step 5.
        Transmitter.mode = MODE_2;
        set_stick_positions();
    }
};

} // namespace

TEST_F(Handset, TrimButtonsNeedShiftAndFollowTheKeymap)
{
    press("Q", 'q', 1);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_TRIM_LV_POS));
    release("Q", 'q', 1);
    EXPECT_EQ(ScanButtons(), 0u);
    // The shifted letter must leave alone the stick that the plain letter moves.
    EXPECT_EQ(Gui.elevator, 0);

    tap('q');
    EXPECT_EQ(ScanButtons(), 0u);
    EXPECT_EQ(Gui.elevator, 1);

    const struct { char upper; int button; } trims[] = {
        {'A', BUT_TRIM_LV_NEG}, {'D', BUT_TRIM_RV_NEG}, {'E', BUT_TRIM_RV_POS}, {'S', BUT_TRIM_LH_NEG},
        {'W', BUT_TRIM_LH_POS}, {'F', BUT_TRIM_RH_NEG}, {'R', BUT_TRIM_RH_POS}, {'G', BUT_TRIM_L_NEG},
        {'T', BUT_TRIM_L_POS}, {'H', BUT_TRIM_R_NEG}, {'Y', BUT_TRIM_R_POS},
    };
    for (const auto &t : trims) {
        const char text[2] = {t.upper, '\0'};
        // Adding 32 turns an ASCII capital into its small letter, 'A' (65) into 'a' (97): the
        // event text is the capital, the key code the small letter.
        press(text, t.upper + 32, 1);
        EXPECT_EQ(ScanButtons(), BUTTON_MASK(t.button)) << t.upper;
        release(text, t.upper + 32, 1);
    }
}

TEST_F(Handset, NavigationKeysAndShift)
{
    press("", KEY_LEFT);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_LEFT));
    release("", KEY_LEFT);
    // Enter, unlike the arrows and Escape, works with Shift held too.
    press("\r", KEY_ENTER, 1);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_ENTER));
    release("\r", KEY_ENTER, 1);
    press("\x1b", KEY_ESCAPE);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_EXIT));
    release("\x1b", KEY_ESCAPE);

    /* With Shift the arrows and Escape press nothing. */
    press("", KEY_LEFT, 1);
    press("\x1b", KEY_ESCAPE, 1);
    EXPECT_EQ(ScanButtons(), 0u);
}

TEST_F(Handset, ReleasingShiftFirstStillReleasesTheTrim)
{
    press("Q", 'q', 1);
    release("", KEY_SHIFT_L, 1);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_TRIM_LV_POS));
    // The letter now comes up as "q" without Shift, though it went down as "Q" with it. The
    // release has to find the held trim all the same, or the button would stick.
    release("q", 'q', 0);
    EXPECT_EQ(ScanButtons(), 0u);
}

TEST_F(Handset, HeldButtonsAreIndependent)
{
    press("", KEY_LEFT);
    press("E", 'e', 1);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_TRIM_RV_POS));
    release("", KEY_LEFT);
    // Each button is its own bit of the mask, so a release clears that bit and leaves the others.
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_TRIM_RV_POS));
    release("e", 'e');
    EXPECT_EQ(ScanButtons(), 0u);
}

/* A key pressed and released between two scans (the window took both events
   in one pass) still reaches the firmware as one short press. */
TEST_F(Handset, TapBetweenTwoScansIsSeenOnce)
{
    press("\r", KEY_ENTER);
    release("\r", KEY_ENTER);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_ENTER));
    // The first scan used up the remembered press, and nothing is held any more.
    EXPECT_EQ(ScanButtons(), 0u);

    /* pressed again before the scan: it stays held */
    press("\r", KEY_ENTER);
    release("\r", KEY_ENTER);
    press("\r", KEY_ENTER);
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_ENTER));
    // The second press has no release yet, so the button outlasts the scan that reports it.
    EXPECT_EQ(ScanButtons(), BUTTON_MASK(BUT_ENTER));
    release("\r", KEY_ENTER);
    EXPECT_EQ(ScanButtons(), 0u);
}

TEST_F(Handset, SticksClampAtTheirEnds)
{
    // From step 5 six taps would reach 11; the step stops at 10. An input is (step - 5) * 2000, so
    // step 10 reads 10000.
    tap('e', 6);
    EXPECT_EQ(Gui.throttle, 10);
    EXPECT_EQ(CHAN_ReadInput(INP_THROTTLE), 10000);
    tap('d', 12);
    EXPECT_EQ(Gui.throttle, 0);
    tap('a');
    EXPECT_EQ(Gui.elevator, 0);
    /* Shift with a letter that is no trim button acts like the letter. */
    press("Z", 'z', 1);
    EXPECT_EQ(Gui.gear, 1);
}

TEST_F(Handset, AnInputSetToAValueHoldsItUntilAKeyStepsOnFromTheNearestStep)
{
    // -3700 lies between two steps, which are 2000 apart, so the value has to be kept beside the
    // step counter.
    ASSERT_EQ(EMU_SetInput(INP_THROTTLE, -3700), 1);
    EXPECT_EQ(CHAN_ReadInput(INP_THROTTLE), -3700);
    EXPECT_EQ(CHAN_ReadInput(INP_RUDDER), 0) << "the others keep their steps";
    EXPECT_EQ(EMU_SetInput(INP_AUX5, 20000), 1);
    EXPECT_EQ(CHAN_ReadInput(INP_AUX5), 10000) << "kept on the scale";
    tap('e'); /* -3700 is nearest to step 3 (-4000); one up gives step 4 */
    EXPECT_EQ(CHAN_ReadInput(INP_THROTTLE), -2000);

    /* switches: the position whose value is above 0 is switched to */
    EXPECT_EQ(EMU_SetInput(INP_GEAR1, 10000), 1);
    EXPECT_EQ(CHAN_ReadInput(INP_GEAR1), 10000);
    EXPECT_EQ(EMU_SetInput(INP_FMOD2, 10000), 1);
    EXPECT_EQ(CHAN_ReadInput(INP_FMOD2), 10000);
    // Choosing one position of a switch turns its others off.
    EXPECT_EQ(CHAN_ReadInput(INP_FMOD0), -10000);
    // INP_NONE and INP_LAST lie just outside the inputs at either end and are refused with 0.
    EXPECT_EQ(EMU_SetInput(INP_NONE, 100), 0);
    EXPECT_EQ(EMU_SetInput(INP_LAST, 100), 0);
}

TEST_F(Handset, SwitchCounters)
{
    for (int i = 0; i < 6; i++) {
        // An odd count puts the switch in position 1, an even one in position 0; the sixth tap
        // brings the counter back to 0.
        EXPECT_EQ(CHAN_ReadInput(INP_RUD_DR1), i % 2 ? 10000 : -10000) << i;
        EXPECT_EQ(CHAN_ReadInput(INP_RUD_DR0), i % 2 ? -10000 : 10000) << i;
        tap('x');
    }
    EXPECT_EQ(Gui.rud_dr, 0);
    tap('v', 3);
    EXPECT_EQ(Gui.ail_dr, 3);
    EXPECT_EQ(Gui.dr, 3);
    tap('b', 2);
    EXPECT_EQ(CHAN_ReadInput(INP_MIX2), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_MIX0), -10000);
    // The mix switch has three positions, so the third tap wraps from position 2 to position 0.
    tap('b');
    EXPECT_EQ(CHAN_ReadInput(INP_MIX0), 10000);
    tap('z', 2);
    EXPECT_EQ(Gui.gear, 0);
}

TEST_F(Handset, AllTwentyInputs)
{
    Gui.aileron = 0;
    Gui.elevator = 1;
    Gui.throttle = 5;
    Gui.rudder = 9;
    Gui.aux4 = 10;
    Gui.aux5 = 3;
    Gui.rud_dr = 1;
    Gui.ele_dr = 4;
    Gui.ail_dr = 5;
    Gui.gear = 1;
    Gui.mix = 1;
    Gui.fmod = 2;
    // Indexed by input number, with a 0 at each end for the numbers that are no input. The sticks
    // follow (step - 5) * 2000, so elevator step 1 gives -8000. Each switch then has one value per
    // position, 10000 for the chosen one and -10000 for the rest: flight mode 2 gives -10000,
    // -10000, 10000.
    const s16 expected[22] = {0, -10000, -8000, 0, 8000, 10000, -4000,
                              -10000, 10000, 10000, -10000, -10000, 10000, -10000, 10000,
                              -10000, 10000, -10000, -10000, -10000, 10000, 0};
    for (int input = 0; input <= 21; input++)
        EXPECT_EQ(CHAN_ReadInput(input), expected[input]) << input;
    EXPECT_EQ(CHAN_ReadRawInput(INP_ELEVATOR), -8000);
    EXPECT_EQ(CHAN_ReadInput(-1), 0);
}

TEST_F(Handset, StickPlacementByMode)
{
    const struct { Mode mode; int throttle, elevator; } cases[] = {
        {MODE_1, 0, 5}, {MODE_2, 5, 0}, {MODE_3, 0, 5}, {MODE_4, 5, 0},
    };
    for (const auto &c : cases) {
        // 7 is no mode's resting step, so a stick that the placement skipped would show.
        Gui.throttle = Gui.elevator = Gui.rudder = Gui.aileron = Gui.aux4 = 7;
        Transmitter.mode = c.mode;
        set_stick_positions();
        EXPECT_EQ(Gui.throttle, c.throttle) << c.mode;
        EXPECT_EQ(Gui.elevator, c.elevator) << c.mode;
        EXPECT_EQ(Gui.rudder, 5);
        EXPECT_EQ(Gui.aileron, 5);
        EXPECT_EQ(Gui.aux4, 5);
    }
}

TEST_F(Handset, PowerKeys)
{
    EXPECT_EQ(PWR_CheckPowerSwitch(), 0);
    press("'", '\'');
    EXPECT_EQ(PWR_CheckPowerSwitch(), 1);
    // Cleared so that the backslash key alone accounts for the 1 below.
    Gui.powerdown = 0;
    press("\\", '\\');
    EXPECT_EQ(Gui.powerdown, 1);
}

/* SIGTERM, SIGINT and SIGHUP turn the power switch off, so the power-off
   with its saves follows; a second one (of any of them) ends at once. */
TEST(HandsetDeathTest, AStopSignalTurnsThePowerOffASecondEndsAtOnce)
{
    for (const int first : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(first);
        // The body runs in a child process, which keeps the handlers and the death out of the test
        // run. An exit code names the step that failed: 4 if the switch was off before any signal,
        // 5 if the first signal did not turn it off or set powerdown itself, 6 if the second did
        // not end the process.
        EXPECT_EXIT(
            {
                Gui.powerdown = 0;
                EMU_CatchStopSignals();
                if (PWR_CheckPowerSwitch() != 0)
                    _exit(4);
                raise(first);
                if (PWR_CheckPowerSwitch() != 1 || Gui.powerdown)
                    _exit(5);
                raise(SIGINT);
                _exit(6);
            },
            ::testing::KilledBySignal(SIGINT), "");
    }
    /* released, the signals do what they did before */
    EXPECT_EXIT(
        {
            EMU_CatchStopSignals();
            EMU_ReleaseStopSignals();
            raise(SIGTERM);
            _exit(6);
        },
        ::testing::KilledBySignal(SIGTERM), "");
}

TEST_F(Handset, PointerIsClampedToTheScreen)
{
    EMU_Pointer(1, 300, 10);
    EXPECT_EQ(Gui.mouse, 1);
    EXPECT_EQ(Gui.mousex, 127);
    // The screen starts 89 rows down in the window, so row 10 lies above it and clamps to 0, while
    // 89 + 30 below becomes row 30.
    EXPECT_EQ(Gui.mousey, 0);
    EMU_Pointer(1, 20, 89 + 30);
    EXPECT_EQ(Gui.mousex, 20);
    EXPECT_EQ(Gui.mousey, 30);
    EMU_Pointer(0, 0, 0);
    EXPECT_EQ(Gui.mouse, 0);
}

TEST(Readout, PercentWithTwoDecimals)
{
    char text[16];
    // The number is hundredths of a percent, padded to six characters before the sign: 1234 gives
    // " 12.34%". -100.00 needs seven and makes the text one longer.
    const struct { s16 value; const char *text; } cases[] = {
        {-10000, "-100.00%"}, {0, "  0.00%"}, {10000, "100.00%"}, {-8000, "-80.00%"}, {1234, " 12.34%"},
    };
    for (const auto &c : cases) {
        EMU_FormatReadout(text, sizeof text, c.value);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(Pixels, RowsWrapInBothDirectionsAndClipButAdvance)
{
    LCD_Init();
    LCD_Clear(1);
    std::string blank;
    // A picture row is 128 characters and a newline, so pixel (x, y) is at y * 129 + x in the
    // checks below.
    for (int y = 0; y < 64; y++)
        blank += std::string(128, '.') + "\n";
    EXPECT_EQ(HEADLESS_LcdPicture(), blank);

    /* Drawing right after an event pass of the window takes none of its
       own; the next pass pushes the picture (see test_lcd_frames). */
    WINDOW_Check();
    HEADLESS_Reset();
    // Columns 128 and 129 are off the screen. Of each row of four pixels two are dropped, yet they
    // must count, or the second row would not begin with the fifth pixel.
    LCD_DrawStart(126, 0, 129, 1, DRAW_NWSE);
    for (int i = 0; i < 8; i++)
        LCD_DrawPixel(i % 2 == 0);
    LCD_DrawStop();
    EXPECT_EQ(HEADLESS_WindowChecks(), 0);
    EXPECT_EQ(HEADLESS_LcdRedraws(), 0);
    std::string picture = HEADLESS_LcdPicture();
    EXPECT_EQ(picture.substr(126, 2), "#.");
    EXPECT_EQ(picture.substr(129 + 126, 2), "#.");

    // This direction fills from the bottom row up: the first two pixels land in row 63, the next
    // two in row 62.
    LCD_DrawStart(0, 62, 1, 63, DRAW_SWNE);
    LCD_DrawPixel(1);
    LCD_DrawPixel(0);
    LCD_DrawPixel(0);
    LCD_DrawPixel(1);
    picture = HEADLESS_LcdPicture();
    EXPECT_EQ(picture.substr(63 * 129, 2), "#.");
    EXPECT_EQ(picture.substr(62 * 129, 2), ".#");

    /* Off-screen pixels change nothing but still advance the position. */
    const auto before = Gui.image;
    LCD_DrawStart(0, 64, 3, 65, DRAW_NWSE);
    for (int i = 0; i < 8; i++)
        LCD_DrawPixel(1);
    EXPECT_EQ(Gui.image, before);
    EXPECT_EQ(Gui.x, 0);
    // Eight pixels fill two rows of four, so the position has moved on from row 64 to row 66.
    EXPECT_EQ(Gui.y, 66);

    LCD_DrawStart(0, 0, 127, 63, DRAW_NWSE);
    LCD_DrawPixelXY(5, 7, 1);
    EXPECT_EQ(HEADLESS_LcdPicture()[7 * 129 + 5], '#');
    // Drawing at a given place also moves the start of the window there, and the position ends one
    // column further on.
    EXPECT_EQ(Gui.xstart, 5);
    EXPECT_EQ(Gui.x, 6);
}

class Files : public ::testing::Test {
protected:
    ScratchDir scratch{"files"};
    // Closes the directory also when a failed assertion leaves a test before its own close.
    void TearDown() override { FS_CloseDir(); }
};

TEST_F(Files, ReadDirCutsNamesToTwelveCharacters)
{
    ASSERT_EQ(mkdir("models", 0755), 0);
    FILE *fh = fopen("models/averyverylongname.ini", "w");
    ASSERT_NE(fh, nullptr);
    fclose(fh);
    ASSERT_EQ(FS_OpenDir("models"), 1);
    // Twelve characters and the terminator take 13 bytes; the 'Z's in the eight after them reveal
    // a write past the end.
    char name[13 + 8];
    memset(name, 'Z', sizeof name);
    int entries = 0;
    bool found = false, dot = false;
    while (FS_ReadDir(name)) {
        entries++;
        found = found || strcmp(name, "averyverylon") == 0;
        dot = dot || strcmp(name, ".") == 0;
        EXPECT_LE(strlen(name), 12u);
        EXPECT_EQ(name[13], 'Z');
    }
    // The file, "." and "..", which are listed like any other entry.
    EXPECT_EQ(entries, 3);
    EXPECT_TRUE(found);
    EXPECT_TRUE(dot);
    FS_CloseDir();
    EXPECT_EQ(FS_OpenDir("missing"), 0);
    // After the failed open there is no directory to read, and the read reports the end instead of
    // an old entry.
    EXPECT_EQ(FS_ReadDir(name), 0);
}

TEST_F(Files, MountChangesIntoTheRoot)
{
    // The root does not exist yet, so the mount fails; once the directory is made the same call
    // succeeds.
    EXPECT_EQ(FS_Mount(nullptr, ""), 0);
    ASSERT_EQ(system("mkdir -p filesystem/zere10"), 0);
    EXPECT_EQ(FS_Mount(nullptr, ""), 1);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(cwd), scratch.path() + "/filesystem/zere10");
}

TEST_F(Files, EmptyKeepsTheLengthAndRewinds)
{
    // Opened for reading as well, since the bytes are read back through the same handle.
    FILE *fh = fopen("datalog.bin", "w+b");
    ASSERT_NE(fh, nullptr);
    fputs("some logged bytes", fh);
    fempty(fh);
    EXPECT_EQ(ftell(fh), 0);
    char buf[32];
    const size_t n = fread(buf, 1, sizeof buf, fh);
    // The 17 bytes written are still there, now as zeros; the buffer of 32 leaves room to notice a
    // file that grew.
    EXPECT_EQ(n, 17u);
    for (size_t i = 0; i < n; i++)
        EXPECT_EQ(buf[i], 0) << i;
    fclose(fh);
}
