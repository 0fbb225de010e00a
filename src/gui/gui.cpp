/* The toolkit's core: the one list of live objects, the selection, touch and
   dialog state, the dirty refresh, and the navigation and modal key handlers. */
#include "gui/gui.h"

#include <cstring>
#include <initializer_list>

#include "gui/128x64x1/screen_clip.h"
#include "gui/gui_private.h"
#include "gui/round_box.h"
#include "target/zud_orov10/capabilities.h"

// Objects hang on this list in the order they were connected, linked through next. Drawing, key
// walks and touch tests all follow that order, so a later object is painted over an earlier one.
guiObject_t *objHEAD;
guiObject_t *objSELECTED;
// The object that has claimed the current press. It stays set until GUI_TouchRelease or its
// removal, and while it is set check_touch_from lets no other object take a touch.
guiObject_t *objTOUCHED;
guiObject_t *objDIALOG;
// The button that EXIT fires in a dialog. It is null for a dialog without buttons, and
// GUI_TouchRelease then does nothing.
guiObject_t *objModalButton;
// Pending redraw level: 0 for none, 1 for a redraw that an open dialog suppresses, 2 for one that
// goes ahead even under a dialog. GUI_DrawScreen also holds it at 1 while the objects draw.
u8 FullRedraw;

namespace {

constexpr u32 NAVIGATION_KEYS = 0x3f000;
constexpr u32 ALL_KEYS = 0xffffffff;
constexpr u8 KEY_EVENTS = BUTTON_PRIORITY | BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS;
static_assert(NAVIGATION_KEYS == (BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_DOWN) |
                                  BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_ENTER) | BUTTON_MASK(BUT_EXIT)),
              "the six navigation keys");
static_assert(KEY_EVENTS == 0x87, "priority press, release and long press");

// Told of a new selection by GUI_SetSelected and move_selection, and given nullptr when EXIT drops
// the selection. Removing the selected object or making it unselectable clears objSELECTED without
// a call.
void (*select_notify)(guiObject_t *obj);
buttonAction_t button_action;
// A record of its own, so the dialog's handler can be registered and removed while the navigation
// handler stays registered.
buttonAction_t button_modalaction;
/* The page's list while a scrollable builds or draws its rows. */
guiObject_t *list_aside;

bool unlink_from(guiObject_t **head, guiObject_t *obj);
void unlink_anywhere(guiObject_t *obj);
void raise_full_redraw(u8 level);
void type_cleanup(guiObject_t *obj);
void hide_from(guiObject_t *first);
guiObject_t *first_object(void);
guiObject_t *next_selectable(guiObject_t *orig);
guiObject_t *prev_selectable(guiObject_t *orig);
void move_selection(guiObject_t *to);
u8 check_touch_from(guiObject_t *first, struct touch *coords, u8 long_press);
u8 handle_buttons(u32 button, u8 flags, void *data);
u8 handle_modal_buttons(u32 button, u8 flags, void *data);

bool is(u32 buttons, int button)
{
    return (buttons & BUTTON_MASK(button)) != 0;
}

bool shown(const guiObject_t *obj)
{
    return !(obj->flags & OBJ_HIDDEN);
}

guiScrollable *as_scrollable(guiObject_t *obj)
{
    return reinterpret_cast<guiScrollable *>(obj);
}

} // namespace

/* Object list */

/* An object already in a list is unlinked first, so appending it twice
   can never make a list run in a circle. A record cleared by its
   constructor while in the list has lost its flags and its link: it is
   still found on the way to the end, and what followed it is gone. */
void connect_object(guiObject_t *obj)
{
    if (obj->flags & OBJ_USED)
        unlink_anywhere(obj);
    guiObject_t **link = &objHEAD;
    // The walk holds the address of the pointer leading to each object, so unlinking the head
    // needs no special case. After an unlink it stays in place to look at the object that moved
    // up.
    while (*link) {
        if (*link == obj)
            *link = obj->next;
        else
            link = &(*link)->next;
    }
    // The link is cleared before the object becomes the tail; a stale one would pull its former
    // followers in behind it.
    obj->next = nullptr;
    *link = obj;
    obj->flags |= OBJ_USED | OBJ_DIRTY;
}

// Constructors call this before filling a record. An object still in use is removed first, while
// its type and link are intact for the cleanup. The flags are read before the memset, so the
// memory must hold zeros or an earlier object, not random bytes. The size is that of the whole
// widget, whose header comes first.
void gui_clear_record(guiObject_t *obj, size_t size)
{
    if (obj->flags & OBJ_USED)
        GUI_RemoveObj(obj);
    memset(obj, 0, size);
}

void GUI_RemoveObj(guiObject_t *obj)
{
    // The cleanup runs while the object is still linked, because a dialog finds its buttons
    // through its next pointer.
    type_cleanup(obj);
    if (objTOUCHED == obj)
        objTOUCHED = nullptr;
    if (objSELECTED == obj)
        objSELECTED = nullptr;
    obj->flags &= ~OBJ_USED;
    if (!unlink_from(&objHEAD, obj) && (obj->flags & OBJ_SCROLLABLE_CHILD)) {
        /* a row widget removed while the page's list is the current one */
        if (guiScrollable *parent = GUI_FindScrollableParent(obj))
            unlink_from(&parent->head, obj);
    }
    // With objects left, level 1 repaints what the removed one covered. An empty list asks for
    // level 2, so the screen is cleared in any case.
    raise_full_redraw(objHEAD ? 1 : 2);
}

void GUI_RemoveAllObjects(void)
{
    // The head is read afresh each round, since removing one object can take others with it, as a
    // dialog does with those after it.
    while (objHEAD)
        GUI_RemoveObj(objHEAD);
    FullRedraw = 2;
}

// Removes obj and what was connected after it: with A, B, C, D in the list and obj C, the
// predecessor is B, and C and D go. An object that is not in the current list leaves everything as
// it is.
void GUI_RemoveHierObjects(guiObject_t *obj)
{
    if (obj == objHEAD) {
        GUI_RemoveAllObjects();
        return;
    }
    guiObject_t *prev = objHEAD;
    while (prev && prev->next != obj)
        prev = prev->next;
    if (!prev)
        return;
    while (prev->next)
        GUI_RemoveObj(prev->next);
    raise_full_redraw(1);
}

int GUI_IsEmpty(void)
{
    return objHEAD == nullptr;
}

void GUI_GetSize(guiObject_t *obj, int *width, int *height)
{
    *width = obj->box.width;
    *height = obj->box.height;
}

// Makes head the current list, so objects connected from here on are appended to it instead of the
// page's list. There is one place to keep a list aside, so a second call before gui_put_list_back
// would lose the first.
guiObject_t *gui_set_list_aside(guiObject_t *head)
{
    list_aside = objHEAD;
    objHEAD = head;
    return list_aside;
}

// Returns the head of the list that was current in the meantime. It can differ from the one handed
// to gui_set_list_aside, since the first object connected to an empty list becomes its head.
guiObject_t *gui_put_list_back(guiObject_t *aside)
{
    guiObject_t *current = objHEAD;
    objHEAD = aside;
    list_aside = nullptr;
    return current;
}

guiObject_t *gui_list_aside(void)
{
    return list_aside;
}

/* Drawing */

void GUI_DrawBackground(u16 x, u16 y, u16 w, u16 h)
{
    if (w == 0 || h == 0)
        return;
    const bool whole_screen = x == 0 && y == 0 && w == GUI_SCREEN_WIDTH && h == GUI_SCREEN_HEIGHT;
    if (FullRedraw) {
        /* the screen is cleared once; the objects' own clears are skipped */
        if (whole_screen)
            LCD_FillRect(0, 0, w, h, 0);
        return;
    }
    if (objDIALOG)
        GUI_FillRoundBox(x, y, w, h, 0);  /* the dialog frame's corners stay */
    else
        LCD_FillRect(x, y, w, h, 0);
}

// Draws whatever the hidden and dirty flags say and clears no background; both are left to the
// caller. The dirty mark goes after the drawing, so one set during the drawing is lost too.
void GUI_DrawObject(guiObject_t *obj)
{
    switch (obj->Type) {
    case Button: GUI_DrawButton(obj); break;
    case Label: GUI_DrawLabel(obj); break;
    case Image: GUI_DrawImage(obj); break;
    case Dialog: GUI_DrawDialog(obj); break;
    case XYGraph: GUI_DrawXYGraph(obj); break;
    case BarGraph: GUI_DrawBarGraph(obj); break;
    case TextSelect: GUI_DrawTextSelect(obj); break;
    case Listbox: GUI_DrawListbox(obj, 1); break;
    case Keyboard: GUI_DrawKeyboard(obj); break;
    case Scrollbar: GUI_DrawScrollbar(obj); break;
    case Scrollable: GUI_DrawScrollable(obj); break;
    case Rect: GUI_DrawRect(obj); break;
    case UnknownGUI:
    case CheckBox:
    case Dropdown:
        break;
    }
    obj->flags &= ~OBJ_DIRTY;
}

void GUI_DrawObjects(void)
{
    // A hidden object loses its dirty mark here because the screen has just been cleared. Left
    // set, the mark would make the next refresh wipe the object's box out of the new picture.
    for (guiObject_t *obj = objHEAD; obj; obj = obj->next) {
        if (shown(obj))
            GUI_DrawObject(obj);
        else
            obj->flags &= ~OBJ_DIRTY;
    }
}

void GUI_DrawScreen(void)
{
    GUI_DrawBackground(0, 0, GUI_SCREEN_WIDTH, GUI_SCREEN_HEIGHT);
    // From here on the objects draw as on an empty screen: GUI_DrawBackground returns without
    // clearing, and a dialog draws its frame again. Redraw requests made while they draw are
    // dropped by the reset to 0 below.
    FullRedraw = 1;
    GUI_DrawObjects();
    FullRedraw = 0;
}

/* While a dialog is open a pending full redraw of level 1 is dropped: the
   page under the dialog keeps its picture. */
void GUI_RefreshScreen(void)
{
    guiObject_t *modal = GUI_IsModal();
    if (FullRedraw) {
        if (!modal || modal->Type != Dialog || FullRedraw == 2) {
            GUI_DrawScreen();
            return;
        }
        // Left non-zero, the level would make GUI_DrawBackground skip the clears of the partial
        // refresh below. Nothing is lost, since closing the dialog raises the level again through
        // GUI_RemoveObj.
        FullRedraw = 0;
    }
    // With a modal object the refresh starts at it, so objects connected earlier keep their dirty
    // marks and are not drawn over it.
    gui_refresh_from(modal ? modal : objHEAD);
}

void gui_refresh_from(guiObject_t *start)
{
    // Hidden objects are wiped before anything is drawn; done afterwards, their boxes could erase
    // a neighbour drawn in the same pass.
    hide_from(start);
    for (guiObject_t *obj = start; obj; obj = obj->next) {
        if (!shown(obj))
            continue;
        // A scrollable is visited whether it is dirty or not, because its rows are in a list of
        // their own with their own marks.
        if (obj->Type == Scrollable) {
            GUI_RefreshScrollable(as_scrollable(obj));
        } else if (obj->flags & OBJ_DIRTY) {
            // A transparent object does not paint its whole box, so the old picture must be
            // cleared or it would show through.
            if (obj->flags & OBJ_TRANSPARENT)
                GUI_DrawBackground(obj->box.x, obj->box.y, obj->box.width, obj->box.height);
            GUI_DrawObject(obj);
        }
    }
}

void GUI_HideObjects(guiObject_t *headObj, guiObject_t *modalObj)
{
    hide_from(headObj ? headObj : modalObj ? modalObj : objHEAD);
}

void _GUI_Redraw(guiObject_t *obj)
{
    obj->flags |= OBJ_DIRTY;
}

void GUI_RedrawAllObjects(void)
{
    FullRedraw = 2;
}

u8 GUI_ObjectNeedsRedraw(guiObject_t *obj)
{
    return (obj->flags & OBJ_DIRTY) ? 1 : 0;
}

void GUI_SetHidden(guiObject_t *obj, u8 state)
{
    // Both sides are reduced to true or false, since state may be any non-zero value and the flag
    // is a single bit. An unchanged state causes no redraw.
    if (!state == !(obj->flags & OBJ_HIDDEN))
        return;
    if (state)
        obj->flags |= OBJ_HIDDEN;
    else
        obj->flags &= ~OBJ_HIDDEN;
    // The mark serves both directions: hidden and dirty makes hide_from clear the box once, shown
    // and dirty makes the next refresh draw the object.
    obj->flags |= OBJ_DIRTY;
}

u8 GUI_IsHidden(guiObject_t *obj)
{
    return (obj->flags & OBJ_HIDDEN) ? 1 : 0;
}

// The frames of an image lie one below the other in the file, and idx picks one: with y_off 8 and
// height 10, frame 2 starts at row 28.
void GUI_DrawImageHelper(u16 x, u16 y, const ImageMap *map, u8 idx)
{
    LCD_DrawWindowedImageFromFile(x, y, map->file, map->width, map->height, map->x_off,
                                  static_cast<u16>(map->y_off + map->height * idx));
}

/* Selection */

guiObject_t *GUI_GetSelected(void)
{
    return objSELECTED;
}

// A null object is ignored, so this cannot clear the selection. The callback runs even when obj
// was selected already.
void GUI_SetSelected(guiObject_t *obj)
{
    if (!obj)
        return;
    if (objSELECTED && objSELECTED != obj)
        GUI_Redraw(objSELECTED);
    objSELECTED = obj;
    if (select_notify)
        select_notify(obj);
    GUI_Redraw(obj);
}

void GUI_SetSelectable(guiObject_t *obj, u8 selectable)
{
    if (selectable) {
        obj->flags |= OBJ_SELECTABLE;
        return;
    }
    obj->flags &= ~OBJ_SELECTABLE;
    if (obj == objSELECTED) {
        objSELECTED = nullptr;
        GUI_Redraw(obj);
    }
}

u8 GUI_IsSelectable(guiObject_t *obj)
{
    return (obj->flags & OBJ_SELECTABLE) ? 1 : 0;
}

void GUI_Select1stSelectableObj(void)
{
    for (guiObject_t *obj = objHEAD; obj; obj = obj->next) {
        if (obj->flags & OBJ_SELECTABLE) {
            GUI_SetSelected(obj);
            return;
        }
    }
}

// There is one callback; a new one replaces the old and nullptr turns the calls off.
void GUI_SelectionNotify(void (*notify_cb)(guiObject_t *obj))
{
    select_notify = notify_cb;
}

/* A row widget asks its scrollable first, which may scroll (and so remove
   the row widget); when the scrollable has no answer for it, the walk goes
   on after the scrollable. */
guiObject_t *GUI_GetNextSelectable(guiObject_t *origObj)
{
    if (!objHEAD)
        return nullptr;
    if (origObj && (origObj->flags & OBJ_SCROLLABLE_CHILD)) {
        guiScrollable *parent = GUI_FindScrollableParent(origObj);
        if (!parent)
            return next_selectable(nullptr);
        guiObject_t *answer = GUI_ScrollableGetNextSelectable(parent, origObj);
        // The scrollable itself as the answer means that it has no further row to offer.
        if (answer && answer != &parent->header)
            return answer;
        origObj = &parent->header;
    }
    guiObject_t *found = next_selectable(origObj);
    // Past the end the walk wraps to the start. With a single selectable object this gives back
    // that same object, which handle_buttons takes as no move.
    if (!found && origObj)
        found = next_selectable(nullptr);
    return found;
}

/* The mirror of the walk down; with no answer from the scrollable of a row
   widget the walk goes on before the scrollable. */
guiObject_t *GUI_GetPrevSelectable(guiObject_t *origObj)
{
    if (!objHEAD)
        return nullptr;
    if (origObj && (origObj->flags & OBJ_SCROLLABLE_CHILD)) {
        guiScrollable *parent = GUI_FindScrollableParent(origObj);
        if (!parent)
            origObj = nullptr;
        else {
            guiObject_t *answer = GUI_ScrollableGetPrevSelectable(parent, origObj);
            if (answer && answer != &parent->header)
                return answer;
            origObj = &parent->header;
        }
    }
    guiObject_t *found = prev_selectable(origObj);
    if (found) {
        // prev_selectable hands back a scrollable as it is, so its row is asked for here;
        // next_selectable does this step itself.
        if (found->Type == Scrollable)
            return GUI_ScrollableGetPrevSelectable(as_scrollable(found), nullptr);
        return found;
    }
    // Nothing else can be selected, so the scrollable is asked again with no starting row. For any
    // other type the object itself is returned, which means no move.
    if (origObj && origObj->Type == Scrollable)
        return GUI_ScrollableGetPrevSelectable(as_scrollable(origObj), nullptr);
    return origObj;
}

/* Keys and modality */

void GUI_HandleButtons(u8 enable)
{
    if (enable)
        BUTTON_RegisterCallback(&button_action, NAVIGATION_KEYS, KEY_EVENTS, handle_buttons, nullptr);
    else
        BUTTON_UnregisterCallback(&button_action);
}

void GUI_HandleModalButtons(u8 enable)
{
    if (enable)
        BUTTON_RegisterCallback(&button_modalaction, ALL_KEYS, KEY_EVENTS, handle_modal_buttons, nullptr);
    else
        BUTTON_UnregisterCallback(&button_modalaction);
}

// An open dialog goes before any other modal object. Otherwise the first object in the current
// list that is modal, in use and not hidden counts, so hiding a modal object releases the rest of
// the page.
guiObject_t *GUI_IsModal(void)
{
    if (objDIALOG)
        return objDIALOG;
    for (guiObject_t *obj = objHEAD; obj; obj = obj->next)
        if ((obj->flags & (OBJ_MODAL | OBJ_USED | OBJ_HIDDEN)) == (OBJ_MODAL | OBJ_USED))
            return obj;
    return nullptr;
}

// Both edges count as inside: a box at x 10 with width 5 takes columns 10 to 15. Where two boxes
// meet, the object earlier in the list gets the touch.
u8 coords_in_box(const guiBox *box, const struct touch *coords)
{
    return coords->x >= box->x && coords->x <= box->x + box->width && coords->y >= box->y &&
           coords->y <= box->y + box->height;
}

u8 GUI_CheckTouch(struct touch *coords, u8 long_press)
{
    return check_touch_from(first_object(), coords, long_press);
}

// Ends a press begun by check_touch_from or by a key handler; a button's callback fires here and
// not on the press. Types without a case just lose the touched state.
void GUI_TouchRelease(void)
{
    guiObject_t *obj = objTOUCHED;
    if (!obj)
        return;
    switch (obj->Type) {
    case Button: {
        guiButton *button = reinterpret_cast<guiButton *>(obj);
        // The redraw is marked before the callback, because the callback may remove the button, as
        // the dialog buttons do when they close their dialog. The object is not used after it.
        GUI_Redraw(obj);
        if (button->CallBack)
            button->CallBack(obj, button->cb_data);
        break;
    }
    case Label:
        if (reinterpret_cast<guiLabel *>(obj)->pressCallback)
            GUI_TouchLabel(obj, nullptr, PRESS_RELEASE);
        break;
    case Image: GUI_TouchImage(obj, nullptr, PRESS_RELEASE); break;
    case TextSelect: GUI_TouchTextSelect(obj, nullptr, PRESS_RELEASE); break;
    case Keyboard: GUI_TouchKeyboard(obj, nullptr, PRESS_RELEASE); break;
    case Scrollbar: GUI_TouchScrollbar(obj, nullptr, PRESS_RELEASE); break;
    default: break;
    }
    objTOUCHED = nullptr;
}

namespace {

// Tells whether obj was found. Its own next pointer keeps its value, so a caller that links it
// again must set that anew.
bool unlink_from(guiObject_t **head, guiObject_t *obj)
{
    for (guiObject_t **link = head; *link; link = &(*link)->next) {
        if (*link == obj) {
            *link = obj->next;
            return true;
        }
    }
    return false;
}

/* The lists an object can be in: the current one, the one set aside, and
   the shown rows of the scrollables in either. */
void unlink_anywhere(guiObject_t *obj)
{
    for (guiObject_t **head : {&objHEAD, &list_aside}) {
        if (unlink_from(head, obj))
            return;
        for (guiObject_t *o = *head; o; o = o->next)
            if (o->Type == Scrollable && unlink_from(&as_scrollable(o)->head, obj))
                return;
    }
}

// The level is only ever raised, so a weak request cannot replace a pending level 2.
void raise_full_redraw(u8 level)
{
    if (FullRedraw < level)
        FullRedraw = level;
}

/* What a type undoes before it leaves the list. */
void type_cleanup(guiObject_t *obj)
{
    switch (obj->Type) {
    case Dialog: GUI_RemoveDialog(obj); break;
    case Listbox: GUI_RemoveListbox(obj); break;
    case Keyboard: GUI_RemoveKeyboard(obj); break;
    case Scrollbar: GUI_RemoveScrollbar(obj); break;
    // The rows are in the scrollable's own list and the scrollbar is part of its record. Both must
    // go with it, or a list would go on pointing into a record that is later cleared or reused.
    case Scrollable:
        GUI_RemoveScrollableObjs(obj);
        GUI_RemoveObj(&as_scrollable(obj)->scrollbar.header);
        break;
    default: break;
    }
}

void hide_from(guiObject_t *first)
{
    for (guiObject_t *obj = first; obj; obj = obj->next) {
        if ((obj->flags & (OBJ_HIDDEN | OBJ_DIRTY)) == (OBJ_HIDDEN | OBJ_DIRTY)) {
            GUI_DrawBackground(obj->box.x, obj->box.y, obj->box.width, obj->box.height);
            obj->flags &= ~OBJ_DIRTY;
        }
    }
}

/* Where walks over the list begin: a modal object confines them. */
guiObject_t *first_object(void)
{
    guiObject_t *modal = GUI_IsModal();
    return modal ? modal : objHEAD;
}

/* The first shown selectable object after orig (or from the start); a
   scrollable gives its first selectable row. */
guiObject_t *next_selectable(guiObject_t *orig)
{
    for (guiObject_t *obj = orig ? orig->next : first_object(); obj; obj = obj->next) {
        if (!gui_can_select(obj))
            continue;
        // The scrollable's answer ends this walk even when it is null; GUI_GetNextSelectable then
        // starts over from the top.
        if (obj->Type == Scrollable)
            return GUI_ScrollableGetNextSelectable(as_scrollable(obj), nullptr);
        return obj;
    }
    return nullptr;
}

/* The last shown selectable object before orig, else (wrapping) the last
   one after it; with no orig the last one of the whole list. */
guiObject_t *prev_selectable(guiObject_t *orig)
{
    guiObject_t *last = nullptr;
    guiObject_t *obj = first_object();
    for (; obj && obj != orig; obj = obj->next)
        if (gui_can_select(obj))
            last = obj;
    // Wraps when nothing selectable lies before orig: in A, B, C, going up from C gives B, and
    // going up from A gives C. If orig was not met on the walk, the last candidate found stands.
    if (!last && obj == orig && orig) {
        for (obj = orig->next; obj; obj = obj->next)
            if (gui_can_select(obj))
                last = obj;
    }
    return last;
}

/* A move of the selection by a key; the old selection may have been
   removed by a scroll during the walk, which already cleared it. */
void move_selection(guiObject_t *to)
{
    if (objSELECTED)
        GUI_Redraw(objSELECTED);
    objSELECTED = to;
    GUI_Redraw(to);
    if (select_notify)
        select_notify(to);
}

// Offers the touch to the objects in list order; the first one to take it ends the walk. Labels
// and images without a callback let it pass to the objects after them.
u8 check_touch_from(guiObject_t *first, struct touch *coords, u8 long_press)
{
    for (guiObject_t *obj = first; obj; obj = obj->next) {
        if (!shown(obj))
            continue;
        const bool inside = coords_in_box(&obj->box, coords);
        bool takes;
        switch (obj->Type) {
        case Label: takes = inside && reinterpret_cast<guiLabel *>(obj)->pressCallback; break;
        case Image: takes = inside && reinterpret_cast<guiImage *>(obj)->callback; break;
        case Button:
        case XYGraph:
        case TextSelect:
        case Listbox:
        case Scrollbar: takes = inside; break;
        // The keyboard takes a touch anywhere, even outside its box, so objects after it in the
        // list get none.
        case Keyboard: takes = true; break;
        case Scrollable:
            if (!inside)
                continue;
            // A touch inside a scrollable is settled among its rows and does not go on to the
            // objects behind it, even when no row takes it.
            return check_touch_from(as_scrollable(obj)->head, coords, long_press);
        default: takes = false; break;
        }
        if (!takes)
            continue;
        // While one object holds the press, sliding onto another neither presses that one nor
        // moves the claim.
        if (objTOUCHED && objTOUCHED != obj)
            return 0;
        objTOUCHED = obj;
        switch (obj->Type) {
        case Button: GUI_Redraw(obj); return 1;
        case Label: return GUI_TouchLabel(obj, coords, static_cast<s8>(long_press));
        case Image: return GUI_TouchImage(obj, coords, static_cast<s8>(long_press));
        case XYGraph: return GUI_TouchXYGraph(obj, coords, long_press);
        case TextSelect: return GUI_TouchTextSelect(obj, coords, static_cast<s8>(long_press));
        case Listbox: return GUI_TouchListbox(obj, coords, static_cast<s8>(long_press));
        case Scrollbar: return GUI_TouchScrollbar(obj, coords, static_cast<s8>(long_press));
        case Keyboard: return GUI_TouchKeyboard(obj, coords, static_cast<s8>(long_press));
        default: return 0;
        }
    }
    return 0;
}

/* The navigation handler: moves on releases, presses on presses. */
u8 handle_buttons(u32 button, u8 flags, void *)
{
    // The result for keys that find no use below: with a modal object they count as handled,
    // otherwise they are reported as unused.
    const u8 modal = GUI_IsModal() ? 1 : 0;
    if (flags & BUTTON_RELEASE) {
        // The press was claimed by the selected object, so this release completes it. The test
        // comes before the long press test, so a key held long still ends its press and objTOUCHED
        // does not stay set.
        if (objSELECTED && objSELECTED == objTOUCHED &&
            (is(button, BUT_LEFT) || is(button, BUT_RIGHT) || is(button, BUT_ENTER))) {
            GUI_TouchRelease();
            return 1;
        }
        if (flags & BUTTON_HAD_LONGPRESS)
            return 0;
        // UP with nothing selected enters the page from the top, just as DOWN does.
        if (is(button, BUT_DOWN) || (is(button, BUT_UP) && !objSELECTED)) {
            guiObject_t *to = GUI_GetNextSelectable(objSELECTED);
            if (to && to != objSELECTED) {
                move_selection(to);
                return 1;
            }
            return modal;
        }
        if (is(button, BUT_UP)) {
            guiObject_t *to = GUI_GetPrevSelectable(objSELECTED);
            if (to && to != objSELECTED) {
                move_selection(to);
                return 1;
            }
            return modal;
        }
        // EXIT first takes back the selection and is handled; with nothing selected it falls
        // through to the result for unused keys.
        if (is(button, BUT_EXIT) && objSELECTED) {
            if (objDIALOG) {
                DialogClose(reinterpret_cast<guiDialog *>(objDIALOG), 0);
            } else {
                GUI_Redraw(objSELECTED);
                objSELECTED = nullptr;
                if (select_notify)
                    select_notify(nullptr);
            }
            return 1;
        }
        return modal;
    }

    /* a press or a long press */
    if (!objHEAD)
        return modal;
    const bool long_press = (flags & BUTTON_LONGPRESS) != 0;
    // These keys act on their release. The short press is claimed here all the same, while a long
    // press is left to others unless a modal object is present.
    if (is(button, BUT_UP) || is(button, BUT_DOWN) || is(button, BUT_EXIT))
        return long_press ? modal : 1;
    if ((is(button, BUT_ENTER) && long_press) || !objSELECTED)
        return modal;
    guiObject_t *selected = objSELECTED;
    const bool selector = selected->Type == TextSelect;
    // Another object still holds a press, so the key is swallowed without acting and cannot take
    // over the claim.
    const bool waiting = objTOUCHED && objTOUCHED != selected;
    if (is(button, BUT_ENTER)) {
        if (waiting)
            return 1;
        if (selector) {
            GUI_PressTextSelect(selected, BUT_ENTER, flags & BUTTON_LONGPRESS);
            // Claiming the selector here sends the release of the key through GUI_TouchRelease,
            // which passes PRESS_RELEASE on to it.
            objTOUCHED = selected;
            return 1;
        }
        // ENTER on other types is played as a touch at the centre of the box, so keys and touch
        // share one path: a box at x 10 with width 20 is touched at column 20. The release then
        // fires the callback.
        struct touch coords = {static_cast<u16>(selected->box.x + selected->box.width / 2),
                               static_cast<u16>(selected->box.y + selected->box.height / 2), 0, 0};
        GUI_CheckTouch(&coords, 0);
        return 1;
    }
    if (is(button, BUT_LEFT) || is(button, BUT_RIGHT)) {
        if (!selector || waiting)
            return 1;
        GUI_PressTextSelect(selected, is(button, BUT_RIGHT) ? BUT_RIGHT : BUT_LEFT, flags & BUTTON_LONGPRESS);
        objTOUCHED = selected;
        return 1;
    }
    return modal;
}

/* While a dialog is open it takes every key: EXIT fires its default
   button, ENTER the selected one; UP and DOWN go on to the navigation. */
u8 handle_modal_buttons(u32 button, u8 flags, void *)
{
    if (flags & BUTTON_RELEASE)
        return 1;
    if (is(button, BUT_EXIT)) {
        // The press and its release are played at once, so the button's callback runs on the key
        // press. The callback may close the dialog and unregister this handler.
        objTOUCHED = objModalButton;
        GUI_TouchRelease();
        return 1;
    }
    if (is(button, BUT_ENTER)) {
        // Without a selection ENTER falls back to the default button. If there is none either,
        // nothing fires but the key still counts as taken.
        objTOUCHED = objSELECTED ? objSELECTED : objModalButton;
        GUI_TouchRelease();
        return 1;
    }
    return 0;
}

} // namespace
