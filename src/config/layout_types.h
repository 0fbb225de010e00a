/* The main-page layout a model carries: its element types, the packed
   elements and the quick pages, as the model and layout files hold them. */
#ifndef VELMORA_CONFIG_LAYOUT_TYPES_H
#define VELMORA_CONFIG_LAYOUT_TYPES_H

#include "common.h"

constexpr int NUM_ELEMS = 27;
constexpr int NUM_QUICKPAGES = 4;

enum ElemType {
    ELEM_SMALLBOX = 0,
    ELEM_BIGBOX,
    ELEM_TOGGLE,
    ELEM_BAR,
    ELEM_VTRIM,
    ELEM_HTRIM,
    ELEM_MODELICO,
    ELEM_BATTERY,
    ELEM_TXPOWER,
    ELEM_LAST,
};
static_assert(ELEM_TXPOWER == 8 && ELEM_LAST == 9, "element numbering");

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

constexpr u32 ELEM_COORD_MASK = 0x1FF;
constexpr u32 ELEM_TYPE_MASK = 0x0F;

constexpr u32 ELEM_Blob(const struct elem *e)
{
    return e->blob[0] | (e->blob[1] << 8) | (static_cast<u32>(e->blob[2]) << 16);
}
constexpr u16 ELEM_X(const struct elem *e) { return static_cast<u16>(ELEM_Blob(e) & ELEM_COORD_MASK); }
constexpr u16 ELEM_Y(const struct elem *e) { return static_cast<u16>((ELEM_Blob(e) >> 9) & ELEM_COORD_MASK); }
constexpr u8 ELEM_TYPE(const struct elem *e) { return static_cast<u8>((ELEM_Blob(e) >> 18) & ELEM_TYPE_MASK); }
constexpr bool ELEM_USED(const struct elem *e) { return ELEM_Y(e) != 0; }
/* Stores x and y (cut to 9 bits each) and the type (4 bits). */
constexpr void ELEM_SetPosType(struct elem *e, u16 x, u16 y, u8 type)
{
    const u32 blob = (x & ELEM_COORD_MASK) | ((y & ELEM_COORD_MASK) << 9) | ((type & ELEM_TYPE_MASK) << 18);
    e->blob[0] = static_cast<u8>(blob);
    e->blob[1] = static_cast<u8>(blob >> 8);
    e->blob[2] = static_cast<u8>(blob >> 16);
}

#endif
