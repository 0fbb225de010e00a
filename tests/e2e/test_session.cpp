// End-to-end: the program as a whole on its working copy: the window's title,
// one copy per filesystem root, idle CPU, and the exit status of a failed save.
#include "handset_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace e2e {
namespace {

using Session = HandsetTest;

TEST_F(Session, WindowIsTitledWithTheProgramAndTheHandset)
{
    EXPECT_EQ(x().title(window()), "Velmora \u2014 VODU-10");
}

TEST_F(Session, SecondCopyOnTheSameRootSaysSoAndEnds)
{
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
    PipeReader second_out(fds[0]);
    SpawnOptions options;
    options.cwd = scratch();
    options.stdout_fd = fds[1];
    options.dies_with_parent = true;
    const pid_t second = spawn({EMU_BINARY}, x().env(), options);
    close(fds[1]);

    const auto status = wait_exit(second, after(SETTLE));
    if (!status)
        kill_and_reap(second);
    ASSERT_TRUE(status) << "the second copy still runs; its output:\n" << second_out.text();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << "wait status " << *status;
    second_out.read_to_end(after(SETTLE));
    const std::string message =
        "Filesystem root " + fs::canonical(root()).string() + " is in use by another copy of the program\n";
    EXPECT_NE(second_out.text().find(message), std::string::npos) << second_out.text();
    EXPECT_EQ(second_out.text().find("Set CYRF6936"), std::string::npos) << "the second copy read the settings";

    // The first copy goes on as before.
    press("e");
    EXPECT_TRUE(shows(input_readout(3), " 20.00%"));
}

TEST_F(Session, MainLoopSleepsBetweenTicks)
{
    const double share = cpu_share(std::chrono::seconds(2));
    EXPECT_GE(share, 0.0);
    EXPECT_LT(share, 0.25) << "the idle program keeps a core busy";
}

// A missing language file sets language 0, so the settings change and are
// saved at power-off; a folder in place of the temporary file makes the save
// fail even for root.
class FailedSave : public HandsetTest {
protected:
    void prepare(const std::string &root) override
    {
        const std::string tx = set_missing_language(root);
        fs::create_directory(root + "/tx.ini.tmp");
        changed_ = tx;
    }
    // Ends the program through the window's close question, answered with `answer`.
    void close_and_answer(const char *answer)
    {
        x().send_delete_window(window());
        const unsigned long dialog = x().wait_window_of(pid(), after(SETTLE), {window()});
        ASSERT_NE(dialog, 0u) << "no question was shown";
        ASSERT_TRUE(x().focus(dialog, after(SETTLE)));
        press(answer);
    }
    void expect_failure_reported()
    {
        const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    output().read_to_end(after(SETTLE));
    EXPECT_NE(output().text().find("Couldn't open tx.ini\n"), std::string::npos) << output().text();
    EXPECT_NE(output().text().find("The changed files were not saved\n"), std::string::npos) << output().text();
        EXPECT_EQ(tx_ini(), changed_) << "the old file stays whole";
    }
    std::string changed_;
};

TEST_F(FailedSave, AtPowerOffEndsWithANonZeroStatusAndSaysSo)
{
    press("apostrophe");
    expect_failure_reported();
}

TEST_F(FailedSave, AtSaveAndExitEndsWithANonZeroStatusAndSaysSo)
{
    close_and_answer("Escape");  // "Save & Exit"
    expect_failure_reported();
}

TEST_F(FailedSave, ExitWithoutSavingEndsWithStatusZero)
{
    close_and_answer("Return");  // "Exit"
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    EXPECT_EQ(tx_ini(), changed_);
}

}  // namespace
}  // namespace e2e
