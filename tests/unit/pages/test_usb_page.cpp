/* The USB page: ENTER turns the drive on and holds the handset until ENTER
   is pressed and released again; power-off meanwhile saves like any other. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/tx.h"
#include "main.h"
#include "misc_page_fixture.h"
#include "pages/common/_usb_page.h"
#include "screen_model.h"
#include "startup_fixture.h"

namespace {

constexpr int KEY_ENTER = 0xFF0D;
constexpr char WAIT_LINES[] = "Wait Release\nReleased\nWait Press\nPressed\nWait Release\nReleased\n";
constexpr char TURN_ON[] = "Press ENT to turn \nUSB drive On";

class UsbPage : public MiscPageTest {
protected:
    void SetUp() override
    {
        MiscPageTest::SetUp();
        PAGE_ChangeByID(PAGEID_USB, 0);
        GUI_RefreshScreen();
        HEADLESS_Reset();
    }

    /* The page's own ENTER registration lives in the page memory that the
       next test's page reuses: it leaves the chain with the page. */
    void TearDown() override
    {
        if (PAGE_GetCurrentPage() == PAGEID_USB)
            PAGE_USBExit();
        MiscPageTest::TearDown();
    }

    /* The press and release that end the wait, given as the window would
       when the handset shows it is waiting for them. */
    static void queue_second_press()
    {
        HEADLESS_QueueKey("\r", KEY_ENTER, 0, true, "Wait Press\n");
        HEADLESS_QueueKey("\r", KEY_ENTER, 0, false, "Wait Release\n");
    }
};

TEST_F(UsbPage, EnterTurnsTheDriveOnUntilTheNextPressAndRelease)
{
    ASSERT_NE(SCREEN_Find(TURN_ON), nullptr) << SCREEN_Describe();
    const std::string drive_off = HEADLESS_LcdPicture();
    for (int round = 0; round < 2; round++) {
        queue_second_press();
        tap(BUT_ENTER);
        EXPECT_EQ(HEADLESS_QueuedKeys(), 0u) << "the second press and release end the wait";
        EXPECT_EQ(HEADLESS_TakeOutput(), WAIT_LINES);
        HEADLESS_Reset();
        /* while waiting the screen said ENTER turns the drive off */
        EXPECT_NE(HEADLESS_LcdPicture(), drive_off);
        EXPECT_NE(SCREEN_Find(TURN_ON), nullptr) << SCREEN_Describe();
        GUI_RefreshScreen();
        EXPECT_EQ(HEADLESS_LcdPicture(), drive_off);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_USB);
    }
}

TEST_F(UsbPage, ReleaseAfterALongPressDoesNothing)
{
    hold_button(BUT_ENTER, 700);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_USB);
}

TEST_F(UsbPage, ExitGoesToTheMainMenuAndTakesItsEnterHandlerAlong)
{
    tap(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    tap(BUT_ENTER);
    EXPECT_EQ(HEADLESS_TakeOutput().find("Wait"), std::string::npos);
}

/* Power-off inside the wait, once start-up has read the settings. */
using UsbWaitPowerOffDeathTest = StartupTest;

TEST_F(UsbWaitPowerOffDeathTest, SavesTheChangedSettingsBeforeShuttingDown)
{
    struct Case {
        const char *what;
        bool can_save;
        u8 brightness;  /* a change from what the file holds */
        int status;
    };
    constexpr Case cases[] = {
        {"saved", true, 9, 0},
        {"the save fails", false, 3, EXIT_SAVE_FAILED},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MAIN_Startup();
        if (!c.can_save) {
            ASSERT_EQ(mkdir((tx_path() + ".tmp").c_str(), 0755), 0);
        }
        const std::string before = read_file(tx_path());
        ASSERT_NE(Transmitter.brightness, c.brightness);
        Transmitter.brightness = c.brightness;
        EXPECT_EXIT(
            {
                Gui.buttons = 0;
                Gui.powerdown = 1;
                USB_Connect();
            },
            ::testing::ExitedWithCode(c.status), "");
        const std::string after = read_file(tx_path());
        if (c.can_save) {
            EXPECT_NE(after.find("brightness=" + std::to_string(c.brightness) + "\n"), std::string::npos) << after;
        } else {
            EXPECT_EQ(after, before);
        }
        TearDown();
        rmdir((tx_path() + ".tmp").c_str());
        ASSERT_EQ(chdir(scratch.path().c_str()), 0);
    }
}

} // namespace
