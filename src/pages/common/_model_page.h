/* What the model setup page and its sub-pages share: the cutting of a
   text to the width of its box and the sub-pages' common frame. */
#ifndef VELMORA_PAGES_COMMON_MODEL_PAGE_H
#define VELMORA_PAGES_COMMON_MODEL_PAGE_H

#include "common.h"

/* Cuts text in place until it is at most max_width pixels wide in font (0:
   the default font): each pass keeps the characters before a two-full-stop
   ending, two fewer each time, on whole UTF-8 characters; it stops once one
   character and ".." are left. */
void MODELPAGE_ShortenText(char *text, u8 font, u16 max_width);

#endif
