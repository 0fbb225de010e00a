// End-to-end: the bundled helicopter in the standard mixer mode starts without a
// diagnostic, its throttle curve is edited on the handset and the edit is kept.
#include "handset_fixture.h"

#include <sys/wait.h>

#include <fstream>
#include <regex>
#include <thread>

namespace e2e {
namespace {

constexpr int STANDARD_MODEL = 11;

class StandardMode : public HandsetTest {
protected:
    // The handset starts on the standard-mode model.
    void prepare(const std::string &root) override { start_on_model(root, STANDARD_MODEL); }

    // Keys at a person's pace.
    // The throttle stick (the left one in mode 2) from the bottom to the middle.
    void throttle_to_middle() { key("q", 5); }
};

TEST_F(StandardMode, ThrottleCurveMiddlePointEditedOnTheHandsetMovesTheThrottleAndIsKept)
{
    ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    ASSERT_TRUE(shows(channel_readout(3), "-100.00%"));
    throttle_to_middle();
    ASSERT_TRUE(shows(channel_readout(3), " 10.00%")) << "the normal curve's middle point";
    // Nothing in the model was questioned while it was read.
    for (const char *word : {"Unknown", "Failed", "Invalid", "Bad "})
        EXPECT_EQ(output().text().find(word), std::string::npos) << word << " in:\n" << output().text();

    key("Return");   // the splash gives way to the main page
    key("Return");   // main menu
    key("Return");   // model menu: the standard pages
    key("Down", 5);  // Model setup, Reverse, D/R & Exp, Subtrim, Travel adjust, to Throttle curves
    key("Return");   // the throttle curve page, its mode selector selected
    key("Down", 3);  // through L and H to the middle point M
    key("Return");   // M is set by hand from now on
    key("Right", 5);
    ASSERT_TRUE(shows(channel_readout(3), " 15.00%"));

    press("apostrophe");
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    const std::string saved = read_file(root() + "/models/model11.ini");
    EXPECT_NE(saved.find("points=-100,-72,-43,-14,15,36,57,78,100\n"), std::string::npos)
        << "the points beside M follow it in a straight line:\n" << saved;

    start_program();
    ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    throttle_to_middle();
    EXPECT_TRUE(shows(channel_readout(3), " 15.00%"));
}

}  // namespace
}  // namespace e2e
