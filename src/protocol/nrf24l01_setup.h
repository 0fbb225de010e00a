/* What the protocols on the NRF24L01 (or BK2421) share: the transmitter id
   generator, the bring-up tail with chip detection and the bounded send wait. */
#ifndef VELMORA_PROTOCOL_NRF24L01_SETUP_H
#define VELMORA_PROTOCOL_NRF24L01_SETUP_H

#include "common.h"

/* Start values of the id generator */
constexpr u32 NRFSETUP_V202_SLT_SEED = 0xB2C54A2F;
constexpr u32 NRFSETUP_HISKY_SEED = 0x7C3A91E5;
/* Status reads a wait for the transmit-done bit makes at most */
constexpr int NRFSETUP_SENT_POLLS = 21;

/* Feeds the 8 bits of b, lowest first, through the generator */
u32 NRFSETUP_UpdateLfsr(u32 lfsr, u8 b);
/* From start: the four bytes of Model.fixed_id (lowest first) when it is
   set, then zeros zero bytes. */
u32 NRFSETUP_TxId(u32 start, int zeros);
/* After a protocol's own register writes: unlocks the extra features,
   prints which chip answers and sets up the BK2421's bank 1 when it does. */
void NRFSETUP_BringUpTail(void);
/* Polls the status for the transmit-done bit, at most NRFSETUP_SENT_POLLS
   times: 1 when it was seen, 0 on time-out (the caller carries on). */
int NRFSETUP_WaitSent(void);
/* The chip's part of the start of sending: TX emptied, powered up to send */
void NRFSETUP_StartSending(void);
/* Stores and applies Model.tx_power when it differs from *power */
void NRFSETUP_FollowPower(u8 *power);

#endif
