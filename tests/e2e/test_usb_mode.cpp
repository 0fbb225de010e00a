// End-to-end: started without its filesystem the program shows the USB logo
// and waits for ENTER to be pressed and released, then starts on defaults;
// how that picture and the clear after it reach the window.
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "handset_fixture.h"

namespace e2e {
namespace {

class UsbMode : public HandsetTest {
protected:
    bool with_filesystem() const override { return false; }
    const char *started_line() const override { return "^Wait Press$"; }
};

// The blank LCD with the logo's ASCII art centred on it, as the handset draws it.
LcdArt usb_logo_lcd()
{
    std::ifstream in(VELMORA_SOURCE_DIR "/tools/art/usb_logo.txt");
    std::vector<std::string> art;
    for (std::string row; std::getline(in, row);)
        if (!row.empty())
            art.push_back(row);
    LcdArt lcd = blank_lcd();
    if (art.empty())
        return lcd;
    const int x0 = (LCD_WIDTH - static_cast<int>(art[0].size())) / 2;
    const int y0 = (LCD_HEIGHT - static_cast<int>(art.size())) / 2;
    for (size_t y = 0; y < art.size(); y++)
        lcd[y0 + y].replace(x0, art[y].size(), art[y]);
    return lcd;
}

TEST_F(UsbMode, ShowsTheLogoAndGoesOnAfterEnter)
{
    const LcdArt logo = usb_logo_lcd();
    ASSERT_NE(logo, blank_lcd()) << "no logo art to compare with";
    EXPECT_TRUE(lcd_shows(logo));
    EXPECT_TRUE(running());
    press("Return");
    EXPECT_TRUE(output().wait_for_line(std::regex("^Pressed$"), after(SETTLE)));
    EXPECT_TRUE(output().wait_for_line(std::regex("^Released$"), after(SETTLE)));
    EXPECT_TRUE(output().wait_for_line(std::regex("^Contrast: 5$"), after(SETTLE))) << output().text();
    // Without a filesystem root the new model, named on loading, has no
    // folder to go to: the power-off says so and ends with status 1.
    press("apostrophe");
    const auto status = exit_status();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status;
    output().read_to_end(after(SETTLE));
    EXPECT_NE(output().text().find("Couldn't open file: models/model1.ini\n"), std::string::npos) << output().text();
    EXPECT_NE(output().text().find("The changed files were not saved\n"), std::string::npos) << output().text();
}

// Without --root the missing bundled root still starts in USB mode, and one
// line on standard error says why.
TEST_F(UsbMode, SaysNoFilesystemWasFound)
{
    EXPECT_TRUE(running());
    EXPECT_EQ(read_file(scratch() + "/program.err"),
              "emu_zud_orov10: no filesystem found at filesystem/zere10; starting in USB mode\n");
}

TEST_F(UsbMode, WaitsWithoutKeepingACoreBusy)
{
    const double share = cpu_share(std::chrono::seconds(2));
    EXPECT_GE(share, 0.0);
    EXPECT_LT(share, 0.25) << "the USB wait keeps a core busy";
    press("Return");
    EXPECT_TRUE(output().wait_for_line(std::regex("^Pressed$"), after(SETTLE)));
}

// The rows the wait loop drew were pushed on their own; keys that change
// nothing leave them, and a whole redraw of the LCD (its area exposed) shows
// the same picture.
TEST_F(UsbMode, WholeRedrawShowsThePushedPicture)
{
    const LcdArt logo = usb_logo_lcd();
    ASSERT_NE(logo, blank_lcd()) << "no logo art to compare with";
    EXPECT_TRUE(lcd_shows(logo));
    for (const char *key : {"m", "comma", "m"}) {  // switches this handset does not read
        press(key);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(lcd_shows(logo, std::chrono::milliseconds(0))) << "after " << key;
        x().cover(window(), LCD_X, LCD_Y, 2 * LCD_WIDTH, 2 * LCD_HEIGHT);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        EXPECT_TRUE(lcd_shows(logo, std::chrono::milliseconds(0))) << "redrawn after " << key;
    }
}

// After the wait start-up goes on and draws its first screen: without a
// filesystem there is no font nor picture, so the LCD is blank.
TEST_F(UsbMode, AfterTheWaitTheFirstScreenReplacesTheLogo)
{
    ASSERT_TRUE(lcd_shows(usb_logo_lcd()));
    press("Return");
    ASSERT_TRUE(output().wait_for_line(std::regex("^Contrast: 5$"), after(SETTLE))) << output().text();
    EXPECT_TRUE(lcd_shows(blank_lcd()));
}

// Before the settings were read there is nothing to save: either answer of
// the close question only ends the program, and no settings file appears.
class UsbModeClosed : public UsbMode, public ::testing::WithParamInterface<const char *> {};

TEST_P(UsbModeClosed, WritesNoSettingsAndEndsWithStatusZero)
{
    x().send_delete_window(window());
    const unsigned long dialog = x().wait_window_of(pid(), after(SETTLE), {window()});
    ASSERT_NE(dialog, 0u) << "no question was shown";
    ASSERT_TRUE(x().focus(dialog, after(SETTLE)));
    press(GetParam());
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs after the answer";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(scratch()))
        EXPECT_NE(entry.path().filename(), "tx.ini") << entry.path();
}

// Escape answers "Save & Exit", Return "Exit".
INSTANTIATE_TEST_SUITE_P(Answers, UsbModeClosed, ::testing::Values("Escape", "Return"));

}  // namespace
}  // namespace e2e
