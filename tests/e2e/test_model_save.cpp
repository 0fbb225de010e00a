// End-to-end: a changed model (a trim, a mixer's scale edited on the handset)
// is written back at power-off, in the writer's form, and read back at the next start.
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


TEST_F(ModelSave, ScaleEditedInTheMixerEditorMovesTheChannelAndIsSaved)
{
    const std::string bundled = read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/models/model1.ini");
    const auto key = [this](const std::string &name, int times = 1) {
        for (int i = 0; i < times; i++) {
            press(name);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    };
    // The radio has started (the bundled model starts bound); a key leaves the splash.
    ASSERT_TRUE(output().wait_for_line(std::regex("^SOPCode: "), after(SETTLE))) << output().text();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    key("Return");  // the splash gives way to the main page
    key("Return");  // main menu
    key("Return");  // model menu, Model setup selected
    key("Down");    // Mixer
    key("Return");  // the list, its first name selected
    key("Down", 5); // through 1-ELE, its template, 2-AIL, its template, 3-THR, to its template
    key("Return");  // the mixer editor of channel 3
    key("Down", 2); // to the scale
    key("Right", 5);
    x().key_down("Return");  // a long ENTER saves and stays
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    x().key_up("Return");
    ASSERT_TRUE(shows(channel_readout(3), "-105.00%"));

    press("apostrophe");
    ASSERT_TRUE(exit_status()) << "the program still runs";
    std::string saved = read_file(root() + "/models/model1.ini");
    const size_t channel3 = saved.find("[channel3]\n");
    ASSERT_NE(channel3, std::string::npos) << saved;
    const std::string added = "scalar=105\n";
    const size_t at = saved.find(added, channel3);
    ASSERT_NE(at, std::string::npos) << saved;
    EXPECT_LT(at, saved.find("[channel4]\n")) << "the scale belongs to channel 3's mixer";
    saved.erase(at, added.size());
    EXPECT_EQ(saved, bundled);

    start_program();
    EXPECT_TRUE(shows(channel_readout(3), "-105.00%"));
}

}  // namespace
}  // namespace e2e
