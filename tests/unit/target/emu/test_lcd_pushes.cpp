/* What the running handset pushes to the window: keys that leave the main
   page as it was push nothing, a key that changes it pushes once. */
#include <gtest/gtest.h>

#include "headless.h"
#include "main.h"
#include "pages/128x64x1/pages.h"
#include "startup_fixture.h"
#include "target.h"

namespace {

constexpr int KEY_LEFT = 0xFF51;

class RunningHandset : public StartupTest {
protected:
    /* The main loop for `ms` handset milliseconds. */
    static void run(u32 ms)
    {
        const u32 end = CLOCK_getms() + ms;
        while (static_cast<s32>(CLOCK_getms() - end) < 0) {
            CLOCK_WaitReady(0xFF);
            EventLoop();
        }
    }
    /* A key pressed and released, then a second of the main loop (the key
       taken in, the page passes after it, any push due done). */
    static void tap(int key)
    {
        HEADLESS_QueueKey("", key, 0, true);
        HEADLESS_QueueKey("", key, 0, false);
        run(1000);
    }
    /* Started, past the splash page, on a main page at rest. */
    void start()
    {
        MAIN_Startup();
        for (int s = 0; s < 20 && PAGE_GetCurrentPage() != PAGEID_MAIN; s++)
            run(1000);
        ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
        run(2000);
        HEADLESS_Reset();
        run(2000);
        ASSERT_EQ(HEADLESS_LcdRedraws(), 0) << "the main page at rest keeps changing";
    }
};

} // namespace

TEST_F(RunningHandset, KeysThatLeaveTheMainPageAsItWasPushNothing)
{
    start();
    /* LEFT resets the timers, which stand at zero: the page is drawn again
       as it was */
    for (int i = 0; i < 10; i++) {
        SCOPED_TRACE(testing::Message() << "LEFT press " << i + 1);
        const std::string before = HEADLESS_LcdPicture();
        tap(KEY_LEFT);
        EXPECT_EQ(HEADLESS_LcdPicture(), before);
        EXPECT_EQ(HEADLESS_LcdRedraws(), 0);
    }
    EXPECT_GE(HEADLESS_WindowChecks(), 10 * 200) << "the main loop ran";
}

TEST_F(RunningHandset, KeyThatChangesTheMainPagePushesOnce)
{
    start();
    /* "e" raises the throttle stick a step: its bar on the page grows */
    const std::string before = HEADLESS_LcdPicture();
    HEADLESS_QueueKey("e", 'e', 0, true);
    HEADLESS_QueueKey("e", 'e', 0, false);
    run(1000);
    EXPECT_NE(HEADLESS_LcdPicture(), before);
    EXPECT_EQ(HEADLESS_LcdRedraws(), 1);
}
