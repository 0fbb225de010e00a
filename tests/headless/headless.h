/* The headless handset for tests: an in-memory LCD, captured standard
   output and a clock that the test advances one tick at a time. */
#ifndef VELMORA_HEADLESS_H
#define VELMORA_HEADLESS_H

#include <string>

#include "common.h"

/* Clears the captured output and the window counters; the clock keeps its time. */
void HEADLESS_Reset(void);
void HEADLESS_SetClock(u32 ms);
/* Advances the clock by one millisecond n times, running the tick each time.
   Code that spins reading the clock also advances it, a tick per 1000 reads. */
void HEADLESS_Tick(unsigned n = 1);
/* Returns what was printed since the last call (or reset) and forgets it. */
std::string HEADLESS_TakeOutput(void);
int HEADLESS_WindowChecks(void);
int HEADLESS_WindowFlushes(void);
int HEADLESS_LcdRedraws(void);
bool HEADLESS_TickRunning(void);
/* The LCD picture as 64 rows of 128 characters: '#' lit, '.' unlit, '?' other. */
std::string HEADLESS_LcdPicture(void);

#endif
