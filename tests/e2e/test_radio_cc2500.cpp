// End-to-end: the bundled Skyartec model sets up its CC2500 and sends its bind
// packet in the first slot of each cycle, data packets in the others.
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

// One protocol delay unit lasts a millisecond here: a slot takes 3 s.
using SkyartecRadio = BundledModelTest<20>;

TEST_F(SkyartecRadio, SendsABindPacketThenDataPackets)
{
    const std::string bind = next_line("^ 0b 7d 01 01 ");
    EXPECT_TRUE(std::regex_match(bind, std::regex("( [0-9a-f]{2}){12}"))) << bind;
    // seven channels, centred but for the low throttle: 640 is 02 80
    const std::string data = next_line("^ 13 ");
    EXPECT_TRUE(std::regex_match(data, std::regex(" 13 [0-9a-f]{2} 01 02 80 02 80 00 00 02 80( [0-9a-f]{2}){9}")))
        << data;
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace e2e
