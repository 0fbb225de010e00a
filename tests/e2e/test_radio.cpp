// End-to-end: the window's standard output carries the simulated radio's
// traffic; the bundled HiSky model prints its id, hops and packets within seconds.
// (The radio models' longer runs are headless tests of the runner; the
// real-time radio's pace to the wall clock is test_realtime.cpp.)
#include <regex>
#include <string>

#include "handset_fixture.h"

namespace e2e {
namespace {

using HiSkyRadio = BundledModelTest<15>;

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
