/* The model setup page: its ten rows and each row's effect on the model (type,
   power, trainer maps, protocol change, Bind and Re-Init, fixed id, channels,
   mixer mode), the name keyboard and its save, Reset, the chooser's return,
   EXIT, and the cutting of texts to their buttons. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/model.h"
#include "golden.h"
#include "mixer_standard.h"
#include "model_page_fixture.h"
#include "pages/common/_model_page.h"
#include "scratch.h"

namespace {

// The values are list positions: focus() takes them and SCREEN_Selected()->row is compared with
// them. Their order must therefore match the rows on the page and the table of texts in the first
// test; NUM_ROWS comes out as 10.
enum { ROW_FILE = 0, ROW_NAME, ROW_ICON, ROW_TYPE, ROW_TXPOWER, ROW_PPMIN, ROW_PROTOCOL, ROW_FIXED_ID,
       ROW_CHANNELS, ROW_MIXER, NUM_ROWS };

using Texts = std::vector<std::string>;

class ModelPage : public ModelPageTest {
protected:
    // This name hides the focus() of the base class, which also takes the list, hence the
    // qualified call. A row with two widgets needs col: 1 reaches the Bind button of the protocol
    // row.
    void focus(int r, int col = 0) { ModelPageTest::focus(list(), r, col); }

    // The object lives in the page's storage whether or not a keyboard is open, so its OBJ_USED
    // flag has to be looked at before its contents mean anything.
    guiKeyboard &keyboard() { return gui_objs.u.modelsetup.keyboard; }

    /* The keyboard closed with DONE and text as typed. */
    void keyboard_done(const char *text)
    {
        // No keys are pressed here: the helper writes the text into the keyboard, sets the int
        // behind cb_data to 1 for DONE and runs the callback itself. The int must be set before
        // the call. A failed ASSERT leaves just this helper, not the test that called it.
        guiKeyboard &kb = keyboard();
        ASSERT_TRUE(kb.header.flags & OBJ_USED) << SCREEN_Describe();
        strcpy(kb.text, text);
        *static_cast<int *>(kb.cb_data) = 1;
        kb.CallBack(&kb.header, kb.cb_data);
        GUI_RefreshScreen();
    }
};

TEST_F(ModelPage, TenRowsOfTheModel)
{
    open();
    EXPECT_EQ(header_text(), "Model setup");
    EXPECT_EQ(list().item_count, NUM_ROWS);
    // One entry per row in ROW_ order, each holding the row's texts from left to right. The
    // protocol row has no label, so its two texts are its two widgets.
    const std::vector<Texts> rows = {
        {"File", "Load..."},    {"Model name", "Trainer"}, {"Icon", "Default"},  {"Model type", "Plane"},
        {"Tx power", "150mW"},  {"PPM In", "None"},        {"VODU", "Bind"},     {"Fixed ID", "123456"},
        {"# Channels", "8"},    {"Mixer GUI", "Advanced"},
    };
    // The selection and the golden screen are checked before the loop below moves the focus, as
    // both belong to the freshly opened page.
    EXPECT_EQ(SCREEN_SelectedText(), "Load...");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/model_page.txt"));
    for (int r = 0; r < NUM_ROWS; r++) {
        focus(r);
        EXPECT_EQ(SCREEN_RowTexts(r), rows[r]) << r << "\n" << SCREEN_Describe();
    }
    /* DOWN walks every selectable widget, the protocol row's two included */
    focus(0);
    // Ten rows hold eleven selectable widgets. Starting on the first, ten presses reach the last,
    // and row 6 is recorded twice.
    std::vector<int> walked;
    for (int i = 0; i < NUM_ROWS; i++) {
        press(BUT_DOWN);
        walked.push_back(SCREEN_Selected()->row);
    }
    EXPECT_EQ(walked, (std::vector<int>{1, 2, 3, 4, 5, 6, 6, 7, 8, 9}));
}

TEST_F(ModelPage, ExitGoesToTheMenuAndTheRowIsKept)
{
    open();
    focus(ROW_CHANNELS);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open();
    EXPECT_EQ(SCREEN_Selected()->row, ROW_CHANNELS);
    press(BUT_EXIT);
    // Leaving and reopening alone keeps the row, as the lines above show; this call is what sends
    // the next open() back to the first row.
    PAGE_ModelResetPosition();
    open();
    EXPECT_EQ(SCREEN_Selected()->row, ROW_FILE);
}

TEST_F(ModelPage, TypePlaneForcesTheAdvancedMixer)
{
    Model.type = MODELTYPE_HELI;
    // Starting in standard mode makes the switch visible: the change to a plane itself has to set
    // the mixer to advanced.
    Model.mixer_mode = MIXER_STANDARD;
    open();
    focus(ROW_TYPE);
    press(BUT_ENTER);
    EXPECT_EQ(header_text(), "Helicopter") << "a helicopter opens its swash page";
    // Goes straight back from the swash page to the setup page without open(); the type row must
    // still be selected for the next press to act on it.
    PAGE_ModelInit(-1);
    GUI_RefreshScreen();
    EXPECT_EQ(SCREEN_Selected()->row, ROW_TYPE);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.type, MODELTYPE_PLANE);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    press(BUT_ENTER);
    EXPECT_EQ(header_text(), "Model setup") << "a plane has no sub-page from here";
    focus(ROW_MIXER);
    EXPECT_EQ(SCREEN_RowTexts(ROW_MIXER), (Texts{"Mixer GUI", "Advanced"}));
    press(BUT_RIGHT);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED) << "a plane has only the advanced mixer";
}

TEST_F(ModelPage, TxPowerOnlyWithAnAmplifier)
{
    open();
    focus(ROW_TXPOWER);
    press(BUT_LEFT);
    EXPECT_EQ(Model.tx_power, TXPOWER_100mW);
    EXPECT_EQ(SCREEN_SelectedText(), "100mW");
    // The stored power stays at 100mW while the row shows Default, so the text depends on the
    // amplifier and not on the model alone. The page is opened again to build the row with the new
    // setting.
    Transmitter.module_poweramp = 0;
    open();
    focus(ROW_TXPOWER);
    EXPECT_EQ(SCREEN_SelectedText(), "Default");
    press(BUT_LEFT);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.tx_power, TXPOWER_100mW) << "no change without an amplifier";
}

TEST_F(ModelPage, TrainerModesAndTheirMaps)
{
    // presses counts RIGHT steps from None, and map is the whole expected ppm_map after them. In
    // Channel mode the entries count up from 0 as far as the model has channels: 12 channels fill
    // all eight, 5 give 0 to 4 and then -1.
    struct Case {
        int presses;
        u8 num_channels;
        int mode;
        const char *text;
        std::vector<s8> map;
    };
    const std::vector<Case> cases = {
        {1, 12, PPM_IN_TRAIN1, "Channel", {0, 1, 2, 3, 4, 5, 6, 7}},
        {1, 5, PPM_IN_TRAIN1, "Channel", {0, 1, 2, 3, 4, -1, -1, -1}},
        {2, 12, PPM_IN_TRAIN2, "Stick", {1, 2, 3, 4, -1, -1, -1, -1}},
        /* through Stick on the way; Extend keeps the map */
        {3, 8, PPM_IN_SOURCE, "Extend", {1, 2, 3, 4, -1, -1, -1, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.num_channels));
        Model.num_ppmin = 0;
        Model.num_channels = c.num_channels;
        // No expected map contains 9, so an entry that the mode change failed to write would show
        // up in the comparison.
        memset(Model.ppm_map, 9, sizeof Model.ppm_map);
        open();
        focus(ROW_PPMIN);
        for (int i = 0; i < c.presses; i++)
            press(BUT_RIGHT);
        // The mode sits above the low six bits of num_ppmin; the shift drops those bits before the
        // comparison.
        EXPECT_EQ(Model.num_ppmin >> 6, c.mode);
        EXPECT_EQ(SCREEN_SelectedText(), c.text);
        EXPECT_EQ(std::vector<s8>(Model.ppm_map, Model.ppm_map + 8), c.map);
        press(BUT_ENTER);
        EXPECT_NE(header_text(), "Model setup") << "a trainer mode opens its page";
        PAGE_ModelInit(-1);
        GUI_RefreshScreen();
    }
    /* back to None: the press does nothing */
    focus(ROW_PPMIN);
    // The last case left the row on Extend, three steps from the start, so three LEFT presses pass
    // Stick and Channel and end on None.
    for (int i = 0; i < 3; i++)
        press(BUT_LEFT);
    EXPECT_EQ(Model.num_ppmin >> 6, PPM_IN_OFF);
    press(BUT_ENTER);
    EXPECT_EQ(header_text(), "Model setup");
}

TEST_F(ModelPage, ProtocolChangeStopsTheRadio)
{
    // from and to are neighbours in the selection, one press of dir apart. power is the stored
    // value and power_text what the row shows, which can differ: PPM stores 150mW but shows
    // Default.
    struct Case {
        Protocols from;
        int dir;
        Protocols to;
        const char *shown;
        TxPower power;
        const char *power_text;
        int telemetry;
    };
    const std::vector<Case> cases = {
        {PROTOCOL_WK2401, BUT_RIGHT, PROTOCOL_DSM2, "DSM2", TXPOWER_10mW, "10mW", TELEM_DSM},
        {PROTOCOL_DSM2, BUT_LEFT, PROTOCOL_WK2401, "WK2401", TXPOWER_10mW, "10mW", TELEM_VODU},
        {PROTOCOL_HiSky, BUT_RIGHT, PROTOCOL_PPM, "PPM", TXPOWER_150mW, "Default", TELEM_VODU},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        Model.protocol = c.from;
        // The starting values are chosen to differ from the results: 3 channels must become 9 and
        // the options 7 must become 0. The 10mW survives a change between WK2401 and DSM2 but not
        // the change to PPM.
        Model.tx_power = TXPOWER_10mW;
        Model.num_channels = 3;
        for (s16 &o : Model.proto_opts)
            o = 7;
        // The protocol has to be loaded before the page opens, so that there is a running one for
        // the key press to stop.
        PROTOCOL_Load(1);
        stand_ins[c.to].default_channels = 9;
        open();
        focus(ROW_PROTOCOL);
        // Cleared after open() and focus(), so that the lists hold just the commands caused by the
        // press.
        calls(c.from).clear();
        calls(c.to).clear();
        press(c.dir);
        EXPECT_EQ(Model.protocol, c.to);
        EXPECT_EQ(SCREEN_SelectedText(), c.shown);
        // The old protocol must get exactly one command. The new one may be asked other things,
        // such as its defaults, so the loop below rules out INIT alone.
        EXPECT_EQ(calls(c.from), (std::vector<ProtoCmds>{PROTOCMD_DEINIT}));
        for (ProtoCmds cmd : calls(c.to))
            EXPECT_NE(cmd, PROTOCMD_INIT) << "the new protocol waits for Bind or Re-Init";
        EXPECT_EQ(Model.num_channels, 9);
        EXPECT_EQ(Model.tx_power, c.power);
        EXPECT_EQ(std::vector<s16>(Model.proto_opts, Model.proto_opts + 4), (std::vector<s16>{0, 0, 0, 0}));
        EXPECT_EQ(TELEMETRY_Type(), c.telemetry);
        focus(ROW_TXPOWER);
        EXPECT_EQ(SCREEN_SelectedText(), c.power_text);
        focus(ROW_CHANNELS);
        EXPECT_EQ(SCREEN_SelectedText(), "9");
    }
    /* a protocol whose module is not wired is marked */
    Transmitter.module_enable[CYRF6936].port = 0;
    Model.protocol = PROTOCOL_DSM2;
    open();
    focus(ROW_PROTOCOL);
    EXPECT_EQ(SCREEN_SelectedText(), "*DSM2");
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_SelectedText(), "*WK2401");
    Model.protocol = PROTOCOL_PPM;
    open();
    focus(ROW_PROTOCOL);
    EXPECT_EQ(SCREEN_SelectedText(), "PPM") << "no module needed";
}

TEST_F(ModelPage, ProtocolChangeInStandardModeReordersTheChannels)
{
    ASSERT_EQ(CONFIG_ReadTemplate("heli_std.ini"), 1);
    Model.type = MODELTYPE_HELI;
    Model.mixer_mode = MIXER_STANDARD;
    Model.protocol = PROTOCOL_WK2401;
    PROTOCOL_Load(1);
    // Sets the order for WK2401 by hand first. The throttle index is then known to be 2, and its
    // move to 0 can be put down to the key press.
    STDMIXER_SetChannelOrderByProtocol();
    EXPECT_EQ(mapped_std_channels.throttle, 2) << "elevator, aileron, throttle";
    open();
    focus(ROW_PROTOCOL);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.protocol, PROTOCOL_DSM2);
    EXPECT_EQ(mapped_std_channels.throttle, 0) << "throttle first";
}

TEST_F(ModelPage, BindOrReInit)
{
    // autobind decides both the button's text and whether a BIND command follows the restart.
    struct Case {
        uintptr_t autobind;
        const char *text;
        std::vector<ProtoCmds> sent;
    };
    const std::vector<Case> cases = {
        /* the stopped protocol is started before it binds */
        {0, "Bind", {PROTOCMD_DEINIT, PROTOCMD_INIT, PROTOCMD_BIND}},
        {1, "Re-Init", {PROTOCMD_DEINIT, PROTOCMD_INIT}},
    };
    for (const Case &c : cases) {
        stand_ins[PROTOCOL_VODU].autobind = c.autobind;
        // The protocol is stopped before the page opens, yet the button is still expected to send
        // DEINIT ahead of INIT.
        PROTOCOL_DeInit();
        open();
        focus(ROW_PROTOCOL, 1);
        EXPECT_EQ(SCREEN_SelectedText(), c.text);
        calls(PROTOCOL_VODU).clear();
        press(BUT_ENTER);
        std::vector<ProtoCmds> sent;
        // Other commands, such as queries made while the page redraws, are left out, so the
        // comparison covers just the order of stop, start and bind.
        for (ProtoCmds cmd : calls(PROTOCOL_VODU))
            if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_DEINIT || cmd == PROTOCMD_BIND)
                sent.push_back(cmd);
        EXPECT_EQ(sent, c.sent) << c.text;
    }
}

TEST_F(ModelPage, FixedIdOnTheNumberKeyboard)
{
    struct Case {
        u32 fixed_id;
        uintptr_t current_id;
        const char *shown;
        const char *prefill;
    };
    // The keyboard starts with the fixed id or, if that is 0, with the protocol's current id: 0
    // and 4321 give "4321", while the row still says None. An id above 999999, the keyboard's
    // limit, starts it empty, though the row shows it in full. 4000000000 also checks that the id
    // is printed as unsigned.
    const std::vector<Case> cases = {
        {0, 0, "None", ""},
        {0, 4321, "None", "4321"},
        {0, 1000000, "None", ""},
        {999999, 77, "999999", "999999"},
        {1000000, 0, "1000000", ""},
        {4000000000u, 12, "4000000000", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixed_id);
        Model.fixed_id = c.fixed_id;
        stand_ins[PROTOCOL_VODU].current_id = c.current_id;
        open();
        focus(ROW_FIXED_ID);
        EXPECT_EQ(SCREEN_SelectedText(), c.shown);
        press(BUT_ENTER);
        ASSERT_TRUE(keyboard().header.flags & OBJ_USED);
        EXPECT_EQ(keyboard().type, KEYBOARD_NUM);
        EXPECT_EQ(keyboard().max_size, 999999);
        EXPECT_STREQ(keyboard().text, c.prefill);
        press(BUT_EXIT);
        EXPECT_EQ(Model.fixed_id, c.fixed_id) << "EXIT changes nothing";
        EXPECT_EQ(SCREEN_Selected()->row, ROW_FIXED_ID);
    }
    open();
    focus(ROW_FIXED_ID);
    press(BUT_ENTER);
    keyboard_done("123456");
    EXPECT_EQ(Model.fixed_id, 123456u);
    EXPECT_EQ(SCREEN_SelectedText(), "123456");
    // The focus is back on the fixed id row after the keyboard closes, so ENTER opens it again
    // without another focus().
    press(BUT_ENTER);
    keyboard_done("");
    EXPECT_EQ(Model.fixed_id, 0u) << "empty is none";
    EXPECT_EQ(SCREEN_SelectedText(), "None");
}

TEST_F(ModelPage, ChannelCountUpToTheProtocols)
{
    // The limit comes from the protocol. From 8 channels, five presses would reach 13 but must
    // stop at 10; the twelve LEFT presses then exceed the nine steps down to 1 and must stop there
    // rather than wrap.
    stand_ins[PROTOCOL_VODU].num_channels = 10;
    open();
    focus(ROW_CHANNELS);
    for (int i = 0; i < 5; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(Model.num_channels, 10);
    for (int i = 0; i < 12; i++)
        press(BUT_LEFT);
    EXPECT_EQ(Model.num_channels, 1);
    EXPECT_EQ(SCREEN_SelectedText(), "1");
}

TEST_F(ModelPage, StandardMixerForAValidHeliAndTheDialogOtherwise)
{
    /* model 1's plane mixers as a helicopter: not a standard model */
    Model.type = MODELTYPE_HELI;
    open();
    focus(ROW_MIXER);
    press(BUT_RIGHT);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
    ASSERT_NE(objDIALOG, nullptr) << "the invalid-standard-mixer dialog";
    EXPECT_NE(SCREEN_Find("Model needs reset\nfor standard mixer"), nullptr) << SCREEN_Describe();
    // With the dialog open, EXIT closes the dialog, and the refused change leaves the mixer mode
    // as it was.
    press(BUT_EXIT);
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);

    /* the standard template's helicopter qualifies */
    ASSERT_EQ(CONFIG_ReadTemplate("heli_std.ini"), 1);
    // Set after the template is read, so that the RIGHT press has a change to make whatever mode
    // the template brought along.
    Model.mixer_mode = MIXER_ADVANCED;
    open();
    focus(ROW_MIXER);
    press(BUT_RIGHT);
    EXPECT_EQ(objDIALOG, nullptr);
    EXPECT_EQ(Model.mixer_mode, MIXER_STANDARD);
    EXPECT_EQ(SCREEN_SelectedText(), "Standard");
    press(BUT_LEFT);
    EXPECT_EQ(Model.mixer_mode, MIXER_ADVANCED);
}

TEST_F(ModelPage, NameKeyboardStoresAndSaves)
{
    open();
    focus(ROW_NAME);
    press(BUT_ENTER);
    EXPECT_EQ(keyboard().type, KEYBOARD_ALPHA);
    EXPECT_EQ(keyboard().max_size, 20);
    EXPECT_STREQ(keyboard().text, "Trainer");
    // The page is modal while the keyboard is open, and DONE must release it again.
    EXPECT_TRUE(PAGE_GetModal());
    press(BUT_EXIT);
    EXPECT_STREQ(Model.name, "Trainer");
    // A position of 0 means the file begins with this line, so the name has to be the first entry.
    // After EXIT it must still be the old one.
    EXPECT_EQ(read_file("models/model1.ini").find("name=Trainer\n"), 0u);
    press(BUT_ENTER);
    keyboard_done("TEST");
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_STREQ(Model.name, "TEST");
    EXPECT_EQ(read_file("models/model1.ini").find("name=TEST\n"), 0u) << "saved at once";
    EXPECT_EQ(SCREEN_SelectedText(), "TEST");
}

TEST_F(ModelPage, LongNameIsCut)
{
    // These 23 letters exceed the 20 that the keyboard accepts, so the name is written straight
    // into the model.
    strcpy(Model.name, "ABCDEFGHIJKLMNOPQRSTUVW");
    open();
    focus(ROW_NAME);
    const std::string shown = SCREEN_SelectedText();
    // The lines below take two off the size, which would wrap around for a shorter text; the
    // ASSERT ends the test before that.
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 2), "..");
    // Without its two full stops the shown text must be the beginning of the name, and the name in
    // the model must remain uncut.
    EXPECT_EQ(std::string(Model.name).find(shown.substr(0, shown.size() - 2)), 0u);
    EXPECT_LT(shown.size(), strlen(Model.name));
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/model_page_long_name.txt"));
}

TEST_F(ModelPage, ResetActsAtOnce)
{
    Model.num_channels = 3;
    Model.type = MODELTYPE_HELI;
    open();
    focus(ROW_FILE);
    // Three steps lead from Load... past the two other file choices to Reset.
    for (int i = 0; i < 3; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_SelectedText(), "Reset");
    // Emptied right before ENTER, so that front() below is the first command sent by the reset
    // itself.
    calls(PROTOCOL_VODU).clear();
    press(BUT_ENTER);
    EXPECT_STREQ(Model.name, "Model1");
    EXPECT_EQ(Model.type, MODELTYPE_PLANE);
    EXPECT_EQ(Model.num_channels, 8);
    EXPECT_EQ(read_file("models/model1.ini").find("name=Model1\n"), 0u);
    // front() needs a list that is not empty, hence an ASSERT here and not an EXPECT.
    ASSERT_FALSE(calls(PROTOCOL_VODU).empty());
    EXPECT_EQ(calls(PROTOCOL_VODU).front(), PROTOCMD_DEINIT) << "the radio is stopped first";
    EXPECT_NE(std::find(calls(PROTOCOL_VODU).begin(), calls(PROTOCOL_VODU).end(), PROTOCMD_INIT),
              calls(PROTOCOL_VODU).end()) << "and started again";
    EXPECT_EQ(header_text(), "Model setup");
    EXPECT_EQ(SCREEN_SelectedText(), "Reset");
}

TEST_F(ModelPage, FileRowsOpenTheChooserWhichReturnsHere)
{
    struct Case {
        int presses;
        const char *header;
    };
    // The presses are counted from Load..., so each pass relies on open() to start the row there.
    // A third press would select Reset, which opens no chooser.
    for (const Case &c : {Case{0, "Press ENT to load"}, Case{1, "Press ENT to copy to"}, Case{2, "Press ENT to load"}}) {
        open();
        focus(ROW_FILE);
        for (int i = 0; i < c.presses; i++)
            press(BUT_RIGHT);
        press(BUT_ENTER);
        EXPECT_EQ(header_text(), c.header) << c.presses;
        press(BUT_EXIT);
        EXPECT_EQ(header_text(), "Model setup");
        EXPECT_EQ(SCREEN_Selected()->row, ROW_FILE);
    }
    open();
    focus(ROW_ICON);
    press(BUT_ENTER);
    EXPECT_EQ(header_text(), "Press ENT to load") << "the icon chooser";
    press(BUT_EXIT);
    EXPECT_EQ(SCREEN_Selected()->row, ROW_ICON);
}

/* Texts cut to a width: ASCII and UTF-8, whole characters, never below one
   character and the two full stops. */
TEST_F(ModelPage, ShorteningRule)
{
    // Measures a text in pixels in the default font. The font has to be set first, since the
    // measurement uses the current one. Giving widths as sample texts keeps pixel numbers out of
    // the cases.
    auto width = [](const std::string &s) {
        u16 w = 0, h = 0;
        LCD_SetFont(Display.font[STYLE_DEFAULT].font);
        LCD_GetStringDimensions(reinterpret_cast<const u8 *>(s.c_str()), &w, &h);
        return w;
    };
    struct Case {
        std::string text;
        std::string fits;  /* the width given is this text's */
        std::string expect;
    };
    // An empty fits text asks for the narrowest result: "ABCDEFGH" still keeps "A..", and the
    // two-byte characters are kept or dropped whole. "AB" and "ABC" stay as they are, because one
    // character and two full stops would be no shorter.
    const std::vector<Case> cases = {
        {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH"},
        {"ABCDEFGH", "ABCDE..", "ABCDE.."},
        {"ABCDEFGH", "ABCDE.", "ABC.."},
        {"ABCDEFGH", "ABC..", "ABC.."},
        {"ABCDEFGH", "AB.", "A.."},
        {"ABCDEFGH", "", "A.."},
        {"Model.", "M..", "M.."},
        {"\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc3\xa9\xc3\xa8", "\xc3\x84\xc3\x96\xc3\x9c..", "\xc3\x84\xc3\x96\xc3\x9c.."},
        {"\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc3\xa9\xc3\xa8", "", "\xc3\x84.."},
        {"AB", "", "AB"},
        {"ABC", "", "ABC"},
    };
    for (const Case &c : cases) {
        // The text is shortened in place, so each case needs a writable copy of its own.
        char buf[64];
        snprintf(buf, sizeof buf, "%s", c.text.c_str());
        MODELPAGE_ShortenText(buf, 0, width(c.fits));
        EXPECT_EQ(std::string(buf), c.expect) << c.text << " in the width of " << c.fits;
    }
}

} // namespace
