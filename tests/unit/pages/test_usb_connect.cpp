/* The start-up USB wait: ENTER released, pressed and released again, with
   its messages, and the power switch ending the wait. */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "headless.h"
#include "pages/common/_usb_page.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* The buttons a user holds while the wait loop polls: each set stays for
   POLLS power-switch checks of the loop, so that the loop has seen it many
   times before the next; the last one stays. Served as the outside input
   at each check, on the loop's own clock. */
constexpr int POLLS = 100;
constexpr u32 HELD[] = {BUTTON_MASK(BUT_ENTER), 0u, BUTTON_MASK(BUT_ENTER),
                        BUTTON_MASK(BUT_LEFT) /* other keys are not ENTER */};
int checks;

void hold_in_turn(void)
{
    const int last = static_cast<int>(std::size(HELD)) - 1;
    Gui.buttons = HELD[std::min(checks++ / POLLS, last)];
}

} // namespace

TEST(UsbConnect, WaitsForReleasePressRelease)
{
    Gui.powerdown = 0;
    Gui.buttons = HELD[0];
    HEADLESS_Reset();
    checks = 0;
    const u32 start_ms = CLOCK_getms();
    EMU_SetInputSource(hold_in_turn);
    const int result = USB_Connect();
    EMU_SetInputSource(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Wait Release\nReleased\nWait Press\nPressed\nWait Release\nReleased\n");
    EXPECT_EQ(checks, 3 * POLLS + 1) << "each set of buttons was seen at every check until it changed";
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
