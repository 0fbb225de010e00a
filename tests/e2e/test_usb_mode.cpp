// End-to-end: started without its filesystem the program shows the USB logo
// and waits for ENTER to be pressed and released, then starts on defaults.
#include <fstream>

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
    press("apostrophe");
    const auto status = exit_status();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace e2e
