// End-to-end: the handset's screens in the real window: the splash, the main
// page of the bundled model, the menu and back, and the start-up safety dialog.
#include "handset_fixture.h"
#include "target/headless/runner.h"

#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>

namespace e2e {
namespace {

// The bundled model 1 (with its fixed id no binding dialog counts down over
// the screens) with more safety rules.
void give_model1_more_safety(const std::string &root, const std::string &more_safety)
{
    const std::string path = root + "/models/model1.ini";
    std::ifstream in(path, std::ios::binary);
    std::string model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = model.find("[safety]\nAuto=min\n");
    ASSERT_NE(at, std::string::npos);
    model.insert(at + 18, more_safety);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << model;
}

constexpr int SPLASH_VERSION_ROW = 51;

class Screens : public HandsetTest {
protected:
    // The splash stays 3.5 s (splash_delay=35 in tx.ini), then the main page.
    void to_main_page()
    {
        const LcdArt splash = lcd_settled();
        const auto deadline = after(std::chrono::seconds(6));
        while (lcd_now() == splash && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(lcd_matches_golden("main_model1"));
    }
};

TEST_F(Screens, ColdStartShowsTheSplashThenTheMainPageWithoutDiagnostics)
{
    // The splash's last rows hold the version text, which changes with every build.
    EXPECT_TRUE(lcd_matches_golden("splash", SETTLE, SPLASH_VERSION_ROW));
    to_main_page();
    // Nothing but the handset's start-up lines and the radio's traffic.
    for (const std::string &line : output().lines())
        for (const char *word : RUNNER_DIAGNOSTICS)
            EXPECT_EQ(line.find(word), std::string::npos) << line;
}

TEST_F(Screens, EnterOpensTheMenuAndExitReturnsToTheSameMainPage)
{
    to_main_page();
    const LcdArt main_page = lcd_settled();
    press("Return");
    EXPECT_TRUE(lcd_matches_golden("main_menu"));
    press("Escape");
    EXPECT_TRUE(lcd_shows(main_page));
}

// In stick mode 2 the elevator is the right vertical stick, which starts at
// the centre: with a safe value of -100 % for it the protocol waits behind
// the safety dialog until that stick comes down (key d).
class SafetyAtStart : public HandsetTest {
protected:
    void prepare(const std::string &root) override { give_model1_more_safety(root, "ELE=min\n"); }
};

TEST_F(SafetyAtStart, DialogClosesWhenTheStickComesDownAndTheRadioStarts)
{
    EXPECT_TRUE(lcd_matches_golden("safety_dialog"));  // the version under it starts the same in every build
    const LcdArt dialog = lcd_settled();
    EXPECT_FALSE(output().wait_for_line(std::regex("^Radio Channels: "), after(std::chrono::milliseconds(1500))))
        << "the radio started with the throttle unsafe";
    for (int i = 0; i < 5; i++)
        press("d");  // input 3 down to its bottom
    EXPECT_TRUE(output().wait_for_line(std::regex("^Radio Channels: "), after(SETTLE))) << output().text();
    EXPECT_TRUE(lcd_leaves(dialog)) << "the dialog stays";
}


// The number the handset gives a language file: its place among the lang*
// regular files of language/, in the order the folder lists them.
int language_number(const std::string &root, const std::string &file)
{
    DIR *dir = opendir((root + "/language").c_str());
    if (!dir)
        return 0;
    int count = 0, found = 0;
    while (const dirent *entry = readdir(dir)) {
        const std::string name = entry->d_name;
        struct stat st;
        if (name.compare(0, 4, "lang") != 0 || stat((root + "/language/" + name).c_str(), &st) != 0 ||
            !S_ISREG(st.st_mode))
            continue;
        count++;
        if (name == file)
            found = count;
    }
    closedir(dir);
    return found;
}

// The settings name the German translation: the menu comes up in German, and
// the setting is still there after the power-off.
class German : public HandsetTest {
protected:
    void prepare(const std::string &root) override
    {
        number_ = language_number(root, "lang_de.txt");
        ASSERT_GT(number_, 0) << "no German translation is shipped";
        std::string tx = read_file(root + "/tx.ini");
        const size_t at = tx.find("language=0\n");
        ASSERT_NE(at, std::string::npos);
        tx.replace(at, 11, "language=" + std::to_string(number_) + "\n");
        std::ofstream(root + "/tx.ini", std::ios::binary | std::ios::trunc) << tx;
    }
    int number_ = 0;
};

TEST_F(German, MenuComesUpInGermanAndTheSettingStays)
{
    press("Return");  // leaves the splash
    const LcdArt main_page = lcd_settled();
    press("Return");
    EXPECT_TRUE(lcd_matches_golden("main_menu_de"));
    EXPECT_NE(lcd_settled(), main_page);
    press("apostrophe");
    ASSERT_TRUE(exit_status());
    EXPECT_NE(tx_ini().find("language=" + std::to_string(number_) + "\n"), std::string::npos) << tx_ini();
}

}  // namespace
}  // namespace e2e
