/* The gyro sense page of the standard mode: the channel the gyro gain goes
   out on and one gain per position of the gyro switch, edited in the model. */
#include <algorithm>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "mixer_standard.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

constexpr int MAX_GAINS = 3;  /* a gyro switch has at most three positions */
constexpr int MAX_GAIN = 100;
constexpr u16 ROW_Y[MAX_GAINS] = {26, 39, 52};

/* Kept while the program runs: the channel the gyro mixers are on and the
   gain of each position in percent (the mixer scale is 2 * gain - 100). */
GyroOutputChannel gyro_output;
u8 output[MAX_GAINS];

auto &mp() { return pagemem.u.mixer_page; }
auto &widgets() { return gui_objs.u.stdgyro; }

u8 channel_of(GyroOutputChannel out)
{
    return out == GYROOUTPUT_AUX2 ? mapped_std_channels.aux2 : mapped_std_channels.gear;
}

int positions(void) { return INPUT_NumSwitchPos(mapped_std_channels.switches[SWITCHFUNC_GYROSENSE]); }

/* The gyro mixers are the second choice's when it has any, else the first's. */
void fetch_mixers(void)
{
    struct mixer_page &p = mp();
    gyro_output = GYROOUTPUT_AUX2;
    p.num_mixers = static_cast<u8>(STDMIX_GetMixers(p.mixer_ptr, channel_of(gyro_output), MAX_GAINS + 1));
    if (p.num_mixers == 0) {
        gyro_output = GYROOUTPUT_GEAR;
        p.num_mixers = static_cast<u8>(STDMIX_GetMixers(p.mixer_ptr, channel_of(gyro_output), MAX_GAINS + 1));
    }
}

/* Moves the gyro mixers to the other channel. The templates change first,
   so that storing the mixers drops them from the old channel (None keeps
   no mixers); without room for them nothing changes. */
void move_mixers(GyroOutputChannel to)
{
    struct mixer_page &p = mp();
    const u8 old_ch = channel_of(gyro_output);
    const u8 new_ch = channel_of(to);
    struct Mixer moved[MAX_GAINS + 1];
    const int n = p.num_mixers;
    for (int i = 0; i < n; i++) {
        moved[i] = *p.mixer_ptr[i];
        moved[i].dest = new_ch;
    }
    const enum TemplateType old_tmpl = MIXER_GetTemplate(old_ch);
    const enum TemplateType new_tmpl = MIXER_GetTemplate(new_ch);
    MIXER_SetTemplate(new_ch, MIXERTEMPLATE_EXPO_DR);
    MIXER_SetTemplate(old_ch, MIXERTEMPLATE_NONE);
    if (!MIXER_SetMixers(moved, n)) {
        MIXER_SetTemplate(new_ch, new_tmpl);
        MIXER_SetTemplate(old_ch, old_tmpl);
        return;
    }
    gyro_output = to;
    /* the list was re-sorted: the pointers are fetched again */
    p.num_mixers = static_cast<u8>(STDMIX_GetMixers(p.mixer_ptr, new_ch, MAX_GAINS + 1));
}

const char *channel_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    const int to = GUI_TextSelectHelper(gyro_output, GYROOUTPUT_GEAR, GYROOUTPUT_AUX2, static_cast<s8>(dir), 2, 2,
                                        &changed);
    if (changed)
        move_mixers(static_cast<GyroOutputChannel>(to));
    if (gyro_output == GYROOUTPUT_AUX2)
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s/%s7", _tr("AUX2"), _tr("Ch"));
    else
        tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s/%s5", _tr("GEAR"), _tr("Ch"));
    return tempstring;
}

const char *gain_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    const int pos = PAGE_FromData(data);
    u8 changed = 0;
    output[pos] = static_cast<u8>(GUI_TextSelectHelper(output[pos], 0, MAX_GAIN, static_cast<s8>(dir), 1, 2, &changed));
    if (changed)
        mp().mixer_ptr[pos]->scalar = static_cast<s8>(2 * output[pos] - 100);
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d%%", output[pos]);
    return tempstring;
}

const char *value_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    tr_snprintf(tempstring, TEMPSTRING_SIZE, "%s %d", _tr("Value"), PAGE_FromData(data));
    return tempstring;
}

} // namespace

void PAGE_GyroSenseInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    struct mixer_page &p = mp();
    memset(&p, 0, sizeof p);
    fetch_mixers();
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const int n = positions();
    if (n == 0 || n > MAX_GAINS || p.num_mixers != n) {
        GUI_CreateLabelBox(&w.msg, 0, 10, 0, 12, &left, nullptr, nullptr, _tr("Invalid model ini!"));
        return;
    }
    for (int i = 0; i < n; i++)
        output[i] = static_cast<u8>(std::clamp((p.mixer_ptr[i]->scalar + 100) / 2, 0, MAX_GAIN));
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    PAGE_ShowHeader(_tr("Gyro sense"));
    GUI_CreateLabelBox(&w.chanlbl, 0, 13, 0, 12, &left, nullptr, nullptr, _tr("Channel"));
    GUI_CreateTextSelectPlate(&w.chan, 63, 13, 65, 12, &center, nullptr, channel_cb, nullptr);
    for (int i = 0; i < n; i++) {
        GUI_CreateLabelBox(&w.label[i], 0, ROW_Y[i], 0, 12, &left, value_label, nullptr, PAGE_Data(i));
        GUI_CreateTextSelectPlate(&w.value[i], 63, ROW_Y[i], 40, 12, &center, nullptr, gain_cb, PAGE_Data(i));
    }
    GUI_SetSelected(&w.chan.header);
}
