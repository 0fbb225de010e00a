/* Test fixture of the small pages (language chooser, about, splash, USB):
   the page framework over the widget fixture, with a stand-in main page. */
#ifndef VELMORA_MISC_PAGE_FIXTURE_H
#define VELMORA_MISC_PAGE_FIXTURE_H

#include <array>
#include <string>

#include "config/language.h"
#include "gui_fixture.h"
#include "pages/128x64x1/pages.h"

/* The screen's page table with the main page and the transmitter
   configuration page replaced by stand-ins that count their openings, so
   the pages that lead there are tested on their own. */
class MiscPageTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        GUI_HandleButtons(1);
        PAGE_InitFramework();
        const page *screen = PAGE_SetTable(nullptr);
        for (int i = 0; i < PAGEID_LAST; i++)
            table_[i] = screen[i];
        table_[PAGEID_MAIN] = {stand_in_main, nullptr, nullptr, "Main page"};
        PAGE_SetTable(table_.data());
        main_opened = 0;
    }

    void TearDown() override
    {
        PAGE_SetModal(0);
        PAGE_Exit();
        PAGE_HandleButtons(0);
        PAGE_SetActionCB(nullptr);
        PAGE_SetTable(nullptr);
        CONFIG_ReadLang(0);
        GuiTest::TearDown();
    }

    /* One pass of the 100 ms work of the main loop at the test time. */
    void low_priority_tick()
    {
        now += 100;
        HEADLESS_SetClock(now);
        PAGE_Event();
    }

    /* like every page, it sets its own key callback (none) */
    /* Some pixel of rows y0 to y1 of the LCD is lit. */
    static bool rows_lit(int y0, int y1)
    {
        const std::string picture = HEADLESS_LcdPicture();
        const size_t from = static_cast<size_t>(y0) * 129, to = static_cast<size_t>(y1 + 1) * 129;
        return picture.substr(from, to - from).find('#') != std::string::npos;
    }

    static void stand_in_main(int)
    {
        PAGE_SetActionCB(nullptr);
        main_opened++;
    }

    static inline int main_opened;
    std::array<page, PAGEID_LAST> table_{};
};

#endif
