/* The shape the list pages share: the full-width list under the header,
   its first or remembered row selected, and that row kept across the
   page's visits. */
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

/* The list under the header: rows made by row_cb, getobj_cb finding a
   row's selectable widget, size_cb (if any) a row's height in rows. */
inline guiObject_t *PAGE_CreateList(guiScrollable *list, u8 rows, guiRowCallback row_cb, guiGetObjCallback getobj_cb,
                                    guiSizeCallback size_cb = nullptr, void *data = nullptr,
                                    u8 row_height = LIST_ROW_HEIGHT)
{
    return GUI_CreateScrollable(list, 0, LIST_TOP, LIST_WIDTH, LIST_HEIGHT, row_height, rows, row_cb, getobj_cb,
                                size_cb, data);
}

/* Selects the first row's widget, for a list that keeps no row. */
inline void PAGE_SelectFirstRow(guiScrollable *list)
{
    GUI_SetSelected(GUI_GetScrollableObj(list, 0, 0));
}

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

/* The place of a list that is not always on its page (an editor or a
   message may stand there): the remembered row, and whether the list is
   shown now. */
struct ListPlace {
    u16 row;
    u8 shown;
};

/* The list is shown, at the remembered row, selected. */
inline void PAGE_ShowListPlace(guiScrollable *list, ListPlace &place)
{
    place.shown = 1;
    PAGE_ShowListRow(list, place.row);
}

/* The list's row, remembered only while the list is shown. */
inline void PAGE_KeepListPlace(guiScrollable *list, ListPlace &place)
{
    if (place.shown)
        PAGE_RememberListRow(list, place.row);
}

/* On leaving the page: the row is remembered if the list is shown; then it
   is not. */
inline void PAGE_LeaveList(guiScrollable *list, ListPlace &place)
{
    PAGE_KeepListPlace(list, place);
    place.shown = 0;
}

#endif
