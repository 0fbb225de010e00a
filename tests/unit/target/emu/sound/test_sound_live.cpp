/* The buzzer through SDL's audio, on its dummy and disk drivers (no sound
   card is needed): the device wakes for a sound, pauses once the tone has
   faded, closes after a quiet spell and opens again; no sound system is
   one message. The audio thread runs on the desktop's time, so these
   tests wait for it in real time, briefly. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "headless.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/sound/sound_live.h"
#include "wav_notes.h"

namespace {

using namespace std::chrono_literals;

class SoundLive : public ::testing::Test {
protected:
    void SetUp() override
    {
        HEADLESS_SetClock(1000);
        SOUND_Init();
        HEADLESS_TakeOutput(); /* what earlier tests printed */
    }
    void TearDown() override
    {
        SOUND_SetOutput(nullptr);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        HEADLESS_TakeOutput();
    }
    /* Serves the output until running is as wanted (the audio thread
       renders the fade first). */
    static bool serve_until_running(bool running)
    {
        for (int i = 0; i < 200; i++) {
            SOUND_Service();
            if (static_cast<bool>(SOUNDLIVE_Running()) == running)
                return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    ScratchDir scratch{"sound-live"};
};

TEST_F(SoundLive, DeviceRunsOnlyWhileSomethingSounds)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    char message[SOUNDLIVE_MESSAGE_LEN] = "";
    ASSERT_TRUE(SOUNDLIVE_Open(message, sizeof message)) << message;
    EXPECT_TRUE(SOUNDLIVE_DeviceOpen());
    EXPECT_FALSE(SOUNDLIVE_Running()) << "silence: no callback work";

    SOUND_SetFrequency(1000, 100);
    SOUND_StartWithoutVibrating(100, nullptr);
    EXPECT_TRUE(serve_until_running(true));
    HEADLESS_Tick(100);  /* the note ends */
    EXPECT_TRUE(serve_until_running(false)) << "paused once the tone faded out";
    EXPECT_TRUE(SOUNDLIVE_DeviceOpen());

    HEADLESS_Tick(SOUNDLIVE_IDLE_CLOSE_MS);
    SOUND_Service();
    EXPECT_FALSE(SOUNDLIVE_DeviceOpen()) << "closed after a quiet spell: no wake-ups at all";

    SOUND_SetFrequency(1000, 100);
    SOUND_StartWithoutVibrating(50, nullptr);
    EXPECT_TRUE(serve_until_running(true)) << "opened again for the next sound";
    SOUND_Stop();
    EXPECT_TRUE(serve_until_running(false));
}

TEST_F(SoundLive, ToneReachesTheDeviceAtItsPitch)
{
    const std::string raw = scratch.path() + "/device.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    char message[SOUNDLIVE_MESSAGE_LEN] = "";
    ASSERT_TRUE(SOUNDLIVE_Open(message, sizeof message)) << message;
    SOUND_SetFrequency(1319, 50);
    SOUND_StartWithoutVibrating(2000, nullptr);
    EXPECT_TRUE(serve_until_running(true));
    std::this_thread::sleep_for(150ms);
    SOUND_Stop();
    EXPECT_TRUE(serve_until_running(false));
    SOUND_SetOutput(nullptr);

    WavSound sound;
    sound.ok = true;
    sound.rate = 48000;
    const std::string bytes = read_file(raw);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        sound.samples.push_back(static_cast<int16_t>(wav_le(bytes, i, 2)));
    const std::vector<HeardNote> notes = heard_notes(sound);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NEAR(notes[0].freq, 1319, 13.19);
    EXPECT_GT(notes[0].length(), 100);
    EXPECT_NEAR(notes[0].peak, 8000, 400) << "half volume, half the amplitude";
}

/* No sound system (a driver that does not start) and no device (SDL's
   file driver on a file it cannot make) alike: one message, silence. */
TEST_F(SoundLive, NoSoundSystemOrDeviceIsOneMessage)
{
    struct Case {
        const char *driver;
        const char *file;
        const char *said;
    };
    const Case cases[] = {{"velmora-none", nullptr, "Sound: no sound system ("},
                          {"disk", "/velmora-none/device.raw", "Sound: no sound device ("}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        if (c.file)
            setenv("SDL_DISKAUDIOFILE", c.file, 1);
        char message[SOUNDLIVE_MESSAGE_LEN] = "";
        EXPECT_FALSE(SOUNDLIVE_Open(message, sizeof message));
        EXPECT_EQ(std::string(message).rfind(c.said, 0), 0u) << message;
        EXPECT_NE(std::string(message).find("going on without sound"), std::string::npos) << message;
        EXPECT_EQ(std::string(message).find('\n'), std::string::npos);
        EXPECT_FALSE(SOUNDLIVE_DeviceOpen());
        /* the handset sounds on, silent */
        SOUND_SetFrequency(1000, 100);
        SOUND_Start(50, nullptr);
        SOUND_Service();
        EXPECT_EQ(HEADLESS_TakeOutput(), "beep\n");
        SOUND_Stop();
    }
}

} // namespace
