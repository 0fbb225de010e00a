/* The graphical layout editor: a placeholder in each element's box, the
   selected element's X/Y read-out, and moving an element with the keys. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "gui/128x64x1/screen_clip.h"
#include "pages/128x64x1/main_layout.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_main_page.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Draws a labelled box for each placeable element of the model's layout and lets the keys shift
// one of them. show_editor builds the labels and selects a placeholder; notify_cb copies the
// selected box into the page state, from which the read-out labels take their numbers. Starting a
// move sets selected_for_move, which switches editor_keys from handing keys back to calling
// move_by. move_by writes the new position to the model, then to the placeholder, and
// place_move_label looks for a free spot again. The enumerators index the label styles in desc, so
// PH_STYLES must stay last.
enum PlaceholderStyle { PH_PLAIN = 0, PH_TRIM = 1, PH_BOX = 2, PH_BAR = 3, PH_TOGGLE = 4, PH_STYLES = 5 };
static_assert(PH_STYLES == 5, "five placeholder styles");

constexpr int LONG_STEP = 10;

/* "Move" at the top right unless elements are there; the X/Y read-out
   takes the top line's left part. */
constexpr guiBox MOVE_HOME = {98, 1, 29, 10};
// The Y number's label starts at 42 and is 20 wide, so the read-out ends at 42 + 20 = 62; this box
// has to change together with the labels in show_editor.
constexpr guiBox READOUT = {0, 1, 62, 10};
/* Covering the element being moved counts more than covering all others */
constexpr int COVERS_MOVED = NUM_ELEMS + 2;

auto &widgets() { return gui_objs.u.mainlayout; }
auto &state() { return pagemem.u.layout_page; }

// The result indexes desc, where show_editor gives trims brackets and the other styles a square
// box.
PlaceholderStyle style_of(u8 type)
{
    switch (type) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX: return PH_BOX;
    case ELEM_TOGGLE: return PH_TOGGLE;
    case ELEM_BAR: return PH_BAR;
    case ELEM_VTRIM:
    case ELEM_HTRIM: return PH_TRIM;
    default: return PH_PLAIN;
    }
}

// Small and big boxes share one numbering, the place in the whole element table plus one; other
// types but the icon are numbered through elem_abs_to_rel. The number is written to the shared
// tempstring, so it lasts until the next callback that writes there.
const char *placeholder_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int idx = PAGE_FromData(data);
    switch (ELEM_TYPE(&Model.pagecfg2.elem[idx])) {
    case ELEM_SMALLBOX:
    case ELEM_BIGBOX:
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", idx + 1);
        return tempstring;
    case ELEM_MODELICO:
        return _tr("Model");
    default:
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", elem_abs_to_rel(idx) + 1);
        return tempstring;
    }
}

const char *coord_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    // data points at selected_x or selected_y in the page state, so a redraw alone is enough to
    // show a new number.
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", *static_cast<const u16 *>(data));
    return tempstring;
}

// Compares addresses, so the read-out labels, "Move" and a null selection all give -1, which the
// callers test for.
int placeholder_index(guiObject_t *obj)
{
    for (int i = 0; i < NUM_ELEMS; i++)
        if (obj == &widgets().elem[i].header)
            return i;
    return -1;
}

void notify_cb(guiObject_t *obj)
{
    if (placeholder_index(obj) < 0)
        return;
    state().selected_x = obj->box.x;
    state().selected_y = obj->box.y;
    state().selected_w = obj->box.width;
    state().selected_h = obj->box.height;
    GUI_Redraw(&widgets().x);
    GUI_Redraw(&widgets().y);
}

bool overlap(const guiBox &a, const guiBox &b)
{
    // The comparisons are strict, so boxes that merely touch do not overlap: READOUT covers rows 1
    // to 10, and for a box at y 11 the test 11 < 1 + 10 fails.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/* What "Move" in box would hide: one for the read-out and for each
   placeholder, more for the element being moved. */
int covered_by(const guiBox &box)
{
    int cost = overlap(box, READOUT) ? 1 : 0;
    for (int i = 0; i < NUM_ELEMS; i++) {
        const guiObject_t &obj = widgets().elem[i].header;
        // Slots that show_editor skipped are zeroed and lack OBJ_USED, so they cost nothing. The
        // read-out and all other placeholders add up to at most 1 + (NUM_ELEMS - 1), which stays
        // below COVERS_MOVED.
        if ((obj.flags & OBJ_USED) && overlap(box, obj.box))
            cost += i == state().selected_for_move ? COVERS_MOVED : 1;
    }
    return cost;
}

/* Puts "Move" at the first place, line by line from the top right, where
   it hides nothing; on a screen with no such place, where it hides least,
   never over the element being moved while some place is clear of it. */
void place_move_label(void)
{
    guiBox best = MOVE_HOME;
    int best_cost = covered_by(best);
    for (int y = MOVE_HOME.y; y + MOVE_HOME.height <= GUI_SCREEN_HEIGHT && best_cost; y++) {
        for (int x = MOVE_HOME.x; x >= 0 && best_cost; x--) {
            const guiBox box = {static_cast<u16>(x), static_cast<u16>(y), MOVE_HOME.width, MOVE_HOME.height};
            const int cost = covered_by(box);
            // Strictly less, so among equal places the first one found stays; a cost of 0 ends
            // both loops.
            if (cost < best_cost) {
                best = box;
                best_cost = cost;
            }
        }
    }
    guiObject_t &move = widgets().move.header;
    if (move.box.x != best.x || move.box.y != best.y) {
        move.box = best;
        // The label's old place has to be drawn again too, not just the label.
        GUI_RedrawAllObjects();
    }
}

void start_move(int idx)
{
    if (idx < 0)
        return;
    // Must be set before the label is placed, because covered_by reads it to give this element its
    // higher cost.
    state().selected_for_move = idx;
    place_move_label();
    GUI_SetHidden(&widgets().move.header, 0);
}

void press_cb(guiObject_t *obj, s8 press_type, const void *data)
{
    (void)obj;
    // The test for a running move keeps a press from switching to another element halfway.
    if (press_type == PRESS_RELEASE && state().selected_for_move < 0)
        start_move(PAGE_FromData(data));
}

/* Moves the element being moved by dx, dy within the screen (y from 1 on). */
void move_by(int dx, int dy)
{
    const int idx = state().selected_for_move;
    struct elem *e = &Model.pagecfg2.elem[idx];
    u16 x, y, w, h;
    if (!GetWidgetLoc(e, &x, &y, &w, &h))
        return;
    int nx = x + dx;
    int ny = y + dy;
    const int max_x = GUI_SCREEN_WIDTH - w;
    const int max_y = GUI_SCREEN_HEIGHT - h;
    // The sums are int so that they can go below zero: x 3 with a long step left gives 3 - 10 =
    // -7, which becomes 0. The lower limits come last, so an element larger than the screen still
    // gets 0 or 1 and no negative number reaches the u16 casts.
    nx = nx > max_x ? max_x : nx;
    ny = ny > max_y ? max_y : ny;
    nx = nx < 0 ? 0 : nx;
    ny = ny < 1 ? 1 : ny;
    ELEM_SetPosType(e, static_cast<u16>(nx), static_cast<u16>(ny), ELEM_TYPE(e));
    /* the placeholder moves in place: rebuilding the page would end the
       long press that repeats the move */
    guiObject_t *obj = &widgets().elem[idx].header;
    obj->box.x = static_cast<u16>(nx);
    obj->box.y = static_cast<u16>(ny);
    if (ELEM_TYPE(e) == ELEM_MODELICO) {
        u16 ax = obj->box.x, ay = obj->box.y;
        // Height goes before width in this call. It works on copies of the position, so the
        // placeholder keeps the clamped x and y.
        AdjustIconSize(&ax, &ay, &h, &w);
        obj->box.width = w;
        obj->box.height = h;
    }
    // The selection has not changed, so the read-out is brought up to date by hand.
    notify_cb(obj);
    place_move_label();
    GUI_RedrawAllObjects();
}

u8 editor_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    const bool moving = state().selected_for_move >= 0;
    if (flags & BUTTON_RELEASE)
        return moving ? 1 : 0;
    const bool long_press = flags & BUTTON_LONGPRESS;
    if (!moving) {
        if (buttons & BUTTON_MASK(BUT_EXIT)) {
            if (!long_press)
                PAGE_MainCfgShow();
            return 1;
        }
        if (buttons & BUTTON_MASK(BUT_ENTER)) {
            if (!long_press)
                start_move(placeholder_index(GUI_GetSelected()));
            return 1;
        }
        // 0 leaves the key to the caller; during a move every key gets 1 instead, even one that
        // does nothing here.
        return 0;
    }
    const int step = long_press ? LONG_STEP : 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        if (!long_press) {
            state().selected_for_move = -1;
            GUI_SetHidden(&widgets().move.header, 1);
        }
    } else if (buttons & BUTTON_MASK(BUT_LEFT)) {
        move_by(-step, 0);
    } else if (buttons & BUTTON_MASK(BUT_RIGHT)) {
        move_by(step, 0);
    } else if (buttons & BUTTON_MASK(BUT_UP)) {
        move_by(0, -step);
    } else if (buttons & BUTTON_MASK(BUT_DOWN)) {
        move_by(0, step);
    }
    return 1;
}

void show_editor(void)
{
    PAGE_RemoveAllObjects();
    auto &w = widgets();
    // Clears OBJ_USED in every slot, which is how the code below and covered_by recognise elements
    // that got no placeholder. It wipes the object headers, so the old objects have to be removed
    // first.
    memset(&w, 0, sizeof w);
    PAGE_SetActionCB(editor_keys);
    state().selected_x = 0;
    state().selected_y = 0;
    for (int i = 0; i < PH_STYLES; i++) {
        w.desc[i].font = Display.font[STYLE_MICRO].font;
        w.desc[i].font_color = 0xffff;
        w.desc[i].fill_color = 0;
        w.desc[i].outline_color = 0xffff;
        w.desc[i].style = i == PH_TRIM ? LABEL_BRACKET : LABEL_SQUAREBOX;
    }
    const LabelDesc *small = &Display.font[STYLE_SMALL];
    GUI_CreateLabelBox(&w.move, MOVE_HOME.x, MOVE_HOME.y, MOVE_HOME.width, MOVE_HOME.height, small, nullptr, nullptr,
                       _tr("Move"));
    GUI_SetHidden(&w.move.header, state().selected_for_move < 0);
    GUI_CreateLabelBox(&w.xlbl, 0, 1, 0, 0, small, nullptr, nullptr, "X:");
    GUI_CreateLabelBox(&w.x, 10, 1, 20, 10, small, coord_text, nullptr, &state().selected_x);
    GUI_CreateLabelBox(&w.ylbl, 32, 1, 0, 0, small, nullptr, nullptr, "Y:");
    GUI_CreateLabelBox(&w.y, 42, 1, 20, 10, small, coord_text, nullptr, &state().selected_y);
    const int n = MAINPAGE_NumElems();
    for (int i = 0; i < n; i++) {
        u16 x, y, ew, eh;
        const struct elem *e = &Model.pagecfg2.elem[i];
        if (!GetWidgetLoc(e, &x, &y, &ew, &eh))
            continue;
        if (ELEM_TYPE(e) == ELEM_MODELICO)
            AdjustIconSize(&x, &y, &eh, &ew);
        GUI_CreateLabelBox(&w.elem[i], x, y, ew, eh, &w.desc[style_of(ELEM_TYPE(e))], placeholder_text, press_cb,
                           PAGE_Data(i));
    }
    if (state().selected_for_move >= 0)
        place_move_label();
    GUI_SelectionNotify(notify_cb);
    const int sel = state().selected_for_move >= 0 ? state().selected_for_move : 0;
    // Element 0 may have been skipped above; then nothing is selected here and the read-out keeps
    // its zeros.
    if (sel < n && (w.elem[sel].header.flags & OBJ_USED)) {
        GUI_SetSelected(&w.elem[sel].header);
        notify_cb(&w.elem[sel].header);
    }
}

} // namespace

void PAGE_MainLayoutShowEditor(void)
{
    // -1 means no move, since 0 is a valid element. show_editor reads it to hide "Move" and to
    // pick the selection, so it is set first.
    state().selected_for_move = -1;
    show_editor();
}
