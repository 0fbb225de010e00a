/* The names of the pages, by page number: shown in the quick-page lists and
   written as the quick pages of layout files. */
#include "pages/common/_pages.h"

#include <array>

#include "config/language.h"

namespace {

constexpr std::array<const char *, PAGEID_LAST> page_names = {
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

} // namespace

const char *PAGE_GetName(int i)
{
    if (i < 0 || i >= PAGEID_LAST)
        return "";
    if (i == PAGEID_MAIN || i == PAGEID_MENU)
        return _tr("None");
    return _tr(page_names[i]);
}

int PAGE_GetNumPages(void)
{
    return PAGEID_LAST;
}
