/* The about page: what the firmware is and the version it was built as;
   EXIT goes back to the menu it came from. */
#include "config/language.h"
#include "pages/128x64x1/pages.h"
#include "target/zud_orov10/capabilities.h"
#include "version.h"

namespace {

auto &gui = gui_objs.u.about;

/* The project has no web address; this line says what the firmware is. */
constexpr char ABOUT_LINE[] = "Velmora handset firmware";

u8 about_action(u32 buttons, u8 flags, void *)
{
    if ((buttons & BUTTON_MASK(BUT_EXIT)) && !(flags & BUTTON_RELEASE))
        PAGE_ChangeByID(PAGEID_MENU, -1);
    return 1;
}

} // namespace

void PAGE_AboutInit(int)
{
    PAGE_RemoveAllObjects();
    PAGE_ShowHeader(PAGE_GetName(PAGEID_ABOUT));
    PAGE_SetActionCB(about_action);
    GUI_CreateLabelBox(&gui.label[0], 0, 15, 128, 12, &Display.font[STYLE_DEFAULT], nullptr, nullptr, ABOUT_LINE);
    GUI_CreateLabelBox(&gui.label[1], 0, 30, 128, 12, &Display.font[STYLE_DEFAULT], nullptr, nullptr,
                       _tr("Velmora FW version:"));
    GUI_CreateLabelBox(&gui.label[2], 0, 45, 128, 12, &Display.font[STYLE_MICRO], nullptr, nullptr, VelmoraVersion);
}
