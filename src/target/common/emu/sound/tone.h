/* The buzzer's tone: a band-limited square wave per note with short fades
   at its edges, rendered into 16-bit samples for a sound card or a file. */
#ifndef VELMORA_EMU_TONE_H
#define VELMORA_EMU_TONE_H

#include "common.h"

/* Amplitude of a tone at volume 100; the amplitude follows the volume
   (0-100) in proportion, volume 0 is silence. */
constexpr int TONE_PEAK = 16000;
/* A tone rises from silence and falls back to it over this time; a change
   of volume between notes slides over it too. */
constexpr u32 TONE_FADE_US = 2000;

/* One voice: what sounds at the end of the samples rendered so far. */
struct ToneVoice {
    u32 rate;       /* samples per second */
    float phase;    /* of the square wave, 0 to 1 */
    float gain;     /* amplitude now, 0 to 1 of TONE_PEAK */
    float step;     /* largest change of gain from one sample to the next */
    u16 freq;       /* the pitch sounding (kept while it fades out) */
};

void TONE_Init(ToneVoice *voice, u32 rate);
/* Renders frames samples of the tone freq (Hz; 0 is a rest) at volume
   (0-100) after what was rendered before: a new pitch follows the old one
   without a break in the wave, the amplitude slides toward the volume.
   Returns 1 when the voice still sounds at the end, 0 when it is silent
   (silence costs a fill with zeros). */
int TONE_Render(ToneVoice *voice, u16 freq, u8 volume, s16 *out, u32 frames);
/* Samples from silence to full volume (and back): the length of a fade. */
u32 TONE_FadeFrames(const ToneVoice *voice);

#endif
