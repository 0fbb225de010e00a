/* The real-time radio in the headless runner: the protocols' delays in
   microseconds of the virtual clock, read back from the radio log. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/protocol.h"
#include "radio_log_lines.h"
#include "runner.h"
#include "runner_fixture.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio_log.h"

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

} // namespace
