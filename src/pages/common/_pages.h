/* The page numbers of the page framework and the name of each page, shared
   by every screen (the page table itself lives with the screen's pages). */
#ifndef VELMORA_PAGES_COMMON_PAGES_H
#define VELMORA_PAGES_COMMON_PAGES_H

#include <array>

enum PageID {
    PAGEID_MAIN = 0,
    PAGEID_MENU,
    PAGEID_REVERSE,
    PAGEID_DREXP,
    PAGEID_SUBTRIM,
    PAGEID_TRAVELADJ,
    PAGEID_THROCURVES,
    PAGEID_PITCURVES,
    PAGEID_THROHOLD,
    PAGEID_GYROSENSE,
    PAGEID_SWASH,
    PAGEID_FAILSAFE,
    PAGEID_SWITCHASSIGN,
    PAGEID_MIXER,
    PAGEID_MODEL,
    PAGEID_TIMER,
    PAGEID_SETTIMER,
    PAGEID_TELEMCFG,
    PAGEID_TRIM,
    PAGEID_DATALOG,
    PAGEID_MAINCFG,
    PAGEID_TXCFG,
    PAGEID_TELEMMON,
    PAGEID_CHANMON,
    PAGEID_USB,
    PAGEID_ABOUT,
    PAGEID_SPLASH,
    PAGEID_LAST,
};
static_assert(PAGEID_SPLASH == 26 && PAGEID_LAST == 27, "page numbering");

/* The untranslated names of the pages, by page number (the menu has none). */
inline constexpr std::array<const char *, PAGEID_LAST> PAGE_NAMES = {
    "Main page",
    "",
    "Reverse",
    "D/R & Exp",
    "Subtrim",
    "Travel adjust",
    "Throttle curves",
    "Pitch curves",
    "Throttle hold",
    "Gyro sense",
    "Swash",
    "Fail-safe",
    "Switch assignment",
    "Mixer",
    "Model setup",
    "Timers",
    "Set permanent timer",
    "Telemetry config",
    "Trims",
    "Datalog",
    "Main page config",
    "Transmitter config",
    "Telemetry monitor",
    "Channel monitor",
    "USB",
    "About Velmora",
    "Welcome",
};

/* The translated name of page i; the main page and the menu give "None"
   (neither can be a quick page), numbers past the last page "". */
const char *PAGE_GetName(int i);
int PAGE_GetNumPages(void);

#endif
