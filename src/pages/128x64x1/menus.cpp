/* The menu page: the main menu and its two sub-menus, listed from the
   page table's menu rows, each reopening at the row it was left on. */
#include <array>
#include <cstdint>

#include "config/language.h"
#include "config/model.h"
#include "mixer_standard.h"
#include "pages/128x64x1/page_list.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/page_data.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {

enum MenuItemType : u8 {
    MENUTYPE_MAINMENU = 0,
    MENUTYPE_SUBMENU = 1,
};

/* A row's start argument for the page it opens; 255 arrives as -1. */
constexpr u8 AS_BEFORE = 255;

struct menu_pages {
    PageID id;
    const char *name;  /* none: the page's own name */
    u8 menu_depth;     /* 0: in the main menu, 1: in a sub-menu */
    u8 menu_num;       /* the sub-menu it is in, or (depth 0) stands for */
    MixerMode mixer_mode;
    u8 pagepos;
};

constexpr int NUM_SUBMENUS = 2;

/* The main menu's rows for its sub-menus, its first places; a row's own
   name is shown through _tr. */
constexpr std::array<menu_pages, NUM_SUBMENUS> submenu_rows = {{
    {PAGEID_MENU, "Model menu", 0, 0, MIXER_ALL, 1},
    {PAGEID_MENU, "Transmitter menu", 0, 1, MIXER_ALL, 17},
}};

/* Where a page is listed, as its row of the page table says: its menu row
   without the page, and its place among the rows of its menu. */
struct menu_place {
    u8 listed;
    u8 menu_depth;
    u8 menu_num;
    u8 place;
    MixerMode mixer_mode;
    u8 pagepos;
};

/* by page number */
constexpr std::array<menu_place, PAGEID_LAST> page_places = {{
#define NO_MENU menu_place{}
#define IN_MENU(depth, num, place, mode, start) menu_place{1, depth, num, place, mode, start}
#define PAGE(id, name, init_fn, event_fn, exit_fn, menu) menu,
#include "pages/common/page_table.h"
#undef PAGE
#undef IN_MENU
#undef NO_MENU
}};

/* The menu a page is listed in: 0 the main menu, 1 + n sub-menu n. */
constexpr int menu_of(const menu_place &p)
{
    return p.menu_depth == MENUTYPE_MAINMENU ? 0 : 1 + p.menu_num;
}

/* The rows at a place of a menu (the main menu's first places are its
   sub-menus). */
constexpr int rows_at(int menu, int place)
{
    int count = menu == 0 && place < NUM_SUBMENUS;
    for (const menu_place &p : page_places)
        count += p.listed && menu_of(p) == menu && p.place == place;
    return count;
}

constexpr int menu_rows(int menu)
{
    int count = menu == 0 ? NUM_SUBMENUS : 0;
    for (const menu_place &p : page_places)
        count += p.listed && menu_of(p) == menu;
    return count;
}

/* Every listed page is in one of the three menus, and each menu's places
   are 0, 1, 2, ... taken once each. */
constexpr bool places_fit(void)
{
    for (const menu_place &p : page_places)
        if (p.listed && (p.menu_depth > MENUTYPE_SUBMENU || menu_of(p) > NUM_SUBMENUS))
            return false;
    for (int menu = 0; menu <= NUM_SUBMENUS; menu++)
        for (int place = 0; place < menu_rows(menu); place++)
            if (rows_at(menu, place) != 1)
                return false;
    return true;
}
static_assert(places_fit(), "every listed page has a place of its own in its menu");

constexpr int all_rows(void)
{
    int count = 0;
    for (int menu = 0; menu <= NUM_SUBMENUS; menu++)
        count += menu_rows(menu);
    return count;
}

constexpr int NUM_MENU_ROWS = all_rows();

/* The menu table: the main menu's rows, the model menu's, the transmitter
   menu's, each menu's in the order of their places. */
constexpr std::array<menu_pages, NUM_MENU_ROWS> make_menus(void)
{
    std::array<menu_pages, NUM_MENU_ROWS> rows{};
    size_t n = 0;
    for (int menu = 0; menu <= NUM_SUBMENUS; menu++) {
        for (int place = 0; place < menu_rows(menu); place++) {
            if (menu == 0 && place < NUM_SUBMENUS)
                rows[n++] = submenu_rows[place];
            for (size_t id = 0; id < page_places.size(); id++) {
                const menu_place &p = page_places[id];
                if (p.listed && menu_of(p) == menu && p.place == place)
                    rows[n++] = {static_cast<PageID>(id), nullptr, p.menu_depth, p.menu_num, p.mixer_mode, p.pagepos};
            }
        }
    }
    return rows;
}

constexpr std::array<menu_pages, NUM_MENU_ROWS> menus = make_menus();

constexpr int ROWS_SHOWN = LIST_SHOWN_ROWS;
/* low 4 bits: the menu type shown; high 4 bits: the sub-menu */
u8 menu_type_flag;
/* position codes of the main menu and of sub-menus 0 and 1 */
u16 current_selected[1 + NUM_SUBMENUS];

auto &mo = gui_objs.u.menu;
auto &mp = pagemem.u.menu_page;
static_assert(sizeof mo.name / sizeof mo.name[0] == ROWS_SHOWN, "a name label for each shown row");

bool in_mode(const menu_pages &row)
{
    return row.mixer_mode == MIXER_ALL || row.mixer_mode == Model.mixer_mode;
}

/* The row belongs to the menu of this type (and sub-menu). */
bool row_shown(const menu_pages &row, u8 type, u8 submenu)
{
    if (row.menu_depth != type || !in_mode(row))
        return false;
    return type != MENUTYPE_SUBMENU || row.menu_num == submenu;
}

u8 shown_type(void)
{
    return menu_type_flag & 0x0f;
}

u8 shown_submenu(void)
{
    return menu_type_flag >> 4;
}

/* The table row shown as menu row r, or none. */
const menu_pages *nth_row(int r)
{
    for (const menu_pages &row : menus)
        if (row_shown(row, shown_type(), shown_submenu()) && r-- == 0)
            return &row;
    return nullptr;
}

int count_rows(void)
{
    int count = 0;
    while (nth_row(count))
        count++;
    return count;
}

const char *idx_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    tfp_snprintf(tempstring, sizeof tempstring, "%d.", PAGE_FromData(data));
    return tempstring;
}

const char *name_cb(guiObject_t *obj, const void *data)
{
    (void)obj;
    const menu_pages *row = static_cast<const menu_pages *>(data);
    return row->name ? _tr(row->name) : PAGE_GetName(row->id);
}

void press_cb(guiObject_t *obj, s8 press_type, const void *data)
{
    (void)obj;
    if (press_type != PRESS_RELEASE)
        return;
    const menu_pages *row = static_cast<const menu_pages *>(data);
    menu_type_flag = static_cast<u8>((row->menu_num << 4) | row->menu_depth);
    PAGE_ChangeByID(row->id, static_cast<s8>(row->pagepos));
}

int row_cb(int absrow, int relrow, int y, void *data)
{
    (void)data;
    const menu_pages *row = nth_row(absrow);
    if (!row)
        return 0;
    GUI_CreateLabelBox(&mo.idx[relrow], 0, y, 16, 12, &Display.font[STYLE_TINY], idx_cb, nullptr,
                       PAGE_Data(absrow + 1));
    GUI_CreateLabelBox(&mo.name[relrow], 17, y, 0, 12, &labelDesc, name_cb, press_cb, row);
    return 1;
}

guiObject_t *getobj_cb(int relrow, int col, void *data)
{
    (void)col;
    (void)data;
    return &mo.name[relrow].header;
}

u8 action_cb(u32 buttons, u8 flags, void *data)
{
    (void)data;
    if (flags & BUTTON_RELEASE)
        return 1;
    if (!(buttons & BUTTON_MASK(BUT_EXIT)))
        return 0;
    if (shown_type() == MENUTYPE_SUBMENU)
        PAGE_ChangeByID(PAGEID_MENU, static_cast<s8>(menu_type_flag & 0xf0));
    else
        PAGE_ChangeByID(PAGEID_MAIN, 0);
    return 1;
}

} // namespace

void PAGE_MenuInit(int page)
{
    PAGE_OpenPage(action_cb);
    if (page != -1)
        menu_type_flag = static_cast<u8>(page);
    /* anything but a known sub-menu shows the main menu */
    if (shown_type() != MENUTYPE_SUBMENU || shown_submenu() >= NUM_SUBMENUS)
        menu_type_flag &= 0xf0;
    if (shown_type() == MENUTYPE_MAINMENU) {
        PAGE_ShowHeader(_tr("Main menu"));
        mp.current_selected = &current_selected[0];
    } else {
        PAGE_ShowHeader(_tr(submenu_rows[shown_submenu()].name));
        mp.current_selected = &current_selected[shown_submenu() + 1];
    }
    labelDesc.style = LABEL_LEFTCENTER;
    PAGE_CreateList(&mo.scrollable, static_cast<u8>(count_rows()), row_cb, getobj_cb);
    /* a code left in a longer list is brought back into this one */
    PAGE_ShowListRow(&mo.scrollable, *mp.current_selected);
}

void PAGE_MenuExit(void)
{
    PAGE_RememberListRow(&mo.scrollable, *mp.current_selected);
}

void PAGE_MenuResetPositions(void)
{
    menu_type_flag = 0;
    for (u16 &pos : current_selected)
        pos = 0;
}
