/* Undoing a start-up in a test process: the armed callbacks and the key
   registrations that MAIN_Startup leaves, and the objects of its pages. */
#ifndef VELMORA_STARTUP_CLEANUP_H
#define VELMORA_STARTUP_CLEANUP_H

#include "gui/gui.h"
#include "pages/128x64x1/pages.h"
#include "target.h"
#include "target/common/emu/emu.h"

/* Leaves the process as it was before MAIN_Startup ran, so the next test
   starts with an empty key chain and no page. */
inline void HEADLESS_UndoStartup(void)
{
    CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
    CLOCK_ClearMsecCallback(LOW_PRIORITY);
    CLOCK_StopTimer();
    priority_ready = 0;
    Gui.powerdown = 0;
    Gui.buttons = 0;
    PAGE_HandleButtons(0);
    GUI_HandleButtons(0);
    GUI_RemoveAllObjects();
}

#endif
