/* What the standard-mode pages share: fetching a channel's mixers, the
   curve preview, the flight-mode names, the channel labels and the titles. */
#include "pages/common/_std_mixer.h"

#include <array>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer_standard.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_pages.h"
#include "pages/common/page_data.h"
#include "protocol/protocol.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// Indexed by PITTHROMODE_NORMAL to PITTHROMODE_IDLE2, so the order must match that enum. The texts
// stay untranslated here and go through _tr at each lookup.
constexpr std::array<const char *, 3> MODE_NAMES = {"Normal", "Idle Up 1", "Idle Up 2"};
constexpr int ORDERED_CHANNELS = 5;  /* channels named by the protocol's order */
// A 0-based index like the data of the label callback: 5 is the sixth channel, shown as "6-PIT".
constexpr int PITCH_LABEL_CHANNEL = 5;
constexpr int SOURCE_NAME_LEN = 16;

} // namespace

int STDMIX_GetMixers(struct Mixer **mixers, u8 dest_channel, int count)
{
    struct Mixer *all = MIXER_GetAllMixers();
    int found = 0;
    for (int i = 0; i < NUM_MIXERS && found < count; i++) {
        // A slot whose source bits are zero is unused and is skipped even if its dest matches.
        if ((all[i].src & SOURCE_MASK) && all[i].dest == dest_channel)
            mixers[found++] = &all[i];
    }
    for (int i = found; i < count; i++)
        mixers[i] = nullptr;
    return found;
}

s16 STDMIX_EvalMixerCb(s16 x, struct Mixer *mix, s16 max, s16 min)
{
    if (mix->src & SOURCE_INVERTED)
        x = static_cast<s16>(-x);
    s32 y = CURVE_Evaluate(x, &mix->curve);
    // The product comes before the division to keep the fraction's precision: a curve value of
    // 5000 with scalar 50 and offset 10 gives 2500 + 1000 = 3500.
    y = y * mix->scalar / 100 + static_cast<s32>(mix->offset) * 100;
    // Clamped while still 32 bits wide; narrowing to s16 first could wrap a large sum to the wrong
    // sign.
    if (y > max)
        y = max;
    else if (y < min)
        y = min;
    return static_cast<s16>(y);
}

const char *STDMIX_ModeName(int mode)
{
    if (mode >= 0 && mode < static_cast<int>(MODE_NAMES.size()))
        return _tr(MODE_NAMES[mode]);
    return _tr("Thr hold");
}

const char *STDMIX_channelname_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int ch = PAGE_FromData(data);
    if (ch >= 0 && ch < ORDERED_CHANNELS) {
        char name[SOURCE_NAME_LEN];
        INPUT_SourceNameAbbrevSwitch(name, sizeof name, STDMIXER_ChannelOrder()[ch]);
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%d-%s", ch + 1, name);
    } else if (ch == PITCH_LABEL_CHANNEL) {
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%d-%s", ch + 1, _tr("PIT"));
    } else {
        /* channel 7 carries the second auxiliary function (AUX2), channel 8 the third */
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%d-%s%d", ch + 1, _tr("AUX"), ch - 4);
    }
    // The text lives in the shared tempstring, so it holds only until the next use of that buffer.
    return tempstring;
}

const char *STDMIX_TitleString(guiObject_t *obj, const void *data)
{
    (void)obj;
    // Unsigned, so the shift below brings in zeros: 0x20003 splits into page 3 and switch 2.
    const unsigned code = static_cast<unsigned>(PAGE_FromData(data));
    const int page = static_cast<int>(code & 0xffff);
    const unsigned sw = static_cast<unsigned>(code >> 16);
    char name[SOURCE_NAME_LEN];
    // The bound keeps the table index valid; a larger number leaves the part after the dash empty.
    if (sw < SWITCHFUNC_LAST)
        INPUT_SourceNameAbbrevSwitch(name, sizeof name, mapped_std_channels.switches[sw]);
    else
        name[0] = '\0';
    tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s - %s", PAGE_GetName(page), name);
    return tempstring;
}

u8 STDMIX_PageKeys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    // Tested before the button, so letting go of EXIT does not change the page a second time.
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        PAGE_ChangeByID(PAGEID_MENU, -1);
        return 1;
    }
    return 0;
}
