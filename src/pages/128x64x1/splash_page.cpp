/* The splash page shown at start-up: the picture and the version, until
   the set delay has passed or a key is pressed; then the main page. */
#include "pages/128x64x1/pages.h"
#include "config/tx.h"
#include "screen/lcd_gfx.h"
#include "target.h"
#include "version.h"

namespace {

auto &gui = gui_objs.u.splash;

constexpr char SPLASH_FILE[] = "media/splash.bmp";
constexpr u16 SPLASH_MAX_W = 126;
constexpr u16 SPLASH_MAX_H = 48;
/* The picture is centred above the version line. */
constexpr int PICTURE_AREA_W = 128;
constexpr int PICTURE_AREA_H = 52;
constexpr u32 DELAY_UNIT_MS = 100;

/* When the main page opens: set by the first event the page gets with no
   dialog open, 0 until then. */
u32 deadline;

/* Any event of the navigation keys opens the main page. */
u8 splash_action(u32, u8, void *)
{
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    return 1;
}

} // namespace

void PAGE_SplashInit(int)
{
    deadline = 0;
    if (Transmitter.splash_delay == 0) {
        PAGE_ChangeByID(PAGEID_MAIN, 0);
        return;
    }
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(splash_action);
    u16 w, h;
    if (LCD_ImageDimensions(SPLASH_FILE, &w, &h) && w <= SPLASH_MAX_W && h <= SPLASH_MAX_H)
        GUI_CreateImage(&gui.splash_image, static_cast<u16>((PICTURE_AREA_W - w) / 2),
                        static_cast<u16>((PICTURE_AREA_H - h) / 2), w, h, SPLASH_FILE);
    GUI_CreateLabelBox(&gui.version, 0, 51, 128, 12, &Display.font[STYLE_MICRO], nullptr, nullptr,
                       VelmoraVersion);
}

void PAGE_SplashEvent(void)
{
    if (GUI_IsModal())
        return;
    const u32 now = CLOCK_getms();
    if (deadline == 0)
        deadline = now + Transmitter.splash_delay * DELAY_UNIT_MS;
    else if (static_cast<s32>(now - deadline) >= 0)
        PAGE_ChangeByID(PAGEID_MAIN, 0);
}

void PAGE_SplashExit(void)
{
}
