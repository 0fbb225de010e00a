/* The USB page: the drive's state, and its own ENTER handler that turns
   the drive on and holds the handset until ENTER is pressed again. */
#include "config/language.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_usb_page.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

auto &gui = gui_objs.u.usb;
auto &mp = pagemem.u.usb_page;

/* While the drive is on, ENTER turns it off. */
const char *state_text(guiObject_t *, const void *)
{
    tfp_snprintf(tempstring, sizeof tempstring, "%s %s", _tr("Press ENT to turn \nUSB drive"),
                 mp.active ? _tr("Off") : _tr("On"));
    return tempstring;
}

/* Releases are taken; EXIT goes back to the main menu. */
u8 usb_action(u32 buttons, u8 flags, void *)
{
    if (flags & BUTTON_RELEASE)
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        PAGE_ChangeByID(PAGEID_MENU, 0);
        return 1;
    }
    return 0;
}

void draw_page(bool active)
{
    mp.active = active;
    PAGE_RemoveAllObjects();
    PAGE_ShowHeader(_tr("USB"));
    PAGE_SetActionCB(usb_action);
    GUI_CreateLabelBox(&gui.label, 0, 15, 128, 40, &Display.font[STYLE_DEFAULT], state_text, nullptr,
                       nullptr);
}

/* Takes every ENTER event; a plain release (not the end of a long press)
   turns the drive on until the next press and release. */
u8 enter_handler(u32, u8 flags, void *)
{
    if (flags != BUTTON_RELEASE)
        return 1;
    draw_page(true);
    GUI_RefreshScreen();
    USB_Connect();
    draw_page(false);
    return 1;
}

} // namespace

void PAGE_USBInit(int)
{
    PAGE_SetModal(0);
    draw_page(false);
    BUTTON_RegisterCallback(&mp.action, BUTTON_MASK(BUT_ENTER), BUTTON_PRESS | BUTTON_RELEASE | BUTTON_PRIORITY,
                            enter_handler, nullptr);
}

void PAGE_USBEvent(void)
{
}

void PAGE_USBExit(void)
{
    BUTTON_UnregisterCallback(&mp.action);
}
