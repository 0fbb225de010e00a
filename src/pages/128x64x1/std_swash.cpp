/* The swash page of the standard mode: the swash type and the elevator,
   aileron and collective mixes, signed by the model's inversion bits. */
#include <array>
#include <cstdlib>

#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

constexpr int MAX_MIX = 100;
constexpr int NUM_MIXES = 3;

/* One row: its label, its entry of Model.swashmix and its bit of Model.swash_invert. */
struct MixRow {
    const char *name;
    u8 mix;
    u8 invert;
    u16 y;
};
constexpr std::array<MixRow, NUM_MIXES> MIX_ROWS = {{
    {"ELE Mix", 1, 0x01, 13},
    {"AIL Mix", 0, 0x02, 26},
    {"PIT Mix", 2, 0x04, 39},
}};

auto &widgets() { return gui_objs.u.stdswash; }

bool has_swash(void) { return Model.swash_type != SWASH_TYPE_NONE; }

const char *type_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    (void)data;
    u8 changed = 0;
    Model.swash_type = static_cast<SwashType>(
        GUI_TextSelectHelper(Model.swash_type, SWASH_TYPE_NONE, SWASH_TYPE_LAST - 1, static_cast<s8>(dir), 1, 1, &changed));
    if (changed) {
        for (guiTextSelect &s : widgets().mix) {
            GUI_TextSelectEnable(&s, has_swash() ? 1 : 0);
            GUI_Redraw(&s);
        }
    }
    const char *servo = _tr("Servo");
    switch (Model.swash_type) {
    case SWASH_TYPE_120: tr_snprintf(tempstring, TEMPSTRING_SIZE, "3%s 120", servo); break;
    case SWASH_TYPE_120X: tr_snprintf(tempstring, TEMPSTRING_SIZE, "3%s 120x", servo); break;
    case SWASH_TYPE_140: tr_snprintf(tempstring, TEMPSTRING_SIZE, "3%s 140", servo); break;
    case SWASH_TYPE_90: tr_snprintf(tempstring, TEMPSTRING_SIZE, "3%s 90", servo); break;
    default: tr_snprintf(tempstring, TEMPSTRING_SIZE, "1%s", servo); break;
    }
    return tempstring;
}

/* A mix is shown negative while its inversion bit is set. A mix of 0 is
   never offered: the model file takes 0 for "not given", so the steps pass
   from 1 straight to -1. */
const char *mix_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    if (!has_swash())
        return _tr("None");
    const MixRow &row = MIX_ROWS[PAGE_FromData(data)];
    const int shown = (Model.swash_invert & row.invert) ? -Model.swashmix[row.mix] : Model.swashmix[row.mix];
    u8 changed = 0;
    int v = GUI_TextSelectHelper(shown, -MAX_MIX, MAX_MIX, static_cast<s8>(dir), 1, 5, &changed);
    if (changed) {
        if (v == 0)
            v = dir > 0 ? 1 : -1;
        Model.swashmix[row.mix] = static_cast<u8>(abs(v));
        if (v < 0)
            Model.swash_invert |= row.invert;
        else
            Model.swash_invert &= static_cast<u8>(~row.invert);
    } else {
        v = shown;
    }
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", v);
    return tempstring;
}

const char *row_label(guiObject_t *obj, const void *data)
{
    (void)obj;
    return _tr(MIX_ROWS[PAGE_FromData(data)].name);
}

} // namespace

void PAGE_SwashInit(int page)
{
    (void)page;
    PAGE_OpenPage(STDMIX_PageKeys);
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    PAGE_ShowHeader(_tr("SwashType"));
    GUI_CreateTextSelectPlate(&w.type, 60, 0, 68, 12, &center, nullptr, type_cb, nullptr);
    for (int i = 0; i < NUM_MIXES; i++) {
        const u16 y = MIX_ROWS[i].y;
        GUI_CreateLabelBox(&w.label[i], 0, y, 0, 12, &left, row_label, nullptr, PAGE_Data(i));
        GUI_CreateTextSelectPlate(&w.mix[i], 63, y, 60, 12, &center, nullptr, mix_cb, PAGE_Data(i));
        GUI_TextSelectEnable(&w.mix[i], has_swash() ? 1 : 0);
    }
    GUI_SetSelected(&w.type.header);
}
