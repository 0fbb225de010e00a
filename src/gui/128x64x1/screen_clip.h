/* The size of this handset's screen and rectangles cut to it, for widgets
   whose decoration reaches past their box (frames, ticks, points), and text
   cut to a widget's box. */
#ifndef VELMORA_GUI_SCREEN_CLIP_H
#define VELMORA_GUI_SCREEN_CLIP_H

#include "common.h"

constexpr int GUI_SCREEN_WIDTH = 128;
constexpr int GUI_SCREEN_HEIGHT = 64;

/* A rectangle in signed pixels, cut to the screen: empty when w or h <= 0. */
struct GuiClip {
    int x;
    int y;
    int w;
    int h;
};
GuiClip GUI_ClipToScreen(int x, int y, int w, int h);

/* Fill and outline of a w x h rectangle at (x, y) that may lie partly off
   the screen; only the part on the screen is drawn (of the outline, only
   the sides that are on it). */
void GUI_FillRectClipped(int x, int y, int w, int h, u16 color);
void GUI_DrawRectClipped(int x, int y, int w, int h, u16 color);

/* Text printed between these two calls lights only the pixels inside the
   w x h box at (x, y) that are on the screen. */
void GUI_CutTextToBox(int x, int y, int w, int h);
void GUI_UncutText(void);

#endif
