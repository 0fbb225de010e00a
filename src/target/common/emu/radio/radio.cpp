/* The simulated radio layer: start-up of the chip interface and the switch
   back to the desktop chips. */
#include "protocol/interface.h"

void SPI_ProtoInit(void) {}

void RADIO_UseDesktopChips(void)
{
    CYRF_SetChip(nullptr);
    A7105_SetChip(nullptr);
    CC2500_SetChip(nullptr);
    NRF24L01_SetChip(nullptr);
    PWM_SetOutput(nullptr);
    HID_SetDevice(nullptr);
}
