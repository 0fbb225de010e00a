/* The on-screen keyboard of the 128 x 64 screen: the keys of its three
   layouts, row by row, and the box each key takes on the screen. */
#ifndef VELMORA_GUI_KEYBOARD_KEYS_H
#define VELMORA_GUI_KEYBOARD_KEYS_H

#include <array>
#include <string_view>

#include "common.h"

/* Keys that do something other than typing themselves. */
constexpr char KEY_SYMBOLS = 1;  /* ".?12": to the symbol layout */
constexpr char KEY_LETTERS = 2;  /* "ABC": to the letter layout */
constexpr char KEY_DONE = 6;
constexpr char KEY_DEL = 8;
constexpr char KEY_CAPS = 9;

constexpr int KB_ROWS = 4;
using KeyboardLayout = std::array<std::string_view, KB_ROWS>;

/* Indexed by KeyboardType. */
constexpr std::array<KeyboardLayout, 3> keyboard_layouts = {{
    {"QWERTYUIOP", "ASDFGHJKL", "\x09ZXCVBNM\x08", "\x01 \x06"},
    {"123", "456", "789\x08", "0\x06"},
    {"1234567890", "-/:#()$&@\"", ".,?!'\x08", "\x02 \x06"},
}};

constexpr bool kb_is_special(char c)
{
    return c == KEY_SYMBOLS || c == KEY_LETTERS || c == KEY_DONE || c == KEY_DEL || c == KEY_CAPS;
}

/* Keys laid out in a run across the row (the space bar has a box of its own). */
constexpr bool kb_in_run(char c)
{
    return !kb_is_special(c) && c != ' ';
}

struct KeyBox {
    u16 x;
    u16 y;
    u16 w;
    u16 h;
};

constexpr int KB_KEY_PITCH = 11;  /* run keys, across */
constexpr int KB_ROW_PITCH = 12;
constexpr int KB_TOP = 14;        /* below the text line */
constexpr int KB_SCREEN_WIDTH = 128;

/* The box of the key in column col of a row (drawn one pixel smaller). */
constexpr KeyBox kb_key_box(std::string_view row_keys, int row, int col)
{
    switch (row_keys[col]) {
    case KEY_CAPS:
        return {0, 38, 23, 12};
    case KEY_DEL:
        return {104, 38, 23, 12};
    case KEY_SYMBOLS:
    case KEY_LETTERS:
        return {0, 50, 29, 12};
    case KEY_DONE:
        return {98, 50, 29, 12};
    case ' ':
        return {29, 50, 69, 12};
    default:
        break;
    }
    int first = 0, n = 0;
    for (int i = 0; i < static_cast<int>(row_keys.size()); i++) {
        if (!kb_in_run(row_keys[i]))
            continue;
        if (n++ == 0)
            first = i;
    }
    const int left = (KB_SCREEN_WIDTH - KB_KEY_PITCH * n) / 2;
    return {static_cast<u16>(left + KB_KEY_PITCH * (col - first)), static_cast<u16>(KB_TOP + KB_ROW_PITCH * row),
            KB_KEY_PITCH, KB_ROW_PITCH};
}

static_assert(kb_key_box(keyboard_layouts[0][0], 0, 0).x == 9, "ten keys centred");
static_assert(kb_key_box(keyboard_layouts[0][2], 2, 1).x == 25 && kb_key_box(keyboard_layouts[0][2], 2, 1).y == 38,
              "Z after the capitals key");
static_assert(kb_key_box(keyboard_layouts[0][2], 2, 7).x + KB_KEY_PITCH <= 104, "M clear of the delete key");

#endif
