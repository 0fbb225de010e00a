/* A line of simulated radio traffic: built piece by piece and handed to
   standard output in one print; and the names of the power levels. */
#ifndef VELMORA_EMU_RADIO_LINE_H
#define VELMORA_EMU_RADIO_LINE_H

#include "common.h"

/* Room for the longest packet line (255 bytes as "xx ") and its head */
constexpr int RADIO_LINE_SIZE = 800;

struct RadioLine {
    char text[RADIO_LINE_SIZE];
    int len;
};

/* Appends fmt with one number; a line longer than the room goes out in parts. */
void RADIO_LineAdd(struct RadioLine *line, const char *fmt, unsigned value);
/* Appends each byte with fmt, from the last to the first when reversed. */
void RADIO_LineAddBytes(struct RadioLine *line, const char *fmt, const u8 *data, u8 len, bool reversed);
/* Ends the line with "\n" and prints it. */
void RADIO_LineEnd(struct RadioLine *line);

/* The display name of a TxPower value; levels past the top show as the top. */
const char *RADIO_PowerName(int power);

#endif
