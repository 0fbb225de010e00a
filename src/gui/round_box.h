/* Rounded boxes that fit any box: the corners of radius 3 the widgets use,
   made smaller in a box too narrow or too low for them. */
#ifndef VELMORA_GUI_ROUND_BOX_H
#define VELMORA_GUI_ROUND_BOX_H

#include "common.h"

/* The corner radius of the widgets' rounded boxes. */
constexpr u16 GUI_BOX_RADIUS = 3;

/* The radius that fits a w x h box: 3, or less when w or h is below 6. */
u16 GUI_RoundBoxRadius(u16 w, u16 h);
/* Outline and filled forms; a box of width or height 0 draws nothing. */
void GUI_DrawRoundBox(u16 x, u16 y, u16 w, u16 h, u16 color);
void GUI_FillRoundBox(u16 x, u16 y, u16 w, u16 h, u16 color);

#endif
