/* The V202 protocol on the test clock with a recording chip: set-up, bind
   and data packets, the hop list, the controls, their lines and the LED. */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "nrf24l01_fixture.h"

namespace {

// Checks the protocol by comparing recorded chip calls, packets and console lines with
// expectations built from the transmitter id. The fixture derives the three id bytes and the
// sixteen hop channels, and packet() builds a complete expected packet with its checksum. Tests
// fill Channels and the status register before PROTOCOL_Init, then let the clock run until a
// number of payloads has been written. Console text gathers across calls, so tests that compare it
// empty it at the right moment.
constexpr u32 FIXED_ID = 0x00123456;
constexpr u8 ROWS[4][16] = {
    {39, 27, 57, 40, 36, 34, 46, 54, 25, 33, 41, 20, 30, 18, 45, 24},
    {46, 51, 37, 56, 25, 18, 24, 22, 42, 28, 31, 55, 47, 35, 52, 16},
    {17, 26, 53, 36, 40, 24, 37, 42, 50, 44, 20, 39, 54, 52, 28, 23},
    {34, 39, 23, 57, 52, 40, 43, 29, 24, 42, 33, 56, 16, 38, 32, 31},
};

class V202 : public Nrf24l01Test {
protected:
    void SetUp() override
    {
        use(PROTOCOL_V202, 10, FIXED_ID);
        const u32 id = NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4);
        tx_id = {static_cast<u8>(id >> 16), static_cast<u8>(id >> 8), static_cast<u8>(id)};
        // The sum is kept to eight bits. Its low two bits pick the row and bits 2 to 4 give an
        // offset of 0 to 7, while bit 1 only affects the row.
        const u8 s = static_cast<u8>(tx_id[0] + tx_id[1] + tx_id[2]);
        for (int i = 0; i < 16; i++) {
            const u8 c = static_cast<u8>(ROWS[s % 4][i] + ((s & 0x1E) >> 2));
            // Channels whose low four bits are zero are moved down by 3. With a sum of 0x1C, row 0
            // and offset 7 apply, so the entry 41 becomes 48 (0x30) and is sent on 45.
            hops[i] = (c & 0x0F) ? c : static_cast<u8>(c - 3);
        }
    }

    Bytes packet(std::array<u8, 4> sticks, u8 trim, u8 flags)
    {
        // The flags sit at index 14, which the LED test relies on, and the checksum follows at
        // index 15.
        Bytes p = {sticks[0], sticks[1], sticks[2], sticks[3], trim, trim, trim, tx_id[0], tx_id[1], tx_id[2],
                   0, 0, 0, 0, flags};
        u8 sum = 0;
        // The checksum is the sum of the fifteen bytes before it, modulo 256.
        for (u8 b : p)
            sum = static_cast<u8>(sum + b);
        p.push_back(sum);
        return p;
    }

    std::array<u8, 3> tx_id{};
    std::array<u8, 16> hops{};
};

TEST_F(V202, ChipSetUpAndBothChipsDetected)
{
    // The top status bit alone changes which chip is reported; the set-up writes before the tail
    // are the same for both.
    for (u8 status : {0x00, 0x80}) {
        SCOPED_TRACE(status);
        radio->calls.clear();
        radio->regs[NRF24L01][NRF24L01_07_STATUS] = status;
        PROTOCOL_Init(1);
        std::vector<std::string> want = {
            "NRF24L01_WriteReg 00 0c", "NRF24L01_WriteReg 01 00", "NRF24L01_WriteReg 02 3f",
            "NRF24L01_WriteReg 03 03", "NRF24L01_WriteReg 04 ff", "NRF24L01_WriteReg 05 08",
            "NRF24L01_SetBitrate 00", "NRF24L01_SetPower 07", "NRF24L01_WriteReg 07 70",
            "NRF24L01_WriteReg 0c c3", "NRF24L01_WriteReg 0d c4", "NRF24L01_WriteReg 0e c5",
            "NRF24L01_WriteReg 0f c6", "NRF24L01_WriteReg 11 10", "NRF24L01_WriteReg 12 10",
            "NRF24L01_WriteReg 13 10", "NRF24L01_WriteReg 14 10", "NRF24L01_WriteReg 15 10",
            "NRF24L01_WriteReg 16 10", "NRF24L01_WriteReg 17 00",
            "NRF24L01_WriteRegisterMulti 0a 66 88 68 68 68", "NRF24L01_WriteRegisterMulti 0b 88 66 86 86 86",
            "NRF24L01_WriteRegisterMulti 10 66 88 68 68 68",
        };
        for (const std::string &t : nrf_tail(status))
            want.push_back(t);
        EXPECT_EQ(radio->Texts(), want);
        EXPECT_EQ(HEADLESS_TakeOutput(),
                  status ? "Trying to switch banks\nBK2421 detected\n" : "Trying to switch banks\nnRF24L01 detected\n");
    }
}

TEST_F(V202, FiveBindPacketsThenDataPacketsTwicePerHopChannel)
{
    radio->regs[NRF24L01][NRF24L01_07_STATUS] = 0x20;   /* every packet is reported sent */
    PROTOCOL_Init(1);
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 20u);
    radio->calls.clear();
    until_payloads(5 + 64);
    std::vector<u8> channels;
    const std::vector<Bytes> sent = payloads(&channels);
    ASSERT_EQ(sent.size(), 69u);
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(sent[i], packet({0, 0, 0, 0}, 0, 0xC0)) << i;
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
    /* sticks centred, LED blinking at 288: its flag still off */
    EXPECT_EQ(sent[5], packet({128, 128, 128, 128}, 0x40, 0x00));
    for (size_t i = 0; i < channels.size(); i++) {
        // Bind packets count in the same sequence as data packets: the last bind, number 4, and
        // the first data packet, number 5, share hops[2]. The list starts again after 32 packets.
        EXPECT_EQ(channels[i], hops[(i % 32) / 2]) << i;
        EXPECT_NE(channels[i] & 0x0F, 0);
    }
    /* the first packet goes straight out, each later one after the wait and the clear */
    EXPECT_EQ(calls_before_payload(0).back(), "NRF24L01_FlushTx");
    const std::vector<std::string> between = calls_before_payload(1);
    ASSERT_EQ(between.size(), 4u);
    EXPECT_EQ(between[0], "NRF24L01_ReadReg 07");
    EXPECT_EQ(between[1], "NRF24L01_WriteReg 07 20");
    EXPECT_EQ(between[3], "NRF24L01_FlushTx");
}

TEST_F(V202, WithoutTheSentBitEachWaitEndsAfter21ReadsAndSendingGoesOn)
{
    PROTOCOL_Init(1);
    radio->calls.clear();
    until_payloads(4);
    ASSERT_EQ(payloads().size(), 4u);
    for (size_t n = 1; n < 4; n++) {
        const std::vector<std::string> between = calls_before_payload(n);
        // Each gap holds the wait for the packet before it. The wait gives up after 21 reads and
        // the next packet goes out all the same.
        EXPECT_EQ(std::count(between.begin(), between.end(), "NRF24L01_ReadReg 07"), 21) << n;
    }
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(V202, SticksSwitchesAndTheirLines)
{
    // The channels come in the order aileron, elevator, throttle, rudder, unlike the stick bytes.
    // Throttle runs from 0 to 255 with 128 in the middle. The other three count from 128 up to 255
    // for zero and above, and from 0 up to 127 below zero: 79 gives 129, -79 gives 0 and -10000
    // gives 127. Values beyond 10000 either way give the end values. Channels left out of a row
    // are zero.
    struct Case {
        s16 ch[10];
        std::array<u8, 4> sticks;   /* throttle, rudder, elevator, aileron */
        u8 flags;
        int blink;
    } cases[] = {
        {{0, 0, 0, 0, 0}, {128, 128, 128, 128}, 0x00, 288},
        {{-10000, 10000, -10000, 10000, -10000}, {0, 255, 255, 127}, 0x10, 513},
        {{10000, -10000, 10000, -10000, 10000}, {255, 127, 127, 255}, 0x00, 63},
        {{-20000, 20000, 20000, -20000, -15000}, {255, 127, 255, 127}, 0x10, 513},
        {{79, -79, 0, 0, 15000, 1, 1, 1, 1, 1}, {128, 128, 0, 129}, 0x3F & ~0x10, 63},
        {{0, 0, 0, 0, 5000, 1, -1, 1, -1, 1}, {128, 128, 128, 128}, 0x04 | 0x02 | 0x20, 176},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ch[4]);
        radio->calls.clear();
        for (int i = 0; i < 10; i++)
            Channels[i] = c.ch[i];
        PROTOCOL_Init(1);
        // The set-up text is dropped here, so the comparison below also shows that the two lines
        // are printed just once over two packets.
        HEADLESS_TakeOutput();
        until_payloads(2);
        const std::vector<Bytes> sent = payloads();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1], packet(c.sticks, 0x40, c.flags));
        char want[200];
        snprintf(want, sizeof want,
                 "Raw channels: %d, %d, %d, %d, %d, %d, %d, %d\n"
                 "Aileron %d, elevator %d, throttle %d, rudder %d, led_blink_count %d\n",
                 c.ch[0], c.ch[1], c.ch[2], c.ch[3], c.ch[4], c.ch[5], c.ch[6], c.ch[7], c.sticks[3], c.sticks[2],
                 c.sticks[0], c.sticks[1], c.blink);
        EXPECT_EQ(HEADLESS_TakeOutput(), want);
    }
}

TEST_F(V202, TheLedTogglesEveryBlinkCountPackets)
{
    radio->regs[NRF24L01][NRF24L01_07_STATUS] = 0x20;
    Channels[4] = 9000;   /* 288 - 201 = 87 */
    PROTOCOL_Init(1);
    radio->calls.clear();
    // Three blink counts of packets leave room for two toggles wherever the first one falls.
    until_payloads(87 * 3);
    const std::vector<Bytes> sent = payloads();
    std::vector<size_t> toggles;
    // Comparing neighbouring packets finds a change of the LED flag in either direction. The
    // distance between two toggles is measured, so the count before the first one does not matter.
    for (size_t i = 1; i < sent.size(); i++)
        if ((sent[i][14] ^ sent[i - 1][14]) & 0x10)
            toggles.push_back(i);
    ASSERT_GE(toggles.size(), 2u);
    EXPECT_EQ(toggles[1] - toggles[0], 87u);
}

TEST_F(V202, BindingPostsItsTunesForTheMainLoop)
{
    radio->regs[NRF24L01][NRF24L01_07_STATUS] = 0x20;
    PROTOCOL_Init(1);
    PROTOCOL_Bind();
    HEADLESS_TakeOutput();
    // Six packets run past the five bind packets, so both the start and the end of binding are
    // covered.
    until_payloads(6);
    /* no tune file here: a tune read inside the tick would print its error */
    EXPECT_EQ(HEADLESS_TakeOutput().find("ERROR"), std::string::npos);
}

} // namespace
