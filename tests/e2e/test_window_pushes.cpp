// End-to-end: what the window sends to the X server, as the server's damage
// reports show it. Keys that leave the main page as it was draw nothing; a
// stick step draws only the part of the LCD it changed and the read-outs
// that changed; a whole redraw of the LCD shows the picture pushed.
#include <sstream>
#include <thread>

#include "handset_fixture.h"
#include "x_damage.h"

namespace e2e {
namespace {

constexpr int LCD_BOX_W = 2 * LCD_WIDTH, LCD_BOX_H = 2 * LCD_HEIGHT;
constexpr int RIGHT_GIMBAL_X = 200, RIGHT_GIMBAL_Y = 2, GIMBAL_W = 73, GIMBAL_H = 85;  // the right stick's control

std::string describe(const std::vector<DrawnArea> &areas)
{
    std::ostringstream text;
    text << areas.size() << " areas drawn:";
    for (const DrawnArea &a : areas)
        text << " " << a.width << "x" << a.height << "+" << a.x << "+" << a.y;
    return text.str();
}

bool inside(const DrawnArea &a, int x, int y, int width, int height)
{
    return a.x >= x && a.y >= y && a.x + a.width <= x + width && a.y + a.height <= y + height;
}

class WindowPushes : public HandsetTest {
protected:
    // Past the splash, on the main page of the bundled model at rest.
    void SetUp() override
    {
        HandsetTest::SetUp();
        if (HasFatalFailure())
            return;
        const LcdArt splash = lcd_settled();
        const auto deadline = after(std::chrono::seconds(6));
        while (lcd_now() == splash && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(lcd_matches_golden("main_model1"));
        main_page_ = lcd_settled();
        watch_ = std::make_unique<DrawingWatch>(x().display_name(), window());
        ASSERT_EQ(watch_->error(), "");
        watch_->take();  // whatever was under way
    }
    // The watch lets go of the X server before the server ends.
    void TearDown() override
    {
        watch_.reset();
        HandsetTest::TearDown();
    }
    LcdArt main_page_;
    std::unique_ptr<DrawingWatch> watch_;
};

TEST_F(WindowPushes, LeftPressesOnTheMainPageDrawNothing)
{
    // LEFT resets the timers, which stand at zero: nothing on the page changes.
    for (int i = 0; i < 10; i++) {
        press("Left");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    const std::vector<DrawnArea> drawn = watch_->take();
    EXPECT_TRUE(drawn.empty()) << describe(drawn);
    EXPECT_TRUE(lcd_shows(main_page_, std::chrono::milliseconds(0)));
}

TEST_F(WindowPushes, StickStepDrawsOnlyWhatItChanged)
{
    // the aileron stick a step right: its box and its read-outs move (the
    // throttle would start the timer, which then changes every second)
    press("r");
    ASSERT_TRUE(shows(input_readout(1), " 20.00%"));
    ASSERT_TRUE(lcd_leaves(main_page_));
    const LcdArt stepped = lcd_settled();
    const std::vector<DrawnArea> drawn = watch_->take();

    int lcd_areas = 0, left = LCD_BOX_W, top = LCD_BOX_H, right = -1, bottom = -1;
    for (const DrawnArea &a : drawn) {
        if (a.meets(LCD_X, LCD_Y, LCD_BOX_W, LCD_BOX_H)) {
            EXPECT_TRUE(inside(a, LCD_X, LCD_Y, LCD_BOX_W, LCD_BOX_H)) << describe({a});
            lcd_areas++;
            left = std::min(left, a.x - LCD_X);
            top = std::min(top, a.y - LCD_Y);
            right = std::max(right, a.x - LCD_X + a.width - 1);
            bottom = std::max(bottom, a.y - LCD_Y + a.height - 1);
            continue;
        }
        bool in_a_readout = false;
        for (int i = 1; i <= 20; i++) {
            const Readout r = input_readout(i);
            in_a_readout = in_a_readout || inside(a, r.x, r.y, r.width, r.height);
        }
        for (int c = 1; c <= 12; c++) {
            const Readout r = channel_readout(c);
            in_a_readout = in_a_readout || inside(a, r.x, r.y, r.width, r.height);
        }
        // the gimbal of the stick that moved (the right one) follows it
        const bool in_its_gimbal = inside(a, RIGHT_GIMBAL_X, RIGHT_GIMBAL_Y, GIMBAL_W, GIMBAL_H);
        EXPECT_TRUE(in_a_readout || in_its_gimbal)
            << "drawn outside the LCD, the read-outs and the stick's gimbal: " << describe({a});
    }
    ASSERT_GE(lcd_areas, 1) << describe(drawn);
    // the changed pixels lie within the rectangle drawn, and it is not the whole LCD
    for (int y = 0; y < LCD_HEIGHT; y++)
        for (int x = 0; x < LCD_WIDTH; x++)
            if (stepped[y][x] != main_page_[y][x]) {
                EXPECT_TRUE(2 * x >= left && 2 * x + 1 <= right && 2 * y >= top && 2 * y + 1 <= bottom)
                    << "pixel " << x << "," << y << " changed outside the area drawn";
            }
    EXPECT_LT((right - left + 1) * (bottom - top + 1), LCD_BOX_W * LCD_BOX_H / 2) << describe(drawn);
}

TEST_F(WindowPushes, WholeRedrawOfTheLcdShowsThePushedPicture)
{
    press("r");
    ASSERT_TRUE(lcd_leaves(main_page_));
    const LcdArt stepped = lcd_settled();
    x().cover(window(), LCD_X, LCD_Y, LCD_BOX_W, LCD_BOX_H);
    const std::vector<DrawnArea> drawn = watch_->take();
    bool whole = false;
    for (const DrawnArea &a : drawn)
        whole = whole || (a.x <= LCD_X && a.y <= LCD_Y && a.width >= LCD_BOX_W && a.height >= LCD_BOX_H);
    EXPECT_TRUE(whole) << "the exposed LCD was not drawn again: " << describe(drawn);
    EXPECT_TRUE(lcd_shows(stepped, std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace e2e
