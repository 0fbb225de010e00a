/* Start-up and the main loop on the headless handset: the order of the
   start, the first 100 ms tick, stick placement and the power switch. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/tx.h"
#include "headless.h"
#include "startup_fixture.h"
#include "scratch.h"
#include "main.h"
#include "target.h"
#include "target/common/emu/emu.h"

namespace {

using Startup = StartupTest;

/* The lines of `out` in the order given, each one found after the last. */
void expect_in_order(const std::string &out, std::initializer_list<const char *> lines)
{
    size_t at = 0;
    for (const char *line : lines) {
        const size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after offset " << at << ": " << line << "\n" << out;
        at = found + strlen(line);
    }
}

} // namespace

TEST_F(Startup, StartsAndWaitsForTheFirstLowPriorityTick)
{
    MAIN_Startup();
    const std::string out = HEADLESS_TakeOutput();
    EXPECT_EQ(out.rfind("Brightness: 1\n", 0), 0u) << out;
    expect_in_order(out, {"Brightness: 1\n", "Set CYRF6936 Enable: B12 port: bbbbbbbb pin: 1000\n",
                          "Set A7105 Enable: A13 port: aaaaaaaa pin: 2000\n",
                          "Set CC2500 Enable: A14 port: aaaaaaaa pin: 4000\n",
                          "Set NRF24L01 Enable: A15 port: aaaaaaaa pin: 8000\n", "Brightness: 5\n",
                          "Contrast: 5\n", "beep\n"});
    EXPECT_EQ(out.find("Wait"), std::string::npos);
    EXPECT_TRUE(priority_ready & 2);
    EXPECT_EQ(CLOCK_getms(), 5100u);
    EXPECT_TRUE(HEADLESS_TickRunning());

    /* The sticks were placed once, with the mode of tx.ini, and stay where moved. */
    EXPECT_EQ(Gui.elevator, 0);
    EXPECT_EQ(Gui.throttle, 5);
    EventLoop();
    EXPECT_EQ(priority_ready & 2, 0);
    Gui.elevator = 3;
    EventLoop();
    EXPECT_EQ(Gui.elevator, 3);
}

constexpr int KEY_ENTER = 0xFF0D;

void queue_enter(bool down, const char *after = nullptr)
{
    HEADLESS_QueueKey("\r", KEY_ENTER, 0, down, after);
}

constexpr const char *USB_WAIT[] = {"Wait Release\n", "Released\n", "Wait Press\n", "Pressed\n",
                                    "Wait Release\n", "Released\n"};

TEST_F(Startup, WithoutItsFilesystemWaitsInUsbModeThenStartsOnDefaults)
{
    ASSERT_EQ(system("rm -rf filesystem"), 0);
    queue_enter(true, "Wait Press\n");
    queue_enter(false, "Wait Release\n");
    MAIN_Startup();
    EXPECT_EQ(HEADLESS_QueuedKeys(), 0u);
    const std::string out = HEADLESS_TakeOutput();
    expect_in_order(out, {"Brightness: 1\n", USB_WAIT[0], USB_WAIT[1], USB_WAIT[2], USB_WAIT[3], USB_WAIT[4],
                          USB_WAIT[5], "Brightness: 5\n", "Contrast: 5\n"});
    EXPECT_EQ(out.find("Set CYRF6936"), std::string::npos) << "no settings file to read";
    /* The sticks are placed by the mode of the settings, not before. */
    EventLoop();
    EXPECT_EQ(Gui.elevator, 0);
    EXPECT_EQ(Gui.throttle, 5);
}

TEST_F(Startup, EnterHeldAtStartWaitsForReleasePressRelease)
{
    queue_enter(true); /* held before the start */
    queue_enter(false, "Wait Release\n");
    queue_enter(true, "Wait Press\n");
    queue_enter(false, "Wait Release\n");
    MAIN_Startup();
    EXPECT_EQ(HEADLESS_QueuedKeys(), 0u);
    const std::string out = HEADLESS_TakeOutput();
    expect_in_order(out, {USB_WAIT[0], USB_WAIT[1], USB_WAIT[2], USB_WAIT[3], USB_WAIT[4], USB_WAIT[5],
                          "Set CYRF6936 Enable: B12", "Contrast: 5\n"});
}

TEST_F(Startup, PowerSwitchEndsWithStatusZeroAndKeepsTheSettingsFile)
{
    const std::string before = read_file(tx_path());
    ASSERT_FALSE(before.empty());
    MAIN_Startup();
    EventLoop();
    EMU_KeyDown("'", '\'', 0);
    EXPECT_EXIT(EventLoop(), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(read_file(tx_path()), before);
}

u32 shutdown_started;

/* Reports, as the process ends, how long the power-off took and what it printed. */
void report_shutdown()
{
    const std::string out = HEADLESS_TakeOutput();
    fprintf(stderr, "after %u ms: %s", static_cast<unsigned>(CLOCK_getms() - shutdown_started), out.c_str());
}

TEST_F(Startup, ShutdownTunePlaysAndTheEndFollows700MsLater)
{
    MAIN_Startup();
    EventLoop();
    EMU_KeyDown("'", '\'', 0);
    HEADLESS_TakeOutput();
    EXPECT_EXIT(
        {
            Transmitter.music_shutdown = 1;
            shutdown_started = CLOCK_getms();
            atexit(report_shutdown);
            EventLoop();
        },
        ::testing::ExitedWithCode(0), "after 70[01] ms: beep\n$");
    EXPECT_EXIT(
        {
            Transmitter.music_shutdown = 0;
            shutdown_started = CLOCK_getms();
            atexit(report_shutdown);
            EventLoop();
        },
        ::testing::ExitedWithCode(0), "after 0 ms: $");
}

/* Reports, as the process ends, what it printed. */

TEST_F(Startup, FailedSaveAtPowerOffSaysSoAndEndsWithStatusOne)
{
    /* a missing language file sets language 0: the settings have changed */
    std::string tx = read_file(tx_path());
    tx.replace(tx.find("language=0"), 10, "language=3");
    write_file(tx_path(), tx);
    ASSERT_EQ(mkdir((tx_path() + ".tmp").c_str(), 0755), 0);  /* no temporary file can be made */
    MAIN_Startup();
    EventLoop();
    EMU_KeyDown("'", '\'', 0);
    HEADLESS_TakeOutput();
    EXPECT_EXIT(
        {
            atexit(HEADLESS_ReportOutputAtExit);
            EventLoop();
        },
        ::testing::ExitedWithCode(1), "^Couldn't open tx.ini\nThe changed files were not saved\n$");
    EXPECT_EQ(read_file(tx_path()), tx);
}

TEST_F(Startup, SecondCopyOnTheSameRootSaysWhichAndEnds)
{
    const std::string root = scratch.path() + "/filesystem/zere10";
    const int other_copy = open(root.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other_copy, 0);
    ASSERT_EQ(flock(other_copy, LOCK_EX | LOCK_NB), 0);
    EXPECT_EXIT(
        {
            atexit(HEADLESS_ReportOutputAtExit);
            MAIN_Startup();
        },
        ::testing::ExitedWithCode(2),
        "^Brightness: 1\nFilesystem root .*/filesystem/zere10 is in use by another copy of the program\n$");
    close(other_copy);

    /* once the other copy has ended, the root is taken, also again */
    MAIN_Startup();
    ASSERT_EQ(chdir("../.."), 0);
    EXPECT_EQ(FS_Mount(nullptr, ""), 1);
}
