/* The set-up list writer and the bounded send wait of the CYRF6936
   protocols. */
#include "protocol/cyrf6936_setup.h"

void CYRFSETUP_WriteRegs(const RegValue *regs, size_t n, u8 power)
{
    for (size_t i = 0; i < n; i++) {
        const u8 value = regs[i].reg == CYRF_03_TX_CFG ? static_cast<u8>(regs[i].value | power) : regs[i].value;
        CYRF_WriteRegister(regs[i].reg, value);
    }
}

int CYRFSETUP_WaitSent(u8 bits)
{
    for (int i = 0; i < CYRFSETUP_SENT_POLLS; i++)
        if (CYRF_ReadRegister(CYRF_04_TX_IRQ_STATUS) & bits)
            return 1;
    return 0;
}
