/* Values of the model file: name comparison, source and button names to
   numbers, and comma-separated number lists. */
#include <cctype>
#include <strings.h>

#include "config/ini.h"
#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* Room for any untranslated source name. */
/* Digits beyond this value no longer change a number of a list. */
constexpr s32 LIST_NUMBER_MAX = 1000000;

// Writes entry idx of an array whose element type is picked by type, so type has to match the
// array behind vals.
void store(void *vals, int idx, s32 value, int type)
{
    if (type == S8) {
        // The range is symmetric: -128 becomes -127, and 200 becomes 127.
        static_cast<s8 *>(vals)[idx] = static_cast<s8>(value < -127 ? -127 : value > 127 ? 127 : value);
    } else if (type == U8) {
        static_cast<u8 *>(vals)[idx] = static_cast<u8>(value < 0 ? 0 : value > 255 ? 255 : value);
    } else {
        static_cast<s16 *>(vals)[idx] = static_cast<s16>(value);
    }
}

} // namespace

u8 get_source(const char *section, const char *value)
{
    const char *name = value;
    u8 inverted = 0;
    if (name[0] == '!') {
        inverted = SOURCE_INVERTED;
        name++;
    }
    char str[SOURCE_NAME_SIZE];
    // Source 0 takes part, so "None" gives 0 and "!None" gives 0x80. These names are tried first
    // and win over a stick name or an alias of the same spelling.
    for (int src = 0; src <= NUM_SOURCES; src++)
        if (mapstrcasecmp(INPUT_SourceNameReal(str, sizeof str, static_cast<u8>(src)), name) == 0)
            return static_cast<u8>(src | inverted);
    for (int stick = 0; stick < 4; stick++)
        if (mapstrcasecmp(tx_stick_names[stick], name) == 0)
            return static_cast<u8>((stick + 1) | inverted);
    u8 alias = 0;
    for (u8 idx = 0; const char *alt = INPUT_MapSourceName(idx, &alias); idx++)
        if (mapstrcasecmp(alt, name) == 0)
            return static_cast<u8>(alias | inverted);
    // An unknown name gives 0, the number of none, even when it began with "!".
    tfp_printf("%s: Could not parse Source %s\n", ini_quote(section).text, ini_quote(value).text);
    return 0;
}

u8 get_button(const char *section, const char *value)
{
    for (int button = 0; button < BUT_LAST; button++)
        if (strcasecmp(INPUT_ButtonName(static_cast<u8>(button)), value) == 0)
            return static_cast<u8>(button);
    tfp_printf("%s: Could not parse Button %s\n", ini_quote(section).text, ini_quote(value).text);
    return BUT_NONE;
}

int parse_int_list(const char *ptr, void *vals, int max_count, int type)
{
    int count = max_count;
    parse_partial_int_list(ptr, vals, &count, type);
    return count;
}

// On entry *count is the room in vals, on return the numbers stored. The result points at the
// comma or terminator after the last number, or at the first character that cannot belong to one:
// with room for 3, "10,20,Volt" stores 10 and 20 and returns "Volt".
const char *parse_partial_int_list(const char *ptr, void *vals, int *count, int type)
{
    const int max_count = *count;
    int stored = 0;
    s32 value = 0;
    bool negative = false;
    while (stored < max_count) {
        const char c = *ptr;
        if (c == ',' || c == '\0') {
            // An empty field is stored as 0, so "5,,7" gives 5, 0 and 7.
            store(vals, stored++, negative ? -value : value, type);
            if (c == '\0' || stored == max_count)
                break;
            value = 0;
            negative = false;
        } else if (c == '-') {
            negative = true;
        } else if (c >= '0' && c <= '9') {
            // The test comes before the multiplication, so value ends at 9999999 at most and
            // cannot overflow.
            if (value < LIST_NUMBER_MAX)
                value = value * 10 + (c - '0');
        } else {
            break;
        }
        ptr++;
    }
    *count = stored;
    return ptr;
}
