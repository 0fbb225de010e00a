/* The reorder list through its keys: each action on a start list, the
   edges, Save and EXIT handing back, the modal page and its picture. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "page_fixture.h"
#include "pages/common/_reorder_list.h"
#include "screen_model.h"

namespace {

/* The test caller: entry texts, and what its return function got. */
const char *item_text(u8 item)
{
    // One buffer serves every call, so a returned text lasts only until the next numbered item is
    // asked for.
    static char buf[16];
    // Inserted entries carry this value, seen as 255 in the expected lists; the original entries
    // are numbered from 1.
    if (item == REORDER_NEW)
        return "New";
    snprintf(buf, sizeof buf, "Item%d", item);
    return buf;
}

int returns;
bool returned_list;           /* a list came back (else none) */
std::vector<u8> returned_order;
u8 *returned_ptr;

constexpr u8 GUARD = 0xAA;    /* the byte after the caller's array */

// Plays the caller of the list: it owns the array, opens the list on it and works the buttons by
// key. The return function is static and cannot reach the fixture's members, so it reports through
// the variables above.
class ReorderTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        returns = 0;
        returned_list = false;
        returned_order.clear();
        returned_ptr = nullptr;
        // Filling the whole buffer also shows that opening the list writes every entry itself, as
        // no 0xAA may remain below max_.
        memset(buf_, GUARD, sizeof buf_);
    }

    void TearDown() override
    {
        // A test may end with the list still open; its key callback and the modal flag must go
        // before the base fixture is torn down.
        leave_open_list();
        PageTest::TearDown();
    }

    /* Drops an open list without its return: keys back, not modal. */
    static void leave_open_list()
    {
        BUTTON_UnregisterCallback(&reorder_list.action);
        PAGE_SetModal(0);
    }

    static void return_page(u8 *list)
    {
        // Runs for Save and for cancel. A null list means cancel and leaves returned_order as it
        // was; otherwise the whole array is copied, unused places included.
        returns++;
        returned_ptr = list;
        returned_list = list != nullptr;
        if (list)
            returned_order.assign(list, list + reorder_list.max);
    }

    void open(u8 count, u8 selected, u8 max_allowed)
    {
        // The array is as long as the larger of the two values: 3 entries with a maximum of 5 use
        // 5 bytes, while a maximum of 0 leaves just the 3 entries.
        max_ = std::max(count, max_allowed);
        PAGE_ShowReorderList(buf_, count, selected, max_allowed, item_text, return_page);
        GUI_RefreshScreen();
    }

    /* Focuses a button and presses ENTER on it. */
    void push(guiButton &button)
    {
        GUI_SetSelected(&button.header);
        press(BUT_ENTER);
    }

    /* Steps the copy target to pos with its keys (LEFT goes up). */
    void copy_target(int pos)
    {
        // The position must be that of an existing entry. The list stops copyto at the first and
        // the last one, so a larger value would keep the first loop running for ever.
        GUI_SetSelected(&gui_objs.u.reorder.value.header);
        while (reorder_list.copyto < pos)
            press(BUT_LEFT);
        while (reorder_list.copyto > pos)
            press(BUT_RIGHT);
    }

    /* U up, D down, + insert, - remove, C<n> copy onto n. */
    void run(const std::string &steps)
    {
        auto &w = gui_objs.u.reorder;
        for (size_t i = 0; i < steps.size(); i++) {
            switch (steps[i]) {
            case 'U': push(w.up); break;
            case 'D': push(w.down); break;
            case '+': push(w.insert); break;
            case '-': push(w.remove); break;
            case 'C':
                // Takes the digit after C and moves i past it, so that it is not read as a step.
                // One digit limits the target to entries 0 to 9.
                copy_target(steps[++i] - '0');
                push(w.apply);
                break;
            // FAIL leaves run() alone; the calling test goes on with its own checks.
            default: FAIL() << "step " << steps[i];
            }
        }
    }

    std::vector<u8> order() const { return std::vector<u8>(buf_, buf_ + max_); }

    static const ScreenObject *list_box()
    {
        // Static, so the pointer stays good after the walk's result is gone. Each successful call
        // overwrites it, so pointers from earlier calls then show the new state too.
        static ScreenObject found;
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Listbox) {
                found = o;
                return &found;
            }
        return nullptr;
    }

    // Must stay longer than the largest max_ in use (10), because the guard byte is read at
    // buf_[max_].
    u8 buf_[24];
    u8 max_ = 0;
};

TEST_F(ReorderTest, ActionsGiveTheExpectedListCountAndSelection)
{
    struct Case {
        u8 count, selected, max_allowed;
        const char *steps;
        std::vector<u8> list;
        u8 want_count, want_selected;
    };
    // The last case in steps: 1 2 3 4 5 with entry 4 selected; two ups give 1 2 5 3 4 with entry 2
    // selected; C0 copies the 5 to the top, giving 5 2 5 3 4; remove takes out the selected 5 and
    // leaves 5 2 3 4, with entry 2 still selected and the freed places 0.
    const Case cases[] = {
        {3, 0, 3, "U", {1, 2, 3}, 3, 0},                  /* up on the first entry */
        {3, 2, 3, "U", {1, 3, 2}, 3, 1},
        {3, 2, 3, "D", {1, 2, 3}, 3, 2},                  /* down on the last entry */
        {3, 0, 3, "DD", {2, 3, 1}, 3, 2},
        {3, 0, 3, "C2", {1, 2, 1}, 3, 0},                 /* the old entry 2 is lost */
        {3, 1, 3, "C1", {1, 2, 3}, 3, 1},                 /* onto itself */
        {3, 2, 3, "C0", {3, 2, 3}, 3, 2},
        {3, 0, 5, "+", {255, 1, 2, 3, 0}, 4, 1},          /* item 1 stays selected */
        {3, 2, 5, "+", {1, 2, 255, 3, 0}, 4, 3},
        {3, 2, 5, "++", {1, 2, 255, 255, 3}, 5, 4},       /* up to the maximum */
        {3, 1, 3, "+", {1, 2, 3}, 3, 1},                  /* full list */
        {4, 0, 4, "+C3", {1, 2, 3, 1}, 4, 0},             /* full list: copy still works */
        {3, 1, 3, "-", {1, 3, 0}, 2, 1},
        {3, 2, 3, "-", {1, 2, 0}, 2, 1},                  /* past the end: the last one */
        {4, 0, 4, "-", {2, 3, 4, 0}, 3, 0},               /* full list: nothing past it touched */
        {1, 0, 4, "-", {1, 0, 0, 0}, 1, 0},               /* a single entry stays */
        {2, 0, 2, "--", {2, 0}, 1, 0},
        {2, 0, 3, "+-", {255, 2, 0}, 2, 1},
        {0, 0, 2, "+", {255, 0}, 1, 0},                   /* into an empty list */
        {5, 4, 10, "UUC0-", {5, 2, 3, 4, 0, 0, 0, 0, 0, 0}, 4, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << int(c.count) << " selected " << int(c.selected) << " max "
                                        << int(c.max_allowed) << " steps " << c.steps);
        // Each case starts from a fresh framework and a refilled guard, since the one before it
        // left its widgets and its list behind.
        PAGE_InitFramework();
        memset(buf_, GUARD, sizeof buf_);
        open(c.count, c.selected, c.max_allowed);
        run(c.steps);
        EXPECT_EQ(order(), c.list);
        EXPECT_EQ(buf_[max_], GUARD) << "the byte after the caller's array";
        EXPECT_EQ(reorder_list.count, c.want_count);
        EXPECT_EQ(reorder_list.selected, c.want_selected);
        // This holds after a copy as well: C2 moves the target to 2, and applying it brings the
        // target back to the selected entry.
        EXPECT_EQ(reorder_list.copyto, c.want_selected) << "the copy target follows the selection";
        const ScreenObject *list = list_box();
        ASSERT_NE(list, nullptr) << SCREEN_Describe();
        EXPECT_EQ(list->list_selected, c.want_selected);
        // Editing alone never calls the caller back; that is left to Save and EXIT.
        EXPECT_EQ(returns, 0);
        leave_open_list();
    }
}

TEST_F(ReorderTest, ShowsTheEntriesAndTheCopyTargetsText)
{
    open(3, 1, 5);
    const ScreenObject *list = list_box();
    ASSERT_NE(list, nullptr) << SCREEN_Describe();
    EXPECT_EQ(list->entries, (std::vector<std::string>{"Item1", "Item2", "Item3", "", ""}));
    EXPECT_FALSE(list->selectable) << "the list never takes the focus";
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->text, "Up");
    // The new entry goes in before Item2, which stays selected and moves from 1 to 2 together with
    // the copy target. One RIGHT then lands on the new entry at 1.
    push(gui_objs.u.reorder.insert);
    EXPECT_EQ(list_box()->entries, (std::vector<std::string>{"Item1", "New", "Item2", "Item3", ""}));
    GUI_SetSelected(&gui_objs.u.reorder.value.header);
    press(BUT_RIGHT);
    EXPECT_EQ(reorder_list.copyto, 1);
    EXPECT_EQ(SCREEN_Selected()->text, "New");
    press(BUT_RIGHT);
    press(BUT_RIGHT);
    EXPECT_EQ(reorder_list.copyto, 0) << "no step below the first entry";
    EXPECT_EQ(SCREEN_Selected()->text, "Item1");
    // Three presses go from 0 to the last entry, 3; the other two must change nothing.
    for (int i = 0; i < 5; i++)
        press(BUT_LEFT);
    EXPECT_EQ(reorder_list.copyto, 3) << "no step past the last entry";
    EXPECT_EQ(SCREEN_Selected()->text, "Item3");
    EXPECT_EQ(reorder_list.selected, 2) << "the copy target is not the selection";
}

TEST_F(ReorderTest, FocusWalksTheButtonsOnly)
{
    struct Case {
        u8 max_allowed;
        std::vector<std::string> order;
        int save_y;
    };
    // The third stop is the copy target, which shows the text of its entry. With a maximum of 0
    // there is no insert or remove button, and Save sits higher. The closing "Up" checks that the
    // focus wraps round.
    const Case cases[] = {
        {4, {"Up", "Dn", "Item1", "Copy To", "+", "-", "Save", "Up"}, 52},
        {0, {"Up", "Dn", "Item1", "Copy To", "Save", "Up"}, 39},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.max_allowed));
        PAGE_InitFramework();
        open(3, 0, c.max_allowed);
        const ScreenObject *save = SCREEN_Find("Save");
        ASSERT_NE(save, nullptr) << SCREEN_Describe();
        EXPECT_EQ(save->box.y, c.save_y);
        EXPECT_EQ(SCREEN_Find("+") != nullptr, c.max_allowed != 0);
        for (size_t i = 0; i < c.order.size(); i++) {
            ASSERT_NE(SCREEN_Selected(), nullptr) << i;
            EXPECT_EQ(SCREEN_Selected()->text, c.order[i]) << i;
            press(BUT_DOWN);
        }
        leave_open_list();
    }
}

TEST_F(ReorderTest, SaveHandsTheNewOrderBack)
{
    open(3, 0, 4);
    // Down turns 1 2 3 into 2 1 3 with entry 1 selected; the insert then puts 255 before it,
    // giving 2 255 1 3.
    run("D+");
    push(gui_objs.u.reorder.save);
    EXPECT_EQ(returns, 1);
    EXPECT_TRUE(returned_list);
    EXPECT_EQ(returned_ptr, buf_) << "the caller's own array";
    EXPECT_EQ(returned_order, (std::vector<u8>{2, 255, 1, 3}));
    EXPECT_TRUE(GUI_IsEmpty()) << "the screen is cleared for the caller";
    EXPECT_FALSE(PAGE_GetModal()) << "the modal state from before";
    press(BUT_EXIT);
    EXPECT_EQ(returns, 1) << "the keys are no longer the list's";
}

TEST_F(ReorderTest, ExitCancelsAndPutsTheOpeningOrderBack)
{
    struct Case {
        bool long_press;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.long_press);
        returns = 0;
        PAGE_InitFramework();
        // Set before opening, because the list has to restore the state it found and not simply
        // clear the flag.
        PAGE_SetModal(1);  /* the caller is a modal page itself */
        open(3, 1, 4);
        // From 1 2 3 with entry 1 selected: up gives 2 1 3, insert 255 2 1 3, remove 255 1 3, and
        // C2 copies the 1 over the 3 to give 255 1 1.
        run("U+-C2");
        // Makes sure that the array really differs before EXIT, or the check for the restored
        // order would prove nothing.
        ASSERT_NE(order(), (std::vector<u8>{1, 2, 3, 0}));
        if (c.long_press)
            long_press(BUT_EXIT);
        else
            press(BUT_EXIT);
        // One return in both cases: a long press also brings a press and a release, which must not
        // cancel a second time.
        EXPECT_EQ(returns, 1);
        EXPECT_FALSE(returned_list) << "none on cancel";
        EXPECT_EQ(order(), (std::vector<u8>{1, 2, 3, 0}));
        EXPECT_EQ(reorder_list.count, 3);
        EXPECT_TRUE(GUI_IsEmpty());
        EXPECT_TRUE(PAGE_GetModal()) << "the caller stays modal";
    }
}

int caller_keys;

// Claims every key it gets, so if it were still active the buttons of the list would not react.
u8 caller_key_cb(u32, u8, void *)
{
    caller_keys++;
    return 1;
}

TEST_F(ReorderTest, NoOtherPageWhileOpen)
{
    open_page(PAGEID_MENU);
    ASSERT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    caller_keys = 0;
    PAGE_SetActionCB(caller_key_cb);
    open(3, 0, 3);
    // The focus starts on Up, so DOWN moves it to Dn. The short and the long ENTER each press Dn
    // once, taking the selection from 0 to 2.
    press(BUT_DOWN);
    press(BUT_ENTER);
    long_press(BUT_ENTER);
    EXPECT_EQ(caller_keys, 0) << "the caller's key callback is withdrawn";
    EXPECT_EQ(reorder_list.selected, 2) << "the keys went to the GUI: Dn was pressed twice";
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    ASSERT_NE(SCREEN_Find("Copy To"), nullptr) << "the list is still shown\n" << SCREEN_Describe();
    // Long UP and DOWN are the quick-page keys, a second way to change pages besides the direct
    // call above.
    long_press(BUT_UP);
    long_press(BUT_DOWN);
    EXPECT_NE(SCREEN_Find("Copy To"), nullptr);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    EXPECT_EQ(returns, 0);
    press(BUT_EXIT);
    EXPECT_EQ(returns, 1);
    // The same call that was refused above now succeeds, as the list has given up its modal state.
    PAGE_ChangeByID(PAGEID_MAIN, 0);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN) << "page changes work again after the list";
}

TEST_F(ReorderTest, LongListKeepsTheSelectedLineShown)
{
    open(10, 9, 10);
    const ScreenObject *list = list_box();
    ASSERT_NE(list, nullptr);
    // Seven of the ten entries fit, so with the last one selected the list has to scroll for
    // Item10 to be its bottom line.
    EXPECT_EQ(list->entries.size(), 7u) << "whole lines only";
    EXPECT_EQ(list->entries.back(), "Item10");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/reorder_list_long.txt"));
    // Nine ups carry Item10 from index 9 to 0, and the nine downs further on bring it back, which
    // must restore the opening order exactly.
    for (int i = 0; i < 9; i++)
        push(gui_objs.u.reorder.up);
    list = list_box();
    EXPECT_EQ(list->list_selected, 0);
    EXPECT_EQ(list->entries.front(), "Item10") << "moved to the top and still shown";
    for (int i = 0; i < 9; i++)
        push(gui_objs.u.reorder.down);
    EXPECT_EQ(list_box()->entries.back(), "Item10");
    EXPECT_EQ(order(), (std::vector<u8>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST_F(ReorderTest, Picture)
{
    open(4, 1, 6);
    // Swaps entries 1 and 2, so the picture has the order 1 3 2 4 with the third line selected and
    // two unused places.
    run("D");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/reorder_list.txt"));
}

} // namespace
