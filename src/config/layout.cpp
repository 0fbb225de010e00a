/* Main-page layouts: the handler of layout settings (the gui sections of a
   model file, and layout files) and the reading of a layout file. */
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/language.h"
#include "config/layout.h"
#include "config/model.h"
#include "config/model_keys.h"
#include "config/sources.h"
#include "config/telem_names.h"
#include "config/timer_names.h"
#include "inputs.h"
#include "target/common/emu/printf.h"

namespace {

constexpr int MAX_NUMBERS = 5;
/* Box sources: timers 1-4 give 3-6, telemetry items 1-9 give 7-15, output
   and virtual channels give 16-37. */
constexpr u8 BOX_FIRST_TIMER = 3;
constexpr u8 BOX_FIRST_TELEM = 7;
constexpr int BOX_TELEM_ITEMS = 9;
constexpr u8 BOX_CHANNEL_OFFSET = 5;

/* The names until the pages register theirs */
int no_pages(void) { return 0; }
const char *no_name(int) { return ""; }
const char *no_box_source(char *str, int len, u8)
{
    if (len > 0)
        str[0] = '\0';
    return str;
}
constexpr LayoutNames NO_NAMES = {no_pages, no_name, no_name, no_box_source};
const LayoutNames *names = &NO_NAMES;

int quickpage_setting(struct Model *m, const char *section, const char *name, const char *value)
{
    const int slot = atoi(name + strlen(QUICKPAGE_KEY));
    if (slot < 1 || slot > NUM_QUICKPAGES) {
        tfp_printf("%s: Only %d quickpages are supported\n", ini_quote(section).text, NUM_QUICKPAGES);
        return 1;
    }
    for (int page = 0; page < names->num_pages(); page++) {
        if (mapstrcasecmp(names->page_name(page), value) == 0) {
            m->pagecfg2.quickpage[slot - 1] = static_cast<u8>(page);
            return 1;
        }
    }
    tfp_printf("%s: Unknown page '%s' for quickpage%d\n", ini_quote(section).text, ini_quote(value).text, slot);
    return 1;
}

/* A timer, a telemetry item or a channel; 0 for anything else. */
u8 box_source(const char *section, const char *name)
{
    char str[KEY_NAME_SIZE];
    for (int timer = 0; timer < NUM_TIMERS; timer++)
        if (mapstrcasecmp(TIMER_Name(str, sizeof str, static_cast<u8>(timer)), name) == 0)
            return static_cast<u8>(BOX_FIRST_TIMER + timer);
    for (int item = 1; item <= BOX_TELEM_ITEMS; item++)
        if (mapstrcasecmp(TELEMETRY_Name(str, sizeof str, static_cast<u8>(item)), name) == 0)
            return static_cast<u8>(BOX_FIRST_TELEM + item - 1);
    const u8 src = get_source(section, name);
    if (src >= FIRST_CHANNEL_SOURCE && src <= LAST_CHANNEL_SOURCE)
        return static_cast<u8>(src - BOX_CHANNEL_OFFSET);
    return 0;
}

/* The first source whose whole-switch name matches; 0 when none does. */
u8 toggle_source(const char *name)
{
    char str[KEY_NAME_SIZE];
    for (int src = 0; src <= NUM_SOURCES; src++)
        if (mapstrcasecmp(INPUT_SourceNameAbbrevSwitchReal(str, sizeof str, static_cast<u8>(src)), name) == 0)
            return static_cast<u8>(src);
    return 0;
}

/* Output channels and virtual channels 1-22; 0 for anything else. */
u8 bar_source(const char *section, const char *name)
{
    // Bars count channels from 1, unlike boxes: source NUM_INPUTS + 1 gives 1 here.
    const u8 src = get_source(section, name);
    if (src >= FIRST_CHANNEL_SOURCE && src <= LAST_CHANNEL_SOURCE)
        return static_cast<u8>(src - NUM_INPUTS);
    return 0;
}

} // namespace

void CONFIG_SetLayoutNames(const struct LayoutNames *registered)
{
    names = registered ? registered : &NO_NAMES;
}

const struct LayoutNames *CONFIG_LayoutNames(void)
{
    return names;
}

int CONFIG_ParseLayoutSetting(void *user, const char *section, const char *name, const char *value)
{
    struct Model *m = static_cast<struct Model *>(user);
    if (strncasecmp(name, QUICKPAGE_KEY, strlen(QUICKPAGE_KEY)) == 0)
        return quickpage_setting(m, section, name, value);
    if (strcasecmp(section, SECTION_GUI_128X64) != 0)
        return 1;

    struct elem *e = nullptr;
    for (int i = 0; i < NUM_ELEMS && !e; i++)
        if (!ELEM_USED(&m->pagecfg2.elem[i]))
            e = &m->pagecfg2.elem[i];
    if (!e) {
        tfp_printf("No free element available (max = %d)\n", NUM_ELEMS);
        return 1;
    }
    int type = 0;
    /* an element without a name (none given to the reader) is never read */
    while (type < ELEM_LAST && (!names->elem_name(type)[0] || mapstrcasecmp(names->elem_name(type), name) != 0))
        type++;
    if (type == ELEM_LAST)
        return 1;

    s16 nums[MAX_NUMBERS] = {};
    int count = MAX_NUMBERS;
    const char *rest = parse_partial_int_list(value, nums, &count, S16);
    if (count < 2) {
        tfp_printf("Could not parse coordinates from %s=%s\n", ini_quote(name).text, ini_quote(value).text);
        return 1;
    }
    u8 src = 0;
    u8 extra[3] = {};
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        if (count != 2 || *rest == '\0')
            return 1;
        src = box_source(section, rest);
        break;
    case ELEM_TOGGLE:
        if (count != MAX_NUMBERS || *rest != ',')
            return 1;
        for (int i = 0; i < 3; i++)
            extra[i] = static_cast<u8>(nums[2 + i]);
        src = toggle_source(rest + 1);
        break;
    case ELEM_BAR:
        if (count != 2 || *rest == '\0')
            return 1;
        src = bar_source(section, rest);
        break;
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        if (count > 2 && nums[2] >= 1 && nums[2] <= NUM_TRIMS)
            src = static_cast<u8>(nums[2]);
        for (int i = 1; i < 3; i++)
            if (count > 2 + i)
                extra[i] = static_cast<u8>(nums[2 + i]);
        break;
    default: /* model icon, battery, transmit power */
        for (int i = 0; i < 3; i++)
            if (count > 2 + i)
                extra[i] = static_cast<u8>(nums[2 + i]);
        break;
    }
    ELEM_SetPosType(e, static_cast<u16>(nums[0]), static_cast<u16>(nums[1]), static_cast<u8>(type));
    e->src = src;
    memcpy(e->extra, extra, sizeof e->extra);
    return 1;
}

u8 CONFIG_ReadLayout(const char *filename)
{
    // Handled lines fill free slots, so without this clearing the new layout would be added to the
    // old one.
    memset(Model.pagecfg2.elem, 0, sizeof Model.pagecfg2.elem);
    memset(Model.pagecfg2.quickpage, 0, sizeof Model.pagecfg2.quickpage);
    // After a malformed line the reader goes on, so the elements it accepted remain in Model
    // although 0 is returned. A file that cannot be opened leaves the layout empty.
    if (CONFIG_IniParse(filename, CONFIG_ParseLayoutSetting, &Model) != 0) {
        tfp_printf("Failed to parse Layout file: %s\n", ini_quote(filename).text);
        return 0;
    }
    return 1;
}
