// End-to-end: the ways the program ends (the power keys and the window's close
// button) and what they leave in the filesystem tree.
#include "handset_fixture.h"

#include <sys/wait.h>

#include <thread>

namespace e2e {
namespace {

class PowerKey : public HandsetTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(PowerKey, EndsWithStatusZeroAndLeavesTxIniAlone)
{
    press("e");  // a stick movement is no setting
    ASSERT_TRUE(shows(input_readout(3), " 20.00%"));
    press(GetParam());
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_EQ(tx_ini(), bundled_tx_ini());
}

INSTANTIATE_TEST_SUITE_P(ApostropheAndBackslash, PowerKey, ::testing::Values("apostrophe", "backslash"));

class CloseButton : public HandsetTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(CloseButton, AsksFirstThenEndsWithStatusZero)
{
    const Picture question = close_question_reference();  // drawn first: the two must never overlap
    x().send_delete_window(window());
    const unsigned long dialog = x().wait_window_of(pid(), after(SETTLE), {window()});
    ASSERT_NE(dialog, 0u) << "no question was shown";
    EXPECT_TRUE(window_shows(dialog, question, "question"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(running()) << "the program ended before the question was answered";

    ASSERT_TRUE(x().focus(dialog, after(SETTLE)));
    press(GetParam());
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs after the answer";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_EQ(tx_ini(), bundled_tx_ini());
}

// Return takes the default answer, Escape the first button.
INSTANTIATE_TEST_SUITE_P(Answers, CloseButton, ::testing::Values("Return", "Escape"));

}  // namespace
}  // namespace e2e
