/* Source names and switch positions: every kind of source number by each
   name variant, the bounds of the caller's buffer, switch positions,
   selector stepping, the older file names, button names and stick modes. */
#include <gtest/gtest.h>

#include <cstring>

#include "config/model.h"
#include "config/tx.h"
#include "inputs.h"
#include "mixer.h"
#include "saved_globals.h"

namespace {

// The four name functions share this signature of buffer, buffer size and source, which lets one
// loop run them all.
typedef const char *(*NameFn)(char *, int, u8);

// One source number and the text expected from each variant. The top bit, 0x80, marks an inverted
// source and puts "!" in front, except that 0x80 on its own is still "None".
struct Names {
    u8 src;
    const char *full;
    const char *real;
    const char *abbrev;
    const char *abbrev_real;
};

// The virtual channel names are blanked on both sides of a test, so a source such as 34 reads
// "Virt2" unless the test itself names it.
class Inputs : public GlobalsTest {
protected:
    void SetUp() override { memset(Model.virtname, 0, sizeof Model.virtname); }
    void TearDown() override { memset(Model.virtname, 0, sizeof Model.virtname); }
};

} // namespace

TEST_F(Inputs, NamesOfEverySourceKind)
{
    // This names source 33. The two "real" variants must ignore it and answer "Virt1", while the
    // others show "PITCH".
    strcpy(Model.virtname[0], "PITCH");
    const Names cases[] = {
        {0, "None", "None", "None", "None"},
        {0x80, "None", "None", "None", "None"},
        {1, "AIL", "AIL", "AIL", "AIL"},
        {0x80 | 3, "!THR", "!THR", "!THR", "!THR"},
        {6, "AUX5", "AUX5", "AUX5", "AUX5"},
        {7, "RUD DR0", "RUD DR0", "RUD DR", "RUD DR"},
        {14, "GEAR1", "GEAR1", "GEAR", "GEAR"},
        {15, "MIX0", "MIX0", "MIX", "MIX"},
        {0x80 | 20, "!FMODE2", "!FMODE2", "!FMODE", "!FMODE"},
        {21, "Ch1", "Ch1", "Ch1", "Ch1"},
        {0x80 | 32, "!Ch12", "!Ch12", "!Ch12", "!Ch12"},
        {33, "PITCH", "Virt1", "PITCH", "Virt1"},
        {0x80 | 33, "!PITCH", "!Virt1", "!PITCH", "!Virt1"},
        {34, "Virt2", "Virt2", "Virt2", "Virt2"},
        {42, "Virt10", "Virt10", "Virt10", "Virt10"},
        {43, "PPM1", "PPM1", "PPM1", "PPM1"},
        {0x80 | 50, "!PPM8", "!PPM8", "!PPM8", "!PPM8"},
        {51, "PPM9", "PPM9", "PPM9", "PPM9"},
    };
    // The order here must match the order of the expected texts in the loop below, since both are
    // indexed by f.
    const NameFn fns[] = {INPUT_SourceName, INPUT_SourceNameReal, INPUT_SourceNameAbbrevSwitch,
                          INPUT_SourceNameAbbrevSwitchReal};
    for (const Names &c : cases) {
        const char *expected[] = {c.full, c.real, c.abbrev, c.abbrev_real};
        for (int f = 0; f < 4; f++) {
            char buf[16];
            EXPECT_STREQ(fns[f](buf, sizeof buf, c.src), expected[f]) << "source " << int(c.src) << " variant " << f;
        }
    }
}

TEST_F(Inputs, VirtualNameIsReadWithinItsTenBytes)
{
    // All ten bytes are used and the next slot is filled as well, so a reader running past the
    // tenth byte would show "XYZ" at the end of the name.
    memcpy(Model.virtname[1], "ABCDEFGHIJ", 10);  /* no terminator */
    strcpy(Model.virtname[2], "XYZ");
    char buf[32];
    EXPECT_STREQ(INPUT_SourceName(buf, sizeof buf, 34), "ABCDEFGHIJ");
    EXPECT_STREQ(INPUT_SourceName(buf, sizeof buf, 0x80 | 34), "!ABCDEFGHIJ");
    /* a character whose bytes do not all lie within the slot is left out */
    memcpy(Model.virtname[1], "ABCDEFGHI\xC3", 10);
    // 0xC3 opens a two-byte UTF-8 character whose second byte would fall outside the slot, so the
    // name ends after the ninth byte.
    EXPECT_STREQ(INPUT_SourceName(buf, sizeof buf, 34), "ABCDEFGHI");
}

TEST_F(Inputs, NamesAreCutAtACharacterBoundaryOfTheCallersBuffer)
{
    strcpy(Model.virtname[0], "\xC3\x84\xC3\x96\xC3\x9C");  /* three two-byte letters */
    // The length counts the terminator: 7 leaves room for the six characters of "RUD DR". With
    // length 4 "Ch12" becomes "Ch" and not "Ch1", which would name another channel. Length 4 also
    // leaves three bytes for two-byte letters, so one letter fits, and length 1 leaves an empty
    // string.
    struct Cut {
        u8 src;
        int len;
        const char *expected;
    } cases[] = {
        {7, 4, "RUD"},
        {7, 7, "RUD DR"},
        {7, 8, "RUD DR0"},
        {0x80 | 7, 8, "!RUD DR"},
        {32, 4, "Ch"},
        {32, 5, "Ch12"},
        {33, 4, "\xC3\x84"},
        {33, 5, "\xC3\x84\xC3\x96"},
        {0x80 | 33, 5, "!\xC3\x84"},
        {0, 1, ""},
    };
    for (const Cut &c : cases) {
        char buf[16];
        // The filler makes a write at buf[c.len] visible. The largest length is 8, so that byte
        // lies within the 16.
        memset(buf, 'Z', sizeof buf);
        EXPECT_STREQ(INPUT_SourceName(buf, c.len, c.src), c.expected) << int(c.src) << "/" << c.len;
        EXPECT_EQ(buf[c.len], 'Z') << "wrote past the buffer for " << int(c.src);
    }
}

TEST_F(Inputs, SwitchPositions)
{
    // Sources that are no switch position give -1 and a count of 0, and so do inverted ones: 7 is
    // position 0 of 2, but 0x87 is not accepted. Sources 15 to 17 are the positions 0 to 2 of one
    // switch.
    struct Pos {
        u8 src;
        int pos;
        int count;
    } cases[] = {
        {0, -1, 0},  {1, -1, 0}, {4, -1, 0},  {6, -1, 0},  {7, 0, 2},    {8, 1, 2},    {9, 0, 2},
        {12, 1, 2},  {13, 0, 2}, {14, 1, 2},  {15, 0, 3},  {16, 1, 3},   {17, 2, 3},   {18, 0, 3},
        {20, 2, 3},  {21, -1, 0}, {50, -1, 0}, {0x87, -1, 0}, {0x90, -1, 0},
    };
    for (const Pos &c : cases) {
        EXPECT_EQ(INPUT_SwitchPos(c.src), c.pos) << int(c.src);
        EXPECT_EQ(INPUT_NumSwitchPos(c.src), c.count) << int(c.src);
    }
}

TEST_F(Inputs, FirstSwitchPosition)
{
    // Each pair is a source and its expected answer. 17, 16 and 15 all lead to 15. A source that
    // is no switch gives the number after it, so 3 gives 4 and 21 gives 22.
    const int cases[][2] = {{17, 15}, {15, 15}, {16, 15}, {8, 7}, {14, 13}, {20, 18}, {3, 4}, {21, 22}};
    for (const auto &c : cases)
        EXPECT_EQ(INPUT_GetFirstSwitch(c[0]), c[1]) << c[0];
}

TEST_F(Inputs, SelectorsShowEachSwitchOnce)
{
    // A step that would land on another position of the same switch moves on to the neighbouring
    // switch and stops at its first position: from 7 to 8 going up gives 9, and from 18 to 17
    // going down gives 15. A step onto a source that is no switch stays as it is.
    struct Step {
        int orig, next, dir, expected;
    } cases[] = {
        {7, 8, +1, 9},   {9, 8, -1, 7},   {8, 8, +1, 8},   {5, 0, +1, 0},   {15, 16, +1, 18},
        {18, 17, -1, 15}, {18, 19, +1, 21}, {21, 20, -1, 18}, {5, 6, +1, 6},  {6, 7, +1, 7},
        {20, 21, +1, 21}, {22, 21, -1, 21},
    };
    for (const Step &c : cases)
        EXPECT_EQ(INPUT_GetAbbrevSource(c.orig, c.next, c.dir), c.expected) << c.orig << "->" << c.next;
}

TEST_F(Inputs, OlderSourceNames)
{
    // The row's place in the table is the index passed in, so the order matters as much as the
    // contents.
    struct Alias {
        const char *name;
        u8 src;
    } expected[] = {{"DR", 12}, {"AIL DR", 12}, {"RUD DR", 8}, {"ELE DR", 10}, {"GEAR", 14}, {"DR0", 11}, {"DR1", 12}};
    u8 idx = 0;
    for (const Alias &a : expected) {
        u8 val = 0;
        EXPECT_STREQ(INPUT_MapSourceName(idx, &val), a.name);
        EXPECT_EQ(val, a.src) << a.name;
        idx++;
    }
    // The index now stands one past the last alias. The call must answer null there and leave the
    // caller's value alone, which the 99 shows.
    u8 val = 99;
    EXPECT_EQ(INPUT_MapSourceName(idx, &val), nullptr);
    EXPECT_EQ(val, 99);
}

TEST_F(Inputs, ButtonNames)
{
    EXPECT_STREQ(INPUT_ButtonName(0), "None");
    EXPECT_STREQ(INPUT_ButtonName(1), "TRIMLV-");
    EXPECT_STREQ(INPUT_ButtonName(10), "TRIM_L+");
    EXPECT_STREQ(INPUT_ButtonName(18), "Exit");
    // Numbers past the last button give an empty string and not null, so callers can print the
    // result directly.
    EXPECT_STREQ(INPUT_ButtonName(19), "");
    EXPECT_STREQ(INPUT_ButtonName(255), "");
}

TEST_F(Inputs, StickModeMapping)
{
    // MODE_2 swaps inputs 2 and 3, MODE_3 swaps 1 and 4, and MODE_4 does both. The mode values 0
    // and 7 leave the inputs as they are.
    struct Map {
        int mode;
        u8 to[7];  /* images of 0..6 */
    } cases[] = {
        {MODE_1, {0, 1, 2, 3, 4, 5, 6}},
        {MODE_2, {0, 1, 3, 2, 4, 5, 6}},
        {MODE_3, {0, 4, 2, 3, 1, 5, 6}},
        {MODE_4, {0, 4, 3, 2, 1, 5, 6}},
        {0, {0, 1, 2, 3, 4, 5, 6}},
        {7, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Map &c : cases) {
        Transmitter.mode = static_cast<Mode>(c.mode);
        for (u8 ch = 0; ch < 7; ch++) {
            EXPECT_EQ(MIXER_MapChannel(ch), c.to[ch]) << "mode " << c.mode << " input " << int(ch);
            // Each mapping is built from swaps, so applying it twice must return the input. The
            // same function therefore serves for both directions.
            EXPECT_EQ(MIXER_MapChannel(MIXER_MapChannel(ch)), ch) << "mode " << c.mode;
        }
        EXPECT_EQ(MIXER_MapChannel(21), 21);
    }
}
