/* The fixture the A7105 protocol tests share: a model on one protocol with
   the module present, a recording chip, and the packets it was handed. */
#ifndef VELMORA_TEST_A7105_FIXTURE_H
#define VELMORA_TEST_A7105_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"

class A7105Test : public GlobalsTest {
protected:
    using Bytes = std::vector<u8>;

    void use(enum Protocols protocol, u8 num_channels)
    {
        PROTOCOL_DeInit();
        memset(&Model, 0, sizeof Model);
        Model.protocol = protocol;
        Model.num_channels = num_channels;
        Model.tx_power = TXPOWER_150mW;
        Transmitter.module_enable[A7105].port = 1;
        for (volatile s16 &c : Channels)
            c = 0;
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        PROTOCOL_DeInit();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        memset(&Model, 0, sizeof Model);
        MIXER_Init();
        HEADLESS_TakeOutput();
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

    RadioRecorder radio;
};

#endif
