/* The timers' names: "Timer" and the number from 1, as the screens, the
   layout file and the data logger show and read them. */
#include "config/timer_names.h"

#include "config/language.h"
#include "target/common/emu/printf.h"

const char *TIMER_Name(char *str, int len, u8 timer)
{
    if (len > 0)
        tfp_snprintf(str, len, "%s%d", _tr("Timer"), timer + 1);
    return str;
}
