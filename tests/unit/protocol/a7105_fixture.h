/* The fixture the A7105 protocol tests share: a model on one protocol with
   the module present, a recording chip, and the packets it was handed. */
#ifndef VELMORA_TEST_A7105_FIXTURE_H
#define VELMORA_TEST_A7105_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiet_channels_fixture.h"

class A7105Test : public QuietChannelsTest {
protected:
    /* The common set-up, then the model on this protocol at 150 mW */
    void use(enum Protocols protocol, u8 num_channels)
    {
        QuietChannelsTest::SetUp();
        QuietChannelsTest::use(protocol, num_channels, A7105);
        Model.tx_power = TXPOWER_150mW;
    }

    /* The packets handed to the chip since the record was last cleared,
       and the radio channel of each */
    std::vector<Bytes> sent_packets(std::vector<u8> *channels = nullptr)
    {
        std::vector<Bytes> packets;
        for (const RadioCall &c : radio->calls)
            if (c.text.compare(0, 16, "A7105_WriteData ") == 0) {
                packets.push_back(c.data);
                if (channels)
                    channels->push_back(static_cast<u8>(std::stoul(c.text.substr(16, 2), nullptr, 16)));
            }
        return packets;
    }
};

#endif
