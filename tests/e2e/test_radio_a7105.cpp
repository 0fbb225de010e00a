// End-to-end: the bundled Flysky and Hubsan models start their A7105 radio and
// print its set-up and packets; a stick key changes the next packet's channel bytes.
#include <fstream>
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

using FlyskyRadio = BundledModelTest<6>;

TEST_F(FlyskyRadio, BindsThenHopsAndAStickChangesTheNextDataPacket)
{
    // a line per packet: the channel, then the 21 bytes (a bind packet starts aa, data 55)
    EXPECT_EQ(next_line("^Set Tx Power to "), "Set Tx Power to 150mW");
    EXPECT_EQ(next_line("^[0-9a-f]{2}: aa ").size(), 66u);
    const std::string before = next_line("^[0-9a-f]{2}: 55 ");
    ASSERT_EQ(before.size(), 66u) << before;
    press("e");
    press("e");
    press("e");
    ASSERT_TRUE(shows(channel_readout(2), " 60.00%")) << "the elevator is channel 2 in this order";
    next_line("^[0-9a-f]{2}: 55 ");  // one may already have been built
    const std::string moved = next_line("^[0-9a-f]{2}: 55 ");
    ASSERT_EQ(moved.size(), 66u) << moved;
    // bytes 5 to 12 carry channels 1 to 4, two bytes each
    EXPECT_NE(moved.substr(19, 24), before.substr(19, 24)) << before << "\n" << moved;
}

using HubsanRadio = BundledModelTest<8>;

TEST_F(HubsanRadio, StartsItsBindHandshake)
{
    EXPECT_EQ(next_line("^Set Tx Power to "), "Set Tx Power to 150mW");
    // the channel, then the 16 bytes of a bind packet (state 01); no receiver
    // answers on this platform, so the handshake goes on
    const std::string bind = next_line("^[0-9a-f]{2}: 01 ");
    EXPECT_EQ(bind.size(), 51u) << bind;
}

}  // namespace
}  // namespace e2e
