// End-to-end: a changed model is written back at power-off, in the writer's
// form, and the next start reads the change back.
#include "handset_fixture.h"

#include <sys/wait.h>

#include <thread>

namespace e2e {
namespace {

using ModelSave = HandsetTest;

TEST_F(ModelSave, TrimIsSavedAtPowerOffAndComesBackAfterARestart)
{
    const std::string bundled = read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/models/model1.ini");
    for (int i = 0; i < 5; i++) {
        press("shift+e");  // the right vertical trim, five steps up, at a person's pace
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_TRUE(shows(channel_readout(1), "  0.50%"));

    press("apostrophe");
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;

    // The file differs from the bundled one in exactly the trim's value.
    std::string saved = read_file(root() + "/models/model1.ini");
    const std::string added = "value=5,0,0\n";
    const size_t trim2 = saved.find("[trim2]\n");
    ASSERT_NE(trim2, std::string::npos) << saved;
    const size_t at = saved.find(added, trim2);
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_LT(at, saved.find("[trim3]\n")) << "the value belongs to trim 2";
    saved.erase(at, added.size());
    EXPECT_EQ(saved, bundled);

    start_program();
    EXPECT_TRUE(shows(channel_readout(1), "  0.50%"));
}

}  // namespace
}  // namespace e2e
