/* The model setup page's sub-pages: the helicopter swash, the protocol's
   options (numeric and list option groups alike) and the trainer input. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "misc.h"
#include "mixer.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_model_page.h"
#include "pages/common/page_data.h"
#include "protocol/protocol.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// With the selector starting at 63 and 60 wide, it ends at 123, inside the 128-pixel screen.
constexpr u16 VALUE_X = 63;
constexpr u16 VALUE_W = 60;

// The one set of widgets behind every sub-page here. Its label and value arrays are indexed by the
// row's place on screen, not by its number in the whole list.
auto &widgets() { return gui_objs.u.modelcfg; }

/* EXIT, pressed or held, goes back to the setup page; releases are taken. */
u8 subpage_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        PAGE_ModelInit(-1);
        return 1;
    }
    return 0;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    // Only the value selector is handed to the list; the label beside it can't be selected.
    return &widgets().value[relrow].header;
}

/* The frame every sub-page shares: modal, its header and a list of rows,
   each a label and a selector made by make_row. */
void show_subpage(const char *title, int rows, guiRowCallback make_row)
{
    PAGE_SetModal(1);
    PAGE_SetActionCB(subpage_keys);
    // The old objects go before the memset, because the storage cleared next may still belong to
    // widgets on display.
    PAGE_RemoveAllObjects();
    memset(&widgets(), 0, sizeof widgets());
    PAGE_ShowHeader(title);
    // With no rows the page is a bare header. The return also keeps a null make_row, as the
    // airplane page passes, from reaching the list.
    if (rows <= 0)
        return;
    PAGE_CreateList(&widgets().scrollable, static_cast<u8>(rows), make_row, getobj_cb);
    PAGE_SelectFirstRow(&widgets().scrollable);
}

// Two row numbers are at work: relrow picks the widget slot, while absrow travels as the
// callbacks' data and tells press and value which setting they serve. label_data is separate
// because the swash page passes a text there and the other pages a row number.
void make_row(int relrow, int y, guiStrCallback label, const void *label_data, guiSelectCallback press,
              guiValueCallback value, int absrow)
{
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, top, 0, 12, &left, label, nullptr, label_data);
    GUI_CreateTextSelectPlate(&w.value[relrow], VALUE_X, top, VALUE_W, 12, &center, press, value, PAGE_Data(absrow));
}

/* A fixed text label: the text is the label's data. */
const char *text_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(static_cast<const char *>(data));
}

/* The helicopter page */

enum SwashRow {
    // The ELE, AIL and COL rows must stay consecutive and in this order in both groups:
    // subtracting the group's first row gives the index into the bit and mix tables, and the label
    // table follows the same order.
    SWASH_TYPE = 0,
    SWASH_ELE_INV,
    SWASH_AIL_INV,
    SWASH_COL_INV,
    SWASH_ELE_MIX,
    SWASH_AIL_MIX,
    SWASH_COL_MIX,
    SWASH_ROWS,
};
/* The rows' labels, shown through _tr. */
constexpr const char *SWASH_LABELS[SWASH_ROWS] = {"SwashType", "ELE Inv", "AIL Inv", "COL Inv",
                                                  "ELE Mix",   "AIL Mix", "COL Mix"};
/* The inversion bit of the ELE, AIL and COL rows, and the swashmix entry of each mix row. */
constexpr u8 SWASH_INV_BITS[3] = {0x01, 0x02, 0x04};
// The ELE row edits swashmix[1] and the AIL row swashmix[0], so the order on screen differs from
// the order in the model.
constexpr u8 SWASH_MIX_IDX[3] = {1, 0, 2};
constexpr int MAX_SWASH_MIX = 100;

// Serves both to show and to change a row: the step in dir is applied to the model first, then the
// text for the resulting value is returned.
const char *swash_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    switch (row) {
    case SWASH_TYPE:
        Model.swash_type = static_cast<SwashType>(
            GUI_TextSelectHelper(Model.swash_type, SWASH_TYPE_NONE, SWASH_TYPE_LAST - 1, static_cast<s8>(dir), 1, 1, nullptr));
        return MIXER_SwashType(Model.swash_type);
    case SWASH_ELE_INV:
    case SWASH_AIL_INV:
    case SWASH_COL_INV: {
        const u8 bit = SWASH_INV_BITS[row - SWASH_ELE_INV];
        // The bit is turned into 0 or 1 for the selector and then merged back, leaving the other
        // two alone. With swash_invert at 0x05, switching AIL on (0x02) gives 0x07.
        const int on = GUI_TextSelectHelper((Model.swash_invert & bit) ? 1 : 0, 0, 1, static_cast<s8>(dir), 1, 1, nullptr);
        Model.swash_invert = static_cast<u8>(on ? (Model.swash_invert | bit) : (Model.swash_invert & ~bit));
        return on ? _tr("Inverted") : _tr("Normal");
    }
    default: {
        u8 &mix = Model.swashmix[SWASH_MIX_IDX[row - SWASH_ELE_MIX]];
        mix = static_cast<u8>(GUI_TextSelectHelper(mix, 0, MAX_SWASH_MIX, static_cast<s8>(dir), 1, 5, nullptr));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", mix);
        return tempstring;
    }
    }
}

/* A press on an inversion row toggles it. */
void swash_press(guiObject_t *obj, void *data)
{
    // Valid for the three inversion rows only, as any other row would index outside the bit table;
    // swash_row attaches it to no others.
    const int row = PAGE_FromData(data);
    Model.swash_invert ^= SWASH_INV_BITS[row - SWASH_ELE_INV];
    GUI_Redraw(obj);
}

int swash_row(int absrow, int relrow, int y, void *data)
{
    (void)data;
    const bool inv = absrow >= SWASH_ELE_INV && absrow <= SWASH_COL_INV;
    make_row(relrow, y, text_label, SWASH_LABELS[absrow], inv ? swash_press : nullptr, swash_cb, absrow);
    return 1;
}

/* The protocol options page: one row per option group of the protocol */

const char *const *option_group(int row)
{
    // Walks from the first group on every call, so nothing about the protocol is cached between
    // callbacks. The result is null if there are no options or the row lies past the last group.
    const char *const *group = PROTOCOL_GetOptions();
    if (!group || !group[0])
        return nullptr;
    for (; group && row > 0; row--)
        group = PROTOCOL_NextOption(group);
    return group;
}

int num_option_groups(void)
{
    // The cap matters because a row number is also the index into Model.proto_opts; groups beyond
    // it get no row.
    int n = 0;
    for (const char *const *g = option_group(0); g && n < NUM_PROTO_OPTS; g = PROTOCOL_NextOption(g))
        n++;
    return n;
}

int num_values(const char *const *group)
{
    // Entry 0 is the group's label and a null ends the texts, so {"Label", "A", "B", null} counts
    // 2.
    int n = 0;
    while (group[1 + n])
        n++;
    return n;
}

const char *option_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    const char *const *group = option_group(PAGE_FromData(data));
    return group ? _tr(group[0]) : "";
}

/* A numeric group runs over its two bounds in its steps and shows the
   number; a list group picks one of its texts. */
const char *option_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    const char *const *group = option_group(row);
    if (!group)
        return "";
    // A reference, so the selector's result lands directly in the model.
    s16 &value = Model.proto_opts[row];
    u8 changed = 0;
    if (PROTOCOL_OptionIsNumeric(group)) {
        u16 step = 1, long_step = 1;
        PROTOCOL_OptionSteps(group, &step, &long_step);
        value = static_cast<s16>(GUI_TextSelectHelper(value, exact_atoi(group[1]), exact_atoi(group[2]),
                                                      static_cast<s8>(dir), step, long_step, &changed));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", value);
    } else {
        // The stored value counts from 0 while the texts start at group[1]: with three texts it
        // runs 0 to 2, and value 2 shows group[3].
        value = static_cast<s16>(
            GUI_TextSelectHelper(value, 0, num_values(group) - 1, static_cast<s8>(dir), 1, 1, &changed));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s", _tr(group[1 + value]));
    }
    // Comes after the store, so the protocol is told once proto_opts already holds the new value.
    if (changed)
        PROTOCOL_SetOptions();
    return tempstring;
}

int option_row(int absrow, int relrow, int y, void *data)
{
    (void)data;
    make_row(relrow, y, option_label, PAGE_Data(absrow), nullptr, option_cb, absrow);
    return 1;
}

/* The trainer page */

enum TrainRow {
    // The map rows must stay last: the extend mode shows only the rows before TRAIN_MAP by passing
    // it as the row count.
    TRAIN_CENTER = 0,
    TRAIN_DELTA,
    TRAIN_SWITCH,  /* "Num Channels" in the extend mode */
    TRAIN_MAP,     /* the first of the eight map rows */
    TRAIN_ROWS = TRAIN_MAP + MAX_PPM_IN_CHANNELS,
};

// num_ppmin packs two things: the mode in its upper bits and the channel count under
// PPMIN_COUNT_MASK.
int train_mode(void) { return Model.num_ppmin >> PPMIN_MODE_SHIFT; }

const char *train_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    switch (row) {
    case TRAIN_CENTER: return _tr("Center PW");
    case TRAIN_DELTA: return _tr("Delta PW");
    case TRAIN_SWITCH: return train_mode() == PPM_IN_SOURCE ? _tr("Num Channels") : _tr("Trainer Sw");
    default:
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "PPM%d", row - TRAIN_MAP + 1);
        return tempstring;
    }
}

/* A map entry in the channel mode: an output channel below num_channels, or none. */
const char *channel_map_cb(s8 &map, int dir)
{
    // An entry out of range shows as none but is stored only on a step. With 6 channels, a map of
    // 7 reads "None" and stays 7 while merely viewed.
    const int shown = map >= 0 && map < Model.num_channels ? map : -1;
    const int v = GUI_TextSelectHelper(shown, -1, Model.num_channels - 1, static_cast<s8>(dir), 1, 1, nullptr);
    if (dir)
        map = static_cast<s8>(v);
    if (v < 0)
        return _tr("None");
    tr_snprintf(tempstring, TEMPSTRING_SIZE, "Ch%d", v + 1);
    return tempstring;
}

/* A map entry in the stick mode: an input, whole switches only. */
const char *stick_map_cb(s8 &map, int dir)
{
    // None is 0 for the selector but is saved as -1, which the channel mode reads as none too; a
    // saved 0 would mean Ch1 there.
    const int old = map > 0 ? map : 0;
    int v = GUI_TextSelectHelper(old, 0, NUM_INPUTS, static_cast<s8>(dir), 1, 1, nullptr);
    v = INPUT_GetAbbrevSource(old, v, dir);
    if (v > NUM_INPUTS)  /* stepping past the last switch's first position */
        v = old;
    if (dir)
        map = static_cast<s8>(v ? v : -1);
    return INPUT_SourceNameAbbrevSwitch(tempstring, TEMPSTRING_SIZE, static_cast<u8>(v));
}

const char *train_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int row = PAGE_FromData(data);
    switch (row) {
    case TRAIN_CENTER:
        Model.ppmin_centerpw = static_cast<u16>(
            GUI_TextSelectHelper(Model.ppmin_centerpw, 1000, 1800, static_cast<s8>(dir), 10, 50, nullptr));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", Model.ppmin_centerpw);
        return tempstring;
    case TRAIN_DELTA:
        Model.ppmin_deltapw = static_cast<u16>(
            GUI_TextSelectHelper(Model.ppmin_deltapw, 100, 700, static_cast<s8>(dir), 10, 50, nullptr));
        tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", Model.ppmin_deltapw);
        return tempstring;
    case TRAIN_SWITCH:
        if (train_mode() == PPM_IN_SOURCE) {
            const int count = GUI_TextSelectHelper(Model.num_ppmin & PPMIN_COUNT_MASK, 1, MAX_PPM_IN_CHANNELS,
                                                   static_cast<s8>(dir), 1, 1, nullptr);
            // Replaces the count alone; the mode bits must survive, since they decide what this
            // row means.
            Model.num_ppmin = static_cast<u8>((Model.num_ppmin & ~PPMIN_COUNT_MASK) | count);
            tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", count);
            return tempstring;
        } else {
            // The inversion flag is taken off so that stepping moves through plain source numbers,
            // then put back so a new source keeps the inversion.
            const int src = GUI_TextSelectHelper(Model.train_sw & SOURCE_MASK, 0, NUM_SOURCES, static_cast<s8>(dir), 1,
                                                 1, nullptr);
            Model.train_sw = static_cast<u8>((Model.train_sw & SOURCE_INVERTED) | src);
            return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, Model.train_sw);
        }
    default: {
        // The same entry means an output channel or an input depending on the mode, so the mode
        // picks who reads it.
        s8 &map = Model.ppm_map[row - TRAIN_MAP];
        return train_mode() == PPM_IN_TRAIN1 ? channel_map_cb(map, dir) : stick_map_cb(map, dir);
    }
    }
}

/* A press on the trainer switch inverts it. */
void train_switch_press(guiObject_t *obj, void *data)
{
    (void)data;
    Model.train_sw ^= SOURCE_INVERTED;
    GUI_Redraw(obj);
}

int train_row(int absrow, int relrow, int y, void *data)
{
    (void)data;
    // In the extend mode this row holds a channel count, which has nothing to invert, so it gets
    // no press action.
    const bool sw = absrow == TRAIN_SWITCH && train_mode() != PPM_IN_SOURCE;
    make_row(relrow, y, train_label, PAGE_Data(absrow), sw ? train_switch_press : nullptr, train_cb, absrow);
    return 1;
}

} // namespace

void MODELPAGE_Config(void)
{
    if (Model.type != MODELTYPE_HELI) {
        show_subpage(_tr("Airplane"), 0, nullptr);
        return;
    }
    show_subpage(_tr("Helicopter"), SWASH_ROWS, swash_row);
}

void MODELPROTO_Config(void)
{
    // The check comes first so that PROTOCOL_NONE is never used as an index into ProtocolNames.
    const char *name = Model.protocol == PROTOCOL_NONE ? _tr("None") : ProtocolNames[Model.protocol];
    show_subpage(name, num_option_groups(), option_row);
}

void MODELTRAIN_Config(void)
{
    switch (train_mode()) {
    case PPM_IN_TRAIN1:
        show_subpage(_tr("Trainer Cfg (Channel)"), TRAIN_ROWS, train_row);
        break;
    case PPM_IN_TRAIN2:
        show_subpage(_tr("Trainer Cfg (Stick)"), TRAIN_ROWS, train_row);
        break;
    default:
        // TRAIN_MAP as the count gives three rows: center, delta and number of channels.
        show_subpage(_tr("PPMIn Cfg (Extend)"), TRAIN_MAP, train_row);
        break;
    }
}
