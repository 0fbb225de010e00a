/* Tunes: the sections of the tune file parsed into notes, the bounds on
   notes and values, a broken file, and a tune asked for from the tick. */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/tx.h"
#include "headless.h"
#include "saved_globals.h"
#include "scratch.h"
#include "music.h"
#include "target.h"

namespace fs = std::filesystem;

namespace {

// A note in real units; a frequency of 0 is a rest.
struct Note {
    u16 freq;
    u16 msec;
    bool operator==(const Note &) const = default;
};

std::ostream &operator<<(std::ostream &os, const Note &n)
{
    return os << "{" << n.freq << " Hz, " << n.msec << " ms}";
}

class Tunes : public GlobalsTest {
protected:
    // A handset volume of 10 leaves the file's volume unscaled, so a tune with volume=50 plays at
    // 50.
    void SetUp() override
    {
        fs::create_directory("media");
        Transmitter.volume = 10;
        HEADLESS_TakeOutput();
    }

    void write_tunes(const std::string &text)
    {
        write_file("media/sound.ini", text);
    }

    /* The notes of the tune being played, as the sound driver gets them. */
    static std::vector<Note> notes()
    {
        // A stored note is an index into note_map and a duration in steps of 10 ms, so a stored 20
        // is returned as 200 ms.
        const Tune *tune = MUSIC_GetTune();
        std::vector<Note> out;
        for (int i = 0; i < tune->num_notes; i++)
            out.push_back({note_map[tune->notes[i].note].freq, static_cast<u16>(tune->notes[i].duration * 10)});
        return out;
    }

    ScratchDir scratch{"music"};
};

TEST_F(Tunes, SectionBecomesNotesHandedOutOneByOne)
{
    // Section and note names match in either case, so [Alarm1] is found and A0 equals a0. The name
    // xx gives a rest, while the unknown zz is dropped without leaving a gap. The neighbouring
    // sections show that reading starts and stops at the right headers.
    write_tunes("; tunes\n[startup]\nc1=80\n[Alarm1]\nvolume=50\nA0=200\nxx=100\na0=200\nzz=300\n[alarm2]\ne2=10\n");
    MUSIC_Play(MUSIC_ALARM1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_EQ(notes(), (std::vector<Note>{{440, 200}, {0, 100}, {440, 200}}));
    EXPECT_EQ(MUSIC_GetTune()->volume, 50);
    /* the first note is playing; the driver asks for the others */
    EXPECT_EQ(next_note_cb(), 100);
    // Returns the duration of the note it moves on to, and 0 once the tune is over, however often
    // it is asked.
    EXPECT_EQ(next_note_cb(), 200);
    EXPECT_EQ(next_note_cb(), 0);
    EXPECT_EQ(next_note_cb(), 0);
}

// Durations are cut to steps of 10 ms and held between 0 and 2550: 1234 gives 1230, 3000 gives
// 2550 and -5 gives 0. The file's volume is held between 0 and 100, with 100 when absent, then
// scaled by the handset's tenths: 80 at setting 5 gives 80 * 5 / 10 = 40.
TEST_F(Tunes, DurationsAndVolumesAreKeptInRange)
{
    struct Case {
        const char *section;
        u8 handset_volume;
        std::vector<Note> notes;
        u8 volume;
    } cases[] = {
        {"b4=1234\n", 10, {{7902, 1230}}, 100},
        {"c1=3000\nc1=-5\nc1=2559\n", 10, {{523, 2550}, {523, 0}, {523, 2550}}, 100},
        {"volume=150\nc1=10\n", 10, {{523, 10}}, 100},
        {"volume=-3\nc1=10\n", 10, {{523, 10}}, 0},
        {"c1=10\n", 7, {{523, 10}}, 70},
        {"volume=80\nc1=10\n", 0, {{523, 10}}, 0},
        {"volume=80\nc1=10\n", 5, {{523, 10}}, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        write_tunes(std::string("[saving]\n") + c.section);
        Transmitter.volume = c.handset_volume;
        MUSIC_Play(MUSIC_SAVING);
        EXPECT_EQ(notes(), c.notes);
        EXPECT_EQ(MUSIC_GetTune()->volume, c.volume);
    }
}

TEST_F(Tunes, NotesBeyondAHundredAreIgnored)
{
    std::string text = "[max_len]\n";
    // The notes past the limit use another pitch, so one that slipped in would show. Lengths run
    // from 10 to 70 ms; none is 0, which would end the counting loop below too early.
    for (int i = 0; i < 120; i++)
        text += (i < MAX_NOTES ? "c1=" : "d1=") + std::to_string(10 * (i % 7 + 1)) + "\n";
    write_tunes(text);
    MUSIC_Play(MUSIC_MAXLEN);
    const std::vector<Note> got = notes();
    ASSERT_EQ(got.size(), 100u);
    // The last note kept has i = 99, and 99 % 7 + 1 = 2, so it lasts 20 ms.
    EXPECT_EQ(got.back(), (Note{523, 10 * (99 % 7 + 1)}));
    int handed_out = 0;
    while (next_note_cb())
        handed_out++;
    EXPECT_EQ(handed_out, 99);   /* the first was started by MUSIC_Play */
}

// In the first case the tune asked for stands complete above the bad line, and still nothing
// plays: one unreadable line rejects the whole file.
TEST_F(Tunes, BrokenOrMissingFileSilencesEveryTune)
{
    struct Case {
        const char *text;   /* nullptr: no file */
        const char *output;
    } cases[] = {
        {"[startup]\nc1=80\n[alarm2]\nthis line has no separator\n", "ERROR: Could not read media/sound.ini\n"},
        {nullptr, "ERROR: Could not read media/sound.ini\n"},
        {"[alarm2]\nc1=80\n", ""},   /* the section is missing: nothing plays, nothing is said */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text ? c.text : "no file");
        fs::remove("media/sound.ini");
        if (c.text)
            write_tunes(c.text);
        MUSIC_Play(MUSIC_STARTUP);
        EXPECT_EQ(HEADLESS_TakeOutput(), c.output);
        EXPECT_EQ(notes(), std::vector<Note>{});
        EXPECT_EQ(next_note_cb(), 0);
    }
}

int tick_calls;

u16 protocol_plays_tune(void)
{
    tick_calls++;
    EXPECT_NE(CLOCK_InTick(), 0);
    MUSIC_Play(MUSIC_DONE_BINDING);
    // The next call is due 5 ticks later, beyond the 3 ticks the test runs, so the callback runs
    // exactly once.
    return 5;
}

TEST_F(Tunes, TuneAskedForInTheTickIsPlayedByTheMainLoop)
{
    /* no file yet: reading it inside the tick would print the error */
    tick_calls = 0;
    CLOCK_StartTimer(1, protocol_plays_tune);
    HEADLESS_Tick(3);
    CLOCK_StopTimer();
    ASSERT_EQ(tick_calls, 1);
    // Only the request is noted inside the tick; no file access and no beep happen there.
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    write_tunes("[done_binding]\ng1=100\nc2=200\n");
    MUSIC_PlayPending();
    EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
    EXPECT_EQ(notes(), (std::vector<Note>{{784, 100}, {1047, 200}}));
    // The request was used up by the first call, so a second one plays nothing.
    MUSIC_PlayPending();
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(Tunes, BundledTuneFileHasEveryTune)
{
    ASSERT_EQ(chdir(VELMORA_SOURCE_DIR "/filesystem/zere10"), 0);
    for (int m = 0; m < MUSIC_TOTAL; m++) {
        SCOPED_TRACE(sections[m]);
        MUSIC_Play(static_cast<enum Music>(m));
        EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
        EXPECT_GE(notes().size(), 1u);
    }
}

} // namespace
