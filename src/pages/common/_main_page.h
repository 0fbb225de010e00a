/* The main-page layout a model carries: its elements and quick pages
   (the main page itself comes with its own work). */
#ifndef VELMORA_PAGES_COMMON_MAIN_PAGE_H
#define VELMORA_PAGES_COMMON_MAIN_PAGE_H

#include "common.h"

constexpr int NUM_ELEMS = 27;
constexpr int NUM_QUICKPAGES = 4;

/* blob and src read as one little-endian word: x bits 0-8, y bits 9-17
   (0: the slot is free), type bits 18-21, src bits 24-31. */
struct elem {
    u8 blob[3];
    u8 src;
    u8 extra[3];
};
static_assert(sizeof(elem) == 7, "elem record");

struct PageCfg2 {
    struct elem elem[NUM_ELEMS];
    u8 quickpage[NUM_QUICKPAGES];
};
static_assert(sizeof(PageCfg2) == 193, "PageCfg2 record");

#endif
