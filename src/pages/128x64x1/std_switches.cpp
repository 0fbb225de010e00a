/* The switch assignment page of the standard mode: a whole switch for each
   function, written into the model's mixers only when ENTER confirms. */
#include <array>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer_standard.h"
#include "music.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr int FIRST_SWITCH = INP_RUD_DR0;
constexpr int LAST_SWITCH = INP_FMOD2;

constexpr std::array<const char *, SWITCHFUNC_LAST> FUNCTION_NAMES = {
    "Fly mode", "Thr hold", "Gyro sense", "D/R&Exp -AIL", "D/R&Exp -ELE", "D/R&Exp -RUD",
};

/* The choices shown, each the first position of a switch; they reach the
   model only on ENTER. */
std::array<u8, SWITCHFUNC_LAST> switch_idx;

auto &widgets() { return gui_objs.u.stdswitch; }

/* The first position of the switch src belongs to; the first switch for
   anything that is no switch position. */
u8 whole_switch(u8 src)
{
    src &= SOURCE_MASK;
    if (INPUT_SwitchPos(src) < 0)
        return FIRST_SWITCH;
    return static_cast<u8>(INPUT_GetFirstSwitch(src));
}

/* Steps over whole switches only: a move lands on the first position of
   the next or previous switch; past the last switch nothing changes. */
const char *switch_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int f = PAGE_FromData(data);
    const int old = switch_idx[f];
    u8 changed = 0;
    int v = GUI_TextSelectHelper(old, FIRST_SWITCH, LAST_SWITCH, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        v = INPUT_GetAbbrevSource(old, v, dir);
        if (v >= FIRST_SWITCH && v <= LAST_SWITCH)
            switch_idx[f] = static_cast<u8>(v);
    }
    return INPUT_SourceNameAbbrevSwitch(tempstring, TEMPSTRING_SIZE, switch_idx[f]);
}

const char *function_name(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(FUNCTION_NAMES[PAGE_FromData(data)]);
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, static_cast<u16>(y), 0, 12, &left, function_name, nullptr,
                       PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.value[relrow], 77, static_cast<u16>(y), 46, 12, &center, nullptr, switch_cb,
                              PAGE_Data(absrow));
    return 1;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].header;
}

/* The choices become the assigned switches: a throttle hold that is set
   follows the new hold switch (away from its first position), and every
   function's mixers are rebuilt for its switch. */
void store_switches(void)
{
    MUSIC_Play(MUSIC_SAVING);
    for (int f = 0; f < SWITCHFUNC_LAST; f++)
        mapped_std_channels.switches[f] = switch_idx[f];
    if (mapped_std_channels.throttle < NUM_OUT_CHANNELS) {
        struct Limit &l = Model.limits[mapped_std_channels.throttle];
        if (l.safetysw)
            l.safetysw = static_cast<u8>(mapped_std_channels.switches[SWITCHFUNC_HOLD] | SOURCE_INVERTED);
    }
    STDMIXER_SaveSwitches();
}

u8 switch_keys(u32 buttons, u8 flags, void *data)
{
    if ((buttons & BUTTON_MASK(BUT_ENTER)) && (flags & (BUTTON_PRESS | BUTTON_LONGPRESS))) {
        store_switches();
        /* one store for one press: the held key brings no long presses */
        BUTTON_InterruptLongPress();
        return 1;
    }
    return STDMIX_PageKeys(buttons, flags, data);
}

} // namespace

void PAGE_SwitchAssignInit(int page)
{
    (void)page;
    PAGE_OpenPage(switch_keys);
    STDMIXER_InitSwitches();
    for (int f = 0; f < SWITCHFUNC_LAST; f++)
        switch_idx[f] = whole_switch(mapped_std_channels.switches[f]);
    auto &w = widgets();
    PAGE_ShowHeader(_tr("Press ENT to change"));
    PAGE_CreateList(&w.scrollable, SWITCHFUNC_LAST, row_cb, getobj_cb);
    PAGE_SelectFirstRow(&w.scrollable);
}
