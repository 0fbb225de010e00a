/* The two FrSky protocols over the CC2500: the one-way protocol's bind and
   data packets with their crc8 and hop generator, and the two-way one's. */
#include <array>
#include <cstring>
#include <span>

#include "config/model.h"
#include "mixer.h"
#include "protocol/frsky.h"
#include "protocol/cc2500.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

/* The two-way option group: telemetry on (0) or off; shown through _tr. */
const char *const frsky_opts[] = {
    "Telemetry", "On", "Off", nullptr,
    nullptr,
};

namespace {

/* Command strobes */
constexpr u8 STROBE_RX = 0x34;
constexpr u8 STROBE_FLUSH_RX = 0x3A;
/* The receive byte count read as a status register (burst bit set) */
constexpr u8 RXBYTES_STATUS = 0xC0 | CC2500_3B_RXBYTES;

enum SetupOp : u8 {
    SETUP_REG,    /* write the bind or the data value */
    SETUP_STROBE, /* strobe reg */
    SETUP_ID,     /* the bind value, or the radio id's low byte */
};
// One row of a set-up list. Strobe rows ignore both values, and SETUP_ID rows ignore data because
// the id takes its place.
struct SetupStep {
    SetupOp op;
    u8 reg;
    u8 bind;
    u8 data;
};

/* One-way set-up after the reset, in order */
constexpr std::array<SetupStep, 39> oneway_setup = {{
    {SETUP_REG, 0x02, 0x06, 0x06},
    {SETUP_REG, 0x00, 0x06, 0x06},
    {SETUP_REG, 0x17, 0x0C, 0x0C},
    {SETUP_REG, 0x18, 0x18, 0x18},
    {SETUP_REG, 0x06, 0xFF, 0xFF},
    {SETUP_REG, 0x07, 0x04, 0x04},
    {SETUP_REG, 0x08, 0x05, 0x05},
    {SETUP_REG, 0x3E, 0xFE, 0xFE},
    {SETUP_REG, 0x0B, 0x08, 0x08},
    {SETUP_REG, 0x0C, 0x00, 0x00},
    {SETUP_REG, 0x0D, 0x5C, 0x5C},
    {SETUP_REG, 0x0E, 0x58, 0x58},
    {SETUP_REG, 0x0F, 0x9D, 0x9D},
    {SETUP_REG, 0x10, 0xAA, 0xAA},
    {SETUP_REG, 0x11, 0x10, 0x10},
    {SETUP_REG, 0x12, 0x93, 0x93},
    {SETUP_REG, 0x13, 0x23, 0x23},
    {SETUP_REG, 0x14, 0x7A, 0x7A},
    {SETUP_REG, 0x15, 0x41, 0x41},
    {SETUP_REG, 0x19, 0x16, 0x16},
    {SETUP_REG, 0x1A, 0x6C, 0x6C},
    {SETUP_REG, 0x1B, 0x43, 0x43},
    {SETUP_REG, 0x1C, 0x40, 0x40},
    {SETUP_REG, 0x1D, 0x91, 0x91},
    {SETUP_REG, 0x21, 0x56, 0x56},
    {SETUP_REG, 0x22, 0x10, 0x10},
    {SETUP_REG, 0x23, 0xA9, 0xA9},
    {SETUP_REG, 0x24, 0x0A, 0x0A},
    {SETUP_REG, 0x25, 0x00, 0x00},
    {SETUP_REG, 0x26, 0x11, 0x11},
    {SETUP_REG, 0x29, 0x59, 0x59},
    {SETUP_REG, 0x2C, 0x88, 0x88},
    {SETUP_REG, 0x2D, 0x31, 0x31},
    {SETUP_REG, 0x2E, 0x0B, 0x0B},
    {SETUP_REG, 0x03, 0x07, 0x07},
    {SETUP_REG, 0x09, 0x00, 0x00},
    {SETUP_STROBE, 0x36, 0x00, 0x00},
    {SETUP_REG, 0x02, 0x06, 0x06},
    {SETUP_REG, 0x0A, 0x06, 0x06},
}};

/* Two-way set-up after the reset: the bind value, then the data one */
constexpr std::array<SetupStep, 45> twoway_setup = {{
    {SETUP_REG, 0x02, 0x06, 0x06},
    {SETUP_REG, 0x00, 0x06, 0x06},
    {SETUP_REG, 0x17, 0x0C, 0x0C},
    {SETUP_REG, 0x18, 0x18, 0x18},
    {SETUP_REG, 0x06, 0x19, 0x19},
    {SETUP_REG, 0x07, 0x04, 0x04},
    {SETUP_REG, 0x08, 0x05, 0x05},
    {SETUP_REG, 0x3E, 0xFF, 0xFF},
    {SETUP_REG, 0x0B, 0x08, 0x08},
    {SETUP_REG, 0x0C, 0x00, 0x00},
    {SETUP_REG, 0x0D, 0x5C, 0x5C},
    {SETUP_REG, 0x0E, 0x76, 0x76},
    {SETUP_REG, 0x0F, 0x27, 0x27},
    {SETUP_REG, 0x10, 0xAA, 0xAA},
    {SETUP_REG, 0x11, 0x39, 0x39},
    {SETUP_REG, 0x12, 0x11, 0x11},
    {SETUP_REG, 0x13, 0x23, 0x23},
    {SETUP_REG, 0x14, 0x7A, 0x7A},
    {SETUP_REG, 0x15, 0x42, 0x42},
    {SETUP_REG, 0x19, 0x16, 0x16},
    {SETUP_REG, 0x1A, 0x6C, 0x6C},
    {SETUP_REG, 0x1B, 0x43, 0x03},
    {SETUP_REG, 0x1C, 0x40, 0x40},
    {SETUP_REG, 0x1D, 0x91, 0x91},
    {SETUP_REG, 0x21, 0x56, 0x56},
    {SETUP_REG, 0x22, 0x10, 0x10},
    {SETUP_REG, 0x23, 0xA9, 0xA9},
    {SETUP_REG, 0x24, 0x0A, 0x0A},
    {SETUP_REG, 0x25, 0x00, 0x00},
    {SETUP_REG, 0x26, 0x11, 0x11},
    {SETUP_REG, 0x29, 0x59, 0x59},
    {SETUP_REG, 0x2C, 0x88, 0x88},
    {SETUP_REG, 0x2D, 0x31, 0x31},
    {SETUP_REG, 0x2E, 0x0B, 0x0B},
    {SETUP_REG, 0x03, 0x07, 0x07},
    {SETUP_REG, 0x09, 0x00, 0x00},
    {SETUP_STROBE, 0x36, 0x00, 0x00},
    {SETUP_REG, 0x02, 0x06, 0x06},
    {SETUP_ID, 0x09, 0x03, 0x00},
    {SETUP_REG, 0x07, 0x04, 0x04},
    {SETUP_STROBE, 0x36, 0x00, 0x00},
    {SETUP_REG, 0x0A, 0x00, 0x00},
    {SETUP_REG, 0x23, 0x89, 0x89},
    {SETUP_REG, 0x3E, 0x50, 0x50},
    {SETUP_STROBE, 0x3A, 0x00, 0x00},
}};

// std::array fills missing rows with zeros, and a zero row would be a write of 0 to register 0.
// Checking the last row catches a size that no longer fits the list.
static_assert(oneway_setup.back().reg == CC2500_0A_CHANNR, "the one-way list ends on the channel");
static_assert(twoway_setup.back().op == SETUP_STROBE && twoway_setup.back().reg == STROBE_FLUSH_RX,
              "the two-way list ends flushing the receive FIFO");

/* The radio ids; only their 16 low bits go on the air, low byte first */
constexpr u32 ONEWAY_ID = 0x2A57;
constexpr u32 TWOWAY_ID = 0x1D4C;

constexpr u16 FIRST_DELAY = 10000;

/* A chip reset, then the list with the bind or data values */
void chip_setup(std::span<const SetupStep> steps, bool binding, u32 id)
{
    // The lists are written on top of the reset state, so the reset has to come first, also when
    // the chip is set up again after a bind.
    CC2500_Reset();
    for (const SetupStep &s : steps) {
        switch (s.op) {
        case SETUP_STROBE:
            CC2500_Strobe(s.reg);
            break;
        case SETUP_ID:
            CC2500_WriteReg(s.reg, binding ? s.bind : static_cast<u8>(id));
            break;
        default:
            CC2500_WriteReg(s.reg, binding ? s.bind : s.data);
            break;
        }
    }
}

/* A bind packet lists five hop channels; ten packets list them all */
constexpr int BIND_HOPS = 5;
constexpr u32 BIND_GROUPS = 10;

/* Bytes 0-5 of a bind packet, the same on both protocols: the length, the
   bind marks, the id, and the first hop index k of the five it lists
   (state counts the bind packets, ten of them cover the whole list) */
int write_bind_head(u8 *packet, u8 length, u32 id, u32 state)
{
    // Packet 13 has k = 3 * 5 = 15 and lists hop indices 15 to 19; packet 20 starts again at 0.
    const int k = static_cast<int>(state % BIND_GROUPS) * BIND_HOPS;
    packet[0] = length;
    packet[1] = 0x03;
    packet[2] = 0x01;
    packet[3] = static_cast<u8>(id);
    packet[4] = static_cast<u8>(id >> 8);
    packet[5] = static_cast<u8>(k);
    return k;
}

/* Bind packets all go out on channel 0 */
void send_bind_packet(u8 *packet, u8 len)
{
    CC2500_Strobe(CC2500_STROBE_IDLE);
    CC2500_WriteReg(CC2500_0A_CHANNR, 0);
    CC2500_WriteData(packet, len);
}

/* ---- one-way: 4 channels, 15-byte packets with a crc8 ---- */
namespace oneway {

constexpr u32 BIND_PACKETS = 200;
// The state after the last bind packet; the callback turns it into DATA1 and sends data in the
// same call.
constexpr u32 BIND_DONE = BIND_PACKETS;
constexpr u32 DATA1 = 201;
constexpr u32 DATA5 = 205;
constexpr int PACKET_LEN = 15;           /* the length byte and 14 */
constexpr u8 LENGTH_BYTE = PACKET_LEN - 1;
constexpr u8 BIND_CRC_INIT = 0x93;
constexpr u8 DATA_CRC_INIT = 0xA6;
constexpr int HOP_INDICES = 50;
constexpr u16 SEED_FACTOR = 170;
constexpr u16 SEED_MODULO = 30323;
constexpr int SLOTS = 4;
constexpr s32 SLOT_SCALE = 1536;
constexpr s32 SLOT_CENTER = 2248;
constexpr u16 BIND_DELAY = 53460;
constexpr u16 DATA_DELAY = 9006;
static_assert(static_cast<int>(BIND_GROUPS) * BIND_HOPS == HOP_INDICES, "bind packets cover every hop index");

// Shared by bind and data packets; each builder fills all 15 bytes that are sent.
u8 packet[16];
// 0..199 count bind packets, 200 marks the end of the bind, and 201..205 cycle through the data
// packets.
u32 state;
// State of the hop generator, also sent in bytes 3 and 4 of each data packet.
u16 seed;
u32 fixed_id;

// Spreads hop indices 0..49 over channels 6..251 in steps of 5, which just fits a byte.
u8 channel_of(int index)
{
    return static_cast<u8>(index * 5 + 6);
}

void build_bind_packet(void)
{
    const int k = write_bind_head(packet, LENGTH_BYTE, fixed_id, state);
    for (int j = 0; j < BIND_HOPS; j++)
        packet[6 + j] = channel_of(k + j);
    packet[11] = packet[12] = packet[13] = 0;
    // The checksum covers the 14 bytes before it, length byte included, so it must be computed
    // last. Bind and data packets start it from different values, so the same 14 bytes give a
    // different checksum in each kind.
    packet[14] = FRSKY_Crc8(BIND_CRC_INIT, packet, PACKET_LEN - 1);
}

// Relies on next_hop having run for this packet, because the seed it sends is the one that chose
// the current channel.
void build_data_packet(void)
{
    // One mark for each of the five data states, indexed by state - DATA1; a state outside
    // 201..205 would read past the table.
    static constexpr std::array<u8, DATA5 - DATA1 + 1> marks = {0x0F, 0xF0, 0x0F, 0xF0, 0x00};
    packet[0] = LENGTH_BYTE;
    packet[1] = static_cast<u8>(fixed_id);
    packet[2] = static_cast<u8>(fixed_id >> 8);
    packet[3] = static_cast<u8>(seed);
    packet[4] = static_cast<u8>(seed >> 8);
    packet[5] = marks[state - DATA1];
    for (int i = 0; i < SLOTS; i++) {
        // Full scale gives 2248 + 1536 = 3784 and its negative 712; a slot without a model channel
        // stays at the centre, 2248.
        s32 v = SLOT_CENTER;
        if (i < Model.num_channels)
            v += Channels[i] * SLOT_SCALE / CHANNEL_FULL_SCALE;
        packet[6 + 2 * i] = static_cast<u8>(v);
        packet[7 + 2 * i] = static_cast<u8>(v >> 8);
    }
    packet[14] = FRSKY_Crc8(DATA_CRC_INIT, packet, PACKET_LEN - 1);
}

// Advances the seed and maps it to a channel. From seed 1 the first step gives 170, then 170 % 256
// % 50 = 20 and channel 106; the second gives 28900, index 28 and channel 146.
u8 next_hop(void)
{
    // The product is taken in 32 bits because 30322 * 170 does not fit in 16.
    seed = static_cast<u16>(static_cast<u32>(seed) * SEED_FACTOR % SEED_MODULO);
    return channel_of(seed % 256 % HOP_INDICES);
}

u16 callback(void)
{
    if (state < BIND_DONE) {
        build_bind_packet();
        send_bind_packet(packet, PACKET_LEN);
        state++;
        return BIND_DELAY;
    }
    if (state == BIND_DONE) {
        state = DATA1;
        PROTOCOL_SetBindState(0);
    }
    const u8 ch = next_hop();
    CC2500_Strobe(CC2500_STROBE_IDLE);
    CC2500_WriteReg(CC2500_0A_CHANNR, ch);
    build_data_packet();
    CC2500_WriteData(packet, PACKET_LEN);
    state = state == DATA5 ? DATA1 : state + 1;
    return DATA_DELAY;
}

void initialize(u8 bind)
{
    CLOCK_StopTimer();
    chip_setup(oneway_setup, true, 0);
    seed = 1;
    fixed_id = ONEWAY_ID;
    if (bind) {
        PROTOCOL_SetBindState(BIND_FOREVER);
        state = 0;
    } else {
        state = DATA1;
    }
    CLOCK_StartTimer(FIRST_DELAY, callback);
}

} // namespace oneway

/* ---- two-way: 8 channels of 12 bits, 18-byte packets, a receive slot ---- */
namespace twoway {

constexpr u32 BIND_PACKETS = 1000;
constexpr u32 BIND_DONE = BIND_PACKETS;
constexpr u32 DATA1 = 1001;
constexpr u32 DATA2 = 1002;
constexpr u32 DATA4 = 1004;
constexpr u32 DATA5 = 1005;
constexpr int PACKET_LEN = 18;
constexpr u8 LENGTH_BYTE = PACKET_LEN - 1;
// Larger than a sent packet because received frames are read into the same buffer.
constexpr int BUFFER_LEN = 40;
constexpr u8 COUNTER_MODULO = 188;
constexpr u8 HOP_INDICES = 47;
constexpr int CHANNELS = 8;
constexpr s32 VALUE_SCALE = 600;
constexpr s32 VALUE_CENTER = 2250;
constexpr u8 FSCAL3_VALUE = 0x89;
constexpr u8 PATABLE_VALUE = 0xFE;
constexpr u16 BIND_DELAY = 9000;
constexpr u16 DATA_DELAY = 9000;
constexpr u16 TO_RECEIVE = 1500;
constexpr u16 RECEIVE_WINDOW = 7500;
// 188 is four times 47, so going from 187 to 0 moves from hop index 46 to 0 without a jump in the
// sequence.
static_assert(COUNTER_MODULO % HOP_INDICES == 0, "the counter wraps on a whole hop list");

u8 packet[BUFFER_LEN];
// 0..999 count bind packets and 1000 ends the bind. After that 1001..1003 send data, 1004 tunes
// for reception and 1005 opens the receiver.
u32 state;
// Slot number 0..187, sent in each data packet; modulo 47 it is the hop index.
u8 counter;
u32 fixed_id;

void setup(bool binding)
{
    chip_setup(twoway_setup, binding, fixed_id);
}

void build_bind_packet(void)
{
    const int k = write_bind_head(packet, LENGTH_BYTE, fixed_id, state);
    // The last group asks for indices 45 to 49 and gets 175, 205, 1, 0 and 0, since FRSKY_ChanNum
    // answers 0 past its range.
    for (int j = 0; j < BIND_HOPS; j++)
        packet[6 + j] = FRSKY_ChanNum(static_cast<u8>(k + j));
    memset(&packet[11], 0, 6);
    packet[17] = 0x01;
}

// Rewrites all 18 bytes, which matters because a telemetry frame may just have been read into the
// same buffer. Channels are packed in pairs, two 12-bit values in three bytes.
void build_data_packet(void)
{
    packet[0] = LENGTH_BYTE;
    packet[1] = static_cast<u8>(fixed_id);
    packet[2] = static_cast<u8>(fixed_id >> 8);
    packet[3] = counter;
    packet[4] = 0x00;
    packet[5] = 0x01;
    for (int i = 0; i < CHANNELS; i += 2) {
        u16 v[2];
        for (int j = 0; j < 2; j++) {
            // Full scale gives 2850 and its negative 1650, both within 12 bits; channels the model
            // lacks go out at 2250.
            s32 x = VALUE_CENTER;
            if (i + j < Model.num_channels)
                x += Channels[i + j] * VALUE_SCALE / CHANNEL_FULL_SCALE;
            v[j] = static_cast<u16>(x);
        }
        /* channels 0-3 in bytes 6-9 with their nibbles in 10-11, 4-7 in 12-17 */
        const int low = i < 4 ? 6 + i : 12 + (i - 4);
        // Pairs starting at 0, 2, 4 and 6 put their upper nibbles in bytes 10, 11, 16 and 17.
        const int high = i < 4 ? 10 + i / 2 : 16 + (i - 4) / 2;
        packet[low] = static_cast<u8>(v[0]);
        packet[low + 1] = static_cast<u8>(v[1]);
        // The first value's top nibble goes low and the second's goes high: 0xB22 and 0x672 give
        // low bytes 22 and 72 and a shared byte 6B.
        packet[high] = static_cast<u8>((v[0] >> 8 & 0x0F) | (v[1] >> 4 & 0xF0));
    }
    // Dumps a packet at most once per 188 slots, so the log is not flooded at the packet rate.
    if (counter == 0) {
        for (int i = 0; i < PACKET_LEN; i++)
            tfp_printf("%02x ", packet[i]);
        tfp_printf("\n");
    }
}

/* Tunes to the counter's channel with the synthesizer's calibration */
void tune(void)
{
    CC2500_Strobe(CC2500_STROBE_IDLE);
    CC2500_WriteReg(CC2500_0A_CHANNR, FRSKY_ChanNum(counter % HOP_INDICES));
    CC2500_WriteReg(CC2500_23_FSCAL3, FSCAL3_VALUE);
}

// After the bind, a cycle is three data packets and one receive slot, each 9000 us long; the
// receive slot is split into 1500 us before the receiver opens and 7500 us of listening. With 188
// / 4 = 47 receive slots per counter round, and 4 and 47 sharing no factor, reception visits each
// hop index once per round.
u16 callback(void)
{
    if (state < BIND_DONE) {
        build_bind_packet();
        send_bind_packet(packet, PACKET_LEN);
        state++;
        return BIND_DELAY;
    }
    if (state == BIND_DONE) {
        state = DATA2;
        PROTOCOL_SetBindState(0);
        // Two rows differ between bind and data: register 0x1B, and register 0x09, which takes the
        // id's low byte. The chip therefore has to be set up again before the first data packet,
        // which goes out in this same call.
        setup(false);
        counter = 0;
    }
    // This returns before the counter moves, so the radio listens on the channel tuned in DATA4.
    if (state == DATA5) {
        CC2500_Strobe(STROBE_RX);
        state = DATA1;
        return RECEIVE_WINDOW;
    }
    // Counts the receive slot as well as the data packets, which keeps the hop sequence moving by
    // one every 9000 us.
    counter = static_cast<u8>((counter + 1) % COUNTER_MODULO);
    if (state == DATA4) {
        tune();
        state = DATA5;
        return TO_RECEIVE;
    }
    if (state == DATA1) {
        /* the telemetry frame is read out of the FIFO but not decoded */
        const u8 len = CC2500_ReadReg(RXBYTES_STATUS);
        // The limit protects the packet buffer. It also rejects a count whose top bit is set,
        // which the CC2500 uses to report a FIFO overflow.
        if (len > 0 && len < BUFFER_LEN)
            CC2500_ReadData(packet, len);
    }
    tune();
    CC2500_WriteReg(CC2500_3E_PATABLE, PATABLE_VALUE);
    // Drops whatever was not read above. The flush needs the idle state, which tune has just
    // strobed.
    CC2500_Strobe(STROBE_FLUSH_RX);
    build_data_packet();
    CC2500_WriteData(packet, PACKET_LEN);
    state++;
    return DATA_DELAY;
}

void initialize(u8 bind)
{
    CLOCK_StopTimer();
    fixed_id = TWOWAY_ID;
    setup(bind != 0);
    if (bind) {
        PROTOCOL_SetBindState(BIND_FOREVER);
        state = 0;
    } else {
        state = DATA2;
    }
    CLOCK_StartTimer(FIRST_DELAY, callback);
}

} // namespace twoway

} // namespace

// Works from the top bit down with no final inversion, so a length of 0 returns init. From init 0
// the single byte 0x01 is shifted up to 0x80 and then becomes 0x07.
u8 FRSKY_Crc8(u8 init, const u8 *data, int len)
{
    u8 x = init;
    for (int i = 0; i < len; i++) {
        x ^= data[i];
        for (int b = 0; b < 8; b++)
            x = static_cast<u8>(x & 0x80 ? x << 1 ^ 0x07 : x << 1);
    }
    return x;
}

// Steps through the band by 30 modulo 235. Those share the factor 5, so indices 0..46 give 47
// different multiples of 5 before the sequence would repeat at 47.
u8 FRSKY_ChanNum(u8 idx)
{
    if (idx >= 48)
        return 0;
    const int ch = idx * 30 % 235;
    // Three results are moved up by one: index 3 gives 91 instead of 90, 23 gives 221 instead of
    // 220, and 47 gives 1, which keeps it apart from index 0.
    return static_cast<u8>(idx == 3 || idx == 23 || idx == 47 ? ch + 1 : ch);
}

uintptr_t FRSKY1WAY_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        oneway::initialize(cmd == PROTOCMD_BIND);
    return PROTOCOL_AnswerFromRow(PROTOCOL_UNLISTED[UNLISTED_FRSKY1WAY], cmd);
}

uintptr_t FRSKY2WAY_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        twoway::initialize(cmd == PROTOCMD_BIND);
    return PROTOCOL_AnswerFromRow(PROTOCOL_UNLISTED[UNLISTED_FRSKY2WAY], cmd);
}
