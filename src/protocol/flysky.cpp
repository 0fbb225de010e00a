/* The Flysky protocol over the A7105: three bind packets, then eight
   channels in 21-byte packets hopping over a 16-channel row chosen by the id. */
#include <array>

#include "config/model.h"
#include "config/tx.h"
#include "misc.h"
#include "mixer.h"
#include "protocol/a7105_setup.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

/* The option group: the WLToys V9x9 flag bits off (0) or on; shown through _tr. */
const char *const flysky_opts[] = {
    "WLToys V9x9", "Off", "On", nullptr,
    nullptr,
};

namespace {

// This also rules out 0xFF as a real register value in the table, because write_regs passes over
// it wherever it stands.
constexpr u8 SKIP_REG = 0xFF;

/* Registers 0x00..0x32 in order; SKIP_REG entries are not written */
constexpr std::array<u8, 0x33> A7105_regs = {
    0xFF, 0x42, 0x00, 0x14, 0x00, 0xFF, 0xFF, 0x00,
    0x00, 0x00, 0x00, 0x01, 0x21, 0x05, 0x00, 0x50,
    0x9E, 0x4B, 0x00, 0x02, 0x16, 0x2B, 0x12, 0x00,
    0x62, 0x80, 0x80, 0x00, 0x0A, 0x32, 0xC3, 0x0F,
    0x13, 0xC3, 0x00, 0xFF, 0x00, 0x00, 0x3B, 0x00,
    0x17, 0x47, 0x80, 0x03, 0x01, 0x45, 0x18, 0x00,
    0x01, 0x0F, 0xFF,
};
static_assert(A7105_regs.size() == A7105_32_FILTER_TEST + 1, "one value per register");

/* Hop rows of 16 radio channels, one row chosen by the id */
constexpr std::array<std::array<u8, 16>, 16> tx_channels = {{
    {{10, 90, 20, 100, 30, 110, 40, 120, 50, 130, 60, 140, 70, 150, 80, 160}},
    {{160, 80, 150, 70, 140, 60, 130, 50, 120, 40, 110, 30, 100, 20, 90, 10}},
    {{10, 90, 80, 160, 20, 100, 70, 150, 30, 110, 60, 140, 40, 120, 50, 130}},
    {{130, 50, 120, 40, 140, 60, 110, 30, 150, 70, 100, 20, 160, 80, 90, 10}},
    {{40, 120, 10, 90, 80, 160, 20, 100, 30, 110, 60, 140, 50, 130, 70, 150}},
    {{150, 70, 130, 50, 140, 60, 110, 30, 100, 20, 160, 80, 90, 10, 120, 40}},
    {{80, 160, 40, 120, 10, 90, 30, 110, 60, 140, 50, 130, 70, 150, 20, 100}},
    {{100, 20, 150, 70, 130, 50, 140, 60, 110, 30, 90, 10, 120, 40, 160, 80}},
    {{80, 160, 70, 150, 60, 140, 40, 120, 10, 90, 50, 130, 30, 110, 20, 100}},
    {{100, 20, 110, 30, 130, 50, 90, 10, 120, 40, 140, 60, 150, 70, 160, 80}},
    {{70, 150, 60, 140, 80, 160, 40, 120, 10, 90, 30, 110, 50, 130, 20, 100}},
    {{100, 20, 130, 50, 110, 30, 90, 10, 120, 40, 160, 80, 140, 60, 150, 70}},
    {{70, 150, 10, 90, 60, 140, 20, 100, 80, 160, 40, 120, 30, 110, 50, 130}},
    {{130, 50, 110, 30, 120, 40, 160, 80, 100, 20, 140, 60, 90, 10, 150, 70}},
    {{70, 150, 10, 90, 80, 160, 60, 140, 40, 120, 30, 110, 50, 130, 20, 100}},
    {{100, 20, 130, 50, 110, 30, 120, 40, 140, 60, 160, 80, 90, 10, 150, 70}},
}};
constexpr int HOPS = 16;
static_assert(tx_channels.size() == HOPS && tx_channels[0].size() == HOPS, "16 x 16 hops");

constexpr u32 SETUP_ID = 0x7100D96F;
constexpr int PACKET_LEN = 21;
constexpr int SLOTS = 8;
constexpr u8 BIND_MARK = 0xAA;
constexpr u8 DATA_MARK = 0x55;
constexpr u8 BIND_CHANNEL = 1;
constexpr u16 BIND_PACKETS = 3;
constexpr u32 BIND_MSEC = 3650;
constexpr u32 ID_MODULO = 999999;
constexpr u16 FIRST_DELAY = 2400;
constexpr u16 PACKET_DELAY = 1460;

/* A channel of 10000 (100 %) goes out as 1497 + 497 */
constexpr s32 SLOT_CENTRE = 1497;
constexpr s32 SLOT_SPAN = 497;

/* The V9x9 switch bits: channel 5..8 above centre sets its bit */
struct FlagBit {
    u8 channel;
    // Index into packet, where byte 6 + 2 * i is the high half of slot i, so 10 belongs to slot 2
    // and 12 to slot 3.
    u8 byte;
    u8 bit;
};
constexpr std::array<FlagBit, 4> v9x9_flags = {{
    {4, 12, 0x20},
    {5, 10, 0x40},
    {6, 10, 0x80},
    {7, 12, 0x10},
}};
constexpr s16 OPT_V9X9_ON = 1;

u32 id;
// Row of tx_channels, 0..15, fixed by initialize until the next start.
u8 chanrow;
// Position in the row, 0..15; data packets move it on, bind packets leave it alone.
u8 chancol;
// Subtracted from each channel of the row, 0..15, so ids that share a row can still differ in
// frequency.
u8 chanoffset;
u8 packet[PACKET_LEN];
// Bind packets still to send; zero is what puts flysky_cb into data mode.
u16 counter;

// Called back through setup below, so the register table goes in at the point A7105SETUP_Run
// chooses.
void write_regs(void)
{
    for (int addr = 0; addr < static_cast<int>(A7105_regs.size()); addr++)
        if (A7105_regs[addr] != SKIP_REG)
            A7105_WriteReg(static_cast<u8>(addr), A7105_regs[addr]);
}

constexpr A7105Setup setup = {
    SETUP_ID,
    write_regs,
    A7105SETUP_PRESET_VCO | A7105SETUP_CHECK_HIGH_VCO,
};

// Slots beyond the model's channel count are sent as 0, not as the centre value. A channel at
// -10000 gives 1000.
u16 slot_value(int ch)
{
    if (ch >= Model.num_channels)
        return 0;
    // Multiplying before dividing keeps the fraction: 5000 gives 248 + 1497 = 1745, where dividing
    // first would lose the whole offset.
    const s32 v = Channels[ch] * SLOT_SPAN / CHANNEL_FULL_SCALE + SLOT_CENTRE;
    // A strongly negative channel must stop at 0, as the cast to u16 would turn it into a very
    // large value.
    return static_cast<u16>(v < 0 ? 0 : v);
}

// Bind and data packets differ in the first byte alone; both carry the id and the live channel
// values.
void build_packet(bool bind)
{
    packet[0] = bind ? BIND_MARK : DATA_MARK;
    // The id goes out low byte first: 0x1234 becomes 34 12 00 00.
    for (int i = 0; i < 4; i++)
        packet[1 + i] = static_cast<u8>(id >> (8 * i));
    for (int i = 0; i < SLOTS; i++) {
        const u16 v = slot_value(i);
        packet[5 + 2 * i] = static_cast<u8>(v);
        packet[6 + 2 * i] = static_cast<u8>(v >> 8);
    }
    // This must follow the slot loop, which overwrites bytes 10 and 12. A full-scale slot is 1994
    // = 0x07CA, so its high byte uses the three low bits and the flags from 0x10 up do not collide
    // with it.
    if (Model.proto_opts[0] == OPT_V9X9_ON)
        for (const FlagBit &f : v9x9_flags)
            if (Channels[f.channel] > 0)
                packet[f.byte] |= f.bit;
}

// Timer callback that sends one packet per call and returns the delay to the next. With three bind
// packets to send, calls one to three go to the bind channel and the fourth starts the hopping.
u16 flysky_cb(void)
{
    if (counter) {
        build_packet(true);
        A7105_WriteData(packet, PACKET_LEN, BIND_CHANNEL);
        if (--counter == 0)
            PROTOCOL_SetBindState(0);
    } else {
        build_packet(false);
        /* below the offset the channel wraps in 8 bits, as the receiver's does */
        A7105_WriteData(packet, PACKET_LEN, static_cast<u8>(tx_channels[chanrow][chancol] - chanoffset));
        chancol = (chancol + 1) % HOPS;
        // Power is set again once per round of 16 hops, so a changed model setting takes effect
        // without a restart.
        if (chancol == 0)
            A7105_SetPower(Model.tx_power);
    }
    return PACKET_DELAY;
}

void initialize(int bind)
{
    // The callback shares id, the hop state and the packet buffer, so it has to be stopped before
    // they are rebuilt.
    CLOCK_StopTimer();
    A7105SETUP_Run(&setup);
    if (Model.fixed_id) {
        id = Model.fixed_id;
    } else {
        /* a new id whenever either record changes, hence a bind at each start */
        const u32 sum = Crc(&Model, sizeof Model) + Crc(&Transmitter, sizeof Transmitter);
        id = sum % ID_MODULO;
    }
    // The id's low nibble picks the row and the next nibble the offset. Id 0x1234 gives row 4 and
    // offset 3, so the first data packet goes out on 40 - 3 = 37.
    chanrow = static_cast<u8>(id % HOPS);
    chancol = 0;
    chanoffset = static_cast<u8>((id & 0xFF) / HOPS);
    // Without a fixed id a plain start binds too, which is the same condition
    // PROTOCMD_CHECK_AUTOBIND reports.
    if (bind || !Model.fixed_id) {
        counter = BIND_PACKETS;
        PROTOCOL_SetBindState(BIND_MSEC);
    } else {
        counter = 0;
    }
    CLOCK_StartTimer(FIRST_DELAY, flysky_cb);
}

} // namespace

uintptr_t FLYSKY_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
        initialize(0);
        break;
    case PROTOCMD_BIND:
        initialize(1);
        break;
    case PROTOCMD_CURRENT_ID:
        return id;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_FLYSKY], cmd);
}
