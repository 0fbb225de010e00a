/* The pages' memory: the widgets of the current page (with the one dialog
   that can open over any page) and the working state of the current page. */
#ifndef VELMORA_PAGES_COMMON_PAGE_MEM_H
#define VELMORA_PAGES_COMMON_PAGE_MEM_H

#include "common.h"
#include "gui/gui.h"

/* The widgets of the current page. Only one page's widgets are live at a
   time; a page change removes every object and zeroes the whole record.
   Each page adds its record of widgets to the union; widgets made by row
   callbacks live in arrays indexed by the row's place on the screen. */
struct GuiObjects {
    dialog_obj dialog;
    union PageWidgets {
        u8 none;  /* until the pages add their members */
    } u;
};

/* The working state of the current page. It is not cleared on a page
   change: each page sets up its own member completely. */
struct PageMemory {
    union PageState {
        u8 none;  /* until the pages add their members */
    } u;
    u8 modal_page;
};

static_assert(GUI_IsPlainRecord<GuiObjects> && GUI_IsPlainRecord<PageMemory>,
              "page memory is zeroed and shared through unions");

inline GuiObjects gui_objs;
inline PageMemory pagemem;

#endif
