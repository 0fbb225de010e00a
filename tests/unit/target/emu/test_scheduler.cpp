/* The millisecond scheduler on the test clock: the protocol timer, the 5 ms
   and 100 ms callbacks, catching up after a stall, and the clock's wrap. */
#include <gtest/gtest.h>

#include "headless.h"
#include "target.h"

namespace {

// Shared with protocol_cb, which is a plain function and cannot reach the fixture. start_at zeroes
// calls; each test that starts the timer with protocol_cb sets next_delay first.
int calls;
u16 next_delay;
u32 called_at[8];

// Notes the time of the first eight calls and counts them all, so a timer that runs too often
// cannot write past called_at. Its return value is the delay to the next call.
u16 protocol_cb(void)
{
    if (calls < 8)
        called_at[calls] = CLOCK_getms();
    calls++;
    return next_delay;
}

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override { start_at(100000); }
    // The timer, the callbacks and priority_ready are global, so what one test leaves running
    // would tick on in the next.
    void TearDown() override
    {
        CLOCK_StopTimer();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        priority_ready = 0;
    }
    // Sets the clock before CLOCK_Init, then stops the timer and clears both callbacks, so a test
    // begins with only what it starts itself. It may be called again within a test to move to
    // another time.
    void start_at(u32 ms)
    {
        HEADLESS_SetClock(ms);
        CLOCK_Init();
        CLOCK_StopTimer();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        priority_ready = 0;
        calls = 0;
    }
    /* Ticks once and reports whether the mixer ran in that tick. */
    bool mixer_ran()
    {
        // Clears only bit 0, the mixer's, so that a run left over from an earlier tick is not
        // counted and the other bits stay.
        priority_ready.fetch_and(static_cast<u8>(~1u));
        HEADLESS_Tick();
        return priority_ready & 1;
    }
};

} // namespace

TEST_F(Scheduler, ProtocolCallbackReturningZeroRunsOnEveryTick)
{
    // The first call comes on the third tick; from then on a delay of 0 means one call per tick,
    // so four more ticks make 5.
    next_delay = 0;
    CLOCK_StartTimer(3, protocol_cb);
    HEADLESS_Tick(2);
    EXPECT_EQ(calls, 0);
    HEADLESS_Tick(1);
    EXPECT_EQ(calls, 1);
    HEADLESS_Tick(4);
    EXPECT_EQ(calls, 5);
}

TEST_F(Scheduler, ProtocolDelayCountsFromTheOldDeadline)
{
    // The first call is at +10 ms and the next is due at +1010. 999 ticks reach +1009, one short
    // of it.
    next_delay = 1000;
    CLOCK_StartTimer(10, protocol_cb);
    HEADLESS_Tick(10);
    ASSERT_EQ(calls, 1);
    HEADLESS_Tick(999);
    EXPECT_EQ(calls, 1);
    HEADLESS_Tick(1);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(called_at[1] - called_at[0], 1000u);
}

TEST_F(Scheduler, StoppedTimerDoesNotRun)
{
    next_delay = 1;
    CLOCK_StartTimer(1, protocol_cb);
    CLOCK_StopTimer();
    HEADLESS_Tick(20);
    EXPECT_EQ(calls, 0);
}

TEST_F(Scheduler, MixerEveryFiveAndLowPriorityEveryHundredMs)
{
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    int mixer_runs = 0, low_ticks = 0;
    for (int ms = 1; ms <= 300; ms++) {
        // Cleared before each tick, so a set bit belongs to this millisecond: bit 0 is the mixer,
        // bit 1 the low priority. Over 300 ms that makes 300 / 5 = 60 and 300 / 100 = 3.
        priority_ready = 0;
        HEADLESS_Tick();
        if (priority_ready & 1)
            mixer_runs++;
        if (priority_ready & 2) {
            low_ticks++;
            EXPECT_EQ(ms % 100, 0) << ms;
        }
    }
    EXPECT_EQ(mixer_runs, 60);
    EXPECT_EQ(low_ticks, 3);
}

TEST_F(Scheduler, MixerCatchesUpOncePerTickAfterAStall)
{
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    HEADLESS_Tick(5);
    HEADLESS_SetClock(CLOCK_getms() + 50);
    /* The deadline lags 50 ms and gains 4 ms on the clock with every tick. */
    int consecutive = 0;
    while (mixer_ran())
        consecutive++;
    // Counted from the start, the n-th tick after the stall has the clock at 55 + n and the
    // deadline at 5 + 5n. Tick 12 still runs (67 against 65); tick 13 does not (68 against 70).
    EXPECT_EQ(consecutive, 12);
    /* Then the normal rhythm again: once in every five ticks. */
    int runs = 0;
    for (int i = 0; i < 20; i++)
        runs += mixer_ran();
    EXPECT_EQ(runs, 4);
}

TEST_F(Scheduler, DeadlinesSurviveTheClockWrap)
{
    // 16 ms before the 32-bit clock returns to zero. The protocol deadlines at +20 and later lie
    // beyond the wrap, where a plain "now >= deadline" would go wrong. In 40 ticks the mixer is
    // due 8 times and the protocol 4.
    start_at(0xFFFFFFF0u);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    next_delay = 10;
    CLOCK_StartTimer(10, protocol_cb);
    int mixer_runs = 0;
    for (int i = 0; i < 40; i++)
        mixer_runs += mixer_ran();
    EXPECT_EQ(mixer_runs, 8);
    EXPECT_EQ(calls, 4);
}

TEST_F(Scheduler, TickReportsItsContext)
{
    // Static, so the lambda can use it without a capture and still convert to a plain function
    // pointer. The -1 would remain if the callback never ran.
    static int seen_in_tick;
    seen_in_tick = -1;
    next_delay = 0;
    CLOCK_StartTimer(1, [](void) -> u16 {
        seen_in_tick = CLOCK_InTick();
        return 100;
    });
    EXPECT_EQ(CLOCK_InTick(), 0);
    HEADLESS_Tick();
    EXPECT_EQ(seen_in_tick, 1);
    EXPECT_EQ(CLOCK_InTick(), 0);
}
