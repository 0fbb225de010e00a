/* The model setup page: ten rows of the model's file operations, name, icon,
   type, power, trainer input, protocol with Bind, fixed id, channels and mixer mode. */
#include <cstdlib>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_dialogs.h"
#include "pages/common/_model_page.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "telemetry.h"

namespace {

// Builds a scrolling list whose rows show and edit the current model in place. PAGE_ModelInit
// creates the list, row_cb fills a row's widgets when it comes into view, and the value callbacks
// both apply a step to Model and return the text to draw. Presses open the file chooser, a
// keyboard or a sub-page; the chooser and the keyboards come back through PAGE_ModelInit, which
// rebuilds everything. The list is gone by then, so the handlers call save_position before
// leaving. The numbers below are list positions and also travel as label data, so row_cb and
// label_cb must agree with them.
enum Row {
    ROW_FILE = 0,
    ROW_NAME,
    ROW_ICON,
    ROW_TYPE,
    ROW_TXPOWER,
    ROW_PPMIN,
    ROW_PROTOCOL,
    ROW_FIXED_ID,
    ROW_CHANNELS,
    ROW_MIXER,
    ROW_LAST,
};
static_assert(ROW_LAST == 10, "ten rows");

// The first three values are passed unchanged as the chooser's mode, so they must equal its load,
// copy and template modes. FILE_RESET is handled on this page and must not reach the chooser,
// where 3 means icons. The values also index FILE_OPS.
enum FileOp : u8 {
    FILE_LOAD = 0,
    FILE_COPY,
    FILE_TEMPLATE,
    FILE_RESET,
};
constexpr const char *FILE_OPS[] = {"Load...", "Copy To...", "Template..", "Reset"};

// Indexed by ppmin_mode(), so the texts must keep the order of the modes from PPM_IN_OFF to
// PPM_IN_SOURCE.
constexpr const char *PPMIN_MODES[] = {"None", "Channel", "Stick", "Extend"};
/* Stick mode maps trainer channels 1-4 onto the inputs 1-4. */
constexpr int STICK_INPUTS = 4;

constexpr u32 MAX_KEYBOARD_ID = 999999;
constexpr int NAME_KEYS = 20;  /* the longest name typed */

constexpr u16 VALUE_X = 63;
constexpr u16 VALUE_W = 59;

/* Kept across visits: the focused row's position code. */
u16 current_selected;

auto &widgets() { return gui_objs.u.modelsetup; }
auto &state() { return pagemem.u.modelsetup_page; }
static_assert(sizeof state().name == MODEL_NAME_LEN, "the name keyboard holds a whole name");
static_assert(sizeof state().fixed_id > 6, "six digits and the terminator");

// num_ppmin packs two values: the mode from bit PPMIN_MODE_SHIFT up, and a count in the bits of
// PPMIN_COUNT_MASK.
int ppmin_mode(void) { return Model.num_ppmin >> PPMIN_MODE_SHIFT; }

// A protocol may give no option list at all or one whose first entry is null; both count as having
// no options.
bool has_options(void)
{
    const char *const *opts = PROTOCOL_GetOptions();
    return opts && opts[0];
}

/* The widget of list row absrow in column col while it is shown, else null. */
guiObject_t *row_obj(int absrow, int col = 0)
{
    return GUI_GetScrollableObj(&widgets().scrollable, absrow, col);
}

// Does nothing for a row out of view. Such a row needs no redraw, as its callbacks read Model when
// it is next shown.
void redraw_row(int absrow, int col = 0)
{
    if (guiObject_t *obj = row_obj(absrow, col))
        GUI_Redraw(obj);
}

void save_position(void)
{
    // PAGE_RemoveAllObjects clears the widgets, so the flag tells whether the list still stands.
    // Without this test, leaving while a keyboard is open would replace the remembered row with
    // one worked out from a list that no longer exists.
    if (widgets().scrollable.header.flags & OBJ_USED)
        PAGE_RememberListRow(&widgets().scrollable, current_selected);
}

/* The press of a selector row follows the model: the helicopter sub-page
   for a helicopter, the trainer sub-page with a trainer mode, the options
   page for a protocol that has options. */
void update_press(int absrow, bool enable)
{
    if (guiObject_t *obj = row_obj(absrow))
        GUI_TextSelectEnablePress(reinterpret_cast<guiTextSelect *>(obj), enable ? 1 : 0);
}

// Reaches only rows in view; row_cb makes the same three tests when it creates a row, so a
// condition changed here must be changed there too.
void update_presses(void)
{
    update_press(ROW_TYPE, Model.type == MODELTYPE_HELI);
    update_press(ROW_PPMIN, ppmin_mode() != PPM_IN_OFF);
    update_press(ROW_PROTOCOL, has_options());
}

/* The text of a name or fixed-id button, cut to fit its box. */
const char *fitted(guiObject_t *obj, const char *text)
{
    // The text is copied first because it is shortened in place, which must not touch Model. A
    // value box 59 wide leaves 57 for the text.
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s", text);
    const guiButton *button = reinterpret_cast<const guiButton *>(obj);
    MODELPAGE_ShortenText(tempstring, button->desc.font, static_cast<u16>(obj->box.width - 2));
    return tempstring;
}

/* Row 0: the file operations */
const char *file_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 &op = state().file_state;
    op = static_cast<u8>(GUI_TextSelectHelper(op, FILE_LOAD, FILE_RESET, static_cast<s8>(dir), 1, 1, nullptr));
    return _tr(FILE_OPS[op]);
}

void file_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    if (state().file_state == FILE_RESET) {
        /* at once, no question: the default model under this model's number */
        CONFIG_ResetModel();
        CONFIG_SaveModelIfNeeded();
        // A reset can change the type, trainer mode and protocol at once, so all three presses are
        // set again and the whole screen is redrawn.
        update_presses();
        GUI_RedrawAllObjects();
        return;
    }
    // The chooser removes the list as its first step, so the focused row has to be read before the
    // call.
    save_position();
    MODELPage_ShowLoadSave(state().file_state, PAGE_ModelInit);
}

/* Row 1: the name on the letter keyboard */
const char *name_cb(guiObject_t *obj, const void *data)
{
    (void)data;
    return fitted(obj, Model.name);
}

void name_done(guiObject_t *obj, void *data)
{
    (void)data;
    GUI_RemoveObj(obj);
    auto &s = state();
    // The flag was cleared when the keyboard opened, and the keyboard was given its address. While
    // it is still zero the typed text is dropped and the old name stays.
    if (s.keyboard_done) {
        memset(Model.name, 0, sizeof Model.name);
        // At most one byte less than the field is copied over zeros, so the name always ends in a
        // terminator.
        memcpy(Model.name, s.name, strnlen(s.name, sizeof Model.name - 1));
        CONFIG_SaveModelIfNeeded();
    }
    // Rebuilds the page at the remembered row. Its PAGE_OpenPage also clears the modal flag that
    // open_keyboard set.
    PAGE_ModelInit(-1);
}

// The text must lie in the page state, since it is still needed after this function returns. The
// meaning of max depends on the type: the letter keyboard gets a length (20), the number keyboard
// the highest value (999999). The position is saved before the list is removed, and the keyboard
// is created only after the old widgets are cleared.
void open_keyboard(KeyboardType type, char *text, s32 max, guiKeyboardCallback done)
{
    save_position();
    state().keyboard_done = 0;
    PAGE_SetModal(1);
    PAGE_RemoveAllObjects();
    GUI_CreateKeyboard(&widgets().keyboard, type, text, max, done, &state().keyboard_done);
}

void name_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    auto &s = state();
    // Editing works on a copy, so a cancelled keyboard leaves the model's name as it was.
    memset(s.name, 0, sizeof s.name);
    memcpy(s.name, Model.name, strnlen(Model.name, sizeof Model.name - 1));
    open_keyboard(KEYBOARD_ALPHA, s.name, NAME_KEYS, name_done);
}

/* Row 2: the icon, by its file name without the extension */
const char *icon_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    if (!Model.icon[0])
        return _tr("Default");
    const char *slash = strrchr(Model.icon, '/');
    // Works on a copy, because cutting at the dot would damage the stored path. A path
    // "dir/heli.bmp" becomes "heli.bmp" and then "heli".
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s", slash ? slash + 1 : Model.icon);
    if (char *dot = strrchr(tempstring, '.'))
        *dot = '\0';
    return tempstring;
}

void icon_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    save_position();
    // 3 is the chooser's icon mode. It is not a FileOp, where 3 is the reset.
    MODELPage_ShowLoadSave(3, PAGE_ModelInit);
}

/* Row 3: the model type; a plane has only the advanced mixer */
const char *type_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    Model.type = static_cast<ModelType>(
        GUI_TextSelectHelper(Model.type, MODELTYPE_HELI, MODELTYPE_PLANE, static_cast<s8>(dir), 1, 1, &changed));
    if (changed) {
        // The standard mixer is offered only to helicopters, so a change to plane must leave it.
        // Going back to helicopter does not bring it back.
        if (Model.type == MODELTYPE_PLANE && Model.mixer_mode != MIXER_ADVANCED) {
            Model.mixer_mode = MIXER_ADVANCED;
        }
        // The mixer row's text and its choices both depend on the type.
        redraw_row(ROW_MIXER);
        update_press(ROW_TYPE, Model.type == MODELTYPE_HELI);
    }
    return Model.type == MODELTYPE_HELI ? _tr("Heli") : _tr("Plane");
}

void type_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    if (Model.type != MODELTYPE_HELI)
        return;
    save_position();
    MODELPAGE_Config();
}

/* Row 4: the transmit power, only where the module has an amplifier */
const char *power_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    // Returns before the selector helper, so without an amplifier a step leaves tx_power
    // unchanged.
    if (!PROTOCOL_HasPowerAmp(Model.protocol))
        return _tr("Default");
    Model.tx_power = static_cast<TxPower>(
        GUI_TextSelectHelper(Model.tx_power, TXPOWER_100uW, TXPOWER_LAST - 1, static_cast<s8>(dir), 1, 1, nullptr));
    return RADIO_TX_POWER_VAL[Model.tx_power];
}

/* Row 5: the trainer input mode */
void set_ppmin_mode(int mode)
{
    const int old = ppmin_mode();
    // Only the mode bits are replaced; the count in the same byte is kept.
    Model.num_ppmin = static_cast<u8>((Model.num_ppmin & PPMIN_COUNT_MASK) | (mode << PPMIN_MODE_SHIFT));
    // The input is started only when coming from off. A change between two active modes leaves it
    // running.
    if (old == PPM_IN_OFF && mode != PPM_IN_OFF)
        PPMin_Start();
    else if (mode == PPM_IN_OFF)
        PPMin_Stop();
    // Channel mode maps each trainer channel to the model channel of the same number, counted from
    // 0: with 6 channels the map begins 0 to 5 and the rest are -1. Stick mode counts its inputs
    // from 1, giving 1, 2, 3, 4 and then -1. The remaining modes leave the map alone.
    if (mode == PPM_IN_TRAIN1) {
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
            Model.ppm_map[i] = static_cast<s8>(i < Model.num_channels ? i : -1);
    } else if (mode == PPM_IN_TRAIN2) {
        for (int i = 0; i < MAX_PPM_IN_CHANNELS; i++)
            Model.ppm_map[i] = static_cast<s8>(i < STICK_INPUTS ? i + 1 : -1);
    }
}

const char *ppmin_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    const int mode = GUI_TextSelectHelper(ppmin_mode(), PPM_IN_OFF, PPM_IN_SOURCE, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        set_ppmin_mode(mode);
        update_press(ROW_PPMIN, mode != PPM_IN_OFF);
    }
    return _tr(PPMIN_MODES[ppmin_mode()]);
}

void ppmin_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    if (ppmin_mode() == PPM_IN_OFF)
        return;
    save_position();
    MODELTRAIN_Config();
}

/* Row 6: the protocol and its Bind or Re-Init button. A change stops the
   radio; the new protocol sends only after Bind or Re-Init. */
void change_protocol(Protocols protocol)
{
    // The old protocol is shut down while Model still names it. The new one is loaded before its
    // default channel count is asked for, as that call takes no protocol argument.
    PROTOCOL_DeInit();
    Model.protocol = protocol;
    PROTOCOL_Load(1);
    TELEMETRY_SetTypeByProtocol(Model.protocol);
    Model.num_channels = static_cast<u8>(PROTOCOL_DefaultNumChannels());
    // last_txpower is the power the page was opened with. Stepping through a protocol without an
    // amplifier stores TXPOWER_150mW, and the next one with an amplifier gets the opening power
    // back.
    Model.tx_power = PROTOCOL_HasPowerAmp(Model.protocol) ? static_cast<TxPower>(state().last_txpower) : TXPOWER_150mW;
    // Option values mean something only to the protocol they were set for, so they must not carry
    // over.
    memset(Model.proto_opts, 0, sizeof Model.proto_opts);
    redraw_row(ROW_CHANNELS);
    redraw_row(ROW_TXPOWER);
    // The standard mixer's channel order follows the protocol, so it has to be set again here.
    if (Model.mixer_mode == MIXER_STANDARD)
        STDMIXER_SetChannelOrderByProtocol();
    update_press(ROW_PROTOCOL, has_options());
    // Column 1 is the bind button, whose text switches between Bind and Re-Init with the protocol.
    redraw_row(ROW_PROTOCOL, 1);
}

const char *protocol_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    const int protocol =
        GUI_TextSelectHelper(Model.protocol, PROTOCOL_NONE, PROTOCOL_COUNT - 1, static_cast<s8>(dir), 1, 1, &changed);
    // The change takes effect with each step of the selector, not on a press, so scrolling past a
    // protocol loads it and resets the channels, power and options.
    if (changed)
        change_protocol(static_cast<Protocols>(protocol));
    const char *name = Model.protocol == PROTOCOL_NONE ? _tr("None") : ProtocolNames[Model.protocol];
    // A leading "*" marks a protocol for which no module is present.
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%s", PROTOCOL_HasModule(Model.protocol) ? "" : "*", name);
    return tempstring;
}

void protocol_press(guiObject_t *obj, void *data)
{
    (void)obj;
    (void)data;
    if (!has_options())
        return;
    save_position();
    MODELPROTO_Config();
}

const char *bind_text(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    return PROTOCOL_AutoBindEnabled() ? _tr("Re-Init") : _tr("Bind");
}

void bind_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    // Must test the same condition as bind_text, or the button would do something other than what
    // it says.
    if (PROTOCOL_AutoBindEnabled())
        PROTOCOL_Init(0);
    else
        PROTOCOL_Bind();
}

/* Row 7: the fixed id on the number keyboard; a stored id may have up to
   ten digits, the keyboard takes six */
const char *fixed_id_cb(guiObject_t *obj, const void *data)
{
    (void)data;
    if (!Model.fixed_id)
        return fitted(obj, _tr("None"));
    // The largest 32-bit value, 4294967295, has ten digits and fits with its terminator.
    char number[12];
    tfp_snprintf(number, sizeof number, "%u", static_cast<unsigned>(Model.fixed_id));
    return fitted(obj, number);
}

void fixed_id_done(guiObject_t *obj, void *data)
{
    (void)data;
    GUI_RemoveObj(obj);
    auto &s = state();
    if (s.keyboard_done)
        Model.fixed_id = static_cast<u32>(atoi(s.fixed_id));
    PAGE_ModelInit(-1);
}

void fixed_id_press(guiObject_t *obj, const void *data)
{
    (void)obj;
    (void)data;
    auto &s = state();
    const u32 id = Model.fixed_id ? Model.fixed_id : PROTOCOL_CurrentID();
    s.fixed_id[0] = '\0';
    // An id above the keyboard's limit is not offered for editing: 123456 is filled in, while
    // 1234567 opens an empty field. Without a stored id, the protocol's current one is the
    // starting text.
    if (id && id <= MAX_KEYBOARD_ID)
        tfp_snprintf(s.fixed_id, sizeof s.fixed_id, "%u", static_cast<unsigned>(id));
    open_keyboard(KEYBOARD_NUM, s.fixed_id, MAX_KEYBOARD_ID, fixed_id_done);
}

/* Row 8: the channel count the protocol sends */
const char *channels_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    // The upper limit comes from the loaded protocol, so it moves with the protocol row.
    Model.num_channels = static_cast<u8>(
        GUI_TextSelectHelper(Model.num_channels, 1, PROTOCOL_NumChannels(), static_cast<s8>(dir), 1, 1, nullptr));
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", Model.num_channels);
    return tempstring;
}

/* Row 9: the mixer mode; Standard only for a helicopter the standard mode
   can take, otherwise the dialog offers the reset to its template */
const char *mixer_cb(guiObject_t *obj, int dir, void *data)
{
    (void)data;
    // For a plane both limits are MIXER_ADVANCED, so the selector cannot move.
    const int max = Model.type == MODELTYPE_HELI ? MIXER_STANDARD : MIXER_ADVANCED;
    u8 changed = 0;
    const int mode = GUI_TextSelectHelper(Model.mixer_mode, MIXER_ADVANCED, max, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        if (mode == MIXER_STANDARD) {
            // The mode is written only once the model passes the check. On a refusal this function
            // changes nothing and leaves the matter to the dialog, which is given this selector.
            if (STDMIXER_ValidateTraditionModel()) {
                Model.mixer_mode = MIXER_STANDARD;
                STDMIXER_SetChannelOrderByProtocol();
            } else {
                PAGE_ShowInvalidStandardMixerDialog(obj);
            }
        } else {
            Model.mixer_mode = MIXER_ADVANCED;
        }
    }
    return STDMIXER_ModeName(Model.mixer_mode);
}

const char *label_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    // The row number comes packed in the label's data by row_cb. The protocol row has no label
    // because its selector stands in that place.
    switch (PAGE_FromData(data)) {
    case ROW_FILE: return _tr("File");
    case ROW_NAME: return _tr("Model name");
    case ROW_ICON: return _tr("Icon");
    case ROW_TYPE: return _tr("Model type");
    case ROW_TXPOWER: return _tr("Tx power");
    case ROW_PPMIN: return _tr("PPM In");
    case ROW_FIXED_ID: return _tr("Fixed ID");
    case ROW_CHANNELS: return _tr("# Channels");
    case ROW_MIXER: return _tr("Mixer GUI");
    default: return "";
    }
}

// absrow is the row in the whole list, and relrow the slot of widgets it uses while in view. Slots
// are reused as the list scrolls, so nothing lasting may be kept in them. The result is the number
// of selectable widgets: 2 for the protocol row, 1 for the others.
int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const u16 top = static_cast<u16>(y);
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    auto &value = w.value[relrow];
    if (absrow == ROW_PROTOCOL) {
        GUI_CreateTextSelectPlate(&value.select, 0, top, VALUE_W, 12, &center, protocol_press, protocol_cb, nullptr);
        GUI_TextSelectEnablePress(&value.select, has_options() ? 1 : 0);
        GUI_CreateButtonPlateText(&w.bind[relrow], VALUE_X, top, VALUE_W, 12, &center, bind_text, 0, bind_press,
                                  nullptr);
        return 2;
    }
    GUI_CreateLabelBox(&w.label[relrow], 0, top, 0, 12, &left, label_cb, nullptr, PAGE_Data(absrow));
    guiTextSelect *select = &value.select;
    switch (absrow) {
    case ROW_FILE:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, file_press, file_cb, nullptr);
        break;
    case ROW_NAME:
        GUI_CreateButtonPlateText(&value.button, VALUE_X, top, VALUE_W, 12, &center, name_cb, 0, name_press, nullptr);
        break;
    case ROW_ICON:
        GUI_CreateButtonPlateText(&value.button, VALUE_X, top, VALUE_W, 12, &center, icon_cb, 0, icon_press, nullptr);
        break;
    case ROW_TYPE:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, type_press, type_cb, nullptr);
        GUI_TextSelectEnablePress(select, Model.type == MODELTYPE_HELI ? 1 : 0);
        break;
    case ROW_TXPOWER:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, nullptr, power_cb, nullptr);
        break;
    case ROW_PPMIN:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, ppmin_press, ppmin_cb, nullptr);
        GUI_TextSelectEnablePress(select, ppmin_mode() != PPM_IN_OFF ? 1 : 0);
        break;
    case ROW_FIXED_ID:
        GUI_CreateButtonPlateText(&value.button, VALUE_X, top, VALUE_W, 12, &center, fixed_id_cb, 0, fixed_id_press,
                                  nullptr);
        break;
    case ROW_CHANNELS:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, nullptr, channels_cb, nullptr);
        break;
    default:
        GUI_CreateTextSelectPlate(select, VALUE_X, top, VALUE_W, 12, &center, nullptr, mixer_cb, nullptr);
        break;
    }
    return 1;
}

/* Column 0 is each row's value (the protocol selector in the protocol row),
   column 1 (or -1) the protocol row's bind button. */
guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)data;
    auto &w = widgets();
    const bool bind_row = w.bind[relrow].header.flags & OBJ_USED;
    if (bind_row && (col == 1 || col == -1))
        return &w.bind[relrow].header;
    // Rows with a button are returned through value.select as well. This works only while the
    // select and button members of value start at the same address with their header first.
    return &w.value[relrow].select.header;
}

} // namespace

// Serves both as the page's init function and as the way back from the chooser and the keyboards,
// so the page argument is ignored.
void PAGE_ModelInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    // PAGE_RemoveAllObjects returns early when no objects exist and then clears nothing. Leftover
    // flags would make save_position and getobj_cb take unused widgets for live ones.
    memset(&widgets(), 0, sizeof widgets());
    auto &s = state();
    s.file_state = FILE_LOAD;
    // Taken at each opening, so change_protocol can give this power back later.
    s.last_txpower = static_cast<u8>(Model.tx_power);
    s.keyboard_done = 0;
    PAGE_ShowHeader(_tr("Model setup"));
    PAGE_CreateList(&widgets().scrollable, ROW_LAST, row_cb, getobj_cb);
    PAGE_ShowListRow(&widgets().scrollable, current_selected);
}

void PAGE_ModelEvent(void)
{
}

void PAGE_ModelExit(void)
{
    save_position();
}

void PAGE_ModelResetPosition(void)
{
    // Takes effect at the next PAGE_ModelInit, which then opens on the first row. If the list is
    // still shown, a later save_position overwrites it.
    current_selected = 0;
}
