/* The mixer pages' shared half: the channel labels every mixer page shows
   and the 100 ms work that stores a changed limit and refreshes previews. */
#include "pages/common/_mixer_page.h"

#include <array>

#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "inputs.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "protocol/protocol.h"

// Builds the channel labels of the mixer pages and does their periodic work. Labels are written
// into the shared tempstring, so each one lasts only until the next use of that buffer. The
// periodic call first stores a changed limit, then asks this hook for a redraw if a previewed
// mixer is being edited and the inputs have moved.
void (*MIXPAGE_RedrawGraphsHook)(void) = nullptr;

namespace {

constexpr int FIRST_VIRT = NUM_OUT_CHANNELS;
/* The helicopter's cyclic inputs are virtual channels 1-3. */
constexpr std::array<const char *, 3> CYCLIC_NAMES = {"AIL", "ELE", "COL"};
constexpr int SOURCE_NAME_LEN = 16;

// Reads the stored model; an editor with an unsaved flag passes its own to MIXPAGE_ChannelLabel
// instead.
bool is_reversed(int ch)
{
    return ch < Model.num_channels && ch < NUM_OUT_CHANNELS && (Model.limits[ch].flags & CH_REVERSE);
}

const ChannelOrder *channel_order(void)
{
    return PROTOCOL_ChannelOrder(Model.protocol);
}

bool previewed_template(enum TemplateType t)
{
    return t == MIXERTEMPLATE_SIMPLE || t == MIXERTEMPLATE_EXPO_DR || t == MIXERTEMPLATE_COMPLEX;
}

} // namespace

// Being in the cyclic range is not enough: some output channel in use must also have a cyclic
// template, otherwise the ordinary label applies.
int MIXPAGE_IsCyclicInput(int ch)
{
    if (Model.type != MODELTYPE_HELI || ch < FIRST_VIRT || ch >= FIRST_VIRT + static_cast<int>(CYCLIC_NAMES.size()))
        return 0;
    for (int i = 0; i < Model.num_channels && i < NUM_OUT_CHANNELS; i++) {
        const u8 t = Model.templates[i];
        if (t >= MIXERTEMPLATE_CYC1 && t <= MIXERTEMPLATE_CYC3)
            return 1;
    }
    return 0;
}

const char *MIXPAGE_ChanNameProtoCB(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int ch = PAGE_FromData(data);
    return MIXPAGE_ChannelLabel(ch, is_reversed(ch));
}

// Tries the cyclic name first, then the protocol's order, then the plain source name. The cyclic
// form carries no reverse mark. With ch = 2, reversed and mapped to the throttle, the second form
// gives "!3-THR".
const char *MIXPAGE_ChannelLabel(int ch, int reversed)
{
    if (MIXPAGE_IsCyclicInput(ch)) {
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s-%s", _tr("CYC"), _tr(CYCLIC_NAMES[ch - FIRST_VIRT]));
        return tempstring;
    }
    const char *rev = reversed && ch < Model.num_channels && ch < NUM_OUT_CHANNELS ? "!" : "";
    char name[SOURCE_NAME_LEN];
    const ChannelOrder *order = channel_order();
    // The order table has PROTO_MAP_LEN entries; channels beyond it fall through to their source
    // name.
    if (order && ch >= 0 && ch < PROTO_MAP_LEN) {
        INPUT_SourceNameAbbrevSwitch(name, sizeof name, (*order)[ch]);
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d-%s", rev, ch + 1, name);
        return tempstring;
    }
    INPUT_SourceName(name, sizeof name, static_cast<u8>(FIRST_CHANNEL_SOURCE + ch));
    tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s%s", rev, name);
    return tempstring;
}

const char *MIXPAGE_ChannelNameCB(guiObject_t *obj, const void *data)
{
    (void)obj;
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, static_cast<u8>(FIRST_CHANNEL_SOURCE + PAGE_FromData(data)));
}

void PAGE_MixerEvent(void)
{
    struct mixer_page &mp = pagemem.u.mixer_page;
    if (mp.are_limits_changed) {
        // Cleared as the limit is stored, so one change is stored once and not again at every
        // call.
        mp.are_limits_changed = 0;
        MIXER_SetLimit(mp.channel, &mp.limit);
    }
    /* an editor's previews follow the sticks; the curve editor draws its own */
    if (mp.cur_mixer && !mp.edit.parent && previewed_template(mp.cur_template) &&
        MIXER_GetCachedInputs(mp.raw, 100) && MIXPAGE_RedrawGraphsHook)
        MIXPAGE_RedrawGraphsHook();
}
