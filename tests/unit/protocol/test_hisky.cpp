/* The HiSky protocol on the test clock with a recording chip: the address,
   the hop list and their lines, the bind packets, the nine-step cycle, the data. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "nrf24l01_fixture.h"

namespace {

constexpr u32 FIXED_ID = 0x00031337;

// What the protocol derives from the model's id: the address in sending order, the 20 hop
// channels, and the shift register state left after the address, whose lowest bit decides the
// parity of the hops.
struct Ids {
    std::array<u8, 5> addr;
    std::vector<u8> hops;
    u32 seed;
};

// Works out the same values as the protocol on its own, so the tests have something to compare
// with. It reads the current model, so the id has to be set before the call.
Ids ids_of_model(void)
{
    Ids out{};
    u32 lfsr = NRFSETUP_TxId(NRFSETUP_HISKY_SEED, 5);
    for (u8 i = 0; i < 5; i++) {
        // Each byte is taken before the register moves on, so the first one is the low byte of the
        // untouched id.
        out.addr[i] = static_cast<u8>(lfsr & 0xFF);
        lfsr = NRFSETUP_UpdateLfsr(lfsr, i);
    }
    for (int i = 0; i < 4; i++)
        lfsr = NRFSETUP_UpdateLfsr(lfsr, 0);
    out.seed = lfsr;
    u32 r = lfsr;
    int band[3] = {};
    // Draws until 20 channels pass. The limit of 8 per band leaves room for 24, and each band has
    // at least 12 channels of either parity, so the limits alone cannot block the list.
    while (out.hops.size() < 20) {
        r = r * 1664525u + 1013904223u;
        // The unsigned product wraps at 32 bits, which is part of the sequence. The result lies in
        // 2 to 74, split into bands 2-26, 27-50 and 51-74.
        const int c = static_cast<int>((r >> 8) % 73) + 2;
        const int b = c <= 26 ? 0 : c <= 50 ? 1 : 2;
        // A channel must differ in parity from the seed, be new and find its band not yet full.
        // With an even seed 26 is refused and 27 can pass. A refused draw still advances r.
        if ((c & 1) != static_cast<int>(lfsr & 1) &&
            std::find(out.hops.begin(), out.hops.end(), c) == out.hops.end() && band[b] < 8) {
            band[b]++;
            out.hops.push_back(static_cast<u8>(c));
        }
    }
    return out;
}

class HiSky : public Nrf24l01Test {
protected:
    void SetUp() override
    {
        use(PROTOCOL_HiSky, 6, FIXED_ID);
        // This has to follow use(), which puts the fixed id in place.
        want = ids_of_model();
    }

    std::string addr_text(void)
    {
        char t[20];
        snprintf(t, sizeof t, "%02x %02x %02x %02x %02x", want.addr[0], want.addr[1], want.addr[2], want.addr[3],
                 want.addr[4]);
        return t;
    }

    Ids want;
};

TEST_F(HiSky, TheIdAndHopLinesWithCrLfThenTheSetUp)
{
    PROTOCOL_Init(1);
    char id[64];
    snprintf(id, sizeof id, "Effective id: %02X%02X%02X%02X%02X\r\n", want.addr[0], want.addr[1], want.addr[2],
             want.addr[3], want.addr[4]);
    std::string fh = "FH Seq: ";
    // Every channel is followed by a comma and a space, the last one too, before the line ends.
    for (u8 c : want.hops)
        fh += std::to_string(c) + ", ";
    EXPECT_EQ(HEADLESS_TakeOutput(), std::string(id) + fh + "\r\nTrying to switch banks\nnRF24L01 detected\n");
    // Registers 10 and 0a both get the address, and the calls must match in number and order.
    std::vector<std::string> calls = {
        "NRF24L01_WriteReg 02 01", "NRF24L01_WriteReg 01 00",
        "NRF24L01_WriteRegisterMulti 10 " + addr_text(), "NRF24L01_WriteRegisterMulti 0a " + addr_text(),
        "NRF24L01_WriteReg 11 0a", "NRF24L01_WriteReg 05 51", "NRF24L01_WriteReg 00 0e",
        "NRF24L01_WriteReg 03 03", "NRF24L01_SetBitrate 00", "NRF24L01_SetPower 07", "NRF24L01_WriteReg 07 70",
    };
    for (const std::string &t : nrf_tail(0))
        calls.push_back(t);
    EXPECT_EQ(radio->Texts(), calls);
    EXPECT_EQ(PROTOCOL_Binding(), 0u) << "a fixed id starts without binding";
}

TEST_F(HiSky, HopListsAreDistinctOfTheOtherParityAndAtMostEightPerBand)
{
    // The step of 7 tries 429 ids, 0 to 2996, against the rules stated on their own rather than
    // through the drawing loop.
    for (u32 fixed = 0; fixed < 3000; fixed += 7) {
        Model.fixed_id = fixed;
        const Ids ids = ids_of_model();
        int band[3] = {};
        for (size_t i = 0; i < ids.hops.size(); i++) {
            const u8 c = ids.hops[i];
            ASSERT_TRUE(c >= 2 && c <= 74);
            ASSERT_NE(c & 1, static_cast<int>(ids.seed & 1));
            ASSERT_EQ(std::count(ids.hops.begin(), ids.hops.end(), c), 1);
            band[c <= 26 ? 0 : c <= 50 ? 1 : 2]++;
        }
        for (int b : band)
            ASSERT_LE(b, 8) << fixed;
    }
}

TEST_F(HiSky, BindingSendsTheFourBindPacketsInTurnBeforeEachDataPacket)
{
    PROTOCOL_Init(1);
    PROTOCOL_Bind();
    EXPECT_EQ(PROTOCOL_Binding(), 8000u);
    radio->calls.clear();
    // The first step runs at 1000 and the others follow every 100, so the sixth data packet goes
    // out at 1000 + 53 * 100 = 6300, just inside this span. Five cycles give two packets each and
    // the sixth one.
    HEADLESS_Tick(1000 + 100 * 9 * 6);
    std::vector<u8> channels;
    const std::vector<Bytes> sent = payloads(&channels);
    ASSERT_EQ(sent.size(), 5u * 2 + 1);
    u16 sum = 0;
    for (u8 b : want.addr)
        sum = static_cast<u16>(sum + b);
    std::array<Bytes, 4> bind{};
    bind[0] = {0xFF, 0xAA, 0x55, want.addr[0], want.addr[1], want.addr[2], want.addr[3], want.addr[4], 0, 0};
    for (int n = 1; n < 4; n++) {
        // Five address bytes add up to 1275 at most, so the sum needs two bytes and goes low byte
        // first.
        bind[n] = {static_cast<u8>(sum), static_cast<u8>(sum >> 8), static_cast<u8>(n - 1)};
        for (int i = 0; i < 7; i++) {
            const size_t hop = static_cast<size_t>((n - 1) * 7 + i);
            // Three packets of seven places hold 21 entries for 20 channels, so the last place of
            // the last packet is 0.
            bind[n].push_back(hop < 20 ? want.hops[hop] : 0);
        }
    }
    for (int k = 0; k < 5; k++) {
        // The fifth bind packet is the first one again, as 4 % 4 = 0. Bind packets use channel 81,
        // above the whole hop range.
        EXPECT_EQ(sent[2 * k], bind[k % 4]) << k;
        EXPECT_EQ(channels[2 * k], 81);
        EXPECT_EQ(channels[2 * k + 1], want.hops[k]);
    }
    EXPECT_EQ(channels[10], want.hops[5]) << "after the fifth, data only";
    EXPECT_EQ(PROTOCOL_Binding(), 0u);
}

TEST_F(HiSky, OneCallPerStepTheFirstRunsStepOneAndTheNinthSends)
{
    PROTOCOL_Init(1);
    radio->calls.clear();
    HEADLESS_TakeOutput();
    std::vector<size_t> per_call;
    for (int step = 1; step <= 18; step++) {
        const size_t before = radio->calls.size();
        HEADLESS_Tick(step == 1 ? 1000 : 100);
        per_call.push_back(radio->calls.size() - before);
    }
    const std::vector<std::string> texts = radio->Texts();
    const std::vector<std::string> cycle = {
        "NRF24L01_FlushTx", "NRF24L01_SetPower 07", "NRF24L01_WriteRegisterMulti 10 " + addr_text(),
    };
    // Guards the fixed indexes below. The fourth text, the second call of step 6, is counted in
    // per_call but not compared.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3), cycle);
    EXPECT_EQ(texts[4].substr(0, 21), "NRF24L01_WritePayload");
    EXPECT_EQ(texts[5], "NRF24L01_FlushTx") << "the next cycle starts again at step 1";
    /* without binding steps 2 to 4 and 8 do nothing */
    EXPECT_EQ(per_call, (std::vector<size_t>{1, 0, 0, 0, 1, 2, 0, 0, 1, 1, 0, 0, 0, 1, 2, 0, 0, 1}));
}

TEST_F(HiSky, DataPacketAndItsLines)
{
    // A value becomes 500 + ch * 450 / 10000, cut toward zero and held within 0 to 1000: 300 gives
    // 513, -300 gives 487 and 12000 stops at 1000. The third channel is reversed, so 10000 gives
    // 50. Channels beyond num_channels are sent as 500.
    struct Case {
        u8 num_channels;
        s16 ch[8];
        u16 d[8];
    } cases[] = {
        {6, {0, 0, 10000, 0, 0, 0, 10000, 10000}, {500, 500, 50, 500, 500, 500, 500, 500}},
        {6, {0, 0, -10000, 0, 0, 0}, {500, 500, 950, 500, 500, 500, 500, 500}},
        {8, {-12000, 12000, 15000, -15000, 10000, -10000, 1, -1}, {0, 1000, 0, 0, 950, 50, 500, 500}},
        {8, {-11112, 11112, -12000, 5000, 300, -300, 9999, 0}, {0, 1000, 1000, 725, 513, 487, 949, 500}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ch[0]);
        PROTOCOL_DeInit();
        Model.num_channels = c.num_channels;
        for (int i = 0; i < 8; i++)
            Channels[i] = c.ch[i];
        PROTOCOL_Init(1);
        radio->calls.clear();
        HEADLESS_TakeOutput();
        // Ends exactly on the ninth step, so one packet has been sent and its lines are the only
        // output.
        HEADLESS_Tick(1000 + 8 * 100);
        const std::vector<Bytes> sent = payloads();
        ASSERT_EQ(sent.size(), 1u);
        Bytes p(10, 0);
        std::string lines;
        char line[64];
        for (int i = 0; i < 8; i++) {
            p[i] = static_cast<u8>(c.d[i]);
            // Bytes 8 and 9 collect the top two bits of four channels each, the first channel
            // lowest. In the second case 950 is 0x3B6: 0xB6 goes to byte 2 and 3 << 4 to byte 8,
            // which becomes 0x75 with the 500s around it.
            p[8 + i / 4] = static_cast<u8>(p[8 + i / 4] | (c.d[i] >> 8) << (2 * (i % 4)));
            snprintf(line, sizeof line, "ch[%d]=%d,  payload[%d]=%d\n", i, c.d[i], i, p[i]);
            lines += line;
        }
        snprintf(line, sizeof line, "payload[8]=%d\npayload[9]=%d\n", p[8], p[9]);
        EXPECT_EQ(sent[0], p);
        EXPECT_EQ(HEADLESS_TakeOutput(), lines + line);
    }
}

} // namespace
