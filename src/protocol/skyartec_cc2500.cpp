/* The Skyartec protocol over the CC2500: seven channels every 6 ms, with
   a bind packet in every sixth slot after each start. */
#include <array>

#include "config/model.h"
#include "mixer.h"
#include "protocol/cc2500.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

/* Register writes after the reset, in order */
constexpr std::array<RegValue, 43> chip_setup_writes = {{
    {0x16, 0x07}, {0x17, 0x30}, {0x1E, 0x87}, {0x1F, 0x6B}, {0x20, 0xF8}, {0x2A, 0x7F},
    {0x2B, 0x3F}, {0x0B, 0x09}, {0x0C, 0x00}, {0x0D, 0x5D}, {0x0E, 0x93}, {0x0F, 0xB1},
    {0x10, 0x2D}, {0x11, 0x20}, {0x12, 0x73}, {0x13, 0x22}, {0x14, 0xF8}, {0x0A, 0xCD},
    {0x15, 0x50}, {0x21, 0xB6}, {0x22, 0x10}, {0x18, 0x18}, {0x19, 0x1D}, {0x1A, 0x1C},
    {0x1B, 0xC7}, {0x1C, 0x00}, {0x1D, 0xB2}, {0x23, 0xEA}, {0x24, 0x0A}, {0x25, 0x00},
    {0x26, 0x11}, {0x29, 0x59}, {0x2C, 0x88}, {0x2D, 0x31}, {0x2E, 0x0B}, {0x00, 0x0B},
    {0x02, 0x06}, {0x07, 0x05}, {0x08, 0x05}, {0x09, 0x43}, {0x06, 0xFF}, {0x04, 0x13},
    {0x05, 0x18},
}};

/* Then the strobes: flush TX, flush RX, crystal off, idle */
constexpr std::array<u8, 4> chip_setup_strobes = {0x3B, 0x3A, 0x32, 0x36};

static_assert(chip_setup_strobes.back() == CC2500_STROBE_IDLE, "the set-up leaves the chip idle");

/* The part number and version read as status registers (burst bit set) */
constexpr u8 PARTNUM_STATUS = 0xC0 | CC2500_30_PARTNUM;
constexpr u8 VERSION_STATUS = 0xC0 | CC2500_31_VERSION;

/* Slots of the cycle: even ones send, odd ones idle; 12 of 3 ms */
enum SkyartecState : u32 {
    SKYARTEC_PKT1 = 0,
    SKYARTEC_SLEEP1,
    SKYARTEC_PKT2,
    SKYARTEC_SLEEP2,
    SKYARTEC_PKT3,
    SKYARTEC_SLEEP3,
    SKYARTEC_PKT4,
    SKYARTEC_SLEEP4,
    SKYARTEC_PKT5,
    SKYARTEC_SLEEP5,
    SKYARTEC_PKT6,
    SKYARTEC_LAST,
};
// callback() tells sending from idle slots by parity and wraps at SKYARTEC_LAST; an even last
// value would put two sending slots in a row.
static_assert(SKYARTEC_LAST == 11 && SKYARTEC_LAST % 2 == 1, "the cycle ends on an idle slot");

/* The radio id starts from this value; a zero byte of the result takes
   this value's byte instead */
constexpr u32 ID_START = 0xB25C73E9;
static_assert((ID_START & 0xFF) != 0 && (ID_START >> 8 & 0xFF) != 0 && (ID_START >> 16 & 0xFF) != 0 &&
                  (ID_START >> 24) != 0,
              "no byte of the start value is 0");

constexpr int SKY_CHANNELS = 7;
constexpr int DATA_LEN = 20;
constexpr int BIND_LEN = 12;
constexpr u8 BIND_ADDRESS = 0x7D;
constexpr u32 BIND_PACKETS = 10000;
constexpr s32 VALUE_SCALE = 640;
constexpr s32 VALUE_CENTER = 640;
constexpr s32 VALUE_MAX = 1280;
constexpr u16 FIRST_DELAY = 10000;
constexpr u16 SLOT_DELAY = 3000;

u8 packet[DATA_LEN];
u32 state;
// The result of radio_id(), taken once per start; it differs from Model.fixed_id even when the
// model has one.
u32 fixed_id;
// Bind packets still to send; at 0 the first slot carries data like the other even slots.
u32 bind_count;

void chip_setup(void)
{
    CC2500_Reset();
    for (const RegValue &w : chip_setup_writes)
        CC2500_WriteReg(w.reg, w.value);
    for (u8 s : chip_setup_strobes)
        CC2500_Strobe(s);
}

u32 radio_id(void)
{
    u32 id = ID_START;
    if (Model.fixed_id) {
        const u32 f = Model.fixed_id;
        // Spreads the model's id over both halves: f = 1 gives 0x00010001 and so the id
        // 0xB25D73E8.
        id ^= f + (f << 16);
    } else {
        const u32 p = CC2500_ReadReg(PARTNUM_STATUS);
        const u32 v = CC2500_ReadReg(VERSION_STATUS);
        id ^= p << 24;
        id ^= v << 16;
        // The nibble-swapped words are up to 12 bits wide, so they also reach bits 16 to 19; the
        // lowest byte stays 0xE9. With p = 0x80 and v = 0x03 the id is 0x32574BE9.
        id ^= ((v << 4) | (p >> 4)) << 8;
        id ^= ((p << 4) | (v >> 4)) << 8;
    }
    // A byte is 0 when the XOR cancels it: f = 0xE9 clears the lowest byte, which then gets 0xE9
    // back.
    for (int shift = 0; shift < 32; shift += 8)
        if ((id >> shift & 0xFF) == 0)
            id |= ID_START & (0xFFu << shift);
    return id;
}

// Counts from the least significant byte: for 0xB25C73E9, n = 0 gives 0xE9 and n = 3 gives 0xB2.
u8 id_byte(int n)
{
    return static_cast<u8>(fixed_id >> (8 * n));
}

void build_data_packet(void)
{
    packet[0] = 0x13;
    packet[1] = id_byte(2);
    packet[2] = 0x01;
    for (int i = 0; i < SKY_CHANNELS; i++) {
        // Maps -10000..10000 to 0..1280 with 640 in the middle: 5000 gives 320 + 640 = 960, sent
        // as 0x03 0xC0. Channels beyond full scale are cut to the ends.
        s32 v = Channels[i] * VALUE_SCALE / CHANNEL_FULL_SCALE + VALUE_CENTER;
        if (v < 0)
            v = 0;
        else if (v > VALUE_MAX)
            v = VALUE_MAX;
        packet[3 + 2 * i] = static_cast<u8>(v >> 8);
        packet[4 + 2 * i] = static_cast<u8>(v);
    }
    u8 x = 0;
    // One running XOR gives two checks: byte 18 covers the first six channels (bytes 3 to 14),
    // byte 17 all seven (bytes 3 to 16).
    for (int i = 3; i <= 16; i++) {
        x ^= packet[i];
        if (i == 14)
            packet[18] = x;
    }
    packet[17] = x;
    u8 sum = 0;
    // Adds the high bytes of the first six channels; each is at most 5, so the sum cannot
    // overflow.
    for (int i = 3; i <= 13; i += 2)
        sum = static_cast<u8>(sum + packet[i]);
    packet[19] = sum;
}

void build_bind_packet(void)
{
    packet[0] = 0x0B;
    packet[1] = BIND_ADDRESS;
    packet[2] = 0x01;
    packet[3] = 0x01;
    // The id goes out high byte first, so byte 4 is id_byte(3) and byte 7 is id_byte(0).
    for (int i = 0; i < 4; i++)
        packet[4 + i] = id_byte(3 - i);
    packet[8] = packet[9] = 0;
    packet[10] = id_byte(2);
    u8 x = 0;
    for (int i = 3; i <= 10; i++)
        x ^= packet[i];
    packet[11] = x;
}

/* The sync words, address and channel of the data packets come from the id */
void send_data_packet(void)
{
    build_data_packet();
    // Written before each data packet, because a bind packet leaves BIND_ADDRESS in these four
    // registers.
    CC2500_WriteReg(CC2500_04_SYNC1, id_byte(0));
    CC2500_WriteReg(CC2500_05_SYNC0, id_byte(1));
    CC2500_WriteReg(CC2500_09_ADDR, id_byte(2));
    CC2500_WriteReg(CC2500_0A_CHANNR, id_byte(3));
    CC2500_WriteData(packet, DATA_LEN);
}

void send_bind_packet(void)
{
    build_bind_packet();
    CC2500_WriteReg(CC2500_04_SYNC1, BIND_ADDRESS);
    CC2500_WriteReg(CC2500_05_SYNC0, BIND_ADDRESS);
    CC2500_WriteReg(CC2500_09_ADDR, BIND_ADDRESS);
    CC2500_WriteReg(CC2500_0A_CHANNR, BIND_ADDRESS);
    CC2500_WriteData(packet, BIND_LEN);
}

u16 callback(void)
{
    if (state % 2) {
        CC2500_Strobe(CC2500_STROBE_IDLE);
        state = state == SKYARTEC_LAST ? SKYARTEC_PKT1 : state + 1;
        return SLOT_DELAY;
    }
    if (state == SKYARTEC_PKT1 && bind_count > 0) {
        send_bind_packet();
        if (--bind_count == 0)
            tfp_printf("Done binding\n");
    } else {
        send_data_packet();
    }
    state++;
    return SLOT_DELAY;
}

void initialize(void)
{
    // Stopped first, so that callback() cannot send while the chip and the slot state are being
    // set up.
    CLOCK_StopTimer();
    chip_setup();
    // Comes after chip_setup(), since without a model id it reads the chip's registers.
    fixed_id = radio_id();
    bind_count = BIND_PACKETS;
    state = SKYARTEC_PKT1;
    CLOCK_StartTimer(FIRST_DELAY, callback);
}

} // namespace

uintptr_t SKYARTEC_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        initialize();
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_SKYARTEC], cmd);
}
