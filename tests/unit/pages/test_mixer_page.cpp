/* The mixer list: channel labels, entries, its own navigation and paging,
   the remembered place brought into a shorter list, and renaming. */
#include <gtest/gtest.h>

#include "golden.h"
#include "mixer_fixture.h"

namespace {

// Checks the list of output and virtual channels, which shows two entries at a time, each with a
// name, a template button, a source and rate switches. Keys go in through press(), and focus()
// turns the selected object's position back into a place in the list, so navigation can be
// compared step by step. List positions count from 0, with the output channels first and the 10
// virtual ones after them. Texts are looked up by screen position: 13 and 26 are the two lines of
// the upper entry, 39 and 52 those of the lower one.
class MixerListPage : public MixerPageTest {
protected:
    /* Where the focus is: the list position of its entry and the column. */
    struct Focus {
        int top;
        int entry;
        bool tmpl;
        bool operator==(const Focus &) const = default;
    };
    static Focus focus()
    {
        const ScreenObject *o = SCREEN_Selected();
        // With nothing selected the result is a place that no list can have, so it equals none of
        // the expected ones.
        if (!o)
            return {-1, -1, false};
        // The place is read off the screen: y 13 is the upper entry's first line and x 52 the
        // column of the template buttons.
        return {pagemem.u.mixer_page.top_channel, o->box.y == 13 ? 0 : 1, o->box.x == 52};
    }
};

TEST_F(MixerListPage, ChannelLabels)
{
    struct Case {
        const char *what;
        // The channel index starts at 0, and 12 is the first virtual channel. A reverse_ch of 0xff
        // means that no channel is reversed.
        int type, protocol, ch;
        u8 reverse_ch, cyclic_template;
        const char *virtname;
        const char *want;
    };
    // The protocol names channels 0 to 4; index 5 falls back to "Ch6". A virtual channel's own
    // name replaces "Virt" and its number, which is the index less 11, so 13 gives "Virt2". The
    // cyclic names need both a helicopter and a cyclic template, and cover indexes 12 to 14.
    const Case cases[] = {
        {"protocol order", MODELTYPE_PLANE, PROTOCOL_VODU, 0, 0xff, 0, "", "1-ELE"},
        {"protocol order", MODELTYPE_PLANE, PROTOCOL_VODU, 1, 0xff, 0, "", "2-AIL"},
        {"protocol order", MODELTYPE_PLANE, PROTOCOL_VODU, 2, 0xff, 0, "", "3-THR"},
        {"protocol order", MODELTYPE_PLANE, PROTOCOL_VODU, 3, 0xff, 0, "", "4-RUD"},
        {"protocol order", MODELTYPE_PLANE, PROTOCOL_VODU, 4, 0xff, 0, "", "5-GEAR"},
        {"reversed", MODELTYPE_PLANE, PROTOCOL_VODU, 2, 2, 0, "", "!3-THR"},
        {"past the order", MODELTYPE_PLANE, PROTOCOL_VODU, 5, 0xff, 0, "", "Ch6"},
        {"reversed past the order", MODELTYPE_PLANE, PROTOCOL_VODU, 5, 5, 0, "", "!Ch6"},
        {"not listed: no !", MODELTYPE_PLANE, PROTOCOL_VODU, 7, 7, 0, "", "Ch8"},
        {"no order", MODELTYPE_PLANE, PROTOCOL_NONE, 0, 0xff, 0, "", "Ch1"},
        {"virtual", MODELTYPE_PLANE, PROTOCOL_VODU, 13, 0xff, 0, "", "Virt2"},
        {"renamed", MODELTYPE_PLANE, PROTOCOL_VODU, 12, 0xff, 0, "PITCH", "PITCH"},
        {"ten letters", MODELTYPE_PLANE, PROTOCOL_VODU, 12, 0xff, 0, "ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"heli cyclic", MODELTYPE_HELI, PROTOCOL_VODU, 12, 0xff, MIXERTEMPLATE_CYC1, "", "CYC-AIL"},
        {"heli cyclic", MODELTYPE_HELI, PROTOCOL_VODU, 13, 0xff, MIXERTEMPLATE_CYC2, "", "CYC-ELE"},
        {"heli cyclic", MODELTYPE_HELI, PROTOCOL_VODU, 14, 0xff, MIXERTEMPLATE_CYC3, "", "CYC-COL"},
        {"heli cyclic ends", MODELTYPE_HELI, PROTOCOL_VODU, 15, 0xff, MIXERTEMPLATE_CYC1, "", "Virt4"},
        {"plane with cyclic", MODELTYPE_PLANE, PROTOCOL_VODU, 12, 0xff, MIXERTEMPLATE_CYC1, "", "Virt1"},
        {"heli without cyclic", MODELTYPE_HELI, PROTOCOL_VODU, 12, 0xff, 0, "", "Virt1"},
    };
    for (const Case &c : cases) {
        // All cases work on the same model, so flags, templates and names of the case before are
        // cleared first.
        for (auto &l : Model.limits)
            l.flags = 0;
        memset(Model.templates, 0, sizeof Model.templates);
        memset(Model.virtname, 0, sizeof Model.virtname);
        Model.type = static_cast<ModelType>(c.type);
        Model.protocol = static_cast<Protocols>(c.protocol);
        if (c.reverse_ch != 0xff)
            Model.limits[c.reverse_ch].flags = CH_REVERSE;
        // Set on a channel other than the one labelled: a cyclic template on any output is enough
        // to change the virtual names.
        Model.templates[5] = c.cyclic_template;
        // Copies the letters without a terminator, since ten of them fill the field; shorter names
        // end at the zeros written above. For output channels the name is empty and nothing is
        // copied, so index 0 serves just to stay within the array.
        memcpy(Model.virtname[c.ch >= 12 ? c.ch - 12 : 0], c.virtname, strlen(c.virtname));
        EXPECT_EQ(label(c.ch), c.want) << c.what << ", channel " << c.ch;
    }
}

TEST_F(MixerListPage, EntriesShowNameTemplateSourceAndRateSwitches)
{
    // The first entry takes its source from the first mixer and its two rates from the switches of
    // the next two. The second entry's mixers have switches as well, but a "Simple" template shows
    // no rates, so the place at 52,52 stays empty.
    Model.templates[0] = MIXERTEMPLATE_EXPO_DR;
    Model.templates[1] = MIXERTEMPLATE_SIMPLE;
    Model.mixers[0] = mixer(2, 0);
    Model.mixers[1] = mixer(2, 0, 9);   /* ELE DR0 */
    Model.mixers[2] = mixer(2, 0, 10);  /* ELE DR1 */
    Model.mixers[3] = mixer(1, 1, 11);  /* a switch, but not Expo&DR */
    Model.mixers[4] = mixer(1, 1, 12);
    open_page(PAGEID_MIXER);
    ASSERT_NE(SCREEN_Find("Mixer"), nullptr) << SCREEN_Describe();
    EXPECT_EQ(SCREEN_TextAt(0, 13), "1-ELE");
    EXPECT_EQ(SCREEN_TextAt(52, 13), "Expo&DR");
    EXPECT_EQ(SCREEN_TextAt(0, 26), "ELE");
    EXPECT_EQ(SCREEN_TextAt(52, 26), "ELE DR0");
    EXPECT_EQ(SCREEN_TextAt(89, 26), "ELE DR1");
    EXPECT_EQ(SCREEN_TextAt(0, 39), "2-AIL");
    EXPECT_EQ(SCREEN_TextAt(52, 39), "Simple");
    EXPECT_EQ(SCREEN_TextAt(0, 52), "AIL");
    EXPECT_EQ(SCREEN_TextAt(52, 52), "<none>");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/mixer_list.txt"));
}

TEST_F(MixerListPage, RateLookAheadStopsAtTheEndOfTheMixers)
{
    Model.templates[0] = MIXERTEMPLATE_EXPO_DR;
    // The entry's mixers fill the last two slots. The first rate comes from the very last one, so
    // the search for a second has nowhere to go and column 89 must stay empty.
    Model.mixers[NUM_MIXERS - 2] = mixer(2, 0);
    Model.mixers[NUM_MIXERS - 1] = mixer(2, 0, 9);
    /* whatever follows the mixers in the record must not be read as a rate */
    memset(Model.limits, 0, sizeof Model.limits);
    Model.limits[0].flags = 2;
    Model.limits[0].safetysw = 0;
    open_page(PAGEID_MIXER);
    EXPECT_EQ(SCREEN_TextAt(52, 26), "ELE DR0");
    EXPECT_EQ(SCREEN_TextAt(89, 26), "<none>");
}

TEST_F(MixerListPage, NavigationAndPaging)
{
    // Each step starts where the one before ended. DOWN goes from name to template to the next
    // name, and from the lower template it scrolls by one: {0,1,true} becomes {1,1,false}. RIGHT
    // puts the position two further on at the top, so position 1 leads to top 3. From 13 it would
    // need top 15, past the last top, so it ends on the final template, {14,1,true}.
    struct Step {
        int key;
        Focus want;
    };
    /* 6 output and 10 virtual channels: 16 positions, the last top is 14 */
    const Step steps[] = {
        {BUT_DOWN, {0, 0, true}},  {BUT_DOWN, {0, 1, false}}, {BUT_DOWN, {0, 1, true}},
        {BUT_DOWN, {1, 1, false}}, {BUT_UP, {1, 0, true}},    {BUT_UP, {1, 0, false}},
        {BUT_UP, {0, 0, true}},    {BUT_UP, {0, 0, false}},   {BUT_UP, {0, 0, false}},
        {BUT_RIGHT, {2, 0, false}}, {BUT_LEFT, {0, 1, true}}, {BUT_LEFT, {0, 0, false}},
        {BUT_DOWN, {0, 0, true}},  {BUT_DOWN, {0, 1, false}}, {BUT_RIGHT, {3, 0, false}},
        {BUT_RIGHT, {5, 0, false}}, {BUT_RIGHT, {7, 0, false}}, {BUT_RIGHT, {9, 0, false}},
        {BUT_RIGHT, {11, 0, false}}, {BUT_RIGHT, {13, 0, false}}, {BUT_RIGHT, {14, 1, true}},
        {BUT_DOWN, {14, 1, true}}, {BUT_LEFT, {12, 1, true}},
    };
    open_page(PAGEID_MIXER);
    EXPECT_EQ(focus(), (Focus{0, 0, false}));
    int n = 0;
    for (const Step &s : steps) {
        press(s.key);
        const Focus f = focus();
        EXPECT_EQ(f, s.want) << "step " << n << ": top " << f.top << " entry " << f.entry << " template " << f.tmpl;
        // The scrollbar follows the focused position, not the top of the view, so it can reach 15,
        // the last of 16.
        EXPECT_EQ(gui_objs.u.mixerlist.scrollbar.cur_pos, f.top + f.entry) << "step " << n;
        n++;
    }
    EXPECT_EQ(gui_objs.u.mixerlist.scrollbar.num_items, 16);
    // The top is 12 here; after 6 outputs that is the seventh virtual channel. One more RIGHT
    // reaches top 14 and shows the last two.
    EXPECT_EQ(SCREEN_TextAt(0, 13), "Virt7");
    press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_TextAt(0, 13), "Virt9");
    EXPECT_EQ(SCREEN_TextAt(0, 39), "Virt10");
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
}

TEST_F(MixerListPage, RememberedPlaceIsClampedToAShorterList)
{
    open_page(PAGEID_MIXER);
    // Each press advances two positions, so eight are enough to reach the end of 16.
    for (int i = 0; i < 8; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(focus(), (Focus{14, 1, true}));
    press(BUT_EXIT);
    open_page(PAGEID_MIXER);
    EXPECT_EQ(focus(), (Focus{14, 1, true})) << "kept across visits";
    press(BUT_EXIT);
    // Two outputs and 10 virtual channels leave 12 positions, so the last top is 10. The
    // remembered top 14 is cut to that while the entry and column are kept, and position 10 is
    // then the ninth virtual channel.
    Model.num_channels = 2;
    open_page(PAGEID_MIXER);
    EXPECT_EQ(focus(), (Focus{10, 1, true}));
    EXPECT_EQ(SCREEN_TextAt(0, 13), "Virt9");
    EXPECT_EQ(pagemem.u.mixer_page.max_scroll, 10);
}

TEST_F(MixerListPage, CyclicInputsAreNotSelectable)
{
    Model.type = MODELTYPE_HELI;
    Model.templates[0] = MIXERTEMPLATE_CYC1;
    open_page(PAGEID_MIXER);
    // Three steps of two reach position 6, the first virtual channel, whose name is now a cyclic
    // input.
    for (int i = 0; i < 3; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_TextAt(0, 13), "CYC-AIL");
    EXPECT_EQ(focus(), (Focus{6, 0, true})) << "the focus moves to the template";
    // The name above the focused template cannot be selected, so UP scrolls to top 5 and lands on
    // the template of position 5. DOWN then skips the same name and returns to the template of
    // position 6.
    press(BUT_UP);
    EXPECT_EQ(focus(), (Focus{5, 0, true})) << "scrolls: nothing selectable before";
    press(BUT_DOWN);
    EXPECT_EQ(focus(), (Focus{5, 1, true})) << "passes the cyclic name";
    press(BUT_ENTER);
    EXPECT_TRUE(PAGE_GetModal()) << "the template button opens the mixer editor";
}

TEST_F(MixerListPage, RenameKeyboard)
{
    memcpy(Model.virtname[1], "ABCDEFGHIJ", 10);  /* ten letters, no terminator */
    open_page(PAGEID_MIXER);
    for (int i = 0; i < 3; i++)
        press(BUT_RIGHT);
    EXPECT_EQ(SCREEN_TextAt(0, 13), "Virt1");
    press(BUT_ENTER);
    guiKeyboard &kb = gui_objs.u.mixerlist.keyboard;
    ASSERT_TRUE(kb.header.flags & OBJ_USED) << SCREEN_Describe();
    EXPECT_TRUE(PAGE_GetModal());
    // The keyboard starts with the label shown in the list, although the stored name is empty.
    // EXIT must not store that default, which the check of virtname[0] confirms.
    EXPECT_STREQ(kb.text, "Virt1");
    EXPECT_EQ(kb.max_size, 9);
    press(BUT_EXIT);
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(Model.virtname[0][0], '\0') << "EXIT keeps no name";
    EXPECT_EQ(focus(), (Focus{6, 0, false}));

    /* the second virtual channel: its ten letters come in as nine */
    press(BUT_DOWN);
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_TextAt(0, 39), "ABCDEFGHIJ");
    press(BUT_ENTER);
    ASSERT_TRUE(kb.header.flags & OBJ_USED) << SCREEN_Describe();
    // The keyboard takes 9 letters, so the tenth of the stored name is dropped.
    EXPECT_STREQ(kb.text, "ABCDEFGHI");
    /* confirmed with a new name */
    strcpy(kb.text, "PITCH");
    *static_cast<int *>(kb.cb_data) = 1;
    kb.CallBack(&kb.header, kb.cb_data);
    GUI_RefreshScreen();
    EXPECT_FALSE(PAGE_GetModal());
    // The new name is shorter than the old one, so it must be stored with its end marked;
    // otherwise "FGHIJ" would remain behind it.
    EXPECT_STREQ(Model.virtname[1], "PITCH");
    EXPECT_EQ(SCREEN_TextAt(0, 39), "PITCH");
    EXPECT_EQ(focus(), (Focus{6, 1, false}));
}

} // namespace
