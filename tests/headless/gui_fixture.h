/* Test fixture of the widget toolkit: a scratch copy of the bundled theme and
   fonts, a clear LCD, no objects, and keys pressed through the button scan. */
#ifndef VELMORA_GUI_FIXTURE_H
#define VELMORA_GUI_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "buttons.h"
#include "config/display.h"
#include "gui/gui.h"
#include "button_scan.h"
#include "headless.h"
#include "saved_globals.h"
#include "scratch.h"
#include "screen/lcd_string.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

/* Works in a scratch directory holding media/ of the bundled filesystem,
   with the theme read and the default font current as at start-up. Keys go
   through BUTTON_Handler at the main loop's 5 ms pace on the test clock.
   At the end every object is removed, the GUI's own key handlers are
   withdrawn, no key is held and the global records are as they were. */
class GuiTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        std::filesystem::copy(VELMORA_SOURCE_DIR "/filesystem/zere10/media", "media",
                              std::filesystem::copy_options::recursive);
        LCD_SetFont(0);
        memset(FontNames, 0, sizeof FontNames);
        CONFIG_ReadDisplay();
        LCD_SetFont(Display.font[STYLE_DEFAULT].font);
        release_all();
        reset_gui();
        LCD_Clear(0);
        HEADLESS_Reset();
    }

    void TearDown() override
    {
        reset_gui();
        GUI_HandleButtons(0);
        GUI_HandleModalButtons(0);
        release_all();
        LCD_SetFont(0);
    }

    /* No objects, no selection, no touch, no dialog, no redraw pending. */
    static void reset_gui()
    {
        GUI_RemoveAllObjects();
        objSELECTED = nullptr;
        objTOUCHED = nullptr;
        objDIALOG = nullptr;
        objModalButton = nullptr;
        GUI_SelectionNotify(nullptr);
        FullRedraw = 0;
    }

    /* One scan of the buttons at the current test time. */
    void scan() { HEADLESS_ScanAt(now); }

    /* Scans every 5 ms, as the main loop does, for ms milliseconds. */
    void hold(u32 ms) { HEADLESS_ScanFor(now, ms); }

    void down(int button)
    {
        Gui.buttons |= BUTTON_MASK(button);
        hold(5);
    }

    void up(int button)
    {
        Gui.buttons &= ~BUTTON_MASK(button);
        hold(5);
    }

    /* A short press and release of one button. */
    void tap(int button)
    {
        down(button);
        up(button);
    }

    /* Holds one button for ms milliseconds (long presses from 500 ms on). */
    void hold_button(int button, u32 ms)
    {
        down(button);
        hold(ms);
        up(button);
    }

    void release_all()
    {
        Gui.buttons = 0;
        scan();
    }

    u32 now = 1000;
    ScratchDir scratch_{"gui"};
};

#endif
