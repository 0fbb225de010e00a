/* The language chooser page: one row per language; pressing one loads it
   and goes back to the page that opened the chooser. */
#include <cstdint>

#include "config/language.h"
#include "config/tx.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_lang_select.h"
#include "pages/common/page_data.h"
#include "target/zud_orov10/capabilities.h"

namespace {

auto &gui = gui_objs.u.lang;
auto &lp = pagemem.u.lang_page;

static_assert(TEMPSTRING_SIZE > LANG_NAME_LEN, "a language name fits the scratch text");

/* cb_data: the language number. */
const char *name_text(guiObject_t *, const void *data)
{
    return LANG_EntryName(PAGE_FromData(data), tempstring);
}

/* Acts at the press; the release that follows finds the page it returned to. */
void choose(guiObject_t *, s8 press_type, const void *data)
{
    if (press_type != PRESS_DOWN)
        return;
    const int idx = PAGE_FromData(data);
    CONFIG_ReadLang(static_cast<u8>(idx));
    PAGE_SetModal(0);
    lp.return_page(0);
}

int row_cb(int absrow, int relrow, int y, void *)
{
    GUI_CreateLabelBox(&gui.label[relrow], 0, static_cast<u16>(y), 0, 12, &Display.font[STYLE_DEFAULT], name_text,
                       choose, PAGE_Data(absrow));
    return 1;
}

guiObject_t *getobj_cb(int relrow, int, void *)
{
    return &gui.label[relrow].header;
}

/* Releases are taken; EXIT goes back without a change. */
u8 lang_action(u32 buttons, u8 flags, void *)
{
    if (flags & BUTTON_RELEASE)
        return 1;
    if (buttons & BUTTON_MASK(BUT_EXIT)) {
        PAGE_SetModal(0);
        lp.return_page(-1);
        return 1;
    }
    return 0;
}

} // namespace

void LANGPage_Select(void (*return_page)(int page))
{
    PAGE_RemoveAllObjects();
    PAGE_SetActionCB(lang_action);
    PAGE_SetModal(1);
    lp.return_page = return_page;
    PAGE_ShowHeader(_tr("Press ENT to change"));
    lp.total = static_cast<u8>(LANG_CountEntries());
    PAGE_CreateList(&gui.scrollable, lp.total, row_cb, getobj_cb);
    /* the current language shown and selected */
    if (Transmitter.language < lp.total)
        GUI_SetSelected(GUI_ShowScrollableRowCol(&gui.scrollable, Transmitter.language, 0));
}
