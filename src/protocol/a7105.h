/* The A7105 operations the protocols call, and the table of chip
   operations behind them (the desktop chip unless a test swaps it). */
#ifndef VELMORA_PROTOCOL_A7105_H
#define VELMORA_PROTOCOL_A7105_H

#include "common.h"
#include "protocol/a7105_regs.h"

void A7105_Reset(void);
void A7105_WriteReg(u8 addr, u8 value);
u8 A7105_ReadReg(u8 addr);
void A7105_WriteID(u32 id);
void A7105_Strobe(enum A7105_State state);
/* Loads len bytes into the FIFO, tunes to channel and transmits. */
void A7105_WriteData(u8 *data, u8 len, u8 channel);
void A7105_ReadData(u8 *data, u8 len);
void A7105_SetPower(int power);

struct A7105Chip {
    void (*reset)(void);
    void (*write_reg)(u8 addr, u8 value);
    u8 (*read_reg)(u8 addr);
    void (*write_id)(u32 id);
    void (*strobe)(enum A7105_State state);
    void (*write_data)(u8 *data, u8 len, u8 channel);
    void (*read_data)(u8 *data, u8 len);
    void (*set_power)(int power);
};

extern const struct A7105Chip A7105_DesktopChip;
/* Routes the operations to chip; nullptr brings back the desktop chip. */
void A7105_SetChip(const struct A7105Chip *chip);

#endif
