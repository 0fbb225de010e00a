/* The throttle hold page of the standard mode: the throttle channel's
   safety switch (on from the hold switch) and its hold position. */
#include "config/language.h"
#include "config/model.h"
#include "mixer_standard.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "target/common/emu/printf.h"

namespace {

// Two selectors edit the throttle channel's entry in Model.limits directly, so a change takes
// effect in the model without a confirming key. The init function checks the channel and builds
// the widgets; their callbacks then read and write the entry. safetysw is the shared state:
// nonzero means hold is on, and it decides whether the position can be edited.
constexpr s16 DEFAULT_HOLD_POSITION = -110;
constexpr int HOLD_POSITION_LIMIT = 200;

auto &widgets() { return gui_objs.u.stdthrohold; }

// Indexes without a range check: PAGE_ThroHoldInit returns before creating the selectors when the
// throttle channel is out of range.
struct Limit &throttle_limit(void) { return Model.limits[mapped_std_channels.throttle]; }

/* On sets the hold switch away from its first position as the safety
   switch (none without a hold switch), and -110 for a hold position of 0. */
const char *hold_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = throttle_limit();
    u8 changed = 0;
    const int on = GUI_TextSelectHelper(l.safetysw ? 1 : 0, 0, 1, static_cast<s8>(dir), 1, 1, &changed);
    if (changed) {
        if (on) {
            const u8 hold = mapped_std_channels.switches[SWITCHFUNC_HOLD] & SOURCE_MASK;
            // With no hold switch this stays 0, so the selector still reads Off after a step to
            // On.
            l.safetysw = hold ? static_cast<u8>(hold | SOURCE_INVERTED) : 0;
            if (l.safetyval == 0)
                l.safetyval = DEFAULT_HOLD_POSITION;
        } else {
            // safetyval is left alone: a position of -90 is back when hold is turned on again.
            l.safetysw = 0;
        }
        // The position's text and enabled state both depend on safetysw, so its widget is updated
        // here too.
        GUI_TextSelectEnable(&widgets().value[1], l.safetysw ? 1 : 0);
        GUI_Redraw(&widgets().value[1]);
    }
    return l.safetysw ? _tr("On") : _tr("Off");
}

const char *position_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    struct Limit &l = throttle_limit();
    if (!l.safetysw)
        return _tr("Off");
    l.safetyval = static_cast<s16>(
        GUI_TextSelectHelper(l.safetyval, -HOLD_POSITION_LIMIT, HOLD_POSITION_LIMIT, static_cast<s8>(dir), 1, 5, nullptr));
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", l.safetyval);
    return tempstring;
}

} // namespace

void PAGE_ThroHoldInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    if (mapped_std_channels.throttle >= NUM_OUT_CHANNELS) {
        GUI_CreateLabelBox(&w.label[0], 0, 10, 0, 12, &left, nullptr, nullptr, _tr("Invalid model ini!"));
        return;
    }
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    PAGE_ShowHeader(_tr("Throttle hold"));
    GUI_CreateLabelBox(&w.label[0], 0, 13, 0, 12, &left, nullptr, nullptr, _tr("Thr hold"));
    GUI_CreateTextSelectPlate(&w.value[0], 75, 13, 40, 12, &center, nullptr, hold_cb, nullptr);
    GUI_CreateLabelBox(&w.label[1], 0, 26, 0, 12, &left, nullptr, nullptr, _tr("Hold position"));
    GUI_CreateTextSelectPlate(&w.value[1], 75, 26, 40, 12, &center, nullptr, position_cb, nullptr);
    // Matches the state hold_cb sets later, for a model opened with hold already on or off.
    GUI_TextSelectEnable(&w.value[1], throttle_limit().safetysw ? 1 : 0);
    GUI_SetSelected(&w.value[0].header);
}
