/* The standard mode's one-row-per-channel pages: reverse, subtrim and
   fail-safe of every output channel, edited in the model's limits. */
#include <array>
#include <cstdlib>

#include "config/language.h"
#include "config/model.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_std_mixer.h"
#include "pages/common/page_data.h"
#include "target/common/emu/printf.h"

namespace {

constexpr int SUBTRIM_LIMIT = 500;  /* tenths of a percent */
constexpr int FAILSAFE_LIMIT = 125;

auto &widgets() { return gui_objs.u.stdchannels; }

struct Limit &limit_of(void *data) { return Model.limits[PAGE_FromData(data)]; }

/* Right sets the flag, left clears it. */
const char *reverse_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Limit &l = limit_of(data);
    if (dir > 0)
        l.flags |= CH_REVERSE;
    else if (dir < 0)
        l.flags &= ~CH_REVERSE;
    return (l.flags & CH_REVERSE) ? _tr("Reversed") : _tr("Normal");
}

/* Tenths of a percent, shown with the sign: -5 is "-0.5". */
const char *subtrim_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Limit &l = limit_of(data);
    l.subtrim = static_cast<s16>(
        GUI_TextSelectHelper(l.subtrim, -SUBTRIM_LIMIT, SUBTRIM_LIMIT, static_cast<s8>(dir), 1, 5, nullptr));
    const int a = abs(l.subtrim);
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%s%d.%d", l.subtrim < 0 ? "-" : "", a / 10, a % 10);
    return tempstring;
}

/* The value moves only while the fail-safe is enabled. */
const char *failsafe_cb(guiObject_t *obj, int dir, void *data)
{
    (void)obj;
    struct Limit &l = limit_of(data);
    if (!(l.flags & CH_FAILSAFE_EN))
        return _tr("Off");
    l.failsafe = static_cast<s8>(
        GUI_TextSelectHelper(l.failsafe, -FAILSAFE_LIMIT, FAILSAFE_LIMIT, static_cast<s8>(dir), 1, 5, nullptr));
    tfp_snprintf(tempstring, TEMPSTRING_SIZE, "%d", l.failsafe);
    return tempstring;
}

/* ENTER on a fail-safe selector. */
void failsafe_toggle_cb(guiObject_t *obj, void *data)
{
    limit_of(data).flags ^= CH_FAILSAFE_EN;
    GUI_Redraw(obj);
}

/* One row of this table per page: its title, the selector of each
   channel's row and what ENTER on that selector does (or nothing). */
struct PageDef {
    const char *title;
    guiValueCallback value;
    guiSelectCallback tgl;
};

enum ChannelPage { CHPAGE_REVERSE = 0, CHPAGE_SUBTRIM, CHPAGE_FAILSAFE, CHPAGE_LAST };

constexpr std::array<PageDef, CHPAGE_LAST> page_defs = {{
    {"Reverse", reverse_cb, nullptr},
    {"Subtrim", subtrim_cb, nullptr},
    {"Fail-safe", failsafe_cb, failsafe_toggle_cb},
}};

/* The list's data is the page's row of page_defs. */
int row_cb(int absrow, int relrow, int y, void *data)
{
    const PageDef &def = *static_cast<const PageDef *>(data);
    auto &w = widgets();
    const LabelDesc left = PAGE_TextStyle(LABEL_LEFT);
    const LabelDesc center = PAGE_TextStyle(LABEL_CENTER);
    GUI_CreateLabelBox(&w.label[relrow], 0, static_cast<u16>(y), 0, 12, &left, STDMIX_channelname_cb, nullptr,
                       PAGE_Data(absrow));
    GUI_CreateTextSelectPlate(&w.value[relrow], 58, static_cast<u16>(y), 59, 12, &center, def.tgl, def.value,
                              PAGE_Data(absrow));
    return 1;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &widgets().value[relrow].header;
}

void show_page(ChannelPage which)
{
    const PageDef &def = page_defs[which];
    PAGE_OpenPage(STDMIX_PageKeys);
    auto &w = widgets();
    PAGE_ShowHeader(_tr(page_defs[which].title));
    PAGE_CreateList(&w.scrollable, Model.num_channels, row_cb, getobj_cb, nullptr, const_cast<PageDef *>(&def));
    PAGE_SelectFirstRow(&w.scrollable);
}

} // namespace

void PAGE_ReverseInit(int page)
{
    (void)page;
    show_page(CHPAGE_REVERSE);
}

void PAGE_SubtrimInit(int page)
{
    (void)page;
    show_page(CHPAGE_SUBTRIM);
}

void PAGE_FailSafeInit(int page)
{
    (void)page;
    show_page(CHPAGE_FAILSAFE);
}
