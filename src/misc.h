/* Small helpers used across the firmware: CRC-32, one-character UTF-8
   decoding and strict decimal conversion. */
#ifndef VELMORA_MISC_H
#define VELMORA_MISC_H

#include "common.h"

u32 Crc(const void *buffer, u32 size);
const char *utf8_to_u32(const char *str, u32 *ch);
int exact_atoi(const char *str);

#endif
