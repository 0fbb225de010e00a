// End-to-end: on the real-time radio a DSM2 model keeps its 22 ms frames
// to the wall clock. It runs alone (its own program, run serially), since
// other windows starting beside it would make its frames late.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "handset_fixture.h"

namespace e2e {
namespace {

// The bundled DSM2 model (7 channels, a fixed id: no bind at the start) on
// the real-time radio, its traffic in the radio log.
class RealTimeDsm2 : public BundledModelTest<3> {
protected:
    std::vector<std::string> program_args() const override
    {
        return {"--radio-clock", "real", "--radio-log", scratch() + "/radio.log"};
    }
};

// The first packet of each frame (the packet pairs are 4010 us apart, the
// frames 22 ms) as the log's microseconds.
std::vector<long long> frame_starts(const std::string &log)
{
    std::vector<long long> packets;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        long long us = 0;
        std::string chip, op;
        fields >> us >> chip >> op;
        if (chip == "cyrf6936" && op == "packet")
            packets.push_back(us);
    }
    std::vector<long long> starts;
    for (size_t i = 0; i < packets.size(); i++)
        if (starts.empty() || packets[i] - starts.back() > 11000)
            starts.push_back(packets[i]);
    return starts;
}

TEST_F(RealTimeDsm2, SendsAFrameEvery22MillisecondsOfTheWallClock)
{
    constexpr long long FRAME_US = 22000;
    constexpr long long SPAN_US = 10000000;
    constexpr long long SETTLED_US = 1000000;
    std::this_thread::sleep_for(std::chrono::milliseconds(12500));
    ASSERT_TRUE(running());
    std::vector<long long> starts = frame_starts(read_file(scratch() + "/radio.log"));
    ASSERT_FALSE(starts.empty());
    // ten seconds of frames from a second after the first one on (the
    // start-up's reading and first drawings are over by then)
    const long long settled = starts.front() + SETTLED_US;
    starts.erase(starts.begin(), std::find_if(starts.begin(), starts.end(), [&](long long us) { return us >= settled; }));
    ASSERT_FALSE(starts.empty());
    const long long first = starts.front();
    while (!starts.empty() && starts.back() - first > SPAN_US)
        starts.pop_back();
    ASSERT_GE(starts.size(), 440u) << "frames in ten seconds";
    const double mean = static_cast<double>(starts.back() - first) / static_cast<double>(starts.size() - 1);
    EXPECT_NEAR(mean, FRAME_US, FRAME_US / 100.0) << "mean frame period (us)";
    // lateness against the grid of 22 ms through the least late frame
    long long grid = starts[0];
    for (size_t k = 0; k < starts.size(); k++)
        grid = std::min(grid, starts[k] - static_cast<long long>(k) * FRAME_US);
    long long latest = 0;
    for (size_t k = 0; k < starts.size(); k++)
        latest = std::max(latest, starts[k] - static_cast<long long>(k) * FRAME_US - grid);
    EXPECT_LE(latest, 2000) << "the latest frame (us late)";
    std::printf("DSM2 frames: %zu, mean period %.1f us, latest %lld us late\n", starts.size(), mean, latest);
}

}  // namespace
}  // namespace e2e
