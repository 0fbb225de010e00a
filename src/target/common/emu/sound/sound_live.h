/* The sound output to the desktop's sound system (PulseAudio, PipeWire or
   ALSA, through SDL's audio): the buzzer heard as it sounds. */
#ifndef VELMORA_EMU_SOUND_LIVE_H
#define VELMORA_EMU_SOUND_LIVE_H

#include "common.h"

constexpr int SOUNDLIVE_MESSAGE_LEN = 200;
/* A device silent for so long is closed (no wake-ups at all while the
   handset is quiet) and opened again for the next sound. */
constexpr u32 SOUNDLIVE_IDLE_CLOSE_MS = 3000;

/* Opens the desktop's sound output and makes it the sound output: 1, or 0
   with one line of message (no sound system, no device); the program then
   goes on silent. */
int SOUNDLIVE_Open(char *message, int len);
/* 1 while the device is open (the tests look). */
int SOUNDLIVE_DeviceOpen(void);
/* 1 while the device runs its callback (not paused). */
int SOUNDLIVE_Running(void);

#endif
