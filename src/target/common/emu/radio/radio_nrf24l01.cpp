/* The NRF24L01 of the desktop: silent on the console (the radio log shows
   its operations), every one reports a status of 0; and the routing. */
#include "protocol/interface.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

// Target of all the NRF24L01_ calls below; NRF24L01_SetChip(nullptr) sets it back to the desktop
// chip, so it is never null.
const struct NRF24L01Chip *chip = &NRF24L01_DesktopChip;

constexpr RadioChip NRF = RADIO_NRF24L01;

// The common end of the logged operations. The log's own result is dropped, so the status is 0
// whether the log is open, closed or filtering, and nothing is printed in its place.
u8 logged(RadioOp op, const u8 *values, int count)
{
    RADIOLOG_Op(NRF, op, values, count);
    return 0;
}

u8 initialize(void) { return logged(RADIO_OP_INIT, nullptr, 0); }
u8 write_reg(u8 reg, u8 data)
{
    const u8 values[2] = {reg, data};
    return logged(RADIO_OP_REGISTER, values, 2);
}

u8 write_register_multi(u8 reg, u8 *data, u8 length)
{
    // The log takes one run of values, so the register is put in front of a copy of the data:
    // register 10 with bytes c3 c3 is logged as "10 c3 c3". The array has room for the largest
    // length a u8 can hold.
    u8 bytes[1 + 255];
    bytes[0] = reg;
    for (int i = 0; i < length; i++)
        bytes[1 + i] = data[i];
    return logged(RADIO_OP_REGISTERS, bytes, 1 + length);
}

u8 write_payload(u8 *data, u8 length) { return logged(RADIO_OP_PAYLOAD, data, length); }
u8 flush_tx(void) { return logged(RADIO_OP_FLUSHTX, nullptr, 0); }
u8 flush_rx(void) { return logged(RADIO_OP_FLUSHRX, nullptr, 0); }
// The address of the parameter is good enough here, because the log turns the values into text
// before it returns.
u8 activate(u8 code) { return logged(RADIO_OP_ACTIVATE, &code, 1); }
u8 set_bitrate(u8 bitrate) { return logged(RADIO_OP_BITRATE, &bitrate, 1); }
u8 set_power(u8 power) { return logged(RADIO_OP_POWER, &power, 1); }
u8 with_byte(u8) { return 0; }
u8 with_reg_buffer(u8, u8 *, u8) { return 0; }
u8 with_buffer(u8 *, u8) { return 0; }
void pulse_ce(void) { logged(RADIO_OP_PULSE, nullptr, 0); }

} // namespace

// C++ wants these entries in the order in which the struct declares them, and one left out would
// be a null pointer that the matching call below would jump to.
const struct NRF24L01Chip NRF24L01_DesktopChip = {
    .initialize = initialize,
    .write_reg = write_reg,
    .write_register_multi = write_register_multi,
    .write_payload = write_payload,
    .read_reg = with_byte,
    .read_register_multi = with_reg_buffer,
    .read_payload = with_buffer,
    .flush_tx = flush_tx,
    .flush_rx = flush_rx,
    .activate = activate,
    .set_bitrate = set_bitrate,
    .set_power = set_power,
    .pulse_ce = pulse_ce,
};

void NRF24L01_SetChip(const struct NRF24L01Chip *to)
{
    // The pointer is stored, not a copy of the table, so the table must outlive its use.
    chip = to ? to : &NRF24L01_DesktopChip;
}

u8 NRF24L01_Initialize(void) { return chip->initialize(); }
u8 NRF24L01_WriteReg(u8 reg, u8 data) { return chip->write_reg(reg, data); }
u8 NRF24L01_WriteRegisterMulti(u8 reg, u8 *data, u8 length) { return chip->write_register_multi(reg, data, length); }
u8 NRF24L01_WritePayload(u8 *data, u8 length) { return chip->write_payload(data, length); }
u8 NRF24L01_ReadReg(u8 reg) { return chip->read_reg(reg); }
u8 NRF24L01_ReadRegisterMulti(u8 reg, u8 *data, u8 length) { return chip->read_register_multi(reg, data, length); }
u8 NRF24L01_ReadPayload(u8 *data, u8 length) { return chip->read_payload(data, length); }
u8 NRF24L01_FlushTx(void) { return chip->flush_tx(); }
u8 NRF24L01_FlushRx(void) { return chip->flush_rx(); }
u8 NRF24L01_Activate(u8 code) { return chip->activate(code); }
u8 NRF24L01_SetBitrate(u8 bitrate) { return chip->set_bitrate(bitrate); }
u8 NRF24L01_SetPower(u8 power) { return chip->set_power(power); }
void NRF24L01_PulseCE(void) { chip->pulse_ce(); }
