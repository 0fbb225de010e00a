/* The simulated radio layer: module enable pins and the operations of the
   four radio chips, printing what would go over the air. */
#include "config/tx.h"
#include "protocol/interface.h"

void MCU_InitModules(void)
{
    Transmitter.module_enable[CYRF6936] = {0xBBBBBBBBu, 1u << 12};
    Transmitter.module_poweramp = 1;
}

void SPI_ProtoInit(void) {}
