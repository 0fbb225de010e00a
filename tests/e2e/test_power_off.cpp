// End-to-end: the ways the program ends (the power keys and the window's close
// button) and what they leave in the filesystem tree.
#include "handset_fixture.h"

#include <signal.h>
#include <sys/wait.h>

#include <fstream>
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

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl-C, a closed terminal) take the
// power switch's way out: the changed settings are saved, status 0. A missing
// language file sets language 0, so the settings have changed.
class StopSignal : public HandsetTest, public ::testing::WithParamInterface<int> {
protected:
    void prepare(const std::string &root) override
    {
        set_missing_language(root);
    }
};

TEST_P(StopSignal, SavesAndEndsWithStatusZero)
{
    ASSERT_EQ(kill(pid(), GetParam()), 0);
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_NE(tx_ini().find("language=0"), std::string::npos) << tx_ini();
}

INSTANTIATE_TEST_SUITE_P(TermIntHup, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP));

// A stop signal while the close question is open is not held up by it: the
// question goes and the power switch's way out saves the changed settings.
TEST_P(StopSignal, WhileTheCloseQuestionIsOpenSavesAndEnds)
{
    x().send_delete_window(window());
    ASSERT_NE(x().wait_window_of(pid(), after(SETTLE), {window()}), 0u) << "no question was shown";
    ASSERT_EQ(kill(pid(), GetParam()), 0);
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_NE(tx_ini().find("language=0"), std::string::npos) << tx_ini();
}

}  // namespace
}  // namespace e2e
