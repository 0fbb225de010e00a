/* The text of the window's input and channel read-outs: a value on the
   channel scale shown as a percentage with two decimals. */
#include <cstdio>

#include "emu.h"

void EMU_FormatReadout(char *buf, unsigned size, s16 value)
{
    snprintf(buf, size, "%6.2f%%", value * 100.0 / 10000);
}
