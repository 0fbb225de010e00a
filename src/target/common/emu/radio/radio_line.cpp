/* Console lines of the simulated radio: one print per line, and the
   power names the chips report. */
#include "target/common/emu/radio/radio_line.h"

#include "protocol/interface.h"

namespace {

/* The widest piece appended at once ("65535 " or "xx:") and the terminator */
constexpr int PIECE_SIZE = 16;

void flush(struct RadioLine *line)
{
    tfp_printf("%s", line->text);
    line->len = 0;
}

} // namespace

void RADIO_LineAdd(struct RadioLine *line, const char *fmt, unsigned value)
{
    if (line->len > RADIO_LINE_SIZE - PIECE_SIZE)
        flush(line);
    line->len += tfp_snprintf(line->text + line->len, RADIO_LINE_SIZE - line->len, fmt, value);
}

void RADIO_LineAddBytes(struct RadioLine *line, const char *fmt, const u8 *data, u8 len, bool reversed)
{
    for (int i = 0; i < len; i++)
        RADIO_LineAdd(line, fmt, data[reversed ? len - 1 - i : i]);
}

void RADIO_LineEnd(struct RadioLine *line)
{
    RADIO_LineAdd(line, "\n", 0);
    flush(line);
}

const char *RADIO_PowerName(int power)
{
    if (power < 0)
        power = TXPOWER_100uW;
    if (power >= TXPOWER_LAST)
        power = TXPOWER_LAST - 1;
    return RADIO_TX_POWER_VAL[power];
}
