/* The channel monitor: both views' rows of bars, values following the
   channels and inputs, only changed bars redrawn, RIGHT and LEFT switching
   the view, the view kept across visits, the EXIT target; two pictures. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "golden.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/common/_dialogs.h"
#include "page_fixture.h"
#include "screen_model.h"

namespace {

/* A plane of 7 channels with no mixers (tests set Channels themselves or
   add mixers); the menu and the transmitter configuration are stand-ins
   that record their openings, so the monitor's EXIT is seen on its own. */
class ChanMon : public PageTest {
protected:
    // Puts the transmitter mode and a cleared model in place before the mixer starts, and swaps
    // the page table last, so that each test opens the monitor on a known state.
    void SetUp() override
    {
        PageTest::SetUp();
        HEADLESS_HandsetAtRest();
        /* stick mode 1: each stick input reads the Gui field of its name */
        Transmitter.mode = MODE_1;
        clear_model(1);
        Model.type = MODELTYPE_PLANE;
        Model.protocol = PROTOCOL_VODU;
        Model.num_channels = 7;
        MIXER_Init();
        PAGE_ChantestResetView();
        // The returned table is copied whole, so every page keeps its own entry, the monitor
        // included, except the two replaced below.
        const page *own = PAGE_SetTable(nullptr);
        std::copy(own, own + PAGEID_LAST, table_.begin());
        table_[PAGEID_MENU] = {stand_in_menu, nullptr, nullptr, PAGE_NAMES[PAGEID_MENU]};
        table_[PAGEID_TXCFG] = {stand_in_txcfg, nullptr, nullptr, PAGE_NAMES[PAGEID_TXCFG]};
        PAGE_SetTable(table_.data());
        // -1 means that no page was opened. Both records are static and would otherwise carry over
        // from the test before.
        opened = -1;
        opened_arg = 0;
    }
    void TearDown() override
    {
        release_all();
        /* the monitor's own key handler leaves with the test */
        PAGE_ChantestExit();
        // A test may end in the input view, and that choice outlives the page, so it is put back
        // here for whatever runs next.
        PAGE_ChantestResetView();
        MIXER_Init();
        PageTest::TearDown();
    }

    static void stand_in_menu(int arg) { record(PAGEID_MENU, arg); }
    static void stand_in_txcfg(int arg) { record(PAGEID_TXCFG, arg); }
    // Clears the action callback, then notes which page was asked for and with what argument. It
    // draws nothing, which lets a test expect an empty screen after EXIT.
    static void record(int id, int arg)
    {
        PAGE_SetActionCB(nullptr);
        opened = id;
        opened_arg = arg;
    }

    // Gives the live list, not a copy: shown_bars compares against its address to tell the list's
    // rows from other objects.
    static guiScrollable &list() { return gui_objs.u.chantest.scrollable; }

    /* One shown bar as the screen holds it. */
    struct Bar {
        std::string name;
        std::string value;
        guiBox name_box, value_box, bar_box;
        // What the graph's callback returns at the moment of reading, which may be newer than what
        // is drawn.
        s32 bar_value;
        bool dirty;  /* its value or bar waits to be drawn */
    };
    /* The shown bars, keyed by bar number (0 = channel 1 or input 1),
       read from the list's rows in creation order: name, value, bar. */
    static std::vector<std::pair<int, Bar>> shown_bars()
    {
        std::vector<std::pair<int, Bar>> bars;
        std::vector<ScreenObject> row;
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.scrollable == &list() && o.row >= 0)
                row.push_back(o);
        // Three objects make one bar, so 12 objects give four bars. The bound i + 2 skips an
        // incomplete last group instead of reading past the end.
        for (size_t i = 0; i + 2 < row.size(); i += 3) {
            const ScreenObject &n = row[i], &v = row[i + 1], &b = row[i + 2];
            EXPECT_EQ(n.type, Label);
            EXPECT_EQ(v.type, Label);
            EXPECT_EQ(b.type, BarGraph);
            const auto *graph = reinterpret_cast<const guiBarGraph *>(b.obj);
            // A name at x 0 is the left bar of its row, any other x the right one. Row 2 at x 63
            // gives 2 * 2 + 1 = 5, which is channel 6.
            const int k = n.row * 2 + (n.box.x ? 1 : 0);
            bars.push_back({k, Bar{n.text, v.text, n.box, v.box, b.box, graph->CallBack(graph->cb_data),
                                   v.dirty || b.dirty}});
        }
        return bars;
    }
    /* Every bar of the list, scrolling it down with DOWN from the top. */
    std::vector<std::pair<int, Bar>> all_bars()
    {
        std::vector<std::pair<int, Bar>> all;
        // Twelve readings are enough for the longest list used here: 10 rows with 3 visible need 7
        // steps down. Presses beyond the end bring only bars already collected, which the search
        // below leaves out.
        for (int step = 0; step < 12; step++) {
            for (auto &b : shown_bars())
                if (std::none_of(all.begin(), all.end(), [&](const auto &a) { return a.first == b.first; }))
                    all.push_back(b);
            press(BUT_DOWN);
        }
        std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        // The list is not scrolled back, so a caller that needs the top must open the page again.
        return all;
    }
    // Finds a visible label by its exact top left corner. The fallback text makes a comparison
    // fail with something readable when no label is there.
    static std::string text_at(int x, int y)
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.box.x == x && o.box.y == y && !o.hidden && o.type == Label)
                return o.text;
        return "<none>";
    }
    static std::string title() { return text_at(0, 0); }
    // The marker points to the key that leads to the other view: "->" in the channel view, "<-" in
    // the input view.
    static std::string marker() { return text_at(118, 0); }
    // Inputs count from 1 while bars count from 0, so bar k is asked for as k + 1. The result is
    // copied into a string before the local buffer goes away.
    static std::string source_name(int input)
    {
        char name[40];
        return INPUT_SourceName(name, sizeof name, static_cast<u8>(input));
    }

    std::array<page, PAGEID_LAST> table_{};
    static inline int opened;
    static inline int opened_arg;
};

TEST_F(ChanMon, ChannelViewShowsTwoBarsARowForEveryChannel)
{
    struct Case {
        u8 channels;
        int rows;
        bool scrollbar;
    };
    // Rows are the channels halved and rounded up, so 7 channels make 4 rows with the last one
    // half filled. Four rows do without a scrollbar, six need it.
    const Case cases[] = {{7, 4, false}, {8, 4, false}, {1, 1, false}, {12, 6, true}};
    for (const Case &c : cases) {
        Model.num_channels = c.channels;
        open_page(PAGEID_CHANMON);
        SCOPED_TRACE(std::to_string(c.channels) + " channels\n" + SCREEN_Describe());
        EXPECT_EQ(title(), "Channel output");
        EXPECT_EQ(marker(), "->");
        EXPECT_EQ(list().item_count, c.rows);
        EXPECT_EQ(GUI_IsHidden(&list().scrollbar.header), !c.scrollbar);
        EXPECT_EQ(SCREEN_Selected() ? SCREEN_Selected()->obj : nullptr, &list().header)
            << "no row is selectable: the list itself takes UP and DOWN";
        const auto bars = all_bars();
        ASSERT_EQ(bars.size(), c.channels);
        for (const auto &[k, b] : bars) {
            const int x = k % 2 ? 63 : 0;
            EXPECT_EQ(b.name, std::to_string(k + 1));
            EXPECT_EQ(b.value, "0");
            EXPECT_EQ(b.name_box.x, x) << "bar " << k;
            EXPECT_EQ(b.name_box.height, 7);
            EXPECT_EQ(b.value_box.x, x + 37);
            EXPECT_EQ(b.value_box.width, 23);
            EXPECT_EQ(b.value_box.y, b.name_box.y);
            EXPECT_EQ(b.bar_box.x, x);
            // The bar starts right under the 7-pixel text line. With its own 4 pixels that makes
            // 11, one less than the 12-pixel row step.
            EXPECT_EQ(b.bar_box.y, b.name_box.y + 7);
            EXPECT_EQ(b.bar_box.width, 59);
            EXPECT_EQ(b.bar_box.height, 4);
        }
        /* the rows sit 12 pixels apart from the list's top */
        open_page(PAGEID_CHANMON);
        // The reopened list stands at its top, so bar k lies in row k / 2: bar 5 is expected at 13
        // + 12 * 2 = 37.
        for (const auto &[k, b] : shown_bars())
            EXPECT_EQ(b.name_box.y, 13 + 12 * (k / 2)) << "bar " << k;
    }
}

TEST_F(ChanMon, InputViewShowsTheTwentyInputsByName)
{
    open_page(PAGEID_CHANMON);
    press(BUT_RIGHT);
    SCOPED_TRACE(SCREEN_Describe());
    EXPECT_EQ(title(), "Stick input");
    EXPECT_EQ(marker(), "<-");
    EXPECT_EQ(list().item_count, 10);
    // Two whole rows take 34 of the 47 pixels; the third fits only in part but still counts as
    // visible.
    EXPECT_EQ(GUI_ScrollableVisibleRows(&list()), 3) << "17-pixel rows in a 47-pixel list";
    for (const auto &[k, b] : shown_bars())
        EXPECT_EQ(b.name_box.y, 13 + 17 * (k / 2)) << "bar " << k;
    const auto bars = all_bars();
    ASSERT_EQ(bars.size(), 20u);
    for (const auto &[k, b] : bars) {
        EXPECT_EQ(b.name, source_name(k + 1)) << "bar " << k;
        EXPECT_EQ(b.name_box.height, 12);
        EXPECT_EQ(b.value_box.x, b.name_box.x + 37);
        EXPECT_EQ(b.value_box.height, 12);
        EXPECT_EQ(b.bar_box.y, b.name_box.y + 12);
        EXPECT_EQ(b.bar_box.width, 59);
    }
}

TEST_F(ChanMon, ChannelValuesAreWholePercentTruncatedTowardZero)
{
    struct Case {
        s16 channel;
        const char *text;
        s32 bar;
    };
    // Channels hold hundredths of a percent, and integer division drops the remainder on both
    // sides of zero: 9999 gives 99, -199 gives -1 and not -2, and -50 gives a plain 0 without a
    // minus sign.
    const Case cases[] = {
        {12550, "125", 125}, {-50, "0", 0},         {-12550, "-125", -125}, {9999, "99", 99},
        {-10000, "-100", -100}, {150, "1", 1},     {-199, "-1", -1},
    };
    open_page(PAGEID_CHANMON);
    for (const Case &c : cases) {
        // All channels are cleared in each round, so any bar but the fifth that shows something
        // other than 0 took its value from the wrong channel.
        for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++)
            Channels[ch] = 0;
        Channels[4] = c.channel;  /* channel 5: row 2, left */
        page_event();
        for (const auto &[k, b] : shown_bars()) {
            EXPECT_EQ(b.value, k == 4 ? c.text : "0") << c.channel << ", bar " << k;
            EXPECT_EQ(b.bar_value, k == 4 ? c.bar : 0) << c.channel << ", bar " << k;
        }
    }
}

TEST_F(ChanMon, BarsFollowTheMixerAndTheInputs)
{
    /* channel 1 follows the aileron, channel 2 the throttle at half rate,
       channel 7 the gear switch */
    struct Mixer m[3] = {};
    const u8 srcs[3] = {INP_AILERON, INP_THROTTLE, INP_GEAR1};
    const u8 dests[3] = {0, 1, 6};
    const s8 scalars[3] = {100, 50, 100};
    for (int i = 0; i < 3; i++) {
        m[i].src = srcs[i];
        m[i].dest = dests[i];
        m[i].scalar = scalars[i];
        Model.templates[dests[i]] = MIXERTEMPLATE_SIMPLE;
        ASSERT_EQ(MIXER_SetMixers(&m[i], 1), 1);
    }
    struct Case {
        int aileron, throttle, gear;
        const char *ch1, *ch2, *ch7;
    };
    // A stick field runs from 0 to 10 with 5 as its centre, 20 percent a step: aileron 3 gives (3
    // - 5) * 20 = -40. The throttle is halved by its scalar, so 9 gives 80 and then 40, and 0
    // gives -100 and then -50. The gear source reads 100 in position 1 and -100 in position 0.
    const Case cases[] = {
        {5, 5, 0, "0", "0", "-100"},
        {10, 0, 1, "100", "-50", "100"},
        {3, 9, 0, "-40", "40", "-100"},
    };
    open_page(PAGEID_CHANMON);
    for (const Case &c : cases) {
        Gui.aileron = c.aileron;
        Gui.throttle = c.throttle;
        Gui.gear = c.gear;
        // The mixer must run before the page event, or the page would take the channels of the
        // previous case.
        MIXER_CalcChannels();
        page_event();
        std::vector<std::string> values(7);
        for (const auto &[k, b] : all_bars())
            values[k] = b.value;
        EXPECT_EQ(values[0], c.ch1);
        EXPECT_EQ(values[1], c.ch2);
        EXPECT_EQ(values[6], c.ch7);
        // all_bars has pressed DOWN twelve times, so the next case starts from a freshly opened
        // page.
        open_page(PAGEID_CHANMON);
        page_event();
    }

    /* the input view shows the raw inputs: sticks and switch positions */
    Gui.aileron = 10;
    Gui.rudder = 2;
    Gui.gear = 1;
    Gui.fmod = 2;
    MIXER_CalcChannels();
    press(BUT_RIGHT);
    // A view just switched to starts with cleared values; this event fills them in.
    page_event();
    // One entry more than there are inputs, so that the INP_ numbers from 1 to 20 index it
    // directly. Entry 0 stays empty.
    std::vector<std::string> values(21);
    for (const auto &[k, b] : all_bars()) {
        values[k + 1] = b.value;
        EXPECT_EQ(b.bar_value, MIXER_GetInputs()[k + 1] / 100) << source_name(k + 1);
    }
    EXPECT_EQ(values[INP_AILERON], "100");
    EXPECT_EQ(values[INP_RUDDER], "-60");
    // Each switch position is an input of its own: 100 for the position the switch stands in, -100
    // for the others. With gear at 1, GEAR1 reads 100 and GEAR0 -100.
    EXPECT_EQ(values[INP_GEAR0], "-100");
    EXPECT_EQ(values[INP_GEAR1], "100");
    EXPECT_EQ(values[INP_FMOD0], "-100");
    EXPECT_EQ(values[INP_FMOD2], "100");
    EXPECT_EQ(values[INP_RUD_DR0], "100");
}

TEST_F(ChanMon, OnlyChangedShownBarsAreRedrawn)
{
    // Twelve channels make six rows, more than fit, so that some bars are out of view.
    Model.num_channels = 12;
    for (int ch = 0; ch < NUM_OUT_CHANNELS; ch++)
        Channels[ch] = static_cast<s16>(1000 * ch);
    open_page(PAGEID_CHANMON);
    page_event();
    struct Case {
        const char *what;
        int channel;
        s16 value;
        std::vector<int> redrawn;
    };
    // The cases build on each other, so their order matters. Channel 4 starts at 3000 and moves to
    // 4200, shown as 42; the following 4299 is still 42 after truncation, so nothing may be
    // redrawn.
    const Case cases[] = {
        {"nothing changed", 0, 0, {}},
        {"channel 4 moved", 3, 4200, {3}},
        {"a change below one percent", 3, 4299, {}},
        {"channel 2 moved", 1, -3000, {1}},
        {"channel 11 is not shown", 10, 500, {}},
    };
    for (const Case &c : cases) {
        Channels[c.channel] = c.value;
        // No screen refresh may come between the event and the reading, as it would clear the
        // dirty marks. The refresh at the end of the round clears them for the next case.
        PAGE_Event();
        std::vector<int> dirty;
        for (const auto &[k, b] : shown_bars())
            if (b.dirty)
                dirty.push_back(k);
        EXPECT_EQ(dirty, c.redrawn) << c.what;
        for (const ScreenObject &o : SCREEN_Walk()) {
            // Everything outside the list's rows, such as the title, must stay untouched when a
            // value changes.
            if (!o.scrollable || o.row < 0) {
                EXPECT_FALSE(o.dirty) << c.what << ": " << SCREEN_TypeName(o.type);
            }
        }
        GUI_RefreshScreen();
    }
    /* the hidden channel's value was taken: scrolled into view it shows */
    for (int i = 0; i < 3; i++)
        press(BUT_DOWN);
    // Bar 10 is channel 11 in row 5, the last of six. If scrolling did not bring it into view, the
    // string stays empty and the check below fails.
    std::string ch11;
    for (const auto &[k, b] : shown_bars())
        if (k == 10)
            ch11 = b.value;
    EXPECT_EQ(ch11, "5") << SCREEN_Describe();
}

TEST_F(ChanMon, RightAndLeftSwitchTheViewOnce)
{
    struct Step {
        int key;
        bool held;
        const char *title;
        int items;
    };
    // Each step starts in the view the step before it left, so a repeated key meets its own view
    // and must change nothing.
    const Step steps[] = {
        {BUT_LEFT, false, "Channel output", 4},  /* already the channel view */
        {BUT_RIGHT, false, "Stick input", 10},
        {BUT_RIGHT, false, "Stick input", 10},
        {BUT_LEFT, true, "Channel output", 4},   /* a held key acts once */
        {BUT_RIGHT, true, "Stick input", 10},
        {BUT_LEFT, false, "Channel output", 4},
    };
    open_page(PAGEID_CHANMON);
    for (const Step &s : steps) {
        s.held ? long_press(s.key) : press(s.key);
        EXPECT_EQ(title(), s.title) << "after key " << s.key;
        EXPECT_EQ(list().item_count, s.items) << "after key " << s.key;
        EXPECT_EQ(opened, -1) << "no other page";
    }
    /* a key that does nothing leaves the list where it was */
    press(BUT_RIGHT);
    // The steps ended in the channel view, so the RIGHT above switched to the inputs. DOWN now
    // gives the list a position that the next, idle RIGHT could lose.
    press(BUT_DOWN);
    ASSERT_EQ(GUI_ScrollableCurrentRow(&list()), 1) << "DOWN scrolls the list";
    press(BUT_RIGHT);
    EXPECT_EQ(GUI_ScrollableCurrentRow(&list()), 1);
    /* a new view starts from its top with its values cleared */
    Channels[0] = 5000;
    // This event runs while the input view is open, so the channel view opened next must still
    // read 0 until it gets an event of its own, and 50 after that.
    page_event();
    press(BUT_LEFT);
    EXPECT_EQ(GUI_ScrollableCurrentRow(&list()), 0);
    EXPECT_EQ(shown_bars().at(0).second.value, "0");
    page_event();
    EXPECT_EQ(shown_bars().at(0).second.value, "50");
}

TEST_F(ChanMon, ExitGoesToTheTransmitterConfigurationOnlyWhenAskedTo)
{
    struct Case {
        int arg;
        s32 left_in_memory;  /* what shared page memory held before */
        int target;
    };
    // Only the argument 2 leads to the transmitter configuration. The cases that leave a 2 in page
    // memory show that the target follows the argument of this visit and not an old value.
    const Case cases[] = {
        {2, 0, PAGEID_TXCFG},
        {-1, 2, PAGEID_MENU},  /* not given: nothing taken from page memory */
        {0, 2, PAGEID_MENU},
        {1, 0, PAGEID_MENU},
        {3, 2, PAGEID_MENU},
    };
    for (const Case &c : cases) {
        memset(&pagemem, 0, sizeof pagemem);
        pagemem.u.chantest_page.return_val = c.left_in_memory;
        opened = -1;
        open_page(PAGEID_CHANMON, c.arg);
        press(BUT_EXIT);
        EXPECT_EQ(opened, c.target) << "opened with " << c.arg;
        EXPECT_EQ(opened_arg, -1) << "opened with " << c.arg;
        /* the monitor's keys went with it */
        opened = -1;
        // With the monitor's handler still in place, this second EXIT would record a page again.
        press(BUT_EXIT);
        press(BUT_RIGHT);
        EXPECT_EQ(opened, -1) << "opened with " << c.arg;
        EXPECT_TRUE(GUI_IsEmpty()) << SCREEN_Describe();
    }
}

TEST_F(ChanMon, UnderADialogTheKeysAreTheDialogs)
{
    open_page(PAGEID_CHANMON);
    PAGE_ShowLowBattDialog();
    GUI_RefreshScreen();
    ASSERT_NE(GUI_IsModal(), nullptr);
    press(BUT_RIGHT);
    EXPECT_EQ(title(), "Channel output") << "the view stays under the dialog";
    EXPECT_NE(GUI_IsModal(), nullptr) << "the dialog stays open";
    press(BUT_ENTER);
    ASSERT_EQ(GUI_IsModal(), nullptr) << "ENTER closed the dialog";
    EXPECT_EQ(opened, -1);
    // The same key that did nothing under the dialog must switch the view again once the dialog is
    // closed.
    press(BUT_RIGHT);
    EXPECT_EQ(title(), "Stick input");
}

TEST_F(ChanMon, TheViewIsKeptAcrossVisits)
{
    open_page(PAGEID_CHANMON);
    press(BUT_RIGHT);
    press(BUT_EXIT);
    ASSERT_EQ(opened, PAGEID_MENU);
    /* another page used the shared page memory in between */
    memset(&pagemem, 0xff, sizeof pagemem);
    open_page(PAGEID_CHANMON);
    EXPECT_EQ(title(), "Stick input");
    EXPECT_EQ(list().item_count, 10);
    press(BUT_LEFT);
    press(BUT_EXIT);
    // Page memory is filled with bytes other than zero before the channel view is expected, so
    // that result cannot come from memory that happens to be cleared.
    memset(&pagemem, 0x01, sizeof pagemem);
    open_page(PAGEID_CHANMON);
    EXPECT_EQ(title(), "Channel output");
    EXPECT_EQ(list().item_count, 4);
    /* as at start-up after the reset */
    press(BUT_RIGHT);
    // The reset comes while the input view is open, and is checked on the next opening.
    PAGE_ChantestResetView();
    open_page(PAGEID_CHANMON);
    EXPECT_EQ(title(), "Channel output");
}

TEST_F(ChanMon, PictureOfTheChannelView)
{
    // Covers both signs, zero, a value past 100 percent and two that truncate: -2550 shows as -25
    // and 99 as 0.
    const s16 values[7] = {10000, -10000, 0, 5000, -2550, 12550, 99};
    for (int ch = 0; ch < 7; ch++)
        Channels[ch] = values[ch];
    open_page(PAGEID_CHANMON);
    page_event();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/chanmon_channels.txt"));
}

TEST_F(ChanMon, PictureOfTheInputView)
{
    Gui.aileron = 10;
    Gui.elevator = 3;
    Gui.throttle = 0;
    Gui.rudder = 7;
    // The inputs must be computed before the page event takes them. Aileron 10 reads 100, throttle
    // 0 reads -100 and rudder 7 reads 40.
    MIXER_CalcChannels();
    open_page(PAGEID_CHANMON);
    press(BUT_RIGHT);
    page_event();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/chanmon_inputs.txt"));
}

} // namespace
