/* What the protocols on the CYRF6936 share: writing a set-up list with the
   model's power in the transmit configuration, and the bounded send wait. */
#ifndef VELMORA_PROTOCOL_CYRF6936_SETUP_H
#define VELMORA_PROTOCOL_CYRF6936_SETUP_H

#include <array>
#include <cstddef>

#include "common.h"
#include "protocol/interface.h"

/* Reads of CYRF_04_TX_IRQ_STATUS a wait for a sent packet makes at most */
constexpr int CYRFSETUP_SENT_POLLS = 21;
/* The transmission-complete bit of CYRF_04_TX_IRQ_STATUS */
constexpr u8 CYRFSETUP_TX_DONE = 0x02;

/* Writes n registers in order, power or-ed into each CYRF_03_TX_CFG value */
void CYRFSETUP_WriteRegs(const RegValue *regs, size_t n, u8 power);
template <size_t N>
void CYRFSETUP_WriteRegs(const std::array<RegValue, N> &regs, u8 power)
{
    CYRFSETUP_WriteRegs(regs.data(), N, power);
}
/* Polls the transmit status for any of bits, at most CYRFSETUP_SENT_POLLS
   times: 1 when seen, 0 on time-out (the caller carries on). */
int CYRFSETUP_WaitSent(u8 bits);

#endif
