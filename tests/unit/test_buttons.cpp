/* Button events: press, long press and release from the held mask, and the
   order in which the registered handlers are offered each event. */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "buttons.h"
#include "button_scan.h"
#include "headless.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr u32 ENTER = BUTTON_MASK(BUT_ENTER);
constexpr u32 LEFT = BUTTON_MASK(BUT_LEFT);
constexpr u32 EXIT = BUTTON_MASK(BUT_EXIT);
constexpr u32 RIGHT = BUTTON_MASK(BUT_RIGHT);
// The mask has to cover ENTER, LEFT, RIGHT and EXIT, which the tests press, and leave out
// BUT_TRIM_LV_NEG, which one test uses as a button without a listener.
constexpr u32 NAV_KEYS = 0x3F000;
constexpr u8 ALL_EVENTS = BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS;
constexpr u8 PRIORITY_ALL = BUTTON_PRIORITY | ALL_EVENTS;

// One delivery as a handler saw it: who was offered it, with which buttons and flags, at which
// time of the test clock. The defaulted comparison lets whole histories be checked at once.
struct Event {
    int who;
    u32 buttons;
    u8 flags;
    u32 at;
    bool operator==(const Event &) const = default;
};

// Lets a failed comparison print readable events. The flags go through int because a u8 would
// print as a character, and the stream is set back to decimal after the mask.
std::ostream &operator<<(std::ostream &os, const Event &e)
{
    return os << "{who " << e.who << ", buttons 0x" << std::hex << e.buttons << std::dec << ", flags "
              << int(e.flags) << ", at " << e.at << "}";
}

class Buttons : public ::testing::Test {
protected:
    /* One registration: its answer, and what it unregisters while it
       handles an event. */
    struct Handler {
        Buttons *test = nullptr;
        int who = 0;
        u8 result = 0;
        // Another registration to remove while this one is still handling the event, or null for
        // none.
        Handler *drops = nullptr;
        bool drops_itself = false;
        bool interrupts = false;  /* interrupts the long press as a page change does */
        buttonAction_t action = {};
    };

    // The shared callback: data leads back to the Handler that registered it. The event is noted
    // before anything is unregistered, so the record holds even when the handler drops itself. A
    // result of 1 takes the event, 0 lets the walk go on to the next handler.
    static u8 record(u32 buttons, u8 flags, void *data)
    {
        Handler &h = *static_cast<Handler *>(data);
        h.test->events.push_back({h.who, buttons, flags, h.test->now});
        if (h.drops)
            BUTTON_UnregisterCallback(&h.drops->action);
        if (h.drops_itself)
            BUTTON_UnregisterCallback(&h.action);
        if (h.interrupts)
            BUTTON_InterruptLongPress();
        return h.result;
    }

    void SetUp() override
    {
        now = 1000;
        release_all();
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        // The handlers go first, so the release scanned next reaches none of them. They are
        // members of the fixture and must be off the chain before it is destroyed.
        remove_all();
        release_all();
    }

    void remove_all()
    {
        for (Handler &h : handlers) {
            // Runs for all four slots, including unused ones and those a test already dropped. It
            // has to come before the slot is cleared, since clearing overwrites the registered
            // action.
            BUTTON_UnregisterCallback(&h.action);
            h = {};
        }
        count = 0;
    }

    void release_all()
    {
        Gui.buttons = 0;
        scan();
        events.clear();
    }

    // At most four registrations fit between two calls of remove_all. The slots are a fixed array,
    // so the action and data pointers given to the button code stay valid as more are added.
    Handler &add(int who, u32 mask, u8 flags, u8 result = 1)
    {
        Handler &h = handlers[count++];
        h.test = this;
        h.who = who;
        h.result = result;
        BUTTON_RegisterCallback(&h.action, mask, flags, record, &h);
        return h;
    }

    std::vector<int> offered() const
    {
        std::vector<int> who;
        for (const Event &e : events)
            who.push_back(e.who);
        return who;
    }

    void scan() { HEADLESS_ScanAt(now); }

    /* Scans every 5 ms, as the main loop does, for ms milliseconds. */
    void hold(u32 ms) { HEADLESS_ScanFor(now, ms); }

    // Adds to the held mask, so buttons already down stay down. The one scan comes 5 ms later: a
    // press made at 1000 is recorded at 1005.
    void down(u32 mask)
    {
        Gui.buttons |= mask;
        hold(5);
    }

    void up(u32 mask)
    {
        Gui.buttons &= ~mask;
        hold(5);
    }

    u32 now = 0;
    std::vector<Event> events;
    Handler handlers[4];
    int count = 0;
};

TEST_F(Buttons, HoldingEnterGivesPressLongPressesEvery100msAndRelease)
{
    add(1, NAV_KEYS, PRIORITY_ALL);
    // From the second start the press is at 0xFFFFFF05 and the clock wraps 251 ms later, before
    // the first long press, which is due at 254.
    for (u32 start : {1000u, 0xFFFFFF00u}) {   /* also across the wrap of the clock */
        SCOPED_TRACE(start);
        now = start;
        scan();
        EMU_KeyDown("\r", 13, 0);
        hold(5);
        const u32 t0 = now;
        hold(1000);
        EMU_KeyUp("\r", 13, 0);
        hold(5);
        std::vector<Event> expected = {{1, ENTER, BUTTON_PRESS, t0}};
        // Gives five long presses, 505 to 905 ms after the press. At 1005 the button is already
        // up, so that scan yields the release instead.
        for (u32 at = t0 + 505; at != t0 + 1005; at += 100)
            expected.push_back({1, ENTER, BUTTON_LONGPRESS, at});
        expected.push_back({1, ENTER, BUTTON_RELEASE | BUTTON_HAD_LONGPRESS, t0 + 1005});
        EXPECT_EQ(events, expected);
        events.clear();
    }
}

TEST_F(Buttons, ShortTapGivesPressAndPlainRelease)
{
    add(1, NAV_KEYS, PRIORITY_ALL);
    down(ENTER);
    // The release is scanned exactly 500 ms after the press, the last 5 ms step before a long
    // press would come at 505.
    hold(495);
    up(ENTER);
    const std::vector<Event> expected = {{1, ENTER, BUTTON_PRESS, 1005}, {1, ENTER, BUTTON_RELEASE, 1505}};
    EXPECT_EQ(events, expected);
}

TEST_F(Buttons, InterruptedLongPressStaysQuietUntilTheRelease)
{
    add(1, NAV_KEYS, PRIORITY_ALL);
    down(ENTER);
    hold(200);
    BUTTON_InterruptLongPress();
    hold(1000);
    up(ENTER);
    const std::vector<Event> expected = {{1, ENTER, BUTTON_PRESS, 1005}, {1, ENTER, BUTTON_RELEASE, 2210}};
    EXPECT_EQ(events, expected);
}

TEST_F(Buttons, LongPressInterruptedByThePressItselfNeverComes)
{
    /* EXIT opens another page on its press; held on, it must not act there */
    add(1, NAV_KEYS, PRIORITY_ALL).interrupts = true;
    down(EXIT);
    hold(1000);
    up(EXIT);
    const std::vector<Event> expected = {{1, EXIT, BUTTON_PRESS, 1005}, {1, EXIT, BUTTON_RELEASE, 2010}};
    EXPECT_EQ(events, expected);
}

TEST_F(Buttons, NoLongPressForAButtonThatIsNoLongerHeld)
{
    add(1, NAV_KEYS, PRIORITY_ALL);
    down(LEFT);
    hold(600);                 /* LEFT is long-pressing */
    down(RIGHT);               /* not an event of its own */
    up(LEFT);
    events.clear();
    hold(1000);                /* only RIGHT is held */
    EXPECT_EQ(events, std::vector<Event>{});
    // RIGHT's release is delivered although its press was not, and without BUTTON_HAD_LONGPRESS,
    // as the long press was LEFT's.
    up(RIGHT);
    EXPECT_EQ(events, (std::vector<Event>{{1, RIGHT, BUTTON_RELEASE, now}}));
}

TEST_F(Buttons, LongPressGoesOnForTheButtonsOfTheLastPressStillHeld)
{
    add(1, NAV_KEYS, PRIORITY_ALL);
    down(LEFT);
    hold(100);
    down(RIGHT);               /* dispatched: RIGHT is now the pressed button */
    const u32 right_at = now;
    up(LEFT);
    events.clear();
    hold(600);
    ASSERT_FALSE(events.empty());
    // The time counts from RIGHT's press: 1110 + 505 = 1615, not 1510 as LEFT's press would give.
    // Only the first event is compared because a repeat follows at 1715.
    EXPECT_EQ(events[0], (Event{1, RIGHT, BUTTON_LONGPRESS, right_at + 505}));
}

TEST_F(Buttons, PrioritiesNewestFirstThenOthersInRegistrationOrder)
{
    add(1, ENTER, ALL_EVENTS, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    // It overlaps handler 1 on ENTER presses and draws the warning, yet is still registered, as
    // the offers below show. The priority handlers overlap too, without a warning.
    add(2, NAV_KEYS, BUTTON_PRESS, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "WARNING: Button 0003f000 with flags 1 is already assigned\n");
    add(3, NAV_KEYS, PRIORITY_ALL, 0);
    add(4, NAV_KEYS, PRIORITY_ALL, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    down(ENTER);
    EXPECT_EQ(offered(), (std::vector<int>{4, 3, 1, 2}));
    events.clear();
    down(BUTTON_MASK(BUT_TRIM_LV_NEG));   /* a button nobody listens to */
    EXPECT_EQ(offered(), std::vector<int>{});
}

TEST_F(Buttons, ReleaseGoesOnlyToTheHandlerThatTookThePress)
{
    struct Case {
        // The chain runs 3, 2, 1: handler 3 declines, 2 takes the press and 1 is not offered it.
        // Handlers 1 and 3 both asked for releases, so an empty list shows the release does not
        // fall back to them.
        u8 taker_flags;
        std::vector<int> release_to;
    } cases[] = {
        {PRIORITY_ALL, {2}},
        {BUTTON_PRIORITY | BUTTON_PRESS, {}},   /* it did not ask for releases */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.taker_flags));
        add(1, NAV_KEYS, PRIORITY_ALL, 0);
        add(2, NAV_KEYS, c.taker_flags, 1);
        add(3, NAV_KEYS, PRIORITY_ALL, 0);
        down(ENTER);
        EXPECT_EQ(offered(), (std::vector<int>{3, 2}));
        events.clear();
        up(ENTER);
        EXPECT_EQ(offered(), c.release_to);
        remove_all();
        events.clear();
    }
}

TEST_F(Buttons, RegisteringAgainMovesTheEntryAndTakesTheNewSettings)
{
    Handler &first = add(1, ENTER, PRIORITY_ALL, 0);
    add(2, ENTER, PRIORITY_ALL, 0);
    // Handler 2 was at the head before this. The same action comes back ahead of it and is offered
    // once, so the old entry is moved and not doubled.
    BUTTON_RegisterCallback(&first.action, LEFT | ENTER, BUTTON_PRIORITY | BUTTON_PRESS, record, &first);
    down(ENTER);
    EXPECT_EQ(offered(), (std::vector<int>{1, 2}));
    EXPECT_EQ(first.action.button, LEFT | ENTER);
    EXPECT_EQ(first.action.flags, BUTTON_PRIORITY | BUTTON_PRESS);
}

TEST_F(Buttons, HandlerUnregisteringDuringDeliveryKeepsTheWalkOnTheChain)
{
    struct Case {
        const char *name;
        bool drops_next, drops_itself;
        u8 result;
        std::vector<int> offered;
    } cases[] = {
        {"itself, declining", false, true, 0, {1, 2, 3}},
        {"itself, taking", false, true, 1, {1}},
        {"the next one", true, false, 0, {1, 3}},
        {"the next one and itself", true, true, 0, {1, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        add(3, ENTER, PRIORITY_ALL, 0);
        Handler &second = add(2, ENTER, PRIORITY_ALL, 0);
        // Dropping handler 2 from here removes the very entry the walk would visit next; handler 3
        // must still be reached.
        Handler &first = add(1, ENTER, PRIORITY_ALL, c.result);   /* newest: head of the chain */
        first.drops = c.drops_next ? &second : nullptr;
        first.drops_itself = c.drops_itself;
        down(ENTER);
        EXPECT_EQ(offered(), c.offered);
        events.clear();
        up(ENTER);
        remove_all();
        events.clear();
    }
}

} // namespace
