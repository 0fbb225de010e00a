/* The radio layer the protocols drive: module enable pins, the transmit
   power names, and (through the chip headers) the chips and pulse output. */
#ifndef VELMORA_PROTOCOL_INTERFACE_H
#define VELMORA_PROTOCOL_INTERFACE_H

#include <array>

#include "common.h"
#include "protocol/a7105.h"
#include "protocol/cc2500.h"
#include "protocol/cyrf6936.h"
#include "protocol/hid.h"
#include "protocol/nrf24l01.h"
#include "protocol/pwm.h"
#include "protocol/tx_power.h"
#include "target.h"

/* Display names of the transmit power levels, indexed by TxPower */
inline constexpr std::array<const char *, TXPOWER_LAST> RADIO_TX_POWER_VAL = {
    "100uW", "300uW", "1mW", "3mW", "10mW", "30mW", "100mW", "150mW",
};

/* One register write of a chip's set-up list. */
struct RegValue {
    u8 reg;
    u8 value;
};

/* Room MCU_GetPinName needs: "None" or a port letter and a pin number. */
constexpr int PIN_NAME_SIZE = 5;

void MCU_InitModules(void);
int MCU_SetPin(struct mcu_pin *port, const char *name);
const char *MCU_GetPinName(char *str, struct mcu_pin *port);
void SPI_ProtoInit(void);

/* Routes every chip, the pulse output and the USB device back to this platform's own. */
void RADIO_UseDesktopChips(void);

#endif
