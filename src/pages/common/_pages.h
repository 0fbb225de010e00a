/* The page numbers of the page framework and the name of each page, shared
   by every screen, both from the page table (pages/common/page_table.h). */
#ifndef VELMORA_PAGES_COMMON_PAGES_H
#define VELMORA_PAGES_COMMON_PAGES_H

#include <array>

/* The page numbers, PAGEID_<id> for each row of the page table. */
enum PageID {
#define PAGE(id, name, init_fn, event_fn, exit_fn, menu) PAGEID_##id,
#include "pages/common/page_table.h"
#undef PAGE
    PAGEID_LAST,
};
/* the numbers are kept: layout files and tests know the pages by them */
static_assert(PAGEID_MAIN == 0 && PAGEID_SPLASH == 26, "page numbering");

/* The untranslated names of the pages, by page number (the menu has none). */
inline constexpr std::array<const char *, PAGEID_LAST> PAGE_NAMES = {
#define PAGE(id, name, init_fn, event_fn, exit_fn, menu) name,
#include "pages/common/page_table.h"
#undef PAGE
};

/* The translated name of page i; the main page and the menu give "None"
   (neither can be a quick page), numbers past the last page "". */
const char *PAGE_GetName(int i);
int PAGE_GetNumPages(void);

#endif
