/* The Hubsan protocol over the A7105: the two-way bind handshake, then a
   16-byte control packet every 10 ms, every fifth on a second channel. */
#include <array>
#include <cstdlib>

#include "config/model.h"
#include "mixer.h"
#include "protocol/a7105_setup.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

// Runs the radio link as a state machine driven by one timer callback, which returns the delay
// until its next run. Set-up draws a random session id and channel; each bind send is then
// followed by a wait for the write, a switch to receive and a check for a reply. A missing reply
// restarts the handshake, except at the last step, which repeats alone. All steps share one packet
// buffer, which a reply overwrites, so each send builds its packet first.
constexpr std::array<A7105Reg, 11> hubsan_regs = {{
    {0x01, 0x63},
    {0x03, 0x0F},
    {0x0D, 0x05},
    {0x0E, 0x04},
    {0x15, 0x2B},
    {0x18, 0x62},
    {0x19, 0x80},
    {0x1C, 0x0A},
    {0x1F, 0x07},
    {0x20, 0x17},
    {0x29, 0x47},
}};

constexpr std::array<u8, 12> allowed_ch = {
    20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130,
};

enum HubsanState : u8 {
    BIND_1 = 0,
    BIND_2,
    BIND_3,
    BIND_4,
    BIND_5,
    BIND_6,
    BIND_7,
    BIND_8,
    DATA_1,
    DATA_2,
    DATA_3,
    DATA_4,
    DATA_5,
};
static_assert(DATA_5 == 12, "states");
/* Added to a bind state while its packet is still going out */
constexpr u8 WAIT_WRITE = 0x80;

constexpr u32 SETUP_ID = 0x83526402;
/* This transmitter's own id, sent in every packet */
constexpr u32 txid = 0x5A1C7E03;
constexpr int PACKET_LEN = 16;
constexpr u8 FLAG_LED = 0x04;
constexpr u8 FLAG_FLIP = 0x08;
constexpr u8 FLAGS_BASE = 0x02;
constexpr u8 FLAGS_FIRST = 0x0E;
constexpr u8 FIRST_PACKETS = 100;
constexpr u8 DATA_MARK = 0x20;
constexpr u8 DATA_BYTE_10 = 0x64;
constexpr u8 SECOND_CHANNEL_STEP = 0x23;
constexpr u8 BOUND_STEP = 9;
constexpr u8 DATA_CODE = 0x0F;
constexpr u8 MODE_BUSY = 0x01;          /* in A7105_00_MODE: sending, or nothing received */
constexpr int WRITE_POLLS = 20;
constexpr std::array<u8, 5> bind_fill = {0x08, 0xE4, 0xEA, 0x9E, 0x50};

constexpr u16 FIRST_DELAY = 10000;
constexpr u16 AFTER_SEND = 3000;
constexpr u16 AFTER_WAIT = 4500;
constexpr u16 AFTER_REPLY = 500;
constexpr u16 BOUND_DELAY = 28000;
constexpr u16 RETRY_DELAY = 15000;
constexpr u16 DATA_DELAY = 10000;

u8 packet[PACKET_LEN];
u8 channel;
u32 sessionid;
u8 state;
u8 packet_count;

void write_regs(void)
{
    for (const A7105Reg &r : hubsan_regs)
        A7105_WriteReg(r.addr, r.value);
}

constexpr A7105Setup setup = {
    SETUP_ID,
    write_regs,
    A7105SETUP_READ_CURCAL,
};

void put_be32(u8 *at, u32 value)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<u8>(value >> (24 - 8 * i));
}

// Makes all 16 bytes add up to 0 modulo 256. With a sum of 496, 496 % 256 is 240 and the last byte
// becomes 16; a remainder of 0 gives 256, which the cast turns into 0.
void update_checksum(void)
{
    int sum = 0;
    for (int i = 0; i < PACKET_LEN - 1; i++)
        sum += packet[i];
    packet[PACKET_LEN - 1] = static_cast<u8>(256 - sum % 256);
}

void build_bind_packet(u8 step)
{
    packet[0] = step;
    packet[1] = channel;
    put_be32(&packet[2], sessionid);
    for (size_t i = 0; i < bind_fill.size(); i++)
        packet[6 + i] = bind_fill[i];
    put_be32(&packet[11], txid);
    update_checksum();
}

/* 128 + 128 x channel / 10000, kept to a byte */
u8 scale(int ch)
{
    const s32 v = 128 + 128 * Channels[ch] / 10000;
    // A full 10000 gives 256, one too many for a byte, so it is held at 255; -10000 gives exactly
    // 0.
    return static_cast<u8>(v < 0 ? 0 : v > 255 ? 255 : v);
}

void build_data_packet(void)
{
    // The buffer still holds the last packet or bind reply; bytes 1, 3, 5 and 7 are not set below
    // and must go out as 0.
    for (u8 &b : packet)
        b = 0;
    packet[0] = DATA_MARK;
    packet[2] = scale(2);
    packet[4] = static_cast<u8>(255 - scale(3));
    packet[6] = static_cast<u8>(255 - scale(1));
    packet[8] = scale(0);
    /* the count stops at 100, so the first-packet flags never come back */
    if (packet_count < FIRST_PACKETS) {
        // Equals the base, LED and flip bits together, whatever channels 4 and 5 say, for the
        // first 100 packets, about one second.
        packet[9] = FLAGS_FIRST;
        packet_count++;
    } else {
        u8 flags = FLAGS_BASE;
        if (Channels[4] >= 0)
            flags |= FLAG_LED;
        if (Channels[5] >= 0)
            flags |= FLAG_FLIP;
        packet[9] = flags;
    }
    packet[10] = DATA_BYTE_10;
    put_be32(&packet[11], txid);
    update_checksum();
}

void send_bind(u8 step)
{
    build_bind_packet(step);
    A7105_Strobe(A7105_STANDBY);
    A7105_WriteData(packet, PACKET_LEN, channel);
    state |= WAIT_WRITE;
}

bool nothing_received(void)
{
    return A7105_ReadReg(A7105_00_MODE) & MODE_BUSY;
}

u16 hubsan_cb(void)
{
    if (state & WAIT_WRITE) {
        // Stops after 20 reads and goes on to receive anyway, so a chip that stays busy cannot
        // hold up the callback.
        for (int i = 0; i < WRITE_POLLS; i++)
            if (!(A7105_ReadReg(A7105_00_MODE) & MODE_BUSY))
                break;
        A7105_Strobe(A7105_RX);
        // BIND_3 (2) was stored as 0x82 while sending; clearing the bit and adding 1 gives BIND_4
        // (3).
        state = static_cast<u8>((state & ~WAIT_WRITE) + 1);
        return AFTER_WAIT;
    }
    switch (state) {
    case BIND_1:
    case BIND_5:
        send_bind(1);
        return AFTER_SEND;
    case BIND_3:
        send_bind(3);
        return AFTER_SEND;
    case BIND_7:
        send_bind(BOUND_STEP);
        return AFTER_SEND;
    case BIND_2:
    case BIND_4:
    case BIND_6:
        if (nothing_received()) {
            state = BIND_1;
            return AFTER_WAIT;
        }
        A7105_ReadData(packet, PACKET_LEN);
        state++;
        // The second reply carries a new radio id in bytes 2 to 5, high byte first: 12 34 56 78
        // becomes 0x12345678. The cast keeps the shift by 24 out of a signed int's sign bit.
        if (state == BIND_5)
            A7105_WriteID(static_cast<u32>(packet[2]) << 24 | packet[3] << 16 | packet[4] << 8 | packet[5]);
        return AFTER_REPLY;
    case BIND_8:
        if (!nothing_received()) {
            A7105_ReadData(packet, PACKET_LEN);
            // Only a reply with 9 in byte 1 ends the bind; after any other, step 9 is sent again.
            if (packet[1] == BOUND_STEP) {
                state = DATA_1;
                A7105_WriteReg(A7105_1F_CODE_I, DATA_CODE);
                PROTOCOL_SetBindState(0);
                return BOUND_DELAY;
            }
        }
        state = BIND_7;
        return RETRY_DELAY;
    case DATA_1:
        // Applied once per five packets, so a changed power setting takes effect within about 50
        // ms.
        A7105_SetPower(Model.tx_power);
        [[fallthrough]];
    case DATA_2:
    case DATA_3:
    case DATA_4:
    case DATA_5:
        build_data_packet();
        A7105_WriteData(packet, PACKET_LEN, state == DATA_5 ? static_cast<u8>(channel + SECOND_CHANNEL_STEP) : channel);
        state = state == DATA_5 ? static_cast<u8>(DATA_1) : static_cast<u8>(state + 1);
        return DATA_DELAY;
    default:
        return 0;
    }
}

void initialize(void)
{
    // Stopped first so that the callback cannot run on a half-reset chip or state.
    CLOCK_StopTimer();
    A7105SETUP_Run(&setup);
    sessionid = static_cast<u32>(std::rand());
    channel = allowed_ch[static_cast<unsigned>(std::rand()) % allowed_ch.size()];
    PROTOCOL_SetBindState(BIND_FOREVER);
    state = BIND_1;
    packet_count = 0;
    CLOCK_StartTimer(FIRST_DELAY, hubsan_cb);
}

} // namespace

uintptr_t HUBSAN_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        initialize();
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_HUBSAN], cmd);
}
