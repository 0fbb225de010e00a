/* The full-width list under a page's header: where it sits, its standard
   row, and keeping the selected row across a page's visits. */
#ifndef VELMORA_PAGES_128X64X1_PAGE_LIST_H
#define VELMORA_PAGES_128X64X1_PAGE_LIST_H

#include "gui/gui.h"

constexpr u16 LIST_TOP = 13;     /* just under the header */
constexpr u16 LIST_WIDTH = 128;
constexpr u16 LIST_HEIGHT = 51;  /* to the bottom of the screen */
constexpr u8 LIST_ROW_HEIGHT = 13;
constexpr int LIST_SHOWN_ROWS = 4;  /* a row's widgets, kept for each row in view */
static_assert(LIST_TOP + LIST_HEIGHT == 64, "the list fills the screen below the header");
static_assert(LIST_SHOWN_ROWS * LIST_ROW_HEIGHT >= LIST_HEIGHT, "the rows' widgets cover the list");

/* Scrolls the list to the remembered row and selects it. */
inline void PAGE_ShowListRow(guiScrollable *list, u16 row)
{
    if (guiObject_t *obj = GUI_ShowScrollableRowOffset(list, row))
        GUI_SetSelected(obj);
}

/* The row of the selected object, to show the list there next time. */
inline void PAGE_RememberListRow(guiScrollable *list, u16 &row)
{
    row = GUI_ScrollableGetObjRowOffset(list, GUI_GetSelected());
}

/* On leaving a page whose list is not always there (an editor or a message
   in its place): the row is remembered only if the list is shown; then it
   is not. */
inline void PAGE_LeaveList(guiScrollable *list, u16 &row, u8 &shown)
{
    if (shown)
        PAGE_RememberListRow(list, row);
    shown = 0;
}

#endif
