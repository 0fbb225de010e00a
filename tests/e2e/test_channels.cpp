// End-to-end: the channel read-outs follow the sticks through the mixers of
// the bundled model 1 (a VODU plane, elevator-aileron-throttle-rudder order).
#include "handset_fixture.h"

namespace e2e {
namespace {

class Channels : public HandsetTest {};

TEST_F(Channels, ThrottleChannelFollowsTheLeftStickInModeTwo)
{
    const Readout throttle = channel_readout(3);
    ASSERT_TRUE(shows(throttle, "-100.00%"));
    for (const char *expected : {"-80.00%", "-60.00%", "-40.00%", "-20.00%", "  0.00%"}) {
        press("q");
        ASSERT_TRUE(shows(throttle, expected));
    }
}

TEST_F(Channels, EachStickDrivesItsChannel)
{
    struct Case {
        const char *key;
        int channel;
        const char *expected;
    } cases[] = {
        {"r", 2, " 20.00%"}, // aileron: right stick horizontal
        {"e", 1, " 20.00%"}, // elevator: right stick vertical in mode 2
        {"w", 4, " 20.00%"}, // rudder: left stick horizontal
        {"z", 5, "100.00%"}, // gear switch
    };
    for (const Case &c : cases) {
        press(c.key);
        ASSERT_TRUE(shows(channel_readout(c.channel), c.expected)) << c.key;
    }
}

}  // namespace
}  // namespace e2e
