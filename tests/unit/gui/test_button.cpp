/* Text buttons and rectangles: their size, their looks enabled, disabled
   and selected, acting on the release of ENTER, and the rectangle styles. */
#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"

namespace {

// Creates buttons and rectangles on the headless LCD and checks their boxes, flags, callbacks and
// pixels. The fixture holds the widget records and a click log. A button's data pointer serves
// both its text and its click callback: without a text callback it is the text itself, otherwise
// the tests pass the fixture, which on_click casts back to log the click. Looks are compared with
// golden pictures, while the clipping test compares the LCD before and after one draw.
constexpr u16 ON = 0xffff;

class ButtonTest : public GuiTest {
protected:
    // Works only for a button made with the fixture as its data. Buttons made with a string are
    // never pressed here, so the cast is not reached for them.
    static void on_click(guiObject_t *obj, const void *data)
    {
        auto *self = static_cast<ButtonTest *>(const_cast<void *>(data));
        self->clicks.push_back(obj);
    }

    // Ignores its data, which leaves that pointer free to carry the fixture to on_click.
    static const char *label_of(guiObject_t *, const void *) { return "Save"; }

    static void draw_cross(guiObject_t *obj, const void *)
    {
        // Colour 0 shows only on a lit fill. The - 1 ends the line on the box's last pixel: a 30 x
        // 20 box at (70, 2) gets a line from (70, 2) to (99, 21).
        const guiBox &b = obj->box;
        LCD_DrawLine(b.x, b.y, b.x + b.width - 1, b.y + b.height - 1, 0);
    }

    guiButton ok = {}, off = {}, sel = {}, plate = {};
    guiRect rects[4] = {};
    std::vector<guiObject_t *> clicks;
};

TEST_F(ButtonTest, TextButtonTakesTheSizeOfPictureEntryZero)
{
    EXPECT_EQ(GUI_ButtonWidth(BUTTON_ZERE10), 37);
    EXPECT_EQ(GUI_ButtonHeight(BUTTON_ZERE10), 15);
    GUI_CreateButton(&ok, 5, 6, BUTTON_ZERE10, nullptr, 0, on_click, "OK");
    EXPECT_EQ(ok.header.box.x, 5);
    EXPECT_EQ(ok.header.box.y, 6);
    EXPECT_EQ(ok.header.box.width, 37);
    EXPECT_EQ(ok.header.box.height, 15);
    EXPECT_EQ(ok.header.Type, Button);
    // Both bits have to be set; a plain truth test of the masked flags would pass with just one of
    // them.
    EXPECT_EQ(ok.header.flags & (OBJ_TRANSPARENT | OBJ_SELECTABLE), OBJ_TRANSPARENT | OBJ_SELECTABLE);
    EXPECT_EQ(ok.desc.font, Display.font[STYLE_DEFAULT].font);
    EXPECT_EQ(ok.enable, 1);
    EXPECT_EQ(ok.image, &image_map[DRAW_BTN32_15]);
}

TEST_F(ButtonTest, EnabledDisabledAndSelectedButtonsMatchTheirPicture)
{
    GUI_CreateButton(&ok, 2, 2, BUTTON_ZERE10, nullptr, 0, on_click, "OK");
    GUI_CreateButton(&off, 44, 2, BUTTON_ZERE10, nullptr, 0, on_click, "Off");
    GUI_CreateButton(&sel, 86, 2, BUTTON_ZERE10, label_of, 0, on_click, this);
    const LabelDesc small = {Display.font[STYLE_TINY].font, ON, 0, 0, LABEL_NO_BOX};
    GUI_CreateButtonPlateText(&plate, 2, 24, 60, 11, &small, nullptr, 0, on_click, "Plate text");
    // A new button is enabled and unselected, so both states are set before the one draw that puts
    // all four looks in a picture.
    GUI_ButtonEnable(&off.header, 0);
    GUI_SetSelected(&sel.header);
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/button_looks.txt"));
}

TEST_F(ButtonTest, EnableMarksTheButtonDirtyOnlyWhenItChanges)
{
    GUI_CreateButton(&ok, 2, 2, BUTTON_ZERE10, nullptr, 0, on_click, "OK");
    // The draw leaves the button without a dirty mark, so a mark seen later comes from
    // GUI_ButtonEnable.
    GUI_DrawScreen();
    GUI_ButtonEnable(&ok.header, 1);
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&ok.header));
    GUI_ButtonEnable(&ok.header, 0);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(&ok.header));
    EXPECT_EQ(GUI_IsButtonEnabled(&ok.header), 0);
}

/* Disabling only drops the frame: ENTER still presses the button, and the
   callback runs on the release, not on the press. */
TEST_F(ButtonTest, DisabledButtonStillCallsItsCallbackOnTheReleaseOfEnter)
{
    GUI_CreateButton(&off, 10, 10, BUTTON_ZERE10, label_of, 0, on_click, this);
    GUI_ButtonEnable(&off.header, 0);
    GUI_HandleButtons(1);
    GUI_SetSelected(&off.header);
    down(BUT_ENTER);
    EXPECT_TRUE(clicks.empty());
    // objTOUCHED holds the pressed button until its release, which is what pairs the two key
    // events.
    EXPECT_EQ(objTOUCHED, &off.header);
    up(BUT_ENTER);
    EXPECT_EQ(clicks, std::vector<guiObject_t *>{&off.header});
    EXPECT_EQ(objTOUCHED, nullptr);
}

TEST_F(ButtonTest, PlateTextTakesTheGivenStyleAndSize)
{
    const LabelDesc desc = {Display.font[STYLE_MICRO].font, ON, 0, 0, LABEL_CENTER};
    GUI_CreateButtonPlateText(&plate, 3, 4, 50, 9, &desc, label_of, 0, on_click, this);
    EXPECT_EQ(plate.header.box.width, 50);
    EXPECT_EQ(plate.header.box.height, 9);
    EXPECT_EQ(plate.desc.font, desc.font);
    EXPECT_EQ(plate.desc.style, LABEL_CENTER);
    EXPECT_EQ(plate.image, &image_map[DRAW_BTN32_15]);
}

/* A text wider and higher than its button, enabled, disabled or selected,
   on a dark and on a lit screen: nothing outside the button's box changes. */
TEST_F(ButtonTest, TextLargerThanTheButtonIsCutToItsBox)
{
    constexpr u16 X = 30, Y = 20, W = 30, H = 9;
    for (int look : {0, 1, 2})  /* enabled, disabled, selected */
        for (u16 screen : {u16(0), ON}) {
            SCOPED_TRACE(std::to_string(look) + (screen ? " on a lit screen" : ""));
            // The same record is used in all six rounds, so the old widget goes first. The pending
            // full redraw and the selection are reset too, so that no round sees the state of the
            // one before.
            GUI_RemoveAllObjects();
            FullRedraw = 0;
            objSELECTED = nullptr;
            // A dark screen shows pixels wrongly lit outside the box, a lit one pixels wrongly
            // cleared there.
            LCD_FillRect(0, 0, 128, 64, screen);
            GUI_CreateButtonPlateText(&plate, X, Y, W, H, &Display.font[STYLE_DEFAULT], nullptr, 0, on_click,
                                      "Momentary\nToggle");
            GUI_ButtonEnable(&plate.header, look != 1);
            if (look == 2)
                objSELECTED = &plate.header;
            // Taken after creation and right before a direct draw, so the two pictures differ by
            // the button's own drawing alone.
            const std::string before = HEADLESS_LcdPicture();
            GUI_DrawButton(&plate.header);
            const std::string after = HEADLESS_LcdPicture();
            EXPECT_EQ(change_outside(before, after, X, Y, W, H), "") << after;
        }
}

TEST_F(ButtonTest, RectanglesClearOrFillOutlineAndCallTheirCallbackOnTop)
{
    const LabelDesc outline = {0, 0, 0, ON, LABEL_TRANSPARENT};
    const LabelDesc filled = {0, 0, ON, ON, LABEL_FILL};      /* fill equals outline: no outline */
    const LabelDesc framed = {0, 0, ON, 0, LABEL_FILL};       /* dark outline on a lit fill */
    const LabelDesc dark = {0, 0, 0, 0, LABEL_CENTER};        /* nothing lit */
    GUI_CreateRect(&rects[0], 2, 2, 30, 20, &outline);
    GUI_CreateRect(&rects[1], 36, 2, 30, 20, &filled);
    GUI_CreateRectCB(&rects[2], 70, 2, 30, 20, &framed, draw_cross, nullptr);
    GUI_CreateRect(&rects[3], 104, 2, 20, 20, &dark);
    // A rectangle's callback draws and takes no press, so having one does not make it selectable.
    EXPECT_FALSE(GUI_IsSelectable(&rects[2].header));
    EXPECT_EQ(rects[2].header.Type, Rect);
    GUI_DrawScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/gui/golden/rect_styles.txt"));
}

} // namespace
