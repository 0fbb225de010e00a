/* The headless handset for tests: an in-memory LCD, captured standard
   output and a clock that the test advances one tick at a time. */
#ifndef VELMORA_HEADLESS_H
#define VELMORA_HEADLESS_H

#include <cstddef>
#include <string>

#include "common.h"

/* Clears the captured output and the window counters; the clock keeps its time. */
void HEADLESS_Reset(void);
void HEADLESS_SetClock(u32 ms);
/* Advances the clock by one millisecond n times, running the tick each time.
   Code that spins reading the clock also advances it, a tick per 1000 reads. */
void HEADLESS_Tick(unsigned n = 1);
/* Called after every tick of HEADLESS_Tick, outside the tick (null: none). */
void HEADLESS_SetTickObserver(void (*observer)(void));
/* Returns what was printed since the last call (or reset) and forgets it. */
std::string HEADLESS_TakeOutput(void);
/* Queues a key event; an event pass of the window (WINDOW_Check) takes in
   the next one, through the same key translation as the real window, as
   soon as the program has printed `after` (at once when it is null), like
   a user answering what the handset shows. */
void HEADLESS_QueueKey(const char *text, int key, int shift, bool down, const char *after = nullptr);
size_t HEADLESS_QueuedKeys(void);
int HEADLESS_WindowChecks(void);
int HEADLESS_WindowFlushes(void);
int HEADLESS_LcdRedraws(void);
bool HEADLESS_TickRunning(void);
/* The battery reading PWR_ReadVoltage gives from now on (millivolts). */
void HEADLESS_SetVoltage(u16 mv);
/* The LCD picture as 64 rows of 128 characters: '#' lit, '.' unlit, '?' other. */
std::string HEADLESS_LcdPicture(void);
/* The same for a picture laid out as Gui.image (IMAGE_WIDTH x IMAGE_HEIGHT RGB). */
std::string HEADLESS_PictureOf(const u8 *rgb);

#endif
