/* The radio log: the line each chip operation writes instead of its console
   line, the filter of chips and operations, and a log that cannot be opened. */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "protocol/interface.h"
#include "radio_log_lines.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

// Runs chip operations against a radio log that SetUp opens in a scratch directory, then compares
// the file's text with the lines expected. The chips' console output, collected by
// HEADLESS_TakeOutput, is the other half of the check: a line belongs in the log or on the
// console, not both. Reading through text() closes the log, so a test that wants to log more after
// it has to open the log again.
class RadioLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        RADIO_UseDesktopChips();
        HEADLESS_Reset();
        path = scratch.path() + "/radio.log";
        char message[RADIOLOG_MESSAGE_LEN] = "";
        ASSERT_TRUE(RADIOLOG_Open(path.c_str(), message, sizeof message)) << message;
    }
    // The filter is set apart from the log, so it is cleared here too, or a test that narrows it
    // would drop lines in the next one. The close may come second, after text() has already closed
    // the log.
    void TearDown() override
    {
        RADIOLOG_Close();
        RADIOLOG_SetFilter(nullptr, nullptr, 0);
        HEADLESS_Reset();
    }
    /* The log's text once it is closed */
    std::string text()
    {
        // Lines are buffered, so the close comes first to get the last of them into the file.
        RADIOLOG_Close();
        return read_file(path);
    }
    ScratchDir scratch{"radiolog"};
    std::string path;
};

const u8 ramp[6] = {0x00, 0x11, 0x22, 0xAA, 0xBB, 0xFF};
const u8 sop[8] = {0x3C, 0x37, 0xCC, 0x91, 0xE2, 0xF8, 0xCC, 0x91};

/* Each operation is one line: the handset's microseconds, the chip, the
   operation and its values as hex bytes, one space between fields; nothing
   goes to standard output. */
TEST_F(RadioLog, EachChipOperationIsOneLineOfItsFields)
{
    // Static, so that the lambdas of the table can use it without a capture.
    static u8 packet[6];
    std::copy(std::begin(ramp), std::end(ramp), packet);
    // The 0 ends the train and is not logged: 400, 1500 and 700 become 01 90, 05 dc and 02 bc.
    static volatile u16 pulses[] = {1500, 700, 0};
    static s8 report[12] = {127, -127, 50, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    struct Case {
        std::function<void()> call;
        const char *line; /* after the time and a space */
    };
    // The byte order differs by operation: the CRC seed 0x1234 and the preamble 0x333304 come low
    // byte first, the A7105 id high byte first. A7105_WriteData logs its third argument ahead of
    // the data, and signed report bytes appear in two's complement, so -127 is 81.
    const Case cases[] = {
        {[] { CYRF_ConfigRFChannel(0x4B); }, "cyrf6936 channel 4b"},
        {[] { CYRF_WriteDataPacketLen(packet, 6); }, "cyrf6936 packet 00 11 22 aa bb ff"},
        {[] { CYRF_WriteRegister(0x03, 0x2F); }, "cyrf6936 register 03 2f"},
        {[] { CYRF_ConfigCRCSeed(0x1234); }, "cyrf6936 crc 34 12"},
        {[] { CYRF_ConfigRxTx(1); }, "cyrf6936 mode 01"},
        {[] { CYRF_ConfigSOPCode(sop); }, "cyrf6936 sop 3c 37 cc 91 e2 f8 cc 91"},
        {[] { CYRF_WritePreamble(0x333304); }, "cyrf6936 preamble 04 33 33"},
        {[] { CYRF_SetPower(TXPOWER_150mW); }, "cyrf6936 power 07"},
        {[] { CYRF_ReadRegister(0x04); }, "cyrf6936 txstatus 9a"},
        {[] { A7105_WriteData(packet, 3, 0x41); }, "a7105 packet 41 00 11 22"},
        {[] { A7105_WriteID(0x5475C52A); }, "a7105 id 54 75 c5 2a"},
        {[] { A7105_Strobe(A7105_TX); }, "a7105 strobe d0"},
        {[] { CC2500_WriteData(packet, 2); }, "cc2500 packet 00 11"},
        {[] { CC2500_WriteReg(0x3E, 0xFE); }, "cc2500 register 3e fe"},
        {[] { NRF24L01_WritePayload(packet, 4); }, "nrf24l01 payload 00 11 22 aa"},
        {[] { NRF24L01_WriteRegisterMulti(0x10, packet, 2); }, "nrf24l01 registers 10 00 11"},
        {[] { NRF24L01_FlushTx(); }, "nrf24l01 flushtx"},
        {[] { NRF24L01_PulseCE(); }, "nrf24l01 pulse"},
        {[] { PPM_Enable(400, pulses); }, "ppm train 01 90 05 dc 02 bc"},
        {[] { HID_Enable(); }, "usb enable"},
        {[] { HID_Write(report, 12); }, "usb report 7f 81 32 00 00 00 00 00 00 00 00 01"},
    };
    std::vector<std::string> expected;
    u32 ms = 7000;
    for (const Case &c : cases) {
        // Each case gets its own time, from 7003 ms on, so a line stamped with an old time would
        // show. The expected time is read before the call and must still hold during it.
        HEADLESS_SetClock(ms += 3);
        expected.push_back(std::to_string(CLOCK_HandsetUs()) + " " + c.line);
        c.call();
    }
    EXPECT_EQ(HEADLESS_TakeOutput(), "") << "the traffic goes to the log only";
    const std::string log = text();
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(log.substr(at, end - at));
    // The loop leaves at just past the last newline; a last line without one would leave it short
    // of the size.
    EXPECT_EQ(at, log.size()) << "every line ends";
    EXPECT_EQ(lines, expected);
}

/* Without a log the chips print their console lines as before. */
TEST_F(RadioLog, ClosedTheConsoleLinesComeBack)
{
    RADIOLOG_Close();
    CYRF_ConfigRFChannel(0x4B);
    // The payload has no console line, so the channel's is the whole output expected.
    NRF24L01_WritePayload(const_cast<u8 *>(ramp), 2);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Changed channel to 4b\n");
}

/* The filter keeps the lines of the chips and operations it names. */
TEST_F(RadioLog, TheFilterKeepsTheNamedChipsAndOperations)
{
    struct Case {
        const char *filter;
        std::vector<std::string> kept; /* chip and operation */
    };
    // A line is kept if its chip or its operation is named: "cyrf6936,payload" keeps the cyrf6936
    // channel line although that is no payload. An empty filter keeps everything.
    const Case cases[] = {
        {"", {"cyrf6936 channel", "cyrf6936 packet", "a7105 packet", "nrf24l01 payload"}},
        {"a7105", {"a7105 packet"}},
        {"packet", {"cyrf6936 packet", "a7105 packet"}},
        {"cyrf6936,payload", {"cyrf6936 channel", "cyrf6936 packet", "nrf24l01 payload"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        char message[RADIOLOG_MESSAGE_LEN] = "";
        // The round before closed the log in text(). Opening has to start the file afresh, or the
        // earlier round's lines would be counted again.
        ASSERT_TRUE(RADIOLOG_Open(path.c_str(), message, sizeof message)) << message;
        ASSERT_TRUE(RADIOLOG_SetFilter(c.filter, message, sizeof message)) << message;
        u8 bytes[2] = {1, 2};
        CYRF_ConfigRFChannel(3);
        CYRF_WriteDataPacketLen(bytes, 2);
        A7105_WriteData(bytes, 2, 9);
        NRF24L01_WritePayload(bytes, 2);
        std::vector<std::string> kept;
        // The comma runs text() for its close, drops the string and passes the path on.
        for (const RadioLogLine &line : read_radio_log((text(), path)))
            kept.push_back(line.chip + " " + line.op);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(HEADLESS_TakeOutput(), "") << "what the filter drops is not printed either";
    }
}

TEST_F(RadioLog, AFilterNameOfNoChipOrOperationIsRefused)
{
    ASSERT_TRUE(RADIOLOG_SetFilter("a7105", nullptr, 0));
    char message[RADIOLOG_MESSAGE_LEN] = "";
    EXPECT_FALSE(RADIOLOG_SetFilter("a7105,packets", message, sizeof message));
    // rfind with position 0 matches at the start alone, so the rest of the message is left free.
    EXPECT_EQ(std::string(message).rfind("the radio log filter names packets, which is no chip", 0), 0u) << message;
    /* the filter stays as it was */
    u8 bytes[1] = {1};
    // Had the refusal cleared the filter, this line would be logged as well and the count would be
    // 2.
    CYRF_WriteDataPacketLen(bytes, 1);
    A7105_WriteData(bytes, 1, 2);
    const std::vector<RadioLogLine> lines = read_radio_log((text(), path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].chip, "a7105");
}

TEST_F(RadioLog, APathThatCannotBeWrittenIsOneMessageAndTheConsoleStays)
{
    // Closed first, so that RADIOLOG_IsOpen below speaks of the failed open and not of SetUp's
    // log.
    RADIOLOG_Close();
    char message[RADIOLOG_MESSAGE_LEN] = "";
    const std::string where = scratch.path() + "/no/such/dir/radio.log";
    EXPECT_FALSE(RADIOLOG_Open(where.c_str(), message, sizeof message));
    EXPECT_EQ(std::string(message),
              "cannot write the radio log " + where +
                  " (No such file or directory); the radio traffic goes to standard output");
    EXPECT_FALSE(RADIOLOG_IsOpen());
    CYRF_ConfigRFChannel(0x10);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Changed channel to 10\n");
}

/* The tick writes the buffered lines out every 100 ms. */
TEST_F(RadioLog, TheTickFlushesEvery100Milliseconds)
{
    HEADLESS_SetClock(20000);
    RADIOLOG_Poll(20000);
    CYRF_ConfigRFChannel(0x10);
    // 99 ms after the poll at 20000, one short of the interval. The file is read directly here,
    // since text() would close the log and so write the line out.
    RADIOLOG_Poll(20099);
    EXPECT_EQ(read_file(path), "") << "buffered";
    RADIOLOG_Poll(20100);
    EXPECT_NE(read_file(path).find(" cyrf6936 channel 10\n"), std::string::npos);
}

} // namespace
