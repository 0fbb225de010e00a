/* The trim page: the model's ten trims with their input, step and "+" button,
   the step changed in place, and the modal editor of one trim's settings. */
#include <array>
#include <cstdint>

#include "config/language.h"
#include "inputs.h"
#include "mixer.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* The step selector runs over the three switch modes, then the tenths
   0.1-9.9 (codes 1-99), then the whole steps 10-100 (codes 100-190). */
constexpr int STEP_POSITIONS = TRIM_MOMENTARY;
static_assert(STEP_POSITIONS == 193 && TRIM_ONOFF + TRIM_SWITCH_TYPES - 1 == TRIM_MOMENTARY,
              "one position per step code");

constexpr int step_position(u8 code)
{
    /* step 0 (and anything past the switch modes) has no position of its
       own: it shows at the first one, and only a change stores a code */
    return code == 0 || code > TRIM_MOMENTARY ? 0 : (code + 2) % STEP_POSITIONS;
}

constexpr u8 step_code(int position)
{
    return static_cast<u8>((position + 190) % STEP_POSITIONS + 1);
}

static_assert(step_code(0) == TRIM_ONOFF && step_code(2) == TRIM_MOMENTARY && step_code(3) == 1 &&
                  step_code(101) == 99 && step_code(102) == 100 && step_code(192) == 190,
              "the selector's order of step codes");
static_assert(step_position(TRIM_ONOFF) == 0 && step_position(1) == 3 && step_position(190) == 192 &&
                  step_position(0) == 0,
              "the codes' places in the selector");

enum EditRow {
    ROW_INPUT = 0,
    ROW_STEP,
    ROW_NEG,
    ROW_POS,
    ROW_SWITCH,
    ROW_LAST,
};
static_assert(ROW_LAST == 5, "the editor's rows");

constexpr std::array<const char *, ROW_LAST> ROW_LABELS = {"Input", "Trim Step", "Trim -", "Trim +", "Switch"};

/* Kept across visits: the position code of the list's focused widget; and
   whether the list's widgets are on the screen (not the editor). */
ListPlace place;

auto &widgets() { return gui_objs.u.trim; }
auto &state() { return pagemem.u.trim_page; }

const LabelDesc *style(LabelType type)
{
    labelDesc.style = type;
    return &labelDesc;
}

/* Steps *step by dir over the selector's positions, storing the new code
   only when the position moved; returns the text of the position. */
const char *step_text(u8 *step, int dir, u8 *changed)
{
    const int pos = GUI_TextSelectHelper(step_position(*step), 0, STEP_POSITIONS - 1, static_cast<s8>(dir), 1, 5,
                                         changed);
    if (*changed)
        *step = step_code(pos);
    const int code = step_code(pos);
    switch (code) {
    case TRIM_ONOFF: return _tr("On/Off");
    case TRIM_TOGGLE: return _tr("Toggle");
    case TRIM_MOMENTARY: return _tr("Momentary");
    default: break;
    }
    if (code < 100)
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d.%d", code / 10, code % 10);
    else
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", code - 90);
    return tempstring;
}

const char *input_name(u8 src)
{
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, MIXER_MapChannel(src));
}

void show_list(void);
void show_editor(int index);

/* The keys of the list and of the editor: EXIT leaves (the list for the
   menu, the editor for the list); releases of the keys taken here are
   swallowed; the rest goes on to the GUI. A held EXIT leaves once: its
   long presses, which the list would otherwise take for a second EXIT
   after the editor closed, are swallowed. */
u8 trim_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (!(buttons & BUTTON_MASK(BUT_EXIT)))
        return 0;
    if (!(flags & BUTTON_PRESS))
        return 1;
    if (place.shown)
        PAGE_ChangeByID(PAGEID_MENU, -1);
    else
        show_list();
    return 1;
}

/* The list */

const char *list_input_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return input_name(MIXER_GetAllTrims()[PAGE_FromData(data)].src);
}

const char *list_pos_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return INPUT_ButtonName(MIXER_GetAllTrims()[PAGE_FromData(data)].pos);
}

/* Acts on the model at once; the buttons' registration stays as it is. */
const char *list_step_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    u8 changed = 0;
    return step_text(&MIXER_GetAllTrims()[PAGE_FromData(data)].step, dir, &changed);
}

void open_editor(guiObject_t *obj, const void *data)
{
    place.row = GUI_ScrollableGetObjRowOffset(&widgets().scrollable, obj);
    show_editor(PAGE_FromData(data));
}

int list_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    GUI_CreateButtonPlateText(&w.src[relrow], 0, top, 30, 12, style(LABEL_CENTER), list_input_cb, 0, open_editor,
                              PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.step[relrow], 32, top, 40, 12, style(LABEL_CENTER), nullptr, list_step_cb,
                              PAGE_Data(absrow));
    GUI_CreateLabelBox(&w.pos[relrow], 75, top, 50, 12, style(LABEL_LEFTCENTER), list_pos_cb, nullptr,
                       PAGE_Data(absrow));
    return 2;
}

/* Column 0 is the input button, column 1 (the last, -1) the step. */
guiObject_t *list_getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    if (col == 0 || col == -2)
        return &w.src[relrow].header;
    if (col == 1 || col == -1)
        return &w.step[relrow].header;
    return nullptr;
}

void show_list(void)
{
    PAGE_SetModal(0);
    PAGE_RemoveAllObjects();
    place.shown = 1;
    auto &w = widgets();
    PAGE_ShowHeader(_tr("Input"));
    GUI_CreateLabelBox(&w.steplbl, 40, 0, 30, 12, style(LABEL_CENTER), nullptr, nullptr, _tr("Step"));
    GUI_CreateLabelBox(&w.pluslbl, 80, 0, 30, 12, style(LABEL_CENTER), nullptr, nullptr, _tr("Trim +"));
    PAGE_CreateList(&w.scrollable, NUM_TRIMS, list_row_cb, list_getobj_cb);
    PAGE_ShowListRow(&w.scrollable, place.row);
}

/* The editor, over the working copy state().trim */

/* "Momentary" and "Toggle" have no "-" button and no switch, "On/Off" no
   switch; every numeric step has both. */
bool row_enabled(int row)
{
    const u8 mode = step_code(step_position(state().trim.step));
    if (row == ROW_NEG)
        return mode != TRIM_TOGGLE && mode != TRIM_MOMENTARY;
    if (row == ROW_SWITCH)
        return mode < TRIM_ONOFF;
    return true;
}

void apply_enable_rules(void)
{
    for (int row : {ROW_NEG, ROW_SWITCH}) {
        auto *s = reinterpret_cast<guiTextSelect *>(GUI_GetScrollableObj(&widgets().scrollable, row, 0));
        if (!s)
            continue;
        GUI_TextSelectEnable(s, row_enabled(row) ? 1 : 0);
        GUI_Redraw(s);
    }
}

const char *edit_label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(ROW_LABELS[PAGE_FromData(data)]);
}

u8 step_button(u8 button, int dir)
{
    return static_cast<u8>(GUI_TextSelectHelper(button, 0, BUT_LAST - 1, static_cast<s8>(dir), 1, 1, nullptr));
}

const char *edit_value_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Trim &t = state().trim;
    const int row = PAGE_FromData(data);
    if (!row_enabled(row))
        return _tr("None");
    switch (row) {
    case ROW_INPUT:
        t.src = static_cast<u8>(GUI_TextSelectHelper(t.src, 0, NUM_SOURCES, static_cast<s8>(dir), 1, 1, nullptr));
        return input_name(t.src);
    case ROW_STEP: {
        u8 changed = 0;
        const char *text = step_text(&t.step, dir, &changed);
        if (changed)
            apply_enable_rules();
        return text;
    }
    case ROW_NEG:
        t.neg = step_button(t.neg, dir);
        return INPUT_ButtonName(t.neg);
    case ROW_POS:
        t.pos = step_button(t.pos, dir);
        return INPUT_ButtonName(t.pos);
    default: {
        /* whole switches only: each shows by its first position */
        const int v = GUI_TextSelectHelper(t.sw, 0, NUM_SOURCES, static_cast<s8>(dir), 1, 1, nullptr);
        t.sw = static_cast<u8>(INPUT_GetAbbrevSource(t.sw, v, dir));
        return INPUT_SourceNameAbbrevSwitch(tempstring, TEMPSTRING_SIZE, t.sw);
    }
    }
}

int edit_row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    GUI_CreateLabelBox(&w.label[relrow], 0, top, 60, 12, style(LABEL_LEFTCENTER), edit_label_cb, nullptr,
                       PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.value[relrow], 60, top, 63, 12, style(LABEL_CENTER), nullptr, edit_value_cb,
                              PAGE_Data(absrow));
    GUI_TextSelectEnable(&w.value[relrow], row_enabled(absrow) ? 1 : 0);
    return 1;
}

guiObject_t *edit_getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].header;
}

void save_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    MIXER_GetAllTrims()[state().index] = state().trim;
    MIXER_RegisterTrimButtons();
    show_list();
}

void show_editor(int index)
{
    auto &tp = state();
    tp.modifying_trim = 0;
    tp.index = static_cast<u8>(index);
    tp.trim = MIXER_GetAllTrims()[index];
    PAGE_SetModal(1);
    PAGE_RemoveAllObjects();
    place.shown = 0;
    auto &w = widgets();
    PAGE_ShowHeader("");
    GUI_CreateButtonPlateText(&w.save, 77, 0, 50, 12, style(LABEL_CENTER), nullptr, 0, save_cb, _tr("Save"));
    PAGE_CreateList(&w.scrollable, ROW_LAST, edit_row_cb, edit_getobj_cb);
    GUI_SetSelected(GUI_GetScrollableObj(&w.scrollable, ROW_INPUT, 0));
}

} // namespace

void PAGE_TrimInit(int page)
{
    (void)page;
    PAGE_SetActionCB(trim_keys);
    show_list();
}

void PAGE_TrimEvent(void)
{
}

void PAGE_TrimExit(void)
{
    PAGE_LeaveList(&widgets().scrollable, place);
}

void PAGE_TrimResetPosition(void)
{
    place.row = 0;
}
