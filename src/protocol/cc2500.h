/* The CC2500 operations the protocols call, and the table of chip
   operations behind them (the desktop chip unless a test swaps it). */
#ifndef VELMORA_PROTOCOL_CC2500_H
#define VELMORA_PROTOCOL_CC2500_H

#include "common.h"
#include "protocol/cc2500_regs.h"

void CC2500_Reset(void);
void CC2500_WriteReg(u8 address, u8 data);
u8 CC2500_ReadReg(u8 address);
/* The command strobe that sends the chip to idle. */
constexpr u8 CC2500_STROBE_IDLE = 0x36;
void CC2500_Strobe(u8 state);
/* Loads the transmit FIFO with len bytes and sends them. */
void CC2500_WriteData(u8 *dpbuffer, u8 len);
void CC2500_ReadData(u8 *dpbuffer, int len);

struct CC2500Chip {
    void (*reset)(void);
    void (*write_reg)(u8 address, u8 data);
    u8 (*read_reg)(u8 address);
    void (*strobe)(u8 state);
    void (*write_data)(u8 *dpbuffer, u8 len);
    void (*read_data)(u8 *dpbuffer, int len);
};

extern const struct CC2500Chip CC2500_DesktopChip;
/* Routes the operations to chip; nullptr brings back the desktop chip. */
void CC2500_SetChip(const struct CC2500Chip *chip);

#endif
