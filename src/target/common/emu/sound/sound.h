/* The emulated buzzer's driver seen from the platform: the note timer of
   the tick, the output the tones go to (a sound card or a file) and the
   vibration motor's state. */
#ifndef VELMORA_EMU_SOUND_H
#define VELMORA_EMU_SOUND_H

#include "common.h"

/* Where the tones go. tone is told every change of what sounds, in the
   order of the handset clock (ms), from the tick or the main loop but
   never two at once: freq 0 or volume 0 is silence. service runs in the
   main loop's power-switch checks; close ends the output at time now. */
struct SoundOutput {
    void (*tone)(u32 ms, u16 freq, u8 volume);
    void (*service)(u32 now);
    void (*close)(u32 now);
};

/* The output from now on (null: none, the tones are only timed); the one
   before is closed. What sounds now goes to the new one at once. */
void SOUND_SetOutput(const SoundOutput *output);
/* Closes the output (at the end of a run or of the program). */
void SOUND_CloseOutput(void);
/* The output's main-loop work (a file written, a sound card woken). */
void SOUND_Service(void);
/* From the 1 ms tick: a note whose time is up asks the firmware for the
   next one, or the sound ends. */
void SOUND_Tick(u32 now);
/* 1 while a sound started with vibration plays. */
int SOUND_Vibrating(void);

/* The --sound option of the programs: "auto" (the desktop's sound), "none"
   or a path ending in ".wav". */
enum SoundChoice {
    SOUND_CHOICE_AUTO,
    SOUND_CHOICE_NONE,
    SOUND_CHOICE_FILE,
};
/* 1 with the choice, or 0 for anything else. */
int SOUND_ParseChoice(const char *value, SoundChoice *choice);

#endif
