/* The widget core: selection walks and key handling on small pages, ENTER as
   a press and release, dialogs and modal objects, removal and the refresh. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "gui_fixture.h"
#include "screen_model.h"

namespace {

struct Presses {
    std::vector<std::string> log;
};
Presses presses;

void label_pressed(guiObject_t *obj, s8 press_type, const void *data)
{
    presses.log.push_back(std::string(static_cast<const char *>(data)) + (press_type == PRESS_DOWN ? " down" : " up"));
    (void)obj;
}

void button_pressed(guiObject_t *, const void *data)
{
    presses.log.push_back(std::string(static_cast<const char *>(data)) + " fired");
}

std::vector<guiObject_t *> notified;
void notify(guiObject_t *obj)
{
    notified.push_back(obj);
}

std::vector<u8> dialog_results;
void dialog_done(u8 state, void *)
{
    dialog_results.push_back(state);
}

/* Counts how often each label's text was asked for, which a label does
   once per draw. */
int draws[8];
const char *counted_text(guiObject_t *, const void *data)
{
    const char *text = static_cast<const char *>(data);
    draws[text[0] - 'A']++;
    return text;
}

class GuiCore : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        presses = {};
        notified.clear();
        dialog_results.clear();
        memset(draws, 0, sizeof draws);
        memset(labels, 0, sizeof labels);
        GUI_HandleButtons(1);
    }

    /* A pressable (so selectable) label one text line high at row y. */
    guiObject_t *pressable(int i, u16 y, const char *text)
    {
        return GUI_CreateLabelBox(&labels[i], 0, y, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, label_pressed,
                                  text);
    }
    guiObject_t *plain(int i, u16 y, const char *text)
    {
        return GUI_CreateLabelBox(&labels[i], 0, y, 60, 9, &Display.font[STYLE_DEFAULT], nullptr, nullptr, text);
    }

    /* Selects the object whose text is text (none for ""). */
    static void select(const std::string &text)
    {
        objSELECTED = nullptr;
        if (!text.empty()) {
            const ScreenObject *s = SCREEN_Find(text);
            ASSERT_NE(s, nullptr) << text << "\n" << SCREEN_Describe();
            objSELECTED = const_cast<guiObject_t *>(s->obj);
        }
    }

    guiLabel labels[8];
    guiButton buttons[2];
    guiDialog gui_dialog;
};

} // namespace

/* A: selectable; B: not selectable; C: selectable but hidden; D, E selectable. */
TEST_F(GuiCore, SelectionSkipsHiddenAndUnselectableAndWrapsBothWays)
{
    pressable(0, 0, "A");
    plain(1, 10, "B");
    GUI_SetHidden(pressable(2, 20, "C"), 1);
    pressable(3, 30, "D");
    pressable(4, 40, "E");

    struct Case {
        const char *from;
        int key;
        const char *to;
    };
    const Case cases[] = {
        {"", BUT_DOWN, "A"},  /* nothing selected: both directions select the first */
        {"", BUT_UP, "A"},
        {"A", BUT_DOWN, "D"}, /* B and C are skipped */
        {"D", BUT_UP, "A"},
        {"D", BUT_DOWN, "E"},
        {"E", BUT_DOWN, "A"}, /* wraps to the top */
        {"A", BUT_UP, "E"},   /* and to the bottom */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " key " + std::to_string(c.key));
        select(c.from);
        tap(c.key);
        EXPECT_EQ(SCREEN_SelectedText(), c.to) << SCREEN_Describe();
    }
}

TEST_F(GuiCore, MovesHappenOnReleaseAndLongPressesMoveNothing)
{
    pressable(0, 0, "A");
    pressable(1, 10, "B");
    select("A");
    down(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "A");  /* the press is taken, nothing moves yet */
    up(BUT_DOWN);
    EXPECT_EQ(SCREEN_SelectedText(), "B");

    hold_button(BUT_DOWN, 750);  /* long presses, then a release that had them */
    EXPECT_EQ(SCREEN_SelectedText(), "B");
    hold_button(BUT_UP, 600);
    EXPECT_EQ(SCREEN_SelectedText(), "B");
}

TEST_F(GuiCore, SelectionChangesAreNotifiedAndExitDropsTheSelection)
{
    guiObject_t *a = pressable(0, 0, "A");
    guiObject_t *b = pressable(1, 10, "B");
    GUI_SelectionNotify(notify);
    tap(BUT_DOWN);
    tap(BUT_DOWN);
    a->flags &= ~OBJ_DIRTY;
    b->flags &= ~OBJ_DIRTY;
    tap(BUT_EXIT);
    EXPECT_EQ(objSELECTED, nullptr);
    EXPECT_TRUE(GUI_ObjectNeedsRedraw(b));   /* drawn without its selected look */
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(a));
    EXPECT_EQ(notified, (std::vector<guiObject_t *>{a, b, nullptr}));

    GUI_SetSelected(a);
    EXPECT_EQ(notified.back(), a);
    GUI_SetSelectable(a, 0);  /* clearing it on the selection drops the selection */
    EXPECT_EQ(objSELECTED, nullptr);
}

TEST_F(GuiCore, EnterPressesOnPressAndReleasesOnRelease)
{
    pressable(0, 0, "A");
    GUI_CreateButton(&buttons[0], 0, 20, BUTTON_ZERE10, nullptr, 0xffff, button_pressed, "Ok");
    select("A");
    down(BUT_ENTER);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"A down"}));
    EXPECT_EQ(objTOUCHED, &labels[0].header);
    up(BUT_ENTER);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"A down", "A up"}));
    EXPECT_EQ(objTOUCHED, nullptr);

    /* a button acts on the release, once */
    presses = {};
    tap(BUT_DOWN);
    ASSERT_EQ(SCREEN_SelectedText(), "Ok");
    down(BUT_ENTER);
    EXPECT_TRUE(presses.log.empty());
    EXPECT_EQ(objTOUCHED, &buttons[0].header);
    up(BUT_ENTER);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"Ok fired"}));

    /* holding ENTER presses once and releases once */
    presses = {};
    hold_button(BUT_ENTER, 800);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"Ok fired"}));
}

TEST_F(GuiCore, ASecondObjectIsNotPressedWhileTheFirstWaitsForItsRelease)
{
    pressable(0, 0, "A");
    pressable(1, 10, "B");
    select("A");
    down(BUT_ENTER);  /* A waits for its release */
    tap(BUT_DOWN);    /* a key pressed meanwhile still moves the selection */
    ASSERT_EQ(SCREEN_SelectedText(), "B");
    up(BUT_ENTER);    /* not the selection's release: nothing */
    tap(BUT_ENTER);   /* B is not pressed while A waits */
    EXPECT_EQ(presses.log, (std::vector<std::string>{"A down"}));
    EXPECT_EQ(objTOUCHED, &labels[0].header);
}

TEST_F(GuiCore, EnterTouchesTheCentreOfTheSelectedObject)
{
    /* the touch goes to the first object taking the point (x + w / 2,
       y + h / 2), far edges of boxes included */
    GUI_CreateLabelBox(&labels[0], 0, 0, 13, 12, &Display.font[STYLE_DEFAULT], nullptr, label_pressed, "B");
    GUI_CreateLabelBox(&labels[1], 10, 10, 7, 5, &Display.font[STYLE_DEFAULT], nullptr, label_pressed, "A");
    GUI_CreateLabelBox(&labels[2], 20, 20, 5, 5, &Display.font[STYLE_DEFAULT], nullptr, label_pressed, "C");
    select("C");  /* (22, 22): inside C only */
    tap(BUT_ENTER);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"C down", "C up"}));
    select("A");  /* (13, 12): B's far corner, and B comes first */
    down(BUT_ENTER);
    EXPECT_EQ(presses.log, (std::vector<std::string>{"C down", "C up", "B down"}));
    EXPECT_EQ(objTOUCHED, &labels[0].header);
}

TEST_F(GuiCore, ADialogConfinesTheKeysToItsButtons)
{
    pressable(0, 0, "A");
    pressable(1, 10, "B");
    select("A");
    GUI_CreateDialog(&gui_dialog, 0, 5, 128, 50, "T", nullptr, dialog_done, dtOkCancel, const_cast<char *>("Sure?"));
    EXPECT_EQ(SCREEN_SelectedText(), "Cancel");  /* the default button */
    const char *const walk[] = {"Ok", "Cancel", "Ok"};
    for (const char *expected : walk) {
        tap(BUT_DOWN);
        EXPECT_EQ(SCREEN_SelectedText(), expected);
    }
    tap(BUT_UP);
    EXPECT_EQ(SCREEN_SelectedText(), "Cancel");
    tap(BUT_LEFT);  /* other keys are not given to the page */
    EXPECT_TRUE(presses.log.empty());

    tap(BUT_EXIT);  /* fires the default button */
    EXPECT_EQ(dialog_results, (std::vector<u8>{0}));
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(GUI_IsModal(), nullptr);
    EXPECT_EQ(SCREEN_Walk().size(), 2u);

    GUI_CreateDialog(&gui_dialog, 0, 5, 128, 50, "T", nullptr, dialog_done, dtOkCancel, const_cast<char *>("Sure?"));
    tap(BUT_UP);
    ASSERT_EQ(SCREEN_SelectedText(), "Ok");
    tap(BUT_ENTER);
    EXPECT_EQ(dialog_results, (std::vector<u8>{0, 1}));
    tap(BUT_DOWN);  /* the page has the keys again */
    EXPECT_EQ(SCREEN_SelectedText(), "A");
}

TEST_F(GuiCore, AModalObjectConfinesTheWalksToItselfAndWhatFollows)
{
    pressable(0, 0, "A");
    guiObject_t *modal = pressable(1, 10, "M");
    pressable(2, 20, "C");
    modal->flags |= OBJ_MODAL;
    const char *const down_walk[] = {"M", "C", "M"};
    for (const char *expected : down_walk) {
        tap(BUT_DOWN);
        EXPECT_EQ(SCREEN_SelectedText(), expected);
    }
    tap(BUT_UP);
    EXPECT_EQ(SCREEN_SelectedText(), "C");  /* wraps to the bottom without reaching A */
    GUI_SetHidden(modal, 1);          /* a hidden modal object confines nothing */
    EXPECT_EQ(GUI_IsModal(), nullptr);
    tap(BUT_DOWN);                    /* wraps to the top of the page */
    EXPECT_EQ(SCREEN_SelectedText(), "A");
}

TEST_F(GuiCore, RemovingRaisesTheFullRedrawAndAHierarchyFromItsObject)
{
    pressable(0, 0, "A");
    guiObject_t *b = pressable(1, 10, "B");
    pressable(2, 20, "C");
    guiObject_t *d = pressable(3, 30, "D");
    GUI_SetSelected(d);
    FullRedraw = 0;
    GUI_RemoveHierObjects(b);  /* B, C and D */
    ASSERT_EQ(SCREEN_Walk().size(), 1u) << SCREEN_Describe();
    EXPECT_EQ(objSELECTED, nullptr);
    EXPECT_EQ(FullRedraw, 1);
    EXPECT_FALSE(b->flags & OBJ_USED);

    GUI_RemoveHierObjects(b);  /* not in the list: nothing */
    EXPECT_EQ(SCREEN_Walk().size(), 1u);

    pressable(1, 10, "B");
    FullRedraw = 0;
    GUI_RemoveObj(&labels[1].header);
    EXPECT_EQ(FullRedraw, 1);  /* objects remain */
    GUI_RemoveObj(&labels[0].header);
    EXPECT_EQ(FullRedraw, 2);  /* the list is empty */
    EXPECT_TRUE(GUI_IsEmpty());
}

TEST_F(GuiCore, RemovingADialogRemovesWhatFollowsIt)
{
    pressable(0, 0, "A");
    GUI_CreateDialog(&gui_dialog, 0, 5, 128, 50, "T", nullptr, dialog_done, dtOkCancel, const_cast<char *>("Sure?"));
    pressable(1, 10, "made over the dialog");
    ASSERT_EQ(SCREEN_Walk().size(), 5u);
    GUI_RemoveObj(&gui_dialog.header);
    ASSERT_EQ(SCREEN_Walk().size(), 1u) << SCREEN_Describe();
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(objSELECTED, nullptr);  /* the Cancel button was selected */
    tap(BUT_EXIT);
    EXPECT_TRUE(dialog_results.empty());  /* removed, not closed; no modal keys left */
}

TEST_F(GuiCore, ConnectingAnObjectTwiceKeepsTheListStraight)
{
    guiObject_t *a = pressable(0, 0, "A");
    pressable(1, 10, "B");
    connect_object(a);  /* moves A to the end instead of making a circle */
    std::vector<std::string> texts;
    int steps = 0;
    for (guiObject_t *obj = objHEAD; obj && steps < 10; obj = obj->next, steps++)
        texts.push_back(static_cast<const char *>(reinterpret_cast<guiLabel *>(obj)->cb_data));
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "A"}));
    connect_object(a);  /* the last one, again */
    EXPECT_EQ(objHEAD->next, a);
    EXPECT_EQ(a->next, nullptr);

    /* made again in its record while in the list: the old widget is
       removed first, so the objects after it stay in the list */
    pressable(2, 20, "C");
    pressable(0, 0, "A");  /* B, A, C: A is made again in the middle */
    texts.clear();
    steps = 0;
    for (guiObject_t *obj = objHEAD; obj && steps < 10; obj = obj->next, steps++)
        texts.push_back(static_cast<const char *>(reinterpret_cast<guiLabel *>(obj)->cb_data));
    EXPECT_EQ(texts, (std::vector<std::string>{"B", "C", "A"}));
}

/* A keyboard made again in its record while it is open leaves one key
   registration, not a chain through itself. */
TEST_F(GuiCore, KeyboardMadeAgainInItsRecordKeepsTheKeyChainWhole)
{
    static guiKeyboard keyboard;
    static char text[8] = "";
    static int done = -1;
    GUI_CreateKeyboard(&keyboard, KEYBOARD_ALPHA, text, 7, [](guiObject_t *, void *) {}, &done);
    GUI_CreateKeyboard(&keyboard, KEYBOARD_ALPHA, text, 7, [](guiObject_t *, void *) {}, &done);
    int count = 0;
    for (guiObject_t *obj = objHEAD; obj && count < 10; obj = obj->next)
        count++;
    EXPECT_EQ(count, 1);
    tap(BUT_EXIT);  /* reaches the keyboard once and ends the scan */
    EXPECT_EQ(done, 0);
    GUI_RemoveObj(&keyboard.header);
}

TEST_F(GuiCore, RefreshDrawsOnlyDirtyObjectsAndClearsHiddenOnes)
{
    GUI_CreateLabelBox(&labels[0], 0, 0, 40, 9, &Display.font[STYLE_DEFAULT], counted_text, nullptr, "A");
    GUI_CreateLabelBox(&labels[1], 0, 20, 40, 9, &Display.font[STYLE_DEFAULT], counted_text, nullptr, "B");
    GUI_DrawScreen();
    EXPECT_EQ(draws[0], 1);
    EXPECT_EQ(draws[1], 1);

    GUI_RefreshScreen();  /* nothing changed */
    EXPECT_EQ(draws[0] + draws[1], 2);

    GUI_Redraw(&labels[1]);
    GUI_RefreshScreen();
    EXPECT_EQ(draws[0], 1);
    EXPECT_EQ(draws[1], 2);

    GUI_SetHidden(&labels[1].header, 0);  /* already shown: not dirty */
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&labels[1].header));

    /* a hidden object's box is cleared once and it is not drawn */
    const std::string before = HEADLESS_LcdPicture();
    ASSERT_NE(before.substr(20 * 129, 9 * 129).find('#'), std::string::npos);
    GUI_SetHidden(&labels[1].header, 1);
    GUI_RefreshScreen();
    EXPECT_EQ(draws[1], 2);
    EXPECT_EQ(HEADLESS_LcdPicture().substr(20 * 129, 9 * 129).find('#'), std::string::npos);
    EXPECT_EQ(HEADLESS_LcdPicture().substr(0, 20 * 129), before.substr(0, 20 * 129));
    EXPECT_FALSE(GUI_ObjectNeedsRedraw(&labels[1].header));
}

TEST_F(GuiCore, UnderADialogOnlyAFullRedrawOfLevelTwoRedrawsThePage)
{
    GUI_CreateLabelBox(&labels[0], 0, 0, 40, 9, &Display.font[STYLE_DEFAULT], counted_text, nullptr, "A");
    GUI_DrawScreen();
    GUI_CreateDialog(&gui_dialog, 10, 20, 108, 40, "T", nullptr, dialog_done, dtOk, const_cast<char *>("Hi"));
    GUI_RefreshScreen();
    EXPECT_EQ(draws[0], 1);  /* the page under the dialog is left as it is */
    LCD_FillRect(127, 0, 1, 1, 1);  /* a mark a full redraw would clear */

    struct Case {
        u8 full_redraw;
        int page_draws;
        char mark;
    };
    const Case cases[] = {{1, 0, '#'}, {2, 1, '.'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.full_redraw);
        const int before = draws[0];
        GUI_Redraw(&labels[0]);  /* dirty, but under the dialog */
        FullRedraw = c.full_redraw;
        GUI_RefreshScreen();
        EXPECT_EQ(draws[0] - before, c.page_draws);
        EXPECT_EQ(HEADLESS_LcdPicture()[127], c.mark);
        EXPECT_EQ(FullRedraw, 0);
    }
}

TEST_F(GuiCore, ATransparentObjectIsClearedBeforeItIsDrawn)
{
    GUI_CreateButton(&buttons[0], 0, 0, BUTTON_ZERE10, nullptr, 0xffff, nullptr, "Ok");
    GUI_DrawScreen();
    /* the corner outside the rounded frame, which the button's own
       drawing does not touch */
    LCD_FillRect(0, 0, 1, 1, 1);
    GUI_Redraw(&buttons[0]);
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_LcdPicture()[0], '.');
    LCD_FillRect(0, 0, 1, 1, 1);
    buttons[0].header.flags &= ~OBJ_TRANSPARENT;
    GUI_Redraw(&buttons[0]);
    GUI_RefreshScreen();
    EXPECT_EQ(HEADLESS_LcdPicture()[0], '#');
}
