/* The USB drive mode: the blocking connection used at start-up and the
   ENTER wait loops that hold the handset while the drive is active. */
#include "pages/common/_usb_page.h"

#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

void wait_press(void);
void wait_release(void);
void wait_enter(bool pressed);

} // namespace

int USB_Connect(void)
{
    USB_Enable(0, 1);
    wait_release();
    wait_press();
    wait_release();
    USB_Disable();
    return 0;
}

namespace {

void wait_press(void)
{
    tfp_printf("Wait Press\n");
    wait_enter(true);
    tfp_printf("Pressed\n");
}

void wait_release(void)
{
    tfp_printf("Wait Release\n");
    wait_enter(false);
    tfp_printf("Released\n");
}

/* Polls once a tick until ENTER is in the wanted state; only the buttons,
   the watchdog and the power switch (with the window and the outside
   input) are served meanwhile. Turning the power off is the main loop's
   power-off, with its saves. */
void wait_enter(bool pressed)
{
    for (;;) {
        CLOCK_ResetWatchdog();
        const bool held = (ScanButtons() & BUTTON_MASK(BUT_ENTER)) != 0;
        if (held == pressed)
            return;
        if (PWR_CheckPowerSwitch())
            PWR_PowerOff();
        CLOCK_WaitTick();
    }
}

} // namespace
