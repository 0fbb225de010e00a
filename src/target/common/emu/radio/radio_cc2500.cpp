/* The CC2500 of the desktop: prints the packets it would send, receives
   zeros; and the routing to the current chip. */
#include <cstring>

#include "protocol/interface.h"
#include "target/common/emu/radio/radio_line.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

// Set to the desktop chip at the start and by CC2500_SetChip(nullptr), so the CC2500_ calls can
// use it unchecked.
const struct CC2500Chip *chip = &CC2500_DesktopChip;

constexpr RadioChip CC2500 = RADIO_CC2500;

void reset(void) { RADIOLOG_Op(CC2500, RADIO_OP_RESET, nullptr, 0); }
void write_reg(u8 address, u8 data) { RADIOLOG_Op2(CC2500, RADIO_OP_REGISTER, address, data); }
u8 read_reg(u8) { return 0; }
void strobe(u8 state) { RADIOLOG_Op1(CC2500, RADIO_OP_STROBE, state); }

void write_data(u8 *dpbuffer, u8 len)
{
    // RADIOLOG_Op also returns 1 for a line that the filter drops, so a filtered packet does not
    // turn up on the console instead.
    if (RADIOLOG_Op(CC2500, RADIO_OP_PACKET, dpbuffer, len))
        return;
    RadioLine line = {};
    RADIO_LineAddBytes(&line, " %02x", dpbuffer, len, false);
    RADIO_LineEnd(&line);
}

void read_data(u8 *dpbuffer, int len)
{
    // len is signed here. Without the test a negative length would become a huge size_t and memset
    // would run far past the buffer; now zero and negative lengths leave it untouched.
    if (len > 0)
        memset(dpbuffer, 0, static_cast<size_t>(len));
}

} // namespace

const struct CC2500Chip CC2500_DesktopChip = {
    .reset = reset,
    .write_reg = write_reg,
    .read_reg = read_reg,
    .strobe = strobe,
    .write_data = write_data,
    .read_data = read_data,
};

void CC2500_SetChip(const struct CC2500Chip *to)
{
    // Only the pointer is kept, so the table passed in must live as long as it is in use.
    chip = to ? to : &CC2500_DesktopChip;
}

void CC2500_Reset(void) { chip->reset(); }
void CC2500_WriteReg(u8 address, u8 data) { chip->write_reg(address, data); }
u8 CC2500_ReadReg(u8 address) { return chip->read_reg(address); }
void CC2500_Strobe(u8 state) { chip->strobe(state); }
void CC2500_WriteData(u8 *dpbuffer, u8 len) { chip->write_data(dpbuffer, len); }
void CC2500_ReadData(u8 *dpbuffer, int len) { chip->read_data(dpbuffer, len); }
