// End-to-end: the window started with --sound FILE.wav writes what the
// buzzer sounds into the file: the start-up tune, note by note.
#include "handset_fixture.h"

#include <sys/wait.h>

#include <thread>

#include "wav_notes.h"

namespace e2e {
namespace {

class SoundFile : public HandsetTest {
protected:
    std::vector<std::string> program_args() const override { return {"--sound", "heard.wav"}; }
};

TEST_F(SoundFile, HoldsTheStartupTuneAfterThePowerOff)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(700));  // the tune lasts 400 ms
    press("apostrophe");
    const auto status = exit_status();
    ASSERT_TRUE(status) << "the program still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status;

    const WavSound wav = read_wav(scratch() + "/heard.wav");
    ASSERT_TRUE(wav.ok);
    const std::vector<HeardNote> notes = heard_notes(wav);
    struct Expected {
        double freq, ms;
    };
    const Expected startup[] = {{523, 80}, {659, 80}, {784, 80}, {1047, 160}};
    ASSERT_GE(notes.size(), std::size(startup));
    for (size_t i = 0; i < std::size(startup); i++) {
        EXPECT_NEAR(notes[i].freq, startup[i].freq, startup[i].freq * 0.01) << "note " << i;
        // the window's tick is the desktop's timer: a late tick may end a
        // note a little later than the handset's clock would
        EXPECT_NEAR(notes[i].length(), startup[i].ms, 10.0) << "note " << i;
    }
    EXPECT_EQ(read_file(scratch() + "/program.err"), "");
}

}  // namespace
}  // namespace e2e
