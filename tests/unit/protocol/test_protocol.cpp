/* The protocol manager with fake command functions: start and stop order,
   the safety hold-back, bind phases, module and amplifier rules, channel
   orders, option arrays, and the answers without a command function. */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "gui/gui.h"
#include "headless.h"
#include "mixer.h"
#include "pages/common/_dialogs.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"

namespace {

/* What the fake protocol was asked, what it answers, and its timer. */
struct Fake {
    // Tests clear this list before a step and compare the whole of it afterwards, so a surplus or
    // misplaced command fails just as a missing one does.
    std::vector<ProtoCmds> calls;
    // Indexed by command number. The array ends at PROTOCMD_TELEMETRYSTATE, so a command with a
    // higher number must not reach fake_cmds.
    uintptr_t answer[PROTOCMD_TELEMETRYSTATE + 1];
    int timer_runs;
    u32 end_bind_at;  /* clock value at which the timer callback ends binding; 0: never */
};
Fake fake;

// Returning 1 asks for the next call one tick later, so timer_runs grows by one for each tick
// while the timer runs.
u16 fake_timer(void)
{
    fake.timer_runs++;
    // Ends binding from inside the timer callback, not from the test body. Clearing end_bind_at
    // afterwards makes it happen once for each time a test sets.
    if (fake.end_bind_at && CLOCK_getms() >= fake.end_bind_at) {
        PROTOCOL_SetBindState(0);
        fake.end_bind_at = 0;
    }
    return 1;
}

// PROTOCMD_DEINIT is recorded but does not stop the timer here. A timer that falls silent after
// PROTOCOL_DeInit, or after a change to PROTOCOL_NONE, was therefore stopped by the manager.
uintptr_t fake_cmds(enum ProtoCmds cmd)
{
    fake.calls.push_back(cmd);
    if (cmd == PROTOCMD_INIT) {
        CLOCK_StopTimer();
        CLOCK_StartTimer(1, fake_timer);
    }
    return fake.answer[cmd];
}

// SetUp and TearDown both walk this list and saved_cmds takes its size from it, so a protocol
// added here is faked and put back without further changes.
constexpr Protocols FAKED[] = {PROTOCOL_VODU, PROTOCOL_DSM2, PROTOCOL_FLYSKY, PROTOCOL_PPM};

class Protocol : public GlobalsTest {
protected:
    void SetUp() override
    {
        // Comes before the fakes go in and before the record is reset, so stopping something left
        // over from an earlier test does not show up as a recorded call.
        PROTOCOL_DeInit();
        memset(&Model, 0, sizeof Model);
        // A port other than 0 marks a module as fitted; a test takes a module away by setting its
        // port to 0.
        for (mcu_pin &p : Transmitter.module_enable)
            p.port = 1;
        Transmitter.module_poweramp = 0;
        Transmitter.mode = MODE_1;
        // Value initialization empties the call list and sets each answer to 0, so a test fills in
        // just the answers it needs.
        fake = Fake{};
        // PROTOCOL_SetCmds hands back the function it replaces. TearDown needs it, because the
        // table outlives the test and ProtocolTable expects a command function in the rows from
        // PROTOCOL_VODU on.
        for (int i = 0; i < static_cast<int>(ARRAY_SIZE(FAKED)); i++)
            saved_cmds[i] = PROTOCOL_SetCmds(FAKED[i], fake_cmds);
        // The sticks start away from 0: a throttle at 5 breaks SAFE_MIN and one at 0 meets it,
        // which SafetyOfARawInputReadsTheStick makes use of.
        Gui.throttle = Gui.rudder = Gui.elevator = Gui.aileron = 5;
        MIXER_Init();
        // Drops what the set-up printed, so a test that compares the output sees its own messages
        // alone.
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        // Stops what the test left running while the fakes are still in their rows; the real
        // functions return only after that.
        PROTOCOL_DeInit();
        /* the safety and binding dialogs the manager opened */
        GUI_RemoveAllObjects();
        for (int i = 0; i < static_cast<int>(ARRAY_SIZE(FAKED)); i++)
            PROTOCOL_SetCmds(FAKED[i], saved_cmds[i]);
        PAGE_RegisterProtocolDialogs(); /* a test may have put others in place */
        memset(&Model, 0, sizeof Model);
        MIXER_Init();
        HEADLESS_TakeOutput();
    }

    void use(Protocols p)
    {
        // The protocol is loaded but not started: PROTOCMD_INIT comes later, from PROTOCOL_Init or
        // from PROTOCOL_Bind.
        Model.protocol = p;
        PROTOCOL_Load(1);
    }

    /* A fixed value of whole percent on an output or virtual channel,
       computed by one mixer pass. */
    void channel_percent(u8 ch, int percent)
    {
        Mixer &m = Model.mixers[0];
        m = Mixer{};
        m.src = 1;
        m.dest = ch;
        // With a scalar of 0 the source adds nothing and the offset alone sets the value, so the
        // stick positions have no influence on it.
        m.scalar = 0;
        m.offset = static_cast<s8>(percent);
        // SetUp zeroed the limits. At 150 in both directions, with min given as a positive amount,
        // values from -100 to 100 percent pass without being clipped.
        for (Limit &l : Model.limits) {
            l.max = l.min = 150;
            l.servoscale = 100;
        }
        MIXER_CalcChannels();
    }

    ProtoCmdFunc saved_cmds[ARRAY_SIZE(FAKED)];
};

/* Answers of the manager when there is no command function to ask. */
void expect_none_answers(void)
{
    // The fallback for both channel counts is 12, which is also the cap that PROTOCOL_NumChannels
    // puts on a protocol's own answer.
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 12);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0u);
    EXPECT_EQ(PROTOCOL_GetOptions(), nullptr);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
}

TEST_F(Protocol, WithoutACommandFunctionTheQueriesAnswerAsForNone)
{
    struct Case {
        const char *what;
        // Kept as an int so that a row can hold PROTOCOL_COUNT or 31, numbers that stand for no
        // protocol, as a damaged model might.
        int protocol;
        int missing_module;  /* -1: all modules present */
        bool no_cmds;  /* no command function in its row */
        const char *message;
    } cases[] = {
        {"none", PROTOCOL_NONE, -1, false, ""},
        {"missing module", PROTOCOL_VODU, CYRF6936, false, "Module is not defined!\n"},
        {"missing A7105", PROTOCOL_FLYSKY, A7105, false, "Module is not defined!\n"},
        {"no command function", PROTOCOL_DSM2, -1, true, ""},
        {"out of range", PROTOCOL_COUNT, -1, false, ""},
        {"damaged number", 31, -1, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier row may have taken a module away, so each row starts again with the full set.
        for (mcu_pin &p : Transmitter.module_enable)
            p.port = 1;
        if (c.missing_module >= 0)
            Transmitter.module_enable[c.missing_module].port = 0;
        // Undone at the end of the same pass, so the empty row does not affect the cases after it.
        if (c.no_cmds)
            PROTOCOL_SetCmds(static_cast<Protocols>(c.protocol), nullptr);
        fake.calls.clear();
        Model.protocol = static_cast<Protocols>(c.protocol);
        PROTOCOL_Init(0);
        EXPECT_EQ(HEADLESS_TakeOutput(), c.message);
        expect_none_answers();
        PROTOCOL_Bind();
        PROTOCOL_SetOptions();
        // Covers the start, the bind and the option change together. With its module missing, VODU
        // still has a command function in its row, yet that function must not be called.
        EXPECT_TRUE(fake.calls.empty());
        EXPECT_FALSE(PROTOCOL_WaitingForSafe());
        if (c.no_cmds)
            PROTOCOL_SetCmds(static_cast<Protocols>(c.protocol), fake_cmds);
    }
}

TEST_F(Protocol, InitStopsTheOldProtocolBeforeStartingAndDeInitStopsItsTimer)
{
    use(PROTOCOL_VODU);
    PROTOCOL_Init(0);
    /* a loaded protocol is told to let go even when it never started */
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));
    HEADLESS_Tick(3);
    EXPECT_EQ(fake.timer_runs, 3);

    fake.calls.clear();
    PROTOCOL_Init(0);
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));

    fake.calls.clear();
    PROTOCOL_DeInit();
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT}));
    // Counting restarts after the stop, so the five ticks below would show a timer that was left
    // running.
    fake.timer_runs = 0;
    HEADLESS_Tick(5);
    EXPECT_EQ(fake.timer_runs, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(Protocol, NoneStopsTheTimerAndCountsAsStarted)
{
    use(PROTOCOL_VODU);
    PROTOCOL_Init(0);
    // The number changes while VODU is still running, so this start has to end the old protocol's
    // timer even though the new choice has nothing to run.
    Model.protocol = PROTOCOL_NONE;
    PROTOCOL_Init(0);
    fake.timer_runs = 0;
    HEADLESS_Tick(5);
    EXPECT_EQ(fake.timer_runs, 0);
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
}

TEST_F(Protocol, SafetyRulesInWholePercent)
{
    struct Case {
        Protocols protocol;
        // Index into Model.safety. Entry 0 follows the protocol's throttle channel; for outputs
        // and virtual channels the rows use 21 plus the channel, so channel 4 is entry 25 and
        // channel 12 is entry 33.
        int entry;
        Safety rule;
        u8 channel;   /* 0-11 output, 12-21 virtual */
        int percent;
        bool unsafe;
    } cases[] = {
        /* entry 0 is the protocol's throttle channel */
        {PROTOCOL_VODU, 0, SAFE_MIN, 2, -98, true},
        {PROTOCOL_VODU, 0, SAFE_MIN, 2, -99, false},
        {PROTOCOL_VODU, 0, SAFE_MIN, 0, 0, false},   /* channel 1 is not VODU's throttle */
        {PROTOCOL_DSM2, 0, SAFE_MIN, 0, -98, true},
        {PROTOCOL_DSM2, 0, SAFE_MIN, 0, -100, false},
        {PROTOCOL_PPM, 0, SAFE_MIN, 2, -97, true},
        {PROTOCOL_NONE, 0, SAFE_MIN, 2, -100, false},
        {PROTOCOL_VODU, 0, SAFE_ZERO, 2, -2, true},
        {PROTOCOL_VODU, 0, SAFE_ZERO, 2, -1, false},
        {PROTOCOL_VODU, 0, SAFE_ZERO, 2, 0, false},
        {PROTOCOL_VODU, 0, SAFE_ZERO, 2, 1, false},
        {PROTOCOL_VODU, 0, SAFE_ZERO, 2, 2, true},
        {PROTOCOL_VODU, 0, SAFE_MAX, 2, 98, true},
        {PROTOCOL_VODU, 0, SAFE_MAX, 2, 99, false},
        /* entry i is source i: output channel 5, virtual channel 1, trainer input 8 */
        {PROTOCOL_VODU, 25, SAFE_MIN, 4, 0, true},
        {PROTOCOL_VODU, 25, SAFE_MIN, 4, -100, false},
        {PROTOCOL_VODU, 33, SAFE_MAX, 12, 50, true},
        {PROTOCOL_VODU, 33, SAFE_MAX, 12, 100, false},
        {PROTOCOL_VODU, 50, SAFE_ZERO, 0, 100, false},
        {PROTOCOL_VODU, 0, SAFE_COUNT, 2, 0, false},
    };
    // The rows show a tolerance of one percent: SAFE_MIN accepts -99 but not -98, SAFE_ZERO
    // accepts -1 to 1, and SAFE_MAX accepts 99 but not 98. SAFE_COUNT, which is no rule, reports
    // nothing.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << c.protocol << " entry " << c.entry << " rule " << c.rule
                                        << " channel " << int(c.channel) << " at " << c.percent << "%");
        // Clears the entry of the row before, so at most the one bit under test can be set.
        memset(Model.safety, 0, sizeof Model.safety);
        Model.safety[c.entry] = c.rule;
        use(c.protocol);
        channel_percent(c.channel, c.percent);
        // The result has one bit for each entry that breaks its rule. Entry 33 gives bit 33, which
        // is why the mask is built from a 64-bit one.
        EXPECT_EQ(PROTOCOL_CheckSafe(), c.unsafe ? u64{1} << c.entry : 0u);
    }
}

TEST_F(Protocol, SafetyOfARawInputReadsTheStick)
{
    Model.safety[3] = SAFE_MIN;  /* input 3, the throttle */
    Gui.throttle = 0;
    // A mixer pass follows each stick change, so the check does not work on values computed for
    // the old position.
    MIXER_CalcChannels();
    EXPECT_EQ(PROTOCOL_CheckSafe(), 0u);
    Gui.throttle = 5;
    MIXER_CalcChannels();
    EXPECT_EQ(PROTOCOL_CheckSafe(), u64{1} << 3);
}

TEST_F(Protocol, AnUnsafeModelWaitsUntilStartedByForceOrOnceSafe)
{
    use(PROTOCOL_VODU);
    Model.safety[0] = SAFE_MIN;
    channel_percent(2, 0);
    PROTOCOL_Init(0);
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    // Neither a bind request nor the dialog check may get round the hold-back: the call list below
    // still has the stop alone, without PROTOCMD_INIT or PROTOCMD_BIND.
    PROTOCOL_Bind();
    PROTOCOL_CheckDialogs();
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_SAFETY);
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT}));
    HEADLESS_Tick(3);
    EXPECT_EQ(fake.timer_runs, 0);

    fake.calls.clear();
    // The argument 1 starts the protocol although the throttle channel is still at 0 percent and
    // breaks SAFE_MIN.
    PROTOCOL_Init(1);
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));

    // A forced start counts once. The next ordinary start checks the model again and waits, until
    // the channel is brought to -100 percent below.
    PROTOCOL_Init(0);
    EXPECT_TRUE(PROTOCOL_WaitingForSafe());
    channel_percent(2, -100);
    fake.calls.clear();
    PROTOCOL_Init(0);
    EXPECT_FALSE(PROTOCOL_WaitingForSafe());
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT}));
}

TEST_F(Protocol, BindStartsAnUnloadedProtocolFirst)
{
    use(PROTOCOL_DSM2);
    PROTOCOL_Bind();
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_DEINIT, PROTOCMD_INIT, PROTOCMD_BIND}));
    fake.calls.clear();
    // The protocol is running by now, so the second request sends the bind command without another
    // stop and start.
    PROTOCOL_Bind();
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_BIND}));
}

TEST_F(Protocol, BindPhaseWithAndWithoutTimeLimit)
{
    struct Step {
        // Because 1 means no change, a row cannot set a bind state of 1; the value 1 appears only
        // as an expected remainder.
        u32 set;  /* bind state to set first; 1: leave it */
        unsigned ticks;
        u32 binding;
    } steps[] = {
        {1, 0, 0},
        {0xFFFFFFFF, 0, 0xFFFFFFFF},
        {0xFFFFFFFF, 90000, 0xFFFFFFFF},
        {3000, 0, 3000},
        {1, 1000, 2000},
        {1, 1999, 1},
        {1, 1, 1},       /* expired: still binding until the protocol ends it */
        {1, 60000, 1},
        {0, 0, 0},
    };
    HEADLESS_SetClock(10000);
    // The steps build on each other. A limit of 3000 reads 2000 after 1000 ticks and 1 after 1999
    // more, then stays at 1. The value 0xFFFFFFFF has no limit and reads the same after 90000
    // ticks.
    for (const Step &s : steps) {
        if (s.set != 1)
            PROTOCOL_SetBindState(s.set);
        HEADLESS_Tick(s.ticks);
        EXPECT_EQ(PROTOCOL_Binding(), s.binding) << "at " << CLOCK_getms();
    }

    /* a limit across the wrap of the clock */
    HEADLESS_SetClock(0xFFFFFF00u);
    // The limit ends at 0xFFFFFF00 + 1000, which wraps to 0x2E8. After 0x200 ticks the clock reads
    // 0x100, leaving 0x1E8, or 488 ms, just as without a wrap.
    PROTOCOL_SetBindState(1000);
    EXPECT_EQ(PROTOCOL_Binding(), 1000u);
    HEADLESS_Tick(0x200);
    EXPECT_EQ(PROTOCOL_Binding(), 1000u - 0x200);
    PROTOCOL_SetBindState(0);
}

TEST_F(Protocol, TheEndOfBindingFromTheTickPlaysTheDoneSoundOnce)
{
    char saved_cwd[PATH_MAX];
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    // From here to the chdir that goes back, the checks are EXPECT ones, which do not leave the
    // function. The old directory is thus restored even when a check fails.
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR "/filesystem/zere10"), 0);
    use(PROTOCOL_VODU);
    PROTOCOL_Init(0);
    PROTOCOL_SetBindState(0xFFFFFFFF);
    for (int i = 0; i < 3; i++)
        PROTOCOL_CheckDialogs();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_BINDING);
    // The callback ends binding halfway through the 100 ticks below, with no dialog check running
    // in between.
    fake.end_bind_at = CLOCK_getms() + 50;
    HEADLESS_Tick(100);
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    // The tick itself stays silent. The sound comes from PROTOCOL_CheckDialogs, and three calls of
    // it give one beep.
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    for (int i = 0; i < 3; i++)
        PROTOCOL_CheckDialogs();
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(chdir(saved_cwd), 0);
}

/* What the manager asked of the dialogs put in place. */
std::vector<std::string> dialog_calls;

// Lambdas without captures convert to plain function pointers but cannot carry state, so they
// write to the global dialog_calls. The binding entry notes its argument: 0 on the first call of a
// bind phase, 1 on the next.
const ProtocolDialogs RECORDING_DIALOGS = {
    [] { dialog_calls.push_back("safety"); },
    [](u8 update) { dialog_calls.push_back("binding " + std::to_string(update)); },
    [] { dialog_calls.push_back("close binding"); },
};

TEST_F(Protocol, TheDialogsAreTheOnesTheScreenPutInPlace)
{
    char saved_cwd[PATH_MAX];
    ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR "/filesystem/zere10"), 0);
    dialog_calls.clear();
    PROTOCOL_SetDialogs(&RECORDING_DIALOGS);
    use(PROTOCOL_VODU);
    Model.safety[0] = SAFE_MIN;
    channel_percent(2, 0);
    PROTOCOL_Init(0);
    PROTOCOL_CheckDialogs();
    // The forced start ends the wait, so the dialog checks that follow concern the bind phase and
    // no longer the safety one.
    PROTOCOL_Init(1);
    PROTOCOL_SetBindState(0xFFFFFFFF);
    PROTOCOL_CheckDialogs();
    PROTOCOL_CheckDialogs();
    PROTOCOL_SetBindState(0);
    // The first check after the end closes the dialog and beeps; the second must add nothing to
    // either record.
    PROTOCOL_CheckDialogs();
    PROTOCOL_CheckDialogs();
    EXPECT_EQ(dialog_calls, std::vector<std::string>({"safety", "binding 0", "binding 1", "close binding"}));
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE) << "the screen's own dialogs were not asked";

    /* without dialogs the bind phase and its end sound are kept */
    dialog_calls.clear();
    // The null stays in place until TearDown registers the screen's dialogs again. Here the
    // hold-back and a bind phase both run with nothing to open.
    PROTOCOL_SetDialogs(nullptr);
    PROTOCOL_Init(0);
    PROTOCOL_CheckDialogs();
    PROTOCOL_Init(1);
    PROTOCOL_SetBindState(0xFFFFFFFF);
    PROTOCOL_CheckDialogs();
    PROTOCOL_SetBindState(0);
    PROTOCOL_CheckDialogs();
    PROTOCOL_CheckDialogs();
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_TRUE(dialog_calls.empty());
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(chdir(saved_cwd), 0);
}

TEST_F(Protocol, ModulesAndPowerAmplifiers)
{
    struct Case {
        int protocol;
        int absent;      /* module whose enable pin is unset; -1: none */
        // One bit for each module, at the module's number. The bit is looked up apart from the
        // enable pin, so VODU with CYRF6936 absent still reports an amplifier.
        u8 poweramp;
        int has_module;
        int has_amp;
    } cases[] = {
        {PROTOCOL_VODU, -1, 1 << CYRF6936, 1, 1},
        {PROTOCOL_VODU, -1, 1 << A7105, 1, 0},
        {PROTOCOL_VODU, CYRF6936, 1 << CYRF6936, 0, 1},
        {PROTOCOL_HiSky, NRF24L01, 0, 0, 0},
        {PROTOCOL_HiSky, -1, 1 << NRF24L01, 1, 1},
        {PROTOCOL_SKYARTEC, -1, 1 << CC2500, 1, 1},
        {PROTOCOL_FLYSKY, CYRF6936, 1 << A7105, 1, 1},
        {PROTOCOL_PPM, CYRF6936, 0xFF, 1, 0},
        {PROTOCOL_NONE, CYRF6936, 0xFF, 1, 0},
        {PROTOCOL_USBHID, -1, 0xFF, 1, 0},
        {PROTOCOL_COUNT, -1, 0xFF, 1, 0},
        {-1, -1, 0xFF, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "protocol " << c.protocol);
        for (mcu_pin &p : Transmitter.module_enable)
            p.port = 1;
        if (c.absent >= 0)
            Transmitter.module_enable[c.absent].port = 0;
        Transmitter.module_poweramp = c.poweramp;
        EXPECT_EQ(PROTOCOL_HasModule(c.protocol), c.has_module);
        EXPECT_EQ(PROTOCOL_HasPowerAmp(c.protocol), c.has_amp);
    }
}

TEST_F(Protocol, ChannelOrderOfTheProtocol)
{
    struct Case {
        Protocols protocol;
        int input;
        // A mapped input gives 20 plus its place in the protocol's order. Throttle is input 3:
        // third in EATRG it gives 22 for VODU, first in TAERG it gives 20 for DSMX.
        int expected;
    } cases[] = {
        {PROTOCOL_VODU, 3, 22},   {PROTOCOL_DSM2, 3, 20},  {PROTOCOL_DSMX, 3, 20},
        {PROTOCOL_FLYSKY, 3, 22}, {PROTOCOL_PPM, 3, 22},   {PROTOCOL_NONE, 3, 22},
        {PROTOCOL_VODU, 2, 20},   {PROTOCOL_VODU, 1, 21},  {PROTOCOL_J6PRO, 1, 20},
        {PROTOCOL_DSM2, 2, 22},   {PROTOCOL_HUBSAN, 14, 24}, {PROTOCOL_VODU, 5, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << ProtocolNames[c.protocol] << " input " << c.input);
        Model.protocol = c.protocol;
        // The second argument comes back when the order does not cover the input. VODU has no
        // place for input 5 and returns 99, a value no mapping here produces.
        EXPECT_EQ(PROTOCOL_MapChannel(c.input, c.input == 3 ? 22 : 99), c.expected);
    }
    Model.protocol = static_cast<Protocols>(31);
    EXPECT_EQ(PROTOCOL_MapChannel(3, 22), 22);
}

TEST_F(Protocol, QueriesTakeTheProtocolsAnswerWithinBounds)
{
    use(PROTOCOL_VODU);
    // More than the manager allows, so it is cut to 12; the default of 8 below passes unchanged.
    fake.answer[PROTOCMD_NUMCHAN] = 16;
    fake.answer[PROTOCMD_DEFAULT_NUMCHAN] = 8;
    fake.answer[PROTOCMD_CURRENT_ID] = 0x12345678;
    fake.answer[PROTOCMD_TELEMETRYSTATE] = static_cast<uintptr_t>(-1);
    // The answer is narrowed to its low byte. In 0x100 that byte is 0, so automatic binding reads
    // as off although the full word is not zero.
    fake.answer[PROTOCMD_CHECK_AUTOBIND] = 0x100;
    fake.answer[PROTOCMD_GETOPTIONS] = reinterpret_cast<uintptr_t>(vodu_opts);
    EXPECT_EQ(PROTOCOL_NumChannels(), 12);
    EXPECT_EQ(PROTOCOL_DefaultNumChannels(), 8);
    EXPECT_EQ(PROTOCOL_CurrentID(), 0x12345678u);
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), -1);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 0);
    EXPECT_EQ(PROTOCOL_GetOptions(), vodu_opts);
    fake.answer[PROTOCMD_TELEMETRYSTATE] = 1;
    fake.answer[PROTOCMD_CHECK_AUTOBIND] = 1;
    EXPECT_EQ(PROTOCOL_GetTelemetryState(), 1);
    EXPECT_EQ(PROTOCOL_AutoBindEnabled(), 1);
    fake.calls.clear();
    PROTOCOL_SetOptions();
    EXPECT_EQ(fake.calls, std::vector<ProtoCmds>({PROTOCMD_SETOPTIONS}));
}

/* label, numeric, step, long step */
struct Group {
    std::string label;
    bool numeric;
    // Both stay 0 for a list group, because groups_of asks for steps only when the group is
    // numeric.
    u16 step, long_step;
    bool operator==(const Group &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Group &g)
{
    return os << "{" << g.label << (g.numeric ? " numeric " : " list ") << g.step << "/" << g.long_step << "}";
}

// PROTOCOL_NextOption returns null after the last group, which ends the loop; a null array gives
// an empty result.
std::vector<Group> groups_of(const char *const *opts)
{
    std::vector<Group> out;
    for (const char *const *g = opts; g; g = PROTOCOL_NextOption(g)) {
        Group r{g[0], PROTOCOL_OptionIsNumeric(g) != 0, 0, 0};
        if (r.numeric)
            PROTOCOL_OptionSteps(g, &r.step, &r.long_step);
        out.push_back(r);
    }
    return out;
}

TEST(ProtocolOptions, ArraysSplitIntoNumericAndListGroups)
{
    using V = std::vector<Group>;
    EXPECT_EQ(groups_of(vodu_opts), V({{"Telemetry", false, 0, 0}}));
    EXPECT_EQ(groups_of(dsm_opts), V({{"Telemetry", false, 0, 0}}));
    EXPECT_EQ(groups_of(flysky_opts), V({{"WLToys V9x9", false, 0, 0}}));
    EXPECT_EQ(groups_of(frsky_opts), V({{"Telemetry", false, 0, 0}}));
    EXPECT_EQ(groups_of(wk2601_opts),
              V({{"Chan mode", false, 0, 0}, {"COL Inv", false, 0, 0}, {"COL Limit", true, 1, 1}}));
    EXPECT_EQ(groups_of(ppm_opts), V({{"Center PW", true, 10, 50},
                                      {"Delta PW", true, 10, 50},
                                      {"Notch PW", true, 10, 50},
                                      {"Frame Size", true, 10, 50}}));
    // Text 1 belongs to option value 0, since text 0 is the label. A zeroed model thus has
    // telemetry on for VODU and off for DSM.
    EXPECT_EQ(std::string(vodu_opts[1]), "On");
    EXPECT_EQ(std::string(dsm_opts[1]), "Off");
}

TEST(ProtocolOptions, TheNumericRule)
{
    // A third value packs both steps: 131075 is 0x20003, so the step is the low half, 3, and the
    // long step the high half, 2. With a high half of 0, as in 5, the long step equals the step; a
    // low half of 0, as in 65536, gives a step of 1.
    struct Case {
        std::vector<const char *> values;
        bool numeric;
        u16 step, long_step;
    } cases[] = {
        {{"0", "0"}, false, 0, 0},
        {{"0", "5"}, true, 1, 1},
        {{"-5", "0"}, true, 1, 1},
        {{"1", "2", "0"}, false, 0, 0},
        {{"1", "2", "5"}, true, 5, 5},
        {{"1", "2", "65536"}, true, 1, 1},
        {{"1", "2", "131075"}, true, 3, 2},
        {{"1", "2", "3", "4"}, false, 0, 0},
        {{"7"}, false, 0, 0},
        {{"On", "Off"}, false, 0, 0},
        {{"1x", "2y"}, false, 0, 0},
        {{"1", "2", "x"}, false, 0, 0},
    };
    for (const Case &c : cases) {
        std::vector<const char *> group = {"Label"};
        group.insert(group.end(), c.values.begin(), c.values.end());
        group.push_back(nullptr);
        // The first null closes the group and this second one ends the array, which is what lets
        // PROTOCOL_NextOption return null below.
        group.push_back(nullptr);
        SCOPED_TRACE(testing::Message() << "values " << c.values.size() << " first " << c.values[0]);
        EXPECT_EQ(PROTOCOL_OptionIsNumeric(group.data()) != 0, c.numeric);
        if (c.numeric) {
            u16 step = 0, long_step = 0;
            PROTOCOL_OptionSteps(group.data(), &step, &long_step);
            EXPECT_EQ(step, c.step);
            EXPECT_EQ(long_step, c.long_step);
        }
        EXPECT_EQ(PROTOCOL_NextOption(group.data()), nullptr);
    }
}

} // namespace

TEST(ProtocolTable, EachRowGivesTheNameOrderModuleAndCommandsOfItsProtocol)
{
    struct Case {
        int protocol;
        const char *name;
        // Compared by address, so a row must point to the shared order object and not to an equal
        // copy.
        const ChannelOrder *order;
        u8 module;
        bool built;
    } cases[] = {
        {PROTOCOL_NONE, "None", nullptr, TX_MODULE_LAST, false},
        {PROTOCOL_VODU, "VODU", &EATRG, CYRF6936, true},
        {PROTOCOL_DSMX, "DSMX", &TAERG, CYRF6936, true},
        {PROTOCOL_FLYSKY, "Flysky", &AETRG, A7105, true},
        {PROTOCOL_SKYARTEC, "Skyartec", &AETRG, CC2500, true},
        {PROTOCOL_HiSky, "HiSky", &AETRG, NRF24L01, true},
        {PROTOCOL_USBHID, "USBHID", nullptr, TX_MODULE_LAST, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProtocolInfo &row = PROTOCOL_TABLE[c.protocol];
        EXPECT_STREQ(row.name, c.name);
        EXPECT_STREQ(ProtocolNames[c.protocol], c.name) << "the names follow the rows";
        EXPECT_EQ(row.order, c.order);
        EXPECT_EQ(PROTOCOL_ChannelOrder(c.protocol), c.order);
        EXPECT_EQ(row.module, c.module);
        EXPECT_EQ(row.cmds != nullptr, c.built);
    }
    // Starts at PROTOCOL_VODU because the row for PROTOCOL_NONE has no command function.
    for (int p = PROTOCOL_VODU; p < PROTOCOL_COUNT; p++)
        EXPECT_NE(PROTOCOL_TABLE[p].cmds, nullptr) << "every protocol is built in: " << ProtocolNames[p];
    // Numbers just outside the table on both sides must give null, not a read beyond its ends.
    EXPECT_EQ(PROTOCOL_ChannelOrder(-1), nullptr);
    EXPECT_EQ(PROTOCOL_ChannelOrder(PROTOCOL_COUNT), nullptr);
}
