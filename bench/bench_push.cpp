/* The push after each drawing on the headless platform: its LCD is memory
   only, so there is nothing to get to a screen. */
#include "bench_lcd.h"

void bench_push(void) {}
