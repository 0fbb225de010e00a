/* The real-time radio in the headless runner: the protocols' delays in
   microseconds of the virtual clock, read back from the radio log. */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "radio_log_lines.h"
#include "runner.h"
#include "runner_fixture.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

constexpr u64 SECOND_US = 1000000;

class RealRadio : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        log_path = scratch.path() + "/radio.log";
        CLOCK_SetRadioClock(RADIO_CLOCK_REAL);
        char message[RADIOLOG_MESSAGE_LEN];
        ASSERT_TRUE(RADIOLOG_Open(log_path.c_str(), message, sizeof message)) << message;
    }
    void TearDown() override
    {
        RADIOLOG_Close();
        CLOCK_SetRadioClock(RADIO_CLOCK_MS);
        RunnerTest::TearDown();
    }
    /* The handset started on model number and run for ms of handset time */
    void start(int number)
    {
        start_on_model(number);
        ASSERT_TRUE(RUNNER_Start(root().c_str(), out, err)) << contents(err);
        started = true;
    }
    std::vector<RadioLogLine> end()
    {
        if (started) {
            EXPECT_EQ(RUNNER_End(), RUNNER_OK) << contents(err);
        }
        started = false;
        RADIOLOG_Close();
        return read_radio_log(log_path);
    }
    std::string log_path;
    bool started = false;
};

/* Over ten seconds each model's packets follow each other at the delays
   its protocol returns between them, to the microsecond. */
TEST_F(RealRadio, PacketsFollowTheProtocolsDelaysToTheMicrosecond)
{
    struct Case {
        int model;
        const char *chip;
        const char *op;
        std::vector<u64> gaps; /* the gaps between packets, repeating */
    };
    const Case cases[] = {
        /* DSM2, 7 channels: a packet on two channels, 1550 + 2460 apart,
           then the rest of the 22 ms frame */
        {3, "cyrf6936", "packet", {4010, 17990}},
        {6, "a7105", "packet", {1460}},      /* Flysky: every callback */
        {20, "cc2500", "packet", {6000}},    /* Skyartec: every other 3 ms slot */
        {13, "nrf24l01", "payload", {4000}}, /* V202 */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("model " + std::to_string(c.model));
        start(c.model);
        RUNNER_Wait(10000);
        const std::vector<u64> times = radio_log_times(end(), c.chip, c.op);
        u64 period = 0;
        for (const u64 gap : c.gaps)
            period += gap;
        ASSERT_GE(times.size(), 9 * SECOND_US / period * c.gaps.size()) << "packets in ten seconds";
        /* the first gap of the cycle: where the pattern starts */
        size_t first = 0;
        while (first + 1 < times.size() && times[first + 1] - times[first] != c.gaps[0])
            first++;
        ASSERT_LT(first, c.gaps.size());
        for (size_t i = first; i + 1 < times.size(); i++)
            ASSERT_EQ(times[i + 1] - times[i], c.gaps[(i - first) % c.gaps.size()]) << "packet " << i;
        EXPECT_GE(times.back() - times.front(), 9 * SECOND_US);
        RADIOLOG_Open(log_path.c_str(), nullptr, 0);
        HEADLESS_UndoStartup();
    }
}

/* V202 and SLT send their first packet within the first second, where the
   millisecond pace takes them 50 s. */
TEST_F(RealRadio, V202AndSltSendWithinTheirFirstSecond)
{
    for (const int model : {13, 14}) {
        SCOPED_TRACE("model " + std::to_string(model));
        start(model);
        RUNNER_Wait(1000);
        const std::vector<u64> payloads = radio_log_times(end(), "nrf24l01", "payload");
        ASSERT_FALSE(payloads.empty());
        EXPECT_LT(payloads.front(), SECOND_US);
        RADIOLOG_Open(log_path.c_str(), nullptr, 0);
        HEADLESS_UndoStartup();
    }
}

/* A DSM bind sends its bind packet 10 ms after the start and enters data
   mode 10 ms later: there the bind phase ends and the count of time left
   reaches 0, having counted down in handset time meanwhile. */
TEST_F(RealRadio, DsmBindCountdownReachesZeroWhenTheBindPhaseEnds)
{
    start(3);
    RUNNER_Wait(500);
    const u64 bind_at = CLOCK_HandsetUs();
    PROTOCOL_Bind();
    u32 left = PROTOCOL_Binding();
    EXPECT_EQ(left, 2000u);
    u32 last = left;
    u64 ended_at = 0;
    for (int ms = 0; ms < 100 && !ended_at; ms++) {
        HEADLESS_Tick(1);
        left = PROTOCOL_Binding();
        if (left == 0)
            ended_at = CLOCK_HandsetUs();
        else
            last = left;
    }
    ASSERT_NE(ended_at, 0u) << "the bind phase ends";
    EXPECT_EQ(ended_at - bind_at, 20000u) << "10000 + 8500 + 1500 us";
    EXPECT_EQ(last, 1981u) << "counted down by the handset's milliseconds";
    const std::vector<RadioLogLine> lines = end();
    std::vector<u64> bind_channel;
    for (const RadioLogLine &line : lines)
        if (line.chip == "cyrf6936" && line.op == "channel" && line.values == "0d")
            bind_channel.push_back(line.us);
    ASSERT_EQ(bind_channel.size(), 1u);
    EXPECT_EQ(bind_channel[0], bind_at);
    const std::vector<u64> packets = radio_log_times(lines, "cyrf6936", "packet");
    const auto bind_packet = std::find(packets.begin(), packets.end(), bind_at + 10000);
    EXPECT_NE(bind_packet, packets.end()) << "the bind packet 10 ms after the bind";
}

/* Without the option the pace is a millisecond a unit: a DSM2 frame in
   22 s, and the log's times fall on the ticks. */
TEST_F(RealRadio, TheDefaultClockKeepsTheMillisecondPace)
{
    CLOCK_SetRadioClock(RADIO_CLOCK_MS);
    start(3);
    RUNNER_Wait(70000);
    const std::vector<u64> packets = radio_log_times(end(), "cyrf6936", "packet");
    ASSERT_GE(packets.size(), 4u);
    EXPECT_EQ(packets[1] - packets[0], 4010u * 1000u);
    EXPECT_EQ(packets[2] - packets[0], 22000u * 1000u);
    for (const u64 at : packets)
        EXPECT_EQ(at % 1000, 0u);
}

/* The options' values, and a log that cannot be written: one message, and
   the run goes on with the traffic on standard output. */
TEST_F(RealRadio, TheRunnersRadioOptions)
{
    RADIOLOG_Close();
    CLOCK_SetRadioClock(RADIO_CLOCK_MS);
    start_on_model(3);
    const std::string unwritable = scratch.path() + "/none/radio.log";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *message;
    };
    const Case cases[] = {
        {{"--radio-clock", "fast"}, RUNNER_USAGE, "velmora-run: --radio-clock is ms or real"},
        {{"--radio-clock"}, RUNNER_USAGE, "velmora-run: --radio-clock, --radio-log and --radio-log-filter need a value"},
        {{"--radio-log-filter=cyrf"}, RUNNER_USAGE, "velmora-run: the radio log filter names cyrf, which is no chip"},
        {{"--radio-log", unwritable}, RUNNER_OK, "velmora-run: cannot write the radio log"},
        {{"--radio-clock=real", "--radio-log-filter", "packet"}, RUNNER_OK, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args[0]);
        clear(err);
        clear(out);
        std::vector<std::string> args = {"--root", root(), "--script", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run_args(args, "wait 1000\n"), c.status);
        const std::string messages = contents(err);
        EXPECT_EQ(messages.rfind(c.message, 0), 0u) << messages;
        EXPECT_LE(std::count(messages.begin(), messages.end(), '\n'), 1);
        if (c.status == RUNNER_OK) {
            EXPECT_NE(contents(out).find("Changed channel to "), std::string::npos) << "the traffic on standard output";
        }
        EXPECT_EQ(CLOCK_GetRadioClock(), RADIO_CLOCK_MS) << "the next run starts on the default";
        HEADLESS_UndoStartup();
    }    clear(out);
    EXPECT_EQ(run_args({"--help"}), RUNNER_OK);
    for (const char *option : {"--radio-clock ms|real", "--radio-log FILE", "--radio-log-filter NAMES"})
        EXPECT_NE(contents(out).find(option), std::string::npos) << option;
}

/* The built program's log after a power-off holds every line up to it:
   all the packets that the same time sends in this process (the last
   flush before it, at a multiple of 100 ms, leaves out 50 ms of them). */
TEST_F(RealRadio, TheLogIsCompleteAfterThePowerOff)
{
    start_on_model(3);
    write_file("script.txt", "wait 3050\nquit\n");
    const std::string program = std::string(VELMORA_BINARY_DIR) +
                                "/velmora-run --root filesystem/zere10 --script script.txt --radio-clock real "
                                "--radio-log power.log > out.txt 2> err.txt";
    const int status = system(program.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), RUNNER_OK) << read_file("err.txt");
    const std::string log = read_file("power.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), '\n');
    const std::vector<u64> logged = radio_log_times(read_radio_log("power.log"), "cyrf6936", "packet");

    start(3);
    RUNNER_Wait(3050);
    const std::vector<u64> sent = radio_log_times(end(), "cyrf6936", "packet");
    ASSERT_GE(sent.size(), 2 * (3000000 - 100000) / 22000);
    ASSERT_GE(logged.size(), sent.size());
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), logged.begin()));
}

} // namespace
