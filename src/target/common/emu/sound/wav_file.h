/* A WAV file being written: 16-bit mono samples after a RIFF header whose
   lengths are brought up to date as samples are added. */
#ifndef VELMORA_EMU_WAV_FILE_H
#define VELMORA_EMU_WAV_FILE_H

#include <cstdio>

#include "common.h"

struct WavFile {
    FILE *fh;
    u32 rate;
    u32 frames;   /* samples written */
    int failed;   /* a write failed: the file is short */
};

/* Creates (or empties) the file at path for mono samples at rate per
   second: 1, or 0 with errno (the record is then closed). */
int WAV_Create(WavFile *wav, const char *path, u32 rate);
/* Appends n samples: 1, or 0 when the write failed. */
int WAV_Append(WavFile *wav, const s16 *samples, u32 n);
/* Writes the header's lengths for what is there, so that the file can be
   read as it is: 1, or 0 when that failed. */
int WAV_Sync(WavFile *wav);
/* Syncs and closes: 1, or 0 when anything written failed. */
int WAV_Close(WavFile *wav);

#endif
