/* Labels and the text-in-a-box rule: every box style against golden
   pictures, the selected looks, the blink colour, boxes too small for their
   corners, and the label's style and press handling. */
#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Draws labels and bare texts on the headless LCD and checks the rules for placing, clipping,
// framing, selecting and blinking. Most drawing tests call GUI_DrawLabelHelper directly with a
// descriptor from style(); the others create the fixture's label and go through creation,
// selection, drawing or the ENTER key. Whole looks are compared with golden pictures, single rules
// by lit areas and pixel counts. The blink colour is global and changes with each blinking draw,
// so setup gives it a known start.
constexpr u16 ON = 0xffff;

/* One text drawn with GUI_DrawLabelHelper. */
struct Text {
    u16 x, y, w, h;
    const char *str;
    LabelDesc desc;
    u8 selected;
};

// Defaults to lit text with no fill and no outline. The font comes last here, though it is the
// first field of LabelDesc, so that most calls can leave it out; creating a label with font 0
// gives it the default font.
LabelDesc style(LabelType type, u16 font_color = ON, u16 fill = 0, u16 outline = 0, u8 font = 0)
{
    return LabelDesc{font, font_color, fill, outline, type};
}

class LabelTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // A blinking draw flips this colour before it uses it, so a start of 0xffff makes the
        // first blinking text of a test dark.
        blink_fontcolor = 0xffff;
    }

    static void draw(const std::vector<Text> &texts)
    {
        for (const Text &t : texts)
            GUI_DrawLabelHelper(t.x, t.y, t.w, t.h, t.str, &t.desc, t.selected);
    }

    /* Records the press callback's calls. */
    static void on_press(guiObject_t *obj, s8 press_type, const void *data)
    {
        // Needs the fixture as the label's data; the text therefore has to come from a text
        // callback and not from the data pointer.
        auto *self = static_cast<LabelTest *>(const_cast<void *>(data));
        EXPECT_EQ(obj, &self->label.header);
        self->presses.push_back(press_type);
    }

    static const char *text_of(guiObject_t *, const void *) { return "Timers"; }

    guiLabel label = {};
    std::vector<int> presses;
};

TEST_F(LabelTest, FramedStylesDrawBoxesBracketsAndSquareBoxes)
{
    // Brackets change shape when the height exceeds twice the width: 11 x 30 does, as 30 > 22,
    // while 8 x 16 does not, as 16 equals 16.
    draw({
        {2, 2, 40, 13, "Box", style(LABEL_BOX), 0},
        {46, 2, 40, 13, "Brk", style(LABEL_BRACKET), 0},
        {90, 2, 11, 30, "V", style(LABEL_BRACKET), 0},       /* higher than twice its width: caps */
        {106, 2, 0, 0, "Fit", style(LABEL_BOX), 0},           /* sizes of 0 take the text's */
        {2, 18, 40, 13, "Sq", style(LABEL_SQUAREBOX, 0, ON), 0},  /* filled: dark text */
        {46, 18, 40, 13, "Sq", style(LABEL_SQUAREBOX), 0},        /* no fill: outline */
        {2, 34, 22, 9, "LongerText", style(LABEL_BOX), 0},        /* text wider than the box: at x */
        {106, 40, 8, 16, "", style(LABEL_BRACKET), 0},           /* exactly twice as high: side brackets */
    });
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_framed.txt"));
}

TEST_F(LabelTest, PlainStylesClearFillOutlineAndPlaceTheText)
{
    // Rows of boxes 11 high start 14 apart, which leaves room for the underline: the box at y 16
    // ends on row 26, its line is on row 27 and the next box starts on row 30. The last box, 7
    // high at y 57, ends on the bottom row 63.
    draw({
        {2, 2, 60, 11, "Inverted", style(LABEL_INVERTED), 0},
        {66, 2, 60, 11, "NoBox", style(LABEL_NO_BOX), 0},
        {2, 16, 60, 11, "Under", style(LABEL_UNDERLINE), 0},
        {66, 16, 60, 11, "Center", style(LABEL_CENTER, ON, 0, ON), 0},
        {2, 30, 60, 11, "Fill", style(LABEL_FILL, 0, ON, ON), 0},
        {66, 30, 60, 11, "Transp", style(LABEL_TRANSPARENT, ON, 0, ON), 0},
        {2, 44, 60, 11, "Left", style(LABEL_LEFT, ON, 0, ON), 0},
        {66, 44, 60, 11, "LeftC", style(LABEL_LEFTCENTER), 0},
        {2, 57, 60, 7, "Top", style(LABEL_CENTER, ON, 0, ON), 0},  /* text higher than the box: y + 1 */
    });
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_plain.txt"));
}

TEST_F(LabelTest, SelectedLooksFillOrInvertAndLeaveFillAlone)
{
    draw({
        {2, 2, 40, 13, "Box", style(LABEL_BOX), 1},
        {46, 2, 40, 13, "Brk", style(LABEL_BRACKET), 1},
        {90, 2, 36, 13, "Sq", style(LABEL_SQUAREBOX), 1},
        {2, 18, 4, 13, "", style(LABEL_BOX), 1},              /* 4 wide or less: a square fill */
        {10, 18, 50, 13, "Center", style(LABEL_CENTER, ON, 0, ON), 1},
        {64, 18, 20, 9, "WideText", style(LABEL_CENTER), 1},  /* the fill grows to the text */
        {2, 34, 60, 11, "Fill", style(LABEL_FILL, 0, ON, ON), 1},
        {66, 34, 60, 11, "NoBox", style(LABEL_NO_BOX), 1},
        {2, 50, 60, 11, "Under", style(LABEL_UNDERLINE), 1},
    });
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_selected.txt"));
}

TEST_F(LabelTest, SelectedFillIsDrawnExactlyAsUnselected)
{
    // Dark text on a lit fill, the look other styles take when selected, so an extra inversion
    // would show as a difference.
    const LabelDesc fill = style(LABEL_FILL, 0, ON, 0);
    GUI_DrawLabelHelper(10, 10, 60, 12, "Fill", &fill, 0);
    const std::string unselected = HEADLESS_LcdPicture();
    // Without this clear the first drawing would still be on the screen and could hide pixels the
    // second one fails to draw.
    LCD_Clear(0);
    GUI_DrawLabelHelper(10, 10, 60, 12, "Fill", &fill, 1);
    EXPECT_EQ(HEADLESS_LcdPicture(), unselected);
}

TEST_F(LabelTest, SelectedCenterIsLitBoxAtLeastAsLargeAsItsTextWithDarkText)
{
    const LabelDesc center = style(LABEL_CENTER);
    // The text is measured in the default font, the one the drawn text must come out in for the
    // sizes below to agree.
    LCD_SetFont(Display.font[STYLE_DEFAULT].font);
    u16 tw, th;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("Centered"), &tw, &th);
    GUI_DrawLabelHelper(10, 10, 20, 4, "Centered", &center, 1);
    const std::string picture = HEADLESS_LcdPicture();
    /* the box is 20 x 4, the text larger: the lit box takes the text's size */
    const LitArea area = lit_area(picture);
    EXPECT_EQ(area.x, 10);
    EXPECT_EQ(area.y, 10);
    EXPECT_EQ(area.w, tw);
    EXPECT_EQ(area.h, th);
    // The lit area only gives the outer bounds; fewer lit pixels than tw * th shows that some
    // inside them are dark, which is the text.
    EXPECT_LT(lit_count(picture), tw * th) << "the text is dark on the lit box";
}

TEST_F(LabelTest, UnderlineLiesOnTheRowBelowTheBoxAndTheTextIsCentred)
{
    // Names the tiny font because the expected rows depend on its height of 7.
    const LabelDesc under = style(LABEL_UNDERLINE, ON, 0, 0, Display.font[STYLE_TINY].font);
    GUI_DrawLabelHelper(10, 20, 50, 12, "HH", &under, 0);
    const std::string picture = HEADLESS_LcdPicture();
    // Tests the whole row 32, which is y 20 plus height 12, so a line that starts early or runs
    // past column 59 fails as well.
    for (int x = 0; x < 128; x++)
        EXPECT_EQ(lit(picture, x, 32), x >= 10 && x < 60) << "x " << x;
    /* a 7-pixel font in a box of 12: the text starts at y + 2 */
    const LitArea text = lit_area(picture, 0, 32);
    // The area stops before row 32 to leave the underline out. Centring is vertical only: x stays
    // at the box's left edge, and y is 20 + (12 - 7) / 2 = 22 in whole pixels.
    EXPECT_EQ(text.x, 10);
    EXPECT_EQ(text.y, 22);
    EXPECT_LE(text.h, 7);
}

TEST_F(LabelTest, BlinkingTextAlternatesBetweenDarkAndLitAtEveryDraw)
{
    const LabelDesc blink = style(LABEL_BLINK, ON, 0, ON);
    GUI_DrawLabelHelper(20, 20, 60, 13, "Blink", &blink, 0);
    // The colour went from 0xffff to 0 before the text was drawn, so the variable now holds the
    // colour on the screen, not the next one.
    EXPECT_EQ(blink_fontcolor, 0);
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_blink_dark.txt"));
    GUI_DrawLabelHelper(20, 20, 60, 13, "Blink", &blink, 0);
    EXPECT_EQ(blink_fontcolor, 0xffff);
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_blink_lit.txt"));
}

TEST_F(LabelTest, TwoBlinkingTextsDrawnInOnePassShowOppositePhases)
{
    const LabelDesc blink = style(LABEL_BLINK);
    GUI_DrawLabelHelper(0, 0, 40, 10, "Same", &blink, 0);
    GUI_DrawLabelHelper(0, 20, 40, 10, "Same", &blink, 0);
    const std::string picture = HEADLESS_LcdPicture();
    // Each row takes 129 characters with its line end, so this cuts out rows 0 to 9 and the next
    // line rows 20 to 29. The second text is lit because the first draw already flipped the shared
    // colour.
    EXPECT_EQ(lit_count(picture.substr(0, 10 * 129)), 0);
    EXPECT_GT(lit_count(picture.substr(20 * 129, 10 * 129)), 0);
}

/* Rounded boxes narrower or lower than 6 (twice the corner radius) and
   brackets narrower or lower than 3 stay inside their box: nothing wraps
   round to a coordinate near 65535 and draws across the screen. */
TEST_F(LabelTest, BoxesTooSmallForTheirCornersDrawWhatFitsInsideTheBox)
{
    // The sizes run past both limits, 3 for brackets and 6 for rounded corners. Taking two corners
    // of 3 from a width of 1 gives -5, which a u16 would hold as 65531.
    for (LabelType type : {LABEL_BOX, LABEL_BRACKET, LABEL_SQUAREBOX})
        for (u8 selected : {0, 1})
            for (u16 w = 1; w <= 7; w++)
                for (u16 h = 1; h <= 7; h++) {
                    SCOPED_TRACE(testing::Message() << "style " << type << " selected " << int(selected) << " "
                                                    << w << " x " << h);
                    // lit_area sees the whole screen, so the frame of the previous size has to go
                    // first.
                    LCD_Clear(0);
                    const LabelDesc desc = style(type);
                    GUI_DrawLabelHelper(60, 30, w, h, "", &desc, selected);
                    const LitArea area = lit_area(HEADLESS_LcdPicture());
                    // Stops here when nothing is lit: the area is then all zeros, and the position
                    // checks below would fail with a misleading message.
                    ASSERT_GT(area.w, 0) << "something of the frame is drawn";
                    EXPECT_GE(area.x, 60);
                    EXPECT_GE(area.y, 30);
                    // x + w is the first column after the lit area, so equality is allowed: the
                    // last lit column may be 60 + w - 1.
                    EXPECT_LE(area.x + area.w, 60 + w);
                    EXPECT_LE(area.y + area.h, 30 + h);
                }
}

TEST_F(LabelTest, SmallBoxesAndBracketsKeepAsMuchOfTheirShapeAsFits)
{
    std::vector<Text> texts;
    for (u16 i = 0; i < 7; i++) {
        const u16 size = i + 1;
        // The casts are needed because u16 arithmetic yields int, and a braced initializer refuses
        // to narrow it.
        texts.push_back({static_cast<u16>(2 + i * 10), 2, size, 8, "", style(LABEL_BOX), 0});
        texts.push_back({static_cast<u16>(2 + i * 10), 14, 8, size, "", style(LABEL_BOX), 0});
        texts.push_back({static_cast<u16>(2 + i * 10), 26, size, 8, "", style(LABEL_BOX), 1});
        // At 20 high even the widest, 7, is higher than twice its width, so this row covers the
        // caps; the brackets 10 wide and up to 7 high below cover the side form.
        texts.push_back({static_cast<u16>(2 + i * 10), 38, size, 20, "", style(LABEL_BRACKET), 0});
        // Four of these fit in the first row, at x 74, 86, 98 and 110; the other three go to y 14,
        // starting again at x 74.
        texts.push_back({static_cast<u16>(74 + (i % 4) * 12), static_cast<u16>(i < 4 ? 2 : 14), 10, size, "",
                         style(LABEL_BRACKET), 0});
    }
    draw(texts);
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/label_small_boxes.txt"));
}

/* Drawn as a plain text: the clear is as wide as the text and as high as
   the box, with no frame, and the text sits at the top-left corner. */
TEST_F(LabelTest, ZeroWidthBoxLabelIsPlainTextClearingOnlyUnderItsText)
{
    // On a lit screen the cleared area shows up as dark pixels, so its exact extent can be
    // checked.
    LCD_FillRect(0, 0, 128, 64, ON);
    const LabelDesc box = style(LABEL_BOX, ON);
    GUI_CreateLabelBox(&label, 10, 10, 0, 20, &box, nullptr, nullptr, "Hi");
    EXPECT_EQ(label.desc.style, LABEL_NO_BOX);
    GUI_DrawLabel(&label.header);
    // Measures with the font creation put into the label, since the descriptor passed in had font
    // 0.
    LCD_SetFont(label.desc.font);
    u16 tw, th;
    LCD_GetStringDimensions(reinterpret_cast<const u8 *>("Hi"), &tw, &th);
    const std::string picture = HEADLESS_LcdPicture();
    int text_pixels = 0;
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 128; x++) {
            // The column is tw wide but 20 high, rows 10 to 29. Outside it the screen must still
            // be lit, below the text it must be dark, and in the text's own rows lit pixels are
            // counted as text.
            const bool cleared = x >= 10 && x < 10 + tw && y >= 10 && y < 30;
            if (!cleared)
                ASSERT_TRUE(lit(picture, x, y)) << x << "," << y << " is outside the cleared text column";
            else if (y >= 10 + th)
                ASSERT_FALSE(lit(picture, x, y)) << x << "," << y << " is below the text: no frame";
            else
                text_pixels += lit(picture, x, y);
        }
    EXPECT_GT(text_pixels, 0);
}

TEST_F(LabelTest, CreationTakesTheDefaultFontAndIsSelectableOnlyWithAPressCallback)
{
    const LabelDesc under = style(LABEL_UNDERLINE);
    // With every bit set beforehand, the flag and callback checks below pass only if creation
    // writes those fields itself.
    memset(&label, 0xff, sizeof label);   /* an earlier use of the memory */
    GUI_CreateLabelBox(&label, 1, 2, 0, 9, &under, nullptr, nullptr, "x");
    EXPECT_EQ(label.desc.font, Display.font[STYLE_DEFAULT].font);
    EXPECT_NE(label.desc.font, 0);
    EXPECT_EQ(label.desc.style, LABEL_UNDERLINE) << "an underline keeps its style at width 0";
    EXPECT_EQ(label.header.Type, Label);
    EXPECT_FALSE(GUI_IsSelectable(&label.header));
    EXPECT_FALSE(label.header.flags & (OBJ_TRANSPARENT | OBJ_HIDDEN));
    EXPECT_EQ(label.strCallback, nullptr);
    // Takes the first label out of the object list before its record is used for the second.
    GUI_RemoveObj(&label.header);

    // The counterpart of the label above: a font other than 0 is kept, and the press callback
    // alone makes the difference in being selectable.
    const LabelDesc own_font = style(LABEL_CENTER, ON, 0, 0, Display.font[STYLE_MICRO].font);
    GUI_CreateLabelBox(&label, 1, 2, 30, 9, &own_font, text_of, on_press, this);
    EXPECT_EQ(label.desc.font, Display.font[STYLE_MICRO].font);
    EXPECT_EQ(label.desc.style, LABEL_CENTER);
    EXPECT_TRUE(GUI_IsSelectable(&label.header));
}

TEST_F(LabelTest, SetLabelDescMarksTheLabelDirtyOnlyWhenTheStyleChanges)
{
    const LabelDesc center = style(LABEL_CENTER);
    GUI_CreateLabelBox(&label, 0, 0, 40, 10, &center, nullptr, nullptr, "x");
    GUI_DrawScreen();
    ASSERT_FALSE(GUI_ObjectNeedsRedraw(&label.header));
    // Copied from the label and not from center, because creation replaced font 0 by the default
    // font; center would differ in that field and count as a change.
    LabelDesc same = label.desc;
    GUI_SetLabelDesc(&label, &same);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&label.header));
    LabelDesc other = same;
    other.fill_color = 1;
    GUI_SetLabelDesc(&label, &other);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&label.header));
    EXPECT_EQ(label.desc.fill_color, 1);
}

TEST_F(LabelTest, SelectedLabelDrawsItsTextCallbackInTheSelectedLook)
{
    const LabelDesc center = style(LABEL_CENTER);
    GUI_CreateLabelBox(&label, 10, 10, 60, 12, &center, text_of, on_press, this);
    GUI_SetSelected(&label.header);
    GUI_DrawLabel(&label.header);
    const std::string picture = HEADLESS_LcdPicture();
    // The reference is drawn on an empty screen with the label's own descriptor, so equal pictures
    // show that GUI_DrawLabel took both the callback's text and the selection into account.
    LCD_Clear(0);
    GUI_DrawLabelHelper(10, 10, 60, 12, "Timers", &label.desc, 1);
    EXPECT_EQ(picture, HEADLESS_LcdPicture());
}

/* A label whose text is wider and higher than its box, in every box style,
   selected or not, on a dark and on a lit screen: nothing outside the box
   changes (an underline keeps its line on the row just below the box). The
   text starts at the box's left edge and is cut at its right edge. */
TEST_F(LabelTest, TextLargerThanTheBoxIsCutToTheBox)
{
    const LabelType styles[] = {LABEL_NO_BOX,   LABEL_CENTER, LABEL_FILL,       LABEL_TRANSPARENT,
                                LABEL_UNDERLINE, LABEL_SQUAREBOX, LABEL_INVERTED, LABEL_LEFT,
                                LABEL_LEFTCENTER, LABEL_BOX,  LABEL_BRACKET,    LABEL_BLINK};
    constexpr u16 X = 30, Y = 20, W = 24, H = 10;
    static const char *const long_text = "Momentary\nToggle";
    // The lambdas capture nothing and so convert to plain function pointers; long_text can still
    // be used inside because it is static.
    const auto text_cb = [](guiObject_t *, const void *) { return long_text; };
    const auto press_cb = [](guiObject_t *, s8, const void *) {};
    for (LabelType type : styles)
        for (u8 selected : {0, 1})
            for (u16 screen : {u16(0), ON}) {
                SCOPED_TRACE("style " + std::to_string(type) + (selected ? " selected" : "") +
                             (screen ? " on a lit screen" : ""));
                reset_gui();
                LCD_FillRect(0, 0, 128, 64, screen);
                // Text, fill and outline are all lit, so whatever spills over the box shows on the
                // dark screen, while the lit screen shows what is cleared too far.
                const LabelDesc desc = style(type, ON, ON, ON);
                GUI_CreateLabelBox(&label, X, Y, W, H, &desc, text_cb, press_cb, nullptr);
                if (selected)
                    objSELECTED = &label.header;
                // Creation and selection come first, so only the draw itself lies between the two
                // pictures.
                const std::string before = HEADLESS_LcdPicture();
                GUI_DrawLabel(&label.header);
                const std::string after = HEADLESS_LcdPicture();
                // The underline's row is allowed for: the box covers rows 20 to 29 and the line is
                // on row 30, hence a height of 11. The other styles get no such extra row.
                const u16 h = type == LABEL_UNDERLINE ? H + 1 : H;
                EXPECT_EQ(change_outside(before, after, X, Y, W, h), "") << after;
            }
}

TEST_F(LabelTest, EnterCallsThePressCallbackWithPressThenRelease)
{
    const LabelDesc center = style(LABEL_CENTER);
    GUI_CreateLabelBox(&label, 10, 10, 60, 12, &center, text_of, on_press, this);
    GUI_HandleButtons(1);
    GUI_SetSelected(&label.header);
    down(BUT_ENTER);
    // Checked before the key comes up, so a label that reported both events only at the release
    // would fail here.
    EXPECT_EQ(presses, std::vector<int>{PRESS_DOWN});
    up(BUT_ENTER);
    EXPECT_EQ(presses, (std::vector<int>{PRESS_DOWN, PRESS_RELEASE}));
}

} // namespace
