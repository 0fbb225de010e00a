// End-to-end: the read-outs right after the program has started with the
// bundled settings (stick mode 2); the screens are tested in test_screens.
#include "handset_fixture.h"

namespace e2e {
namespace {

using Start = HandsetTest;

TEST_F(Start, InputReadoutsShowModeTwoCentres)
{
    // Mode 2: the throttle is the left vertical stick, held at the bottom.
    static const char *const expected[20] = {
        "  0.00%",  "-100.00%", "  0.00%",  "  0.00%",  "  0.00%",  "  0.00%",  "100.00%",
        "-100.00%", "100.00%",  "-100.00%", "100.00%",  "-100.00%", "100.00%",  "-100.00%",
        "100.00%",  "-100.00%", "-100.00%", "100.00%",  "-100.00%", "-100.00%",
    };
    for (int input = 1; input <= 20; input++)
        EXPECT_TRUE(shows(input_readout(input), expected[input - 1]));
}

}  // namespace
}  // namespace e2e
