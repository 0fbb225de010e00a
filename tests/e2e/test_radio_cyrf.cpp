// End-to-end: the bundled WK2801, WK2601, WK2401 and J6Pro models start their
// CYRF6936 radio, print its start-up lines and send their packets.
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

// One protocol delay unit lasts a millisecond here: a WK packet takes 2.8 s,
// a J6Pro frame 24.55 s.
using Wk2801Radio = BundledModelTest<16>;
using Wk2601Radio = BundledModelTest<17>;
using Wk2401Radio = BundledModelTest<18>;
using J6ProRadio = BundledModelTest<19>;

const std::regex PACKET16("([0-9a-f]{2} ){16}");

TEST_F(Wk2801Radio, WithAFixedIdSendsDataThenABeaconOnItsChannels)
{
    EXPECT_EQ(next_line("^SOPCode: "), "SOPCode: 49 c1 df 62 49 c0 b1 df");
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 04");
    const std::string data = next_line("^[0-9a-f]{2} ");
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    // the eighth packet is the failsafe beacon: the hop channels, then "bound"
    const std::string beacon = next_line("^([0-9a-f]{2} ){6}04 08 0c 1b ", std::chrono::seconds(30));
    EXPECT_TRUE(std::regex_match(beacon, PACKET16)) << beacon;
    EXPECT_TRUE(running());
}

TEST_F(Wk2601Radio, BindsWithItsPrefixThenSendsData)
{
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    const std::string bind = next_line("^[0-9a-f]{2} ");
    EXPECT_EQ(bind.substr(0, 6), "b9 45 ") << bind;
    EXPECT_TRUE(std::regex_match(bind, PACKET16)) << bind;
    // three bind packets, then data with 0xff in byte 13
    const std::string data = next_line("^([0-9a-f]{2} ){13}ff ", std::chrono::seconds(30));
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    EXPECT_TRUE(running());
}

TEST_F(Wk2401Radio, BindsWithItsPrefixThenSendsData)
{
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    const std::string bind = next_line("^[0-9a-f]{2} ");
    EXPECT_EQ(bind.substr(0, 6), "a5 23 ") << bind;
    // data packets carry 0xf0 in byte 13
    const std::string data = next_line("^([0-9a-f]{2} ){13}f0 ", std::chrono::seconds(30));
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    EXPECT_TRUE(running());
}

TEST_F(J6ProRadio, StartsInDataModeAndSendsEachPacketOnThreeChannels)
{
    // no bind at start: the data code, then the hop channels and a data packet
    EXPECT_EQ(next_line("^DATACode: "), "DATACode: 6f be 32 01 db f1 2b 01 e3 5c fa 02 97 93 f9 02");
    EXPECT_EQ(next_line("^Preamble: "), "Preamble: 33 33 02");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 08");
    const std::string data = next_line("^aa ");
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    // channels 9 to 12 are not sent
    EXPECT_EQ(data.substr(27, 12), "ff ff ff ff ") << data;
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 0d");
    EXPECT_EQ(next_line("^aa "), data) << "the same packet on the second channel";
    EXPECT_TRUE(running());
}

}  // namespace
}  // namespace e2e
