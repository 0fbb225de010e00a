/* The model chooser: the model, template, icon and layout lists against
   folders made for each test, and what choosing an entry does to the
   current model, its files and the protocol. */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "golden.h"
#include "mixer.h"
#include "page_fixture.h"
#include "pages/common/_dialogs.h"
#include "pages/128x64x1/page_list.h"
#include "pages/common/_model_files.h"
#include "protocol/protocol.h"
#include "page_return.h"
#include "screen_model.h"
#include "telemetry.h"

namespace {

/* The protocol commands seen, each with the model name at that moment. */
std::vector<std::string> proto_log;
// The name is copied at the time of the command, which makes the order visible: "stop Edited"
// followed by "init Model4" means the radio stopped before the model was replaced. Other commands
// are not logged.
uintptr_t recording_cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT)
        proto_log.push_back(std::string("init ") + Model.name);
    else if (cmd == PROTOCMD_DEINIT)
        proto_log.push_back(std::string("stop ") + Model.name);
    return 0;
}

// The given lines go in front of the [radio] section, so they are read as keys outside a section.
// Each text passed must end with a line break.
std::string model_file(const char *name, const char *extra = "")
{
    return std::string(name) + extra + "[radio]\nprotocol=VODU\nnum_channels=8\n";
}

// Runs the chooser on real files below the working directory, with a recorder in place of the VODU
// protocol. What SetUp changes outside the page has to be put back by TearDown, as the protocol
// table, Model and mixer state outlive a test.
class LoadSave : public PageTest {
protected:
    // The handlers replaced by SetUp, with the protocol number as index.
    std::vector<ProtoCmdFunc> saved_cmds;

    void SetUp() override
    {
        PageTest::SetUp();
        for (const char *dir : {"models", "template", "modelico", "layout"})
            std::filesystem::create_directory(dir);
        for (auto &pin : Transmitter.module_enable)
            pin.port = 1;
        Transmitter.module_poweramp = 0x0F;
        // PROTOCOL_SetCmds returns the handler it replaces. All are taken out first and the
        // recorder is then set for VODU alone, so no real protocol runs in these tests.
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            saved_cmds.push_back(PROTOCOL_SetCmds(static_cast<enum Protocols>(p), nullptr));
        PROTOCOL_SetCmds(PROTOCOL_VODU, recording_cmds);
        proto_log.clear();
        returned = 0;
        // The page is expected to pass -1, so 99 left in place means that the return function did
        // not run.
        returned_with = 99;
    }

    void TearDown() override
    {
        // Stops the protocol while the recorder is still installed, so the stop does not reach a
        // real handler. After that the model is cleared and the old handlers go back.
        PROTOCOL_DeInit();
        memset(&Model, 0, sizeof Model);
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            PROTOCOL_SetCmds(static_cast<enum Protocols>(p), saved_cmds[p]);
        PROTOCOL_Load(1);
        TELEMETRY_SetType(TELEM_VODU);
        MIXER_RegisterTrimButtons();
        MIXER_Init();
        // Stopping the protocol above may have logged a command, so the log is emptied last.
        proto_log.clear();
        PageTest::TearDown();
        HEADLESS_TakeOutput();
    }

    /* Models 1-4 and 6 (5 is the gap): a long name cut inside a two-byte
       character, one current, one named by its template only, one unnamed. */
    static void write_models()
    {
        // Twelve characters of two bytes make 24 bytes, too many for the name. The list has to
        // show eleven whole characters and no half of the twelfth.
        std::string longname = "name=";
        for (int i = 0; i < 12; i++)
            longname += "\xC3\x84";
        write_file("models/model1.ini", model_file((longname + "\n").c_str()));
        write_file("models/model2.ini", model_file("name=Bravo\n"));
        write_file("models/model3.ini", model_file("template=Plane 4ch\n"));
        // With neither a name nor a template the list shows NONE, though loading the model names
        // it "Model4".
        write_file("models/model4.ini", model_file("type=plane\n"));
        write_file("models/model6.ini", model_file("name=Beyond\n"));
    }

    // Makes num the current model, just as it stands in its file, so a later edit of Model counts
    // as an unsaved change. The output of reading is dropped.
    static void read_current(u8 num)
    {
        CONFIG_ReadModel(num);
        HEADLESS_TakeOutput();
    }

    // The mode picks the chooser: 0 loads a model, 1 copies to one, 2 applies a template, 3 picks
    // an icon and 4 a layout. The log is cleared first, so it holds what the chooser itself
    // causes.
    void open(int mode)
    {
        proto_log.clear();
        MODELPage_ShowLoadSave(mode, return_page);
        GUI_RefreshScreen();
    }

    // Returns a copy kept in a static, since the objects of the walk may be gone after the loop.
    // The next call overwrites it, so read what you need before calling again.
    static const ScreenObject *list()
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Listbox) {
                static ScreenObject kept;
                kept = o;
                return &kept;
            }
        return nullptr;
    }

    /* All entries of the list box, scrolled through without moving the selection. */
    static std::vector<std::string> all_entries()
    {
        // Asks the list's own text callback for each entry, including those scrolled out of view.
        // Each text is copied at once, so a callback that reuses one buffer does no harm.
        guiListbox &lb = gui_objs.u.loadsave.list;
        std::vector<std::string> out;
        for (int i = 0; i < lb.item_count; i++)
            out.push_back(lb.string_cb(static_cast<u8>(i), lb.cb_data));
        return out;
    }

    /* Moves the list box's selection onto the entry showing text, by DOWN presses. */
    void move_to(const std::string &text)
    {
        // The limit ends the search when the text is not in the list. A selection of -1 means none
        // yet and must not be used as an index, so DOWN is pressed first.
        for (int i = 0; i < 110; i++) {
            const ScreenObject *l = list();
            ASSERT_NE(l, nullptr) << SCREEN_Describe();
            const int sel = l->list_selected;
            if (sel >= 0 && all_entries()[sel] == text)
                return;
            press(BUT_DOWN);
        }
        FAIL() << "no entry " << text << "\n" << SCREEN_Describe();
    }
};

TEST_F(LoadSave, ModelListsStopAtTheFirstGapWithNamesAndTheUnsavedMarker)
{
    write_models();
    read_current(2);
    // The name is changed in memory and not in the file. The list must show this newer name for
    // the current model, with the marker, while the others come from their files.
    strcpy(Model.name, "Bravo2");
    struct Case {
        int mode;
        const char *header;
        int selected;
    };
    // Entries count from 0, so model 2 is selected as 1 when loading. Copying starts with no
    // selection.
    const Case cases[] = {{0, "Press ENT to load", 1}, {1, "Press ENT to copy to", -1}};
    std::string eleven;
    for (int i = 0; i < 11; i++)
        eleven += "\xC3\x84";
    // Model 5 does not exist, so the list ends after four entries and model 6 is left out.
    const std::vector<std::string> want = {"1: " + eleven, "2: Bravo2 (unsaved)", "3: Plane 4ch", "4: NONE"};
    for (const Case &c : cases) {
        open(c.mode);
        EXPECT_TRUE(PAGE_GetModal());
        EXPECT_NE(SCREEN_Find(c.header), nullptr) << SCREEN_Describe();
        const ScreenObject *l = list();
        ASSERT_NE(l, nullptr) << SCREEN_Describe();
        EXPECT_EQ(l->list_selected, c.selected) << "mode " << c.mode;
        EXPECT_TRUE(l->selected);
        EXPECT_EQ(all_entries(), want) << "mode " << c.mode;
        // EXIT hands -1 to the return function, ends the modal state and leaves no objects behind.
        press(BUT_EXIT);
        EXPECT_EQ(returned, 1);
        EXPECT_EQ(returned_with, -1);
        EXPECT_FALSE(PAGE_GetModal());
        EXPECT_TRUE(GUI_IsEmpty());
        returned = 0;
    }
    /* saved: no marker */
    CONFIG_ReadModel(2);
    open(0);
    EXPECT_EQ(all_entries()[1], "2: Bravo");
    EXPECT_TRUE(proto_log.empty());
}

TEST_F(LoadSave, EnterWithoutASelectionDoesNothing)
{
    write_models();
    read_current(6); /* beyond the gap: not listed, so nothing is selected */
    static struct Model before;
    // A byte copy, so that memcmp can compare whole structs; an assignment need not copy the
    // padding.
    memcpy(&before, &Model, sizeof before);
    for (int mode : {0, 1}) {
        open(mode);
        EXPECT_EQ(list()->list_selected, -1) << mode;
        press(BUT_ENTER);
        EXPECT_EQ(returned, 0) << mode;
        EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
        EXPECT_TRUE(proto_log.empty());
        // Taken as an entry, a selection of -1 would mean model number -1 + 1 = 0, whose file is
        // default.ini.
        EXPECT_EQ(access("models/default.ini", F_OK), -1) << "nothing copied to model 0";
        press(BUT_EXIT);
        returned = 0;
    }
    EXPECT_EQ(CONFIG_GetCurrentModel(), 6);
}

TEST_F(LoadSave, LoadSavesTheChangedModelStopsTheRadioAndStartsItWithTheNewOne)
{
    write_models();
    read_current(2);
    strcpy(Model.name, "Edited");
    open(0);
    // Goes from model 2, selected at the start, to model 4, which has no name in its file.
    move_to("4: NONE");
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(returned_with, -1);
    EXPECT_FALSE(PAGE_GetModal());
    EXPECT_EQ(CONFIG_GetCurrentModel(), 4);
    // A model without a name is named after its number when read.
    EXPECT_STREQ(Model.name, "Model4");
    EXPECT_EQ(Model.type, MODELTYPE_PLANE);
    EXPECT_NE(read_file("models/model2.ini").find("name=Edited\n"), std::string::npos) << "saved before the load";
    // Guards front() and back(). The stop must carry the old name and the last start the new one.
    ASSERT_GE(proto_log.size(), 2u);
    EXPECT_EQ(proto_log.front(), "stop Edited") << "stopped before the read";
    EXPECT_EQ(proto_log.back(), "init Model4") << "started with the new model";
    EXPECT_NE(read_file("tx.ini").find("current_model=4\n"), std::string::npos);
}

TEST_F(LoadSave, LoadingTheCurrentModelOnlyCloses)
{
    write_models();
    read_current(2);
    strcpy(Model.name, "Edited");
    const std::string file = read_file("models/model2.ini");
    open(0);
    // The current model is selected from the start, so ENTER picks it right away. Nothing is
    // saved, read or restarted, and the edit stays unsaved.
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_STREQ(Model.name, "Edited");
    EXPECT_TRUE(CONFIG_IsModelChanged());
    EXPECT_TRUE(proto_log.empty());
    EXPECT_EQ(read_file("models/model2.ini"), file);
}

TEST_F(LoadSave, CopyToWritesTheUnsavedModelAndMakesTheCopyCurrent)
{
    write_models();
    read_current(2);
    strcpy(Model.name, "Edited");
    // Keeps the text of the source file: the edit must end up in model 3 while model 2 keeps
    // "Bravo".
    const std::string file2 = read_file("models/model2.ini");
    open(1);
    press(BUT_DOWN); /* nothing selected: the first DOWN selects the first entry */
    move_to("3: Plane 4ch");
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(CONFIG_GetCurrentModel(), 3);
    EXPECT_STREQ(Model.name, "Edited");
    EXPECT_FALSE(CONFIG_IsModelChanged()) << "read back from its new file";
    EXPECT_NE(read_file("models/model3.ini").find("name=Edited\n"), std::string::npos);
    EXPECT_EQ(read_file("models/model2.ini"), file2) << "the source file is left alone";
    ASSERT_GE(proto_log.size(), 2u);
    // Both entries carry the same name, as the copy has the edited name too, yet the radio is
    // still stopped and started around the change.
    EXPECT_EQ(proto_log.front(), "stop Edited");
    EXPECT_EQ(proto_log.back(), "init Edited");
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
}

TEST_F(LoadSave, AFailedCopyWarnsAndKeepsTheCurrentModel)
{
    write_models();
    read_current(2);
    strcpy(Model.name, "Edited");
    static struct Model before;
    memcpy(&before, &Model, sizeof before);
    const std::string file3 = read_file("models/model3.ini");
    // A directory with the name of the temporary file makes opening it for writing fail, which
    // forces the error without touching model3.ini.
    ASSERT_EQ(mkdir("models/model3.ini.tmp", 0755), 0); /* no temporary file can be made */
    open(1);
    press(BUT_DOWN);
    move_to("3: Plane 4ch");
    press(BUT_ENTER);
    // The chooser closes even when the copy fails, and the warning is shown afterwards.
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(CONFIG_GetCurrentModel(), 2);
    EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0) << "edits kept, nothing read";
    EXPECT_TRUE(CONFIG_IsModelChanged());
    EXPECT_TRUE(proto_log.empty()) << "the radio keeps running";
    EXPECT_EQ(read_file("models/model3.ini"), file3);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
    GUI_RefreshScreen();
    EXPECT_NE(SCREEN_Find("The model could not\nbe written"), nullptr) << SCREEN_Describe();
    // rmdir works on an empty directory alone, so this also shows that nothing was put into it.
    ASSERT_EQ(rmdir("models/model3.ini.tmp"), 0);
}

TEST_F(LoadSave, TemplatesShowTheirLabelElseTheirNameAndApplyTheChosenOne)
{
    write_models();
    read_current(1);
    // The template key outside the sections is the label and goes before the name. The one under
    // [channel2] is that channel's mixer template, checked below as templates[1].
    write_file("template/label.ini", "name=Ignored\ntemplate=With label\n[channel2]\ntemplate=complex\n[mixer]\n"
                                     "src=RUD\ndest=Ch2\n");
    write_file("template/named.ini", "name=Only a name\n[channel1]\ntemplate=simple\n");
    // Forty letters, of which the list shows the first 23.
    write_file("template/long.ini", "template=" + std::string(40, 'L') + "\n");
    write_file("template/notes.txt", "template=Not a template\n");
    // A directory with a matching extension must not be listed.
    std::filesystem::create_directory("template/dir.ini");
    open(2);
    EXPECT_NE(SCREEN_Find("Press ENT to load"), nullptr);
    EXPECT_EQ(list()->list_selected, -1);
    std::vector<std::string> got = all_entries();
    ASSERT_EQ(got.size(), 3u);
    // The order of files in a directory is not fixed, so the number in front is checked by
    // position, then cut off, and the rest is sorted before comparing.
    for (size_t i = 0; i < got.size(); i++) {
        ASSERT_GT(got[i].size(), 3u);
        EXPECT_EQ(got[i].substr(0, 3), std::to_string(i + 1) + ": ");
        got[i] = got[i].substr(3);
    }
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{std::string(23, 'L'), "Only a name", "With label"}));

    press(BUT_DOWN);
    // The first DOWN selected the first entry, and with three entries a few more presses are
    // enough to find the label.
    for (int i = 0; i < 3 && all_entries()[list()->list_selected].substr(3) != "With label"; i++)
        press(BUT_DOWN);
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(Model.templates[1], MIXERTEMPLATE_COMPLEX);
    EXPECT_EQ(Model.mixers[0].src, get_source("test", "RUD")) << "the template's mixer";
    // Applying a template changes the current model without saving it.
    EXPECT_TRUE(CONFIG_IsModelChanged());
}

TEST_F(LoadSave, IconSelectorListsFittingIconsWithAPreviewAndStoresTheChoice)
{
    read_current(0);
    // The type decides which icon "Default" previews, here plane.bmp.
    Model.type = MODELTYPE_PLANE;
    for (const char *f : {"boat.bmp", "car.bmp"})
        std::filesystem::copy_file(VELMORA_SOURCE_DIR "/filesystem/zere10/modelico/" + std::string(f),
                                   std::string("modelico/") + f);
    std::filesystem::copy_file(VELMORA_SOURCE_DIR "/filesystem/zere10/modelico/plane.bmp", "modelico/plane.bmp");
    /* too long for an icon path: comes cut and names no file */
    std::filesystem::copy_file("modelico/car.bmp", "modelico/carcarca.bmp.old");
    write_file("modelico/readme.txt", "not an icon");
    strcpy(Model.icon, "modelico/car.bmp");
    open(3);
    EXPECT_NE(SCREEN_Find("Press ENT to load"), nullptr);
    const ScreenObject *sel = SCREEN_Selected();
    ASSERT_NE(sel, nullptr);
    // Icons are picked with a selector and not a list box, so this test reads the selected
    // object's text instead of using list().
    EXPECT_EQ(sel->type, TextSelect);
    EXPECT_EQ(sel->text, "car.bmp") << "the model's icon is pre-selected";
    EXPECT_STREQ(gui_objs.u.loadsave.image.file, "modelico/car.bmp");
    EXPECT_EQ(gui_objs.u.loadsave.image.header.box.x, 46);
    EXPECT_EQ(gui_objs.u.loadsave.image.header.box.y, 27);

    /* every entry once, "Default" first */
    std::vector<std::string> seen;
    // There are four entries, so four presses reach the first from any of them.
    press(BUT_LEFT);
    press(BUT_LEFT);
    press(BUT_LEFT);
    press(BUT_LEFT);
    EXPECT_EQ(SCREEN_Selected()->text, "Default");
    EXPECT_STREQ(gui_objs.u.loadsave.image.file, "modelico/plane.bmp") << "the type's own icon";
    // Takes five readings from four entries; the fifth repeats the last and shows that the
    // selector stops there.
    for (int i = 0; i < 5; i++) {
        seen.push_back(SCREEN_Selected()->text);
        press(BUT_RIGHT);
    }
    EXPECT_EQ(seen[4], seen[3]) << "the last step stays on the last icon";
    seen.pop_back();
    // Sorts from the second entry on: the files come in no fixed order, while "Default" must be
    // first.
    std::sort(seen.begin() + 1, seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"Default", "boat.bmp", "car.bmp", "plane.bmp"}));

    // The selector stands at the end after the loop above, so LEFT passes each icon on the way.
    while (SCREEN_Selected()->text != "boat.bmp")
        press(BUT_LEFT);
    EXPECT_STREQ(gui_objs.u.loadsave.image.file, "modelico/boat.bmp");
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/loadsave_icon.txt"));
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_STREQ(Model.icon, "modelico/boat.bmp");

    open(3);
    while (SCREEN_Selected()->text != "Default")
        press(BUT_LEFT);
    press(BUT_ENTER);
    // "Default" is stored as an empty icon name, not as the path of the previewed file.
    EXPECT_STREQ(Model.icon, "");
    EXPECT_EQ(returned, 2);

    open(3);
    EXPECT_EQ(SCREEN_Selected()->text, "Default") << "no icon: Default";
    // Changed while the chooser is open and shows "Default". If EXIT stored the shown entry, this
    // name would be lost.
    strcpy(Model.icon, "modelico/car.bmp");
    press(BUT_EXIT);
    EXPECT_STREQ(Model.icon, "modelico/car.bmp") << "EXIT changes nothing";
}

TEST_F(LoadSave, LayoutsListLayoutFilesThenModelsAndApplyEither)
{
    write_models();
    // Gives model 2 a layout of its own, so that it can be taken from a model file as well.
    write_file("models/model2.ini", model_file("name=Bravo\n") + "[gui-128x64]\nBattery=90,2\n");
    read_current(1);
    write_file("layout/default.ini", "[gui-128x64]\nSmall-box=10,32,Ch1\n");
    write_file("layout/bars.ini", "[gui-128x64]\nBargraph=4,16,Ch1\nBargraph=10,16,Ch2\n");
    write_file("layout/readme.txt", "x");
    open(4);
    EXPECT_NE(SCREEN_Find("Press ENT to load"), nullptr);
    std::vector<std::string> got = all_entries();
    // Two layout files and four models. The text file is left out, and so is model 6 behind the
    // gap.
    ASSERT_EQ(got.size(), 6u);
    // The two files come first, in no fixed order, so they are sorted before comparing. The models
    // after them keep their number order and can be checked by index.
    std::vector<std::string> files(got.begin(), got.begin() + 2);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"bars.ini", "default.ini"}));
    // Compares the prefix alone, as the name behind it is the cut one.
    EXPECT_EQ(got[2].substr(0, 7), "(M) 1: ");
    EXPECT_EQ(got[3], "(M) 2: Bravo");
    EXPECT_EQ(got[5], "(M) 4: NONE");
    EXPECT_EQ(got[list()->list_selected], "default.ini");

    move_to("bars.ini");
    press(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    // The file has two bars, so the third element must be unused.
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[0]), ELEM_BAR);
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[1]), ELEM_BAR);
    EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[2]));

    open(4);
    move_to("(M) 2: Bravo");
    press(BUT_ENTER);
    // The new layout has one element. The second held a bar until now and must be unused, so the
    // old layout is replaced and not merged.
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[0]), ELEM_BATTERY);
    EXPECT_EQ(ELEM_X(&Model.pagecfg2.elem[0]), 90);
    EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[1]));
    EXPECT_EQ(CONFIG_GetCurrentModel(), 1) << "only the layout is taken";

    /* any other key closes without a change */
    static struct Model before;
    memcpy(&before, &Model, sizeof before);
    // The count grows by one for each key, which shows that LEFT and RIGHT close the chooser just
    // as EXIT does.
    for (int key : {BUT_LEFT, BUT_RIGHT, BUT_EXIT}) {
        const int n = returned;
        open(4);
        press(key);
        EXPECT_EQ(returned, n + 1) << key;
        EXPECT_EQ(memcmp(&before, &Model, sizeof before), 0);
    }
}

TEST_F(LoadSave, LoadListPicture)
{
    write_models();
    read_current(2);
    strcpy(Model.name, "Bravo2");
    open(0);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/loadsave_models.txt"));
}

/* Twenty models, the chooser moved down to the last: its entry is shown
   whole, with its bar inside the list, and nothing is drawn under the last
   whole row of the list. */
TEST_F(LoadSave, TheLastOfTwentyModelsIsShownWholeWhenSelected)
{
    // The name built for c_str() is a temporary that lives until the end of the whole statement,
    // so model_file can still read it.
    for (int i = 1; i <= 20; i++)
        write_file("models/model" + std::to_string(i) + ".ini",
                   model_file(i == 20 ? "name=Skyartec Demo\n" : ("name=Model " + std::to_string(i) + "\n").c_str()));
    read_current(1);
    open(0);
    // From entry 1, 19 presses reach entry 20.
    for (int i = 0; i < 19; i++)
        press(BUT_DOWN);
    const ScreenObject *l = list();
    ASSERT_NE(l, nullptr) << SCREEN_Describe();
    ASSERT_EQ(all_entries()[l->list_selected], "20: Skyartec Demo");
    ASSERT_FALSE(l->entries.empty());
    EXPECT_EQ(l->entries.back(), "20: Skyartec Demo") << "the last entry is the lowest shown";
    const guiListbox &lb = gui_objs.u.loadsave.list;
    // A row takes the text height plus one line. The division drops a part row at the bottom: with
    // a height of 50 and a pitch of 8, six rows would end 48 lines below the top.
    const int pitch = lb.text_height + 1;
    const int rows_end = LIST_TOP + (LIST_HEIGHT / pitch) * pitch;
    EXPECT_EQ(static_cast<int>(l->entries.size()), LIST_HEIGHT / pitch) << "only whole rows";
    /* column 0 holds the selection bar alone: a whole row inside the list */
    const std::string picture = HEADLESS_LcdPicture();
    int first = -1, count = 0;
    // The picture has 128 characters and a line break for each screen line, so y * 129 is the
    // first pixel of line y.
    for (int y = LIST_TOP; y < 64; y++)
        if (picture[static_cast<size_t>(y) * 129] == '#') {
            if (first < 0)
                first = y;
            count++;
        }
    // As many lines as one row is high, starting one pitch above the end of the rows: the bar is
    // neither cut off nor drawn twice.
    EXPECT_EQ(count, pitch) << picture;
    EXPECT_EQ(first + pitch, rows_end) << "the bar ends with the last whole row\n" << picture;
    // Checks the first 124 columns below the last whole row and leaves out the four at the right
    // edge.
    for (int y = rows_end; y < 64; y++)
        EXPECT_EQ(picture.substr(static_cast<size_t>(y) * 129, 124), std::string(124, '.')) << "row " << y;
}

TEST_F(LoadSave, LayoutListPicture)
{
    write_models();
    read_current(2);
    // One layout file and the four listed models, so the picture shows both kinds of entry.
    write_file("layout/default.ini", "[gui-128x64]\nSmall-box=10,32,Ch1\n");
    open(4);
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/loadsave_layout.txt"));
}

TEST_F(LoadSave, ResetReadsTheDefaultModelUnderTheCurrentNumberAroundAStoppedRadioAndSavesIt)
{
    write_models();
    // The default model has no name, so after the reset the name comes from the current number:
    // "Model3".
    write_file("models/default.ini", model_file("type=plane\n"));
    read_current(3);
    strcpy(Model.name, "Edited");
    proto_log.clear();
    MODELFILE_Reset();
    EXPECT_EQ(CONFIG_GetCurrentModel(), 3);
    EXPECT_STREQ(Model.name, "Model3");
    EXPECT_EQ(Model.type, MODELTYPE_PLANE);
    ASSERT_GE(proto_log.size(), 2u);
    // The stop still carries the edited name and the start the new one, so the model was replaced
    // in between.
    EXPECT_EQ(proto_log.front(), "stop Edited");
    EXPECT_EQ(proto_log.back(), "init Model3");
    // The reset model is written to the file of model 3 at once, without a separate save.
    EXPECT_NE(read_file("models/model3.ini").find("name=Model3\n"), std::string::npos);
}

} // namespace
