/* Transmit power levels of the radio modules: a setting of each model,
   put by the protocols into their chips' power fields. */
#ifndef VELMORA_PROTOCOL_TX_POWER_H
#define VELMORA_PROTOCOL_TX_POWER_H

enum TxPower {
    TXPOWER_100uW = 0,
    TXPOWER_300uW,
    TXPOWER_1mW,
    TXPOWER_3mW,
    TXPOWER_10mW,
    TXPOWER_30mW,
    TXPOWER_100mW,
    TXPOWER_150mW,
    TXPOWER_LAST,
};
static_assert(TXPOWER_150mW == 7 && TXPOWER_LAST == 8, "power numbering");

#endif
