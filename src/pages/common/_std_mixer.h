/* What the standard-mode pages share: fetching a channel's mixers, the
   curve preview, the flight-mode names, the channel labels and the titles. */
#ifndef VELMORA_PAGES_COMMON_STD_MIXER_H
#define VELMORA_PAGES_COMMON_STD_MIXER_H

#include "common.h"
#include "gui/gui.h"
#include "mixer.h"
#include "pages/common/page_data.h"

/* The flight modes of the curve pages; 3 is the throttle hold. */
enum PitThroMode {
    PITTHROMODE_NORMAL = 0,
    PITTHROMODE_IDLE1,
    PITTHROMODE_IDLE2,
    PITTHROMODE_HOLD,
};

/* Pointers to up to count used mixers of dest_channel in list order; the
   rest of the count pointers are cleared. Returns how many were found. */
int STDMIX_GetMixers(struct Mixer **mixers, u8 dest_channel, int count);
/* The mixer's curve at x (negated for an inverted source), scaled and
   offset as the mixer does, clamped to [min, max]. */
s16 STDMIX_EvalMixerCb(s16 x, struct Mixer *mix, s16 max, s16 min);
/* "Normal", "Idle Up 1", "Idle Up 2", anything else "Thr hold" (translated). */
const char *STDMIX_ModeName(int mode);
/* The label of channel `data` (0-based index): "3-THR", "6-PIT", "7-AUX2". */
const char *STDMIX_channelname_cb(guiObject_t *obj, const void *data);
/* "<page name> - <assigned switch>": data is the page id in bits 0-15 and
   the FunctionSwitch in bits 16 up. */
const char *STDMIX_TitleString(guiObject_t *obj, const void *data);

/* The key callback of the standard pages: EXIT (press or long press) goes
   back to the menu, the other releases are taken, the rest go to the GUI. */
u8 STDMIX_PageKeys(u32 buttons, u8 flags, void *data);

/* The data of a title made by STDMIX_TitleString. */
inline const void *STDMIX_TitleData(int page, int function_switch)
{
    return PAGE_Data(page | (function_switch << 16));
}

#endif
