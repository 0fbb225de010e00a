// End-to-end: the bundled V202, SLT and HiSky models start their NRF24L01 radio,
// print its start-up lines (and HiSky its packets) and keep running.
#include <fstream>
#include <regex>
#include <thread>

#include "handset_fixture.h"

namespace e2e {
namespace {

using V202Radio = BundledModelTest<13>;
using SltRadio = BundledModelTest<14>;
using HiSkyRadio = BundledModelTest<15>;

TEST_F(V202Radio, FindsTheChipPrintsItsControlsAndKeepsRunning)
{
    EXPECT_EQ(next_line("^Trying to switch banks$"), "Trying to switch banks");
    EXPECT_EQ(next_line("detected$"), "nRF24L01 detected");
    // sending starts 50 s in (a protocol delay unit lasts a millisecond here); the
    // second packet prints the controls, after a wait for a sent bit this chip never shows
    EXPECT_TRUE(std::regex_match(next_line("^Raw channels: ", std::chrono::seconds(70)),
                                 std::regex("Raw channels: (-?[0-9]+, ){7}-?[0-9]+")));
    EXPECT_TRUE(std::regex_match(next_line("^Aileron "), std::regex("Aileron [0-9]+, elevator [0-9]+, throttle "
                                                                     "[0-9]+, rudder [0-9]+, led_blink_count [0-9]+")));
    EXPECT_TRUE(running());
}

TEST_F(SltRadio, PrintsItsIdAndHopsAndKeepsRunningPastItsBindPacket)
{
    EXPECT_EQ(next_line("detected$"), "nRF24L01 detected");
    EXPECT_EQ(next_line("^Using id:").size(), strlen("Using id:01234567 fh: ") + 15 * 3);
    // the bind packet goes out 50 s in, with its waits for a sent bit this chip never shows
    std::this_thread::sleep_for(std::chrono::seconds(55));
    EXPECT_TRUE(running());
}

TEST_F(HiSkyRadio, PrintsItsIdHopsAndPayloadsAndKeepsRunning)
{
    EXPECT_TRUE(std::regex_match(next_line("^Effective id: "), std::regex("Effective id: [0-9A-F]{10}\r")));
    EXPECT_TRUE(std::regex_match(next_line("^FH Seq: "), std::regex("FH Seq: ([0-9]+, ){20}\r")));
    EXPECT_EQ(next_line("detected$"), "nRF24L01 detected");
    EXPECT_TRUE(std::regex_match(next_line("^ch\\[2\\]="), std::regex("ch\\[2\\]=[0-9]+,  payload\\[2\\]=[0-9]+")));
    next_line("^payload\\[9\\]=");
    EXPECT_EQ(next_line("^payload\\[9\\]=").substr(0, 11), "payload[9]=") << "a second packet";
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace e2e
