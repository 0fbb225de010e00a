/* The on-screen keyboard: its three layouts on the screen, moving the
   highlight, the typing rules, and handing the text back through cb_data. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "golden.h"
#include "gui/128x64x1/keyboard_keys.h"
#include "gui_fixture.h"
#include "lcd_pixels.h"
#include "music.h"

namespace {

/* What the keyboard's callback was handed. */
struct Returned {
    int calls = 0;
    guiObject_t *obj = nullptr;
    void *data = nullptr;
    int result = 0;  /* the integer at data when it was called */
};
// Shared by all tests through on_return, so it is reset in SetUp and again for each case that
// counts calls.
Returned returned;

void on_return(guiObject_t *obj, void *data)
{
    returned.calls++;
    returned.obj = obj;
    returned.data = data;
    // The integer is copied during the call, so a test can tell the value the callback saw from
    // the value left afterwards. Null data counts as 0.
    returned.result = data ? *static_cast<int *>(data) : 0;
}

class KeyboardTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Gives each tune its own note length, which last_tune relies on to name the tune that was
        // played.
        write_distinct_tunes(sections.data(), MUSIC_TOTAL);
        Transmitter.volume = 10;
        returned = {};
        memset(text, 0, sizeof text);
    }

    void open(KeyboardType type, const char *start, s32 max_size, guiKeyboardCallback cb = on_return)
    {
        // The keyboard edits this buffer in place, so the start text has to be there before it is
        // created. start must fit in the 40 bytes of text with its terminating zero. For the
        // letter and symbol layouts max_size bounds the length, for the number layout the value
        // itself.
        strcpy(text, start);
        GUI_CreateKeyboard(&kb, type, text, max_size, cb, &result);
        GUI_RefreshScreen();
    }

    /* A letter keyboard over a page with one selectable item and the
       navigation keys on. */
    void open_over_a_page()
    {
        GUI_HandleButtons(1);
        GUI_CreateLabelBox(&item, 0, 0, 40, 10, &Display.font[STYLE_DEFAULT], nullptr,
                           [](guiObject_t *, s8, const void *) {}, "Item");
        open(KEYBOARD_ALPHA, "", 10);
    }

    /* Tunes are told apart by the length of their only note. */
    static int last_tune()
    {
        const Tune *tune = MUSIC_GetTune();
        // Tune n has a note of length n + 1, so taking 1 off gives its number. A tune without
        // notes gives -1, which matches no tune.
        return tune->num_notes ? tune->notes[0].duration - 1 : -1;
    }
    // Plays another tune, so that a key tune found afterwards must come from the key just tapped
    // and not from an earlier one.
    static void forget_tune() { MUSIC_Play(MUSIC_STARTUP); }

    /* Moves the highlight onto the key with this code, row first. */
    void go_to(char key)
    {
        // Read from kb.type at each call, since a switch key typed before may have changed the
        // layout.
        const KeyboardLayout &keys = keyboard_layouts[kb.type];
        for (int row = 0; row < KB_ROWS; row++) {
            const size_t col = keys[row].find(key);
            if (col == std::string_view::npos)
                continue;
            // The row comes first because changing rows can clip the column to a shorter row. Both
            // loops count on the highlight wrapping round to reach a key above or to the left, and
            // they end only while the keyboard is taking keys.
            while (kb.last_row != row)
                tap(BUT_DOWN);
            while (kb.last_col != col)
                tap(BUT_RIGHT);
            return;
        }
        // Reports a failure without stopping the test; the highlight stays where it was.
        ADD_FAILURE() << "no key " << int(key) << " on layout " << int(kb.type);
    }

    void type(const char *keys)
    {
        for (const char *k = keys; *k; k++) {
            go_to(*k);
            tap(BUT_ENTER);
        }
    }

    /* The picture the keyboard shows after drawing itself whole. */
    std::string full_picture()
    {
        // Draws over what is on the screen, so a caller that wants to compare has to take its own
        // picture first.
        GUI_DrawKeyboard(&kb.header);
        return HEADLESS_LcdPicture();
    }

    guiKeyboard kb = {};
    guiLabel item = {};
    char text[40];
    // A value the keyboard does not hand back: DONE gives at least 1 and EXIT gives 0. If it is
    // still -1, nothing was written.
    int result = -1;
};

TEST_F(KeyboardTest, CreatingRegistersAModalObjectOverTheWholeScreen)
{
    open(KEYBOARD_ALPHA, "", 10);
    EXPECT_EQ(kb.header.Type, Keyboard);
    // OBJ_SELECTABLE is in the mask but not in the expected value, so this also checks that the
    // keyboard cannot be selected.
    EXPECT_EQ(kb.header.flags & (OBJ_MODAL | OBJ_USED | OBJ_SELECTABLE), OBJ_MODAL | OBJ_USED);
    EXPECT_EQ(kb.header.box.width, 0);
    EXPECT_EQ(kb.header.box.height, 0);
    EXPECT_EQ(kb.flags, KB_FLAG_HIGHLIGHT);
    EXPECT_EQ(kb.lastchar, 'Q');
    EXPECT_EQ(GUI_IsModal(), &kb.header);
    EXPECT_EQ(kb.action.button, 0x3f000u);
    EXPECT_EQ(kb.action.flags, 0x85);
}

struct MoveCase {
    const char *name;
    KeyboardType type;
    std::vector<int> buttons;
    char key;
    int row, col;
};

TEST_F(KeyboardTest, MovesWrapKeepTheColumnClippedAndPlayTheKeyTune)
{
    // Each case starts on the first key of the top row. Rows differ in length, and a move up or
    // down keeps the column only as far as the new row reaches: P is column 9 of the top row, the
    // next row ends at column 8 and the bottom row at column 2, which gives L and DONE.
    const MoveCase cases[] = {
        {"letters start on Q", KEYBOARD_ALPHA, {}, 'Q', 0, 0},
        {"three rows down is the switch key", KEYBOARD_ALPHA, {BUT_DOWN, BUT_DOWN, BUT_DOWN}, KEY_SYMBOLS, 3, 0},
        {"left of Q wraps to P", KEYBOARD_ALPHA, {BUT_LEFT}, 'P', 0, 9},
        {"ten right come back to Q", KEYBOARD_ALPHA, std::vector<int>(10, BUT_RIGHT), 'Q', 0, 0},
        {"up from the top wraps to the bottom", KEYBOARD_ALPHA, {BUT_UP}, KEY_SYMBOLS, 3, 0},
        {"down from P is clipped to L", KEYBOARD_ALPHA, {BUT_LEFT, BUT_DOWN}, 'L', 1, 8},
        {"up from P is clipped to DONE", KEYBOARD_ALPHA, {BUT_LEFT, BUT_UP}, KEY_DONE, 3, 2},
        {"bottom row: switch, space, done", KEYBOARD_ALPHA, {BUT_UP, BUT_RIGHT}, ' ', 3, 1},
        {"bottom row wraps to the switch", KEYBOARD_ALPHA, {BUT_UP, BUT_RIGHT, BUT_RIGHT, BUT_RIGHT}, KEY_SYMBOLS,
         3, 0},
        {"capitals key after the row of A", KEYBOARD_ALPHA, {BUT_DOWN, BUT_DOWN}, KEY_CAPS, 2, 0},
        {"delete at the end of the third row", KEYBOARD_ALPHA, {BUT_DOWN, BUT_DOWN, BUT_LEFT}, KEY_DEL, 2, 8},
        {"numbers start on 1", KEYBOARD_NUM, {}, '1', 0, 0},
        {"number delete after 9", KEYBOARD_NUM, {BUT_DOWN, BUT_DOWN, BUT_LEFT}, KEY_DEL, 2, 3},
        {"number bottom row: 0 then DONE", KEYBOARD_NUM, {BUT_UP, BUT_RIGHT}, KEY_DONE, 3, 1},
        {"down from 3 to the bottom row is clipped", KEYBOARD_NUM, {BUT_LEFT, BUT_UP}, KEY_DONE, 3, 1},
        {"symbols: left of minus is the quote", KEYBOARD_SPECIAL, {BUT_DOWN, BUT_LEFT}, '"', 1, 9},
        {"symbols: delete ends the third row", KEYBOARD_SPECIAL, {BUT_DOWN, BUT_DOWN, BUT_LEFT}, KEY_DEL, 2, 5},
        {"symbols: switch back to letters", KEYBOARD_SPECIAL, {BUT_UP}, KEY_LETTERS, 3, 0},
    };
    for (const MoveCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        open(c.type, "", 10);
        for (int button : c.buttons) {
            // Done before every tap, or the tune of the first move would satisfy the check for all
            // later ones.
            forget_tune();
            tap(button);
            EXPECT_EQ(last_tune(), MUSIC_KEY_PRESSING);
        }
        EXPECT_EQ(kb.lastchar, static_cast<u8>(c.key));
        EXPECT_EQ(kb.last_row, c.row);
        EXPECT_EQ(kb.last_col, c.col);
        /* only the two keys a move touches are redrawn, to the same picture */
        const std::string moved = HEADLESS_LcdPicture();
        EXPECT_EQ(moved, full_picture());
    }
}

struct TypingCase {
    const char *name;
    KeyboardType type;
    // The largest value for KEYBOARD_NUM, the largest length of the text for the other layouts.
    s32 max_size;
    const char *start;
    const char *keys;
    const char *text;
    bool full;  /* the keyboard-full tune was the last sound */
};

TEST_F(KeyboardTest, TypingRules)
{
    // A key string is split after an escape such as "\x08" because a hex escape takes in all hex
    // digits that follow, and 0, 7, A and B are hex digits. With a bound of 255, typing 256 stops
    // at 25 since the 6 would pass the bound, and that refusal does not play the full tune; a
    // letter too many does.
    const TypingCase cases[] = {
        {"a number stays within its bound", KEYBOARD_NUM, 255, "", "256", "25", false},
        {"digits go onto the value", KEYBOARD_NUM, 1000, "12", "3", "123", false},
        {"a leading zero goes", KEYBOARD_NUM, 255, "0", "5", "5", false},
        {"the bound itself is allowed", KEYBOARD_NUM, 255, "25", "5", "255", false},
        {"delete on numbers", KEYBOARD_NUM, 255, "25", "\x08" "0", "20", false},
        {"letters in lower case", KEYBOARD_ALPHA, 10, "", "HI", "hi", false},
        {"capitals", KEYBOARD_ALPHA, 10, "", "\x09" "AB", "AB", false},
        {"capitals off again", KEYBOARD_ALPHA, 10, "", "\x09\x09" "A", "a", false},
        {"a full text plays the full tune", KEYBOARD_ALPHA, 3, "abc", "D", "abc", true},
        {"the last place is free", KEYBOARD_ALPHA, 3, "ab", "C", "abc", false},
        {"delete removes the last character", KEYBOARD_ALPHA, 10, "abc", "\x08", "ab", false},
        {"delete on an empty text", KEYBOARD_ALPHA, 10, "", "\x08", "", false},
        {"delete removes a whole UTF-8 character", KEYBOARD_ALPHA, 10, "caf\xc3\xa9", "\x08", "caf", false},
        {"space", KEYBOARD_ALPHA, 10, "a", " B", "a b", false},
        {"symbols and back", KEYBOARD_ALPHA, 10, "", "\x01" "7?" "\x02" "A", "7?a", false},
        {"symbols count against the length", KEYBOARD_SPECIAL, 2, "", "@@@", "@@", true},
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        open(c.type, c.start, c.max_size);
        // Comes after open and before the keys, so the tune checked below was played while typing.
        // Moves play a tune as well, so the one that remains belongs to the last ENTER.
        forget_tune();
        type(c.keys);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(last_tune() == MUSIC_MAXLEN, c.full);
        EXPECT_EQ(returned.calls, 0);
        /* the text line and keys drawn piece by piece match a whole drawing */
        const std::string typed = HEADLESS_LcdPicture();
        EXPECT_EQ(typed, full_picture());
    }
}

TEST_F(KeyboardTest, SwitchKeysChangeTheLayoutAndKeepTheHighlightOnTheSwitch)
{
    open(KEYBOARD_ALPHA, "", 10);
    go_to(KEY_SYMBOLS);
    tap(BUT_ENTER);
    EXPECT_EQ(kb.type, KEYBOARD_SPECIAL);
    EXPECT_EQ(kb.lastchar, KEY_LETTERS);
    // Pressed without moving: the highlight is already on the key that leads back.
    tap(BUT_ENTER);
    EXPECT_EQ(kb.type, KEYBOARD_ALPHA);
    EXPECT_EQ(kb.lastchar, KEY_SYMBOLS);
}

TEST_F(KeyboardTest, HoldingEnterRepeatsTheKeyAndEmptiesTheTextOnDelete)
{
    open(KEYBOARD_ALPHA, "", 10);
    /* long presses at 505, 605 and 705 ms after the press */
    hold_button(BUT_ENTER, 750);
    // One q from the press itself and one from each of the three long presses make four.
    EXPECT_STREQ(text, "qqqq");
    go_to(KEY_DEL);
    tap(BUT_ENTER);
    EXPECT_STREQ(text, "qqq");
    // Only the long press at 505 ms falls within 550 ms. The press takes one character and leaves
    // "qq", so the long press must remove all the rest; a single delete would leave "q".
    hold_button(BUT_ENTER, 550);
    EXPECT_STREQ(text, "");
}

struct ReturnCase {
    const char *name;
    int button;  /* ENTER on DONE, or EXIT */
    // The integer at cb_data before the keyboard opens.
    int start;
    int result;
};

TEST_F(KeyboardTest, DoneAndExitHandTheKeyboardBackThroughTheIntegerAtCbData)
{
    const ReturnCase cases[] = {
        {"DONE below 1 gives 1", BUT_ENTER, -1, 1},
        {"DONE from 0 gives 1", BUT_ENTER, 0, 1},
        {"DONE keeps a larger value", BUT_ENTER, 7, 7},
        {"EXIT gives 0", BUT_EXIT, 7, 0},
    };
    for (const ReturnCase &c : cases) {
        SCOPED_TRACE(c.name);
        reset_gui();
        returned = {};
        result = c.start;
        open(KEYBOARD_ALPHA, "ab", 10);
        if (c.button == BUT_ENTER)
            go_to(KEY_DONE);
        tap(c.button);
        EXPECT_EQ(returned.calls, 1);
        EXPECT_EQ(returned.obj, &kb.header);
        EXPECT_EQ(returned.data, &result);
        // The first check is on the value during the callback, the next on the value after it;
        // together they show that the integer is written before the callback runs.
        EXPECT_EQ(returned.result, c.result);
        EXPECT_EQ(result, c.result);
        /* the key handler is gone: the keys no longer reach the keyboard */
        const int row = kb.last_row;
        tap(BUT_DOWN);
        tap(BUT_EXIT);
        EXPECT_EQ(kb.last_row, row);
        EXPECT_EQ(returned.calls, 1);
        EXPECT_STREQ(text, "ab");
    }
}

TEST_F(KeyboardTest, WithoutACallbackTheKeyboardCannotBeLeft)
{
    open(KEYBOARD_ALPHA, "ab", 10, nullptr);
    go_to(KEY_DONE);
    tap(BUT_ENTER);
    tap(BUT_EXIT);
    EXPECT_EQ(result, -1);
    // Typing still works after DONE and EXIT, so the keyboard has kept its keys and not just
    // skipped the call.
    go_to('Q');
    tap(BUT_ENTER);
    EXPECT_STREQ(text, "abq");
}

TEST_F(KeyboardTest, TakesEveryNavigationKeyBeforeThePage)
{
    open_over_a_page();
    // The order matters. Down and up, then left and right, bring the highlight back to Q, so ENTER
    // types "q"; EXIT is last because it hands the keyboard back and withdraws its keys.
    for (int button : {BUT_DOWN, BUT_UP, BUT_LEFT, BUT_RIGHT, BUT_ENTER, BUT_EXIT}) {
        tap(button);
        EXPECT_EQ(objSELECTED, nullptr) << "button " << button;
    }
    EXPECT_STREQ(text, "q");
    EXPECT_EQ(returned.calls, 1);
}

TEST_F(KeyboardTest, RemovingTheKeyboardWithdrawsItsKeys)
{
    open_over_a_page();
    GUI_RemoveObj(&kb.header);
    tap(BUT_DOWN);
    // With the keyboard gone, the same key reaches the page and selects its item, while the
    // keyboard's row stays as it was.
    EXPECT_EQ(objSELECTED, &item.header);
    EXPECT_EQ(kb.last_row, 0);
}

struct PictureCase {
    const char *golden;
    KeyboardType type;
    const char *start;
    const char *keys;  /* typed before the picture */
    std::vector<int> moves;  /* then these moves */
};

TEST_F(KeyboardTest, LayoutsMatchTheirPictures)
{
    const PictureCase cases[] = {
        {"keyboard_alpha.txt", KEYBOARD_ALPHA, "Glider", "", {}},
        {"keyboard_alpha_caps.txt", KEYBOARD_ALPHA, "Glider", "\x09", {BUT_UP}},
        {"keyboard_num.txt", KEYBOARD_NUM, "25", "", {BUT_DOWN, BUT_RIGHT}},
        {"keyboard_symbols.txt", KEYBOARD_SPECIAL, "Glider", "", {BUT_DOWN, BUT_DOWN}},
    };
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(c.golden);
        reset_gui();
        open(c.type, c.start, 20);
        // Typing leaves the highlight on the last key typed, and the moves go on from there. In
        // the capitals picture that is the first key of the third row, so one step up ends on the
        // first key of the second.
        type(c.keys);
        for (int button : c.moves)
            tap(button);
        EXPECT_TRUE(LcdMatchesGolden(std::string("unit/gui/golden/") + c.golden));
    }
}

} // namespace
