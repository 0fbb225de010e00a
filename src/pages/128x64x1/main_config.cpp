/* The layout list page: the main page's elements with their sources, the
   four quick pages, and adding and deleting elements. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "pages/128x64x1/main_layout.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_main_page.h"
#include "pages/common/_toggle_select.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "gui/128x64x1/screen_clip.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Builds a scrolling list for editing the main page's layout directly in Model.pagecfg2.
// PAGE_MainCfgShow creates the list, row_cb fills each shown row and notes its kind in row_kind,
// and getobj_cb uses that kind to find the selectable widgets. Rows run in a fixed order:
// elements, quick pages, the add row, the load row. Adding or deleting changes the row count, so
// both save the position and build the whole list again. Delete marks live in the page state and
// last only until the next rebuild.
constexpr int VISIBLE_ROWS = 4;
constexpr u16 NEW_AREA_HEIGHT = 54; /* below the 10 rows of the model name */
constexpr u16 NEW_AREA_TOP = 10;

/* The list's position code, kept across visits. */
u16 current_selected;

enum RowKind : u8 { ROW_ELEM, ROW_TOGGLE, ROW_QUICKPAGE, ROW_ADD, ROW_LOAD };
/* What each shown row holds, for the column lookup. */
u8 row_kind[VISIBLE_ROWS];

auto &widgets() { return gui_objs.u.mainconfig; }
auto &state() { return pagemem.u.layout_page; }

constexpr int family_order[] = {ELEM_SMALLBOX, ELEM_TOGGLE, ELEM_BAR, ELEM_VTRIM,
                                ELEM_MODELICO, ELEM_BATTERY, ELEM_TXPOWER};

/* The element shown in list row `row` (boxes first, then toggles, bars,
   trims, icon, battery, power; slot order within a family); -1 past them. */
int elem_of_row(int row)
{
    // Counts row down over the matches of each family in turn. With two boxes and one toggle, row
    // 2 passes both boxes and returns the toggle's slot.
    for (int family : family_order)
        for (int i = MAINPAGE_FindNextElem(family, 0); i >= 0; i = MAINPAGE_FindNextElem(family, i + 1))
            if (row-- == 0)
                return i;
    return -1;
}

// Bit idx of delete_marks belongs to element slot idx, not to a list row.
bool marked(int idx) { return state().delete_marks & (1u << idx); }

void save_position(void)
{
    // PAGE_MainCfgShow zeroes the widgets, so without this flag there is no list to read a
    // position from and the remembered one is kept.
    if (widgets().scrollable.header.flags & OBJ_USED)
        PAGE_RememberListRow(&widgets().scrollable, current_selected);
}

const char *elem_name(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int idx = PAGE_FromData(data);
    // The number is the element's place within its own type, counted from 1, not its slot in the
    // array.
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d", MAINPAGE_FamilyName(ELEM_TYPE(&Model.pagecfg2.elem[idx])),
                 elem_abs_to_rel(idx) + 1);
    return tempstring;
}

const char *source_name(const struct elem *e)
{
    const u8 src = e->src;
    switch (ELEM_TYPE(e)) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        return GetBoxSource(tempstring, TEMPSTRING_SIZE, src);
    case ELEM_TOGGLE:
        // Only the low seven bits hold the source number; step_source masks the same way.
        return INPUT_SourceNameAbbrevSwitch(tempstring, TEMPSTRING_SIZE, static_cast<u8>(src & 0x7f));
    case ELEM_BAR:
        // A bar stores its source relative to the inputs: 1 is shown as source NUM_INPUTS + 1,
        // while 0 stays 0, the empty source.
        return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, static_cast<u8>(src ? NUM_INPUTS + src : 0));
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        // An unset trim leaves the switch and gets the name of source 0, like the unknown types.
        if (!src)
            break;
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d", _tr("Trim"), src);
        return tempstring;
    default:
        break;
    }
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, 0);
}

/* One single step of an element's source, without wrap. */
u8 step_source(const struct elem *e, int dir)
{
    u8 changed;
    const int src = e->src;
    switch (ELEM_TYPE(e)) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: {
        int v = GUI_TextSelectHelper(src, 0, MAINPAGE_BOX_LAST, static_cast<s8>(dir), 1, 1, &changed);
        /* 1 and 2 name nothing: 0 steps straight to the first timer */
        if (v > 0 && v < MAINPAGE_BOX_TIMER)
            v = dir > 0 ? MAINPAGE_BOX_TIMER : 0;
        return static_cast<u8>(v);
    }
    case ELEM_TOGGLE: {
        const int old = src & 0x7f;
        const int v = GUI_TextSelectHelper(old, 0, MAINPAGE_TOGGLE_LAST, static_cast<s8>(dir), 1, 1, &changed);
        return static_cast<u8>(INPUT_GetAbbrevSource(old, v, dir));
    }
    case ELEM_BAR:
        return static_cast<u8>(GUI_TextSelectHelper(src, 0, MAINPAGE_BAR_LAST, static_cast<s8>(dir), 1, 1, &changed));
    case ELEM_VTRIM:
    case ELEM_HTRIM:
        return static_cast<u8>(GUI_TextSelectHelper(src, 0, MAINPAGE_TRIM_LAST, static_cast<s8>(dir), 1, 1, &changed));
    default:
        return 0;
    }
}

const char *source_cb(guiObject_t *obj, int dir, void *data)
{
    const int idx = PAGE_FromData(data);
    struct elem *e = &Model.pagecfg2.elem[idx];
    guiTextSelect *select = reinterpret_cast<guiTextSelect *>(obj);
    // Delete is one position below source 0. Further steps left and plain redraws (dir 0) keep it,
    // and a step right only removes the mark, leaving the source as it was.
    if (marked(idx)) {
        if (dir <= 0)
            return _tr("Delete");
        state().delete_marks &= ~(1u << idx);
        GUI_TextSelectEnablePress(select, 0);
        return source_name(e);
    }
    // Stepping left from source 0 marks the element and makes the selector pressable, so that a
    // press reaches delete_cb. Nothing is removed yet.
    if (dir < 0 && e->src == 0) {
        state().delete_marks |= 1u << idx;
        GUI_TextSelectEnablePress(select, 1);
        return _tr("Delete");
    }
    if (dir)
        e->src = step_source(e, dir);
    return source_name(e);
}

void delete_cb(guiObject_t *obj, void *data)
{
    (void)obj;
    const int idx = PAGE_FromData(data);
    // The press acts only on a marked element, whatever the selector's press setting is.
    if (!marked(idx))
        return;
    const int n = MAINPAGE_NumElems();
    struct elem *elems = Model.pagecfg2.elem;
    // Closes the gap so the used slots stay contiguous, which add_cb relies on when it takes the
    // element count as the next free slot. Deleting slot 1 of 4 moves two elements down and clears
    // slot 3.
    memmove(&elems[idx], &elems[idx + 1], sizeof elems[0] * (n - idx - 1));
    memset(&elems[n - 1], 0, sizeof elems[0]);
    // The marks are by slot number, and the move has shifted the later slots; a mark kept here
    // would point at another element.
    state().delete_marks = 0;
    // Must come before the rebuild, which wipes the list the position is read from.
    save_position();
    PAGE_MainCfgShow();
}

const char *quickpage_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    u8 &page = Model.pagecfg2.quickpage[PAGE_FromData(data)];
    u8 changed = 0;
    const int v = GUI_TextSelectHelper(page, 1, PAGEID_LAST - 1, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        /* the nearest page in the direction of the change that may be a quick page */
        const int step = v > page ? 1 : -1;
        // Starts at the proposed page and walks on in the same direction: going up from 5, with 6
        // not valid, 7 is tried next. If the range ends without a match, page keeps its old value.
        // The menu is accepted without asking PAGE_IsValid.
        for (int p = v; p >= 1 && p < PAGEID_LAST; p += step) {
            if (p == PAGEID_MENU || PAGE_IsValid(p)) {
                page = static_cast<u8>(p);
                break;
            }
        }
    }
    return PAGE_GetName(page);
}

const char *quickpage_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s %d", _tr("Menu"), PAGE_FromData(data) + 1);
    return tempstring;
}

const char *newelem_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed;
    state().newelem = static_cast<u8>(GUI_TextSelectHelper(state().newelem, 0, ELEM_LAST - 1, static_cast<s8>(dir), 1, 1, &changed));
    return GetElemName(state().newelem);
}

// Appends an element of the chosen type, centred in the area below the model name, and rebuilds
// the list. With all NUM_ELEMS slots taken, the press does nothing.
void add_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    const int i = MAINPAGE_NumElems();
    if (i >= NUM_ELEMS)
        return;
    u16 w, h;
    GetElementSize(state().newelem, &w, &h);
    const int x = w < GUI_SCREEN_WIDTH ? (GUI_SCREEN_WIDTH - w) / 2 : 0;
    // A height of 10 gives (54 - 10) / 2 + 10 = 32. A height of 80 gives -13 + 10 = -3, which the
    // next check raises to 1.
    int y = (NEW_AREA_HEIGHT - h) / 2 + NEW_AREA_TOP;
    if (y < 1)
        y = 1; /* y 0 marks a free slot */
    struct elem *e = &Model.pagecfg2.elem[i];
    // Clears the slot first, so the new element starts with source 0.
    memset(e, 0, sizeof *e);
    ELEM_SetPosType(e, static_cast<u16>(x), static_cast<u16>(y), state().newelem);
    save_position();
    PAGE_MainCfgShow();
}

const LabelDesc *row_style(void) { return &Display.font[STYLE_DEFAULT]; }

/* The layout loader of the model chooser, which comes back to this list. */
void load_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // The loader returns through PAGE_MainLayoutInit, which clears the page state but not
    // current_selected, so the list can reopen at this position.
    save_position();
    MODELPage_ShowLoadSave(4, PAGE_MainLayoutInit);
}

// Creates the widgets of one row and returns how many of them can be selected. absrow picks the
// content, relrow the widget slot; data carries the element count the list was built with, so that
// this and size_cb agree on where each group of rows begins.
int row_cb(int absrow, int relrow, int y, void *data)
{
    const int n = PAGE_FromData(data);
    auto &w = widgets();
    if (absrow < n) {
        const int idx = elem_of_row(absrow);
        // Only toggles get a button as their name, opening the icon chooser; the other names are
        // plain labels, leaving just the selector to select.
        if (ELEM_TYPE(&Model.pagecfg2.elem[idx]) == ELEM_TOGGLE) {
            GUI_CreateButtonPlateText(&w.col1[relrow].button, 0, static_cast<u16>(y), 50, 12, row_style(), elem_name,
                                      0, TGLICO_Select, PAGE_Data(idx));
            row_kind[relrow] = ROW_TOGGLE;
        } else {
            GUI_CreateLabelBox(&w.col1[relrow].label, 0, static_cast<u16>(y), 56, 12, row_style(), elem_name,
                               nullptr, PAGE_Data(idx));
            row_kind[relrow] = ROW_ELEM;
        }
        GUI_CreateTextSelectPlate(&w.value[relrow], 56, static_cast<u16>(y), 68, 12, row_style(), delete_cb,
                                  source_cb, PAGE_Data(idx));
        // Rows are created afresh when scrolled into view, so the press setting has to be restored
        // from the mark.
        GUI_TextSelectEnablePress(&w.value[relrow], marked(idx) ? 1 : 0);
        return row_kind[relrow] == ROW_TOGGLE ? 2 : 1;
    }
    if (absrow < n + NUM_QUICKPAGES) {
        const int slot = absrow - n;
        GUI_CreateLabelBox(&w.col1[relrow].label, 0, static_cast<u16>(y), 56, 12, row_style(), quickpage_label,
                           nullptr, PAGE_Data(slot));
        // The selector goes on a second line, 12 pixels below its label, which is why size_cb
        // reports two lines for these rows.
        GUI_CreateTextSelectPlate(&w.value[relrow], 0, static_cast<u16>(y + 12), 124, 12, row_style(), nullptr,
                                  quickpage_cb, PAGE_Data(slot));
        row_kind[relrow] = ROW_QUICKPAGE;
        return 1;
    }
    // The load row comes after the add row, so it is tested first and the add row is what remains.
    if (absrow > n + NUM_QUICKPAGES) {
        GUI_CreateButtonPlateText(&w.col1[relrow].button, 0, static_cast<u16>(y), 124, 12, row_style(), nullptr, 0,
                                  load_cb, _tr("Load"));
        row_kind[relrow] = ROW_LOAD;
        return 1;
    }
    GUI_CreateTextSelectPlate(&w.value[relrow], 0, static_cast<u16>(y), 68, 12, row_style(), nullptr, newelem_cb,
                              nullptr);
    GUI_CreateButtonPlateText(&w.col1[relrow].button, 68, static_cast<u16>(y), 50, 12, row_style(), nullptr, 0,
                              add_cb, _tr("Add"));
    row_kind[relrow] = ROW_ADD;
    return 2;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    if (row_kind[relrow] == ROW_LOAD)
        return &w.col1[relrow].button.header;
    const bool two = row_kind[relrow] == ROW_TOGGLE || row_kind[relrow] == ROW_ADD;
    if (!two)
        return &w.value[relrow].header;
    // Column 0 and values below -1 mean the left widget; -1 and the other columns mean the right
    // one. Toggles have their button on the left, the add row has its selector there.
    const bool first = col == 0 || col < -1;
    if (row_kind[relrow] == ROW_TOGGLE)
        return first ? &w.col1[relrow].button.header : &w.value[relrow].header;
    return first ? &w.value[relrow].header : &w.col1[relrow].button.header;
}

int size_cb(int absrow, void *data)
{
    const int n = PAGE_FromData(data);
    return absrow >= n && absrow < n + NUM_QUICKPAGES ? 2 : 1;
}

u8 list_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Releases are taken here, before the key tests, so EXIT and ENTER below act on presses only.
    if (flags & BUTTON_RELEASE)
        return 1;
    // A long press of EXIT does not leave the page; it falls through and is returned as not
    // handled.
    if ((buttons & BUTTON_MASK(BUT_EXIT)) && !(flags & BUTTON_LONGPRESS)) {
        save_position();
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    if ((buttons & BUTTON_MASK(BUT_ENTER)) && (flags & BUTTON_LONGPRESS)) {
        save_position();
        PAGE_MainLayoutShowEditor();
        return 1;
    }
    return 0;
}

} // namespace

void PAGE_MainCfgShow(void)
{
    PAGE_RemoveAllObjects();
    // The zeroed flags tell save_position that no list exists until PAGE_CreateList has run.
    memset(&widgets(), 0, sizeof widgets());
    state().delete_marks = 0;
    PAGE_ShowHeader(_tr("Layout: Long-Press ENT"));
    PAGE_SetActionCB(list_keys);
    const int n = MAINPAGE_NumElems();
    // The two extra rows are the add row and the load row: with 3 elements and 4 quick pages the
    // list has 9 rows.
    PAGE_CreateList(&widgets().scrollable, static_cast<u8>(n + NUM_QUICKPAGES + 2), row_cb, getobj_cb, size_cb,
                    PAGE_Data(n));
    PAGE_ShowListRow(&widgets().scrollable, current_selected);
}

void PAGE_MainCfgResetPosition(void)
{
    current_selected = 0;
}

void PAGE_MainLayoutInit(int page)
{
    (void)page;
    // Clears the state on entry, but not current_selected, which lies outside it and so survives
    // visits.
    memset(&state(), 0, sizeof state());
    state().selected_for_move = -1;
    PAGE_SetModal(0);
    PAGE_MainCfgShow();
}

void PAGE_MainLayoutEvent(void)
{
}

void PAGE_MainLayoutExit(void)
{
}
