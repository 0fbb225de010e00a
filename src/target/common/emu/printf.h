/* The diagnostic print family: a small formatter (%d %u %x %X %c %s %%, zero
   flag, width, ignored l) writing to standard output, a stream or a buffer. */
#ifndef VELMORA_PRINTF_H
#define VELMORA_PRINTF_H

#include <cstdarg>
#include <cstdio>

#include "common.h"

/* Each returns the number of characters produced; the stream forms return
   -1 when the text could not be written whole. */
int tfp_printf(const char *fmt, ...) TFP_FORMAT(1, 2);
int tfp_fprintf(FILE *fh, const char *fmt, ...) TFP_FORMAT(2, 3);
int tfp_sprintf(char *s, const char *fmt, ...) TFP_FORMAT(2, 3);
int tfp_snprintf(char *s, int len, const char *fmt, ...) TFP_FORMAT(3, 4);
int tfp_vsnprintf(char *s, int len, const char *fmt, va_list va);

/* Standard output of the platform: the whole text of one print call. */
void CONSOLE_Write(const char *text, u32 len);

#endif
