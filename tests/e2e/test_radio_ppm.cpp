// End-to-end: the bundled PPM model prints a pulse train per period from its
// options, and a stick key changes the train's first period.
#include <regex>

#include "handset_fixture.h"

namespace e2e {
namespace {

using PpmOutput = BundledModelTest<4>;

// The period of channel `index` (0 for the first) in a "PPM: low=" line.
int period(const std::string &line, int index)
{
    return std::stoi(line.substr(std::string("PPM: low=400 ").size() + 5 * index, 4));
}

TEST_F(PpmOutput, PrintsItsTrainAndTheElevatorKeyMovesChannelOne)
{
    // Center 1500, delta 500, notch 400 and six channels; the throttle is low.
    const std::regex train("PPM: low=400 (\\d{4} ){6}");
    const std::string first = next_line("^PPM: ");
    ASSERT_TRUE(std::regex_match(first, train)) << first;
    EXPECT_EQ(period(first, 0), 1500);
    EXPECT_EQ(period(first, 2), 1000) << "throttle at -100 %";

    press("e");
    press("e");
    press("e");
    ASSERT_TRUE(shows(channel_readout(1), " 60.00%"));
    next_line("^PPM: ");  // a train may have been built before the last key
    const std::string moved = next_line("^PPM: ");
    ASSERT_TRUE(std::regex_match(moved, train)) << moved;
    EXPECT_EQ(period(moved, 0), 1800) << moved;
    EXPECT_EQ(period(moved, 1), 1500);
}

}  // namespace
}  // namespace e2e
