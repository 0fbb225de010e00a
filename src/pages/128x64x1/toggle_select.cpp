/* The toggle-icon chooser: the icon of each position of a toggle's switch,
   picked from a grid of every strip's icons, with Revert. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "pages/128x64x1/main_layout.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_main_page.h"
#include "pages/common/_toggle_select.h"
#include "pages/common/page_data.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Eight cells of 12 pixels from x = 22 end at 118, inside the list's width. Row building, column
// lookup and the row count all depend on this number.
constexpr int ICONS_PER_ROW = 8;
constexpr int MAX_POSITIONS = 3;
constexpr int HEADER_LEN = 32;
constexpr const char *position_names[MAX_POSITIONS] = {"0:", "1:", "2:"};

/* The switch position being edited. */
int current_toggleicon;
char header_text[HEADER_LEN];

auto &widgets() { return gui_objs.u.toggleselect; }
auto &state() { return pagemem.u.toggle_select_page; }

// Looked up through the stored index each time; TGLICO_Select() has checked that index before the
// chooser is shown.
struct elem *edited(void) { return &Model.pagecfg2.elem[state().tglidx]; }

/* Positions of the toggle's switch from its input on; 2 for an input that
   is no switch (on or off). */
int num_positions(void)
{
    // The top bit of the source is masked off, leaving the input number. A three-position switch
    // entered at position 0 gives 3 positions, and entered at position 1 gives 3 - 1 = 2.
    const u8 s = static_cast<u8>(edited()->src & 0x7f);
    const int pos = INPUT_SwitchPos(s);
    const int n = pos < 0 ? 2 : INPUT_NumSwitchPos(s) - pos;
    return n > MAX_POSITIONS ? MAX_POSITIONS : n;
}

int total_icons(void)
{
    int n = 0;
    for (int f = 0; f < TGLICO_FILES; f++)
        n += TGLICO_Count(f);
    return n;
}

/* The k-th icon through the strips in order; -1 past the last. */
int nth_icon(int k)
{
    // Walks from the first icon on each call, so icon numbers need not be consecutive and k is a
    // place in the grid, not an icon number.
    int icon = TGLICO_NextIcon(-1);
    while (k-- > 0 && icon >= 0)
        icon = TGLICO_NextIcon(icon);
    return icon;
}

int icon_place(int icon)
{
    // The reverse of nth_icon(). An icon that is not found gives place 0, so the grid still has a
    // cell to select.
    int k = 0;
    for (int i = TGLICO_NextIcon(-1); i >= 0; i = TGLICO_NextIcon(i), k++)
        if (i == icon)
            return k;
    return 0;
}

void show_chooser(void);

void revert_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // Brings back the icons of all positions, not just the edited one, from the copy
    // TGLICO_Select() took.
    memcpy(edited()->extra, state().tglicons, sizeof state().tglicons);
    show_chooser();
}

void icon_cb(guiObject_t *obj, s8 press_type, const void *data)
{
    (void)obj;
    if (press_type != PRESS_RELEASE)
        return;
    edited()->extra[current_toggleicon] = static_cast<u8>(PAGE_FromData(data));
    show_chooser();
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    int made = 0;
    for (int j = 0; j < ICONS_PER_ROW; j++) {
        const int icon = nth_icon(absrow * ICONS_PER_ROW + j);
        if (icon < 0)
            break;
        const ImageMap map = TGLICO_GetImage(icon);
        GUI_CreateImageOffset(&widgets().symbolicon[relrow * ICONS_PER_ROW + j], static_cast<u16>(22 + 12 * j),
                              static_cast<u16>(y), TGLICO_WIDTH, TGLICO_HEIGHT, map.x_off, map.y_off, map.file,
                              icon_cb, PAGE_Data(icon));
        made++;
    }
    return made;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    // Column -1 becomes 7, the last cell of a full row.
    if (col < 0)
        col += ICONS_PER_ROW;
    return &widgets().symbolicon[relrow * ICONS_PER_ROW + col].header;
}

void select_icon(int step)
{
    guiObject_t *obj = GUI_GetSelected();
    guiObject_t *to = step > 0 ? GUI_GetNextSelectable(obj) : GUI_GetPrevSelectable(obj);
    // Without a neighbour the selection stays where it is.
    if (to)
        GUI_SetSelected(to);
}

u8 chooser_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    // A held ENTER is left to the GUI, while other held keys are taken here without effect. Past
    // this point there are only fresh presses.
    if (flags & BUTTON_LONGPRESS)
        return buttons & BUTTON_MASK(BUT_ENTER) ? 0 : 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        // Leaving undoes nothing: each pick is already in the model.
        PAGE_MainCfgShow();
        return 1;
    }
    const int n = num_positions();
    if (buttons & (BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_DOWN))) {
        // UP steps by n - 1 instead of -1 to keep the remainder from going negative: with n = 3,
        // position 0 goes to (0 + 2) % 3 = 2.
        const int step = buttons & BUTTON_MASK(BUT_DOWN) ? 1 : n - 1;
        current_toggleicon = (current_toggleicon + step) % n;
        show_chooser();
        return 1;
    }
    if (buttons & (BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT))) {
        // Moves the selection only; the icon is stored when ENTER picks it.
        select_icon(buttons & BUTTON_MASK(BUT_RIGHT) ? 1 : -1);
        return 1;
    }
    return 0; /* ENTER picks the selected icon through the GUI */
}

void show_chooser(void)
{
    // The objects are taken off the GUI before their memory is zeroed below. The whole page is
    // built anew after each pick, revert or change of position.
    PAGE_RemoveAllObjects();
    auto &w = widgets();
    memset(&w, 0, sizeof w);
    PAGE_SetActionCB(chooser_keys);
    const u8 s = static_cast<u8>(edited()->src & 0x7f);
    INPUT_SourceNameAbbrevSwitch(header_text, sizeof header_text, s);
    PAGE_ShowHeader(header_text);
    LabelDesc desc = labelDesc;
    desc.style = LABEL_CENTER;
    GUI_CreateButtonPlateText(&w.revert, 78, 0, 50, 12, &desc, nullptr, 0, revert_cb, _tr("Revert"));
    desc.style = LABEL_UNDERLINE;
    GUI_CreateRect(&w.separator, 20, 12, 1, 52, &desc);
    const int n = num_positions();
    // Keeps the edited position within the switch's count before it is used as an index.
    if (current_toggleicon >= n)
        current_toggleicon = 0;
    for (int p = 0; p < n; p++) {
        const u16 y = static_cast<u16>(17 + 14 * p);
        // The underlined label marks the position being edited.
        GUI_CreateLabelBox(&w.togglelabel[p], 0, y, 10, 12, p == current_toggleicon ? &desc : &Display.font[STYLE_DEFAULT],
                           nullptr, nullptr, position_names[p]);
        const ImageMap map = TGLICO_GetImage(edited()->extra[p]);
        GUI_CreateImageOffset(&w.toggleicon[p], 10, y, TGLICO_WIDTH, TGLICO_HEIGHT, map.x_off, map.y_off, map.file,
                              nullptr, nullptr);
    }
    // Rounds up so that a part-filled row counts: 17 icons need (17 + 7) / 8 = 3 rows.
    const int rows = (total_icons() + ICONS_PER_ROW - 1) / ICONS_PER_ROW;
    GUI_CreateScrollable(&w.scrollable, 22, 14, 106, 48, 12, static_cast<u8>(rows), row_cb, getobj_cb, nullptr,
                         nullptr);
    /* the edited position's icon is selected */
    const int place = icon_place(edited()->extra[current_toggleicon]);
    // Place 19 is row 2, column 3, and the list scrolls there if needed.
    guiObject_t *obj = GUI_ShowScrollableRowCol(&w.scrollable, place / ICONS_PER_ROW, place % ICONS_PER_ROW);
    if (obj)
        GUI_SetSelected(obj);
}

} // namespace

void TGLICO_Select(guiObject_t *obj, const void *elem_idx)
{
    (void)obj;
    const int idx = PAGE_FromData(elem_idx);
    if (idx < 0 || idx >= NUM_ELEMS || !(Model.pagecfg2.elem[idx].src & 0x7f))
        return;
    state().tglidx = static_cast<u8>(idx);
    memcpy(state().tglicons, Model.pagecfg2.elem[idx].extra, sizeof state().tglicons);
    current_toggleicon = 0;
    show_chooser();
}
