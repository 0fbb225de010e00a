/* The display theme: the Display record with the 21 text styles and the
   widget colours, read from "media/config.ini". */
#ifndef VELMORA_CONFIG_DISPLAY_H
#define VELMORA_CONFIG_DISPLAY_H

#include "common.h"

/* The box drawn round a piece of text. */
enum LabelType {
    LABEL_NO_BOX = 0,
    LABEL_CENTER = 1,
    LABEL_FILL = 2,
    LABEL_TRANSPARENT = 3,
    LABEL_UNDERLINE = 4,
    LABEL_SQUAREBOX = 5,
    LABEL_INVERTED = 6,
    LABEL_LEFT = 7,
    LABEL_LEFTCENTER = 8,
    LABEL_BOX = 9,
    LABEL_BRACKET = 10,
    LABEL_BLINK = 11,
};
static_assert(LABEL_INVERTED == 6 && LABEL_BLINK == 11, "box style numbering");

/* A text style: font number (0: the default style's), colours and box. */
struct LabelDesc {
    u8 font;
    u16 font_color;
    u16 fill_color;
    u16 outline_color;
    LabelType style;
};
static_assert(sizeof(LabelDesc) == 12, "text styles are compared as 12 bytes");

/* Indexes of the text styles in Display.font. */
enum TextStyle {
    STYLE_DEFAULT = 0,
    STYLE_MODELNAME,
    STYLE_TITLE,
    STYLE_BIGBOX,
    STYLE_SMALLBOX,
    STYLE_BATTERY,
    STYLE_BATT_ALARM,
    STYLE_TINY,
    STYLE_MICRO,
    STYLE_BOLD,
    STYLE_NARROW,
    STYLE_SMALL,
    STYLE_BIGBOXNEG,
    STYLE_SMALLBOXNEG,
    STYLE_DIALOGTITLE,
    STYLE_DIALOGBODY,
    STYLE_NORMALBOX,
    STYLE_NORMALBOXNEG,
    STYLE_SECTION,
    STYLE_TEXTSEL,
    STYLE_BUTTON,
    NUM_LABEL_STYLES,
};
static_assert(STYLE_MICRO == 8 && STYLE_DIALOGBODY == 15 && NUM_LABEL_STYLES == 21, "text style numbering");

struct disp_keyboard {
    u8 font;
    u16 fill_color;
    u16 fg_key1;
    u16 bg_key1;
    u16 fg_key2;
    u16 bg_key2;
    u16 fg_key3;
    u16 bg_key3;
};

struct disp_listbox {
    u16 font;
    u16 bg_color;
    u16 fg_color;
    u16 bg_select;
    u16 fg_select;
    u16 bg_bar;
    u16 fg_bar;
};

struct disp_scrollbar {
    u16 bg_color;
    u16 fg_color;
};

struct disp_bargraph {
    u16 bg_color;
    u16 fg_color_pos;
    u16 fg_color_neg;
    u16 fg_color_zero;
    u16 outline_color;
};

struct disp_xygraph {
    u16 bg_color;
    u16 fg_color;
    u16 grid_color;
    u16 axis_color;
    u16 point_color;
    u16 outline_color;
};

enum DispFlags {
    BAR_TRANSPARENT = 0x01,
    TRIM_TRANSPARENT = 0x02,
    SHOW_TIME = 0x40,
    SHOW_BAT_ICON = 0x80,
};

struct display_settings {
    LabelDesc font[NUM_LABEL_STYLES];
    disp_keyboard keyboard;
    disp_listbox listbox;
    disp_scrollbar scrollbar;
    disp_bargraph bargraph;
    disp_xygraph xygraph;
    disp_bargraph trim;
    u16 select_color;
    u8 select_width;
    u8 flags;
};

/* The theme, read at start-up; written only by the theme reader (and for
   one moment by the main page's battery warning). */
extern display_settings Display;

void CONFIG_ReadDisplay(void);

#endif
