/* The page framework of this screen: the page table, page changes and how
   a page opens, the framework's keys with the quick pages, and headers. */
#include "pages/128x64x1/pages.h"

#include <array>
#include <cstring>

#include "buttons.h"
#include "config/language.h"
#include "config/model.h"
#include "mixer_standard.h"
#include "pages/common/_dialogs.h"
#include "protocol/protocol.h"
#include "target/zud_orov10/capabilities.h"

char tempstring[TEMPSTRING_SIZE];
LabelDesc labelDesc;

namespace {

/* One row per page number, from the page table; every page has an init,
   event and exit may be none. */
constexpr std::array<page, PAGEID_LAST> page_table = {{
#define NONE nullptr
#define PAGE(id, name, init_fn, event_fn, exit_fn, menu) {init_fn, event_fn, exit_fn, PAGE_NAMES[PAGEID_##id]},
#include "pages/common/page_table.h"
#undef PAGE
#undef NONE
}};

/* The six navigation keys the framework sees before the GUI does. */
constexpr u32 PAGE_KEYS = BUTTON_MASK(BUT_LEFT) | BUTTON_MASK(BUT_RIGHT) | BUTTON_MASK(BUT_DOWN) |
                          BUTTON_MASK(BUT_UP) | BUTTON_MASK(BUT_ENTER) | BUTTON_MASK(BUT_EXIT);
constexpr u8 PAGE_KEY_EVENTS = BUTTON_PRIORITY | BUTTON_LONGPRESS | BUTTON_RELEASE | BUTTON_PRESS;
static_assert(PAGE_KEYS == 0x3f000 && PAGE_KEY_EVENTS == 0x87, "the framework's key registration");

/* Quick-page slots holding 0 (the main page) or 1 (the menu) are empty. */
constexpr u8 FIRST_QUICK_PAGE = PAGEID_REVERSE;

const page *pages = page_table.data();
u8 cur_page;
u8 page_open;  /* 0 until the first page is opened: no exit to call */
u8 modal;
u8 quick_page_enabled;
PageActionCB ActionCB;
buttonAction_t button_action;
guiLabel headerLabel;

u8 action_cb(u32 buttons, u8 flags, void *data)
{
    /* a dialog or keyboard takes the keys through its own handlers */
    if (GUI_IsModal())
        return 0;
    if (quick_page_enabled && PAGE_QuickPage(buttons, flags, data))
        return 1;
    return ActionCB ? ActionCB(buttons, flags, data) : 0;
}

/* A slot that names a page which may be a quick page. */
u8 quick_slot_used(int slot)
{
    const u8 id = Model.pagecfg2.quickpage[slot];
    return id >= FIRST_QUICK_PAGE && id < PAGEID_LAST;
}

} // namespace

void PAGE_InitFramework(void)
{
    cur_page = PAGEID_MAIN;
    page_open = 0;
    modal = 0;
    quick_page_enabled = 0;
    ActionCB = nullptr;
    PAGE_RemoveAllObjects();
    PAGE_HandleButtons(1);
    labelDesc.font = Display.font[STYLE_DEFAULT].font;
    labelDesc.font_color = 0xffff;
    labelDesc.fill_color = 0xffff;
    labelDesc.outline_color = 0xffff;
    labelDesc.style = LABEL_LEFT;
}

LabelDesc PAGE_TextStyle(LabelType type)
{
    return PAGE_ThemeStyle(STYLE_DEFAULT, type);
}

LabelDesc PAGE_ThemeStyle(TextStyle style, LabelType type)
{
    LabelDesc desc = Display.font[style];
    desc.style = type;
    return desc;
}

void PAGE_Init(void)
{
    PAGE_InitFramework();
    PAGE_ChangeByID(PAGEID_SPLASH, 0);
}

void PAGE_HandleButtons(u8 enable)
{
    if (enable)
        BUTTON_RegisterCallback(&button_action, PAGE_KEYS, PAGE_KEY_EVENTS, action_cb, nullptr);
    else
        BUTTON_UnregisterCallback(&button_action);
}

const struct page *PAGE_SetTable(const struct page *table)
{
    const page *old = pages;
    pages = table ? table : page_table.data();
    return old;
}

void PAGE_ChangeByID(enum PageID id, s8 menuPage)
{
    /* a page change is refused while the page forbids it or a dialog or
       the keyboard is open; the caller simply stays where it is */
    if (modal || GUI_IsModal())
        return;
    if (page_open && pages[cur_page].exit)
        pages[cur_page].exit();
    cur_page = id;
    page_open = 1;
    BUTTON_InterruptLongPress();
    /* quick pages work on the main page and on the pages reached from it
       by quick-page moves, not on pages opened from the menu */
    if (id == PAGEID_MAIN)
        quick_page_enabled = 1;
    else if (id == PAGEID_MENU)
        quick_page_enabled = 0;
    PAGE_RemoveAllObjects();
    /* the old page's selection callback must never see the new page */
    GUI_SelectionNotify(nullptr);
    pages[id].init(menuPage);
}

void PAGE_Event(void)
{
    if (page_open && pages[cur_page].event)
        pages[cur_page].event();
}

void PAGE_Exit(void)
{
    if (page_open && pages[cur_page].exit)
        pages[cur_page].exit();
}

u8 PAGE_SetModal(u8 _modal)
{
    const u8 old = modal;
    modal = _modal;
    return old;
}

u8 PAGE_GetModal(void)
{
    return modal;
}

void PAGE_SetActionCB(PageActionCB callback)
{
    ActionCB = callback;
}

void PAGE_OpenPage(PageActionCB keys)
{
    PAGE_SetModal(0);
    PAGE_SetActionCB(keys);
    PAGE_RemoveAllObjects();
}

u8 PAGE_ExitToMenuKeys(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(buttons & BUTTON_MASK(BUT_EXIT)))
        return 0;
    if (flags & (BUTTON_PRESS | BUTTON_LONGPRESS))
        PAGE_ChangeByID(PAGEID_MENU, -1);
    return 1;
}

void PAGE_RemoveAllObjects(void)
{
    GUI_SelectionNotify(nullptr);
    if (GUI_IsEmpty())
        return;
    GUI_RemoveAllObjects();
    memset(&gui_objs, 0, sizeof gui_objs);
    BUTTON_InterruptLongPress();
}

u8 PAGE_GetCurrentPage(void)
{
    return cur_page;
}

void PAGE_ChangeQuick(int dir)
{
    int q = 0;
    for (int slot = 0; slot < NUM_QUICKPAGES; slot++) {
        if (quick_slot_used(slot) && Model.pagecfg2.quickpage[slot] == cur_page) {
            q = slot + 1;
            break;
        }
    }
    /* position 0 is the main page, 1 to 4 the slots; empty slots are passed */
    constexpr int POSITIONS = NUM_QUICKPAGES + 1;
    do {
        q = dir > 0 ? (q + 1) % POSITIONS : (q + POSITIONS - 1) % POSITIONS;
    } while (q != 0 && !quick_slot_used(q - 1));
    if (q == 0)
        PAGE_ChangeByID(PAGEID_MAIN, 0);
    else
        PAGE_ChangeByID(static_cast<PageID>(Model.pagecfg2.quickpage[q - 1]), 0);
}

u8 PAGE_QuickPage(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (!(flags & BUTTON_LONGPRESS))
        return 0;
    if (buttons & BUTTON_MASK(BUT_UP)) {
        PAGE_ChangeQuick(1);
        return 1;
    }
    if (buttons & BUTTON_MASK(BUT_DOWN)) {
        PAGE_ChangeQuick(-1);
        return 1;
    }
    return 0;
}

/* Headers */

void PAGE_ShowHeader(const char *title)
{
    PAGE_ShowHeaderWithHeight(title, Display.font[STYLE_DEFAULT].font, 128, 12);
}

void PAGE_ShowHeaderWithHeight(const char *title, u8 font, u8 width, u8 height)
{
    LabelDesc desc = {};
    desc.font = font;
    desc.font_color = 0xffff;
    desc.outline_color = 1;
    desc.style = LABEL_UNDERLINE;
    GUI_CreateLabelBox(&headerLabel, 0, 0, width, height, &desc, nullptr, nullptr, title);
}

/* This screen has no exit button and no header callbacks. */
void PAGE_ShowHeader_ExitOnly(void) {}

void PAGE_ShowHeader_SetLabel(const char *(*label_cb)(guiObject_t *obj, const void *data), void *data)
{
    (void)label_cb;
    (void)data;
}

void PAGE_RemoveHeader(void) {}

/* Queries */

int PAGE_IsValid(int page)
{
    if (page < 0 || page >= PAGEID_LAST || page == PAGEID_SPLASH)
        return 0;
    if (Model.mixer_mode == MIXER_ADVANCED)
        return page < PAGEID_REVERSE || page > PAGEID_SWITCHASSIGN;
    return page != PAGEID_MIXER;
}

int PAGE_GetStartPage(void)
{
    return 1;
}

int PAGE_TelemStateCheck(char *str, int strlen)
{
    const u8 state = static_cast<u8>(PROTOCOL_GetTelemetryState());
    if (state == 255) {
        tr_snprintf(str, strlen, "%s%s%s", _tr("Telemetry"), "\n", _tr("is not supported"));
        return 0;
    }
    if (state == 0) {
        tr_snprintf(str, strlen, "%s%s%s", _tr("Telemetry"), "\n", _tr("is turned off"));
        return 0;
    }
    return 1;
}
