/* The page framework of this screen: the page table, page changes, the
   framework's keys and quick pages, headers, and the pages' entry points. */
#ifndef VELMORA_PAGES_128X64X1_PAGES_H
#define VELMORA_PAGES_128X64X1_PAGES_H

#include "common.h"
#include "config/display.h"
#include "gui/gui.h"
#include "pages/common/_pages.h"
#include "pages/common/page_mem.h"

/* One row of the page table: init takes the page's start argument (-1:
   as before); an empty slot is none. */
struct page {
    void (*init)(int page);
    void (*event)(void);
    void (*exit)(void);
    const char *pageName;
};

/* A page's key callback: sees every event of the six navigation keys
   before the GUI's navigation; nonzero takes it. */
typedef u8 (*PageActionCB)(u32 buttons, u8 flags, void *data);

constexpr int TEMPSTRING_SIZE = 400;
/* Scratch for text callbacks: a result is valid until the next callback. */
extern char tempstring[TEMPSTRING_SIZE];
/* A default text style that pages change freely before creating labels. */
extern LabelDesc labelDesc;
/* The theme's default text with the given alignment. */
LabelDesc PAGE_TextStyle(LabelType type);
/* The theme's text style `style` with the given alignment. */
LabelDesc PAGE_ThemeStyle(TextStyle style, LabelType type);

/* Framework */
void PAGE_Init(void);
void PAGE_ChangeByID(enum PageID id, s8 menuPage);
void PAGE_Event(void);
void PAGE_Exit(void);
u8 PAGE_SetModal(u8 modal);
u8 PAGE_GetModal(void);
void PAGE_SetActionCB(PageActionCB callback);
/* How a page's init begins: not modal, its key callback (none: the GUI's
   navigation only), nothing left of the page before. */
void PAGE_OpenPage(PageActionCB keys);
/* The key callback of a page that leaves only by EXIT: EXIT (pressed or
   held) goes back to the menu and is taken with its release; every other
   key goes on to the GUI. */
u8 PAGE_ExitToMenuKeys(u32 buttons, u8 flags, void *data);
void PAGE_RemoveAllObjects(void);
u8 PAGE_GetCurrentPage(void);
/* PAGE_Init without opening a page: no page open yet (the current page
   number is 0), not modal, no objects, no key callback, quick pages off,
   the framework's key handler registered and labelDesc set. PAGE_Init
   begins with it; page tests start from it. */
void PAGE_InitFramework(void);
/* Registers (1) or withdraws (0) the framework's key handler. */
void PAGE_HandleButtons(u8 enable);
/* The page table in use is the screen's constant table; tests may put one
   of their own in its place (returns the table used before; none: the
   screen's own). */
const struct page *PAGE_SetTable(const struct page *table);
/* Quick pages: the move of a long UP (dir > 0) or DOWN, and the check
   the main page's key callback hands its events to (1: taken). */
void PAGE_ChangeQuick(int dir);
u8 PAGE_QuickPage(u32 buttons, u8 flags, void *data);

/* Headers */
void PAGE_ShowHeader(const char *title);
void PAGE_ShowHeaderWithHeight(const char *title, u8 font, u8 width, u8 height);
void PAGE_ShowHeader_ExitOnly(void);
void PAGE_ShowHeader_SetLabel(const char *(*label_cb)(guiObject_t *obj, const void *data), void *data);
void PAGE_RemoveHeader(void);

/* Queries */
int PAGE_IsValid(int page);
int PAGE_GetStartPage(void);
int PAGE_TelemStateCheck(char *str, int strlen);

/* The pages of this screen (each in its own module): the entry points of
   every row of the page table. An empty slot (NONE) declares
   no_entry_point, which nothing defines or calls. */
#define NONE no_entry_point
#define PAGE(id, name, init_fn, event_fn, exit_fn, menu) \
    void init_fn(int page);                                 \
    void event_fn(void);                                    \
    void exit_fn(void);
#include "pages/common/page_table.h"
#undef PAGE
#undef NONE

/* What else the pages offer */
/* Forgets the mixer list's remembered position and focus, as at start-up. */
void PAGE_MixerResetPosition(void);
/* Forgets the menus' remembered rows, as at start-up. */
void PAGE_MenuResetPositions(void);
/* Forgets the trim list's remembered row, as at start-up. */
void PAGE_TrimResetPosition(void);
/* Forgets which curve points of the standard mode's throttle and pitch
   curves were edited by hand, as at start-up. */
void PAGE_CurvesResetPoints(void);
/* Forgets the travel adjust page's remembered row, as at start-up. */
void PAGE_TravelAdjResetPosition(void);
/* Forgets the telemetry alarm list's remembered row, as at start-up. */
void PAGE_TelemconfigResetPosition(void);
/* The telemetry monitor's modal hook: nothing to do on this screen. */
void PAGE_TelemtestModal(void);
/* Forgets the telemetry monitor's remembered screen (the basic one again), as at start-up. */
void PAGE_TelemtestResetScreen(void);
/* Forgets the channel monitor's remembered view (the channels again), as at start-up. */
void PAGE_ChantestResetView(void);
/* Forgets the timer list's remembered row, as at start-up. */
void PAGE_TimerResetPosition(void);
/* Forgets the transmitter configuration's remembered row and the last
   volume played, as at start-up. */
void PAGE_TxConfigureReset(void);
/* The model setup page's helicopter swash, protocol options and trainer sub-pages */
void MODELPAGE_Config(void);
void MODELPROTO_Config(void);
void MODELTRAIN_Config(void);
/* Forgets the setup page's remembered row, as at start-up. */
void PAGE_ModelResetPosition(void);
/* The model chooser: 0 load, 1 copy to, 2 template, 3 icon, 4 layout;
   return_page(-1) is called when it closes. */
void MODELPage_ShowLoadSave(int loadsave, void (*return_page)(int page));

#endif
