/* The main-page layout pages of this screen: the element list and the
   graphical editor call each other through these. */
#ifndef VELMORA_PAGES_128X64X1_MAIN_LAYOUT_H
#define VELMORA_PAGES_128X64X1_MAIN_LAYOUT_H

#include "common.h"

/* Builds the element list again, at its remembered place. */
void PAGE_MainCfgShow(void);
/* Forgets the list's remembered place (a fresh start: the first row). */
void PAGE_MainCfgResetPosition(void);
/* Leaves the list for the graphical editor. */
void PAGE_MainLayoutShowEditor(void);

#endif
