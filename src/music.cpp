/* Tunes: the note and section tables, the reader of "media/sound.ini" and
   the note-by-note feed of the sound driver. */
#include "music.h"

#include <atomic>
#include <cstdlib>
#include <strings.h>

#include "config/ini.h"
#include "config/language.h"
#include "config/tx.h"
#include "target.h"

// Turns a named section of a sound file into a list of notes and plays it one note at a time.
// MUSIC_Play refills the single shared current_tune through tune_handler and starts the first note
// itself; the sound driver then pulls the others through next_note_cb. A call made in the tick
// only posts the tune number, which MUSIC_PlayPending takes later from the main loop. Two atomics,
// pending_music and rebuilding, carry the state between the two contexts.
constexpr std::array<NoteDesc, 64> note_map = {{
    {"xx", 0}, {"a", 220}, {"ax", 233}, {"b", 247},
    {"c0", 262}, {"cx0", 277}, {"d0", 294}, {"dx0", 311},
    {"e0", 330}, {"f0", 349}, {"fx0", 370}, {"g0", 392},
    {"gx0", 415}, {"a0", 440}, {"ax0", 466}, {"b0", 494},
    {"c1", 523}, {"cx1", 554}, {"d1", 587}, {"dx1", 622},
    {"e1", 659}, {"f1", 698}, {"fx1", 740}, {"g1", 784},
    {"gx1", 831}, {"a1", 880}, {"ax1", 932}, {"b1", 988},
    {"c2", 1047}, {"cx2", 1109}, {"d2", 1175}, {"dx2", 1245},
    {"e2", 1319}, {"f2", 1397}, {"fx2", 1480}, {"g2", 1568},
    {"gx2", 1661}, {"a2", 1760}, {"ax2", 1865}, {"b2", 1976},
    {"c3", 2093}, {"cx3", 2217}, {"d3", 2349}, {"dx3", 2489},
    {"e3", 2637}, {"f3", 2794}, {"fx3", 2960}, {"g3", 3136},
    {"gx3", 3322}, {"a3", 3520}, {"ax3", 3729}, {"b3", 3951},
    {"c4", 4186}, {"cx4", 4435}, {"d4", 4699}, {"dx4", 4978},
    {"e4", 5274}, {"f4", 5588}, {"fx4", 5920}, {"g4", 6272},
    {"gx4", 6645}, {"a4", 7040}, {"ax4", 7459}, {"b4", 7902},
}};
static_assert(note_map[13].freq == 440 && note_map[16].freq == 523 && note_map[63].freq == 7902,
              "a0, c1 and b4");

// Indexed by enum Music, so the order here must follow the enum; an entry out of place plays
// another tune's section.
const std::array<const char *, MUSIC_TOTAL> sections = {
    "startup", "shutdown", "volume", "alarm1", "alarm2", "batt_alarm",
    "done_binding", "timer_warning", "key_pressing", "saving", "max_len",
    "telem_alarm1", "telem_alarm2", "telem_alarm3", "telem_alarm4", "telem_alarm5", "telem_alarm6",
};

namespace {

constexpr const char *SOUND_FILE = "media/sound.ini";
// The longest length that still fits a byte in tens of milliseconds: 2550 / 10 = 255.
constexpr long MAX_DURATION_MS = 2550;
constexpr long MAX_VOLUME = 100;
constexpr u8 NO_MUSIC = 0xFF;
static_assert(MUSIC_TOTAL < NO_MUSIC, "a tune number fits the posting byte");

struct Tune current_tune;

/* The tune posted from the tick; written there, taken by the main loop. */
std::atomic<u8> pending_music{NO_MUSIC};
static_assert(std::atomic<u8>::is_always_lock_free, "the posting byte must be lock-free");

/* Set while MUSIC_Play rebuilds the note list: the sound driver, asking
   from the tick, then hears that the old tune is over. */
std::atomic<bool> rebuilding{false};

// Text without a leading number gives 0, as strtol does, and negative numbers are raised to 0, so
// results stay within 0 to max.
long clamped_number(const char *value, long max)
{
    const long n = strtol(value, nullptr, 10);
    return n < 0 ? 0 : n > max ? max : n;
}

/* The file's volume is a share of the handset volume (0-10). */
u8 scaled_volume(long percent)
{
    // Multiplies before dividing to keep small shares: 50 percent at handset volume 5 gives 50 * 5
    // / 10 = 25.
    const long volume = percent * Transmitter.volume / 10;
    return static_cast<u8>(volume > MAX_VOLUME ? MAX_VOLUME : volume);
}

int find_note(const char *name)
{
    for (unsigned i = 0; i < note_map.size(); i++)
        if (strcasecmp(note_map[i].name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

int tune_handler(void *user, const char *section, const char *name, const char *value)
{
    const enum Music music = *static_cast<const enum Music *>(user);
    // The parser hands over entries of other sections too; they are passed over with the same
    // return value as accepted ones.
    if (strcasecmp(section, sections[music]) != 0)
        return 1;
    if (strcasecmp(name, "volume") == 0) {
        current_tune.volume = scaled_volume(clamped_number(value, MAX_VOLUME));
        return 1;
    }
    const int note = find_note(name);
    // Unknown names and notes beyond MAX_NOTES are dropped without stopping the parse, so the rest
    // of the section is still read.
    if (note < 0 || current_tune.num_notes >= MAX_NOTES)
        return 1;
    current_tune.notes[current_tune.num_notes].note = static_cast<u8>(note);
    // Lengths lose their last digit: 125 ms is stored as 12 and played as 120 ms.
    current_tune.notes[current_tune.num_notes].duration = static_cast<u8>(clamped_number(value, MAX_DURATION_MS) / 10);
    current_tune.num_notes++;
    return 1;
}

} // namespace

void MUSIC_Play(enum Music music)
{
    if (music < 0 || music >= MUSIC_TOTAL)
        return;
    /* the tick must not open files: the main loop plays it on its next pass */
    if (CLOCK_InTick()) {
        pending_music = static_cast<u8>(music);
        return;
    }
    // Raised before the first change to current_tune, so next_note_cb cannot read a half-built
    // list.
    rebuilding = true;
    current_tune.num_notes = 0;
    // Note 0 is started below, so the driver's first request must fetch note 1.
    current_tune.next_note = 1;
    current_tune.volume = scaled_volume(MAX_VOLUME);
    const int parsed = CONFIG_IniParse(SOUND_FILE, tune_handler, &music);
    // Notes read before a failure are discarded while the flag is still up, so next_note_cb finds
    // an empty tune afterwards.
    if (parsed != 0)
        current_tune.num_notes = 0;
    rebuilding = false;
    if (parsed != 0) {
        tfp_printf("ERROR: Could not read %s\n", SOUND_FILE);
        return;
    }
    if (!current_tune.num_notes)
        return;
    SOUND_SetFrequency(note_map[current_tune.notes[0].note].freq, current_tune.volume);
    SOUND_Start(static_cast<u16>(current_tune.notes[0].duration * 10), next_note_cb);
}

u16 next_note_cb(void)
{
    if (rebuilding || current_tune.next_note >= current_tune.num_notes)
        return 0;
    const MusicNote &note = current_tune.notes[current_tune.next_note++];
    SOUND_SetFrequency(note_map[note.note].freq, current_tune.volume);
    return static_cast<u16>(note.duration * 10);
}

void MUSIC_PlayPending(void)
{
    // Taking and clearing in one step keeps a tune posted at that moment from being lost; a second
    // post before this pass replaces the first.
    const u8 music = pending_music.exchange(NO_MUSIC);
    if (music != NO_MUSIC)
        MUSIC_Play(static_cast<enum Music>(music));
}

void MUSIC_DropPending(void)
{
    pending_music = NO_MUSIC;
}

// The pointer is to the live tune, whose contents change with the next MUSIC_Play.
const struct Tune *MUSIC_GetTune(void)
{
    return &current_tune;
}
