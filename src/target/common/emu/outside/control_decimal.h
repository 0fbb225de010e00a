/* The decimal numbers of control lines (percent, volts, degrees): read in
   millionths and divided back with rounding. */
#ifndef VELMORA_EMU_CONTROL_DECIMAL_H
#define VELMORA_EMU_CONTROL_DECIMAL_H

#include "common.h"

/* A decimal number ("-7", "7.4", ".5", "+100.25") in millionths: 1, or 0
   for text that is not one or lies beyond +-CONTROL_DECIMAL_LIMIT. Digits
   past the sixth decimal are dropped. */
constexpr s64 CONTROL_DECIMAL_LIMIT = 1000000000;
int CONTROL_ReadDecimal(const char *text, s64 *millionths);
/* a / b rounded to the nearest, halves away from zero (b > 0) */
constexpr s64 CONTROL_RoundDiv(s64 a, s64 b)
{
    return a >= 0 ? (a + b / 2) / b : -((-a + b / 2) / b);
}

#endif
