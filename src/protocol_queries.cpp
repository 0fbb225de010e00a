/* What the mixer and the timers ask of the protocol in use, passed on to
   the answers the protocol manager registered. */
#include "protocol_queries.h"

namespace {

const ProtocolQueries *answers;

} // namespace

void PROTOQUERY_SetAnswers(const ProtocolQueries *registered)
{
    answers = registered;
}

const ChannelOrder *PROTOQUERY_ChannelOrder(int protocol)
{
    return answers ? answers->channel_order(protocol) : nullptr;
}

u8 PROTOQUERY_WaitingForSafe(void)
{
    return answers ? answers->waiting_for_safe() : 0;
}
