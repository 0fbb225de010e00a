/* The NRF24L01 (and BK2421) operations the protocols call, and the table
   of chip operations behind them (the desktop chip unless a test swaps it). */
#ifndef VELMORA_PROTOCOL_NRF24L01_H
#define VELMORA_PROTOCOL_NRF24L01_H

#include "common.h"
#include "protocol/nrf24l01_regs.h"

/* The status byte's bit: a payload was sent. */
constexpr u8 NRF24L01_STATUS_TX_DS = 1 << NRF24L01_07_TX_DS;

/* Each returns the chip's status byte, but for ReadReg, which returns the
   register. */
u8 NRF24L01_Initialize(void);
u8 NRF24L01_WriteReg(u8 reg, u8 data);
/* Writes an address register of length bytes. */
u8 NRF24L01_WriteRegisterMulti(u8 reg, u8 *data, u8 length);
/* Loads a payload to send. */
u8 NRF24L01_WritePayload(u8 *data, u8 length);
u8 NRF24L01_ReadReg(u8 reg);
u8 NRF24L01_ReadRegisterMulti(u8 reg, u8 *data, u8 length);
u8 NRF24L01_ReadPayload(u8 *data, u8 length);
u8 NRF24L01_FlushTx(void);
u8 NRF24L01_FlushRx(void);
/* The activate command that unlocks the chip family's extra features */
u8 NRF24L01_Activate(u8 code);
u8 NRF24L01_SetBitrate(u8 bitrate);
u8 NRF24L01_SetPower(u8 power);
/* Pulses the chip-enable line to start a transmission. */
void NRF24L01_PulseCE(void);

struct NRF24L01Chip {
    u8 (*initialize)(void);
    u8 (*write_reg)(u8 reg, u8 data);
    u8 (*write_register_multi)(u8 reg, u8 *data, u8 length);
    u8 (*write_payload)(u8 *data, u8 length);
    u8 (*read_reg)(u8 reg);
    u8 (*read_register_multi)(u8 reg, u8 *data, u8 length);
    u8 (*read_payload)(u8 *data, u8 length);
    u8 (*flush_tx)(void);
    u8 (*flush_rx)(void);
    u8 (*activate)(u8 code);
    u8 (*set_bitrate)(u8 bitrate);
    u8 (*set_power)(u8 power);
    void (*pulse_ce)(void);
};

extern const struct NRF24L01Chip NRF24L01_DesktopChip;
/* Routes the operations to chip; nullptr brings back the desktop chip. */
void NRF24L01_SetChip(const struct NRF24L01Chip *chip);

#endif
