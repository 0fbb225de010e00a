/* The main page's logic shared by screen sizes: the names of the layout's
   element types. */
#ifndef VELMORA_PAGES_COMMON_MAIN_PAGE_H
#define VELMORA_PAGES_COMMON_MAIN_PAGE_H

#include "common.h"
#include "config/layout.h"

/* The translated name of an element type; "" past the last type. */
const char *GetElemName(int type);

#endif
