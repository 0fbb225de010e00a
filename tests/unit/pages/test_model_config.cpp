/* The model setup page's sub-pages: the helicopter swash rows and their bits
   and ranges, the protocol options renderer over every protocol option table
   (numeric and list groups), and the trainer page in each of its modes. */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/model.h"
#include "golden.h"
#include "inputs.h"
#include "model_page_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Adds helpers for the scrollable list of a sub-page, which is a different object from the list of
// the setup page. Tests enter a sub-page through a row of the setup list or by calling its Config
// function directly.
class ModelConfig : public ModelPageTest {
protected:
    // Hides the base version that takes a list, so that a bare row number here means a row of the
    // sub-page.
    void focus(int r) { ModelPageTest::focus(sublist(), r); }

    // A list that is not in use may still hold an item_count from before, so the flag is checked
    // first and such a list counts as empty.
    int rows() const { return (sublist().header.flags & OBJ_USED) ? sublist().item_count : 0; }

    /* Every row's label and value, walked from the first row down. */
    std::vector<Texts> all_rows()
    {
        std::vector<Texts> v;
        // Each row gets the focus before it is read, since that scrolls it onto the screen.
        // Afterwards the last row is focused.
        for (int r = 0; r < rows(); r++) {
            focus(r);
            v.push_back(SCREEN_RowTexts(r));
        }
        return v;
    }

    // EXIT must restore the setup page with the focus on the given row, which is the one that
    // opened the sub-page. The ASSERT keeps the last check from reading through a null selection.
    void expect_back_on_the_setup_page(int row)
    {
        press(BUT_EXIT);
        EXPECT_EQ(header_text(), "Model setup");
        EXPECT_FALSE(PAGE_GetModal());
        ASSERT_NE(SCREEN_Selected(), nullptr);
        EXPECT_EQ(SCREEN_Selected()->row, row);
    }
};

TEST_F(ModelConfig, SwashRowsAndTheirValues)
{
    Model.type = MODELTYPE_HELI;
    Model.swash_type = SWASH_TYPE_120;
    // Bit 0x02 alone is set, so just the AIL row may read Inverted. The three mix values differ
    // from each other because the rows show elevator before aileron while the array has aileron
    // first; mixed-up entries would show.
    Model.swash_invert = 0x02;
    Model.swashmix[0] = 60;  /* aileron */
    Model.swashmix[1] = 70;  /* elevator */
    Model.swashmix[2] = 80;  /* collective */
    open();
    GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), 3, 0));
    press(BUT_ENTER);
    EXPECT_TRUE(PAGE_GetModal());
    EXPECT_EQ(header_text(), "Helicopter");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/model_swash.txt"));
    EXPECT_EQ(all_rows(), (std::vector<Texts>{{"SwashType", "120"},
                                              {"ELE Inv", "Normal"},
                                              {"AIL Inv", "Inverted"},
                                              {"COL Inv", "Normal"},
                                              {"ELE Mix", "70"},
                                              {"AIL Mix", "60"},
                                              {"COL Mix", "80"}}));
    /* each inversion row owns one bit; a press or an arrow toggles it */
    struct Inv {
        int row;
        u8 bit;
    };
    // The check uses the state before, so it works from either side: row 1 goes 0x02, 0x03, 0x02,
    // while row 2 starts with its bit set and goes 0x02, 0x00, 0x02. The other bits must not move.
    for (Inv inv : {Inv{1, 0x01}, Inv{2, 0x02}, Inv{3, 0x04}}) {
        const u8 before = Model.swash_invert;
        focus(inv.row);
        press(BUT_ENTER);
        EXPECT_EQ(Model.swash_invert, before ^ inv.bit) << inv.row;
        press(BUT_ENTER);
        EXPECT_EQ(Model.swash_invert, before) << inv.row;
    }
    /* each mix row owns its entry, 0 to 100 in steps of 1 and 5 */
    struct Mix {
        int row;
        int idx;
    };
    // Row 4 is the elevator and owns entry 1, row 5 the aileron with entry 0, row 6 the collective
    // with entry 2.
    for (Mix mix : {Mix{4, 1}, Mix{5, 0}, Mix{6, 2}}) {
        focus(mix.row);
        // For the elevator this runs 70, 71 after the short press and 76 after the long one.
        const u8 before = Model.swashmix[mix.idx];
        press(BUT_RIGHT);
        EXPECT_EQ(Model.swashmix[mix.idx], before + 1);
        long_press(BUT_RIGHT);
        EXPECT_EQ(Model.swashmix[mix.idx], before + 6) << "a long step of 5";
        // 25 steps of 5 make 125, more than the whole range, so the bound is reached from wherever
        // the value stands and the extra presses show that it holds.
        for (int i = 0; i < 25; i++)
            long_press(BUT_RIGHT);
        EXPECT_EQ(Model.swashmix[mix.idx], 100);
        for (int i = 0; i < 25; i++)
            long_press(BUT_LEFT);
        EXPECT_EQ(Model.swashmix[mix.idx], 0);
    }
    focus(0);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.swash_type, SWASH_TYPE_120X);
    expect_back_on_the_setup_page(3);
}

TEST_F(ModelConfig, AirplaneHasNoSwashRows)
{
    Model.type = MODELTYPE_PLANE;
    // Opens the page by its function instead of through the list. For an airplane it has a header
    // and no list, so rows() gives 0.
    MODELPAGE_Config();
    GUI_RefreshScreen();
    EXPECT_EQ(header_text(), "Airplane");
    EXPECT_EQ(rows(), 0);
    long_press(BUT_EXIT);
    EXPECT_EQ(header_text(), "Model setup") << "a long EXIT also returns";
}

/* Every option table a protocol offers, each group as a row: a list group
   steps over its texts, a numeric group over its bounds in its steps, and any
   change reaches the protocol. */
TEST_F(ModelConfig, ProtocolOptionsOverEveryOptionTable)
{
    // One expected row. A list group counts its texts from 0, so last is the number of texts less
    // one.
    struct Group {
        Texts row;             /* label and value shown with the option at 0 */
        bool numeric;
        s16 first, last;       /* the range the selector walks */
        s16 step, long_step;
    };
    struct Table {
        const char *name;
        const char *const *opts;
        std::vector<Group> groups;
    };
    // The row texts belong to a stored option of 0. Where 0 lies below the bounds the lower bound
    // is shown, as with "1000" for Center PW (1000 to 1800); COL Limit runs from -100 to 100 and
    // shows 0 itself.
    const std::vector<Table> tables = {
        {"vodu", vodu_opts, {{{"Telemetry", "On"}, false, 0, 1, 1, 1}}},
        {"dsm", dsm_opts, {{{"Telemetry", "Off"}, false, 0, 1, 1, 1}}},
        {"flysky", flysky_opts, {{{"WLToys V9x9", "Off"}, false, 0, 1, 1, 1}}},
        {"wk2601",
         wk2601_opts,
         {{{"Chan mode", "5+1"}, false, 0, 2, 1, 1},
          {{"COL Inv", "Normal"}, false, 0, 1, 1, 1},
          {{"COL Limit", "0"}, true, -100, 100, 1, 1}}},
        {"ppm",
         ppm_opts,
         {{{"Center PW", "1000"}, true, 1000, 1800, 10, 50},
          {{"Delta PW", "100"}, true, 100, 700, 10, 50},
          {{"Notch PW", "100"}, true, 100, 500, 10, 50},
          {{"Frame Size", "20000"}, true, 20000, 22500, 10, 50}}},
        {"frsky", frsky_opts, {{{"Telemetry", "On"}, false, 0, 1, 1, 1}}},
    };
    for (const Table &t : tables) {
        SCOPED_TRACE(t.name);
        stand_ins[PROTOCOL_VODU].options = t.opts;
        // Clears what the table before left behind, as the row texts are given for options at 0.
        memset(Model.proto_opts, 0, sizeof Model.proto_opts);
        open();
        GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), 6, 0));
        press(BUT_ENTER);
        ASSERT_EQ(header_text(), "VODU");
        // A wrong number of rows ends the test here, before the loop goes on to focus rows that
        // may not exist.
        ASSERT_EQ(rows(), static_cast<int>(t.groups.size()));
        for (size_t g = 0; g < t.groups.size(); g++) {
            const Group &group = t.groups[g];
            focus(static_cast<int>(g));
            EXPECT_EQ(SCREEN_RowTexts(static_cast<int>(g)), group.row) << g;
            // A reference into the model: the checks below see what the page writes, and setting
            // it to first gives the presses a known start.
            s16 &value = Model.proto_opts[g];
            value = group.first;
            // Cleared right before the press, so the count of PROTOCMD_SETOPTIONS below belongs to
            // that one change and must be exactly 1.
            calls(PROTOCOL_VODU).clear();
            press(BUT_RIGHT);
            EXPECT_EQ(value, group.first + group.step) << g;
            EXPECT_EQ(std::count(calls(PROTOCOL_VODU).begin(), calls(PROTOCOL_VODU).end(), PROTOCMD_SETOPTIONS), 1);
            if (group.numeric) {
                EXPECT_EQ(SCREEN_SelectedText(), std::to_string(value));
                long_press(BUT_RIGHT);
                // A lower bound instead of an exact value, as a long press may step more than
                // once. Center PW goes from 1000 to 1010 and must then be at least 1060.
                EXPECT_GT(value, group.first + group.step + group.long_step - 1) << "long steps";
                // Whatever the long press adds, the value stays a whole number of steps above
                // first.
                EXPECT_EQ((value - group.first) % group.step, 0);
            }
            // More than enough for the slowest case: COL Limit spans 200 in steps of 1 and the
            // presses above have already moved it. The surplus presses also show that the selector
            // does not wrap around.
            for (int i = 0; i < 200; i++)
                long_press(BUT_RIGHT);
            EXPECT_EQ(value, group.last) << "stops at the last";
            for (int i = 0; i < 200; i++)
                long_press(BUT_LEFT);
            EXPECT_EQ(value, group.first) << "and at the first";
        }
        expect_back_on_the_setup_page(6);
    }
    /* the list group's texts, one by one */
    stand_ins[PROTOCOL_VODU].options = wk2601_opts;
    memset(Model.proto_opts, 0, sizeof Model.proto_opts);
    MODELPROTO_Config();
    GUI_RefreshScreen();
    focus(0);
    Texts seen = {SCREEN_SelectedText()};
    // Three texts and three presses: the last press has nowhere to go, so "6+1" is seen twice.
    for (int i = 0; i < 3; i++) {
        press(BUT_RIGHT);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(seen, (Texts{"5+1", "Heli", "6+1", "6+1"}));
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/model_protocol_options.txt"));
}

TEST_F(ModelConfig, ProtocolWithoutOptionsOpensNothing)
{
    // With no option table ENTER on the protocol row must leave the setup page as it is.
    stand_ins[PROTOCOL_VODU].options = nullptr;
    open();
    GUI_SetSelected(GUI_ShowScrollableRowCol(&list(), 6, 0));
    press(BUT_ENTER);
    EXPECT_EQ(header_text(), "Model setup");
}

TEST_F(ModelConfig, TrainerPageByMode)
{
    struct Case {
        int mode;
        const char *header;
        std::vector<Texts> rows;
    };
    Model.ppmin_centerpw = 1500;
    Model.ppmin_deltapw = 400;
    Model.train_sw = INP_GEAR1;
    // Six channels make 0 to 5 valid in the channel map. Entry 5 shows as Ch6, while 6 and 11 show
    // as None.
    Model.num_channels = 6;
    const std::vector<Case> cases = {
        {PPM_IN_TRAIN1,
         "Trainer Cfg (Channel)",
         {{"Center PW", "1500"}, {"Delta PW", "400"}, {"Trainer Sw", "GEAR1"}, {"PPM1", "Ch1"}, {"PPM2", "Ch2"},
          {"PPM3", "None"}, {"PPM4", "Ch6"}, {"PPM5", "None"}, {"PPM6", "None"}, {"PPM7", "None"}, {"PPM8", "None"}}},
        {PPM_IN_TRAIN2,
         "Trainer Cfg (Stick)",
         {{"Center PW", "1500"}, {"Delta PW", "400"}, {"Trainer Sw", "GEAR1"}, {"PPM1", "AIL"}, {"PPM2", "ELE"},
          {"PPM3", "None"}, {"PPM4", "RUD"}, {"PPM5", "None"}, {"PPM6", "None"}, {"PPM7", "None"}, {"PPM8", "None"}}},
        {PPM_IN_SOURCE, "PPMIn Cfg (Extend)", {{"Center PW", "1500"}, {"Delta PW", "400"}, {"Num Channels", "5"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.header);
        // The byte packs the mode into the top two bits and a channel count into the rest. The
        // count 5 is shown by the extend mode alone, in its "Num Channels" row.
        Model.num_ppmin = static_cast<u8>((c.mode << 6) | 5);
        /* a stored channel at or past the channel count shows as none */
        const s8 channel_map[8] = {0, 1, -1, 5, 6, 11, -1, -1};
        // In the stick mode the same map holds input numbers instead of channel indexes, hence a
        // second map.
        const s8 stick_map[8] = {INP_AILERON, INP_ELEVATOR, -1, INP_RUDDER, -1, -1, -1, -1};
        // The length comes from Model.ppm_map, so both source arrays must be at least that long.
        memcpy(Model.ppm_map, c.mode == PPM_IN_TRAIN2 ? stick_map : channel_map, sizeof Model.ppm_map);
        MODELTRAIN_Config();
        GUI_RefreshScreen();
        EXPECT_EQ(header_text(), c.header);
        EXPECT_EQ(all_rows(), c.rows);
    }
}

TEST_F(ModelConfig, TrainerValuesAndRanges)
{
    Model.num_ppmin = static_cast<u8>(PPM_IN_TRAIN1 << 6);
    Model.num_channels = 3;
    Model.ppmin_centerpw = 1500;
    Model.ppmin_deltapw = 400;
    Model.train_sw = 0;
    // Fills each byte with 0xFF, which reads as -1 in a signed byte, the mark for an unmapped
    // entry.
    memset(Model.ppm_map, -1, sizeof Model.ppm_map);
    MODELTRAIN_Config();
    GUI_RefreshScreen();
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/model_trainer.txt"));
    /* the pulse widths: steps of 10 and 50 within their ranges */
    struct Pw {
        int row;
        u16 *value;
        u16 min, max;
    };
    // The centre goes from 1500 to 1510 and after the long LEFT to 1460 or less, as a long press
    // may step more than once. The 40 long presses cover at least 2000, far more than either
    // range.
    for (Pw pw : {Pw{0, &Model.ppmin_centerpw, 1000, 1800}, Pw{1, &Model.ppmin_deltapw, 100, 700}}) {
        focus(pw.row);
        const u16 before = *pw.value;
        press(BUT_RIGHT);
        EXPECT_EQ(*pw.value, before + 10);
        long_press(BUT_LEFT);
        EXPECT_LE(*pw.value, before + 10 - 50);
        EXPECT_EQ((*pw.value - before) % 10, 0);
        for (int i = 0; i < 40; i++)
            long_press(BUT_LEFT);
        EXPECT_EQ(*pw.value, pw.min);
        for (int i = 0; i < 40; i++)
            long_press(BUT_RIGHT);
        EXPECT_EQ(*pw.value, pw.max);
    }
    /* the switch: a source, the press inverts it */
    focus(2);
    // The low bits hold the source and 0x80 the inversion: 0 becomes 1, ENTER makes it 0x81, and
    // the next step gives 0x82.
    press(BUT_RIGHT);
    EXPECT_EQ(Model.train_sw, 1);
    press(BUT_ENTER);
    EXPECT_EQ(Model.train_sw, 0x81);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.train_sw, 0x82) << "the inversion is kept";
    /* a channel map entry: None, then Ch1 up to the channel count */
    focus(3);
    Texts seen = {SCREEN_SelectedText()};
    // Three channels give three steps from None, so the fourth press stays on Ch3. The map counts
    // from 0 and therefore holds 2.
    for (int i = 0; i < 4; i++) {
        press(BUT_RIGHT);
        seen.push_back(SCREEN_SelectedText());
    }
    EXPECT_EQ(seen, (Texts{"None", "Ch1", "Ch2", "Ch3", "Ch3"}));
    EXPECT_EQ(Model.ppm_map[0], 2);
    for (int i = 0; i < 4; i++)
        press(BUT_LEFT);
    EXPECT_EQ(Model.ppm_map[0], -1);

    /* the stick mode: inputs, each switch by its first position only */
    Model.num_ppmin = static_cast<u8>(PPM_IN_TRAIN2 << 6);
    // The mode was changed in the model behind the page, so the page is opened again to build its
    // rows for the stick mode.
    MODELTRAIN_Config();
    GUI_RefreshScreen();
    focus(3);
    EXPECT_EQ(SCREEN_SelectedText(), "None");
    std::vector<int> inputs;
    // A value is recorded when it differs from the one before, so presses at the end of the range
    // add nothing.
    for (int i = 0; i < 30; i++) {
        press(BUT_RIGHT);
        if (inputs.empty() || inputs.back() != Model.ppm_map[0])
            inputs.push_back(Model.ppm_map[0]);
    }
    // The first step from None lands on input 1. None itself is stored as -1 and not as 0, which
    // the way back confirms.
    EXPECT_EQ(inputs.front(), 1);
    EXPECT_LE(inputs.back(), NUM_INPUTS);
    // A position above 0 would be a later one of the same switch, and those must be skipped.
    for (int in : inputs)
        EXPECT_LE(INPUT_SwitchPos(static_cast<u8>(in)), 0) << "no later switch position: " << in;
    for (int i = 0; i < 30; i++)
        press(BUT_LEFT);
    EXPECT_EQ(Model.ppm_map[0], -1) << "none is stored as unmapped";

    /* the extend mode: the channel count 1 to 8 */
    Model.num_ppmin = static_cast<u8>((PPM_IN_SOURCE << 6) | 4);
    MODELTRAIN_Config();
    GUI_RefreshScreen();
    focus(2);
    for (int i = 0; i < 10; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(Model.num_ppmin, (PPM_IN_SOURCE << 6) | 8);
    for (int i = 0; i < 10; i++)
        press(BUT_LEFT);
    EXPECT_EQ(Model.num_ppmin, (PPM_IN_SOURCE << 6) | 1);
    // This page was opened by a call and not from a row, so the setup page comes back on row 0.
    expect_back_on_the_setup_page(0);
}

} // namespace
