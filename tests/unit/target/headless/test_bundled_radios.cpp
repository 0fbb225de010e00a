/* The bundled radio models run by the headless runner: each starts its
   protocol, prints its chip's set-up and packets over a minute or so of
   handset time, and a stick change reaches a later packet. */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "gui/gui.h"
#include "mixer.h"
#include "runner.h"
#include "runner_fixture.h"
#include "runner_lines.h"
#include "target.h"

namespace {

/* The handset started by the runner on bundled model Number. One protocol
   delay unit lasts a millisecond on the desktop platforms, so the slow
   protocols take tens of seconds of handset time for their first packets. */
template <int Number>
class BundledRadio : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        start_on_model(Number);
        lines.emplace(out);
        ASSERT_TRUE(RUNNER_Start(root().c_str(), out, err)) << contents(err);
        started = true;
    }
    void TearDown() override
    {
        if (started) {
            EXPECT_EQ(RUNNER_End(), RUNNER_OK) << "no diagnostic: " << contents(err) << contents(out);
        }
        RunnerTest::TearDown();
    }

    std::string next_line(const char *pattern, u32 within = 20000) { return lines->next(pattern, within); }
    std::optional<std::string> next_line(const std::regex &pattern, u32 within) { return lines->next(pattern, within); }
    /* A script line (the control language), carried out at once. */
    void line(const char *text) { ASSERT_TRUE(RUNNER_Line(text, 1)) << contents(err); }
    /* The handset's clock goes on and the handset stays on. */
    bool running()
    {
        const u32 before = CLOCK_getms();
        RUNNER_Wait(1000);
        return CLOCK_getms() - before >= 1000 && !Gui.powerdown;
    }
    /* Three steps of the elevator up, as three presses of its stick key do;
       channel `channel` (from 1) follows it to 60 %. */
    void elevator_to_60(int channel)
    {
        line("input ELE 60");
        RUNNER_Wait(20);
        ASSERT_EQ(Channels[channel - 1], 6000);
    }

    std::optional<RunnerLines> lines;
    bool started = false;
};

/* Bundled model 9 is a VODU plane without a fixed id (it binds at every
   start) with the elevator on channel 1; a packet takes 2.4 s and binding
   about ten seconds. */
using Radio = BundledRadio<9>;

TEST_F(Radio, VoduStartsBindsAndAStickChangesTheNextChannelPacket)
{
    EXPECT_EQ(next_line("^Switching to transmit mode$"), "Switching to transmit mode");
    EXPECT_EQ(next_line("^SOPCode: "), "SOPCode: 91 cc f8 e2 91 cc 37 3c");
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 04");
    /* a bind packet, then the bound code once binding is over */
    EXPECT_EQ(next_line("^8a ").size(), 48u);
    EXPECT_EQ(next_line("^CRC: "), "CRC: LSB=04 MSB=04");

    /* the packet of channels 1-4 (elevator first): its channel bytes follow the right stick */
    const std::string before = next_line("^8b ");
    ASSERT_EQ(before.size(), 48u) << before;
    elevator_to_60(1);
    next_line("^8c "); /* the other group's packet may already have been built */
    const std::string moved = next_line("^8b ");
    ASSERT_EQ(moved.size(), 48u) << moved;
    /* bytes 1 to 8 carry the four channel values */
    EXPECT_NE(moved.substr(3, 24), before.substr(3, 24)) << before << "\n" << moved;
}

using FlyskyRadio = BundledRadio<6>;

TEST_F(FlyskyRadio, BindsThenHopsAndAStickChangesTheNextDataPacket)
{
    /* a line per packet: the channel, then the 21 bytes (a bind packet starts aa, data 55) */
    EXPECT_EQ(next_line("^Set Tx Power to "), "Set Tx Power to 150mW");
    EXPECT_EQ(next_line("^[0-9a-f]{2}: aa ").size(), 66u);
    const std::string before = next_line("^[0-9a-f]{2}: 55 ");
    ASSERT_EQ(before.size(), 66u) << before;
    elevator_to_60(2); /* the elevator is channel 2 in this order */
    next_line("^[0-9a-f]{2}: 55 "); /* one may already have been built */
    const std::string moved = next_line("^[0-9a-f]{2}: 55 ");
    ASSERT_EQ(moved.size(), 66u) << moved;
    /* bytes 5 to 12 carry channels 1 to 4, two bytes each */
    EXPECT_NE(moved.substr(19, 24), before.substr(19, 24)) << before << "\n" << moved;
}

using HubsanRadio = BundledRadio<8>;

TEST_F(HubsanRadio, StartsItsBindHandshake)
{
    EXPECT_EQ(next_line("^Set Tx Power to "), "Set Tx Power to 150mW");
    /* the channel, then the 16 bytes of a bind packet (state 01); no receiver
       answers on this platform, so the handshake goes on */
    const std::string bind = next_line("^[0-9a-f]{2}: 01 ");
    EXPECT_EQ(bind.size(), 51u) << bind;
}

/* A slot takes 3 s. */
using SkyartecRadio = BundledRadio<20>;

TEST_F(SkyartecRadio, SendsABindPacketThenDataPackets)
{
    const std::string bind = next_line("^ 0b 7d 01 01 ");
    EXPECT_TRUE(std::regex_match(bind, std::regex("( [0-9a-f]{2}){12}"))) << bind;
    /* seven channels, centred but for the low throttle: 640 is 02 80 */
    const std::string data = next_line("^ 13 ");
    EXPECT_TRUE(std::regex_match(data, std::regex(" 13 [0-9a-f]{2} 01 02 80 02 80 00 00 02 80( [0-9a-f]{2}){9}")))
        << data;
    EXPECT_TRUE(running());
}

using DsmxRadio = BundledRadio<12>;

TEST_F(DsmxRadio, SetsUpHopsAndAStickChangesALaterPacket)
{
    /* the set-up channel, then the first of the hop list with the plain seed */
    EXPECT_EQ(next_line("^Preamble: ", 20000), "Preamble: 04 33 33");
    EXPECT_EQ(next_line("^Changed channel to ", 20000), "Changed channel to 61");
    EXPECT_EQ(next_line("^Changed channel to ", 30000), "Changed channel to 25");
    EXPECT_EQ(next_line("^CRC: ", 5000), "CRC: LSB=e3 MSB=a5");
    /* a data packet: the id's two bytes, then seven channel words */
    const std::regex packet("^e3 47 ([0-9a-f]{2} ){14}$");
    const std::optional<std::string> first = next_line(packet, 30000);
    ASSERT_TRUE(first.has_value());
    elevator_to_60(3);
    /* the next frame comes within 22 s; the elevator (channel 3) is the third
       word, bytes 6 and 7, and 60 % of it is 1024 + 409 */
    std::optional<std::string> moved;
    const u32 deadline = CLOCK_getms() + 60000;
    while ((moved = next_line(packet, deadline - CLOCK_getms())) && *moved == *first) {
    }
    ASSERT_TRUE(moved.has_value()) << *first;
    EXPECT_EQ(moved->substr(0, 18), first->substr(0, 18)) << *first << "\n" << *moved;
    EXPECT_EQ(moved->substr(18, 6), "15 99 ") << *first << "\n" << *moved;
    EXPECT_EQ(moved->substr(24), first->substr(24)) << *first << "\n" << *moved;
}

/* A WK packet takes 2.8 s, a J6Pro frame 24.55 s. */
using Wk2801Radio = BundledRadio<16>;
using Wk2601Radio = BundledRadio<17>;
using Wk2401Radio = BundledRadio<18>;
using J6ProRadio = BundledRadio<19>;

const std::regex PACKET16("([0-9a-f]{2} ){16}");

TEST_F(Wk2801Radio, WithAFixedIdSendsDataThenABeaconOnItsChannels)
{
    EXPECT_EQ(next_line("^SOPCode: "), "SOPCode: 49 c1 df 62 49 c0 b1 df");
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 04");
    const std::string data = next_line("^[0-9a-f]{2} ");
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    /* the eighth packet is the failsafe beacon: the hop channels, then "bound" */
    const std::string beacon = next_line("^([0-9a-f]{2} ){6}04 08 0c 1b ", 30000);
    EXPECT_TRUE(std::regex_match(beacon, PACKET16)) << beacon;
    EXPECT_TRUE(running());
}

TEST_F(Wk2601Radio, BindsWithItsPrefixThenSendsData)
{
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    const std::string bind = next_line("^[0-9a-f]{2} ");
    EXPECT_EQ(bind.substr(0, 6), "b9 45 ") << bind;
    EXPECT_TRUE(std::regex_match(bind, PACKET16)) << bind;
    /* three bind packets, then data with 0xff in byte 13 */
    const std::string data = next_line("^([0-9a-f]{2} ){13}ff ", 30000);
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    EXPECT_TRUE(running());
}

TEST_F(Wk2401Radio, BindsWithItsPrefixThenSendsData)
{
    EXPECT_EQ(next_line("^Radio Channels: "), "Radio Channels: 04 08 0c");
    const std::string bind = next_line("^[0-9a-f]{2} ");
    EXPECT_EQ(bind.substr(0, 6), "a5 23 ") << bind;
    /* data packets carry 0xf0 in byte 13 */
    const std::string data = next_line("^([0-9a-f]{2} ){13}f0 ", 30000);
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    EXPECT_TRUE(running());
}

TEST_F(J6ProRadio, StartsInDataModeAndSendsEachPacketOnThreeChannels)
{
    /* no bind at start: the data code, then the hop channels and a data packet */
    EXPECT_EQ(next_line("^DATACode: "), "DATACode: 6f be 32 01 db f1 2b 01 e3 5c fa 02 97 93 f9 02");
    EXPECT_EQ(next_line("^Preamble: "), "Preamble: 33 33 02");
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 08");
    const std::string data = next_line("^aa ");
    EXPECT_TRUE(std::regex_match(data, PACKET16)) << data;
    /* channels 9 to 12 are not sent */
    EXPECT_EQ(data.substr(27, 12), "ff ff ff ff ") << data;
    EXPECT_EQ(next_line("^Changed channel to "), "Changed channel to 0d");
    EXPECT_EQ(next_line("^aa "), data) << "the same packet on the second channel";
    EXPECT_TRUE(running());
}

using V202Radio = BundledRadio<13>;
using SltRadio = BundledRadio<14>;

TEST_F(V202Radio, FindsTheChipPrintsItsControlsAndKeepsRunning)
{
    EXPECT_EQ(next_line("^Trying to switch banks$"), "Trying to switch banks");
    EXPECT_EQ(next_line("detected$"), "nRF24L01 detected");
    /* sending starts 50 s in; the second packet prints the controls, after a
       wait for a sent bit this chip never shows */
    EXPECT_TRUE(std::regex_match(next_line("^Raw channels: ", 70000),
                                 std::regex("Raw channels: (-?[0-9]+, ){7}-?[0-9]+")));
    EXPECT_TRUE(std::regex_match(next_line("^Aileron "), std::regex("Aileron [0-9]+, elevator [0-9]+, throttle "
                                                                     "[0-9]+, rudder [0-9]+, led_blink_count [0-9]+")));
    EXPECT_TRUE(running());
}

TEST_F(SltRadio, PrintsItsIdAndHopsAndKeepsRunningPastItsBindPacket)
{
    EXPECT_EQ(next_line("detected$"), "nRF24L01 detected");
    EXPECT_EQ(next_line("^Using id:").size(), strlen("Using id:01234567 fh: ") + 15 * 3);
    /* the bind packet goes out 50 s in, with its waits for a sent bit this chip never shows */
    RUNNER_Wait(55000);
    EXPECT_TRUE(running());
}

/* The PPM model's period of channel `index` (0 for the first) in a "PPM: low=" line. */
int period(const std::string &line, int index)
{
    return std::stoi(line.substr(std::string("PPM: low=400 ").size() + 5 * index, 4));
}

using PpmOutput = BundledRadio<4>;

TEST_F(PpmOutput, PrintsItsTrainAndTheElevatorKeyMovesChannelOne)
{
    /* center 1500, delta 500, notch 400 and six channels; the throttle is low */
    const std::regex train("PPM: low=400 (\\d{4} ){6}");
    const std::string first = next_line("^PPM: ");
    ASSERT_TRUE(std::regex_match(first, train)) << first;
    EXPECT_EQ(period(first, 0), 1500);
    EXPECT_EQ(period(first, 2), 1000) << "throttle at -100 %";

    elevator_to_60(1);
    next_line("^PPM: "); /* a train may have been built before the last key */
    const std::string moved = next_line("^PPM: ");
    ASSERT_TRUE(std::regex_match(moved, train)) << moved;
    EXPECT_EQ(period(moved, 0), 1800) << moved;
    EXPECT_EQ(period(moved, 1), 1500);
}

}  // namespace
