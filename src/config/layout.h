/* The main-page layout's reading and writing: the names the pages register
   with the layout reader and writer. */
#ifndef VELMORA_CONFIG_LAYOUT_H
#define VELMORA_CONFIG_LAYOUT_H

#include "common.h"
#include "config/layout_types.h"

/* The names the layout reader and writer use, registered by the pages: the
   number of pages and a page's name (the quick pages), an element type's
   name and a box source's name as files hold them. Until they are
   registered there is no page and nothing has a name. */
struct LayoutNames {
    int (*num_pages)(void);
    const char *(*page_name)(int page);
    const char *(*elem_name)(int type);
    const char *(*box_source)(char *str, int len, u8 src);
};
void CONFIG_SetLayoutNames(const struct LayoutNames *names);
const struct LayoutNames *CONFIG_LayoutNames(void);

#endif
