/* The font registry: font names registered by the display settings, each
   in the slot of its font number. */
#include "config/font_names.h"

#include <cctype>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "target.h"

namespace {

bool valid_font_name(const char *name)
{
    if (!*name)
        return false;
    for (; *name; name++)
        if (!isalnum(static_cast<unsigned char>(*name)) && *name != '_' && *name != '-')
            return false;
    return true;
}

} // namespace

char FontNames[NUM_USERFONTS][FONT_NAME_LEN + 1];

/* Only letters, digits, '_' and '-' make a font name, so that the file
   name it builds stays inside the media folder. */
u8 FONT_GetFromString(const char *value)
{
    if (valid_font_name(value)) {
        for (int i = 0; i < NUM_USERFONTS; i++) {
            if (FontNames[i][0] == '\0') {
                strncpy(FontNames[i], value, FONT_NAME_LEN);
                FontNames[i][FONT_NAME_LEN] = '\0';
                return static_cast<u8>(i + 1);
            }
            if (strcasecmp(FontNames[i], value) == 0)
                return static_cast<u8>(i + 1);
        }
    }
    tfp_printf("Unknown font: %s\n", ini_quote(value).text);
    return 0;
}


void FONT_ClearNames(void)
{
    memset(FontNames, 0, sizeof FontNames);
}
