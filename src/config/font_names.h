/* The font registry: the names of the fonts the display settings use, each
   given a font number the text module opens "media/NAME.fon" for. */
#ifndef VELMORA_CONFIG_FONT_NAMES_H
#define VELMORA_CONFIG_FONT_NAMES_H

#include "common.h"

constexpr int NUM_USERFONTS = 10;
constexpr int FONT_NAME_LEN = 8;

/* Slot n - 1 holds the name of font number n; font number 0 is no font. */
extern char FontNames[NUM_USERFONTS][FONT_NAME_LEN + 1];

/* The number of the font named value, registering the name in the first
   free slot; 0 with a message for a bad name or a full registry. */
u8 FONT_GetFromString(const char *value);
/* Empties the registry, as it is when the handset is switched on. */
void FONT_ClearNames(void);

#endif
