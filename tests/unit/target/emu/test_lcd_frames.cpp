/* How the LCD picture reaches the window: the area of pixels the drawing
   calls changed (none when they were left as shown), its push at most every
   LCD_PUSH_MS, the held clear, and the event passes the drawing calls take
   on their own. */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>

#include "headless.h"
#include "saved_globals.h"
#include "screen/lcd_gfx.h"
#include "target.h"
#include "target/common/emu/emu.h"

namespace {

constexpr u32 T0 = 500000;

class LcdFrames : public GlobalsTest {
protected:
    void SetUp() override
    {
        HEADLESS_SetClock(T0);
        forget_changes(T0);
        HEADLESS_Reset();
    }
    /* Blanks the picture and pushes it, then one pixel at `now`: from then
       on nothing is changed, and the last push and the last event pass
       were at `now`. */
    static void forget_changes(u32 now)
    {
        LcdArea area = {-1, -1, -1, -1};
        LCD_Clear(0);
        unsigned colour = 1;
        for (u32 at : {now - 100 * LCD_PUSH_MS, now}) {
            LCD_DrawStart(0, 0, 0, 0, DRAW_NWSE);
            LCD_DrawPixel(colour);
            LCD_TakeDueArea(at, &area);
            colour = 0;
        }
        ASSERT_EQ(area.top, 0);
        ASSERT_EQ(area.bottom, 0);
        ASSERT_EQ(area.left, 0);
        ASSERT_EQ(area.right, 0);
    }
    /* The area due at `now`, or {-1, -1, -1, -1} when no push is due. */
    static LcdArea due(u32 now)
    {
        LcdArea area = {-1, -1, -1, -1};
        if (!LCD_TakeDueArea(now, &area))
            return {-1, -1, -1, -1};
        return area;
    }
};

void pixels(unsigned x0, unsigned y0, unsigned x1, unsigned y1, DrawDir dir, int count)
{
    LCD_DrawStart(x0, y0, x1, y1, dir);
    for (int i = 0; i < count; i++)
        LCD_DrawPixel(1);
    LCD_DrawStop();
}

constexpr LcdArea NOTHING = {-1, -1, -1, -1};

TEST_F(LcdFrames, AreaCoversExactlyThePixelsChanged)
{
    const struct {
        const char *what;
        std::function<void()> draw;
        LcdArea area;  /* NOTHING: nothing to push */
        std::function<void()> before = nullptr;  /* drawn and pushed first */
    } cases[] = {
        {"filled box", [] { LCD_FillRect(3, 10, 20, 5, 1); }, {3, 10, 22, 14}},
        {"bottom row", [] { LCD_DrawFastHLine(0, 63, 128, 1); }, {0, 63, 127, 63}},
        {"unlit pixels over lit ones count as changed", [] { LCD_FillRect(0, 7, 4, 1, 0); }, {0, 7, 3, 7},
         [] { LCD_FillRect(0, 7, 4, 1, 1); }},
        {"lit pixels drawn lit again are no change", [] { LCD_FillRect(0, 7, 4, 1, 1); }, NOTHING,
         [] { LCD_FillRect(0, 7, 4, 1, 1); }},
        {"unlit pixels drawn unlit are no change", [] { LCD_FillRect(0, 7, 4, 1, 0); }, NOTHING},
        {"a pixel lit and put out again before the push", [] {
             LCD_DrawFastHLine(5, 5, 1, 1);
             LCD_DrawFastHLine(5, 5, 1, 0);
         }, NOTHING},
        {"a page cleared and drawn again as it was", [] {
             LCD_FillRect(0, 0, 128, 64, 0);
             LCD_FillRect(10, 10, 20, 5, 1);
             LCD_DrawCircle(64, 32, 9, 1);
         }, NOTHING, [] {
             LCD_FillRect(10, 10, 20, 5, 1);
             LCD_DrawCircle(64, 32, 9, 1);
         }},
        {"a page drawn again with one pixel more", [] {
             LCD_FillRect(0, 0, 128, 64, 0);
             LCD_FillRect(10, 10, 20, 5, 1);
             LCD_DrawPixelXY(70, 40, 1);
         }, {70, 40, 70, 40}, [] { LCD_FillRect(10, 10, 20, 5, 1); }},
        {"rows below the screen", [] { pixels(0, 64, 3, 70, DRAW_NWSE, 28); }, NOTHING},
        {"columns right of the screen", [] { pixels(128, 5, 140, 9, DRAW_NWSE, 65); }, NOTHING},
        {"upward window, clipped at the bottom", [] { pixels(0, 62, 1, 65, DRAW_SWNE, 8); }, {0, 62, 1, 63}},
        {"a window left after two rows", [] { pixels(0, 20, 9, 40, DRAW_NWSE, 11); }, {0, 20, 9, 21}},
        {"scattered pixels", [] {
             LCD_DrawStart(0, 0, 127, 63, DRAW_NWSE);
             LCD_DrawPixelXY(5, 33, 1);
             LCD_DrawPixelXY(100, 2, 1);
             LCD_DrawPixelXY(7, 90, 1);
             LCD_DrawStop();
         }, {5, 2, 100, 33}},
        {"circle cut at the top (its rows wrap)", [] { LCD_DrawCircle(64, 2, 5, 1); }, {59, 0, 69, 7}},
        {"two shapes far apart", [] {
             LCD_DrawFastHLine(0, 4, 10, 1);
             LCD_DrawFastHLine(0, 50, 10, 1);
         }, {0, 4, 9, 50}},
    };
    u32 now = T0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        now += 1000;
        forget_changes(now);
        HEADLESS_SetClock(now);
        if (c.before) {
            c.before();
            ASSERT_NE(due(now + LCD_PUSH_MS).top, -1);
            now += LCD_PUSH_MS;
            HEADLESS_SetClock(now);
        }
        c.draw();
        const LcdArea area = due(now + LCD_PUSH_MS);
        EXPECT_EQ(area.top, c.area.top);
        EXPECT_EQ(area.bottom, c.area.bottom);
        EXPECT_EQ(area.left, c.area.left);
        EXPECT_EQ(area.right, c.area.right);
        EXPECT_EQ(due(now + 10 * LCD_PUSH_MS).top, -1) << "a pushed area is pushed once";
    }
}

/* Pixels drawn while no push is due wait and join the next area. */
TEST_F(LcdFrames, PushWaitsForTheIntervalAndGathersTheRows)
{
    const struct {
        u32 at;          /* ms after the last push */
        int draw_row;    /* -1: draw nothing */
        LcdArea pushed;  /* NOTHING: no push */
    } steps[] = {
        {0, 12, NOTHING},
        {LCD_PUSH_MS - 1, 40, NOTHING},
        {LCD_PUSH_MS, -1, {0, 12, 0, 40}},
        {LCD_PUSH_MS + 1, 3, NOTHING},
        {LCD_PUSH_MS + 5, -1, NOTHING},
        {2 * LCD_PUSH_MS, -1, {0, 3, 0, 3}},
        {10 * LCD_PUSH_MS, -1, NOTHING},
        {10 * LCD_PUSH_MS + 1, 63, {0, 63, 0, 63}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "at +" << s.at << " ms");
        HEADLESS_SetClock(T0 + s.at);
        if (s.draw_row >= 0)
            LCD_DrawFastHLine(0, static_cast<u16>(s.draw_row), 1, 1);
        const LcdArea area = due(T0 + s.at);
        EXPECT_EQ(area.top, s.pushed.top);
        EXPECT_EQ(area.bottom, s.pushed.bottom);
        EXPECT_EQ(area.left, s.pushed.left);
        EXPECT_EQ(area.right, s.pushed.right);
    }
}

TEST_F(LcdFrames, ClearIsPushedWithTheNextDrawingCall)
{
    const struct {
        u32 at;
        void (*draw)(void);
        LcdArea pushed;  /* NOTHING: no push */
    } steps[] = {
        {0, [] { LCD_FillRect(0, 0, 128, 64, 1); }, NOTHING},
        {LCD_PUSH_MS, nullptr, {0, 0, 127, 63}},
        {2 * LCD_PUSH_MS, [] { LCD_Clear(1); }, NOTHING},
        {10 * LCD_PUSH_MS, nullptr, NOTHING},
        {10 * LCD_PUSH_MS + 1, [] { LCD_DrawFastHLine(0, 9, 1, 1); }, {0, 0, 127, 63}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << "at +" << s.at << " ms");
        HEADLESS_SetClock(T0 + s.at);
        if (s.draw)
            s.draw();
        const LcdArea area = due(T0 + s.at);
        EXPECT_EQ(area.top, s.pushed.top);
        EXPECT_EQ(area.bottom, s.pushed.bottom);
        EXPECT_EQ(area.left, s.pushed.left);
        EXPECT_EQ(area.right, s.pushed.right);
    }
    std::string expected;
    for (int y = 0; y < 64; y++)
        expected += (y == 9 ? "#" + std::string(127, '.') : std::string(128, '.')) + "\n";
    EXPECT_EQ(HEADLESS_LcdPicture(), expected);
}

/* The main loop's event pass (the power-switch check) pushes the area once
   it is due; a pass with nothing due pushes nothing. */
TEST_F(LcdFrames, MainLoopPassPushesTheDueBand)
{
    const struct {
        u32 at;
        bool draw;
        int pushes;  /* in total so far */
    } passes[] = {
        {1, true, 0}, {5, false, 0}, {LCD_PUSH_MS, false, 1}, {LCD_PUSH_MS + 5, false, 1},
        {LCD_PUSH_MS + 10, true, 1}, {2 * LCD_PUSH_MS, false, 2}, {3 * LCD_PUSH_MS, false, 2},
    };
    Gui.powerdown = 0;
    unsigned colour = 1;
    for (const auto &p : passes) {
        SCOPED_TRACE(testing::Message() << "pass at +" << p.at << " ms");
        HEADLESS_SetClock(T0 + p.at);
        if (p.draw) {
            LCD_FillRect(0, 30, 16, 2, colour);
            colour ^= 1;
        }
        EXPECT_EQ(PWR_CheckPowerSwitch(), 0);
        EXPECT_EQ(HEADLESS_LcdRedraws(), p.pushes);
        EXPECT_EQ(HEADLESS_WindowFlushes(), p.pushes);
    }
    EXPECT_EQ(HEADLESS_WindowChecks(), static_cast<int>(std::size(passes)));
}

/* Code that draws outside the main loop still gets event passes from the
   drawing calls, one per LCD_DRAW_EVENTS_MS however much it draws; each of
   them pushes what was drawn since the one before. */
TEST_F(LcdFrames, DrawingCallsTakeAnEventPassAtMostEveryInterval)
{
    constexpr int MS = 200, PRIMITIVES_PER_MS = 50;
    for (int ms = 0; ms < MS; ms++) {
        for (int i = 0; i < PRIMITIVES_PER_MS; i++)  /* stripes that swap shades every interval */
            LCD_DrawFastHLine(0, static_cast<u16>((ms + i) % 64), 128, (ms / LCD_DRAW_EVENTS_MS + i) % 2);
        HEADLESS_Tick(1);
    }
    const int bound = MS / static_cast<int>(LCD_DRAW_EVENTS_MS);
    EXPECT_GE(HEADLESS_WindowChecks(), bound - 1);
    EXPECT_LE(HEADLESS_WindowChecks(), bound);
    EXPECT_EQ(HEADLESS_LcdRedraws(), HEADLESS_WindowChecks());

    /* right after a pass a drawing call takes none */
    HEADLESS_Reset();
    WINDOW_Check();
    LCD_FillRect(0, 0, 128, 64, 0);
    EXPECT_EQ(HEADLESS_WindowChecks(), 1);
}

} // namespace
