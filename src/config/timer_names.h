/* The timers' names: "Timer" and the number from 1, as the screens, the
   layout file and the data logger show and read them. */
#ifndef VELMORA_CONFIG_TIMER_NAMES_H
#define VELMORA_CONFIG_TIMER_NAMES_H

#include "common.h"

/* "Timer" and the number from 1, into str (len bytes, always terminated). */
const char *TIMER_Name(char *str, int len, u8 timer);

#endif
