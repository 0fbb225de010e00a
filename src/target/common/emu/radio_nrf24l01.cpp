/* The NRF24L01 of the desktop: silent, every operation reports a status
   of 0; and the routing to the current chip. */
#include "protocol/interface.h"

namespace {

// The table in use, shared by all the calls at the end. It starts at the desktop table, so they
// work before any NRF24L01_SetChip.
const struct NRF24L01Chip *chip = &NRF24L01_DesktopChip;

u8 status(void) { return 0; }
u8 with_byte(u8) { return 0; }
u8 with_reg_byte(u8, u8) { return 0; }
// The buffer is neither read nor written: after a read the caller still finds its old bytes there,
// not zeros.
u8 with_buffer(u8 *, u8) { return 0; }
u8 with_reg_buffer(u8, u8 *, u8) { return 0; }
void pulse_ce(void) {}

} // namespace

// The calls below don't test these pointers for null, so a table put in its place must fill each
// operation that gets called.
const struct NRF24L01Chip NRF24L01_DesktopChip = {
    .initialize = status,
    .write_reg = with_reg_byte,
    .write_register_multi = with_reg_buffer,
    .write_payload = with_buffer,
    .read_reg = with_byte,
    .read_register_multi = with_reg_buffer,
    .read_payload = with_buffer,
    .flush_tx = status,
    .flush_rx = status,
    .activate = with_byte,
    .set_bitrate = with_byte,
    .set_power = with_byte,
    .pulse_ce = pulse_ce,
};

// Keeps the pointer and copies nothing, so the table must outlive its use here. Null brings back
// the desktop table.
void NRF24L01_SetChip(const struct NRF24L01Chip *to)
{
    chip = to ? to : &NRF24L01_DesktopChip;
}

// Each call looks up the table anew, so a switch counts from the next call on.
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
