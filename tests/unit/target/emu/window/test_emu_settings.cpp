/* The emulator's own settings file: written and read back, missing,
   damaged and out of range (each the rest positions and at most one
   message), and the knobs and switches it places. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/window/emu_settings.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr int MESSAGE_LEN = 200;

// Compares field by field, because a memcmp of the whole struct would also compare any padding
// bytes.
bool same(const EmuSettings &a, const EmuSettings &b)
{
    return a.zoom == b.zoom && a.sprung == b.sprung && memcmp(a.knobs, b.knobs, sizeof a.knobs) == 0 &&
           memcmp(a.switches, b.switches, sizeof a.switches) == 0;
}

// What the reader must hand back for a missing or damaged file.
EmuSettings defaults()
{
    EmuSettings s;
    EMU_DefaultSettings(&s);
    return s;
}

class EmuSettingsFile : public GlobalsTest {
protected:
    void SetUp() override
    {
        LCD_Init();
        HEADLESS_HandsetAtRest();
    }
    int read(EmuSettings *s) { return EMU_ReadSettings(EMU_SETTINGS_FILE, s, message_, sizeof message_); }
    ScratchDir dir_{"emusettings"};
    // Starts with text in it, so an empty message after a read shows that the reader cleared it.
    char message_[MESSAGE_LEN] = "untouched";
};

} // namespace

TEST_F(EmuSettingsFile, WrittenSettingsReadBackTheSame)
{
    // Knobs are in hundredths of a percent: -3550 is written as -35.50, while 10000 loses its
    // empty decimals and becomes 100. The switches are positions counted from 0, in the order RUD
    // DR, ELE DR, AIL DR, GEAR, MIX, FMODE.
    EmuSettings written = {3, 1, {-3550, 10000}, {1, 0, 1, 1, 2, 1}};
    ASSERT_TRUE(EMU_WriteSettings(EMU_SETTINGS_FILE, &written, message_, sizeof message_)) << message_;
    const std::string text = read_file(EMU_SETTINGS_FILE);
    EXPECT_NE(text.find("zoom=3\n"), std::string::npos) << text;
    EXPECT_NE(text.find("AUX4=-35.50\n"), std::string::npos) << text;
    EXPECT_NE(text.find("AUX5=100\n"), std::string::npos) << text;
    EXPECT_NE(text.find("MIX=2\n"), std::string::npos) << text;
    // Zeroed, so values equal to the written ones can only have come from the file.
    EmuSettings s{};
    EXPECT_EQ(read(&s), SETTINGS_READ);
    EXPECT_STREQ(message_, "");
    EXPECT_TRUE(same(s, written));
    EXPECT_EQ(read_file(EMU_SETTINGS_FILE + std::string(".tmp")), "") << "no temporary file is left";
}

TEST_F(EmuSettingsFile, AMissingFileGivesTheRestPositionsWithoutAMessage)
{
    // Filled with values other than the rest positions, so a field the reader fails to set shows
    // up in the comparison.
    EmuSettings s = {4, 1, {1, 2}, {1, 1, 1, 1, 1, 1}};
    EXPECT_EQ(read(&s), SETTINGS_MISSING);
    EXPECT_STREQ(message_, "");
    EXPECT_TRUE(same(s, defaults()));
}

TEST_F(EmuSettingsFile, ADamagedFileGivesTheRestPositionsAndOneMessage)
{
    // Each text holds one fault, and the message must name its line, or the setting and its value.
    // In the first case GEAR=1 is valid, yet it is dropped along with the bad MIX=3: nothing from
    // a damaged file is kept.
    struct Case {
        const char *text;
        const char *said;  /* a part of the message */
    } cases[] = {
        {"[controls]\nGEAR=1\nMIX=3\n", "line 3: MIX = 3: position 0, 1 or 2"},
        {"[controls]\nAUX4=100.5\n", "line 2: AUX4 = 100.5: a percentage from -100 to 100"},
        {"[controls]\nAUX5=-250\n", "AUX5 = -250"},
        {"[controls]\nRUD DR=2\n", "RUD DR = 2: position 0 or 1"},
        {"[controls]\nGEAR=half\n", "GEAR = half"},
        {"[controls]\nGEAR=0.5\n", "GEAR = 0.5"},
        {"[window]\nzoom=9\n", "zoom = 9: a whole number from 1 to 4"},
        {"[window]\nzoom=0\n", "zoom = 0"},
        {"[window]\nsprung_sticks=2\n", "sprung_sticks = 2: 0 or 1"},
        {"[window]\ncolour=red\n", "colour = red: no such setting"},
        {"[controls]\nAUX7=5\n", "AUX7 = 5: no such knob or switch"},
        {"[sound]\nvolume=3\n", "the sections are [window] and [controls]"},
        {"[controls]\nGEAR=1\n\x01\x02\xff junk without an equals sign\n", "line 3"},
    };
    for (const Case &c : cases) {
        write_file(EMU_SETTINGS_FILE, c.text);
        // Set afresh for each case, so neither the defaults from the case before nor a
        // half-applied file can pass for a proper reset.
        EmuSettings s = {2, 1, {5, 5}, {1, 1, 1, 1, 1, 1}};
        EXPECT_EQ(read(&s), SETTINGS_DAMAGED) << c.text;
        EXPECT_TRUE(same(s, defaults())) << "a damaged file counts whole: " << c.text;
        EXPECT_NE(strstr(message_, c.said), nullptr) << message_;
        EXPECT_NE(strstr(message_, "emulator.ini line "), nullptr) << message_;
        EXPECT_EQ(strchr(message_, '\n'), nullptr) << "one line: " << message_;
        // The last case puts bytes 0x01 and 0x02 in the file, and a message quoting the line must
        // not pass them on. The cast keeps bytes from 0x80 up from counting as negative where char
        // is signed.
        for (const char *p = message_; *p; p++)
            EXPECT_GE(static_cast<unsigned char>(*p), 0x20) << "no control byte reaches the terminal";
    }
}

TEST_F(EmuSettingsFile, NamesAreMatchedAsInTheHandsetsFiles)
{
    // Case does not matter, and a space and an underscore count as the same: "sprung sticks" is
    // sprung_sticks and "rud_dr" is RUD DR. A leading plus is accepted, and +12.25 becomes 1225.
    write_file(EMU_SETTINGS_FILE, "[Window]\nZOOM=2\nsprung sticks=1\n[CONTROLS]\nrud_dr=1\naux4=+12.25\n");
    EmuSettings s{};
    EXPECT_EQ(read(&s), SETTINGS_READ) << message_;
    EXPECT_EQ(s.zoom, 2);
    EXPECT_EQ(s.sprung, 1);
    EXPECT_EQ(s.switches[SWITCH_RUD_DR], 1);
    EXPECT_EQ(s.knobs[0], 1225);
}

TEST_F(EmuSettingsFile, TheKnobsAndSwitchesArePlacedAndTakenAsTheyStand)
{
    // Zoom 1, sticks not sprung, AUX4 at -40 %, AUX5 at 25.5 %, and the six switches, with AIL DR
    // alone in position 0.
    const EmuSettings saved = {1, 0, {-4000, 2550}, {1, 1, 0, 1, 2, 1}};
    EMU_PlaceControls(&saved);
    EXPECT_EQ(CHAN_ReadInput(INP_AUX4), -4000);
    EXPECT_EQ(CHAN_ReadInput(INP_AUX5), 2550);
    // Each switch position has an input of its own, which reads 10000 while the switch stands
    // there. So AIL DR in position 0 is checked through INP_AIL_DR0.
    EXPECT_EQ(CHAN_ReadInput(INP_RUD_DR1), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_ELE_DR1), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_AIL_DR0), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_GEAR1), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_MIX2), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_FMOD1), 10000);
    // This input is the throttle stick at rest, at -100 %; placing the controls must leave it
    // there.
    EXPECT_EQ(CHAN_ReadInput(INP_ELEVATOR), -10000) << "the sticks are not the file's";

    // Begins with the defaults and takes the knobs and switches from the handset. same() compares
    // zoom and sprung too, so these must also come out as 1 and 0.
    EmuSettings taken = defaults();
    EMU_TakeControls(&taken);
    EXPECT_TRUE(same(taken, saved));
}
