/* The reorder list's record and its actions on the caller's list: moves,
   copies, inserts and removals, the selection rule and the hand-back. */
#include "pages/common/_reorder_list.h"

#include <algorithm>
#include <utility>

#include "pages/128x64x1/pages.h"

// Edits the caller's array in place and keeps only pointers, counts and positions in one shared
// record, so one list can be open at a time. REORDER_Open must run first, since the other
// functions work through that record. REORDER_Act changes entries and count but not the selection:
// the position it returns takes effect through REORDER_Select, which checks it against the new
// count.
ReorderList reorder_list;

namespace {

auto &rl = reorder_list;

/* Entries 1..n in order, then zeros up to max. */
void fill_opening_order(u8 n)
{
    for (int i = 0; i < rl.max; i++)
        rl.list[i] = i < n ? static_cast<u8>(i + 1) : REORDER_EMPTY;
}

} // namespace

void REORDER_Open(u8 *list, u8 count, u8 selected, u8 max_allowed, const char *(*text_cb)(u8),
                  void (*return_page)(u8 *))
{
    rl.return_page = return_page;
    rl.text_cb = text_cb;
    rl.list = list;
    rl.count = count;
    rl.open_count = count;
    rl.max = std::max(max_allowed, count);
    // An empty list is handled apart because count - 1 would wrap to 255 and let any selection
    // through.
    rl.selected = count ? std::min<u8>(selected, static_cast<u8>(count - 1)) : 0;
    rl.copyto = rl.selected;
    fill_opening_order(count);
}

u8 REORDER_Act(ReorderAction action)
{
    const int s = rl.selected;
    const int count = rl.count;
    u8 *list = rl.list;
    switch (action) {
    case MOVE_UP:
        if (s > 0) {
            std::swap(list[s - 1], list[s]);
            return static_cast<u8>(s - 1);
        }
        break;
    case MOVE_DOWN:
        if (s < count - 1) {
            std::swap(list[s], list[s + 1]);
            return static_cast<u8>(s + 1);
        }
        break;
    case APPLY:
        // REORDER_Select resets copyto to the selection, so a copy needs copyto changed
        // afterwards. With 1,2,3, s 0 and copyto 2 the list becomes 1,2,1.
        if (s != rl.copyto && rl.copyto < count)
            list[rl.copyto] = list[s];
        break;
    case INSERT:
        if (count < rl.max) {
            // Runs from the end so no entry is overwritten before it has moved: 1,2,3 with s 1
            // becomes 1,255,2,3, and the returned 2 stays on the same item.
            for (int i = count; i > s; i--)
                list[i] = list[i - 1];
            list[s] = REORDER_NEW;
            rl.count++;
            return static_cast<u8>(s + 1);
        }
        break;
    case REMOVE:
        /* the last entry is cleared, never the one past it */
        if (count >= 2) {
            for (int i = s + 1; i < count; i++)
                list[i - 1] = list[i];
            list[count - 1] = REORDER_EMPTY;
            rl.count--;
            return static_cast<u8>(std::min(s, rl.count - 1));
        }
        break;
    }
    return static_cast<u8>(s);
}

u8 REORDER_Select(u8 pos)
{
    if (pos >= rl.count)
        return 0;
    rl.selected = pos;
    rl.copyto = pos;
    return 1;
}

const char *REORDER_EntryText(u8 pos)
{
    if (pos >= rl.max || rl.list[pos] == REORDER_EMPTY || !rl.text_cb)
        return "";
    return rl.text_cb(rl.list[pos]);
}

void REORDER_Close(u8 save)
{
    // REORDER_Open leaves old_modal alone, so it must be stored separately before this call.
    PAGE_SetModal(rl.old_modal);
    if (save) {
        rl.return_page(rl.list);
        return;
    }
    rl.count = rl.open_count;
    fill_opening_order(rl.open_count);
    rl.return_page(nullptr);
}
