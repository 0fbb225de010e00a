/* Timers: every type counting on the test clock, switches and reset
   sources, count-down warnings and alarms, the permanent timer kept in the
   model, the time texts and the inactivity alarm. */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "started_tunes.h"
#include "scratch.h"
#include "mixer.h"
#include "music.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"
#include "timer.h"

namespace fs = std::filesystem;

namespace {

constexpr u8 SWITCH = INP_GEAR1;   /* runs the timers under test */
constexpr u8 RESET = INP_MIX2;     /* resets them */
constexpr u8 SPEED = INP_AUX4;     /* sets the speed of the proportional types */

class TimerTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        write_distinct_tunes(sections.data(), MUSIC_TOTAL);

        memset(Model.timer, 0, sizeof Model.timer);
        Transmitter.volume = 10;
        Transmitter.power_alarm = 0;
        // Warnings begin at 30 s left and come every 10 s; the alarm after zero repeats every 10
        // s. The count-down tests with other settings replace this.
        Transmitter.countdown_timer_settings = {30000, 10000, 10000};
        // Inputs run from -10000 to 10000 for -100 % to 100 %, so both switches start fully off
        // and the speed source at zero.
        set_source(SWITCH, -10000);
        set_source(RESET, -10000);
        set_source(SPEED, 0);
        /* the clock moves by ticks that run nothing else */
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        CLOCK_StopTimer();
        // The static start moves on by 10000 s per test, so times the timer code kept from an
        // earlier test are long past.
        static u32 start = 50000;
        start += 10000000;
        now = start;
        HEADLESS_SetClock(now);
        // Comes after the clock, the model and the sources are set, so the timers begin from this
        // time with nothing switched on.
        TIMER_Init();
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        /* the timers start again from the model as it was */
        saved_globals_.restore();
        for (u8 src : {SWITCH, RESET, SPEED})
            set_source(src, 0);
        TIMER_Init();
        HEADLESS_TakeOutput();
    }

    static void set_source(u8 src, s16 value)
    {
        // Writes straight into the mixer's input array. The value stays until a test changes it,
        // since the steps made here run no input reading.
        MIXER_GetInputs()[src] = value;
    }

    /* The 100 ms steps of the main loop for ms milliseconds. */
    void run(u32 ms)
    {
        // Rounds up to whole steps: 250 would move the clock by 300 ms, so tests use multiples of
        // 100.
        for (u32 t = 0; t < ms; t += 100) {
            wait(100);
            TIMER_Update();
        }
    }

    // Moves the clock and now together but leaves the timers alone. A test that ticks the clock in
    // another way must correct now itself.
    void wait(u32 ms)
    {
        HEADLESS_Tick(ms);
        now += ms;
    }


    static void setup_timer(u8 i, enum TimerType type, u8 src, u16 seconds = 0, u32 val = 0)
    {
        // Clears the reset source and all other settings too, so a test that needs one sets it
        // after this call.
        Model.timer[i] = {};
        Model.timer[i].type = type;
        Model.timer[i].src = src;
        Model.timer[i].timer = seconds;
        Model.timer[i].val = val;
        // Must follow the fields, because the reset takes the start value from them: 90 seconds on
        // a count-down reads 90000 at once. It also leaves the timer stopped.
        TIMER_Reset(i);
    }

    ScratchDir scratch{"timer"};
    u32 now = 0;
};

}  // namespace

TEST(TimerText, Formats)
{
    // Milliseconds are cut off towards zero but the sign is kept, so -999 gives -00:00. Hours
    // appear from 3600000 on. INT_MIN has no positive counterpart in an int, yet must still print
    // its 2147483 seconds as 596:31:23.
    const std::vector<std::pair<s32, const char *>> cases = {
        {0, "00:00"},           {999, "00:00"},        {65000, "01:05"},       {-5000, "-00:05"},
        {-999, "-00:00"},       {3599999, "59:59"},    {3600000, "01:00:00"},  {-3723000, "-01:02:03"},
        {359999899, "99:59:59"}, {INT_MIN, "-596:31:23"},
    };
    for (const auto &[ms, text] : cases) {
        char buf[16];
        TIMER_SetString(buf, sizeof buf, ms);
        EXPECT_STREQ(buf, text) << ms;
    }
    char small[4];
    // Four bytes hold three characters and the terminator, so 01:05 is cut after the colon.
    TIMER_SetString(small, sizeof small, 65000);
    EXPECT_STREQ(small, "01:");
}

TEST(TimerText, Names)
{
    char buf[10];
    // Timers are counted from 0 in the code and from 1 in their names.
    EXPECT_STREQ(TIMER_Name(buf, sizeof buf, 0), "Timer1");
    EXPECT_STREQ(TIMER_Name(buf, sizeof buf, 3), "Timer4");
    EXPECT_STREQ(TIMER_Name(buf, 4, 3), "Tim");
}

/* 1 s with the switch off, then 10 s on; a switch is seen at the first step
   after it moved, and counting starts from there. */
TEST_F(TimerTest, EveryTypeCounts)
{
    struct Case {
        const char *what;
        enum TimerType type;
        u8 src;
        s16 speed;     /* value of SPEED */
        u16 seconds;   /* count-down start */
        u32 val;       /* permanent start */
        s32 expected;
    };
    // A switch costs one step: 10000 - 100 = 9900, and the inverted one runs only in the first
    // second, 1000 - 100 = 900. Proportional types run through all 11 s at a share in whole
    // percent: 5000 gives 11000 * 50 % = 5500, and 2599 counts as 25 %, so 60000 - 2750 = 57250.
    // Below 1 % the share is 0.
    const std::vector<Case> cases = {
        {"stopwatch on its switch", TIMER_STOPWATCH, SWITCH, 0, 0, 0, 9900},
        {"stopwatch on the inverted switch", TIMER_STOPWATCH, SWITCH | SOURCE_INVERTED, 0, 0, 0, 900},
        {"stopwatch without a switch stays stopped", TIMER_STOPWATCH, 0, 0, 0, 0, 0},
        {"count-down", TIMER_COUNTDOWN, SWITCH, 0, 60, 0, 50100},
        {"count-down without a switch", TIMER_COUNTDOWN, 0, 0, 60, 0, 60000},
        {"permanent", TIMER_PERMANENT, SWITCH, 0, 0, 123456, 133356},
        {"proportional at half speed", TIMER_STOPWATCH_PROP, SPEED, 5000, 0, 0, 5500},
        {"proportional, full speed by magnitude", TIMER_STOPWATCH_PROP, SPEED, -10000, 0, 0, 11000},
        {"proportional, speed capped at 100 %", TIMER_STOPWATCH_PROP, SPEED, 15000, 0, 0, 11000},
        {"proportional, inverted source", TIMER_STOPWATCH_PROP, SPEED | SOURCE_INVERTED, 2500, 0, 0, 2750},
        {"proportional below 1 %", TIMER_STOPWATCH_PROP, SPEED, 99, 0, 0, 0},
        {"proportional count-down at a quarter", TIMER_COUNTDOWN_PROP, SPEED, 2599, 60, 0, 57250},
    };
    for (const Case &c : cases) {
        set_source(SPEED, c.speed);
        set_source(SWITCH, -10000);
        // The switch is already off here, so each case starts from a stopped timer and sees the
        // switch move in the same way.
        setup_timer(1, c.type, c.src, c.seconds, c.val);
        run(1000);
        set_source(SWITCH, 10000);
        run(10000);
        EXPECT_EQ(TIMER_GetValue(1), c.expected) << c.what;
        started_tunes();
    }
    // The cases after the permanent one set the kept value back to 0, and it must still be 0 once
    // they have counted.
    EXPECT_EQ(Model.timer[1].val, 0u) << "only the permanent type writes its value";
}

TEST_F(TimerTest, ProportionCarriesToTheNextTimer)
{
    // Half speed turns the 2000 ms below into 1000. Only timer 0 names the source; timers 1 and 3
    // have to get the same share from it.
    set_source(SPEED, 5000);
    setup_timer(0, TIMER_STOPWATCH_PROP, SPEED);
    setup_timer(1, TIMER_STOPWATCH_PROP, 0);
    setup_timer(2, TIMER_STOPWATCH, SWITCH);
    setup_timer(3, TIMER_STOPWATCH_PROP, 0);
    run(2000);
    EXPECT_EQ(TIMER_GetValue(0), 1000);
    EXPECT_EQ(TIMER_GetValue(1), 1000) << "no source: the share of the timer before";
    EXPECT_EQ(TIMER_GetValue(3), 1000) << "a switch timer in between changes no share";
}

TEST_F(TimerTest, StartStopAndReset)
{
    setup_timer(0, TIMER_STOPWATCH, 0);
    setup_timer(1, TIMER_STOPWATCH_PROP, 0);
    setup_timer(2, TIMER_COUNTDOWN, 0, 90);
    setup_timer(3, TIMER_PERMANENT, 0, 0, 5000);
    EXPECT_EQ(TIMER_GetValue(2), 90000);
    EXPECT_EQ(TIMER_GetValue(3), 5000);
    // Starting by hand counts from the call itself, so the next second gives a full 1000 and not
    // the 900 seen with a switch.
    for (u8 i = 0; i < NUM_TIMERS; i++)
        TIMER_StartStop(i);
    run(1000);
    EXPECT_EQ(TIMER_GetValue(0), 1000);
    // No proportional timer comes before this one and it has no source, so there is no share to
    // take over.
    EXPECT_EQ(TIMER_GetValue(1), 0) << "proportional: always running, share 0";
    EXPECT_EQ(TIMER_GetValue(2), 89000);
    EXPECT_EQ(TIMER_GetValue(3), 6000);
    for (u8 i = 0; i < NUM_TIMERS; i++)
        TIMER_StartStop(i);
    run(1000);
    EXPECT_EQ(TIMER_GetValue(0), 1000) << "stopped";
    EXPECT_EQ(TIMER_GetValue(2), 89000);
    wait(5000);  /* time spent stopped does not count */
    TIMER_StartStop(0);
    run(500);
    EXPECT_EQ(TIMER_GetValue(0), 1500);

    // Timer 0 is running at 1500 here. The reset must both clear it and stop it, which the second
    // without change below shows.
    TIMER_Init();
    EXPECT_EQ(TIMER_GetValue(0), 0);
    EXPECT_EQ(TIMER_GetValue(2), 90000);
    EXPECT_EQ(TIMER_GetValue(3), 6000) << "the permanent timer restarts from its kept value";
    run(1000);
    EXPECT_EQ(TIMER_GetValue(0), 0) << "reset stops";

    set_source(SPEED, 10000);
    // The source is put in without a reset, so the timer goes on from 0 and picks up the full
    // share at the next step.
    Model.timer[1].src = SPEED;
    TIMER_StartStop(1);
    run(1000);
    EXPECT_EQ(TIMER_GetValue(1), 1000) << "start/stop leaves a proportional timer running";
}

TEST_F(TimerTest, ResetSourceHoldsTheStartValue)
{
    setup_timer(2, TIMER_COUNTDOWN, SWITCH, 30);
    // Set after setup_timer, which clears it.
    Model.timer[2].resetsrc = RESET;
    set_source(SWITCH, 10000);
    run(5000);
    EXPECT_EQ(TIMER_GetValue(2), 25100);
    set_source(RESET, 10000);
    // The switch stays on all this time, yet the value is held at its start for as long as the
    // reset source is on.
    run(3000);
    EXPECT_EQ(TIMER_GetValue(2), 30000);
    set_source(RESET, -9000);  /* -90 % is off */
    run(2000);
    // After the release the first step only starts the timer again, so 2000 ms take off 1900.
    EXPECT_EQ(TIMER_GetValue(2), 28100);
    // The source still stands at -90 %, which counts as on once inverted, so a single step brings
    // back the start value.
    Model.timer[2].resetsrc = RESET | SOURCE_INVERTED;
    run(100);
    EXPECT_EQ(TIMER_GetValue(2), 30000);
}

TEST_F(TimerTest, OnlyThePermanentTimerTakesAValue)
{
    setup_timer(0, TIMER_STOPWATCH, 0);
    setup_timer(1, TIMER_PERMANENT, 0);
    // The stopwatch must ignore the value, while the permanent timer takes it over at once.
    TIMER_SetValue(0, 777);
    TIMER_SetValue(1, 3600000);
    EXPECT_EQ(TIMER_GetValue(0), 0);
    EXPECT_EQ(TIMER_GetValue(1), 3600000);
    // The index just past the last timer reads as 0. The three calls after it have no result to
    // compare; the test only asks that they return.
    EXPECT_EQ(TIMER_GetValue(NUM_TIMERS), 0);
    TIMER_SetValue(NUM_TIMERS, 1);
    TIMER_Reset(NUM_TIMERS);
    TIMER_StartStop(NUM_TIMERS);
}

TEST_F(TimerTest, PermanentTimerIsKeptInTheModelAndWraps)
{
    // Starts 1000 ms below the limit, so that steps of 100 ms land exactly on it. The limit itself
    // is still a valid value; only the step beyond it wraps.
    setup_timer(3, TIMER_PERMANENT, SWITCH, 0, TIMER_PERMANENT_MAX - 1000);
    set_source(SWITCH, 10000);
    run(1100);  /* the first step only sees the switch */
    EXPECT_EQ(TIMER_GetValue(3), TIMER_PERMANENT_MAX);
    EXPECT_EQ(Model.timer[3].val, u32(TIMER_PERMANENT_MAX));
    run(100);
    // The wrap goes to 0 and does not carry over the time by which the limit was passed.
    EXPECT_EQ(TIMER_GetValue(3), 0);
    EXPECT_EQ(Model.timer[3].val, 0u);
    run(2000);
    EXPECT_EQ(Model.timer[3].val, 2000u);
    set_source(SWITCH, -10000);
    run(1000);
    TIMER_Init();
    EXPECT_EQ(TIMER_GetValue(3), 2000) << "a model read continues from the kept value";
}

/* A kept value beyond the limit, however large, wraps on the first step
   like one that ran past it. */
TEST_F(TimerTest, PermanentTimerLoadedBeyondItsLimitWrapsToZero)
{
    // The last two values are negative when read as signed numbers, so a signed comparison with
    // the limit alone would miss them.
    for (u32 val : {u32(TIMER_PERMANENT_MAX) + 1, u32(INT32_MAX), u32(INT32_MAX) + 1, UINT32_MAX}) {
        SCOPED_TRACE(val);
        setup_timer(0, TIMER_PERMANENT, SWITCH, 0, val);
        set_source(SWITCH, 10000);
        run(100);  /* the switch is seen: the timer runs from here */
        EXPECT_EQ(TIMER_GetValue(0), 0);
        EXPECT_EQ(Model.timer[0].val, 0u);
        run(300);
        EXPECT_EQ(Model.timer[0].val, 300u);
        // Switches off and lets one step see it, so the next value again starts with the switch
        // moving to on.
        set_source(SWITCH, -10000);
        run(100);
    }
}

/* The clock read as a signed count passes from its largest to its
   smallest value; the elapsed time stays right. */
TEST_F(TimerTest, StopwatchCountsOnAcrossTheSignedClockWrap)
{
    // 256 ms before the signed maximum is passed, which makes the third step the one that crosses
    // it, in the middle of the counting.
    now = 0x7FFFFF00u;
    HEADLESS_SetClock(now);
    setup_timer(0, TIMER_STOPWATCH, SWITCH);
    set_source(SWITCH, 10000);
    run(100);
    run(1000);
    EXPECT_EQ(TIMER_GetValue(0), 1000);
}

TEST_F(TimerTest, NothingCountsWhileTheProtocolWaitsForSafety)
{
    Model.protocol = PROTOCOL_NONE;
    Model.safety[SPEED] = SAFE_ZERO;
    // Half speed on an input that must be at zero is what makes the protocol wait, so it has to be
    // set before PROTOCOL_Init.
    set_source(SPEED, 5000);
    setup_timer(0, TIMER_STOPWATCH, SWITCH);
    setup_timer(1, TIMER_STOPWATCH_PROP, SPEED);
    set_source(SWITCH, 10000);
    PROTOCOL_Init(0);
    ASSERT_TRUE(PROTOCOL_WaitingForSafe());
    run(1000);
    EXPECT_EQ(TIMER_GetValue(0), 0);
    EXPECT_EQ(TIMER_GetValue(1), 0);
    PROTOCOL_DeInit();
    run(1000);
    // The switch has been on all along but is only noticed at the first step after the wait, which
    // costs 100 ms.
    EXPECT_EQ(TIMER_GetValue(0), 900);
    // Both seconds count at 50 %, 2000 / 2 = 1000, where counting only after the wait would give
    // 500.
    EXPECT_EQ(TIMER_GetValue(1), 1000) << "a proportional timer catches up on the time held";
}

/* Tunes of a 60 s count-down by the value it reached at the step that played them. */
class CountDown : public TimerTest {
protected:
    std::vector<std::pair<s32, int>> run_down(u8 i, s32 until)
    {
        setup_timer(i, TIMER_COUNTDOWN, 0, 60);
        TIMER_StartStop(i);
        std::vector<std::pair<s32, int>> out;
        // Tunes are collected after every step, so each is paired with the value the timer had
        // just reached. The loop ends at the first value at or below until.
        while (TIMER_GetValue(i) > until) {
            run(100);
            for (int tune : started_tunes())
                out.emplace_back(TIMER_GetValue(i), tune);
        }
        return out;
    }
};

TEST_F(CountDown, WarnsBeforeZeroAndAlarmsAtAndAfterIt)
{
    // Each timer has an alarm tune of its own, and this is the one for timer 1.
    const int alarm = MUSIC_ALARM1 + 1;
    // At 0 itself nothing sounds: the first alarm comes with the first value below it, -100. The
    // repeats fall on whole multiples measured from zero, -10000 and not -10100.
    EXPECT_EQ(run_down(1, -35000), (std::vector<std::pair<s32, int>>{
                                       {30000, MUSIC_TIMER_WARNING},
                                       {20000, MUSIC_TIMER_WARNING},
                                       {10000, MUSIC_TIMER_WARNING},
                                       {-100, alarm},
                                       {-10000, alarm},
                                       {-20000, alarm},
                                       {-30000, alarm},
                                   }));
}

TEST_F(CountDown, SettingsOfTheHandset)
{
    struct Case {
        struct CountDownTimerSettings settings;
        u8 timer;
        std::vector<std::pair<s32, int>> tunes;
    };
    // Warnings fall on multiples of the interval, not on steps counted from the start: with 5000
    // and 2000 they come at 4000 and 2000. A start or interval of 0 gives no warning, and a repeat
    // of 0 leaves a single alarm.
    const std::vector<Case> cases = {
        {{0, 10000, 10000}, 0, {{-100, MUSIC_ALARM1}, {-10000, MUSIC_ALARM1}}},
        {{30000, 0, 0}, 2, {{-100, MUSIC_BATT_ALARM}}},
        {{5000, 2000, 7000},
         3,
         {{4000, MUSIC_TIMER_WARNING}, {2000, MUSIC_TIMER_WARNING}, {-100, MUSIC_DONE_BINDING},
          {-7000, MUSIC_DONE_BINDING}, {-14000, MUSIC_DONE_BINDING}}},
        {{59000, 30000, 10000}, 0, {{30000, MUSIC_TIMER_WARNING}, {-100, MUSIC_ALARM1}, {-10000, MUSIC_ALARM1}}},
    };
    for (const Case &c : cases) {
        Transmitter.countdown_timer_settings = c.settings;
        EXPECT_EQ(run_down(c.timer, -15000), c.tunes) << "timer " << int(c.timer);
        // The timer is still below zero at this point. Its settings are removed so that it adds no
        // alarm to the list of the next case.
        Model.timer[c.timer] = {};
    }
}

TEST_F(CountDown, ProportionalPassesTheSameMarks)
{
    // At 30 % each step takes off 30 ms, so most marks are stepped over and not hit: 10020 goes to
    // 9990 and the warning belongs to 9990. Starting at 12 s leaves only the 10 s warning.
    set_source(SPEED, 3000);
    setup_timer(0, TIMER_COUNTDOWN_PROP, SPEED, 12);
    std::vector<std::pair<s32, int>> out;
    while (TIMER_GetValue(0) > -11000) {
        run(100);
        for (int tune : started_tunes())
            out.emplace_back(TIMER_GetValue(0), tune);
    }
    EXPECT_EQ(out, (std::vector<std::pair<s32, int>>{
                       {9990, MUSIC_TIMER_WARNING}, {-30, MUSIC_ALARM1}, {-10020, MUSIC_ALARM1}}));
}

/* The inactivity alarm, in mode 2: the throttle is the left vertical stick. */
class Inactivity : public TimerTest {
protected:
    void SetUp() override
    {
        TimerTest::SetUp();
        Transmitter.mode = MODE_2;
        Transmitter.power_alarm = 1;
        Gui.aileron = Gui.throttle = Gui.rudder = 5;
        Gui.elevator = 0;  /* throttle low */
        Gui.buttons = 1;   /* touched now: the minute starts */
        // The step is needed for the timer code to notice the button; the time of that step is
        // where its minute begins.
        run(100);
        touched = now;
        Gui.buttons = 0;
        started_tunes();
    }

    /* Times since the last use at which the shutdown tune played. */
    std::vector<u32> alarms_during(u32 ms)
    {
        std::vector<u32> out;
        for (u32 t = 0; t < ms; t += 100) {
            run(100);
            for (int tune : started_tunes()) {
                EXPECT_EQ(tune, MUSIC_SHUTDOWN);
                // Measured from the last use, so the expected lists do not depend on where the
                // clock started.
                out.push_back(now - touched);
            }
        }
        return out;
    }

    // Clock at the last use that counts. A test that makes a new use has to set it after the step
    // that saw it.
    u32 touched = 0;
};

TEST_F(Inactivity, SoundsAfterTheMinuteThenEveryTwoSeconds)
{
    // The minute and the pause must both be exceeded, not just reached: 60000 becomes 60100, and
    // each further tune comes 2100 ms after the one before.
    EXPECT_EQ(alarms_during(66000), (std::vector<u32>{60100, 62200, 64300}));
}

TEST_F(Inactivity, AnyUseStartsTheMinuteAgain)
{
    struct Case {
        const char *what;
        int *control;     /* null: a button */
        int position;
        bool back_counts; /* moving it back is a use too */
    };
    const std::vector<Case> cases = {
        {"aileron", &Gui.aileron, 6, false},
        {"elevator (right stick)", &Gui.throttle, 4, false},
        {"rudder", &Gui.rudder, 10, false},
        {"throttle up from low", &Gui.elevator, 5, true},
        {"button", nullptr, 0, false},
    };
    for (const Case &c : cases) {
        // Lets the alarm start first, so each use has to silence an alarm already running and not
        // merely delay one.
        alarms_during(61000);
        int rest = 0;
        if (c.control) {
            rest = *c.control;
            *c.control = c.position;
        } else {
            Gui.buttons = 0x10;
        }
        run(100);
        touched = now;
        if (c.control)
            *c.control = rest;
        else
            Gui.buttons = 0;
        run(100);
        // Letting go of a centred stick or a button is no new use, so the minute still runs from
        // the move itself. Only the throttle going back to low starts it again.
        if (c.back_counts)
            touched = now;
        // 61 s have room for the first tune only, as the second would come at 62200. Any earlier
        // entry would mean that the use was missed.
        EXPECT_EQ(alarms_during(61000), std::vector<u32>{60100}) << c.what;
    }
}

TEST_F(Inactivity, SmallMovesKnobsAndSwitchesDoNotCount)
{
    Gui.aileron = 4;  /* 10 % is a use ... */
    run(100);
    touched = now;
    Gui.aileron = 5;
    Gui.rudder = 5;
    Gui.aux4 = 9;
    set_source(SWITCH, 10000);
    // The tune comes 60100 ms after the aileron move, so neither its return to the centre nor the
    // knob and the switch restarted the minute.
    EXPECT_EQ(alarms_during(61000), std::vector<u32>{60100});
    Transmitter.power_alarm = 0;
    // The minute has long passed by now, so with the setting still on the tune would repeat within
    // these 10 s.
    EXPECT_EQ(alarms_during(10000), std::vector<u32>{}) << "switched off";
}
