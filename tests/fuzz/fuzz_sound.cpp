/* Fuzzing the tune reader: any media/sound.ini gives every tune a note list
   that fits its table and plays to its end without fault. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/tx.h"
#include "fuzz_scratch.h"
#include "headless.h"
#include "music.h"

namespace {

constexpr u8 MAX_VOLUME = 100;
constexpr u16 MAX_NOTE_MS = 2550;
constexpr u8 HANDSET_VOLUMES = 11;  /* 0-10 */

void fail(const char *what, int music, int value)
{
    fprintf(stderr, "tune %d: %s (%d)\n", music, what, value);
    abort();
}

/* Plays the tune and asks for its notes the way the sound driver does. */
void play(enum Music music)
{
    MUSIC_Play(music);
    const Tune &tune = *MUSIC_GetTune();
    if (tune.num_notes > MAX_NOTES)
        fail("notes", music, tune.num_notes);
    if (tune.volume > MAX_VOLUME || (Transmitter.volume == 0 && tune.volume != 0))
        fail("volume", music, tune.volume);
    for (int i = 0; i < tune.num_notes; i++)
        if (tune.notes[i].note >= note_map.size())
            fail("note", music, tune.notes[i].note);
    int played = tune.num_notes ? 1 : 0;
    while (u16 ms = next_note_cb()) {
        if (ms > MAX_NOTE_MS)
            fail("duration", music, ms);
        if (++played > tune.num_notes)
            fail("more notes played than read", music, played);
    }
}

} // namespace

/* The input's length chooses the handset volume. */
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::enter_scratch("sound", {"media"});
    fuzz::write_input("media/sound.ini", data, size);
    Transmitter.volume = static_cast<u8>(size % HANDSET_VOLUMES);

    for (int music = MUSIC_STARTUP; music < MUSIC_TOTAL; music++)
        play(static_cast<enum Music>(music));
    static Tune last;
    last = *MUSIC_GetTune();
    MUSIC_Play(MUSIC_TOTAL);
    MUSIC_PlayPending();
    if (memcmp(&last, MUSIC_GetTune(), sizeof last) != 0) {
        fprintf(stderr, "a tune number outside the table changed the tune\n");
        abort();
    }
    HEADLESS_TakeOutput();
    fuzz::leave_scratch();
    return 0;
}
