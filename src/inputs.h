/* Source names and switch positions: the text of every source number on
   screen and in files, the positions of switches, and the button names. */
#ifndef VELMORA_INPUTS_H
#define VELMORA_INPUTS_H

#include "common.h"

/* Each name function writes the name into str (len bytes, always
   terminated, cut at a character boundary) and returns str. */
const char *INPUT_SourceName(char *str, int len, u8 src);
const char *INPUT_SourceNameReal(char *str, int len, u8 src);
const char *INPUT_SourceNameAbbrevSwitch(char *str, int len, u8 src);
const char *INPUT_SourceNameAbbrevSwitchReal(char *str, int len, u8 src);
/* 0, 1 or 2 for a switch position; -1 for anything else. */
int INPUT_SwitchPos(u8 src);
/* The number of positions of the switch src belongs to; 0 for no switch. */
int INPUT_NumSwitchPos(u8 src);
int INPUT_GetFirstSwitch(int src);
/* Steps a source selector so that each switch shows only by its first position. */
int INPUT_GetAbbrevSource(int origval, int newval, int dir);
/* Older source names accepted in files; null past the end of the table. */
const char *INPUT_MapSourceName(u8 idx, u8 *val);
const char *INPUT_ButtonName(u8 button);

#endif
