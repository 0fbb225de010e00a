/* The names of the pages, by page number: shown in the quick-page lists and
   written as the quick pages of layout files. */
#include "pages/common/_pages.h"

#include "config/language.h"

const char *PAGE_GetName(int i)
{
    if (i < 0 || i >= PAGEID_LAST)
        return "";
    if (i == PAGEID_MAIN || i == PAGEID_MENU)
        return _tr("None");
    return _tr(PAGE_NAMES[i]);
}

int PAGE_GetNumPages(void)
{
    return PAGEID_LAST;
}
