/* The data logger's sample rates by name: the texts the model file holds
   and the logger's page shows for rates 0-4. */
#include "config/datalog_names.h"

#include <array>

#include "config/datalog_types.h"
#include "config/language.h"

namespace {

constexpr std::array<const char *, DATALOG_NUM_RATES> rate_names = {
    "1 sec", "5 sec", "10 sec", "30 sec", "60 sec",
};

}  // namespace

const char *DATALOG_RateString(int idx)
{
    if (idx < 0 || idx >= DATALOG_NUM_RATES)
        return "";
    return _tr(rate_names[idx]);
}
