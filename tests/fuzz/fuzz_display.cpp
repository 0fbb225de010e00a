/* Fuzzing the display theme reader: any media/config.ini is read into the
   Display record without fault, the same way twice, and its styles draw. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/display.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"
#include "target.h"

namespace {

/* The bundled fonts, so that names in the theme can open real files. */
constexpr const char *bundled_fonts[] = {
    "media/f4x6.fon", "media/f5x7.fon", "media/f5x8.fon", "media/f6x9.fon", "media/f6x12.fon",
};

constexpr unsigned SCREEN_HEIGHT = 64;
constexpr u8 KNOWN_FLAGS = BAR_TRANSPARENT | TRIM_TRANSPARENT | SHOW_BAT_ICON;

/* Reads the theme with an empty font registry, as at start-up. */
void read_theme()
{
    LCD_SetFont(0);
    memset(FontNames, 0, sizeof FontNames);
    CONFIG_ReadDisplay();
}

/* The default style starts with this font number before any name is registered. */
constexpr unsigned DEFAULT_STYLE_FONT = 7;

void check_font(unsigned font, const char *what, unsigned unregistered_ok = 0)
{
    if (font > NUM_USERFONTS || (font && font != unregistered_ok && FontNames[font - 1][0] == '\0')) {
        fprintf(stderr, "%s has font %u, which has no registered name\n", what, font);
        abort();
    }
}

/* Only the file's box names can be chosen: "none" to "inverted". */
void check_record()
{
    for (const LabelDesc &label : Display.font) {
        check_font(label.font, "a text style", &label == &Display.font[STYLE_DEFAULT] ? DEFAULT_STYLE_FONT : 0);
        if (label.style < LABEL_NO_BOX || label.style > LABEL_INVERTED) {
            fprintf(stderr, "a text style has box %d\n", label.style);
            abort();
        }
    }
    check_font(Display.keyboard.font, "the keyboard");
    check_font(Display.listbox.font, "the list box");
    if (Display.flags & ~KNOWN_FLAGS) {
        fprintf(stderr, "flags 0x%02x\n", Display.flags);
        abort();
    }
}

/* Every style's text with its font, colours and box outline. */
void draw_styles()
{
    LCD_Clear(0);
    unsigned y = 0;
    for (const LabelDesc &label : Display.font) {
        LCD_SetFont(label.font ? label.font : Display.font[STYLE_DEFAULT].font);
        LCD_FillRect(0, static_cast<u16>(y), 40, 8, label.fill_color);
        LCD_DrawRect(0, static_cast<u16>(y), 40, 8, label.outline_color);
        LCD_SetFontColor(label.font_color);
        LCD_PrintStringXY(1, y, "Az 09 \xc2\xb0");
        u16 w, h;
        LCD_GetStringDimensions(reinterpret_cast<const u8 *>("Timer1 12.3V"), &w, &h);
        y = (y + 3) % SCREEN_HEIGHT;
    }
    for (unsigned font : {static_cast<unsigned>(Display.keyboard.font), static_cast<unsigned>(Display.listbox.font)}) {
        LCD_SetFont(font);
        LCD_PrintStringXY(64, 32, "OK");
    }
    LCD_SetFont(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (fuzz::enter_scratch("display", {"media"})) {
        LCD_Init();
        for (const char *font : bundled_fonts)
            fuzz::copy_bundled(font);
    }
    fuzz::write_input("media/config.ini", data, size);

    read_theme();
    static display_settings first;
    first = Display;
    check_record();
    draw_styles();
    read_theme();
    if (memcmp(&first, &Display, sizeof Display) != 0) {
        fprintf(stderr, "the same theme file read twice gives two records\n");
        abort();
    }
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
