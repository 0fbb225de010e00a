/* The start-up USB wait: ENTER released, pressed and released again, with
   its messages, and the power switch ending the wait. */
#include <gtest/gtest.h>

#include <thread>

#include "headless.h"
#include "pages/common/_usb_page.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* Waits until the loop has polled the window many times more, so it has
   seen the buttons as they are now. */
void let_loop_poll(void)
{
    const int start = HEADLESS_WindowChecks();
    while (HEADLESS_WindowChecks() - start < 100)
        std::this_thread::yield();
}

} // namespace

TEST(UsbConnect, WaitsForReleasePressRelease)
{
    Gui.powerdown = 0;
    Gui.buttons = BUTTON_MASK(BUT_ENTER);
    HEADLESS_Reset();
    const u32 start_ms = CLOCK_getms();
    int result = -1;
    std::thread usb([&result] { result = USB_Connect(); });
    for (u32 buttons : {0u, BUTTON_MASK(BUT_ENTER)}) {
        let_loop_poll();
        Gui.buttons = buttons;
    }
    let_loop_poll();
    Gui.buttons = BUTTON_MASK(BUT_LEFT); /* other keys are not ENTER */
    usb.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Wait Release\nReleased\nWait Press\nPressed\nWait Release\nReleased\n");
    /* between two polls the loop sleeps until the next tick */
    EXPECT_GE(CLOCK_getms() - start_ms + 3, static_cast<u32>(HEADLESS_WindowChecks()));
    Gui.buttons = 0;
}

TEST(UsbConnectDeathTest, PowerSwitchShutsDownWhileWaiting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Gui.buttons = 0;
            Gui.powerdown = 1;
            USB_Connect();
        },
        ::testing::ExitedWithCode(0), "");
}
