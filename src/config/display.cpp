/* The theme reader: fills the Display record from "media/config.ini",
   registering the fonts it names and turning RRGGBB colours into 5-6-5. */
#include "config/display.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "config/ini.h"
#include "config/language.h"
#include "config/font_names.h"
#include "target.h"

// Holds the one theme record and fills it from the INI file. CONFIG_ReadDisplay clears the record,
// sets fallbacks for the default text style and starts the parse, which calls theme_handler once
// per setting with this record as its user pointer. theme_handler picks the target by section:
// text styles go to handle_label, the two bar sections to handle_bargraph, and the rest it stores
// itself through set_color, set_flag and the font registry. Settings are applied in file order, so
// a repeated key keeps its last value.
display_settings Display;

namespace {

/* Section names of the text styles after "font" and one separator. */
constexpr std::array<const char *, NUM_LABEL_STYLES> style_names = {
    "default", "modelname", "title", "bigbox", "smallbox", "battery", "batt_alarm",
    "tiny", "micro", "bold", "narrow", "small", "bigboxneg", "smallboxneg",
    "dialogtitle", "dialogbody", "normalbox", "normalboxneg", "section", "textsel", "button",
};

// Pairs a box_type word of the theme file with the box style it selects.
struct BoxTypeName {
    const char *name;
    LabelType style;
};

// The words do not always follow the enumerator names: "outline" selects LABEL_TRANSPARENT. Styles
// from LABEL_LEFT on have no word here, so the theme file cannot select them.
constexpr std::array<BoxTypeName, 7> box_types = {{
    {"none", LABEL_NO_BOX},
    {"center", LABEL_CENTER},
    {"fill", LABEL_FILL},
    {"outline", LABEL_TRANSPARENT},
    {"underline", LABEL_UNDERLINE},
    {"squarebox", LABEL_SQUAREBOX},
    {"inverted", LABEL_INVERTED},
}};

u16 get_color(const char *value);
int handle_label(LabelDesc *label, const char *name, const char *value);
int handle_bargraph(display_settings *d, int idx, const char *name, const char *value);
int theme_handler(void *user, const char *section, const char *name, const char *value);
bool set_color(const char *name, const char *value, const char *key, u16 *field);
void set_flag(display_settings *d, u8 flag, const char *value);

} // namespace

// The parse result is dropped: when the file cannot be opened, the record simply keeps the values
// set here.
void CONFIG_ReadDisplay(void)
{
    // Must come before the fallbacks and the parse, since it wipes both; whatever the file leaves
    // out then reads as 0, for instance LABEL_NO_BOX for a style.
    memset(&Display, 0, sizeof Display);
    // Font numbers count registry slots from 1, so 7 means the seventh name registered, whichever
    // that is; a "font" key in the default style's section replaces it.
    Display.font[STYLE_DEFAULT].font = 7;
    Display.font[STYLE_DEFAULT].font_color = 0xffff;
    CONFIG_IniParse("media/config.ini", theme_handler, &Display);
}

namespace {

/* RRGGBB, read as a hexadecimal number, to 5-6-5. */
u16 get_color(const char *value)
{
    // Reading stops at the first character that is not a hexadecimal digit, and a value without
    // leading digits gives 0, which is black.
    const u32 v = static_cast<u32>(strtoul(value, nullptr, 16));
    // Keeps the top 5, 6 and 5 bits of red, green and blue. FF8000 gives 31, 32 and 0, packed as
    // 0xFC00.
    return static_cast<u16>((((v >> 19) & 0x1f) << 11) | (((v >> 10) & 0x3f) << 5) | ((v >> 3) & 0x1f));
}

/* Keys of a text-style section; unknown keys are ignored. */
int handle_label(LabelDesc *label, const char *name, const char *value)
{
    if (strcasecmp(name, "font") == 0) {
        label->font = FONT_GetFromString(value);
    } else if (strcasecmp(name, "font_color") == 0) {
        label->font_color = get_color(value);
    } else if (strcasecmp(name, "bg_color") == 0) {
        label->fill_color = get_color(value);
    } else if (strcasecmp(name, "outline_color") == 0) {
        label->outline_color = get_color(value);
    } else if (strcasecmp(name, "box_type") == 0) {
        // A word missing from the table leaves the style as it was.
        for (const BoxTypeName &box : box_types)
            if (strcasecmp(value, box.name) == 0)
                label->style = box.style;
    }
    return 1;
}

/* Keys of the bargraph (idx 0) and trim (idx 1) sections; unknown keys
   are ignored. */
int handle_bargraph(display_settings *d, int idx, const char *name, const char *value)
{
    disp_bargraph *bar = idx ? &d->trim : &d->bargraph;
    if (strcasecmp(name, "fg_color") == 0) {
        // Sets all three foreground colours at once, so a separate fg_color_neg or similar only
        // survives if it comes later in the file.
        bar->fg_color_pos = bar->fg_color_neg = bar->fg_color_zero = get_color(value);
    } else if (strcasecmp(name, "transparent") == 0) {
        set_flag(d, idx ? TRIM_TRANSPARENT : BAR_TRANSPARENT, value);
    } else {
        // The || chain serves as an if/else ladder: it stops at the first key that matches, and
        // its result is not needed.
        set_color(name, value, "bg_color", &bar->bg_color) || set_color(name, value, "fg_color_pos", &bar->fg_color_pos)
            || set_color(name, value, "fg_color_neg", &bar->fg_color_neg)
            || set_color(name, value, "fg_color_zero", &bar->fg_color_zero)
            || set_color(name, value, "outline_color", &bar->outline_color);
    }
    return 1;
}

// Returns 1 for an accepted line and 0 for an unknown text style; 0 makes the parser remember the
// line number but keep reading. Most sections are matched by prefix and without regard to case,
// while xygraph, bargraph and trim need the whole name.
int theme_handler(void *user, const char *section, const char *name, const char *value)
{
    display_settings *d = static_cast<display_settings *>(user);
    // At least six characters means "font", one separator of any kind and a non-empty style name;
    // a shorter name falls through to the message at the end.
    if (strncasecmp(section, "font", 4) == 0 && strlen(section) >= 6) {
        // The position in style_names is also the index into the font array, so that list must
        // stay in the order of TextStyle.
        for (int i = 0; i < NUM_LABEL_STYLES; i++)
            if (strcasecmp(section + 5, style_names[i]) == 0)
                return handle_label(&d->font[i], name, value);
        tfp_printf("Couldn't parse font: %s\n", ini_quote(section).text);
        return 0;
    }
    if (strncasecmp(section, "general", 7) == 0) {
        if (strcasecmp(name, "bat_icon") == 0) {
            set_flag(d, SHOW_BAT_ICON, value);
            return 1;
        }
        // Accepted without storing anything, which keeps the key away from the message below.
        if (strcasecmp(name, "header_time") == 0)
            return 1;
    } else if (strncasecmp(section, "select", 6) == 0) {
        if (set_color(name, value, "color", &d->select_color))
            return 1;
        if (strcasecmp(name, "width") == 0) {
            // Only the low 8 bits are kept, so 300 would be stored as 44.
            d->select_width = static_cast<u8>(atoi(value));
            return 1;
        }
    } else if (strncasecmp(section, "keyboard", 8) == 0) {
        disp_keyboard *k = &d->keyboard;
        if (strcasecmp(name, "font") == 0) {
            k->font = FONT_GetFromString(value);
            return 1;
        }
        if (set_color(name, value, "bg_color", &k->fill_color) || set_color(name, value, "fg_key1", &k->fg_key1)
            || set_color(name, value, "bg_key1", &k->bg_key1) || set_color(name, value, "fg_key2", &k->fg_key2)
            || set_color(name, value, "bg_key2", &k->bg_key2) || set_color(name, value, "fg_key3", &k->fg_key3)
            || set_color(name, value, "bg_key3", &k->bg_key3))
            return 1;
    } else if (strncasecmp(section, "listbox", 7) == 0) {
        disp_listbox *l = &d->listbox;
        if (strcasecmp(name, "font") == 0) {
            l->font = FONT_GetFromString(value);
            return 1;
        }
        if (set_color(name, value, "bg_color", &l->bg_color) || set_color(name, value, "fg_color", &l->fg_color)
            || set_color(name, value, "bg_select", &l->bg_select) || set_color(name, value, "fg_select", &l->fg_select))
            return 1;
    } else if (strncasecmp(section, "scrollbar", 9) == 0) {
        if (set_color(name, value, "bg_color", &d->scrollbar.bg_color)
            || set_color(name, value, "fg_color", &d->scrollbar.fg_color))
            return 1;
    } else if (strcasecmp(section, "xygraph") == 0) {
        disp_xygraph *g = &d->xygraph;
        if (set_color(name, value, "bg_color", &g->bg_color) || set_color(name, value, "fg_color", &g->fg_color)
            || set_color(name, value, "grid_color", &g->grid_color) || set_color(name, value, "axis_color", &g->axis_color)
            || set_color(name, value, "point_color", &g->point_color)
            || set_color(name, value, "outline_color", &g->outline_color))
            return 1;
    } else if (strcasecmp(section, "bargraph") == 0) {
        return handle_bargraph(d, 0, name, value);
    } else if (strcasecmp(section, "trim") == 0) {
        return handle_bargraph(d, 1, name, value);
    }
    // Reached by unknown sections and by unknown keys of the sections handled above; the line is
    // reported but still counts as accepted.
    tfp_printf("Could not handle [%s] %s=%s\n", ini_quote(section).text, ini_quote(name).text,
               ini_quote(value).text);
    return 1;
}

/* Stores the colour when name is key; true if it was. */
bool set_color(const char *name, const char *value, const char *key, u16 *field)
{
    // The result tells only whether the key matched, not whether the value was a proper colour, so
    // callers can chain calls until one claims the key.
    if (strcasecmp(name, key) != 0)
        return false;
    *field = get_color(value);
    return true;
}

/* A decimal number: non-zero sets the flag, zero clears it. */
void set_flag(display_settings *d, u8 flag, const char *value)
{
    // Text that does not start with a number reads as 0 and clears the flag. Only the given bit
    // changes, because the bar, trim and battery icon settings share this byte.
    if (atoi(value))
        d->flags |= flag;
    else
        d->flags &= static_cast<u8>(~flag);
}

} // namespace
