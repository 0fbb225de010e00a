/* The mixer list page: output and virtual channels two at a time with
   their names, templates and first sources, its own scrolling, renaming. */
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "inputs.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_mixer_page.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr int ENTRIES = 2;
constexpr int OBJS = 2 * ENTRIES;  /* name, then template, per entry */
constexpr u16 ENTRY_Y[ENTRIES] = {13, 39};
constexpr int RENAME_LEN = VIRT_NAME_LEN - 1;

/* Kept across visits: the list position and the focused object. */
u8 top_channel;
u8 selected_idx;
/* The list's widgets are on the screen (not an editor or the keyboard). */
u8 list_shown;

/* The rename keyboard's text, always terminated, and its result. */
char rename_text[VIRT_NAME_LEN];
int rename_done;

auto &widgets() { return gui_objs.u.mixerlist; }
auto &state() { return pagemem.u.mixer_page; }

int num_out(void)
{
    return Model.num_channels < NUM_OUT_CHANNELS ? Model.num_channels : NUM_OUT_CHANNELS;
}

int num_positions(void) { return num_out() + NUM_VIRT_CHANNELS; }

/* Output channels first, then the ten virtual channels. */
int channel_of(int pos)
{
    return pos < num_out() ? pos : pos + NUM_OUT_CHANNELS - num_out();
}

guiObject_t *obj_at(int idx)
{
    auto &w = widgets();
    return idx & 1 ? &w.tmpl[idx / 2].header : &w.name[idx / 2].label.header;
}

/* The focused object's index, or -1. */
int focused(void)
{
    for (int i = 0; i < OBJS; i++)
        if (objSELECTED == obj_at(i))
            return i;
    return -1;
}

void focus(int idx)
{
    /* a name that cannot be pressed hands the focus to its template */
    if (!(idx & 1) && !GUI_IsSelectable(obj_at(idx)))
        idx++;
    selected_idx = static_cast<u8>(idx);
    GUI_SetSelected(obj_at(idx));
    GUI_SetScrollbar(&widgets().scrollbar, static_cast<u8>(top_channel + idx / 2));
}

void save_focus(void)
{
    if (!list_shown)
        return;
    const int idx = focused();
    if (idx >= 0)
        selected_idx = static_cast<u8>(idx);
}

/* The channel's first mixer in list order, or -1. */
int first_mixer(int ch)
{
    for (int i = 0; i < NUM_MIXERS; i++)
        if ((Model.mixers[i].src & SOURCE_MASK) && Model.mixers[i].dest == ch)
            return i;
    return -1;
}

/* The k-th entry after the channel's first mixer when it is a rate of the
   same source and destination with a switch; the look stays in the list. */
const struct Mixer *rate_mixer(int ch, int k)
{
    const int first = first_mixer(ch);
    if (first < 0 || first + k >= NUM_MIXERS)
        return nullptr;
    const struct Mixer &m = Model.mixers[first + k];
    const struct Mixer &f = Model.mixers[first];
    return m.src == f.src && m.dest == f.dest && m.sw ? &m : nullptr;
}

const char *template_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    return MIXER_TemplateName(MIXER_GetTemplate(PAGE_FromData(data)));
}

const char *source_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int i = first_mixer(PAGE_FromData(data));
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, i < 0 ? 0 : Model.mixers[i].src);
}

/* data: channel * 4 + k for the k-th rate after the first mixer */
const char *rate_switch_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const int v = PAGE_FromData(data);
    const struct Mixer *m = rate_mixer(v / 4, v % 4);
    return INPUT_SourceName(tempstring, TEMPSTRING_SIZE, m ? m->sw : 0);
}

void show_list(void);

void open_limits(guiObject_t *obj, const void *data)
{
    (void)obj;
    save_focus();
    struct mixer_page &mp = state();
    mp.channel = static_cast<u8>(PAGE_FromData(data));
    MIXER_GetLimit(mp.channel, &mp.limit);
    list_shown = 0;
    MIXPAGE_EditLimits();
}

void open_editor(guiObject_t *obj, const void *data)
{
    (void)obj;
    save_focus();
    list_shown = 0;
    MIXPAGE_EditMixers(PAGE_FromData(data));
}

/* At most RENAME_LEN characters of src into dst, then zeros to VIRT_NAME_LEN. */
void copy_name(char *dst, const char *src)
{
    memset(dst, 0, VIRT_NAME_LEN);
    memcpy(dst, src, strnlen(src, RENAME_LEN));
}

void rename_finished(guiObject_t *obj, void *data)
{
    (void)data;
    GUI_RemoveObj(obj);
    if (rename_done) {
        copy_name(Model.virtname[state().channel - NUM_OUT_CHANNELS], rename_text);
    }
    PAGE_SetModal(0);
    show_list();
}

void open_rename(guiObject_t *obj, const void *data)
{
    (void)obj;
    save_focus();
    const int ch = PAGE_FromData(data);
    const int v = ch - NUM_OUT_CHANNELS;
    state().channel = static_cast<u8>(ch);
    /* a stored name may fill all 10 bytes without a terminator */
    copy_name(rename_text, Model.virtname[v]);
    if (!rename_text[0])
        tfp_snprintf(rename_text, sizeof rename_text, "%s%d", _tr("Virt"), v + 1);
    rename_done = 0;
    PAGE_SetModal(1);
    list_shown = 0;
    PAGE_RemoveAllObjects();
    GUI_CreateKeyboard(&widgets().keyboard, KEYBOARD_ALPHA, rename_text, RENAME_LEN, rename_finished, &rename_done);
}

void show_entry(int e)
{
    auto &w = widgets();
    const int ch = channel_of(top_channel + e);
    const u16 y = ENTRY_Y[e];
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    if (ch < NUM_OUT_CHANNELS)
        GUI_CreateButtonPlateText(&w.name[e].button, 0, y, 50, 12, &left, MIXPAGE_ChanNameProtoCB, 0, open_limits,
                                  PAGE_Data(ch));
    else if (MIXPAGE_IsCyclicInput(ch))
        GUI_CreateLabelBox(&w.name[e].label, 0, y, 50, 12, &left, MIXPAGE_ChanNameProtoCB, nullptr, PAGE_Data(ch));
    else
        GUI_CreateButtonPlateText(&w.name[e].button, 0, y, 50, 12, &left, MIXPAGE_ChanNameProtoCB, 0, open_rename,
                                  PAGE_Data(ch));
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateButtonPlateText(&w.tmpl[e], 52, y, 70, 12, &center, template_cb, 0, open_editor, PAGE_Data(ch));
    if (first_mixer(ch) < 0)
        return;
    const LabelDesc leftcenter = PAGE_TextStyle(LABEL_LEFTCENTER);
    const u16 y2 = static_cast<u16>(y + 13);
    GUI_CreateLabelBox(&w.src[e], 0, y2, 50, 12, &leftcenter, source_cb, nullptr, PAGE_Data(ch));
    if (MIXER_GetTemplate(ch) != MIXERTEMPLATE_EXPO_DR)
        return;
    /* the second reaches to the scroll bar, so a name like "ELE DR1" is whole */
    constexpr u16 SW_X[2] = {52, 89}, SW_W[2] = {35, 35};
    for (int k = 1; k <= 2; k++)
        if (rate_mixer(ch, k))
            GUI_CreateLabelBox(&w.sw[e][k - 1], SW_X[k - 1], y2, SW_W[k - 1], 12, &leftcenter, rate_switch_cb,
                               nullptr, PAGE_Data(ch * 4 + k));
}

void show_list(void)
{
    PAGE_RemoveAllObjects();
    list_shown = 1;
    state().top_channel = top_channel;
    PAGE_ShowHeader(_tr("Mixer"));
    for (int e = 0; e < ENTRIES; e++)
        show_entry(e);
    GUI_CreateScrollbar(&widgets().scrollbar, 124, 12, 52, static_cast<u8>(num_positions()), nullptr, nullptr,
                        nullptr);
    focus(selected_idx);
}

/* Shows the list from position top with object idx focused. */
void show_at(int top, int idx)
{
    top_channel = static_cast<u8>(top);
    selected_idx = static_cast<u8>(idx);
    show_list();
}

void move_up(int idx)
{
    for (int i = idx - 1; i >= 0; i--) {
        if (GUI_IsSelectable(obj_at(i))) {
            focus(i);
            return;
        }
    }
    if (top_channel > 0)
        show_at(top_channel - 1, 1);
}

void move_down(int idx)
{
    for (int i = idx + 1; i < OBJS; i++) {
        if (GUI_IsSelectable(obj_at(i))) {
            focus(i);
            return;
        }
    }
    if (top_channel < state().max_scroll)
        show_at(top_channel + 1, OBJS - 2);
}

void page_down(int idx)
{
    const int max = state().max_scroll;
    const int top = top_channel + idx / 2 + ENTRIES;
    if (top > max)
        show_at(max, OBJS - 1);
    else
        show_at(top, 0);
}

void page_up(void)
{
    const int top = top_channel - ENTRIES;
    if (top < 0)
        show_at(0, 0);
    else
        show_at(top, OBJS - 1);
}

u8 list_keys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    /* the releases of the keys taken here */
    if (!(flags & (BUTTON_PRESS | BUTTON_LONGPRESS)))
        return 1;
    if (buttons & BUTTON_MASK(BUT_ENTER))
        return 0;
    int idx = focused();
    if (idx < 0)
        idx = selected_idx;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        save_focus();
        PAGE_ChangeByID(PAGEID_MENU, -1);
    } else if (buttons & BUTTON_MASK(BUT_UP)) {
        move_up(idx);
    } else if (buttons & BUTTON_MASK(BUT_DOWN)) {
        move_down(idx);
    } else if (buttons & BUTTON_MASK(BUT_RIGHT)) {
        page_down(idx);
    } else if (buttons & BUTTON_MASK(BUT_LEFT)) {
        page_up();
    } else {
        return 0;
    }
    return 1;
}

} // namespace

void PAGE_MixerInit(int page)
{
    (void)page;
    PAGE_SetModal(0);
    memset(&state(), 0, sizeof state());
    state().entries_per_page = ENTRIES;
    state().max_scroll = static_cast<u8>(num_positions() - ENTRIES);
    /* the channel count may have shrunk since the last visit */
    if (top_channel > state().max_scroll)
        top_channel = state().max_scroll;
    if (selected_idx >= OBJS)
        selected_idx = 0;
    PAGE_SetActionCB(list_keys);
    show_list();
}

void PAGE_MixerExit(void)
{
    struct mixer_page &mp = state();
    if (mp.are_limits_changed) {
        mp.are_limits_changed = 0;
        MIXER_SetLimit(mp.channel, &mp.limit);
    }
    save_focus();
    list_shown = 0;
}

void PAGE_MixerResetPosition(void)
{
    top_channel = 0;
    selected_idx = 0;
}

void MIXPAGE_ReturnToList(void)
{
    struct mixer_page &mp = state();
    if (mp.are_limits_changed)
        MIXER_SetLimit(mp.channel, &mp.limit);
    PAGE_MixerInit(-1);
}
