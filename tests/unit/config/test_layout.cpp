/* Main-page layouts: each element line and quick-page line of a layout
   file, a full element table, failed layout files, and the bundled layouts
   kept inside the screen. */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "headless.h"
#include "scratch.h"
#include "pages/common/_main_page.h"
#include "pages/common/_pages.h"
#include "telemetry.h"

namespace {

/* Width and height of each element type on this screen. */
constexpr std::array<std::array<int, 2>, ELEM_LAST> ELEM_SIZE = {{
    {48, 9}, {48, 14}, {8, 11}, {4, 24}, {4, 49}, {49, 4}, {52, 36}, {26, 6}, {26, 6},
}};

struct Expect {
    int type;
    int x, y;
    int src;
    std::array<int, 3> extra;
};

class Layout : public ::testing::Test {
protected:
    ScratchDir scratch{"layout"};

    void SetUp() override
    {
        memset(&Model, 0, sizeof Model);
        TELEMETRY_SetType(TELEM_VODU);
        HEADLESS_Reset();
    }

    void TearDown() override
    {
        memset(&Model, 0, sizeof Model);
    }

    u8 read(const std::string &text)
    {
        std::ofstream("l.ini", std::ios::binary) << text;
        return CONFIG_ReadLayout("l.ini");
    }

    void expect_elem(int i, const Expect &e)
    {
        const struct elem *el = &Model.pagecfg2.elem[i];
        EXPECT_EQ(ELEM_TYPE(el), e.type);
        EXPECT_EQ(ELEM_X(el), e.x);
        EXPECT_EQ(ELEM_Y(el), e.y);
        EXPECT_EQ(el->src, e.src);
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(el->extra[k], e.extra[k]) << "extra " << k;
    }
};

TEST_F(Layout, ElementLines)
{
    struct Row {
        const char *line;
        const char *message;
        // False when the line is dropped and slot 0 stays free; elem is then not compared.
        bool stored;
        Expect elem;
    };
    // Bars count channels only: Ch3 is 3 and Virt1 is 13, after 12 outputs, while an input such as
    // AIL gives 0. Boxes put timers and telemetry first: Ch1 is 16, so Virt10 is 16 + 12 + 9 = 37.
    // Toggles take three numbers for extra ahead of the source. Trim 10 is kept, 11 becomes 0. A
    // missing source drops a box or toggle, but a trim is stored with 0.
    const Row rows[] = {
        {"Bargraph=10,20,Ch3", "", true, {ELEM_BAR, 10, 20, 3, {0, 0, 0}}},
        {"Bargraph=10,20,AIL", "", true, {ELEM_BAR, 10, 20, 0, {0, 0, 0}}},
        {"Bargraph=10,20,Virt1", "", true, {ELEM_BAR, 10, 20, 13, {0, 0, 0}}},
        {"Bargraph=10,20,!Ch3", "", true, {ELEM_BAR, 10, 20, 0, {0, 0, 0}}},
        {"Bargraph=10,20,PPM2", "", true, {ELEM_BAR, 10, 20, 0, {0, 0, 0}}},
        {"Small-box=5,6,Timer2", "", true, {ELEM_SMALLBOX, 5, 6, 4, {0, 0, 0}}},
        {"big-BOX=5,6,TelemV1", "", true, {ELEM_BIGBOX, 5, 6, 7, {0, 0, 0}}},
        {"Small-box=5,6,TelemRPM2", "", true, {ELEM_SMALLBOX, 5, 6, 15, {0, 0, 0}}},
        {"Small-box=5,6,Ch1", "", true, {ELEM_SMALLBOX, 5, 6, 16, {0, 0, 0}}},
        {"Small-box=5,6,Virt10", "", true, {ELEM_SMALLBOX, 5, 6, 37, {0, 0, 0}}},
        {"Small-box=5,6,PPM1", "", true, {ELEM_SMALLBOX, 5, 6, 0, {0, 0, 0}}},
        {"Small-box=5,6,!Ch1", "", true, {ELEM_SMALLBOX, 5, 6, 0, {0, 0, 0}}},
        {"Small-box=5,6,Rotor", "gui-128x64: Could not parse Source Rotor\n", true, {ELEM_SMALLBOX, 5, 6, 0, {0, 0, 0}}},
        {"Small-box=5,6", "", false, {}},
        {"Small-box=5,6,7,Ch1", "", false, {}},
        {"Toggle=12,17,6,7,0,GEAR", "", true, {ELEM_TOGGLE, 12, 17, 13, {6, 7, 0}}},
        {"Toggle=12,17,1,2,3,fmode", "", true, {ELEM_TOGGLE, 12, 17, 18, {1, 2, 3}}},
        {"Toggle=12,17,1,2,3,Rotor", "", true, {ELEM_TOGGLE, 12, 17, 0, {1, 2, 3}}},
        {"Toggle=12,17,6,7,GEAR", "", false, {}},
        {"V-trim=1,14,2,5,6", "", true, {ELEM_VTRIM, 1, 14, 2, {0, 5, 6}}},
        {"H-trim=8,59,10", "", true, {ELEM_HTRIM, 8, 59, 10, {0, 0, 0}}},
        {"H-trim=8,59,11", "", true, {ELEM_HTRIM, 8, 59, 0, {0, 0, 0}}},
        {"V-trim=1,14", "", true, {ELEM_VTRIM, 1, 14, 0, {0, 0, 0}}},
        {"Battery=102,1,4,5", "", true, {ELEM_BATTERY, 102, 1, 0, {4, 5, 0}}},
        {"TxPower=102,8", "", true, {ELEM_TXPOWER, 102, 8, 0, {0, 0, 0}}},
        {"Model=0,20,1,2,3", "", true, {ELEM_MODELICO, 0, 20, 0, {1, 2, 3}}},
        {"Battery=102", "Could not parse coordinates from Battery=102\n", false, {}},
        {"Battery=x", "Could not parse coordinates from Battery=x\n", false, {}},
        {"Meter=1,2", "", false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.line);
        // The file counts as read even when the element is dropped. Each read refills from slot 0,
        // so the rows do not affect each other.
        EXPECT_EQ(read(std::string("[gui-128x64]\n") + row.line + "\n"), 1);
        EXPECT_EQ(HEADLESS_TakeOutput(), row.message);
        EXPECT_EQ(ELEM_USED(&Model.pagecfg2.elem[0]), row.stored);
        if (row.stored)
            expect_elem(0, row.elem);
    }
}

/* A line without a name names no element, with the screen's names given
   to the reader or without them (a program that links no page). */
TEST_F(Layout, ALineWithoutANameIsNoElement)
{
    for (bool names : {true, false}) {
        SCOPED_TRACE(names);
        // Without names no element type is recognised, so Battery is dropped too and slot 0 stays
        // empty. With names, only the nameless line is dropped and Battery takes slot 0.
        if (!names)
            CONFIG_SetLayoutNames(nullptr);
        memset(&Model, 0, sizeof Model);
        EXPECT_EQ(read("[gui-128x64]\n=32,14,T\nBattery=102,1\n"), 1);
        EXPECT_EQ(ELEM_USED(&Model.pagecfg2.elem[0]), names);
        EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[1]));
        // Registered again in each round, since the names are shared state: later tests would
        // otherwise find no element.
        PAGE_RegisterLayoutNames();
    }
}

TEST_F(Layout, QuickPages)
{
    struct Row {
        const char *file;
        const char *message;
        int slot;
        int page;
    };
    // quickpageN goes to slot N - 1, so 1 to 4 are valid and 0 and 5 are refused. Quick pages are
    // also taken under another section or none, while the Battery line in [other] is ignored. None
    // writes 0 over an earlier page.
    const Row rows[] = {
        {"[gui-128x64]\nquickpage1=Timers\n", "", 0, PAGEID_TIMER},
        {"[gui-128x64]\nquickpage4=channel_monitor\n", "", 3, PAGEID_CHANMON},
        {"[gui-128x64]\nquickpage2=Timers\nquickpage2=None\n", "", 1, 0},
        {"[other]\nquickpage3=Mixer\nBattery=1,2\n", "", 2, PAGEID_MIXER},
        {"quickpage1=Trims\n", "", 0, PAGEID_TRIM},
        {"[gui-128x64]\nquickpage5=Timers\n", "gui-128x64: Only 4 quickpages are supported\n", 0, 0},
        {"[gui-128x64]\nquickpage0=Timers\n", "gui-128x64: Only 4 quickpages are supported\n", 0, 0},
        {"[gui-128x64]\nquickpage1=Nowhere\n", "gui-128x64: Unknown page 'Nowhere' for quickpage1\n", 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(read(row.file), 1);
        EXPECT_EQ(HEADLESS_TakeOutput(), row.message);
        EXPECT_EQ(Model.pagecfg2.quickpage[row.slot], row.page);
        EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[0]));
    }
}

TEST_F(Layout, ReadingReplacesTheLayoutAndFillsInOrder)
{
    // Stands for an earlier layout; no line below sets this page, so reading must clear it.
    Model.pagecfg2.quickpage[3] = PAGEID_MIXER;
    std::string text = "[gui-128x64]\n";
    // y starts at 1 because an element at y 0 leaves its slot free, as the second reading shows.
    for (int i = 0; i < NUM_ELEMS; i++)
        text += "TxPower=" + std::to_string(i) + "," + std::to_string(i + 1) + "\n";
    // One more than the 27 slots: it is reported and dropped, yet the file still counts as read.
    text += "Battery=1,1\n";
    EXPECT_EQ(read(text), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "No free element available (max = 27)\n");
    for (int i = 0; i < NUM_ELEMS; i++)
        expect_elem(i, {ELEM_TXPOWER, i, i + 1, 0, {0, 0, 0}});
    EXPECT_EQ(Model.pagecfg2.quickpage[3], 0);

    // Battery=3,0 does not keep slot 1, since y 0 leaves a slot free, so TxPower lands there. Slot
    // 2 is free although the first layout had filled it.
    EXPECT_EQ(read("[gui-128x64]\nBattery=1,2\nBattery=3,0\nTxPower=5,6\n"), 1);
    expect_elem(0, {ELEM_BATTERY, 1, 2, 0, {0, 0, 0}});
    expect_elem(1, {ELEM_TXPOWER, 5, 6, 0, {0, 0, 0}});
    EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[2]));
}

TEST_F(Layout, FailedFilesKeepWhatWasRead)
{
    // The third line of the text has no separator, which makes the result 0, but reading goes on
    // and the lines on both sides of it are stored.
    EXPECT_EQ(read("[gui-128x64]\nBattery=1,2\nnot a setting\nTxPower=3,4\n"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Failed to parse Layout file: l.ini\n");
    expect_elem(0, {ELEM_BATTERY, 1, 2, 0, {0, 0, 0}});
    expect_elem(1, {ELEM_TXPOWER, 3, 4, 0, {0, 0, 0}});

    // A missing file clears the old layout as well, so the element from the previous reading must
    // be gone.
    Model.pagecfg2.elem[0].src = 9;
    EXPECT_EQ(CONFIG_ReadLayout("missing.ini"), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Failed to parse Layout file: missing.ini\n");
    EXPECT_FALSE(ELEM_USED(&Model.pagecfg2.elem[0]));
}

/* Every bundled layout reads without a message and keeps each element on
   the screen, apart from the others, and showing something. */
TEST(LayoutBundled, InsideTheScreen)
{
    char old_cwd[4096];
    // The working directory belongs to the whole process, so it is kept here and restored at the
    // end for the tests that follow.
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR "/filesystem/zere10"), 0);
    std::vector<std::string> files;
    if (DIR *d = opendir("layout")) {
        while (dirent *e = readdir(d))
            if (strstr(e->d_name, ".ini"))
                files.push_back(std::string("layout/") + e->d_name);
        closedir(d);
    }
    // Without files the loop below would check nothing and pass.
    ASSERT_FALSE(files.empty());
    HEADLESS_Reset();
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        EXPECT_LE(file.size() - strlen("layout/"), 12u);
        memset(&Model, 0, sizeof Model);
        EXPECT_EQ(CONFIG_ReadLayout(file.c_str()), 1);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        std::vector<std::array<int, 4>> boxes;
        for (const struct elem &e : Model.pagecfg2.elem) {
            // Elements fill the table in order, so the first free slot ends the layout.
            if (!ELEM_USED(&e))
                break;
            const int type = ELEM_TYPE(&e);
            // The type indexes ELEM_SIZE below, so a type beyond the table must end the test
            // first.
            ASSERT_LT(type, ELEM_LAST);
            // Left, top, right and bottom, with right and bottom just past the last pixel: a box
            // 48 wide at x 80 ends at 128 and still fits.
            const std::array<int, 4> box = {ELEM_X(&e), ELEM_Y(&e), ELEM_X(&e) + ELEM_SIZE[type][0],
                                            ELEM_Y(&e) + ELEM_SIZE[type][1]};
            EXPECT_LE(box[2], 128) << boxes.size();
            EXPECT_LE(box[3], 64) << boxes.size();
            // These types take no source, and their src stays 0 as in the ElementLines rows.
            if (type != ELEM_MODELICO && type != ELEM_BATTERY && type != ELEM_TXPOWER) {
                EXPECT_NE(e.src, 0) << boxes.size();
            }
            for (const auto &other : boxes) {
                // Two boxes are apart when one lies wholly left, right, above or below the other.
                // Touching is allowed: a box ending at x 48 passes next to one starting at 48.
                EXPECT_TRUE(box[0] >= other[2] || other[0] >= box[2] || box[1] >= other[3] || other[1] >= box[3])
                    << "element " << boxes.size() << " overlaps an earlier one";
            }
            boxes.push_back(box);
        }
        EXPECT_FALSE(boxes.empty());
        EXPECT_NE(Model.pagecfg2.quickpage[0], 0);
    }
    memset(&Model, 0, sizeof Model);
    ASSERT_EQ(chdir(old_cwd), 0);
}

} // namespace
