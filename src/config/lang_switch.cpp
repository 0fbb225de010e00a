/* The language switch: how many calls that turned translation off are
   still to be undone. */
#include "config/lang_switch.h"

namespace {

int disabled;

} // namespace

void CONFIG_EnableLanguage(int state)
{
    if (!state)
        disabled++;
    else if (disabled > 0)
        disabled--;
}

bool CONFIG_LanguageEnabled(void)
{
    return disabled == 0;
}
