/* Source names and switch positions: the text of every source number on
   screen and in files, the positions of switches, and the button names. */
#include "inputs.h"

#include <array>
#include <cstring>

#include "config/language.h"
#include "config/model.h"
#include "config/sources.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

struct SourceAlias {
    const char *name;
    u8 src;
};

/* A bare switch name stands for its position 1. */
constexpr std::array<SourceAlias, 7> source_aliases = {{
    {"DR", 12},
    {"AIL DR", 12},
    {"RUD DR", 8},
    {"ELE DR", 10},
    {"GEAR", 14},
    {"DR0", 11},
    {"DR1", 12},
}};

/* A name being built into the caller's buffer; once a character does not
   fit, nothing more is added. */
struct NameBuf {
    char *str;
    int len;
    int pos;
    bool full;
};

int utf8_length(u8 lead)
{
    if (lead >= 0xC0 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xF8 && lead <= 0xFB)
        return 5;
    if (lead == 0xFC || lead == 0xFD)
        return 6;
    return 1;
}

/* Appends whole characters of text, reading at most max bytes of it. */
void append(NameBuf &buf, const char *text, int max = 0x7FFF)
{
    int i = 0;
    while (!buf.full && i < max && text[i]) {
        const int n = utf8_length(static_cast<u8>(text[i]));
        bool whole = i + n <= max;
        for (int k = 1; whole && k < n; k++)
            whole = text[i + k] != '\0';
        if (!whole)
            return;
        if (buf.pos + n > buf.len - 1) {
            buf.full = true;
            return;
        }
        memcpy(buf.str + buf.pos, text + i, n);
        buf.pos += n;
        buf.str[buf.pos] = '\0';
        i += n;
    }
}

/* A number goes in whole or not at all: "Ch12" never shows as "Ch1". */
void append_number(NameBuf &buf, int number)
{
    char digits[12];
    const int n = tfp_snprintf(digits, sizeof digits, "%d", number);
    if (buf.pos + n > buf.len - 1)
        buf.full = true;
    else
        append(buf, digits);
}

/* switchname: show a switch position's digit; ignore_rename: show
   virtual channels as "Virt" even when the user named them. */
const char *source_name(char *str, int len, u8 src, bool switchname, bool ignore_rename)
{
    if (len < 1)
        return "";
    NameBuf buf = {str, len, 0, false};
    str[0] = '\0';
    const u8 n = src & SOURCE_MASK;
    if (n == 0) {
        append(buf, _tr("None"));
        return str;
    }
    if (src & SOURCE_INVERTED)
        append(buf, "!");
    if (n < FIRST_CHANNEL_SOURCE) {
        append(buf, _tr(tx_inputs[n].name));
        if (switchname && tx_inputs[n].position >= 0)
            append_number(buf, tx_inputs[n].position);
    } else if (n < FIRST_VIRTUAL_SOURCE) {
        append(buf, _tr("Ch"));
        append_number(buf, n - NUM_INPUTS);
    } else if (n < FIRST_PPM_SOURCE) {
        const char *name = Model.virtname[n - FIRST_VIRTUAL_SOURCE];
        if (!ignore_rename && name[0]) {
            append(buf, name, VIRT_NAME_LEN);
        } else {
            append(buf, _tr("Virt"));
            append_number(buf, n - (FIRST_VIRTUAL_SOURCE - 1));
        }
    } else {
        append(buf, _tr("PPM"));
        append_number(buf, n - (FIRST_PPM_SOURCE - 1));
    }
    return str;
}

} // namespace

const char *INPUT_SourceName(char *str, int len, u8 src)
{
    return source_name(str, len, src, true, false);
}

const char *INPUT_SourceNameReal(char *str, int len, u8 src)
{
    return source_name(str, len, src, true, true);
}

const char *INPUT_SourceNameAbbrevSwitch(char *str, int len, u8 src)
{
    return source_name(str, len, src, false, false);
}

const char *INPUT_SourceNameAbbrevSwitchReal(char *str, int len, u8 src)
{
    return source_name(str, len, src, false, true);
}

int INPUT_SwitchPos(u8 src)
{
    if (src == 0 || src > NUM_INPUTS)
        return -1;
    return tx_inputs[src].position;
}

int INPUT_NumSwitchPos(u8 src)
{
    int pos = INPUT_SwitchPos(src);
    if (pos < 0)
        return 0;
    for (int i = src + 1; i <= NUM_INPUTS && strcmp(tx_inputs[i].name, tx_inputs[src].name) == 0; i++)
        pos = tx_inputs[i].position;
    return pos + 1;
}

int INPUT_GetFirstSwitch(int src)
{
    return src - INPUT_SwitchPos(static_cast<u8>(src));
}

int INPUT_GetAbbrevSource(int origval, int newval, int dir)
{
    if (newval == origval || newval <= 0 || newval > NUM_INPUTS)
        return newval;
    const int pos = INPUT_SwitchPos(static_cast<u8>(newval));
    if (pos <= 0)
        return newval;
    if (dir > 0)
        return newval + (INPUT_NumSwitchPos(static_cast<u8>(newval)) - pos);
    return newval - pos;
}

const char *INPUT_MapSourceName(u8 idx, u8 *val)
{
    if (idx >= source_aliases.size())
        return nullptr;
    *val = source_aliases[idx].src;
    return source_aliases[idx].name;
}

const char *INPUT_ButtonName(u8 button)
{
    if (button >= BUT_LAST)
        return "";
    return _tr(tx_button_names[button]);
}
