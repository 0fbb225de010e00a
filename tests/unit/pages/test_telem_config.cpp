/* The telemetry configuration page: its six alarm rows, the items offered
   by telemetry type, the direction bit, the limit's steps and range by
   item, the limit following the item, the state texts, EXIT and the
   remembered row; a picture. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "golden.h"
#include "telem_fixture.h"

namespace {

// Drives the six alarm rows of the telemetry configuration page and checks that a key press
// changes the right slot of Model.telem_alarm, Model.telem_alarm_val or the bit mask
// Model.telem_flags, and that the row text agrees. Tests fill those fields before opening the
// page, then mostly jump to a widget with focus instead of counting presses. The telemetry type
// decides which items are offered, and the item in turn decides the step, range and text of its
// limit.
class TelemConfig : public TelemPageTest {
protected:
    static guiScrollable &list() { return gui_objs.u.telemcfg.scrollable; }
    /* Focuses column col (0 item, 1 direction, 2 limit) of alarm row r. */
    static void focus(int r, int col)
    {
        // Showing the row first scrolls it into view and yields the widget to select, so rows
        // below the visible part can be reached too.
        GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), r, col));
        GUI_RefreshScreen();
    }
};

TEST_F(TelemConfig, SixRowsShowTheModelsAlarms)
{
    // Slots count from 0 and rows from 1, so slot 1 is row "2". Its limit of 105 is in tenths of a
    // volt, and bit 1 of the flags turns its direction to "<="; slot 5 has its bit clear and shows
    // ">=".
    Model.telem_alarm[1] = TELEM_VODU_VOLT2;
    Model.telem_alarm_val[1] = 105;
    Model.telem_flags = 1u << 1;
    Model.telem_alarm[5] = TELEM_VODU_TEMP3;
    Model.telem_alarm_val[5] = 60;
    open_page(PAGEID_TELEMCFG);
    ASSERT_NE(SCREEN_Find("Telemetry config"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(list().item_count, 6);
    EXPECT_EQ(SCREEN_RowTexts(0), (std::vector<std::string>{"1", "None", ">=", "----"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (std::vector<std::string>{"2", "Volt2", "<=", "10.5V"}));
    EXPECT_EQ(SCREEN_SelectedText(), "None") << "the first row's item is focused";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_config.txt"));
    focus(5, 0);
    EXPECT_EQ(SCREEN_RowTexts(5), (std::vector<std::string>{"6", "Temp3", ">=", "60C"}));
    EXPECT_EQ(SCREEN_RowTexts(4), (std::vector<std::string>{"5", "None", ">=", "----"}));
}

TEST_F(TelemConfig, ItemsOfferedFollowTheTelemetryType)
{
    struct Case {
        int type;
        u8 last;
        const char *last_name;
    };
    for (const Case &c : {Case{TELEM_VODU, 9, "RPM2"}, Case{TELEM_DSM, 35, ""}}) {
        SCOPED_TRACE(c.type);
        clear_telemetry(c.type);
        // The VODU pass ends with item 8 in this slot, so the DSM pass has to start from None
        // again.
        Model.telem_alarm[2] = 0;
        open_page(PAGEID_TELEMCFG);
        focus(2, 0);
        press(BUT_LEFT);
        EXPECT_EQ(Model.telem_alarm[2], 0) << "None is the first item";
        // Forty presses exceed both last items, 9 and 35, so this also proves that the selector
        // stops at the end and does not wrap.
        keys(BUT_RIGHT, 40);
        EXPECT_EQ(Model.telem_alarm[2], c.last) << "the GPS items are not offered";
        EXPECT_EQ(SCREEN_SelectedText(), c.last_name);
        press(BUT_LEFT);
        EXPECT_EQ(Model.telem_alarm[2], c.last - 1);
    }
    clear_telemetry(TELEM_DSM);
    Model.telem_alarm[0] = 0;
    open_page(PAGEID_TELEMCFG);
    focus(0, 0);
    keys(BUT_RIGHT, 10);
    EXPECT_EQ(SCREEN_SelectedText(), "Temp") << "DSM item 10 is its temperature";
}

TEST_F(TelemConfig, DirectionTogglesOnlyItsSlotsBit)
{
    // 0x21 has the bits of slots 0 and 5 set. Slot 2 adds 0x04 to give 0x25; later RIGHT on slot 0
    // clears 0x01 and leaves 0x20, so the key toggles the bit and does not just set it.
    Model.telem_flags = 0x21;
    open_page(PAGEID_TELEMCFG);
    focus(2, 1);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.telem_flags, 0x25);
    EXPECT_EQ(SCREEN_SelectedText(), "<=");
    press(BUT_LEFT);
    EXPECT_EQ(Model.telem_flags, 0x21);
    EXPECT_EQ(SCREEN_SelectedText(), ">=");
    focus(0, 1);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.telem_flags, 0x20);
    EXPECT_EQ(SCREEN_SelectedText(), ">=");
}

TEST_F(TelemConfig, LimitStepsAndRangeFollowTheItem)
{
    struct Case {
        int type;
        u8 item;
        int short_steps;
        int long_steps;
        u16 want;
        const char *text;
    };
    // Short and held steps are 1 and 10 for volts and fades, 10 and 100 for rpm. So 5 + 40 * 10 =
    // 405 is cut to 255, 10 + 2 * 100 gives 210, and 250 * 100 = 25000 is cut to 20000.
    const std::vector<Case> cases = {
        {TELEM_VODU, TELEM_VODU_VOLT1, 3, 0, 3, "0.3V"},
        {TELEM_VODU, TELEM_VODU_VOLT1, 0, 1, 10, "1.0V"},
        {TELEM_VODU, TELEM_VODU_VOLT1, 5, 40, 255, "25.5V"},  // maximum 255
        {TELEM_VODU, TELEM_VODU_TEMP2, 25, 0, 25, "25C"},
        {TELEM_VODU, TELEM_VODU_RPM1, 3, 0, 30, "30"},
        {TELEM_VODU, TELEM_VODU_RPM1, 1, 2, 210, "210"},
        {TELEM_VODU, TELEM_VODU_RPM2, 0, 250, 20000, "20000"},  // maximum 20000
        {TELEM_DSM, TELEM_DSM_FLOG_FADESA, 2, 1, 12, "12"},
        {TELEM_DSM, TELEM_DSM_FLOG_RPM1, 2, 0, 20, "20"},
        {TELEM_DSM, TELEM_DSM_AMPS1, 3, 3, 0, "Unknown"},  // no limit can be set
    };
    for (const Case &c : cases) {
        // The item is a u8, which a stream would print as a character without the cast.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " item " << int(c.item));
        clear_telemetry(c.type);
        Model.telem_alarm[3] = c.item;
        Model.telem_alarm_val[3] = 0;
        open_page(PAGEID_TELEMCFG);
        focus(3, 2);
        keys(BUT_RIGHT, c.short_steps);
        keys(BUT_RIGHT, c.long_steps, true);
        EXPECT_EQ(Model.telem_alarm_val[3], c.want);
        EXPECT_EQ(SCREEN_SelectedText(), c.text);
        EXPECT_EQ(Model.telem_alarm_val[2], 0) << "the other slots keep theirs";
    }
}

TEST_F(TelemConfig, LimitFollowsAChangedItem)
{
    // 1000 is valid for rpm but above the 255 that the temperature item allows, so the change of
    // item has to cut it.
    Model.telem_alarm[0] = TELEM_VODU_RPM1;
    Model.telem_alarm_val[0] = 1000;
    open_page(PAGEID_TELEMCFG);
    EXPECT_EQ(SCREEN_RowTexts(0).back(), "1000");
    press(BUT_LEFT);  // the item: RPM1 to Temp4
    EXPECT_EQ(Model.telem_alarm[0], TELEM_VODU_TEMP4);
    EXPECT_EQ(SCREEN_RowTexts(0).back(), "255C") << "the limit is brought into the new item's range at once";
    EXPECT_EQ(Model.telem_alarm_val[0], 255);
    // Enough steps to reach None. Only the text becomes "----"; the stored limit is not cleared.
    keys(BUT_LEFT, 7);
    EXPECT_EQ(Model.telem_alarm[0], 0);
    EXPECT_EQ(SCREEN_RowTexts(0).back(), "----");
    EXPECT_EQ(Model.telem_alarm_val[0], 255) << "no item: the limit is kept as it was";
}

TEST_F(TelemConfig, WithoutTelemetryOnlyTheStateTextAndExit)
{
    expect_state_text_only(PAGEID_TELEMCFG);
    EXPECT_EQ(Model.telem_alarm[0], 0) << "no key reached an alarm";
    // The state text is chosen when the page opens, so the page is opened again after the change.
    telemetry_state = 0;
    open_page(PAGEID_TELEMCFG);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_config_off.txt"));
}

TEST_F(TelemConfig, ExitGoesToTheMenuAndTheRowIsKept)
{
    for (bool held : {false, true}) {
        SCOPED_TRACE(held);
        open_page(PAGEID_TELEMCFG);
        focus(4, 2);
        // A short and a held EXIT must both leave the page and keep the position.
        held ? long_press(BUT_EXIT) : press(BUT_EXIT);
        EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
        open_page(PAGEID_TELEMCFG);
        const ScreenObject *sel = SCREEN_Selected();
        ASSERT_NE(sel, nullptr);
        EXPECT_EQ(sel->row, 4);
        EXPECT_EQ(sel->box.x, 82) << "the limit of row 5 again";
    }
    // The reset is made from the menu, after the page has stored its position on leaving.
    open_page(PAGEID_MENU);
    PAGE_TelemconfigResetPosition();
    open_page(PAGEID_TELEMCFG);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->row, 0);
}

} // namespace
