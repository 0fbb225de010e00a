/* The mixer's and the timers' questions to the protocol in use: answered
   by the protocol manager in every program, and safe without answers. */
#include <gtest/gtest.h>

#include "config/model.h"
#include "mixer_standard.h"
#include "protocol/protocol.h"
#include "protocol_queries.h"

namespace {

TEST(ProtocolQueries, TheManagersAnswersAreRegisteredAtStart)
{
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        EXPECT_EQ(PROTOQUERY_ChannelOrder(p), PROTOCOL_ChannelOrder(p)) << "protocol " << p;
    EXPECT_EQ(PROTOQUERY_ChannelOrder(PROTOCOL_DSM2), &TAERG);
    EXPECT_EQ(PROTOQUERY_ChannelOrder(PROTOCOL_COUNT), nullptr);
    EXPECT_EQ(PROTOQUERY_WaitingForSafe(), PROTOCOL_WaitingForSafe());
}

TEST(ProtocolQueries, WithoutAnswersNoProtocolHasAnOrderOrWaits)
{
    const enum Protocols saved = Model.protocol;
    Model.protocol = PROTOCOL_DSM2;
    PROTOQUERY_SetAnswers(nullptr);
    const ChannelOrder *order = PROTOQUERY_ChannelOrder(PROTOCOL_DSM2);
    const u8 waiting = PROTOQUERY_WaitingForSafe();
    const ChannelOrder *standard = &STDMIXER_ChannelOrder();
    PROTOCOL_RegisterQueries();
    Model.protocol = saved;
    EXPECT_EQ(order, nullptr);
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(standard, &EATRG);
    EXPECT_EQ(PROTOQUERY_ChannelOrder(PROTOCOL_DSM2), &TAERG);
}

} // namespace
