/* Small helpers used across the firmware: CRC-32, UTF-8 decoding and cutting,
   strict decimal conversion and texts made safe to print. */
#ifndef VELMORA_MISC_H
#define VELMORA_MISC_H

#include "common.h"

u32 Crc(const void *buffer, u32 size);
/* The step of the pseudo-random sequence that protocols draw their hop
   channels from: x = x * LCG_MUL + LCG_ADD. */
constexpr u32 LCG_MUL = 1664525;
constexpr u32 LCG_ADD = 1013904223;
const char *utf8_to_u32(const char *str, u32 *ch);
int exact_atoi(const char *str);
/* Cuts text to at most len bytes without splitting a UTF-8 character. */
void MISC_CutUtf8(char *text, int len);
/* 0 when the texts match, ignoring case and taking a blank and an
   underscore as equal; otherwise -1 or 1 by the first difference. */
s8 mapstrcasecmp(const char *s1, const char *s2);

/* Copies text into buf (len bytes, terminator included) so that a message
   can quote it: the bytes below 0x20, 0x7F, the C1 controls U+0080 to
   U+009F and every byte that is not part of a well-formed UTF-8 sequence
   are shown as \xNN with lower-case hex digits; all other text passes
   unchanged. A text that does not fit is cut before the first character
   or escape that does not fit whole. Returns buf ("" when len < 1). */
const char *MISC_EscapeText(char *buf, int len, const char *text);

/* Room for the escaped form of any text of n bytes. */
constexpr int ESCAPED_SIZE(int n)
{
    return 4 * n + 1;
}

/* The escaped form of a text of up to N bytes in a record of its own, so
   that a message can quote it in place, valid to the end of the statement:
   tfp_printf("%s\n", MISC_Escaped<N>(text).text). */
template <int N>
struct EscapedText {
    char text[ESCAPED_SIZE(N)];
};

template <int N>
EscapedText<N> MISC_Escaped(const char *text)
{
    EscapedText<N> escaped;
    MISC_EscapeText(escaped.text, sizeof escaped.text, text);
    return escaped;
}

#endif
