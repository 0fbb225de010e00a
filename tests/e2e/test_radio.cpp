// End-to-end: the real program on a bundled VODU model that binds prints the radio's
// start-up lines and its packets, and a stick key changes the next channel packet.
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

// One protocol delay unit lasts a millisecond here, so a packet takes 2.4 s
// and binding about ten seconds. Bundled model 9 is a VODU plane without a
// fixed id (it binds at every start) with the elevator on channel 1.
using Radio = BundledModelTest<9>;

TEST_F(Radio, VoduStartsBindsAndAStickChangesTheNextChannelPacket)
{
    EXPECT_EQ(next_line("^Switching to transmit mode$"), "Switching to transmit mode");
    EXPECT_EQ(next_line("^SOPCode: "), "SOPCode: 91 cc f8 e2 91 cc 37 3c");
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 04");
    // A bind packet, then the bound code once binding is over.
    EXPECT_EQ(next_line("^8a ").size(), 48u);
    EXPECT_EQ(next_line("^CRC: "), "CRC: LSB=04 MSB=04");

    // The packet of channels 1-4 (elevator first): its channel bytes follow the right stick.
    const std::string before = next_line("^8b ");
    ASSERT_EQ(before.size(), 48u) << before;
    press("e");
    press("e");
    press("e");
    ASSERT_TRUE(shows(channel_readout(1), " 60.00%"));
    next_line("^8c ");  // the other group's packet may already have been built
    const std::string moved = next_line("^8b ");
    ASSERT_EQ(moved.size(), 48u) << moved;
    // Bytes 1 to 8 carry the four channel values.
    EXPECT_NE(moved.substr(3, 24), before.substr(3, 24)) << before << "\n" << moved;
}

}  // namespace
}  // namespace e2e
