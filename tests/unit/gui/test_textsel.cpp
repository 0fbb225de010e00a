/* Text selectors: their looks with and without arrows, the steps and
   presses that LEFT, RIGHT and ENTER make through the navigation keys, the
   release in an unexpected state, and the stepping helper's table. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Exercises a text selector from creation to removal, through its look, its reaction to keys and
// its state, and then the stepping arithmetic alone. Both callbacks get the fixture as data and
// append to its calls, with the time since pressed_at. The key test therefore sets pressed_at just
// before the key goes down and compares the whole list after the release, which checks kind, order
// and timing at once.
constexpr u16 ON = 0xffff;

/* A call of the value callback (dir -2..2) or of the select callback
   (dir 'S'), with the time since the key went down. */
struct Call {
    int dir;
    u32 after;
    // Compares the time as well as dir, so a right step at a wrong moment fails.
    bool operator==(const Call &) const = default;
};
// Lies outside the steps -2 to 2, so it can share the field dir with them.
constexpr int SELECT = 'S';

// Lets gtest print calls readably in its failure messages. It is found by argument-dependent
// lookup, so it has to stay in the namespace of Call.
std::ostream &operator<<(std::ostream &os, const Call &c)
{
    if (c.dir == SELECT)
        return os << "{select at +" << c.after << "}";
    return os << "{step " << c.dir << " at +" << c.after << "}";
}

class TextSelectTest : public GuiTest {
protected:
    // Direction 0 just asks for the text and is not recorded. Other directions are added as they
    // are, so a long step changes the value by 2. The returned text lives in the fixture and is
    // overwritten by the next call.
    static const char *value_cb(guiObject_t *, int dir, void *data)
    {
        auto *self = static_cast<TextSelectTest *>(data);
        if (dir != 0) {
            self->value += dir;
            self->calls.push_back({dir, self->now - self->pressed_at});
        }
        snprintf(self->text, sizeof self->text, "%d", self->value);
        return self->text;
    }

    static void select_cb(guiObject_t *obj, void *data)
    {
        auto *self = static_cast<TextSelectTest *>(data);
        EXPECT_EQ(obj, &self->sel.header);
        self->calls.push_back({SELECT, self->now - self->pressed_at});
    }

    // Without s the selector is sel, the one select_cb expects. A null select callback is what
    // makes a selector not pressable.
    guiObject_t *create(u16 x, u16 y, u16 w, u16 h, bool pressable, guiTextSelect *s = nullptr)
    {
        return GUI_CreateTextSelectPlate(s ? s : &sel, x, y, w, h, &desc, pressable ? select_cb : nullptr,
                                         value_cb, this);
    }

    LabelDesc desc = {0, ON, 0, 0, LABEL_NO_BOX};
    guiTextSelect sel = {};
    guiTextSelect more[5] = {};
    int value = 0;
    char text[16] = {};
    u32 pressed_at = 0;  /* times of the calls count from the scan that sees the key go down */
    std::vector<Call> calls;
};

TEST_F(TextSelectTest, PlatesShowArrowsWhenChangeableAndABoxWhenPressable)
{
    create(2, 2, 60, 12, true, &more[0]);                  /* arrows, boxed */
    create(66, 2, 60, 12, false, &more[1]);                /* arrows, centred */
    create(2, 18, 60, 12, true, &more[2]);
    GUI_TextSelectEnable(&more[2], 0);                     /* fixed value, pressable: boxed, no arrows */
    create(66, 18, 60, 12, false, &more[3]);
    GUI_TextSelectEnable(&more[3], 0);                     /* fixed, not pressable: centred text only */
    create(2, 34, 60, 12, true, &more[4]);
    create(66, 34, 60, 12, false, &sel);
    GUI_SetSelected(&more[4].header);                      /* selected: a filled box */
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/textsel_plates.txt"));
    // The selection moves from a boxed plate to a centred one, and the same screen is drawn again
    // for the second picture.
    GUI_SetSelected(&sel.header);                          /* selected centred: inverted text area */
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/textsel_selected_centre.txt"));
}

TEST_F(TextSelectTest, ArrowsPointOutwardsFromTheMiddleRow)
{
    // Not pressable, so no box edge lights pixels near the arrows. The plate covers x 10 to 69,
    // and the tips lie on its first and last column.
    create(10, 20, 60, 11, false);
    GUI_DrawScreen();
    const std::string picture = HEADLESS_LcdPicture();
    /* y0 = 20 + 11 / 2 = 25 */
    for (auto [x, y] : {std::pair{10, 25}, {11, 24}, {12, 23}, {11, 26}, {12, 27}, {67, 23}, {68, 24}, {69, 25},
                        {68, 26}, {67, 27}})
        EXPECT_TRUE(lit(picture, x, y)) << x << "," << y;
    // The neighbours stay dark: a tip is one pixel high, and an arrow ends after three columns, 10
    // to 12 and 67 to 69.
    for (auto [x, y] : {std::pair{10, 24}, {10, 26}, {69, 24}, {69, 26}, {13, 22}, {66, 22}})
        EXPECT_FALSE(lit(picture, x, y)) << x << "," << y;
}

/* The press state does not change the plate's look. */
TEST_F(TextSelectTest, APressInProgressDrawsLikeTheIdlePlate)
{
    create(10, 20, 60, 12, true);
    GUI_HandleButtons(1);
    GUI_SetSelected(&sel.header);
    for (int button : {BUT_LEFT, BUT_RIGHT, BUT_ENTER}) {
        GUI_DrawScreen();
        // Taken anew for each button, because the release of the one before may have changed the
        // value and with it the text.
        const std::string idle = HEADLESS_LcdPicture();
        down(button);
        // Shows that the press arrived; without it, equal pictures would prove nothing.
        EXPECT_NE(sel.state, TEXTSEL_IDLE);
        GUI_DrawScreen();
        EXPECT_EQ(HEADLESS_LcdPicture(), idle) << "button " << button;
        up(button);
    }
}

struct KeyCase {
    const char *what;
    int button;
    // The release is seen 5 ms after this time: 490 gives +495, just short of a long press, and 0
    // is a tap.
    u32 hold_ms;
    bool changeable;
    bool pressable;
    std::vector<Call> calls;
};

/* The release of a tap comes at +5 ms; long presses at +505, +605, ... (the
   first scan past 500 ms, then every 100 ms). */
const KeyCase key_cases[] = {
    {"tap RIGHT steps up once on release", BUT_RIGHT, 0, true, true, {{1, 5}}},
    {"tap LEFT steps down once on release", BUT_LEFT, 0, true, false, {{-1, 5}}},
    {"holding RIGHT 750 ms: long steps at 500, 600, 700, none at release", BUT_RIGHT, 750, true, false,
     {{2, 505}, {2, 605}, {2, 705}}},
    {"holding LEFT 550 ms: one long step down", BUT_LEFT, 550, true, true, {{-2, 505}}},
    {"holding LEFT 495 ms: a short step at release", BUT_LEFT, 490, true, true, {{-1, 495}}},
    {"ENTER presses on release", BUT_ENTER, 0, true, true, {{SELECT, 5}}},
    {"ENTER held long still presses once, on release", BUT_ENTER, 700, true, true, {{SELECT, 705}}},
    {"ENTER without a select callback does nothing", BUT_ENTER, 0, true, false, {}},
    {"fixed value: LEFT presses it", BUT_LEFT, 0, false, true, {{SELECT, 5}}},
    {"fixed value: RIGHT presses it", BUT_RIGHT, 0, false, true, {{SELECT, 5}}},
    {"fixed value: ENTER presses it", BUT_ENTER, 0, false, true, {{SELECT, 5}}},
    {"fixed value: a long RIGHT steps nothing", BUT_RIGHT, 650, false, false, {}},
};

TEST_F(TextSelectTest, KeysStepOrPressTheSelectedSelector)
{
    GUI_HandleButtons(1);
    for (const KeyCase &k : key_cases) {
        SCOPED_TRACE(k.what);
        calls.clear();
        create(10, 20, 60, 12, k.pressable);
        // A new selector is changeable, so the fixed cases switch that off after creation.
        GUI_TextSelectEnable(&sel, k.changeable);
        GUI_SetSelected(&sel.header);
        // The scan that sees the key comes 5 ms from now. This has to be set before down(), as the
        // time moves on during that call.
        pressed_at = now + 5;
        down(k.button);
        EXPECT_EQ(calls, std::vector<Call>{}) << "nothing happens on the press";
        hold(k.hold_ms);
        up(k.button);
        EXPECT_EQ(calls, k.calls);
        EXPECT_EQ(sel.state, TEXTSEL_IDLE);
        EXPECT_EQ(objTOUCHED, nullptr);
        // The next case creates sel again, so it has to leave the GUI first. The value carries
        // over, which does no harm as just the steps are compared.
        GUI_RemoveObj(&sel.header);
    }
}

/* A value wider than the selector, with or without arrows, pressable or
   not, selected or not, on a dark and on a lit screen: nothing outside the
   selector's box changes, and its arrows are left as they are drawn. */
TEST_F(TextSelectTest, AValueWiderThanTheSelectorStaysInsideItsBoxAndOffItsArrows)
{
    constexpr int X = 32, Y = 20, W = 40, H = 12;
    const auto wide_cb = [](guiObject_t *, int, void *) { return "Momentary"; };
    for (bool changeable : {true, false})
        for (bool pressable : {true, false})
            for (bool selected : {false, true})
                for (u16 screen : {u16(0), ON}) {
                    SCOPED_TRACE(std::string(changeable ? "arrows" : "fixed") + (pressable ? " pressable" : "") +
                                 (selected ? " selected" : "") + (screen ? " on a lit screen" : ""));
                    GUI_RemoveAllObjects();
                    FullRedraw = 0;  /* drawn on its own: it clears its box */
                    objSELECTED = nullptr;
                    sel = {};
                    LCD_FillRect(0, 0, 128, 64, screen);
                    GUI_CreateTextSelectPlate(&sel, X, Y, W, H, &desc, pressable ? select_cb : nullptr, wide_cb,
                                              this);
                    GUI_TextSelectEnable(&sel, changeable);
                    if (selected)
                        objSELECTED = &sel.header;
                    const std::string before = HEADLESS_LcdPicture();
                    GUI_DrawTextSelect(&sel.header);
                    const std::string after = HEADLESS_LcdPicture();
                    EXPECT_EQ(change_outside(before, after, X, Y, W, H), "") << after;
                    /* the three columns of each arrow hold the arrow alone */
                    for (int y = Y; y < Y + H; y++)
                        for (int x : {X, X + 1, X + 2, X + W - 3, X + W - 2, X + W - 1}) {
                            const int dx = x < X + 3 ? x - X : X + W - 1 - x;
                            const bool arrow = changeable && std::abs(y - (Y + H / 2)) == dx;
                            EXPECT_EQ(lit(after, x, y), arrow) << x << "," << y << "\n" << after;
                        }
                }
}

TEST_F(TextSelectTest, ReleaseInAnUnexpectedStateIsReportedAndIgnored)
{
    create(10, 20, 60, 12, true);
    // Drops what was printed so far, so that the takes below hold nothing but the output of the
    // releases.
    HEADLESS_TakeOutput();
    EXPECT_EQ(GUI_TouchTextSelect(&sel.header, nullptr, PRESS_RELEASE), 0) << "idle: nothing to release";
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    for (u8 state : {3, 5, 6, 8}) {
        // Set by hand and released by a direct call, without a key. The result 0 says that no
        // release was handled, although a message is printed.
        sel.state = state;
        EXPECT_EQ(GUI_TouchTextSelect(&sel.header, nullptr, PRESS_RELEASE), 0);
        EXPECT_EQ(HEADLESS_TakeOutput(), "Error: Should not get here\n");
    }
    // Long steps are made while the key is held, so this release is handled, with result 1, but
    // calls no callback.
    sel.state = TEXTSEL_RIGHT | TEXTSEL_LONG;
    EXPECT_EQ(GUI_TouchTextSelect(&sel.header, nullptr, PRESS_RELEASE), 1);
    EXPECT_EQ(sel.state, TEXTSEL_IDLE);
    EXPECT_EQ(calls, std::vector<Call>{}) << "after long steps the release adds nothing";
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(TextSelectTest, CreationSetsTheStyleByPressabilityAndZeroSizesDropTheBox)
{
    create(0, 0, 60, 10, true);
    EXPECT_EQ(sel.desc.style, LABEL_BOX);
    EXPECT_EQ(sel.enable, TEXTSEL_CHANGEABLE | TEXTSEL_PRESSABLE);
    EXPECT_EQ(sel.fontColor, 0xffff);
    EXPECT_EQ(sel.type, TEXTSELECT_ZERE10);
    EXPECT_EQ(sel.button, nullptr);
    EXPECT_TRUE(GUI_IsSelectable(&sel.header));
    GUI_RemoveObj(&sel.header);

    create(0, 0, 60, 10, false);
    EXPECT_EQ(sel.desc.style, LABEL_CENTER);
    EXPECT_EQ(sel.enable, TEXTSEL_CHANGEABLE);
    GUI_RemoveObj(&sel.header);

    // Being pressable would give a box, but the width of 0 takes it away.
    create(0, 0, 0, 10, true);
    EXPECT_EQ(sel.desc.style, LABEL_NO_BOX);
    GUI_RemoveObj(&sel.header);

    desc.style = LABEL_UNDERLINE;
    GUI_CreateTextSelectPlate(&sel, 0, 0, 60, 0, &desc, nullptr, value_cb, this);
    EXPECT_EQ(sel.desc.style, LABEL_NO_BOX) << "the press setting replaces the underline, then the height of 0 the box";
}

TEST_F(TextSelectTest, EnableMarksDirtyOnlyOnAChangeAndPressEnableSetsTheStyle)
{
    create(0, 0, 60, 10, false);
    // Drawing clears earlier marks, so a mark seen below comes from the enable calls.
    GUI_DrawScreen();
    GUI_TextSelectEnable(&sel, 1);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&sel.header));
    GUI_TextSelectEnable(&sel, 0);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&sel.header));
    EXPECT_EQ(GUI_IsTextSelectEnabled(&sel.header), 0);
    GUI_TextSelectEnablePress(&sel, 1);
    // The two bits are independent: changeable was taken off above, so pressable is left alone.
    EXPECT_EQ(sel.enable, TEXTSEL_PRESSABLE);
    EXPECT_EQ(sel.desc.style, LABEL_BOX);
    GUI_TextSelectEnablePress(&sel, 0);
    EXPECT_EQ(sel.enable, 0);
    EXPECT_EQ(sel.desc.style, LABEL_CENTER);
}

struct HelperCase {
    s32 value, min, max;
    // The sign gives the direction and the size the kind of step: 1 is a short step, 2 or more a
    // long one.
    s8 dir;
    u32 shortstep, longstep;
    s32 result;
    u8 changed;
};

TEST(TextSelectHelper, StepsByDirectionAndClampsToTheRange)
{
    // The result is the value plus or minus the step, clamped to the range; changed tells whether
    // it differs from the value passed in. So 12 in 0 to 10 becomes 10 with changed 1, while 10
    // stays 10 with 0. In the last two cases the sum itself leaves s32: 2147483000 + 4000 is more
    // than 2147483647, so clamping after a plain s32 addition would come too late.
    const HelperCase cases[] = {
        {5, 0, 10, 1, 1, 5, 6, 1},
        {8, 0, 10, 2, 1, 5, 10, 1},        /* the long step is cut at max */
        {10, 0, 10, 1, 1, 5, 10, 0},       /* at max: unchanged */
        {3, 0, 10, -2, 1, 5, 0, 1},        /* the long step is cut at min */
        {3, 0, 10, -1, 1, 5, 2, 1},
        {0, 0, 10, -1, 1, 5, 0, 0},        /* at min: unchanged */
        {5, 0, 10, 0, 1, 5, 5, 0},         /* direction 0 only asks */
        {5, 0, 100, 3, 1, 20, 25, 1},      /* beyond 2 is a long step too */
        {50, 0, 100, -7, 1, 20, 30, 1},
        {12, 0, 10, 1, 1, 5, 10, 1},       /* a value above the range is brought in */
        {-4, 0, 10, -1, 1, 5, 0, 1},
        {2147483000, -5, 2147483647, 2, 1, 4000, 2147483647, 1},  /* no overflow on the way */
        {-2147483000, -2147483647 - 1, 0, -2, 1, 4000, -2147483647 - 1, 1},
    };
    for (const HelperCase &c : cases) {
        // The cast prints dir as a number; streamed as s8 it would come out as a character.
        SCOPED_TRACE(testing::Message() << c.value << " in [" << c.min << ", " << c.max << "] dir " << int(c.dir));
        // Neither 0 nor 1, so the check below fails unless the helper writes the flag in the
        // unchanged cases too.
        u8 changed = 7;
        EXPECT_EQ(GUI_TextSelectHelper(c.value, c.min, c.max, c.dir, c.shortstep, c.longstep, &changed), c.result);
        EXPECT_EQ(changed, c.changed);
        // The flag is optional: a null pointer must be accepted and give the same result.
        EXPECT_EQ(GUI_TextSelectHelper(c.value, c.min, c.max, c.dir, c.shortstep, c.longstep, nullptr), c.result);
    }
}

} // namespace
