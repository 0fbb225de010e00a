/* The radio chip layer: the desktop chips' console lines and answers, the
   channel choice, and swapping in a recording chip. */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "protocol/interface.h"
#include "radio_recorder.h"

namespace {

/* 0x00, 0x11, ... 0xFF */
const u8 ramp[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                     0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// A count of zero or less gives an empty string.
std::string repeat(const std::string &piece, int n)
{
    std::string out;
    for (int i = 0; i < n; i++)
        out += piece;
    return out;
}

// Each table row pairs one call with the exact text it must print, spaces and line ends included.
// The loop at the end runs a row and takes the console output straight after it, so no text is
// credited to the wrong row.
TEST(RadioDesktop, ConsoleLines)
{
    // Static, so that the lambdas without a capture list can use them; sop is an ordinary local
    // and its row captures by reference.
    static u8 packet[16], big[255];
    for (int i = 0; i < 16; i++)
        packet[i] = ramp[i];
    for (u8 &b : big)
        b = 0xA5;
    // A zero ends the train, so pulses + 4 in the table points at an empty one. The values also
    // cover the number format: 900 prints as 0900, padded to four digits, and 12345 prints whole.
    static volatile u16 pulses[] = {1500, 1100, 900, 12345, 0};
    const u8 sop[8] = {0x3C, 0x37, 0xCC, 0x91, 0xE2, 0xF8, 0xCC, 0x91};

    struct Case {
        const char *what;
        std::function<void()> call;
        std::string printed;
    } cases[] = {
        {"read of 0x04", [] { CYRF_ReadRegister(CYRF_04_TX_IRQ_STATUS); }, "Transmit successful\n"},
        {"read of 0x07", [] { CYRF_ReadRegister(CYRF_07_RX_IRG_STATUS); }, ""},
        {"transmit mode", [] { CYRF_ConfigRxTx(1); }, "Switching to transmit mode\n"},
        {"receive mode", [] { CYRF_ConfigRxTx(0); }, "Switching to receive mode\n"},
        {"channel", [] { CYRF_ConfigRFChannel(0x0C); }, "Changed channel to 0c\n"},
        {"crc seed", [] { CYRF_ConfigCRCSeed(0x1234); }, "CRC: LSB=34 MSB=12\n"},
        {"sop code, last byte first", [&] { CYRF_ConfigSOPCode(sop); }, "SOPCode: 91 cc f8 e2 91 cc 37 3c\n"},
        {"data code of 16", [] { CYRF_ConfigDataCode(ramp, 16); },
         "DATACode: ff ee dd cc bb aa 99 88 77 66 55 44 33 22 11 00\n"},
        {"data code of 8", [] { CYRF_ConfigDataCode(ramp, 8); }, "DATACode: 77 66 55 44 33 22 11 00\n"},
        {"preamble, low byte first", [] { CYRF_WritePreamble(0x333304); }, "Preamble: 04 33 33\n"},
        {"packet of 16", [] { CYRF_WriteDataPacket(packet); }, "00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff \n"},
        {"packet of 3", [] { CYRF_WriteDataPacketLen(packet + 1, 3); }, "11 22 33 \n"},
        {"packet of 255", [] { CYRF_WriteDataPacketLen(big, 255); }, repeat("a5 ", 255) + "\n"},
        {"empty packet", [] { CYRF_WriteDataPacketLen(packet, 0); }, "\n"},
        {"cyrf power", [] { CYRF_SetPower(TXPOWER_10mW); }, "Set Tx Power to 10mW\n"},
        {"a7105 packet", [] { A7105_WriteData(packet + 1, 3, 0x2D); }, "2d: 11 22 33\n"},
        {"a7105 power", [] { A7105_SetPower(TXPOWER_1mW); }, "Set Tx Power to 1mW\n"},
        {"cc2500 packet", [] { CC2500_WriteData(packet + 10, 2); }, " aa bb\n"},
        {"pulse train", [] { PPM_Enable(400, pulses); }, "PPM: low=400 1500 1100 0900 12345 \n"},
        {"empty pulse train", [] { PPM_Enable(300, pulses + 4); }, "PPM: low=300 \n"},
        {"silent operations",
         [] {
             // One row covers all these calls with a single empty expectation: a line printed by
             // one of them fails the row, without telling which call it was.
             u8 buf[16] = {};
             CYRF_Reset();
             CYRF_Initialize();
             CYRF_WriteRegister(CYRF_03_TX_CFG, 0x0F);
             CYRF_ReadDataPacket(buf);
             CYRF_ReadRSSI(1);
             CYRF_MaxPower();
             CYRF_StartReceive();
             CYRF_GetMfgData(buf);
             A7105_Reset();
             A7105_WriteReg(A7105_02_CALC, 1);
             A7105_ReadReg(A7105_02_CALC);
             A7105_WriteID(0x55201041);
             A7105_Strobe(A7105_TX);
             A7105_ReadData(buf, 16);
             CC2500_Reset();
             CC2500_WriteReg(CC2500_0A_CHANNR, 3);
             CC2500_ReadReg(CC2500_3B_RXBYTES);
             CC2500_Strobe(0x36);
             CC2500_ReadData(buf, 16);
             NRF24L01_Initialize();
             NRF24L01_WriteReg(NRF24L01_05_RF_CH, 9);
             NRF24L01_WriteRegisterMulti(NRF24L01_10_TX_ADDR, buf, 5);
             NRF24L01_WritePayload(buf, 16);
             NRF24L01_ReadReg(NRF24L01_07_STATUS);
             NRF24L01_ReadRegisterMulti(NRF24L01_0A_RX_ADDR_P0, buf, 5);
             NRF24L01_ReadPayload(buf, 16);
             NRF24L01_FlushTx();
             NRF24L01_FlushRx();
             NRF24L01_Activate(0x53);
             NRF24L01_SetBitrate(NRF24L01_BR_250K);
             NRF24L01_SetPower(TXPOWER_150mW);
             NRF24L01_PulseCE();
             PWM_Initialize();
             PWM_Stop();
         },
         ""},
    };
    // Drops text left by earlier tests, which would otherwise be counted to the first row.
    HEADLESS_TakeOutput();
    for (const Case &c : cases) {
        c.call();
        EXPECT_EQ(HEADLESS_TakeOutput(), c.printed) << c.what;
    }
}

TEST(RadioDesktop, PowerNames)
{
    // Indexed by the power level itself, so the order must follow the enum. A level added before
    // TXPOWER_LAST needs its name here, or the loop reads past the array.
    const char *names[] = {"100uW", "300uW", "1mW", "3mW", "10mW", "30mW", "100mW", "150mW"};
    HEADLESS_TakeOutput();
    for (int p = TXPOWER_100uW; p < TXPOWER_LAST; p++) {
        EXPECT_STREQ(RADIO_TX_POWER_VAL[p], names[p]);
        const std::string line = std::string("Set Tx Power to ") + names[p] + "\n";
        CYRF_SetPower(static_cast<u8>(p));
        A7105_SetPower(p);
        // Both chips print the same wording, hence the line twice.
        EXPECT_EQ(HEADLESS_TakeOutput(), line + line);
    }
    /* No name past either end of the table: the nearest level shows */
    CYRF_SetPower(TXPOWER_LAST);
    CYRF_SetPower(255);
    // The level has to arrive as a signed number: -1 must show the lowest name, 100uW, while the
    // same value cut to a u8 would be 255 and show 150mW.
    A7105_SetPower(-1);
    A7105_SetPower(1000);
    EXPECT_EQ(HEADLESS_TakeOutput(),
              "Set Tx Power to 150mW\nSet Tx Power to 150mW\nSet Tx Power to 100uW\nSet Tx Power to 150mW\n");
}

TEST(RadioDesktop, ReadAnswers)
{
    // The counter is an int because a u8 would wrap from 255 to 0 and the loop would not end.
    // Reading CYRF register 0x04 also prints a line that is not taken here, one reason why tests
    // that compare output empty it first.
    for (int addr = 0; addr < 256; addr++) {
        EXPECT_EQ(CYRF_ReadRegister(static_cast<u8>(addr)), addr == CYRF_04_TX_IRQ_STATUS ? 0x9A : 0) << addr;
        EXPECT_EQ(A7105_ReadReg(static_cast<u8>(addr)), 0);
        EXPECT_EQ(CC2500_ReadReg(static_cast<u8>(addr)), 0);
        EXPECT_EQ(NRF24L01_ReadReg(static_cast<u8>(addr)), 0);
    }
    EXPECT_EQ(CYRF_MaxPower(), CYRF_PWR_100MW);

    u8 buf[8] = {};
    // The operations run in the order written, as a braced list is evaluated from left to right,
    // and each returned status must be 0.
    const u8 status[] = {
        NRF24L01_Initialize(), NRF24L01_WriteReg(0, 1), NRF24L01_WriteRegisterMulti(0x10, buf, 5),
        NRF24L01_WritePayload(buf, 8), NRF24L01_FlushTx(), NRF24L01_FlushRx(), NRF24L01_Activate(0x73),
        NRF24L01_SetBitrate(NRF24L01_BR_2M), NRF24L01_SetPower(TXPOWER_1mW),
    };
    for (u8 s : status)
        EXPECT_EQ(s, 0);

    /* The receive operations: unchanged buffers, but the CC2500's zeros
       (CYRF_ReadDataPacket takes 16 bytes: the buffer has room for them) */
    struct Case {
        const char *what;
        std::function<u8(u8 *)> read;
        // The bytes expected at the front of the buffer; the rest must keep its fill value, so an
        // empty list means nothing was written.
        std::vector<u8> after;
    } reads[] = {
        {"cyrf packet", [](u8 *b) { CYRF_ReadDataPacket(b); return 0; }, {}},
        {"a7105 data", [](u8 *b) { A7105_ReadData(b, 5); return 0; }, {}},
        {"nrf payload", [](u8 *b) { return NRF24L01_ReadPayload(b, 5); }, {}},
        {"nrf register", [](u8 *b) { return NRF24L01_ReadRegisterMulti(0x0A, b, 5); }, {}},
        {"cc2500 data", [](u8 *b) { CC2500_ReadData(b, 5); return 0; }, {0, 0, 0, 0, 0}},
        {"cc2500 of no bytes", [](u8 *b) { CC2500_ReadData(b, 0); return 0; }, {}},
        {"cc2500 of a negative count", [](u8 *b) { CC2500_ReadData(b, -3); return 0; }, {}},
    };
    for (const Case &c : reads) {
        // Both buffers are filled with 9, a value no read is expected to deliver. For "cc2500
        // data" the wanted buffer is five zeros and nineteen nines, so a sixth zero would fail as
        // well.
        std::vector<u8> b(24, 9), want = c.after;
        want.resize(24, 9);
        // Calls without a result return 0 from their lambda, so this says something about the chip
        // only in the two NRF rows.
        EXPECT_EQ(c.read(b.data()), 0) << c.what;
        EXPECT_EQ(b, want) << c.what;
    }
}

TEST(RadioDesktop, ManufacturingId)
{
    /* The id the simulated chip reports: the protocols' recorded outputs
       were taken with it */
    u8 id[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Six bytes are written; the last two of the buffer keep 0xEE and would show a write past the
    // id.
    CYRF_GetMfgData(id);
    const std::array<u8, 8> want = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xEE, 0xEE};
    // Turned into a std::array because built-in arrays would be compared by address and not by
    // content.
    EXPECT_EQ(std::to_array(id), want);
}

TEST(RadioDesktop, FindBestChannels)
{
    // The expected rule: start at min, but not below 4, step by minspace, stop at max, but not
    // above 80, and fill the places left with 0. For {5, 30, 4, 80} that gives 4, 34, 64; the next
    // would be 94, so two zeros follow. With spacing 250 the second channel would be 260, which in
    // a u8 wraps to 4, and it must come out as 0 instead.
    struct Case {
        u8 len, minspace, min, max;
        std::vector<u8> want;
    } cases[] = {
        {3, 4, 4, 80, {0x04, 0x08, 0x0C}},                                 /* VODU, WK2x01 */
        {10, 5, 3, 75, {4, 9, 14, 19, 24, 29, 34, 39, 44, 49}},            /* DSM2: min raised to 4 */
        {3, 5, 8, 77, {8, 13, 18}},                                        /* J6Pro */
        {5, 30, 4, 80, {4, 34, 64, 0, 0}},                                 /* range runs out */
        {4, 20, 60, 255, {60, 80, 0, 0}},                                  /* max lowered to 80 */
        {3, 250, 10, 80, {10, 0, 0}},                                      /* a spacing that would wrap */
        {3, 4, 90, 255, {0, 0, 0}},                                        /* nothing in range */
        {2, 0, 7, 80, {7, 7}},
        {0, 4, 4, 80, {}},
    };
    for (const Case &c : cases) {
        // Two bytes more than asked for, so that a write past len changes a marker; with len 0
        // only the markers are left.
        std::vector<u8> got(c.len + 2u, 0xEE);
        CYRF_FindBestChannels(got.data(), c.len, c.minspace, c.min, c.max);
        std::vector<u8> want = c.want;
        want.push_back(0xEE); /* nothing written past len */
        want.push_back(0xEE);
        // The casts make the values print as numbers, since a u8 would be streamed as a character.
        EXPECT_EQ(got, want) << int(c.len) << " " << int(c.minspace) << " " << int(c.min) << " " << int(c.max);
    }
}

TEST(RadioRecorder, SeesEveryChipInOrder)
{
    HEADLESS_TakeOutput();
    u8 id[5] = {0x10, 0x20, 0x30, 0x40, 0x50};
    // Left unset: only bytes that the scripted packet below fills are looked at.
    u8 rx[16];
    volatile u16 pulses[] = {1000, 2000, 0};
    {
        // The recorder stands in for the chips only while it lives, so the inner block decides
        // when the desktop chips return.
        RadioRecorder radio;
        radio->regs[CYRF6936][CYRF_07_RX_IRG_STATUS] = 0x20;
        radio->regs[NRF24L01][NRF24L01_07_STATUS] = 0x0E;
        // The status an NRF write returns is set apart from the status register: below, the write
        // answers 0x2E and the register read 0x0E.
        radio->nrf_status = 0x2E;
        // A scripted packet for the next receive call. It has three bytes, and the log shows just
        // these three although the caller's buffer holds sixteen.
        radio->rx.push_back({1, 2, 3});

        CYRF_WriteRegister(CYRF_03_TX_CFG, 0x0F);
        CYRF_ConfigRFChannel(0x04);
        CYRF_WriteDataPacket(ramp);
        // Nothing was preset for this register, so the recorder by itself gives the same 0x9A as
        // the desktop chip.
        EXPECT_EQ(CYRF_ReadRegister(CYRF_04_TX_IRQ_STATUS), 0x9A);
        EXPECT_EQ(CYRF_ReadRegister(CYRF_07_RX_IRG_STATUS), 0x20);
        CYRF_ReadDataPacket(rx);
        A7105_Strobe(A7105_STANDBY);
        A7105_WriteData(id, 2, 0x2D);
        CC2500_Strobe(0x34);
        CC2500_WriteData(id, 3);
        EXPECT_EQ(NRF24L01_WriteRegisterMulti(NRF24L01_10_TX_ADDR, id, 5), 0x2E);
        EXPECT_EQ(NRF24L01_ReadReg(NRF24L01_07_STATUS), 0x0E);
        NRF24L01_PulseCE();
        PPM_Enable(400, pulses);

        // One list in call order across the chips, arguments in hex. The 16-byte packet call is
        // logged under the name of the length variant, A7105 data shows its channel 2d before the
        // bytes, and the pulse train shows 400, 1000 and 2000 as 0190, 03e8 and 07d0 without the
        // closing zero.
        EXPECT_EQ(radio->Texts(), (std::vector<std::string>{
                                      "CYRF_WriteRegister 03 0f",
                                      "CYRF_ConfigRFChannel 04",
                                      "CYRF_WriteDataPacketLen 00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff",
                                      "CYRF_ReadRegister 04",
                                      "CYRF_ReadRegister 07",
                                      "CYRF_ReadDataPacket 01 02 03",
                                      "A7105_Strobe a0",
                                      "A7105_WriteData 2d 10 20",
                                      "CC2500_Strobe 34",
                                      "CC2500_WriteData 10 20 30",
                                      "NRF24L01_WriteRegisterMulti 10 10 20 30 40 50",
                                      "NRF24L01_ReadReg 07",
                                      "NRF24L01_PulseCE",
                                      "PPM_Enable 0190 03e8 07d0",
                                  }));
        // Data returns the bytes of the matching calls, one vector for each call; the inner braces
        // build the wanted one from the range ramp to ramp + 16.
        EXPECT_EQ(radio->Data("CYRF_WriteDataPacketLen"), (std::vector<std::vector<u8>>{{ramp, ramp + 16}}));
        EXPECT_EQ(radio->Texts("A7105_"), (std::vector<std::string>{"A7105_Strobe a0", "A7105_WriteData 2d 10 20"}));
        EXPECT_EQ(rx[0], 1);
        EXPECT_EQ(rx[2], 3);
        /* The recorder is silent: the desktop chip did not run */
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
    }
    /* Its end brings the desktop chips back */
    CYRF_ConfigRFChannel(0x08);
    A7105_WriteData(id, 1, 0x01);
    PPM_Enable(400, pulses);
    // One call each to three chips shows that the recorder gave back more than the CYRF slot.
    EXPECT_EQ(HEADLESS_TakeOutput(), "Changed channel to 08\n01: 10\nPPM: low=400 1000 2000 \n");
}

TEST(RadioRecorder, EchoAndScriptedReads)
{
    HEADLESS_TakeOutput();
    RadioRecorder radio;
    // With echo on, a call is recorded and also passed to the desktop chip, so its console line
    // appears too.
    radio->echo = true;
    /* a chip that reports its calibration done on the third look */
    int looks = 0;
    // The answer given here wins over the desktop chip's: register 0x04 reads 0 and not 0x9A,
    // though its line is still printed. The && chain counts only looks at the A7105 calibration
    // register, which go 1, 1, 0, so the wait loop below ends on the third read.
    radio->on_read = [&](enum Module chip, u8 addr) -> u8 {
        return chip == A7105 && addr == A7105_02_CALC && ++looks < 3 ? 1 : 0;
    };
    CYRF_ConfigCRCSeed(0x0404);
    EXPECT_EQ(CYRF_ReadRegister(CYRF_04_TX_IRQ_STATUS), 0);
    while (A7105_ReadReg(A7105_02_CALC))
        ;
    EXPECT_EQ(looks, 3);
    EXPECT_EQ(HEADLESS_TakeOutput(), "CRC: LSB=04 MSB=04\nTransmit successful\n");
    EXPECT_EQ(radio->Texts(), (std::vector<std::string>{"CYRF_ConfigCRCSeed 0404", "CYRF_ReadRegister 04",
                                                        "A7105_ReadReg 02", "A7105_ReadReg 02", "A7105_ReadReg 02"}));

    /* The channel choice is the desktop's, noted with its result */
    u8 ch[3];
    CYRF_FindBestChannels(ch, 3, 4, 4, 80);
    // The log holds the four arguments and then the channels chosen: 80 appears as 50, followed by
    // 04 08 0c.
    EXPECT_EQ(radio->Texts("CYRF_Find"), (std::vector<std::string>{"CYRF_FindBestChannels 03 04 04 50 04 08 0c"}));
    // Exactly the six bytes that CYRF_GetMfgData writes.
    u8 id[6];
    CYRF_GetMfgData(id);
    EXPECT_EQ(radio->Data("CYRF_GetMfgData"), (std::vector<std::vector<u8>>{{1, 2, 3, 4, 5, 6}}));
}

TEST(RadioRecorder, SetChipNullRestoresDesktop)
{
    HEADLESS_TakeOutput();
    {
        RadioRecorder radio;
        // Resets the CYRF chip alone; the recorder keeps serving the others, as the CC2500 call
        // below shows.
        CYRF_SetChip(nullptr);
        CYRF_ConfigRFChannel(0x10);
        EXPECT_TRUE(radio->calls.empty());
        EXPECT_EQ(HEADLESS_TakeOutput(), "Changed channel to 10\n");
        // With a count of 0 the null pointer has no bytes to read, and the entry is the bare name
        // without a trailing space.
        CC2500_WriteData(nullptr, 0);
        EXPECT_EQ(radio->Texts(), (std::vector<std::string>{"CC2500_WriteData"}));
    }
    // Taken after the recorder's end, so neither the recorded CC2500 call nor the switch back to
    // the desktop chips may print anything.
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

} // namespace
