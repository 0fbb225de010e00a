/* The data logger's sample rates and log sources by name: the texts the
   model file holds and the logger's page shows for rates 0-4 and sources 0-66. */
#include "config/datalog_names.h"

#include <array>

#include "config/datalog_types.h"
#include "config/language.h"
#include "config/telem_names.h"
#include "config/timer_names.h"
#include "inputs.h"
#include "target/common/emu/printf.h"

namespace {

constexpr std::array<const char *, DATALOG_NUM_RATES> rate_names = {
    "1 sec", "5 sec", "10 sec", "30 sec", "60 sec",
};
constexpr std::array<const char *, DLOG_LAST - DLOG_GPSLOC> gps_names = {
    "GPS Coords", "GPS Alt.", "GPS Speed", "GPS Time",
};

}  // namespace

const char *DATALOG_RateString(int idx)
{
    if (idx < 0 || idx >= DATALOG_NUM_RATES)
        return "";
    return _tr(rate_names[idx]);
}

const char *DATALOG_Source(char *str, int len, int idx)
{
    if (len < 1)
        return "";
    if (idx < 0 || idx >= DLOG_LAST) {
        str[0] = '\0';
        return str;
    }
    if (idx < DLOG_TELEMETRY)
        return TIMER_Name(str, len, static_cast<u8>(idx - DLOG_TIMERS));
    if (idx < DLOG_INPUTS)
        return TELEMETRY_Name(str, len, static_cast<u8>(idx - DLOG_TELEMETRY + 1));
    if (idx < DLOG_GPSLOC)
        return INPUT_SourceName(str, len, static_cast<u8>(idx - DLOG_INPUTS + 1));
    tfp_snprintf(str, len, "%s", _tr(gps_names[idx - DLOG_GPSLOC]));
    return str;
}
