/* The main page's half shared by all screens: the names of the element
   types, used in lists and as the keys of layout files. */
#include "pages/common/_main_page.h"

#include <array>

#include "config/language.h"

namespace {

constexpr std::array<const char *, ELEM_LAST> elem_names = {
    "Small-box", "Big-box", "Toggle", "Bargraph", "V-trim", "H-trim", "Model", "Battery", "TxPower",
};

} // namespace

const char *GetElemName(int type)
{
    if (type < 0 || type >= ELEM_LAST)
        return "";
    return _tr(elem_names[type]);
}
