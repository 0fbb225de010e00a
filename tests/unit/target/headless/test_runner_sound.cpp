/* The runner's --sound FILE.wav: the tunes the firmware plays, rendered on
   the handset clock and listened to in the file (pitch, length, order,
   silence, volume), and the option's bad values. */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "runner_fixture.h"
#include "scratch.h"
#include "wav_notes.h"

namespace {

struct Expected {
    double freq;
    double ms;
};

/* The tunes as media/sound.ini writes them. */
const std::vector<Expected> STARTUP = {{523, 80}, {659, 80}, {784, 80}, {1047, 160}};
const std::vector<Expected> TIMER_WARNING = {{880, 80}};
const std::vector<Expected> ALARM1 = {{1760, 100}, {1760, 100}, {1760, 100}};
constexpr double FULL_PEAK = 16000;

class RunnerSound : public RunnerTest {
protected:
    std::string wav_path() const { return scratch.path() + "/heard.wav"; }

    int run_with_sound(const std::string &script)
    {
        return run_args({"--root", root(), "--script", "-", "--sound", wav_path()}, script);
    }

    void set_tx(const std::string &key, int value)
    {
        std::string tx = read_file(tx_path());
        const size_t at = tx.find(key + "=");
        ASSERT_NE(at, std::string::npos);
        tx.replace(at, tx.find('\n', at) - at, key + "=" + std::to_string(value));
        write_file(tx_path(), tx);
    }

    /* notes[from..] sound as the tune: each pitch within 1 %, each length
       within 10 ms, one after the other. */
    static void expect_tune(const std::vector<HeardNote> &notes, size_t from, const std::vector<Expected> &tune,
                            const char *what)
    {
        ASSERT_GE(notes.size(), from + tune.size()) << what;
        for (size_t i = 0; i < tune.size(); i++) {
            const HeardNote &n = notes[from + i];
            EXPECT_NEAR(n.freq, tune[i].freq, tune[i].freq * 0.01) << what << " note " << i;
            EXPECT_NEAR(n.length(), tune[i].ms, 10.0) << what << " note " << i;
        }
    }
};

TEST_F(RunnerSound, StartupTuneIsRenderedNoteByNoteAndEndsInSilence)
{
    ASSERT_EQ(run_with_sound("wait 2000\n"), RUNNER_OK) << contents(err);
    EXPECT_EQ(contents(err), "");
    EXPECT_NE(contents(out).find("beep\n"), std::string::npos) << "the console line stays";
    const WavSound wav = read_wav(wav_path());
    ASSERT_TRUE(wav.ok);
    const std::vector<HeardNote> notes = heard_notes(wav);
    ASSERT_EQ(notes.size(), STARTUP.size());
    expect_tune(notes, 0, STARTUP, "start-up");
    for (size_t i = 1; i < notes.size(); i++)
        EXPECT_NEAR(notes[i].start_ms, notes[i - 1].end_ms, 3.0) << "no gap before note " << i;
    for (const HeardNote &n : notes)
        EXPECT_NEAR(n.peak, FULL_PEAK, FULL_PEAK * 0.05) << "volume 100";
    /* the file ends with the tune faded out */
    EXPECT_LT(wav.ms(wav.samples.size()) - notes.back().end_ms, 10.0);
    EXPECT_EQ(wav.samples.back(), 0);
}

/* A count-down of 35 s warns when 30, 20 and 10 s remain and sounds its
   alarm at zero: the warnings 10 s apart, silence between them. */
TEST_F(RunnerSound, TimerCountdownWarningsAndAlarmFollowTheHandsetClock)
{
    std::string model = read_file(root_path("models/model1.ini"));
    const size_t at = model.find("time=300");
    ASSERT_NE(at, std::string::npos);
    model.replace(at, 8, "time=35");
    write_file(root_path("models/model1.ini"), model);

    ASSERT_EQ(run_with_sound("wait 1000\ninput THR 0\nwait 36000\n"), RUNNER_OK) << contents(err);
    const WavSound wav = read_wav(wav_path());
    ASSERT_TRUE(wav.ok);
    const std::vector<HeardNote> notes = heard_notes(wav);
    ASSERT_EQ(notes.size(), STARTUP.size() + 3 + ALARM1.size());
    expect_tune(notes, 0, STARTUP, "start-up");
    for (size_t w = 0; w < 3; w++)
        expect_tune(notes, STARTUP.size() + w, TIMER_WARNING, "warning");
    expect_tune(notes, STARTUP.size() + 3, ALARM1, "alarm");

    const HeardNote &first_warning = notes[STARTUP.size()];
    const HeardNote &alarm = notes[STARTUP.size() + 3];
    /* the throttle starts the timer 1 s after the start of the file (its
       passes come every 100 ms) */
    EXPECT_NEAR(first_warning.start_ms, 1000 + 5000, 300);
    for (size_t w = 1; w < 3; w++)
        EXPECT_NEAR(notes[STARTUP.size() + w].start_ms - notes[STARTUP.size() + w - 1].start_ms, 10000, 110);
    EXPECT_NEAR(alarm.start_ms - first_warning.start_ms, 30000, 110);
    /* the alarm's rests of 60 ms are silent, and so is all between the tunes */
    for (size_t i = STARTUP.size() + 3; i + 1 < notes.size(); i++) {
        EXPECT_NEAR(notes[i + 1].start_ms - notes[i].end_ms, 60, 10);
        EXPECT_EQ(wav_peak(wav, notes[i].end_ms + 3, notes[i + 1].start_ms - 1), 0);
    }
    for (size_t i = STARTUP.size() - 1; i < STARTUP.size() + 3; i++)
        EXPECT_EQ(wav_peak(wav, notes[i].end_ms + 3, notes[i + 1].start_ms - 1), 0) << "after note " << i;
}

/* The handset's volume (0-10) sets the loudness in proportion. */
TEST_F(RunnerSound, HandsetVolumeScalesTheAmplitude)
{
    struct Case {
        int volume;
        double share;  /* of the full amplitude */
    };
    const Case cases[] = {{10, 1.0}, {5, 0.5}, {0, 0.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume));
        set_tx("volume", c.volume);
        ASSERT_EQ(run_with_sound("wait 1000\n"), RUNNER_OK) << contents(err);
        const WavSound wav = read_wav(wav_path());
        ASSERT_TRUE(wav.ok);
        EXPECT_NE(contents(out).find("beep\n"), std::string::npos);
        EXPECT_NEAR(wav_peak(wav, 0, 1000), FULL_PEAK * c.share, FULL_PEAK * 0.05);
        if (c.volume == 0)
            EXPECT_TRUE(heard_notes(wav).empty());
        else
            expect_tune(heard_notes(wav), 0, STARTUP, "start-up");
        restart();
        clear(out);
        clear(err);
    }
}

TEST_F(RunnerSound, JunkSoundOptionIsAUsageError)
{
    for (const char *value : {"loud", "tune.mp3", "wav", ".wav", ""}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(run_args({"--root", root(), "--script", "-", "--sound", value}, "wait 10\n"), RUNNER_USAGE);
        EXPECT_NE(contents(err).find("--sound takes auto, none or a file ending in .wav"), std::string::npos);
        clear(err);
    }
    EXPECT_EQ(run_args({"--root", root(), "--script", "-", "--sound"}, "wait 10\n"), RUNNER_USAGE);
}

/* A file that cannot be made is one message; the handset runs on, silent. */
TEST_F(RunnerSound, UnwritableSoundFileIsOneMessageAndTheRunGoesOn)
{
    ASSERT_EQ(mkdir((scratch.path() + "/folder.wav").c_str(), 0755), 0);
    const std::string cases[] = {scratch.path() + "/missing/heard.wav", scratch.path() + "/folder.wav"};
    for (const std::string &path : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(run_args({"--root", root(), "--script", "-", "--sound", path}, "wait 1000\n"), RUNNER_OK);
        const std::string messages = contents(err);
        EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
        EXPECT_NE(messages.find("going on without sound"), std::string::npos) << messages;
        EXPECT_NE(contents(out).find("beep\n"), std::string::npos);
        restart();
        clear(out);
        clear(err);
    }
}

TEST_F(RunnerSound, NoneAndAutoAreSilentAndWriteNothing)
{
    for (const char *value : {"none", "auto"}) {
        EXPECT_EQ(run_args({"--root", root(), "--script", "-", "--sound", value}, "wait 500\n"), RUNNER_OK);
        EXPECT_EQ(contents(err), "");
        restart();
        clear(err);
    }
}

} // namespace
