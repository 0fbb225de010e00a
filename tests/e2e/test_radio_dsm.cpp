// End-to-end: the bundled DSMX model starts its CYRF6936 radio and prints its
// set-up, channel switches and packets; a stick key changes a later packet.
#include <fstream>
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

using DsmxRadio = BundledModelTest<12>;

TEST_F(DsmxRadio, SetsUpHopsAndAStickChangesALaterPacket)
{
    using std::chrono::seconds;
    // the set-up channel, then the first of the hop list with the plain seed
    EXPECT_EQ(next_line("^Preamble: ", seconds(20)), "Preamble: 04 33 33");
    EXPECT_EQ(next_line("^Changed channel to ", seconds(20)), "Changed channel to 61");
    EXPECT_EQ(next_line("^Changed channel to ", seconds(30)), "Changed channel to 25");
    EXPECT_EQ(next_line("^CRC: ", seconds(5)), "CRC: LSB=e3 MSB=a5");
    // a data packet: the id's two bytes, then seven channel words
    const std::regex packet("^e3 47 ([0-9a-f]{2} ){14}$");
    const auto first = output().wait_for_line(packet, after(seconds(30)));
    ASSERT_TRUE(first.has_value());
    press("e");
    press("e");
    press("e");
    // the next frame comes within 22 s; the elevator (channel 3) is the third
    // word, bytes 6 and 7, and 60 % of it is 1024 + 409
    std::optional<std::string> moved;
    const Deadline deadline = after(seconds(60));
    while ((moved = output().wait_for_line(packet, deadline)) && *moved == *first) {
    }
    ASSERT_TRUE(moved.has_value()) << *first;
    EXPECT_EQ(moved->substr(0, 18), first->substr(0, 18)) << *first << "\n" << *moved;
    EXPECT_EQ(moved->substr(18, 6), "15 99 ") << *first << "\n" << *moved;
    EXPECT_EQ(moved->substr(24), first->substr(24)) << *first << "\n" << *moved;
}

}  // namespace
}  // namespace e2e
