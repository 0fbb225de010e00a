/* Small helpers used across the firmware: CRC-32 (IEEE 802.3), one-character
   UTF-8 decoding and strict decimal conversion. */
#include "misc.h"

#include <array>
#include <cstdlib>

namespace {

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

int exact_atoi(const char *str)
{
    char *end;
    long value = strtol(str, &end, 10);
    if (*end != '\0')
        return 0;
    return static_cast<int>(value);
}
