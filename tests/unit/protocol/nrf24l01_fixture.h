/* The fixture the NRF24L01 protocol tests share: a model on one protocol with
   the module present, a recording chip, and the payloads it was handed. */
#ifndef VELMORA_TEST_NRF24L01_FIXTURE_H
#define VELMORA_TEST_NRF24L01_FIXTURE_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/nrf24l01_setup.h"
#include "quiet_channels_fixture.h"

class Nrf24l01Test : public QuietChannelsTest {
protected:
    /* The common set-up, then the model on this protocol at 150 mW */
    void use(enum Protocols protocol, u8 num_channels, u32 fixed_id)
    {
        QuietChannelsTest::SetUp();
        QuietChannelsTest::use(protocol, num_channels, NRF24L01);
        Model.fixed_id = fixed_id;
        Model.tx_power = TXPOWER_150mW;
    }

    /* Ticks until count more payloads were written (at most limit ticks) */
    void until_payloads(size_t count, unsigned limit = 2000000)
    {
        size_t seen = radio->calls.size();
        size_t got = 0;
        for (unsigned i = 0; i < limit && got < count; i++) {
            HEADLESS_Tick(1);
            for (; seen < radio->calls.size(); seen++)
                got += radio->calls[seen].text.compare(0, 21, "NRF24L01_WritePayload") == 0;
        }
    }

    /* The payloads since the record was last cleared, and the radio channel
       last written before each */
    std::vector<Bytes> payloads(std::vector<u8> *channels = nullptr)
    {
        std::vector<Bytes> out;
        u8 channel = 0;
        for (const RadioCall &c : radio->calls) {
            if (c.text.compare(0, 20, "NRF24L01_WriteReg 05") == 0)
                channel = static_cast<u8>(std::stoul(c.text.substr(21, 2), nullptr, 16));
            if (c.text.compare(0, 21, "NRF24L01_WritePayload") == 0) {
                out.push_back(c.data);
                if (channels)
                    channels->push_back(channel);
            }
        }
        return out;
    }

    /* The calls between the nth and the next payload (n from 0) */
    std::vector<std::string> calls_before_payload(size_t n)
    {
        std::vector<std::string> out;
        size_t seen = 0;
        for (const RadioCall &c : radio->calls) {
            if (c.text.compare(0, 21, "NRF24L01_WritePayload") == 0) {
                if (seen++ == n)
                    return out;
                out.clear();
                continue;
            }
            out.push_back(c.text);
        }
        return out;
    }
};

/* The calls of the bring-up tail: the chip answers its status read with status */
inline std::vector<std::string> nrf_tail(u8 status)
{
    std::vector<std::string> want = {"NRF24L01_Activate 53", "NRF24L01_ReadReg 07"};
    if (status & 0x80) {
        const char *bank1[] = {
            "00 40 4b 01 e2", "01 c0 4b 00 00", "02 d0 fc 8c 02", "03 f9 00 39 21", "04 c1 96 9a 1b",
            "05 24 06 7f a6", "06 00 00 00 00", "07 00 00 00 00", "08 00 00 00 00", "09 00 00 00 00",
            "0a 00 00 00 00", "0b 00 00 00 00", "0c 00 12 73 00", "0d 46 b4 80 00",
            "0e 41 10 04 82 20 08 08 f2 7d ef ff", "04 c7 96 9a 1b", "04 c1 96 9a 1b",
        };
        for (const char *w : bank1)
            want.push_back(std::string("NRF24L01_WriteRegisterMulti ") + w);
    }
    want.push_back("NRF24L01_Activate 53");
    return want;
}

#endif
