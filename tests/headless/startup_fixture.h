/* Tests of the whole start-up: a copy of the bundled filesystem to start on,
   and the undoing of what MAIN_Startup leaves in the test process. */
#ifndef VELMORA_STARTUP_FIXTURE_H
#define VELMORA_STARTUP_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "autodimmer.h"
#include "battery.h"
#include "datalog.h"
#include "gui/gui.h"
#include "headless.h"
#include "page_places.h"
#include "saved_globals.h"
#include "scratch.h"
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
    AUTODIMMER_Init();
    BATTERY_Reset();
    /* the logger lets go of the root's datalog.bin: it finds none in / */
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path("/");
    DATALOG_Init();
    std::filesystem::current_path(here);
}

/* A test that starts the handset on a scratch copy of the bundled
   filesystem (the test's working directory) at clock 5000 ms, keeping the
   global records and undoing the start-up at the end. */
class StartupTest : public GlobalsTest {
protected:
    ScratchDir scratch{"start"};
    void SetUp() override
    {
        const std::string copy = std::string("cp -r ") + VELMORA_SOURCE_DIR + "/filesystem .";
        ASSERT_EQ(system(copy.c_str()), 0);
        HEADLESS_Reset();
        HEADLESS_SetClock(5000);
        forget_page_places(); /* a start in this process finds the pages as a fresh one */
    }
    void TearDown() override { HEADLESS_UndoStartup(); }
    /* A path below the filesystem root of the copy. */
    std::string root_path(const std::string &file) const { return scratch.path() + "/filesystem/zere10/" + file; }
    std::string tx_path() const { return root_path("tx.ini"); }
};

/* For death tests: prints, as the process ends, what it printed (so the
   death test's matcher sees it on standard error). */
inline void HEADLESS_ReportOutputAtExit(void)
{
    fprintf(stderr, "%s", HEADLESS_TakeOutput().c_str());
}

#endif
