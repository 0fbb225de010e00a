/* The A7105 of the desktop: prints the packets it would send and the
   power it is set to; and the routing to the current chip. */
#include "protocol/interface.h"
#include "target/common/emu/radio_line.h"

namespace {

// Sends each A7105 call through a table of functions that can be exchanged while the program runs.
// The desktop table is in place from the start, so calls work before A7105_SetChip. It prints
// packets and the power setting, ignores register writes, IDs and strobes, and reads registers as
// 0.
const struct A7105Chip *chip = &A7105_DesktopChip;

void reset(void) {}
void write_reg(u8, u8) {}
u8 read_reg(u8) { return 0; }
void write_id(u32) {}
void strobe(enum A7105_State) {}
// The caller's buffer is left as it was, so it must not count on fresh data.
void read_data(u8 *, u8) {}

void write_data(u8 *data, u8 len, u8 channel)
{
    RadioLine line = {};
    // The channel leads the line in hex, so channel 16 shows as "10:".
    RADIO_LineAdd(&line, "%02x:", channel);
    RADIO_LineAddBytes(&line, " %02x", data, len, false);
    RADIO_LineEnd(&line);
}

void set_power(int power)
{
    tfp_printf("Set Tx Power to %s\n", RADIO_PowerName(power));
}

} // namespace

const struct A7105Chip A7105_DesktopChip = {
    .reset = reset,
    .write_reg = write_reg,
    .read_reg = read_reg,
    .write_id = write_id,
    .strobe = strobe,
    .write_data = write_data,
    .read_data = read_data,
    .set_power = set_power,
};

void A7105_SetChip(const struct A7105Chip *to)
{
    // Null brings back the desktop chip. The table is kept by pointer and must outlive its use.
    chip = to ? to : &A7105_DesktopChip;
}

void A7105_Reset(void) { chip->reset(); }
void A7105_WriteReg(u8 addr, u8 value) { chip->write_reg(addr, value); }
u8 A7105_ReadReg(u8 addr) { return chip->read_reg(addr); }
void A7105_WriteID(u32 id) { chip->write_id(id); }
void A7105_Strobe(enum A7105_State state) { chip->strobe(state); }
void A7105_WriteData(u8 *data, u8 len, u8 channel) { chip->write_data(data, len, channel); }
void A7105_ReadData(u8 *data, u8 len) { chip->read_data(data, len); }
void A7105_SetPower(int power) { chip->set_power(power); }
