/* The reorder list: a modal page over a caller's short list of items that
   moves, copies, inserts and removes entries, then hands the order back. */
#ifndef VELMORA_PAGES_COMMON_REORDER_LIST_H
#define VELMORA_PAGES_COMMON_REORDER_LIST_H

#include "buttons.h"
#include "common.h"

/* Entry values of the list: 1..count the item that had that number when
   the list opened, REORDER_NEW an inserted item, REORDER_EMPTY no item. */
constexpr u8 REORDER_EMPTY = 0;
constexpr u8 REORDER_NEW = 255;

/* The buttons' actions; each is the cb_data of its button. */
enum ReorderAction : u8 {
    MOVE_UP = 0,
    MOVE_DOWN = 1,
    APPLY = 2,
    INSERT = 3,
    REMOVE = 4,
};

/* The open list. It lives outside the page memory: the caller's state
   there must survive the visit. */
struct ReorderList {
    void (*return_page)(u8 *list);
    const char *(*text_cb)(u8 item);
    u8 *list;       /* the caller's array of max entries */
    u8 count;
    u8 selected;
    u8 max;         /* the larger of the caller's maximum and count */
    u8 copyto;
    u8 open_count;  /* count when the list opened */
    u8 old_modal;   /* the framework's modal state before the list opened */
    buttonAction_t action;
};
extern ReorderList reorder_list;

/* Opens the list over count items with item `selected` (0-based) chosen:
   list is filled with 1..count, then zeros up to max (the larger of
   max_allowed and count; list must hold that many bytes). With max_allowed
   0 there is no insert and no remove. While the list is open the page is
   modal and the page's key callback is withdrawn (keys the list does not
   take go straight to the GUI). On Save return_page gets list with the
   new order (count = the entries before the first 0, or max); on EXIT it
   gets none and list holds the opening order again. Either way the screen
   is cleared first: return_page rebuilds its page and sets its key
   callback again. text_cb gives an entry's text (1..count or REORDER_NEW);
   empty entries show as empty lines. */
void PAGE_ShowReorderList(u8 *list, u8 count, u8 selected, u8 max_allowed, const char *(*text_cb)(u8),
                          void (*return_page)(u8 *));

/* The shared half of the page: */
/* Sets up reorder_list and fills the caller's list as described above. */
void REORDER_Open(u8 *list, u8 count, u8 selected, u8 max_allowed, const char *(*text_cb)(u8),
                  void (*return_page)(u8 *));
/* Does one button's action on the selected entry; returns the position to
   select afterwards. */
u8 REORDER_Act(ReorderAction action);
/* Makes pos the selected entry and the copy target; a position at or past
   count is refused (0) and the old selection stays. */
u8 REORDER_Select(u8 pos);
/* The text of the entry at pos ("" for an empty one). */
const char *REORDER_EntryText(u8 pos);
/* Ends the visit: saved (the list handed back) or cancelled (none, and the
   opening order written back). The screen must already be cleared. */
void REORDER_Close(u8 save);

#endif
