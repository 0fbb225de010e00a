/* The PPM output on the test clock with a recording pulse output: trains
   from the channels and options, the presets of an unset model, the
   limits, the channel cap and the trainer port taken by the pulse input. */
#include <string>
#include <vector>

#include "protocol/interface.h"
#include "quiet_channels_fixture.h"

namespace {

/* The clock counts the protocol timer's microseconds as ticks */
constexpr unsigned FIRST = 1000;
// The trains repeat at this interval whatever the frame option holds, as with the preset 22500
// below.
constexpr unsigned PERIOD = 3000;

struct Options {
    s16 center, delta, notch, frame;
};
constexpr Options PRESETS = {1100, 400, 400, 22500};

/* "PPM_Enable" with the notch and the periods as the recorder shows them */
std::string train(int notch, const std::vector<int> &periods)
{
    // Room for a space, four hex digits and the end mark. Notch 400 with one period of 1500 gives
    // "PPM_Enable 0190 05dc".
    char text[8];
    std::string out = "PPM_Enable";
    snprintf(text, sizeof text, " %04x", notch);
    out += text;
    for (int p : periods) {
        snprintf(text, sizeof text, " %04x", p);
        out += text;
    }
    return out;
}

// Fixture that calls the PPM command handler directly and compares whole trains as text. The
// options live in the model, where the code under test may rewrite them, so the tests read them
// back after a start.
class PpmOut : public QuietChannelsTest {
protected:
    void set_options(const Options &o)
    {
        Model.proto_opts[0] = o.center;
        Model.proto_opts[1] = o.delta;
        Model.proto_opts[2] = o.notch;
        Model.proto_opts[3] = o.frame;
    }
    Options options(void)
    {
        return {Model.proto_opts[0], Model.proto_opts[1], Model.proto_opts[2], Model.proto_opts[3]};
    }

    /* Starts the output and returns its first train */
    std::string first_train(enum ProtoCmds how = PROTOCMD_INIT)
    {
        // The log is cleared after the command so that the output's initialising call is not
        // counted. FIRST ticks are long enough for one train only; any other number of calls
        // returns a text that can equal no train and shows the count in the failure.
        PPMOUT_Cmds(how);
        radio->calls.clear();
        HEADLESS_Tick(FIRST);
        const std::vector<std::string> t = radio->Texts();
        return t.size() == 1 ? t[0] : "(" + std::to_string(t.size()) + " calls)";
    }

};

// EXPECT_EQ needs this to compare options, and the PrintTo below lets a failure show the four
// values.
bool operator==(const Options &a, const Options &b)
{
    return a.center == b.center && a.delta == b.delta && a.notch == b.notch && a.frame == b.frame;
}
void PrintTo(const Options &o, std::ostream *os)
{
    *os << o.center << "/" << o.delta << "/" << o.notch << "/" << o.frame;
}

TEST_F(PpmOut, UnsetModelPrintsTheTrainWithThePresets)
{
    Model.num_channels = 8;
    // Each period is center + channel * delta / 10000. With the presets 1100 and 400, 10000 gives
    // 1500, -15000 gives 500, and 1 adds 0.04, which is cut to nothing.
    const s16 values[8] = {10000, -10000, 0, 5000, -5000, 15000, -15000, 1};
    for (int i = 0; i < 8; i++)
        Channels[i] = values[i];
    radio->echo = true; /* the desktop output prints the train as well */
    PPMOUT_Cmds(PROTOCMD_INIT);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"PWM_Initialize"});
    // The presets are written into the model at the start itself, before any train goes out.
    EXPECT_EQ(options(), PRESETS);
    radio->calls.clear();
    HEADLESS_Tick(FIRST - 1);
    EXPECT_TRUE(radio->calls.empty());
    HEADLESS_Tick(1);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{train(400, {1500, 700, 1100, 1300, 900, 1700, 500, 1100})});
    // The echo prints the notch and periods in decimal, while the recorder shows them in hex.
    EXPECT_EQ(HEADLESS_TakeOutput(), "PPM: low=400 1500 0700 1100 1300 0900 1700 0500 1100 \n");
    /* one train every 3000 us, each from the channels of its time */
    Channels[0] = -2500;
    radio->calls.clear();
    HEADLESS_Tick(PERIOD - 1);
    EXPECT_TRUE(radio->calls.empty());
    HEADLESS_Tick(1);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{train(400, {1000, 700, 1100, 1300, 900, 1700, 500, 1100})});
    HEADLESS_TakeOutput();
}

TEST_F(PpmOut, TrainsFromChannelsAndOptions)
{
    // All options here lie within the limits, so none are altered. 3333 * 500 / 10000 = 166.65
    // gives 1666, and -9999 with delta 400 gives -399 and so 701. With no channels a train still
    // goes out, with the notch and no periods.
    const struct {
        Options opts;
        u8 num_channels;
        std::vector<s16> channels;
        int notch;
        std::vector<int> periods;
    } cases[] = {
        {{1500, 500, 300, 21000}, 6, {10000, -10000, 0, 2000, -2000, 3333}, 300, {2000, 1000, 1500, 1600, 1400, 1666}},
        {{1000, 100, 100, 20000}, 4, {10000, -10000, -15000, 15000}, 100, {1100, 900, 850, 1150}},
        {{1800, 700, 500, 22500}, 3, {15000, -15000, -1}, 500, {2850, 750, 1800}},
        {{1100, 400, 400, 22500}, 1, {-9999}, 400, {701}}, /* truncated toward zero */
        {{1234, 321, 222, 20000}, 0, {10000}, 222, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opts.center);
        set_options(c.opts);
        Model.num_channels = c.num_channels;
        for (size_t i = 0; i < c.channels.size(); i++)
            Channels[i] = c.channels[i];
        EXPECT_EQ(first_train(), train(c.notch, c.periods));
        EXPECT_EQ(options(), c.opts) << "a set model keeps its options";
    }
}

TEST_F(PpmOut, PresetsOnlyWhileCenterIsUnset)
{
    // A center of 0 replaces all four options, even those already set. Any other center keeps the
    // rest as they are, zeros included, because the query does not apply the limits.
    const struct {
        Options before, after;
    } cases[] = {
        {{0, 0, 0, 0}, PRESETS},
        {{0, 500, 300, 21000}, PRESETS}, /* Center 0 marks an unset model */
        {{1500, 500, 300, 21000}, {1500, 500, 300, 21000}},
        {{1000, 0, 0, 0}, {1000, 0, 0, 0}}, /* the query leaves a set model alone */
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before.center);
        set_options(c.before);
        EXPECT_EQ(PPMOUT_Cmds(PROTOCMD_GETOPTIONS), reinterpret_cast<uintptr_t>(ppm_opts));
        EXPECT_EQ(options(), c.after);
        EXPECT_EQ(PPMOUT_Cmds(PROTOCMD_GETOPTIONS), reinterpret_cast<uintptr_t>(ppm_opts));
        EXPECT_EQ(options(), c.after) << "asking again changes nothing";
    }
    /* and at start */
    set_options({0, 650, 150, 20500});
    Model.num_channels = 1;
    EXPECT_EQ(first_train(), train(400, {1100}));
    EXPECT_EQ(options(), PRESETS);
    set_options({1300, 650, 150, 20500});
    // The bind command starts the output just as the init command does.
    EXPECT_EQ(first_train(PROTOCMD_BIND), train(150, {1300}));
    EXPECT_EQ(options(), (Options{1300, 650, 150, 20500}));
}

TEST_F(PpmOut, OptionsAndPeriodsKeptInRange)
{
    // The limits are 1000 to 1800 for center, 100 to 700 for delta, 100 to 500 for notch and 20000
    // to 22500 for frame. A negative center is raised to 1000; only exactly 0 brings the presets.
    const struct {
        Options given, used;
        s16 channel;
        int period;
    } cases[] = {
        {{5000, 900, 9000, 30000}, {1800, 700, 500, 22500}, 10000, 2500},
        {{-5, -100, -1, -1}, {1000, 100, 100, 20000}, -10000, 900},
        {{999, 99, 99, 19999}, {1000, 100, 100, 20000}, 0, 1000},
        {{1801, 701, 501, 22501}, {1800, 700, 500, 22500}, 0, 1800},
        /* the lowest settings at -150 %: 1000 - 1050 would be negative */
        {{1000, 700, 100, 20000}, {1000, 700, 100, 20000}, -15000, 1},
        /* exactly 0 would end the train */
        {{1000, 700, 100, 20000}, {1000, 700, 100, 20000}, -14286, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.given.center);
        set_options(c.given);
        Model.num_channels = 2;
        Channels[0] = c.channel;
        // A resting second channel shows the center in use and proves that the train goes on after
        // a first period as low as 1.
        Channels[1] = 0;
        EXPECT_EQ(first_train(), train(c.used.notch, {c.period, c.used.center}));
        EXPECT_EQ(options(), c.used) << "the model holds the options in use";
    }
    /* options changed after the start are kept in range too */
    set_options({1500, 500, 300, 21000});
    Model.num_channels = 1;
    Channels[0] = 10000;
    first_train();
    // No new start follows, so the limits must be applied as the next train is built: center 1800
    // plus delta 700 gives 2500, and the notch 0 becomes 100.
    set_options({20000, 9000, 0, 0});
    radio->calls.clear();
    HEADLESS_Tick(PERIOD);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{train(100, {2500})});
}

TEST_F(PpmOut, AtMostTenChannels)
{
    set_options({1100, 400, 400, 22500});
    for (int i = 0; i < NUM_OUT_CHANNELS; i++)
        Channels[i] = static_cast<s16>(1000 * i);
    // Counts above ten give the same train as ten.
    for (u8 n : {10, 11, 12, 255}) {
        SCOPED_TRACE(int(n));
        Model.num_channels = n;
        EXPECT_EQ(first_train(), train(400, {1100, 1140, 1180, 1220, 1260, 1300, 1340, 1380, 1420, 1460}));
    }
}

TEST_F(PpmOut, NothingWhileTheTrainerPortTakesPulsesIn)
{
    set_options({1100, 400, 400, 22500});
    Model.num_channels = 6;
    for (int mode : {1, 2, 3}) {
        SCOPED_TRACE(mode);
        // The mode sits in the top two bits above the channel count: modes 1, 2 and 3 with count 4
        // give 44, 84 and c4 in hex. Any mode other than 0 keeps the output from even being
        // initialised.
        Model.num_ppmin = static_cast<u8>(mode << 6 | 4);
        PPMOUT_Cmds(PROTOCMD_INIT);
        // Long enough for ten trains. The log is not cleared between modes, so a call in any of
        // them fails the test.
        HEADLESS_Tick(10 * PERIOD);
        EXPECT_TRUE(radio->calls.empty());
    }
    /* a count of input channels alone does not take the port */
    Model.num_ppmin = 8;
    EXPECT_EQ(first_train(), train(400, {1100, 1100, 1100, 1100, 1100, 1100}));
}

TEST_F(PpmOut, StopAndAnswers)
{
    set_options({1100, 400, 400, 22500});
    Model.num_channels = 6;
    first_train();
    radio->calls.clear();
    // Stopping the output is one call to the pulse hardware; the timer that drives the trains is
    // halted beforehand, and the ten periods ticked afterwards show that no train follows.
    CLOCK_StopTimer(); /* as the protocol manager does before the stop */
    PPMOUT_Cmds(PROTOCMD_DEINIT);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"PWM_Stop"});
    HEADLESS_Tick(10 * PERIOD);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"PWM_Stop"});

    expect_answers(PPMOUT_Cmds, {
                                    {PROTOCMD_CHECK_AUTOBIND, 1},
                                    {PROTOCMD_NUMCHAN, 10},
                                    {PROTOCMD_DEFAULT_NUMCHAN, 6},
                                    {PROTOCMD_CURRENT_ID, 0},
                                    {PROTOCMD_TELEMETRYSTATE, static_cast<uintptr_t>(-1)},
                                });
}

} // namespace
