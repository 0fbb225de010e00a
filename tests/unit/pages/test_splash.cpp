/* The splash page: how long it stays (the delay, a key, a dialog holding
   the deadline back), which pictures it shows, and how it looks. */
#include <gtest/gtest.h>

#include <string>

#include "config/tx.h"
#include "golden.h"
#include "misc_page_fixture.h"
#include "screen_model.h"
#include "version.h"

namespace {

/* A white 16-bit picture of w x h with its rows padded to 4 bytes. */
std::string white_bmp(int w, int h)
{
    const int row = (w * 2 + 3) & ~3;
    const int size = 54 + row * h;
    std::string bmp(size, '\0');
    auto put = [&bmp](int at, int value, int bytes) {
        for (int i = 0; i < bytes; i++)
            bmp[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put(2, size, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, h, 4);
    put(26, 1, 2);
    put(28, 16, 2);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            put(54 + y * row + x * 2, 0x7fff, 2);
    return bmp;
}

class SplashPage : public MiscPageTest {
protected:
    void open_splash(u8 delay)
    {
        Transmitter.splash_delay = delay;
        PAGE_ChangeByID(PAGEID_SPLASH, 0);
    }

    /* Events every 100 ms until the main page opens; how many it took. */
    int ticks_until_main(int limit)
    {
        for (int ticks = 1; ticks <= limit; ticks++) {
            low_priority_tick();
            if (main_opened)
                return ticks;
        }
        return -1;
    }
};

TEST_F(SplashPage, WithoutDelayOpensTheMainPageAtOnce)
{
    open_splash(0);
    EXPECT_EQ(main_opened, 1);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
}

TEST_F(SplashPage, StaysForTheDelayFromItsFirstEvent)
{
    open_splash(30);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_SPLASH);
    /* the first event sets the deadline, 30 more reach it (3 s) */
    EXPECT_EQ(ticks_until_main(100), 31);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
}

TEST_F(SplashPage, AnyNavigationKeyOpensTheMainPage)
{
    for (int button : {BUT_LEFT, BUT_RIGHT, BUT_UP, BUT_DOWN, BUT_ENTER, BUT_EXIT}) {
        main_opened = 0;
        open_splash(30);
        low_priority_tick();
        down(button);
        EXPECT_EQ(main_opened, 1) << button;
        up(button);
    }
}

TEST_F(SplashPage, AnOpenDialogHoldsTheDeadlineBack)
{
    open_splash(30);
    GUI_CreateDialog(&gui_objs.dialog.dialog, 2, 2, 124, 60, "", nullptr, nullptr, dtOk,
                     const_cast<char *>("Unsafe"));
    EXPECT_EQ(ticks_until_main(50), -1) << "5 s under the dialog";
    GUI_RemoveObj(&gui_objs.dialog.dialog.header);
    EXPECT_EQ(ticks_until_main(100), 31) << "the 3 s start when the dialog has gone";
}

struct PictureCase {
    int w, h;
    bool shown;
    int x, y;
};

TEST_F(SplashPage, ShowsOnlyPicturesThatFit)
{
    constexpr PictureCase cases[] = {
        {126, 48, true, 1, 2},
        {120, 44, true, 4, 4},
        {127, 40, false, 0, 0},
        {100, 49, false, 0, 0},
    };
    for (const PictureCase &c : cases) {
        write_file("media/splash.bmp", white_bmp(c.w, c.h));
        open_splash(30);
        const std::vector<ScreenObject> objs = SCREEN_Walk();
        const ScreenObject *image = nullptr;
        for (const ScreenObject &o : objs)
            if (o.type == Image)
                image = &o;
        ASSERT_EQ(image != nullptr, c.shown) << c.w << "x" << c.h << "\n" << SCREEN_Describe();
        if (image) {
            EXPECT_EQ(image->box.x, c.x);
            EXPECT_EQ(image->box.y, c.y);
            EXPECT_EQ(image->box.width, c.w);
            EXPECT_EQ(image->box.height, c.h);
        }
        EXPECT_NE(SCREEN_Find(VelmoraVersion), nullptr);
    }
    /* no picture at all leaves the version */
    remove("media/splash.bmp");
    open_splash(30);
    EXPECT_EQ(SCREEN_Walk().size(), 1u) << SCREEN_Describe();
    EXPECT_NE(SCREEN_Find(VelmoraVersion), nullptr);
}

TEST_F(SplashPage, Picture)
{
    open_splash(30);
    GUI_RefreshScreen();
    EXPECT_TRUE(rows_lit(51, 63)) << "the version is drawn";
    /* the revision changes with every commit: blank the version line */
    LCD_FillRect(0, 51, 128, 13, 0);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/splash.txt"));
}

} // namespace
