/* The telemetry items' long and short names, which follow the telemetry
   type: the layout file, the model file and the data logger name items by them. */
#include "config/telem_names.h"

#include <array>

#include "config/language.h"
#include "config/telem_record.h"
#include "target/common/emu/printf.h"

namespace {

/* How an item's name ends: nothing, a number or a letter. */
enum NameSuffix : u8 {
    SUFFIX_NONE = 0,
    SUFFIX_NUMBER,
    SUFFIX_LETTER,
};

struct ItemName {
    const char *long_name;
    const char *short_name;
    NameSuffix suffix;
    char value;  /* the number or letter joined to both names */
};

/* Items 0-10 of each type, their names shown through _tr; the DSM items
   above 10 have no names. */
constexpr std::array<ItemName, TELEM_VODU_LAST + 1> vodu_names = {{
    {"", "None", SUFFIX_NONE, 0},
    {"TelemV", "Volt", SUFFIX_NUMBER, 1},
    {"TelemV", "Volt", SUFFIX_NUMBER, 2},
    {"TelemV", "Volt", SUFFIX_NUMBER, 3},
    {"TelemT", "Temp", SUFFIX_NUMBER, 1},
    {"TelemT", "Temp", SUFFIX_NUMBER, 2},
    {"TelemT", "Temp", SUFFIX_NUMBER, 3},
    {"TelemT", "Temp", SUFFIX_NUMBER, 4},
    {"TelemRPM", "RPM", SUFFIX_NUMBER, 1},
    {"TelemRPM", "RPM", SUFFIX_NUMBER, 2},
    {"", "", SUFFIX_NONE, 0},
}};

/* The DSM type's items, their names shown through _tr. */
constexpr std::array<ItemName, TELEM_DSM_FLOG_TEMP1 + 1> dsm_names = {{
    {"", "None", SUFFIX_NONE, 0},
    {"Fades", "Fades", SUFFIX_LETTER, 'A'},
    {"Fades", "Fades", SUFFIX_LETTER, 'B'},
    {"Fades", "Fades", SUFFIX_LETTER, 'L'},
    {"Fades", "Fades", SUFFIX_LETTER, 'R'},
    {"Loss", "Loss", SUFFIX_NONE, 0},
    {"Holds", "Holds", SUFFIX_NONE, 0},
    {"TelemV", "Volt", SUFFIX_NUMBER, 1},
    {"TelemV", "Volt", SUFFIX_NUMBER, 2},
    {"TelemRPM", "RPM", SUFFIX_NONE, 0},
    {"TelemT", "Temp", SUFFIX_NONE, 0},
}};

/* Short names of the GPS items from TELEM_GPS_LAT on, shown through _tr;
   they have no long names. */
constexpr std::array<const char *, TELEM_GPS_HEADING - TELEM_GPS_LAT + 1> gps_short_names = {
    "Latitude", "Longitude", "Altitude", "Speed", "Time", "", "",
};

const ItemName *item_name(u8 telem)
{
    if (TELEMETRY_Type() == TELEM_DSM)
        return telem < dsm_names.size() ? &dsm_names[telem] : nullptr;
    return telem < vodu_names.size() ? &vodu_names[telem] : nullptr;
}

const char *write_name(char *str, int len, const char *base, const ItemName *item)
{
    if (len <= 0)
        return str;
    if (!item || !base[0]) {
        str[0] = 0;
        return str;
    }
    switch (item->suffix) {
    case SUFFIX_NUMBER: tfp_snprintf(str, len, "%s%d", _tr(base), item->value); break;
    case SUFFIX_LETTER: tfp_snprintf(str, len, "%s%c", _tr(base), item->value); break;
    default: tfp_snprintf(str, len, "%s", _tr(base)); break;
    }
    return str;
}

bool is_gps_item(u8 telem)
{
    return telem >= TELEM_GPS_LAT && telem <= TELEM_GPS_HEADING;
}

}  // namespace

const char *TELEMETRY_Name(char *str, int len, u8 telem)
{
    const ItemName *item = item_name(telem);
    return write_name(str, len, item ? item->long_name : "", item);
}

const char *TELEMETRY_ShortName(char *str, int len, u8 telem)
{
    if (is_gps_item(telem)) {
        static constexpr ItemName plain = {"", "", SUFFIX_NONE, 0};
        return write_name(str, len, gps_short_names[telem - TELEM_GPS_LAT], &plain);
    }
    const ItemName *item = item_name(telem);
    return write_name(str, len, item ? item->short_name : "", item);
}
