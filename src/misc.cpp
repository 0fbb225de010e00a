/* Small helpers used across the firmware: CRC-32 (IEEE 802.3), one-character
   UTF-8 decoding, strict decimal conversion and texts made safe to print. */
#include "misc.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

int fold(char c)
{
    const int lower = tolower(static_cast<unsigned char>(c));
    return lower == '_' ? ' ' : lower;
}

constexpr u32 CRC_POLY = 0xEDB88320u;

constexpr std::array<u32, 256> make_crc_table()
{
    std::array<u32, 256> table{};
    for (u32 i = 0; i < 256; i++) {
        u32 c = i;
        for (int k = 0; k < 8; k++)
            c = (c & 1) ? (c >> 1) ^ CRC_POLY : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<u32, 256> crc_table = make_crc_table();
static_assert(crc_table[1] == 0x77073096u, "CRC-32 table");

/* "\xNN": the form of a byte that is not printed as it is. */
constexpr int ESCAPE_LEN = 4;
static_assert(ESCAPED_SIZE(1) == ESCAPE_LEN + 1, "room for one escaped byte");

/* Lead bytes of the well-formed UTF-8 sequences of printable characters:
   the sequence length and the range its second byte must lie in. */
struct Utf8Lead {
    u8 first, last;
    int len;
    u8 low, high;
};

constexpr std::array<Utf8Lead, 9> utf8_leads = {{
    {0xC2, 0xC2, 2, 0xA0, 0xBF}, /* C2 80 to C2 9F are the C1 controls */
    {0xC3, 0xDF, 2, 0x80, 0xBF},
    {0xE0, 0xE0, 3, 0xA0, 0xBF}, /* no overlong forms */
    {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, /* no surrogates */
    {0xEE, 0xEF, 3, 0x80, 0xBF},
    {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF},
    {0xF4, 0xF4, 4, 0x80, 0x8F}, /* nothing above U+10FFFF */
}};

/* The length (2 to 4) of the well-formed UTF-8 sequence of a printable
   character at p, or 0 (also for a sequence cut by the terminator). */
int printable_sequence(const u8 *p)
{
    for (const Utf8Lead &lead : utf8_leads) {
        if (p[0] < lead.first || p[0] > lead.last)
            continue;
        if (p[1] < lead.low || p[1] > lead.high)
            return 0;
        for (int k = 2; k < lead.len; k++)
            if ((p[k] & 0xC0) != 0x80)
                return 0;
        return lead.len;
    }
    return 0;
}

} // namespace

u32 Crc(const void *buffer, u32 size)
{
    const u8 *p = static_cast<const u8 *>(buffer);
    u32 crc = 0xFFFFFFFFu;
    for (u32 i = 0; i < size; i++)
        crc = crc_table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

/* Decodes one UTF-8 sequence; continuation bytes are taken as they come,
   but a sequence cut short by the terminating zero stops at that zero
   and yields character 0. */
const char *utf8_to_u32(const char *str, u32 *ch)
{
    const u8 lead = static_cast<u8>(*str);
    int len;
    u32 value;
    if (lead < 0x80) {
        *ch = lead;
        return str + 1;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
        len = 2; value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3; value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF7) {
        len = 4; value = lead & 0x07;
    } else if (lead >= 0xF8 && lead <= 0xFB) {
        len = 5; value = lead & 0x03;
    } else if (lead == 0xFC || lead == 0xFD) {
        len = 6; value = lead & 0x01;
    } else {
        return nullptr;
    }
    for (int k = 1; k < len; k++) {
        if (str[k] == '\0') {
            *ch = 0;
            return str + k;
        }
        value = (value << 6) | (static_cast<u8>(str[k]) & 0x3F);
    }
    *ch = value;
    return str + len;
}

void MISC_CutUtf8(char *text, int len)
{
    if (static_cast<int>(strlen(text)) <= len)
        return;
    int end = len;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end--;
    text[end] = '\0';
}

int exact_atoi(const char *str)
{
    char *end;
    long value = strtol(str, &end, 10);
    if (*end != '\0')
        return 0;
    return static_cast<int>(value);
}

const char *MISC_EscapeText(char *buf, int len, const char *text)
{
    if (!buf || len < 1)
        return "";
    constexpr char hex[] = "0123456789abcdef";
    const u8 *p = reinterpret_cast<const u8 *>(text ? text : "");
    int n = 0;
    while (*p) {
        const int seq = *p >= 0x80 ? printable_sequence(p) : *p >= 0x20 && *p != 0x7F ? 1 : 0;
        if (n + (seq ? seq : ESCAPE_LEN) >= len)
            break;
        if (seq) {
            memcpy(buf + n, p, seq);
            n += seq;
            p += seq;
        } else {
            buf[n++] = '\\';
            buf[n++] = 'x';
            buf[n++] = hex[*p >> 4];
            buf[n++] = hex[*p & 0xF];
            p++;
        }
    }
    buf[n] = '\0';
    return buf;
}

s8 mapstrcasecmp(const char *s1, const char *s2)
{
    for (;; s1++, s2++) {
        const int c1 = fold(*s1);
        const int c2 = fold(*s2);
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
        if (c1 == 0)
            return 0;
    }
}
