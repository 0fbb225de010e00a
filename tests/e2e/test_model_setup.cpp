// End-to-end: managing models and the handset in the real window: a model renamed
// on the keyboard, copied to another number and loaded back, the brightness
// changed on the transmitter page. (The sticks' calibration, which reads only
// standard output, is a headless test of the runner.)
#include "handset_fixture.h"

#include <sys/wait.h>

#include <fstream>
#include <iostream>
#include <regex>
#include <thread>

namespace e2e {
namespace {

// The bundled model 1 has a fixed id: no binding dialog counts down over the pages.
class ModelSetup : public HandsetTest {
protected:
    // Keys at a person's pace.
    ModelSetup() { key_pause = std::chrono::milliseconds(200); }

    // ENTER held into its long press.
    void long_enter()
    {
        x().key_down("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        x().key_up("Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }

    // From the start to the model setup page (the first row of the model menu).
    void to_model_setup()
    {
        ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
        key("Return");  // the splash gives way to the main page
        key("Return");  // main menu
        key("Return");  // model menu
        key("Return");  // model setup, its File row selected
    }

    // The file's text once it holds `text` (or as it is after the settle time).
    std::string file_once_it_holds(const std::string &path, const std::string &text)
    {
        const auto deadline = after(SETTLE);
        std::string now = read_file(path);
        while (now.find(text) == std::string::npos && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            now = read_file(path);
        }
        if (now.find(text) == std::string::npos) {
            for (const std::string &row : lcd_now())
                std::cerr << row << "\n";
        }
        return now;
    }

    // Powers off and checks the program ended well.
    void power_off()
    {
        press("apostrophe");
        const auto status = exit_status();
        ASSERT_TRUE(status) << "the program still runs";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    }
};

TEST_F(ModelSetup, ModelRenamedOnTheKeyboardIsSavedAndShownAfterARestart)
{
    to_model_setup();
    key("Down");     // Model name
    key("Return");   // the letter keyboard, Q highlighted
    key("Down", 2);  // the shift key
    key("Left");     // round to the delete key
    long_enter();    // a long delete clears the name
    key("Right");    // the shift key again
    key("Return");   // capitals
    key("Up", 2);    // Q
    key("Right", 4);
    key("Return");   // T
    key("Left", 2);
    key("Return");   // E
    key("Down");     // D
    key("Left");
    key("Return");   // S
    key("Up");       // W
    key("Right", 3);
    key("Return");   // T
    key("Down", 3);  // the done key
    key("Return");
    power_off();
    const std::string saved = read_file(root() + "/models/model1.ini");
    EXPECT_EQ(saved.rfind("name=TEST\n", 0), 0u) << saved;

    start_program();
    ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    key("Return");  // the splash gives way to the main page
    EXPECT_TRUE(lcd_matches_golden("main_model1_test"));
}

TEST_F(ModelSetup, ModelCopiedToAnotherNumberAndLoadedBack)
{
    to_model_setup();
    key("Right");    // File: Copy To...
    key("Return");   // the models, none selected
    key("Down", 2);  // model 1, model 2
    key("Return");   // copied there; model 2 is the current model now
    const std::string copy = file_once_it_holds(root() + "/models/model2.ini", "name=Trainer\n");
    EXPECT_EQ(copy.rfind("name=Trainer\n", 0), 0u) << copy;
    EXPECT_NE(copy.find("fixed_id=123456\n"), std::string::npos) << copy;

    key("Return");   // File: Load...
    key("Up");       // model 1
    key("Return");
    power_off();
    EXPECT_NE(tx_ini().find("current_model=1\n"), std::string::npos) << tx_ini();
    EXPECT_EQ(read_file(root() + "/models/model2.ini"), copy) << "loading back leaves the copy as it was";
}

TEST_F(ModelSetup, BrightnessChangedOnTheTransmitterPageActsAtOnceAndIsSaved)
{
    ASSERT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    key("Return");   // the splash gives way to the main page
    key("Return");   // main menu
    key("Down");     // the transmitter menu
    key("Return");
    key("Return");   // transmitter configuration, Language selected
    key("Down", 9);  // stick mode, sticks, five buzz settings, to the backlight
    key("Right");    // 5 to 6
    EXPECT_TRUE(output().wait_for_line(std::regex("^Brightness: 6$"), after(SETTLE))) << output().text();
    power_off();
    EXPECT_NE(tx_ini().find("brightness=6\n"), std::string::npos) << tx_ini();
}

}  // namespace
}  // namespace e2e
