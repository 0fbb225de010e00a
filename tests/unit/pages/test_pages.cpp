/* Page framework tests: page changes and their refusals, the quick-page
   cycle through long presses, names and validity of pages, headers. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "fake_pages.h"
#include "mixer_standard.h"
#include "page_fixture.h"
#include "protocol/protocol.h"
#include "screen_model.h"

namespace {

// Opens pages through the framework and compares the log page_calls, made of page id, letter and
// argument, with the expected order of inits, events and exits. Keys come from long_press, tap and
// hold_button; the outcome is read from PAGE_GetCurrentPage, the log, the focus and the widgets on
// the screen. Model, gui_objs and the selection callback are shared state, so a test sets what it
// depends on first and clears the log just before the step it measures. The telemetry test swaps a
// protocol's command function and puts the old one back at the end.
class PagesTest : public PageTest {};

TEST_F(PagesTest, ChangeCallsTheOldExitThenTheNewInitWithASignedArgument)
{
    FakePages fake;
    open_page(PAGEID_MAIN, 0);
    open_page(PAGEID_TIMER, 255);  // a stored 255 arrives as -1
    open_page(PAGEID_CHANMON, 3);
    // The letters are 'i' for init, 'x' for exit and 'e' for event. An old page's exit comes
    // before the new page's init, so a page can release what it holds before the next one starts.
    const std::vector<PageCall> want = {
        {PAGEID_MAIN, 'i', 0}, {PAGEID_MAIN, 'x', 0},  {PAGEID_TIMER, 'i', -1},
        {PAGEID_TIMER, 'x', 0}, {PAGEID_CHANMON, 'i', 3},
    };
    EXPECT_EQ(page_calls, want);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_CHANMON);
    page_calls.clear();
    page_event();
    PAGE_Exit();
    EXPECT_EQ(page_calls, (std::vector<PageCall>{{PAGEID_CHANMON, 'e', 0}, {PAGEID_CHANMON, 'x', 0}}));
    // only the new page's widgets are live
    EXPECT_NE(SCREEN_Find("Channel monitor"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_Find("Timers"), nullptr) << SCREEN_Describe();
}

// The first change has no page to leave, so the log must hold a single init and no exit.
TEST_F(PagesTest, NoExitBeforeTheFirstPage)
{
    FakePages fake;
    open_page(PAGEID_MAIN, 0);
    EXPECT_EQ(page_calls, (std::vector<PageCall>{{PAGEID_MAIN, 'i', 0}}));
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
    EXPECT_NE(SCREEN_Find("Main page"), nullptr) << SCREEN_Describe();
}

TEST_F(PagesTest, ChangeRefusedWhileModalOrUnderADialogOrKeyboard)
{
    enum Blocker { PAGE_MODAL, DIALOG, KEYBOARD };
    for (Blocker blocker : {PAGE_MODAL, DIALOG, KEYBOARD}) {
        SCOPED_TRACE(blocker);
        FakePages fake;
        open_page(PAGEID_TIMER, 0);
        static char text[20];
        switch (blocker) {
        case PAGE_MODAL: PAGE_SetModal(1); break;
        case DIALOG:
            GUI_CreateDialog(&gui_objs.dialog.dialog, 10, 10, 100, 40, "Title", nullptr, nullptr, dtOk,
                             const_cast<char *>("text"));
            break;
        case KEYBOARD: {
            // Static, because the keyboard is still in the GUI after this case block ends, when
            // the page change is tried.
            static guiKeyboard keyboard;
            GUI_CreateKeyboard(&keyboard, KEYBOARD_ALPHA, text, 10, nullptr, nullptr);
            break;
        }
        }
        page_calls.clear();
        PAGE_ChangeByID(PAGEID_CHANMON, 0);
        EXPECT_TRUE(page_calls.empty()) << "not even the current page's exit";
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_TIMER);
        // The modal flag and the widgets are global, so both are undone here or they would carry
        // over into the next blocker's round.
        PAGE_SetModal(0);
        PAGE_RemoveAllObjects();
    }
}

TEST_F(PagesTest, ModalFlagReturnsTheOldValue)
{
    EXPECT_EQ(PAGE_SetModal(1), 0);
    EXPECT_EQ(PAGE_GetModal(), 1);
    EXPECT_EQ(PAGE_SetModal(0), 1);
    EXPECT_EQ(PAGE_GetModal(), 0);
}

// One walk through the quick pages. The slots hold page numbers as the model stores them, with 0
// for an empty slot.
struct QuickCase {
    const char *what;
    std::array<u8, 4> slots;
    PageID start;  // opened through PAGE_ChangeByID with argument 0
    std::vector<std::pair<int, PageID>> moves;  // key, page shown after it
};

// The main page and the used slots form a ring. With slots {TIMER, 0, TELEMMON, 0}, UP from the
// main page gives TIMER, then TELEMMON past the empty slot, then the main page; DOWN walks the
// same ring backwards.
TEST_F(PagesTest, QuickPageCycleThroughLongPresses)
{
    const std::vector<QuickCase> cases = {
        {"UP through the used slots and back",
         {PAGEID_TIMER, 0, PAGEID_TELEMMON, 0},
         PAGEID_MAIN,
         {{BUT_UP, PAGEID_TIMER}, {BUT_UP, PAGEID_TELEMMON}, {BUT_UP, PAGEID_MAIN}}},
        {"DOWN from the main page to the last used slot",
         {PAGEID_TIMER, 0, PAGEID_TELEMMON, 0},
         PAGEID_MAIN,
         {{BUT_DOWN, PAGEID_TELEMMON}, {BUT_DOWN, PAGEID_TIMER}, {BUT_DOWN, PAGEID_MAIN}}},
        {"all slots empty: the main page again", {0, 0, 0, 0}, PAGEID_MAIN, {{BUT_UP, PAGEID_MAIN}}},
        {"the menu's number is an empty slot",
         {PAGEID_MENU, PAGEID_CHANMON, 1, 0},
         PAGEID_MAIN,
         {{BUT_UP, PAGEID_CHANMON}, {BUT_UP, PAGEID_MAIN}}},
        {"a number past the last page is an empty slot",
         {PAGEID_LAST, PAGEID_TRIM, 0, 0},
         PAGEID_MAIN,
         {{BUT_UP, PAGEID_TRIM}, {BUT_UP, PAGEID_MAIN}}},
        {"no quick pages on a page opened from the menu",
         {PAGEID_TIMER, 0, 0, 0},
         PAGEID_CHANMON,
         {{BUT_UP, PAGEID_CHANMON}, {BUT_DOWN, PAGEID_CHANMON}}},
    };
    for (const QuickCase &c : cases) {
        SCOPED_TRACE(c.what);
        FakePages fake;
        // The length is that of the model's array, so slots must not be shorter than quickpage or
        // the copy would read past its end.
        memcpy(Model.pagecfg2.quickpage, c.slots.data(), sizeof Model.pagecfg2.quickpage);
        // Passing through the menu gives each case the same page before its start page, and makes
        // the last case a page opened from the menu.
        open_page(PAGEID_MENU, 0);
        open_page(c.start, 0);
        for (auto [key, want] : c.moves) {
            page_calls.clear();
            long_press(key);
            EXPECT_EQ(PAGE_GetCurrentPage(), want);
            // one change per long press, with argument 0, and nothing else
            if (want != c.start || c.start == PAGEID_MAIN) {
                // The two entries are the old page's exit and the new page's init. This holds with
                // all slots empty too: UP then leaves the main page and opens it again. The
                // assertion also guards the index 1 below.
                ASSERT_EQ(page_calls.size(), 2u);
                EXPECT_EQ(page_calls[1], (PageCall{want, 'i', 0}));
            } else {
                EXPECT_TRUE(page_calls.empty());
            }
        }
    }
}

TEST_F(PagesTest, NoQuickPageUnderADialog)
{
    FakePages fake;
    // The slot holds a usable page, so only the dialog can keep the long UP from changing to it.
    Model.pagecfg2.quickpage[0] = PAGEID_TIMER;
    open_page(PAGEID_MAIN, 0);
    GUI_CreateDialog(&gui_objs.dialog.dialog, 10, 10, 100, 40, "Title", nullptr, nullptr, dtOk,
                     const_cast<char *>("text"));
    long_press(BUT_UP);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MAIN);
}

// These collect by OR what take_all was given since they were last zeroed. The number and order of
// the calls are lost, but each kind of event leaves its bit.
u32 seen_buttons;
u8 seen_flags;
// Returning 1 marks the event as taken, so the framework does not navigate with it.
u8 take_all(u32 buttons, u8 flags, void *)
{
    seen_buttons |= buttons;
    seen_flags |= flags;
    return 1;
}

TEST_F(PagesTest, ActionCallbackSeesTheKeysBeforeTheNavigation)
{
    FakePages fake;
    open_page(PAGEID_TIMER, 0);
    // Kept to show that the held DOWN did not move the focus.
    guiObject_t *row = GUI_GetSelected();
    seen_buttons = 0;
    seen_flags = 0;
    PAGE_SetActionCB(take_all);
    // The hold must outlast the long-press time, since the expected flags include the long press
    // and the release that follows one.
    hold_button(BUT_DOWN, 600);
    EXPECT_EQ(seen_buttons, BUTTON_MASK(BUT_DOWN));
    EXPECT_EQ(seen_flags, BUTTON_PRESS | BUTTON_LONGPRESS | BUTTON_RELEASE | BUTTON_HAD_LONGPRESS);
    EXPECT_EQ(GUI_GetSelected(), row);
    // a trim button is not one of the framework's keys
    seen_buttons = 0;
    tap(BUT_TRIM_LV_POS);
    EXPECT_EQ(seen_buttons, 0u);
}

// Tests set this to nullptr first, so any other value means that the callback ran.
guiObject_t *notified;
void remember_notify(guiObject_t *obj)
{
    notified = obj;
}

TEST_F(PagesTest, PageChangeClearsTheSelectionCallback)
{
    FakePages fake;
    open_page(PAGEID_MAINCFG, 0);
    GUI_SelectionNotify(remember_notify);
    // Reset before the page change, not after it, so a call made during the change would fail the
    // test as well.
    notified = nullptr;
    open_page(PAGEID_TIMER, 0);
    GUI_SetSelected(&fake_row.header);
    EXPECT_EQ(notified, nullptr);
}

TEST_F(PagesTest, RemovingAllObjectsClearsThePageWidgetsAndTheSelectionCallback)
{
    FakePages fake;
    open_page(PAGEID_TIMER, 0);
    // A nonzero pattern in each byte makes a field that is not cleared show up in the memcmp.
    // Until PAGE_RemoveAllObjects has run, no widget stored in gui_objs may be used.
    memset(&gui_objs, 0x5a, sizeof gui_objs);
    GUI_SelectionNotify(remember_notify);
    PAGE_RemoveAllObjects();
    EXPECT_TRUE(GUI_IsEmpty());
    // The memcmp below covers padding bytes too, which an object on the stack could leave
    // indeterminate.
    static const GuiObjects zero = {};
    EXPECT_EQ(memcmp(&gui_objs, &zero, sizeof gui_objs), 0);
    notified = nullptr;
    GUI_CreateLabelBox(&fake_row, 0, 20, 60, 12, &labelDesc, nullptr, fake_row_press, "row");
    GUI_SetSelected(&fake_row.header);
    EXPECT_EQ(notified, nullptr);
}

TEST_F(PagesTest, HeaderIsAnUnderlinedTitleAcrossTheTop)
{
    PAGE_ShowHeader("Title");
    const ScreenObject *header = SCREEN_Find("Title");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->type, Label);
    EXPECT_EQ(header->box.x, 0);
    EXPECT_EQ(header->box.y, 0);
    EXPECT_EQ(header->box.width, 128);
    EXPECT_EQ(header->box.height, 12);
    // The title must stay out of the focus order, or the navigation keys would stop on it.
    EXPECT_FALSE(header->selectable);
}

TEST_F(PagesTest, PageNames)
{
    // The ids -1 and PAGEID_LAST lie just outside the range and must give an empty text. The names
    // are std::string, so a returned C string is compared by its characters and not by its
    // address.
    const std::vector<std::pair<int, std::string>> names = {
        {-1, ""},         {PAGEID_MAIN, "None"},      {PAGEID_MENU, "None"},
        {PAGEID_DREXP, "D/R & Exp"}, {PAGEID_ABOUT, "About Velmora"}, {PAGEID_SPLASH, "Welcome"},
        {PAGEID_LAST, ""},
    };
    for (const auto &[id, name] : names)
        EXPECT_EQ(PAGE_GetName(id), name) << id;
    EXPECT_EQ(PAGE_GetNumPages(), 27);
    EXPECT_EQ(PAGE_GetStartPage(), 1);
}

TEST_F(PagesTest, ValidQuickPagesByMixerMode)
{
    FakePages fake;
    struct Case {
        int page;
        bool advanced;
        bool standard;
    };
    // The mixer page is valid only in advanced mode, the travel, reverse and switch pages only in
    // standard mode. The splash page and the ids outside the range are valid in neither.
    const std::vector<Case> cases = {
        {PAGEID_MIXER, true, false},      {PAGEID_TRAVELADJ, false, true}, {PAGEID_REVERSE, false, true},
        {PAGEID_SWITCHASSIGN, false, true}, {PAGEID_MODEL, true, true},    {PAGEID_TELEMMON, true, true},
        {PAGEID_ABOUT, true, true},       {PAGEID_SPLASH, false, false},   {-1, false, false},
        {PAGEID_LAST, false, false},
    };
    for (const Case &c : cases) {
        Model.mixer_mode = MIXER_ADVANCED;
        // The comparison with 0 accepts any nonzero answer as valid.
        EXPECT_EQ(PAGE_IsValid(c.page) != 0, c.advanced) << c.page;
        Model.mixer_mode = MIXER_STANDARD;
        EXPECT_EQ(PAGE_IsValid(c.page) != 0, c.standard) << c.page;
    }
}

TEST_F(PagesTest, EveryPageOfTheScreenHasAnInit)
{
    // PAGE_SetTable returns the table it replaces. The first call fetches the table in use, and
    // the second puts it back and returns the one that nullptr had selected.
    const page *used = PAGE_SetTable(nullptr);
    const page *screen = PAGE_SetTable(used);
    for (int id = PAGEID_MAIN; id < PAGEID_LAST; id++)
        EXPECT_NE(screen[id].init, nullptr) << id;
    EXPECT_EQ(screen[PAGEID_MENU].init, PAGE_MenuInit);
}

} // namespace

namespace {

uintptr_t telemetry_answer;
uintptr_t telemetry_cmds(enum ProtoCmds cmd)
{
    return cmd == PROTOCMD_TELEMETRYSTATE ? telemetry_answer : 0;
}

TEST_F(PagesTest, TelemetryStateText)
{
    struct Case {
        Protocols protocol;
        uintptr_t answer;
        int result;
        const char *text;
    };
    // The low byte decides: 0xff gives "not supported", 0 gives "turned off" and 1 gives result 1
    // with the text left alone. 0x101 has the low byte 1, so it counts as on.
    const std::vector<Case> cases = {
        {PROTOCOL_NONE, 1, 0, "Telemetry\nis not supported"},
        {PROTOCOL_PPM, 0xff, 0, "Telemetry\nis not supported"},
        {PROTOCOL_PPM, 0, 0, "Telemetry\nis turned off"},
        {PROTOCOL_PPM, 1, 1, "untouched"},
        {PROTOCOL_PPM, 0x101, 1, "untouched"},  // only the low byte counts
    };
    // The protocol is shut down before its command function is swapped, here and again before the
    // old function is restored.
    PROTOCOL_DeInit();
    const ProtoCmdFunc saved = PROTOCOL_SetCmds(PROTOCOL_PPM, telemetry_cmds);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        Model.protocol = c.protocol;
        PROTOCOL_Load(1);
        telemetry_answer = c.answer;
        char text[40] = "untouched";
        EXPECT_EQ(PAGE_TelemStateCheck(text, sizeof text), c.result);
        EXPECT_STREQ(text, c.text);
    }
    // Twelve bytes hold 11 characters and the terminator: 9 for "Telemetry", the line break and
    // one "i". The message must be cut there and still be terminated.
    char small[12] = "";
    Model.protocol = PROTOCOL_NONE;
    PROTOCOL_Load(1);
    PAGE_TelemStateCheck(small, sizeof small);
    EXPECT_STREQ(small, "Telemetry\ni");
    PROTOCOL_DeInit();
    PROTOCOL_SetCmds(PROTOCOL_PPM, saved);
}

} // namespace
