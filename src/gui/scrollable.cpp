/* Scrollables: a window onto a long list of rows whose widgets exist only
   while their row is shown, rebuilt by the page's row callback on a scroll. */
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "gui/gui.h"
#include "gui/gui_private.h"

namespace {

constexpr u8 SCROLLBAR_WIDTH = 4;
/* cur_row never holds it (rows are below item_count <= 255): forces a rebuild. */
constexpr u8 NO_ROW = 0xff;
/* No row has more widgets than this (a guard against a column callback
   that never runs out of hidden widgets). */
constexpr int MAX_COLUMNS = 64;

/* Rows counted into a window, and the row units they take. */
struct RowCount {
    int rows;
    int units;
};

int row_units(const guiScrollable *scrollable, int absrow);
int adjust_row(guiScrollable *scrollable, int offset);
bool take_row(const guiScrollable *scrollable, int absrow, RowCount *counted);
void create_scrollable_objs(guiScrollable *scrollable, int row);
int selectable_index(guiScrollable *scrollable, const guiObject_t *obj);
guiObject_t *nth_selectable(const guiScrollable *scrollable, int n);
guiObject_t *row_widget(const guiScrollable *scrollable, int relrow, int first_col, int step);
bool last_row_shown(const guiScrollable *scrollable);

} // namespace

guiObject_t *GUI_CreateScrollable(guiScrollable *scrollable, u16 x, u16 y, u16 width, u16 height, u8 row_height,
                                  u8 item_count, guiRowCallback row_cb, guiGetObjCallback getobj_cb,
                                  guiSizeCallback size_cb, void *data)
{
    gui_clear_record(&scrollable->header, sizeof *scrollable);
    scrollable->row_cb = row_cb;
    scrollable->getobj_cb = getobj_cb;
    scrollable->size_cb = size_cb;
    scrollable->cb_data = data;
    scrollable->row_height = row_height;
    scrollable->item_count = item_count;

    guiObject_t *obj = &scrollable->header;
    obj->box = {x, y, static_cast<u16>(width > SCROLLBAR_WIDTH ? width - SCROLLBAR_WIDTH : 0), height};
    obj->Type = Scrollable;
    obj->flags &= ~OBJ_TRANSPARENT;
    obj->flags |= OBJ_SELECTABLE;
    connect_object(obj);

    const int fitting = height / std::max<int>(row_height, 1) + 1;
    scrollable->max_visible_rows = static_cast<u8>(std::min<int>(fitting, item_count));
    scrollable->visible_rows = scrollable->max_visible_rows;
    if (size_cb)
        adjust_row(scrollable, 0);

    GUI_CreateScrollbar(&scrollable->scrollbar, static_cast<u16>(x + width - SCROLLBAR_WIDTH), y, height, item_count,
                        obj, nullptr, nullptr);
    if (scrollable->max_visible_rows == item_count)
        GUI_SetHidden(&scrollable->scrollbar.header, 1);

    scrollable->cur_row = NO_ROW;
    create_scrollable_objs(scrollable, 0);
    if (!nth_selectable(scrollable, 0))
        GUI_SetSelected(obj);
    return obj;
}

/* The page's list is set aside while the rows' own list is drawn. */
void GUI_DrawScrollable(guiObject_t *obj)
{
    guiScrollable *scrollable = reinterpret_cast<guiScrollable *>(obj);
    guiObject_t *aside = gui_set_list_aside(scrollable->head);
    GUI_DrawObjects();
    gui_put_list_back(aside);
}

void GUI_RefreshScrollable(guiScrollable *scrollable)
{
    if (scrollable->head)
        gui_refresh_from(scrollable->head);
}

/* The rows' list emptying does not ask for more than a full redraw of the
   page: one under a dialog is not forced by it. */
void GUI_RemoveScrollableObjs(guiObject_t *obj)
{
    guiScrollable *scrollable = reinterpret_cast<guiScrollable *>(obj);
    const u8 redraw = FullRedraw;
    guiObject_t *aside = gui_set_list_aside(scrollable->head);
    while (objHEAD)
        GUI_RemoveObj(objHEAD);
    gui_put_list_back(aside);
    scrollable->head = nullptr;
    FullRedraw = std::max<u8>(redraw, 1);
}

guiObject_t *GUI_ScrollableGetNextSelectable(guiScrollable *scrollable, guiObject_t *obj)
{
    if (!obj) {
        /* entering from above */
        if (!nth_selectable(scrollable, 0)) {
            if (!last_row_shown(scrollable))
                create_scrollable_objs(scrollable, adjust_row(scrollable, 1));
            return &scrollable->header;
        }
        if (scrollable->cur_row != 0)
            create_scrollable_objs(scrollable, 0);
        return nth_selectable(scrollable, 0);
    }
    const int i = selectable_index(scrollable, obj);
    if (i < 0)
        return nullptr;
    if (i < scrollable->num_selectable - 1)
        return nth_selectable(scrollable, i + 1);
    if (last_row_shown(scrollable))
        return &scrollable->header;
    const int old_end = scrollable->cur_row + scrollable->visible_rows;
    create_scrollable_objs(scrollable, adjust_row(scrollable, 1));
    return row_widget(scrollable, old_end - scrollable->cur_row, 0, 1);
}

guiObject_t *GUI_ScrollableGetPrevSelectable(guiScrollable *scrollable, guiObject_t *obj)
{
    if (!obj) {
        /* entering from below, or wrapping round */
        if (!nth_selectable(scrollable, 0)) {
            if (scrollable->cur_row > 0)
                create_scrollable_objs(scrollable, adjust_row(scrollable, -1));
            return &scrollable->header;
        }
        const int below = scrollable->item_count - (scrollable->cur_row + scrollable->visible_rows);
        if (below > 0)
            create_scrollable_objs(scrollable, adjust_row(scrollable, below));
        return row_widget(scrollable, scrollable->visible_rows - 1, -1, -1);
    }
    const int i = selectable_index(scrollable, obj);
    if (i < 0)
        return nullptr;
    if (i > 0)
        return nth_selectable(scrollable, i - 1);
    if (scrollable->cur_row == 0)
        return &scrollable->header;
    const int came_in = scrollable->cur_row - 1;
    create_scrollable_objs(scrollable, adjust_row(scrollable, -1));
    return row_widget(scrollable, came_in - scrollable->cur_row, -1, -1);
}

/* Searches the scrollables of the page's list (also while it is set aside). */
guiScrollable *GUI_FindScrollableParent(guiObject_t *obj)
{
    for (guiObject_t *head : {objHEAD, gui_list_aside()}) {
        for (guiObject_t *o = head; o; o = o->next) {
            if (o->Type != Scrollable)
                continue;
            guiScrollable *scrollable = reinterpret_cast<guiScrollable *>(o);
            for (guiObject_t *row = scrollable->head; row; row = row->next)
                if (row == obj)
                    return scrollable;
        }
    }
    return nullptr;
}

guiObject_t *GUI_GetScrollableObj(guiScrollable *scrollable, int row, int col)
{
    const int relrow = row - scrollable->cur_row;
    if (row < 0 || relrow < 0 || relrow >= scrollable->visible_rows || !scrollable->getobj_cb)
        return nullptr;
    return scrollable->getobj_cb(relrow, col, scrollable->cb_data);
}

guiObject_t *GUI_ShowScrollableRowCol(guiScrollable *scrollable, int absrow, int col)
{
    const int relrow = absrow - scrollable->cur_row;
    if (relrow < 0 || relrow >= scrollable->visible_rows) {
        int start = absrow;
        if (absrow + scrollable->visible_rows >= scrollable->item_count)
            start = std::max(scrollable->item_count - scrollable->visible_rows, 0);
        create_scrollable_objs(scrollable, std::max(start, 0));
    }
    return GUI_GetScrollableObj(scrollable, absrow, col);
}

/* A code kept from a longer list is brought into this one: the start row as
   GUI_ShowScrollableRowCol places it, then the index to the last selectable
   widget shown, so something is shown and selected. */
guiObject_t *GUI_ShowScrollableRowOffset(guiScrollable *scrollable, u16 row_idx)
{
    int start = row_idx >> 8;
    if (start + scrollable->visible_rows >= scrollable->item_count)
        start = std::max(scrollable->item_count - scrollable->visible_rows, 0);
    create_scrollable_objs(scrollable, start);
    selectable_index(scrollable, nullptr);
    if (scrollable->num_selectable == 0)
        return nullptr;
    return nth_selectable(scrollable, std::min<int>(row_idx & 0xff, scrollable->num_selectable - 1));
}

u16 GUI_ScrollableGetObjRowOffset(guiScrollable *scrollable, guiObject_t *obj)
{
    const int i = selectable_index(scrollable, obj);
    return static_cast<u16>((scrollable->cur_row << 8) | (i < 0 ? 0 : i));
}

int GUI_ScrollableCurrentRow(guiScrollable *scrollable)
{
    return scrollable->cur_row;
}

int GUI_ScrollableVisibleRows(guiScrollable *scrollable)
{
    return scrollable->visible_rows;
}

namespace {

int row_units(const guiScrollable *scrollable, int absrow)
{
    return scrollable->size_cb ? scrollable->size_cb(absrow, scrollable->cb_data) : 1;
}

/* The first row after a scroll by offset rows. Rows of different heights
   are counted back from the new last row (down), or on from the new first
   row and then above it (up), while their units fit; visible_rows becomes
   the count. */
int adjust_row(guiScrollable *scrollable, int offset)
{
    if (!scrollable->size_cb)
        return scrollable->cur_row + offset;
    const int last_row = scrollable->item_count - 1;
    RowCount counted = {};
    int first;
    if (offset > 0) {
        const int last = std::min(scrollable->cur_row + scrollable->visible_rows - 1 + offset, last_row);
        first = std::max(last, 0);
        for (int r = last; r >= 0 && take_row(scrollable, r, &counted); r--)
            first = r;
    } else {
        const int start = std::max(scrollable->cur_row + offset, 0);
        const int end = std::min(scrollable->cur_row + scrollable->visible_rows - 2, last_row);
        first = start;
        bool fits = true;
        for (int r = start; fits && r <= end; r++)
            fits = take_row(scrollable, r, &counted);
        for (int r = start - 1; fits && r >= 0 && take_row(scrollable, r, &counted); r--)
            first = r;
    }
    scrollable->visible_rows = static_cast<u8>(counted.rows);
    return first;
}

/* Counts row absrow in when its units still fit; false when they do not. */
bool take_row(const guiScrollable *scrollable, int absrow, RowCount *counted)
{
    const int n = row_units(scrollable, absrow);
    if (counted->units + n > scrollable->max_visible_rows)
        return false;
    counted->units += n;
    counted->rows++;
    return true;
}

/* Builds the rows from row on into the page's fixed slots (slot = visible
   row); the page's list is set aside meanwhile, so what row_cb creates
   forms the rows' own list. */
void create_scrollable_objs(guiScrollable *scrollable, int row)
{
    if (row == scrollable->cur_row)
        return;
    scrollable->cur_row = static_cast<u8>(row);
    GUI_RemoveScrollableObjs(&scrollable->header);

    guiObject_t *aside = gui_set_list_aside(nullptr);
    const guiBox &box = scrollable->header.box;
    const int bottom = box.y + box.height;
    int selectable = 0, relrow = 0;
    int y = box.y;
    for (int absrow = row; y < bottom && absrow < scrollable->item_count; absrow++, relrow++) {
        const int n = row_units(scrollable, absrow);
        if (relrow + n > scrollable->max_visible_rows)
            break;
        if (scrollable->row_cb)
            selectable += scrollable->row_cb(absrow, relrow, y, scrollable->cb_data);
        y += n * scrollable->row_height;
    }
    scrollable->head = gui_put_list_back(aside);
    scrollable->visible_rows = static_cast<u8>(relrow);
    scrollable->num_selectable = static_cast<u8>(selectable);
    for (guiObject_t *obj = scrollable->head; obj; obj = obj->next)
        obj->flags |= OBJ_SCROLLABLE_CHILD;

    guiScrollbar *bar = &scrollable->scrollbar;
    if (GUI_IsHidden(&bar->header))
        return;
    if (scrollable->cur_row == 0)
        GUI_SetScrollbar(bar, 0);
    else if (last_row_shown(scrollable))
        GUI_SetScrollbar(bar, static_cast<u8>(scrollable->item_count - 1));
    else
        GUI_SetScrollbar(bar, static_cast<u8>((2 * scrollable->cur_row + scrollable->visible_rows) / 2));
}

/* obj's place among the shown, visible, selectable row widgets (-1: none);
   recounts num_selectable on the way. */
int selectable_index(guiScrollable *scrollable, const guiObject_t *obj)
{
    int index = -1, count = 0;
    for (const guiObject_t *o = scrollable->head; o; o = o->next) {
        if (!gui_can_select(o))
            continue;
        if (o == obj)
            index = count;
        count++;
    }
    scrollable->num_selectable = static_cast<u8>(count);
    return index;
}

guiObject_t *nth_selectable(const guiScrollable *scrollable, int n)
{
    for (guiObject_t *o = scrollable->head; o; o = o->next)
        if (gui_can_select(o) && n-- == 0)
            return o;
    return nullptr;
}

/* The first widget of visible row relrow that is not hidden, asking for
   columns first_col, first_col + step, ... until there is none. */
guiObject_t *row_widget(const guiScrollable *scrollable, int relrow, int first_col, int step)
{
    if (!scrollable->getobj_cb || relrow < 0 || relrow >= scrollable->visible_rows)
        return nullptr;
    for (int col = first_col, tries = 0; tries < MAX_COLUMNS; col += step, tries++) {
        guiObject_t *obj = scrollable->getobj_cb(relrow, col, scrollable->cb_data);
        if (!obj || !GUI_IsHidden(obj))
            return obj;
    }
    return nullptr;
}

bool last_row_shown(const guiScrollable *scrollable)
{
    return scrollable->cur_row + scrollable->visible_rows >= scrollable->item_count;
}

} // namespace
