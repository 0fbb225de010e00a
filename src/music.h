/* Tunes: the notes of each sound of the handset, read from "media/sound.ini"
   when the tune is played and handed note by note to the sound driver. */
#ifndef VELMORA_MUSIC_H
#define VELMORA_MUSIC_H

#include <array>

#include "common.h"

enum Music {
    MUSIC_STARTUP = 0,
    MUSIC_SHUTDOWN,
    MUSIC_VOLUME,
    MUSIC_ALARM1,
    MUSIC_ALARM2,
    MUSIC_BATT_ALARM,
    MUSIC_DONE_BINDING,
    MUSIC_TIMER_WARNING,
    MUSIC_KEY_PRESSING,
    MUSIC_SAVING,
    MUSIC_MAXLEN,
    MUSIC_TELEMALARM1,
    MUSIC_TELEMALARM2,
    MUSIC_TELEMALARM3,
    MUSIC_TELEMALARM4,
    MUSIC_TELEMALARM5,
    MUSIC_TELEMALARM6,
    MUSIC_TOTAL,
};
static_assert(MUSIC_MAXLEN == 10 && MUSIC_TELEMALARM1 == 11 && MUSIC_TELEMALARM6 == 16, "tune numbering");

constexpr int MAX_NOTES = 100;

/* A pitch: its key name in the tune file and its frequency in Hz (0: rest). */
struct NoteDesc {
    char name[4];
    u16 freq;
};
extern const std::array<NoteDesc, 64> note_map;

/* Section of the tune file holding each tune. */
extern const std::array<const char *, MUSIC_TOTAL> sections;

/* The tune being played. */
struct MusicNote {
    u8 note;       /* entry of note_map */
    u8 duration;   /* tens of milliseconds */
};
struct Tune {
    MusicNote notes[MAX_NOTES];
    u8 num_notes;
    u8 next_note;
    u8 volume;     /* 0-100 */
};

/* From the tick only posts the tune; the main loop plays it (MUSIC_PlayPending). */
void MUSIC_Play(enum Music music);
/* The sound driver asks for the next note: sets its pitch and returns its
   length in milliseconds, 0 at the end of the tune. */
u16 next_note_cb(void);
/* Main loop: plays the tune posted from the tick, if any. */
void MUSIC_PlayPending(void);
/* Forgets a tune posted from the tick and not played yet: a handset
   switched on has none. */
void MUSIC_DropPending(void);
const struct Tune *MUSIC_GetTune(void);

#endif
