/* The A7105 of the desktop: prints the packets it would send and the
   power it is set to; and the routing to the current chip. */
#include "protocol/interface.h"
#include "target/common/emu/radio/radio_line.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

// The table of functions that the A7105_ calls at the end go through. It starts at the desktop
// chip and never becomes null, because A7105_SetChip turns null into that chip, so the calls need
// no check.
const struct A7105Chip *chip = &A7105_DesktopChip;

constexpr RadioChip A7105 = RADIO_A7105;

// The log's answer is dropped here and in write_reg, write_id and strobe, so with the log closed
// these operations leave no trace on the console.
void reset(void) { RADIOLOG_Op(A7105, RADIO_OP_RESET, nullptr, 0); }
void write_reg(u8 addr, u8 value) { RADIOLOG_Op2(A7105, RADIO_OP_REGISTER, addr, value); }
u8 read_reg(u8) { return 0; }

void write_id(u32 id)
{
    // High byte first: 0x12345678 is logged as 12 34 56 78.
    const u8 bytes[4] = {static_cast<u8>(id >> 24), static_cast<u8>(id >> 16), static_cast<u8>(id >> 8),
                         static_cast<u8>(id)};
    RADIOLOG_Op(A7105, RADIO_OP_ID, bytes, 4);
}

void strobe(enum A7105_State state) { RADIOLOG_Op1(A7105, RADIO_OP_STROBE, static_cast<u8>(state)); }
void read_data(u8 *, u8) {}

/* The log's line holds the channel, then the bytes */
void log_packet(const u8 *data, u8 len, u8 channel)
{
    u8 bytes[1 + 255];
    bytes[0] = channel;
    for (int i = 0; i < len; i++)
        bytes[1 + i] = data[i];
    RADIOLOG_Op(A7105, RADIO_OP_PACKET, bytes, 1 + len);
}

// The open log is tested first because its line carries the channel as an extra leading byte.
// Bytes aa 01 on channel 5 give the values "05 aa 01" in the log and "05: aa 01" on the console.
void write_data(u8 *data, u8 len, u8 channel)
{
    if (RADIOLOG_IsOpen()) {
        log_packet(data, len, channel);
        return;
    }
    RadioLine line = {};
    RADIO_LineAdd(&line, "%02x:", channel);
    RADIO_LineAddBytes(&line, " %02x", data, len, false);
    RADIO_LineEnd(&line);
}

void set_power(int power)
{
    // The log gets the raw value cut to a byte, while the console name is clamped to the known
    // levels: -1 is logged as ff but printed as the lowest level.
    if (RADIOLOG_Op1(A7105, RADIO_OP_POWER, static_cast<u8>(power)))
        return;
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
