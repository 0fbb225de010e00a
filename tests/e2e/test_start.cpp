// End-to-end: the read-outs right after the program has started with the
// bundled settings (stick mode 2), and a start on a root that is not there;
// the screens are tested in test_screens.
#include "handset_fixture.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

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

// --root naming a folder that is not there is a usage error: said on
// standard error, status 2, no window in USB mode.
TEST(StartOnRoot, AMissingRootIsSaidAndEndsWithStatusTwo)
{
    std::string dir = (std::filesystem::temp_directory_path() / "velmora-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    {
        XServer x(dir);
        const int err = open((dir + "/program.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(err, 0);
        SpawnOptions options;
        options.cwd = dir;
        options.stderr_fd = err;
        options.dies_with_parent = true;
        const pid_t pid = spawn({EMU_BINARY, "--root", dir + "/missing"}, x.env(), options);
        close(err);
        const auto status = wait_exit(pid, after(SETTLE));
        if (!status)
            kill_and_reap(pid);
        ASSERT_TRUE(status) << "the program still runs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << "wait status " << *status;
        std::ifstream in(dir + "/program.err");
        std::stringstream messages;
        messages << in.rdbuf();
        EXPECT_EQ(messages.str(), "emu_zud_orov10: no filesystem root at " + dir + "/missing\n");
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace
}  // namespace e2e
