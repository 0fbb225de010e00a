/* Button scans on the test clock, as the main loop runs them: one scan at
   a given time, and a scan every 5 ms over a stretch of time. */
#ifndef VELMORA_BUTTON_SCAN_H
#define VELMORA_BUTTON_SCAN_H

#include "buttons.h"
#include "headless.h"

/* One scan of the buttons at clock time now. */
inline void HEADLESS_ScanAt(u32 now)
{
    HEADLESS_SetClock(now);
    BUTTON_Handler();
}

/* Scans every 5 ms for ms milliseconds, advancing now. */
inline void HEADLESS_ScanFor(u32 &now, u32 ms)
{
    for (u32 end = now + ms; now != end;) {
        now += 5;
        HEADLESS_ScanAt(now);
    }
}

#endif
