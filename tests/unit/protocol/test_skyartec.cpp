/* The Skyartec protocol on the test clock with a recording CC2500: the
   set-up list, the radio id, data and bind packets, the 12-slot cycle. */
#include <sstream>
#include <string>
#include <vector>

#include "protocol/interface.h"
#include "quiet_channels_fixture.h"

namespace {

using Bytes = std::vector<u8>;

/* Register=value pairs after the reset, then the strobes ("s") */
constexpr char SETUP[] =
    "16=07 17=30 1e=87 1f=6b 20=f8 2a=7f 2b=3f 0b=09 0c=00 0d=5d 0e=93 0f=b1 10=2d 11=20 12=73 13=22 14=f8 "
    "0a=cd 15=50 21=b6 22=10 18=18 19=1d 1a=1c 1b=c7 1c=00 1d=b2 23=ea 24=0a 25=00 26=11 29=59 2c=88 2d=31 "
    "2e=0b 00=0b 02=06 07=05 08=05 09=43 06=ff 04=13 05=18 s3b s3a s32 s36";

/* The id's start value of this firmware */
constexpr u32 ID_START = 0xB25C73E9;

/* The clock counts the protocol timer's microseconds as ticks */
constexpr unsigned SLOT = 3000;
constexpr unsigned CYCLE = 12 * SLOT;
// The first bind packet is due this long after the start, and the slots are counted from that
// moment.
constexpr unsigned FIRST = 10000;

// Turns SETUP into the texts the recording radio produces: "16=07" becomes "CC2500_WriteReg 16 07"
// and "s3b" becomes "CC2500_Strobe 3b".
std::vector<std::string> setup_texts(void)
{
    std::vector<std::string> out = {"CC2500_Reset"};
    std::istringstream items(SETUP);
    std::string item;
    while (items >> item) {
        // Register numbers are hex digits, so a leading s cannot be mistaken for one.
        if (item[0] == 's')
            out.push_back("CC2500_Strobe " + item.substr(1));
        else
            out.push_back("CC2500_WriteReg " + item.substr(0, 2) + " " + item.substr(3));
    }
    return out;
}

/* The three checks of a data packet, from their definitions */
Bytes data_checks(const Bytes &p)
{
    // Channel n, counted from 0, lies in bytes 3 + 2n (high) and 4 + 2n (low). The first check
    // covers all seven channels, the second the first six, and the sum just the high bytes of
    // those six, modulo 256.
    u8 all = 0, first12 = 0, sum = 0;
    for (int i = 3; i <= 16; i++)
        all ^= p[i];
    for (int i = 3; i <= 14; i++)
        first12 ^= p[i];
    for (int i : {3, 5, 7, 9, 11, 13})
        sum = static_cast<u8>(sum + p[i]);
    return {all, first12, sum};
}

class Skyartec : public QuietChannelsTest {
protected:
    /* Starts the protocol and forgets the set-up's calls */
    void start(enum ProtoCmds how = PROTOCMD_INIT)
    {
        setup_calls = start_cmds(SKYARTEC_Cmds, how);
    }

    std::vector<Bytes> packets(void) { return radio->Data("CC2500_WriteData"); }

    /* The id the first bind packet carries (bytes 4-7, high byte first) */
    u32 bind_id(void)
    {
        // Call this right after start: it runs the clock to the first packet and expects nothing
        // else to have been sent.
        HEADLESS_Tick(FIRST);
        const std::vector<Bytes> sent = packets();
        EXPECT_EQ(sent.size(), 1u);
        // An ASSERT cannot be used in a function that returns a value, so a wrong count returns 0
        // here before the bytes are indexed.
        if (sent.size() != 1 || sent[0].size() != 12)
            return 0;
        // The top byte is widened first, because shifting it by 24 as a signed int could overflow;
        // the others fit.
        return static_cast<u32>(sent[0][4]) << 24 | sent[0][5] << 16 | sent[0][6] << 8 | sent[0][7];
    }

    /* The first data packet after the start, with the register writes before it */
    Bytes first_data(std::vector<std::string> *writes = nullptr)
    {
        // Slot 0 sends the bind packet, slot 1 only strobes and slot 2 sends data, so two packets
        // are on record at 16000 us. The writes handed back cover both of them.
        HEADLESS_Tick(FIRST + 2 * SLOT);
        const std::vector<Bytes> sent = packets();
        EXPECT_EQ(sent.size(), 2u);
        if (writes)
            *writes = radio->Texts("CC2500_WriteReg");
        return sent.size() == 2 ? sent[1] : Bytes{};
    }

    std::vector<std::string> setup_calls;
};

TEST_F(Skyartec, SetUpListThenTheChipsIdentity)
{
    Model.fixed_id = 0x123456;
    start(PROTOCMD_INIT);
    EXPECT_EQ(setup_calls, setup_texts()) << "a fixed id reads nothing";

    // Without a fixed id the chip's two identity registers are read, and these reads must come
    // after the whole set-up list.
    Model.fixed_id = 0;
    start(PROTOCMD_BIND);
    std::vector<std::string> want = setup_texts();
    want.push_back("CC2500_ReadReg f0");
    want.push_back("CC2500_ReadReg f1");
    EXPECT_EQ(setup_calls, want) << "binding starts the same way, part number then version";
}

TEST_F(Skyartec, RadioIdFromFixedIdOrChipZeroBytesReplaced)
{
    // The fixed id rows fit one sum: 0x123456 + 0x34560000 = 0x34683456, and XOR with ID_START
    // gives 0x863447BF. A byte that comes out 0 takes ID_START's byte at that place, so 0xE9 ends
    // in e9 again.
    const struct {
        u32 fixed_id;
        u8 part, version;
        u32 want;
    } cases[] = {
        {1, 0, 0, 0xB25D73E8},
        {0x123456, 0, 0, 0x863447BF},
        {0xFFFFFFFF, 0, 0, 0x4DA28C16},
        {0xE9, 0, 0, 0xB2B573E9},   /* byte 0 came out 0 */
        {0x73E9, 0, 0, 0xC1B573E9}, /* bytes 0 and 1 came out 0 */
        {0, 0x80, 0x03, 0x32574BE9},
        {0, 0x12, 0x34, 0xA06A11E9},
        {0, 0xB2, 0x5C, 0xB20E9DE9}, /* byte 3 came out 0 */
        {0, 0, 0, ID_START},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.fixed_id << " " << int(c.part) << " " << int(c.version));
        Model.fixed_id = c.fixed_id;
        radio->regs[CC2500][0xF0] = c.part;
        radio->regs[CC2500][0xF1] = c.version;
        start();
        EXPECT_EQ(bind_id(), c.want);
        std::vector<std::string> writes;
        // A second start is needed because bind_id has already moved the clock to the bind packet,
        // and first_data counts from a start.
        start();
        first_data(&writes);
        /* bind packet's four 7d writes, then the data packet's id bytes */
        constexpr unsigned id_regs[] = {0x04, 0x05, 0x09, 0x0A}; /* id bits 0-7 up to 24-31 */
        char text[4][24];
        // The low byte goes first: 0x863447BF is written as bf, 47, 34 and 86 to registers 04, 05,
        // 09 and 0a.
        for (int i = 0; i < 4; i++)
            snprintf(text[i], sizeof text[i], "CC2500_WriteReg %02x %02x", id_regs[i],
                     static_cast<unsigned>(c.want >> (8 * i) & 0xFF));
        EXPECT_EQ(writes, (std::vector<std::string>{"CC2500_WriteReg 04 7d", "CC2500_WriteReg 05 7d",
                                                    "CC2500_WriteReg 09 7d", "CC2500_WriteReg 0a 7d", text[0],
                                                    text[1], text[2], text[3]}));
        EXPECT_EQ(SKYARTEC_Cmds(PROTOCMD_CURRENT_ID), c.fixed_id) << "the model's fixed id is shown";
    }
}

TEST_F(Skyartec, DataPacketValuesAndChecks)
{
    // The value sent is v * 640 / 10000 + 640, held between 0 and 1280. For 5000 that is 960, or
    // 0x03C0. Division truncates toward zero, so -1 still gives 640 and -9999 gives 1.
    const struct {
        s16 value;
        u8 high, low;
    } cases[] = {
        {0, 0x02, 0x80},      {10000, 0x05, 0x00},  {-15000, 0x00, 0x00}, {15000, 0x05, 0x00}, {-10000, 0x00, 0x00},
        {5000, 0x03, 0xC0},   {-5000, 0x01, 0x40},  {-1, 0x02, 0x80},     {1, 0x02, 0x80},     {-9999, 0x00, 0x01},
        {-10016, 0x00, 0x00}, {10015, 0x05, 0x00},  {10016, 0x05, 0x00},  {123, 0x02, 0x87},
    };
    Model.fixed_id = 0x123456; /* id 86 34 47 bf */
    /* each case in channel 1 to 7 by turns, the others at distinct values */
    for (size_t n = 0; n < std::size(cases); n++) {
        SCOPED_TRACE(cases[n].value);
        // Fourteen cases over seven channels put each channel under test twice.
        const int ch = static_cast<int>(n % 7);
        for (int i = 0; i < 7; i++)
            Channels[i] = static_cast<s16>(1000 * i - 3000);
        Channels[7] = 10000; /* an eighth channel is not sent */
        Channels[ch] = cases[n].value;
        radio->calls.clear();
        start();
        const Bytes p = first_data();
        ASSERT_EQ(p.size(), 20u);
        // Byte 0 counts the bytes after it, 19 of 20. Byte 1 is the second highest byte of the id,
        // 34 here.
        EXPECT_EQ(p[0], 0x13);
        EXPECT_EQ(p[1], 0x34);
        EXPECT_EQ(p[2], 0x01);
        EXPECT_EQ(p[3 + 2 * ch], cases[n].high);
        EXPECT_EQ(p[4 + 2 * ch], cases[n].low);
        for (int i = 0; i < 7; i++) {
            if (i == ch)
                continue;
            const int v = (1000 * i - 3000) * 640 / 10000 + 640;
            EXPECT_EQ(p[3 + 2 * i] << 8 | p[4 + 2 * i], v) << "channel " << i + 1;
        }
        EXPECT_EQ(Bytes(p.begin() + 17, p.end()), data_checks(p));
    }
}

TEST_F(Skyartec, BindPacketLayout)
{
    for (u32 fixed_id : {0x123456u, 0x73E9u}) {
        Model.fixed_id = fixed_id;
        start();
        const u32 id = bind_id();
        const Bytes p = packets()[0];
        Bytes want = {0x0B, 0x7D, 0x01, 0x01,
                      static_cast<u8>(id >> 24), static_cast<u8>(id >> 16), static_cast<u8>(id >> 8), static_cast<u8>(id),
                      0, 0, static_cast<u8>(id >> 16)};
        // The check is the XOR of bytes 3 to 10. Byte 10 repeats byte 5, so the two cancel: for id
        // 0xC1B573E9 what remains is 01 ^ c1 ^ 73 ^ e9 = 5a.
        u8 x = 0;
        for (int i = 3; i <= 10; i++)
            x ^= want[i];
        want.push_back(x);
        EXPECT_EQ(p, want);
        radio->calls.clear();
    }
}

TEST_F(Skyartec, CycleOf12SlotsBindInTheFirst)
{
    Model.fixed_id = 7;
    start();
    // Stops one tick short, so that each pass below enters its slot with one tick and uses up the
    // rest with SLOT - 1.
    HEADLESS_Tick(FIRST - 1);
    EXPECT_TRUE(radio->calls.empty()) << "nothing before 10000 us";
    /* two cycles, noting each slot's calls */
    for (int slot = 0; slot < 24; slot++) {
        SCOPED_TRACE(slot);
        radio->calls.clear();
        HEADLESS_Tick(1);
        const std::vector<std::string> calls = radio->Texts();
        if (slot % 2) {
            EXPECT_EQ(calls, std::vector<std::string>{"CC2500_Strobe 36"});
        } else {
            // Four register writes and the packet itself. In a cycle that makes one bind packet,
            // five data packets and six lone strobes.
            ASSERT_EQ(calls.size(), 5u);
            EXPECT_EQ(packets()[0].size(), slot % 12 == 0 ? 12u : 20u);
        }
        radio->calls.clear();
        HEADLESS_Tick(SLOT - 1);
        EXPECT_TRUE(radio->calls.empty()) << "each slot lasts 3000 us";
    }
}

TEST_F(Skyartec, DoneBindingOnceAfter10000BindPackets)
{
    Model.fixed_id = 7;
    start();
    HEADLESS_Tick(FIRST - 1);
    size_t binds = 0;
    // Each pass ends one tick before a cycle begins and so holds exactly one bind packet. The
    // 10000th falls on the single tick after the loop.
    for (int cycle = 0; cycle < 9999; cycle++) {
        HEADLESS_Tick(CYCLE);
        for (const Bytes &p : packets())
            binds += p.size() == 12;
        // Emptying the record keeps it small and stops packets from being counted again in the
        // next pass.
        radio->calls.clear();
    }
    EXPECT_EQ(binds, 9999u);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    HEADLESS_Tick(1);
    EXPECT_EQ(packets().size(), 1u);
    EXPECT_EQ(packets()[0].size(), 12u) << "the last bind packet";
    EXPECT_EQ(HEADLESS_TakeOutput(), "Done binding\n");
    radio->calls.clear();
    // Slots 1 to 36 pass here, 18 of them even. Slots 12, 24 and 36 would have carried bind
    // packets before and must now carry data.
    HEADLESS_Tick(3 * CYCLE);
    const std::vector<Bytes> sent = packets();
    EXPECT_EQ(sent.size(), 18u) << "every even slot sends";
    for (const Bytes &p : sent)
        EXPECT_EQ(p.size(), 20u) << "every even slot carries data";
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    /* a new start binds again */
    radio->calls.clear();
    start(PROTOCMD_BIND);
    HEADLESS_Tick(FIRST);
    ASSERT_EQ(packets().size(), 1u);
    EXPECT_EQ(packets()[0].size(), 12u);
}

TEST_F(Skyartec, CommandAnswers)
{
    Model.fixed_id = 0x4321;
    expect_answers(SKYARTEC_Cmds, {
                                      {PROTOCMD_NUMCHAN, 7},
                                      {PROTOCMD_DEFAULT_NUMCHAN, 7},
                                      {PROTOCMD_CURRENT_ID, 0x4321},
                                      {PROTOCMD_GETOPTIONS, 0},
                                      {PROTOCMD_CHECK_AUTOBIND, 0},
                                      {PROTOCMD_TELEMETRYSTATE, static_cast<uintptr_t>(-1)},
                                      {PROTOCMD_SET_TXPOWER, 0},
                                      {PROTOCMD_DEINIT, 0},
                                  });
    // None of these commands, PROTOCMD_DEINIT among them, may cause radio traffic.
    EXPECT_TRUE(radio->calls.empty());
}

} // namespace
