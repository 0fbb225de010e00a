/* What the mixer and the timers ask of the protocol in use: a protocol's
   channel order and whether it waits for the inputs to be safe, answered
   by the functions the protocol manager registers. */
#ifndef VELMORA_PROTOCOL_QUERIES_H
#define VELMORA_PROTOCOL_QUERIES_H

#include "common.h"
#include "config/protocol_types.h"

struct ProtocolQueries {
    const ChannelOrder *(*channel_order)(int protocol);
    u8 (*waiting_for_safe)(void);
};

/* The protocol manager registers its answers when the program starts;
   nullptr takes them away. */
void PROTOQUERY_SetAnswers(const ProtocolQueries *answers);
/* The channel order of protocol number protocol; none without one, for a
   bad number or with no answers registered. */
const ChannelOrder *PROTOQUERY_ChannelOrder(int protocol);
/* Whether the protocol waits for safe inputs; 0 with no answers registered. */
u8 PROTOQUERY_WaitingForSafe(void);

#endif
