/* Test fixture of the pages: the widget fixture with the GUI's navigation
   and the page framework set up as at start-up, but no page opened yet. */
#ifndef VELMORA_PAGE_FIXTURE_H
#define VELMORA_PAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>

#include "gui_fixture.h"
#include "page_places.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_mixer_page.h"
#include "pages/common/page_mem.h"

/* Keys reach the framework first, then the GUI's navigation, as on the
   handset; the menus remember nothing yet and the screen's own page table
   is in use. A test opens the page it looks at with open_page. At the end
   the page is left without its exit, every object is removed, both key
   registrations are withdrawn (the chain is empty for the next test) and
   the global records are put back. */
class PageTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        /* as after a page change: widget records hold nothing of an earlier test */
        memset(&gui_objs, 0, sizeof gui_objs);
        PAGE_SetTable(nullptr);
        forget_page_places();
        GUI_HandleButtons(1);
        PAGE_InitFramework();
    }

    void TearDown() override
    {
        PAGE_InitFramework();
        PAGE_HandleButtons(0);
        PAGE_SetTable(nullptr);
        GuiTest::TearDown();
    }

    /* Changes to the page (as the menus and pages do) and draws the screen. */
    void open_page(PageID id, int arg = -1)
    {
        PAGE_ChangeByID(id, static_cast<s8>(arg));
        GUI_RefreshScreen();
    }

    /* One 100 ms pass of the main loop's page work: the page's event, then
       the screen. */
    void page_event()
    {
        PAGE_Event();
        GUI_RefreshScreen();
    }

    /* A key tapped, then the screen drawn. */
    void press(int button)
    {
        tap(button);
        GUI_RefreshScreen();
    }

    /* A key held into its long presses (600 ms), then the screen drawn. */
    void long_press(int button)
    {
        hold_button(button, 600);
        GUI_RefreshScreen();
    }

    /* n such presses, or long presses when held. */
    void keys(int button, int n, bool held = false)
    {
        for (int i = 0; i < n; i++)
            held ? long_press(button) : press(button);
    }
};

#endif
