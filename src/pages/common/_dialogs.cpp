/* The common dialogs: which one is open in the slot, the selection it took
   over, its text (in a buffer of its own), and what each button does. */
#include "pages/common/_dialogs.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "battery.h"
#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "misc.h"
#include "mixer.h"
#include "pages/common/page_mem.h"
#include "protocol/protocol.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"
#include "timer.h"

namespace {

/* The standard-mixer template as the template reader names it: its file
   under "template/". */
constexpr const char STDMIXER_TEMPLATE_NAME[] = "heli_std.ini";

constexpr int TEXT_SIZE = 400;
/* The safety dialog lists at most this many unsafe inputs. */
constexpr int MAX_SAFETY_LINES = 5;

/* The safe value of each safety rule, in percent. */
constexpr std::array<s8, SAFE_COUNT> SAFE_PERCENT = {0, -100, 0, 100};

struct DialogState {
    enum DialogKind kind;
    guiObject_t *current_selected_obj;  /* selected when the dialog opened */
    u32 dialogcrc;                      /* of the text shown */
    u8 disable_safety;
    u8 timer;                           /* permanent-timer reset: the timer */
    guiObject_t *mixer_obj;             /* standard-mixer question: redrawn after Ok */
    char text[TEXT_SIZE];
};
DialogState dlg;

/* The template is read here to see that it opens and parses before the
   model is touched. */
struct Model template_check;

guiDialog *slot(void)
{
    return &gui_objs.dialog.dialog;
}

bool any_dialog_open(void)
{
    return PAGE_OpenDialog() != DIALOG_NONE || objDIALOG;
}

u32 text_crc(const char *text)
{
    return Crc(text, static_cast<u32>(strlen(text)));
}

/* Takes text as the dialog's text. */
void set_text(const char *text)
{
    dlg.dialogcrc = text_crc(text);
    tfp_snprintf(dlg.text, TEXT_SIZE, "%s", text);
}

/* The open dialog's text again: redrawn only when it changed. */
void update_text(const char *text)
{
    if (text_crc(text) == dlg.dialogcrc)
        return;
    set_text(text);
    GUI_Redraw(&slot()->header);
}

/* Opens a dialog of this kind showing dlg.text, unless one is open. */
bool open_dialog(enum DialogKind kind, const char *title, guiDialogCallback done, DialogType type)
{
    if (any_dialog_open())
        return false;
    dlg.current_selected_obj = GUI_GetSelected();
    const guiBox box = PAGE_DialogBox(kind);
    GUI_CreateDialog(slot(), box.x, box.y, box.width, box.height, title, nullptr, done, type, dlg.text);
    dlg.kind = kind;
    return true;
}

/* After the dialog has gone: forget it and select again what it took over
   (unless that went meanwhile). */
void close_dialog(void)
{
    guiObject_t *selected = dlg.current_selected_obj;
    dlg.kind = DIALOG_NONE;
    dlg.current_selected_obj = nullptr;
    if (selected && (selected->flags & OBJ_USED))
        GUI_SetSelected(selected);
}

void remove_dialog(void)
{
    GUI_RemoveObj(&slot()->header);
    close_dialog();
}

s32 safety_percent(int k)
{
    if (k >= NUM_INPUTS)
        return MIXER_GetChannel(static_cast<u8>(k - NUM_INPUTS), APPLY_SAFETY) / 100;
    return MIXER_GetInputs()[k + 1] / 100;
}

/* One entry a violated input, in order, at most five. */
void safety_text(char *buf, int len, u64 unsafe)
{
    buf[0] = '\0';
    int pos = 0, lines = 0;
    for (int i = 0; i <= NUM_SOURCES && lines < MAX_SAFETY_LINES && pos < len - 1; i++) {
        if (!(unsafe & (u64{1} << i)))
            continue;
        const int k = i == 0 ? PROTOCOL_MapChannel(INP_THROTTLE, THIRD_CHANNEL) : i - 1;
        char name[SOURCE_NAME_SIZE];
        INPUT_SourceName(name, sizeof name, static_cast<u8>(k + 1));
        const u8 rule = Model.safety[i];
        if (lines)
            buf[pos++] = '\n';
        tr_snprintf(buf + pos, len - pos, "%s is %d%%,\nsafe value = %d%%", name, static_cast<int>(safety_percent(k)),
                    rule < SAFE_COUNT ? SAFE_PERCENT[rule] : 0);
        pos += static_cast<int>(strlen(buf + pos));
        lines++;
    }
}

void binding_text(char *buf, int len)
{
    tfp_snprintf(buf, len, "%s", _tr("Binding...\nPress ENT to stop"));
    const u32 left = PROTOCOL_Binding();
    if (left != BIND_FOREVER) {
        const int pos = static_cast<int>(strlen(buf));
        tr_snprintf(buf + pos, len - pos, "\n%d seconds left", static_cast<int>(left / 1000));
    }
}

void safety_done(u8, void *)
{
    close_dialog();
    PROTOCOL_Init(1);
}

void binding_done(u8, void *)
{
    PROTOCOL_SetBindState(0);
    close_dialog();
}

void warning_done(u8, void *)
{
    close_dialog();
}

void permtimer_done(u8 state, void *)
{
    close_dialog();
    if (state != 1)
        return;
    Model.timer[dlg.timer].val = 0;
    TIMER_Init();
}

/* The template is checked first: a template that does not open or parse
   leaves the model as it was and says so. Then the mixers are cleared and
   the template laid over the model. */
void stdmixer_done(u8 state, void *)
{
    guiObject_t *obj = dlg.mixer_obj;
    dlg.mixer_obj = nullptr;
    close_dialog();
    if (state != 1)
        return;
    memcpy(&template_check, &Model, sizeof template_check);
    /* checked as it will be read: over no mixers */
    memset(template_check.mixers, 0, sizeof template_check.mixers);
    if (CONFIG_ParseModelFile(STDMIXER_TEMPLATE, &template_check) != 0) {
        PAGE_ShowWarning(nullptr, _tr("Template heli_std.ini\nis missing or damaged:\nmodel unchanged"));
        return;
    }
    memset(Model.mixers, 0, sizeof Model.mixers);
    CONFIG_ReadTemplate(STDMIXER_TEMPLATE_NAME);
    if (obj)
        GUI_Redraw(obj);
}

} // namespace

enum DialogKind PAGE_OpenDialog(void)
{
    if (dlg.kind == DIALOG_NONE)
        return DIALOG_NONE;
    /* a slot cleared behind the dialogs' back (all objects removed) */
    if (!(slot()->header.flags & OBJ_USED) || objDIALOG != &slot()->header) {
        dlg.kind = DIALOG_NONE;
        dlg.current_selected_obj = nullptr;
    }
    return dlg.kind;
}

void PAGE_ShowSafetyDialog(void)
{
    if (dlg.disable_safety)
        return;
    const enum DialogKind open = PAGE_OpenDialog();
    if (open != DIALOG_SAFETY && any_dialog_open())
        return;
    const u64 unsafe = PROTOCOL_CheckSafe();
    if (open == DIALOG_SAFETY && !unsafe) {
        remove_dialog();
        PROTOCOL_Init(0);
        return;
    }
    char text[TEXT_SIZE];
    safety_text(text, sizeof text, unsafe);
    if (open == DIALOG_SAFETY) {
        update_text(text);
        return;
    }
    set_text(text);
    open_dialog(DIALOG_SAFETY, nullptr, safety_done, dtOk);
}

void PAGE_DisableSafetyDialog(u8 disable)
{
    dlg.disable_safety = disable;
}

void PAGE_ShowBindingDialog(u8 update)
{
    const enum DialogKind open = PAGE_OpenDialog();
    /* closed by its button, or never opened over another dialog */
    if (update && open != DIALOG_BINDING)
        return;
    if (open != DIALOG_BINDING && any_dialog_open())
        return;
    char text[TEXT_SIZE];
    binding_text(text, sizeof text);
    if (open == DIALOG_BINDING) {
        update_text(text);
        return;
    }
    set_text(text);
    open_dialog(DIALOG_BINDING, nullptr, binding_done, dtOk);
}

void PAGE_CloseBindingDialog(void)
{
    if (PAGE_OpenDialog() == DIALOG_BINDING)
        remove_dialog();
}

void PAGE_ShowWarning(const char *title, const char *str)
{
    if (any_dialog_open())
        return;
    set_text(str ? str : "");
    open_dialog(DIALOG_WARNING, title, warning_done, dtOk);
}

void PAGE_ShowLowBattDialog(void)
{
    PAGE_ShowWarning(nullptr, _tr("Battery too low,\ncan't save!"));
}

void PAGE_ShowInvalidModule(void)
{
    PAGE_ShowWarning(nullptr, _tr("Bad/missing\nprotocol modules!"));
}

void PAGE_ShowResetPermTimerDialog(void *guiHeader, void *data)
{
    (void)guiHeader;
    const uintptr_t timer = reinterpret_cast<uintptr_t>(data);
    if (timer >= NUM_TIMERS || any_dialog_open())
        return;
    char text[TEXT_SIZE];
    tr_snprintf(text, sizeof text, "Do you really want\nto reset the\n permanent timer %d?", static_cast<int>(timer + 1));
    dlg.timer = static_cast<u8>(timer);
    set_text(text);
    open_dialog(DIALOG_PERMTIMER, nullptr, permtimer_done, dtOkCancel);
}

void PAGE_ShowInvalidStandardMixerDialog(void *guiObj)
{
    if (any_dialog_open())
        return;
    dlg.mixer_obj = static_cast<guiObject_t *>(guiObj);
    set_text(_tr("Model needs reset\nfor standard mixer"));
    open_dialog(DIALOG_STDMIXER, nullptr, stdmixer_done, dtOkCancel);
}

/* The dialogs the protocol manager and the battery check open, registered
   with them before start-up by every program that links the pages. */
namespace {

constexpr ProtocolDialogs PROTOCOL_DIALOGS = {PAGE_ShowSafetyDialog, PAGE_ShowBindingDialog, PAGE_CloseBindingDialog};

bool register_dialogs(void)
{
    PAGE_RegisterProtocolDialogs();
    BATTERY_SetCriticalDialog(PAGE_ShowLowBattDialog);
    return true;
}

[[maybe_unused]] const bool dialogs_registered = register_dialogs();

} // namespace

void PAGE_RegisterProtocolDialogs(void)
{
    PROTOCOL_SetDialogs(&PROTOCOL_DIALOGS);
}
