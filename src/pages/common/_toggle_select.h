/* Toggle icons shared by the main page and the icon chooser: the four icon
   strips, the number of icons in each, and the picture of an icon number. */
#ifndef VELMORA_PAGES_COMMON_TOGGLE_SELECT_H
#define VELMORA_PAGES_COMMON_TOGGLE_SELECT_H

#include "common.h"
#include "gui/gui.h"
#include "screen/lcd_gfx.h"

constexpr int TGLICO_FILES = 4;
constexpr int TGLICO_PER_FILE = 64;  /* the 6-bit index of an icon number */
constexpr u16 TGLICO_WIDTH = 8;
constexpr u16 TGLICO_HEIGHT = 11;

/* An icon number is (file << 6) | index. */
constexpr u8 TGLICO_Number(int file, int index) { return static_cast<u8>((file << 6) | index); }

/* The icons of one strip (its width / 8, at most 64; 0 when it is missing),
   counted once per run. */
int TGLICO_Count(int file);
/* The picture of icon number idx; a number past its strip's icons gives
   icon 0 of the first strip. */
ImageMap TGLICO_GetImage(int idx);
/* The icon after idx through the strips in order; -1 after the last. The
   first icon of all is TGLICO_NextIcon(-1). */
int TGLICO_NextIcon(int idx);
/* Opens the icon chooser for toggle element elem_idx (nothing when the
   toggle has no source). */
void TGLICO_Select(guiObject_t *obj, const void *elem_idx);

#endif
