/* The sound output into a WAV file: the tones rendered on the handset
   clock, so that a run faster than real time renders as fast. */
#ifndef VELMORA_EMU_SOUND_WAV_H
#define VELMORA_EMU_SOUND_WAV_H

#include "common.h"

/* Samples per second of the file. */
constexpr u32 SOUNDWAV_RATE = 44100;
constexpr int SOUNDWAV_MESSAGE_LEN = 200;

/* Creates the file at path and makes it the sound output: the file starts
   at this moment of the handset clock and ends with the last sound (or
   with the output's close while one plays). 1, or 0 with one line of
   message (the output is then left as it was). The file is finished when
   the output is closed or the program ends. */
int SOUNDWAV_Open(const char *path, char *message, int len);

#endif
