/* The backlight dimmer on the test clock, as the main loop drives it: the
   button scan every 5 ms and the dimmer's check every 100 ms. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autodimmer.h"
#include "button_scan.h"
#include "buttons.h"
#include "config/tx.h"
#include "headless.h"
#include "runner_fixture.h"
#include "runner_lines.h"
#include "saved_globals.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* The events a handler of every button was given. */
struct Event {
    u32 buttons;
    u8 flags;
    bool operator==(const Event &) const = default;
};
std::vector<Event> events;

u8 take_every_key(u32 buttons, u8 flags, void *)
{
    events.push_back({buttons, flags});
    return 1;
}

/* A key tapped at a time after the dimmer's start. */
struct Tap {
    u32 at_ms;
    int button;
};

/* A "Brightness" line printed at a time after the dimmer's start. */
struct Line {
    u32 at_ms;
    std::string text;
    bool operator==(const Line &) const = default;
};

void PrintTo(const Line &l, std::ostream *os) { *os << l.at_ms << ": " << l.text; }

class Dimmer : public GlobalsTest {
protected:
    void SetUp() override
    {
        Transmitter.brightness = 5;
        Transmitter.auto_dimmer.timer = 20000;
        Transmitter.auto_dimmer.backlight_dim_value = 0;
        Gui.buttons = 0;
        HEADLESS_ScanAt(now);
        BUTTON_RegisterCallback(&handler, 0xFFFFFFFF, BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS,
                                take_every_key, nullptr);
        events.clear();
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        Gui.buttons = 0;
        HEADLESS_ScanAt(now + 5);
        BUTTON_UnregisterCallback(&handler);
        AUTODIMMER_Init();
        HEADLESS_TakeOutput();
    }

    /* Starts the dimmer, then runs the main loop's passes for ms
       milliseconds, tapping the keys (a 10 ms press) at their times.
       Returns the lines printed, with the time of the pass that printed each. */
    std::vector<Line> run(u32 ms, const std::vector<Tap> &taps = {})
    {
        HEADLESS_SetClock(now);
        AUTODIMMER_Init();
        const u32 start = now;
        std::vector<Line> lines;
        auto next = taps.begin();
        for (u32 t = 5; t <= ms; t += 5) {
            now = start + t;
            if (next != taps.end() && t == next->at_ms)
                Gui.buttons |= BUTTON_MASK(next->button);
            else if (next != taps.end() && t == next->at_ms + 10)
                Gui.buttons &= ~BUTTON_MASK((next++)->button);
            HEADLESS_ScanAt(now);
            if (t % 100 == 0)
                AUTODIMMER_Update();
            std::string out = HEADLESS_TakeOutput();
            for (size_t end; (end = out.find('\n')) != std::string::npos; out.erase(0, end + 1))
                lines.push_back({t, out.substr(0, end)});
        }
        return lines;
    }

    u32 now = 1000;
    buttonAction_t handler{};
};

} // namespace

TEST_F(Dimmer, DimsAfterTheIdleTimeAndComesBackOnAKey)
{
    struct Case {
        const char *name;
        u32 timer;
        u8 dim, brightness;
        std::vector<Tap> taps;
        std::vector<Line> lines;
    } cases[] = {
        {"the defaults: once after 20 s, not before, and no more while dimmed", 20000, 0, 5, {},
         {{20000, "Brightness: 0"}}},
        {"a key wakes it at once, and the idle time counts from that key", 20000, 0, 5,
         {{25000, BUT_ENTER}},
         {{20000, "Brightness: 0"}, {25000, "Brightness: 5"}, {45000, "Brightness: 0"}}},
        {"any key wakes it, a trim button too", 20000, 0, 5, {{21000, BUT_TRIM_LV_NEG}},
         {{20000, "Brightness: 0"}, {21000, "Brightness: 5"}, {41000, "Brightness: 0"}}},
        {"a key before the time puts dimming off; it prints nothing", 20000, 0, 5,
         {{15000, BUT_UP}, {34000, BUT_DOWN}}, {{54000, "Brightness: 0"}}},
        {"a dimmed level and a brightness of their own", 1000, 2, 7, {{1500, BUT_EXIT}},
         {{1000, "Brightness: 2"}, {1500, "Brightness: 7"}, {2500, "Brightness: 2"}}},
        {"timer 0: the dimmer is off", 0, 0, 5, {{30000, BUT_ENTER}}, {}},
        {"a dimmed level equal to the brightness: off", 20000, 5, 5, {{30000, BUT_ENTER}}, {}},
        {"a dimmed level above the brightness: off", 20000, 9, 5, {{30000, BUT_ENTER}}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Transmitter.auto_dimmer.timer = c.timer;
        Transmitter.auto_dimmer.backlight_dim_value = c.dim;
        Transmitter.brightness = c.brightness;
        EXPECT_EQ(run(60000, c.taps), c.lines);
    }
}

/* The key that wakes the backlight is not swallowed: it reaches the
   handlers as a press, then its release, like any other key. */
TEST_F(Dimmer, TheWakingKeyIsStillDelivered)
{
    EXPECT_EQ(run(21000, {{20500, BUT_ENTER}}),
              (std::vector<Line>{{20000, "Brightness: 0"}, {20500, "Brightness: 5"}}));
    EXPECT_EQ(events, (std::vector<Event>{{BUTTON_MASK(BUT_ENTER), BUTTON_PRESS},
                                          {BUTTON_MASK(BUT_ENTER), BUTTON_RELEASE}}));
    EXPECT_EQ(AUTODIMMER_State(), AUTODIMMER_STOP);
}

/* A key held on from before the dimming does not wake it: only presses do;
   a key pressed during a long press is no press of its own. */
TEST_F(Dimmer, OnlyAPressWakesIt)
{
    HEADLESS_SetClock(now);
    AUTODIMMER_Init();
    Gui.buttons = BUTTON_MASK(BUT_LEFT);
    for (int pass = 1; pass <= 300; pass++) {  /* 30 s of passes */
        HEADLESS_ScanFor(now, 100);
        if (pass == 250)
            Gui.buttons |= BUTTON_MASK(BUT_RIGHT);
        AUTODIMMER_Update();
    }
    EXPECT_EQ(HEADLESS_TakeOutput(), "Brightness: 0\n");
    EXPECT_EQ(AUTODIMMER_State(), AUTODIMMER_START);
    Gui.buttons = 0;
    HEADLESS_ScanFor(now, 10);
    Gui.buttons = BUTTON_MASK(BUT_RIGHT);
    HEADLESS_ScanFor(now, 10);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Brightness: 5\n");
}

/* The whole handset run by the runner on the bundled settings: they dim to
   0 after 20 s without a key, and the next key brings the light back. */
using WholeHandsetDimmer = RunnerTest;

TEST_F(WholeHandsetDimmer, DimsAfterTheIdleTimeAndTheNextKeyBringsItBack)
{
    ASSERT_TRUE(RUNNER_Start(root().c_str(), out, err)) << contents(err);
    RunnerLines lines(out);
    EXPECT_NE(lines.next("^Radio Channels: ", 3000), "(none: ^Radio Channels: )");
    ASSERT_TRUE(RUNNER_Line("key ENT", 1)); /* the splash gives way to the main page: the idle time starts again */
    EXPECT_EQ(lines.next("^Brightness: ", 30000), "Brightness: 0");
    ASSERT_TRUE(RUNNER_Line("key DOWN", 2));
    EXPECT_EQ(lines.next("^Brightness: ", 5000), "Brightness: 5");
    EXPECT_EQ(RUNNER_End(), RUNNER_OK) << contents(err);
}
