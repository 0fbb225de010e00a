/* The dialogs that open over any page: safety, binding, warnings and the
   two reset questions, all in the one dialog slot of the page memory. */
#ifndef VELMORA_PAGES_COMMON_DIALOGS_H
#define VELMORA_PAGES_COMMON_DIALOGS_H

#include "common.h"
#include "gui/gui.h"

/* Called by the protocol manager every 100 ms while the protocol waits for
   safe inputs: opens the dialog, keeps its text current, and starts the
   protocol once every input is safe. */
void PAGE_ShowSafetyDialog(void);
/* Nonzero: the safety dialog stays away (stick calibration). */
void PAGE_DisableSafetyDialog(u8 disable);
/* Called every 100 ms while binding; update = 1 after the first call. */
void PAGE_ShowBindingDialog(u8 update);
void PAGE_CloseBindingDialog(void);
/* Hands the three above to the protocol manager, which asks for them. */
void PAGE_RegisterProtocolDialogs(void);
/* A warning with one "Ok" button; the title is not shown on this screen. */
void PAGE_ShowWarning(const char *title, const char *str);
void PAGE_ShowLowBattDialog(void);
void PAGE_ShowInvalidModule(void);
/* data: the timer's index. "Ok" clears the permanent timer's value. */
void PAGE_ShowResetPermTimerDialog(void *guiHeader, void *data);
/* The question before a model is switched to the standard mixer; guiObj
   is redrawn after "Ok". */
void PAGE_ShowInvalidStandardMixerDialog(void *guiObj);

/* The kinds of dialog, and where each sits on this screen (the screen's
   dialog module owns the boxes). */
enum DialogKind : u8 {
    DIALOG_NONE = 0,
    DIALOG_SAFETY,
    DIALOG_BINDING,
    DIALOG_WARNING,
    DIALOG_PERMTIMER,
    DIALOG_STDMIXER,
    DIALOG_KINDS,
};
guiBox PAGE_DialogBox(enum DialogKind kind);

/* The kind of the dialog open in the slot now (none once it has gone). */
enum DialogKind PAGE_OpenDialog(void);

/* The template the standard-mixer question lays over the model. */
constexpr const char STDMIXER_TEMPLATE[] = "template/heli_std.ini";

#endif
