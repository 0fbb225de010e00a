/* The radio layer the protocols drive: module enable pins, the simulated
   chips' operations and the pulse output. */
#ifndef VELMORA_PROTOCOL_INTERFACE_H
#define VELMORA_PROTOCOL_INTERFACE_H

#include "common.h"
#include "target.h"

/* Room MCU_GetPinName needs: "None" or a port letter and a pin number. */
constexpr int PIN_NAME_SIZE = 5;

void MCU_InitModules(void);
int MCU_SetPin(struct mcu_pin *port, const char *name);
const char *MCU_GetPinName(char *str, struct mcu_pin *port);
void SPI_ProtoInit(void);

#endif
