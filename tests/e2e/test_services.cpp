// End-to-end: the telemetry monitor shows the VODU model's stand-in values, and
// logging switched on with GEAR fills datalog.bin while the data-log page's
// bytes-left figure falls. (The backlight's dimming after its idle time is a
// headless test of the runner.)
#include "handset_fixture.h"

#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

namespace e2e {
namespace {

constexpr size_t LOG_SIZE = 65536;  // the bundled datalog.bin
constexpr size_t HEADER = 12;
constexpr size_t RECORD = 3;        // its mark, then Ch1 and Ch3 (a byte each)

class Services : public HandsetTest {
protected:
    // Model 1 (it has a fixed id: no binding dialog at start), logging Ch1 and
    // Ch3 every second while GEAR stands in position 1.
    void prepare(const std::string &root) override
    {
        const std::string path = root + "/models/model1.ini";
        std::string model = read_file(path);
        const std::string off = "[datalog]\nswitch=None\nrate=1 sec\n";
        const size_t at = model.find(off);
        ASSERT_NE(at, std::string::npos) << model;
        model.replace(at, off.size(), "[datalog]\nswitch=GEAR1\nrate=1 sec\nsource=Ch1\nsource=Ch3\n");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << model;
    }

    std::string log() const { return read_file(root() + "/datalog.bin"); }
};

TEST_F(Services, TelemetryMonitorShowsTheStandInValuesAsTheyArrive)
{
    ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    key("Return");   // the splash gives way to the main page
    key("Return");   // main menu
    key("Down");     // the transmitter menu
    key("Return");
    key("Down", 2);  // past the transmitter configuration and the channel monitor
    key("Return");   // the telemetry monitor
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const LcdArt shown = lcd_now();
    ASSERT_FALSE(shown.empty());
    // the stand-in receiver sends new values all the time
    EXPECT_TRUE(lcd_leaves(shown, std::chrono::seconds(5))) << "the values never changed";
}

TEST_F(Services, LoggingOnGearFillsTheLogAndTheBytesLeftFall)
{
    ASSERT_TRUE(output().wait_for_line(std::regex("^num data: 67 data size: 96$"), after(SETTLE)))
        << output().text();
    ASSERT_EQ(log(), std::string(LOG_SIZE, '\0'));
    key("Return");   // the splash gives way to the main page
    key("Return");   // main menu
    key("Return");   // model menu
    key("Down", 5);  // Model setup, Mixer, Timers, Telemetry config, Trims, to Datalog
    key("Return");
    const LcdArt before = lcd_settled();

    press("z");      // GEAR to position 1: logging on
    EXPECT_TRUE(lcd_leaves(before, std::chrono::seconds(8))) << "the bytes-left figure stayed";
    press("z");      // and off again
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));

    const std::string logged = log();
    ASSERT_EQ(logged.size(), LOG_SIZE) << "the log never grows past its size";
    EXPECT_EQ(static_cast<unsigned char>(logged[0]), 1u) << "a header opens the log";
    size_t records = 0;
    for (size_t at = HEADER; at + RECORD <= logged.size() && static_cast<unsigned char>(logged[at]) == 0xFF;
         at += RECORD)
        records++;
    EXPECT_GE(records, 2u) << "a record a second while GEAR was on";
    EXPECT_EQ(logged.find_first_not_of('\0', HEADER + records * RECORD), std::string::npos)
        << "nothing after the last record";
    // logging is off: the log stays as it is
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(log(), logged);
}

}  // namespace
}  // namespace e2e
