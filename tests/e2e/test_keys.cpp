// End-to-end: real key strokes move the emulated sticks and switches, and the
// input read-outs follow.
#include <thread>

#include "handset_fixture.h"

namespace e2e {
namespace {

// Some tests expect a read-out to stay as it is, so there is no change to wait for. They call
// sync() first and then compare with a zero wait, which fails at once if an earlier key moved the
// value.
class Keys : public HandsetTest {
protected:
    // Presses the flight-mode switch and waits for its read-out to move. Every read-out
    // before input 18 is drawn before it, so afterwards they show all earlier keys.
    void sync()
    {
        press("n");
        // The increment comes before the remainder, so the first call waits for input 19, the
        // second for 20 and the third for 18 again. This count matches the switch only while a
        // test presses "n" through sync() alone.
        ASSERT_TRUE(shows(input_readout(18 + ++flight_mode_ % 3), "100.00%"));
    }
    int flight_mode_ = 0;
};

TEST_F(Keys, ThrottleClimbsToTheTopAndStops)
{
    const Readout right_v = input_readout(3);
    for (const char *expected : {" 20.00%", " 40.00%", " 60.00%", " 80.00%", "100.00%"}) {
        press("e");
        ASSERT_TRUE(shows(right_v, expected));
    }
    // The read-out already says 100.00%, so a plain wait could pass before the extra key is
    // handled; sync() rules that out.
    for (int extra = 0; extra < 2; extra++) {
        press("e");
        sync();
        EXPECT_TRUE(shows(right_v, "100.00%", std::chrono::milliseconds(0)));
    }
}

TEST_F(Keys, RudderDualRateTogglesOnEveryPress)
{
    // The counter runs 0 to 5 and wraps; the switch is its lowest bit.
    for (const char *expected : {"100.00%", "-100.00%", "100.00%", "-100.00%", "100.00%", "-100.00%", "100.00%"}) {
        press("x");
        ASSERT_TRUE(shows(input_readout(8), expected));
        // Inputs 7 and 8 are the two positions of one switch, so one is at 100% exactly when the
        // other is at -100%.
        EXPECT_TRUE(shows(input_readout(7), expected[0] == '-' ? "100.00%" : "-100.00%"));
    }
}

TEST_F(Keys, MixSwitchTakesThreePressesToReturn)
{
    struct Step {
        const char *mix0, *mix1, *mix2;
    };
    // One of the three inputs is at 100% at a time: 16 after the first press, 17 after the second,
    // and 15 after the third.
    for (const Step &s : {Step{"-100.00%", "100.00%", "-100.00%"}, Step{"-100.00%", "-100.00%", "100.00%"},
                          Step{"100.00%", "-100.00%", "-100.00%"}}) {
        press("b");
        EXPECT_TRUE(shows(input_readout(15), s.mix0));
        EXPECT_TRUE(shows(input_readout(16), s.mix1));
        EXPECT_TRUE(shows(input_readout(17), s.mix2));
    }
}

TEST_F(Keys, EachStickAndSwitchKeyMovesItsInput)
{
    struct Step {
        const char *key;  // empty: another read-out of the previous key
        int input;
        const char *expected;
    };
    // The rows build on each other and their order matters: "r" brings input 1 to 20%, the first
    // "f" back to 0% and the second to -20%. Input 2 starts at -100%, so its first step up gives
    // -80%.
    static const Step steps[] = {
        {"r", 1, " 20.00%"}, {"f", 1, "  0.00%"}, {"f", 1, "-20.00%"},  {"q", 2, "-80.00%"},
        {"a", 2, "-100.00%"}, {"e", 3, " 20.00%"}, {"d", 3, "  0.00%"}, {"d", 3, "-20.00%"},
        {"w", 4, " 20.00%"}, {"s", 4, "  0.00%"}, {"s", 4, "-20.00%"},  {"t", 5, " 20.00%"},
        {"g", 5, "  0.00%"}, {"y", 6, " 20.00%"}, {"h", 6, "  0.00%"},  {"c", 10, "100.00%"},
        {"", 9, "-100.00%"}, {"c", 9, "100.00%"},  {"v", 12, "100.00%"}, {"", 11, "-100.00%"},
        {"z", 14, "100.00%"}, {"", 13, "-100.00%"}, {"z", 13, "100.00%"}, {"n", 19, "100.00%"},
        {"n", 20, "100.00%"}, {"", 18, "-100.00%"},
    };
    for (const Step &s : steps) {
        if (*s.key)
            press(s.key);
        EXPECT_TRUE(shows(input_readout(s.input), s.expected)) << "after key " << s.key;
    }
}

TEST_F(Keys, ShiftWithATrimLetterMovesNoStick)
{
    for (const char *trim : {"shift+q", "shift+a", "shift+e", "shift+d", "shift+r", "shift+f"})
        press(trim);
    // All six strokes must be handled before the unchanged values mean anything.
    sync();
    EXPECT_TRUE(shows(input_readout(1), "  0.00%", std::chrono::milliseconds(0)));
    EXPECT_TRUE(shows(input_readout(2), "-100.00%", std::chrono::milliseconds(0)));
    EXPECT_TRUE(shows(input_readout(3), "  0.00%", std::chrono::milliseconds(0)));
}

TEST_F(Keys, ShiftWithAnotherLetterActsLikeTheLetter)
{
    press("shift+z");
    EXPECT_TRUE(shows(input_readout(14), "100.00%"));
}

TEST_F(Keys, AHeldKeyStepsOnce)
{
    x().key_down("e");
    // Held long enough that counting key repeats as steps would carry the stick past 20%.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    x().key_up("e");
    sync();
    EXPECT_TRUE(shows(input_readout(3), " 20.00%", std::chrono::milliseconds(0)));
}

TEST_F(Keys, EscapeDoesNotCloseTheWindow)
{
    press("Escape");
    // The flight-mode switch still answering shows that the window handles keys after Escape.
    sync();
    EXPECT_TRUE(running());
    EXPECT_EQ(x().windows_of(pid()).size(), 1u) << "a second window (a dialog?) appeared";
}

// With the keyboard focus on whatever is under the pointer (no window manager
// gave the window the focus), the keys still reach the handset: a stick key
// moves its stick and Escape is EXIT, not the window's close question.
TEST_F(Keys, WithoutTheFocusTheKeysAreStillTheHandsets)
{
    x().focus_under_pointer();
    x().mouse_move(window(), 300, 150);
    press("e");
    ASSERT_TRUE(shows(input_readout(3), " 20.00%"));
    press("Escape");
    EXPECT_EQ(x().wait_window_of(pid(), after(std::chrono::milliseconds(800)), {window()}), 0u)
        << "Escape opened the close question";
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace e2e
