/* The about page: its three lines, and EXIT back to the menu it came from. */
#include <gtest/gtest.h>

#include <string>

#include "golden.h"
#include "misc_page_fixture.h"
#include "screen_model.h"
#include "version.h"

namespace {

// Opens the about page through PAGE_ChangeByID and reads it back from the screen model, so wording
// and position are checked on objects and the drawn result on pixels. One test also compares the
// screen with a stored picture; the other taps keys.
class AboutPage : public MiscPageTest {};

TEST_F(AboutPage, ShowsWhatTheFirmwareIsAndItsVersion)
{
    PAGE_ChangeByID(PAGEID_ABOUT, -1);
    ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_ABOUT);
    ASSERT_NE(SCREEN_Find("About Velmora"), nullptr) << SCREEN_Describe();
    for (const char *text : {"Velmora handset firmware", "Velmora FW version:"})
        EXPECT_NE(SCREEN_Find(text), nullptr) << text << "\n" << SCREEN_Describe();
    const ScreenObject *version = SCREEN_Find(VelmoraVersion);
    ASSERT_NE(version, nullptr) << SCREEN_Describe();
    EXPECT_EQ(version->box.y, 45);
    // rfind from position 0 can match only at the very start, so a result of 0 means the version
    // begins with this prefix.
    EXPECT_EQ(std::string(VelmoraVersion).rfind("zud_orov10-v", 0), 0u) << VelmoraVersion;
    EXPECT_LE(std::string(VelmoraVersion).size(), 32u);
    // The pixel checks read the display, so the page must be drawn first.
    GUI_RefreshScreen();
    EXPECT_TRUE(rows_lit(45, 56)) << "the version is drawn";
    /* the revision changes with every commit: blank the version line */
    LCD_FillRect(0, 45, 128, 12, 0);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/about.txt"));
}

TEST_F(AboutPage, TakesEveryKeyAndLeavesOnExit)
{
    PAGE_ChangeByID(PAGEID_ABOUT, -1);
    for (int button : {BUT_UP, BUT_DOWN, BUT_LEFT, BUT_RIGHT, BUT_ENTER}) {
        tap(button);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_ABOUT) << button;
    }
    tap(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

} // namespace
