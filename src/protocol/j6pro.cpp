/* The J6Pro protocol over the CYRF6936: the two-way bind exchange and
   the data packet sent four times over three channels. */
#include <array>
#include <cstring>

#include "config/model.h"
#include "mixer.h"
#include "protocol/cyrf6936.h"
#include "protocol/cyrf_sopcodes.h"
#include "protocol/cyrf6936_setup.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

// Binds a receiver and then streams channel values, as a state machine that one timer callback
// steps through, returning the delay to its next run. A bind start repeats send, listen and check
// until a receiver echoes the id, sends six confirmations, then joins the path an ordinary start
// takes directly: pick hop channels, derive codes from the id, send frames. The packet buffer
// lives on between steps, so a step may send what an earlier one left there. The states must stay
// consecutive, because the code adds 1 to them and uses their distance as an index.
enum PktState : u8 {
    J6PRO_BIND = 0,
    J6PRO_BIND_01,
    J6PRO_BIND_03_START,
    J6PRO_BIND_03_CHECK,
    J6PRO_BIND_05_1,
    J6PRO_BIND_05_2,
    J6PRO_BIND_05_3,
    J6PRO_BIND_05_4,
    J6PRO_BIND_05_5,
    J6PRO_BIND_05_6,
    J6PRO_CHANSEL,
    J6PRO_CHAN_1,
    J6PRO_CHAN_2,
    J6PRO_CHAN_3,
    J6PRO_CHAN_4,
};
static_assert(J6PRO_CHANSEL == 10 && J6PRO_CHAN_4 == 14, "fifteen states");

constexpr int SOP_LEN = 8;
constexpr int DATA_CODE_LEN = 16;
constexpr int PACKET_LEN = 16;
constexpr int BIND_PACKET_LEN = 9;
constexpr int FIXED_ID_BYTES = 4;       /* of the id, XOR-ed with the model's */
constexpr int HOPS = 3;
constexpr u8 HOP_SPACING = 5;
constexpr u8 HOP_LOWEST = 8;
constexpr u8 HOP_HIGHEST = 77;

/* Channels sent; the rest of the twelve slots carry 0xFF */
constexpr int SENT_CHANNELS = 8;
constexpr int SLOTS = 12;
constexpr s32 VALUE_CENTRE = 512;
constexpr s32 VALUE_TOP = 1023;
static_assert(SLOTS * 2 <= 24, "the upper bits fit the 24-bit field");

constexpr u32 PREAMBLE = 0x023333;
constexpr u8 BIND_CHANNEL = 0x52;
constexpr u8 ANSWER_CHANNEL = 0x53;
constexpr u8 CONFIRM_CHANNEL = 0x54;

constexpr u8 TX_DONE_BITS = 0x06;        /* either one in CYRF_04_TX_IRQ_STATUS */
constexpr u8 RX_DONE_BITS = 0x1A;        /* all of them in CYRF_07_RX_IRG_STATUS */
constexpr u8 ANSWER_LEN = 15;           /* also the length sent back */
constexpr u8 ANSWER_KIND = 3;
constexpr u8 CONFIRM_KIND = 5;
constexpr int ANSWER_ID_AT = 3;

/* Delays of the timer callback */
constexpr u16 FIRST_DELAY = 2400;
// One unanswered bind attempt takes 3000 + 30000 + 500 = 33500 before the next send.
constexpr u16 BIND_SEND_DELAY = 3000;
constexpr u16 LISTEN_DELAY = 30000;
constexpr u16 ANSWERED_DELAY = 2000;
constexpr u16 NO_ANSWER_DELAY = 500;
constexpr u16 CONFIRM_DELAY = 4600;
constexpr u16 HOP_DELAY = 3550;
constexpr u16 FRAME_REST = 13900;
static_assert(3 * HOP_DELAY + FRAME_REST == 24550, "one frame of four sends");

/* Start-of-packet codes, the bind code, the data code and the chip set-up
   (the power register's values are or-ed with the model's power) */
constexpr std::array<u8, SOP_LEN> bind_sop_code = {0x62, 0xDF, 0xC1, 0x49, 0xDF, 0xB1, 0xC0, 0x49};
constexpr std::array<u8, DATA_CODE_LEN> data_code = {
    0x02, 0xF9, 0x93, 0x97, 0x02, 0xFA, 0x5C, 0xE3,
    0x01, 0x2B, 0xF1, 0xDB, 0x01, 0x32, 0xBE, 0x6F,
};
constexpr std::array<RegValue, 16> setup_regs = {{
    {CYRF_28_CLK_EN, 0x02},
    {CYRF_32_AUTO_CAL_TIME, 0x3C},
    {CYRF_35_AUTOCAL_OFFSET, 0x14},
    {CYRF_1C_TX_OFFSET_MSB, 0x05},
    {CYRF_1B_TX_OFFSET_LSB, 0x55},
    {CYRF_0D_IO_CFG, 0x04},
    {CYRF_0E_GPIO_CTRL, 0x20},
    {CYRF_0C_XTAL_CTRL, 0xC0},
    {CYRF_0F_XACT_CFG, 0x25},
    {CYRF_03_TX_CFG, 0x05},
    {CYRF_06_RX_CFG, 0x8A},
    {CYRF_03_TX_CFG, 0x28},
    {CYRF_12_DATA64_THOLD, 0x0E},
    {CYRF_10_FRAMING_CFG, 0xEE},
    {CYRF_1F_TX_OVERRIDE, 0x00},
    {CYRF_1E_RX_OVERRIDE, 0x00},
}};


u8 state;
u8 packet[PACKET_LEN];
/* The three hop channels and a copy of the first */
u8 radio_ch[HOPS + 1];
u8 num_channels;
u8 cyrfmfg_id[CYRF_MFG_ID_LEN];

void cyrf_init(void)
{
    CYRFSETUP_WriteRegs(setup_regs, static_cast<u8>(Model.tx_power));
    CYRF_ConfigDataCode(data_code.data(), DATA_CODE_LEN);
    CYRF_WritePreamble(PREAMBLE);
    // Read afresh at each start, since XOR-ing the same fixed id in twice would cancel it. The
    // lowest byte of the fixed id goes into byte 0, and a fixed id of 0 changes nothing.
    CYRF_GetMfgData(cyrfmfg_id);
    for (int i = 0; i < FIXED_ID_BYTES; i++)
        cyrfmfg_id[i] ^= static_cast<u8>(Model.fixed_id >> (8 * i));
}

void build_bind_packet(void)
{
    packet[0] = 0x01;
    packet[1] = 0x01;
    packet[2] = 0x56;
    memcpy(packet + 3, cyrfmfg_id, CYRF_MFG_ID_LEN);
}

// Each sent channel has its low 8 bits in its own byte and its top 2 bits in a shared 24-bit
// field. Half of full scale gives 256 + 512 = 768, or 0x300: in slot 1 that puts 0x00 in packet[2]
// and 3 << 2 = 0x0C in the field.
void build_data_packet(void)
{
    packet[0] = 0xAA;
    u32 upper = 0;
    for (int i = 0; i < SLOTS; i++) {
        if (i >= num_channels) {
            packet[1 + i] = 0xFF;
            continue;
        }
        s32 value = Channels[i] * VALUE_CENTRE / CHANNEL_FULL_SCALE + VALUE_CENTRE;
        // Full scale reaches 1024, which needs an eleventh bit and would spill into the next
        // slot's pair, so it is held at 1023.
        value = value < 0 ? 0 : value > VALUE_TOP ? VALUE_TOP : value;
        packet[1 + i] = static_cast<u8>(value);
        upper |= static_cast<u32>(value >> 8) << (2 * i);
    }
    packet[13] = static_cast<u8>(upper);
    packet[14] = static_cast<u8>(upper >> 8);
    packet[15] = static_cast<u8>(upper >> 16);
}

void cyrf_bindinit(void)
{
    CYRF_WriteRegister(CYRF_03_TX_CFG, 0x2F);
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    CYRF_ConfigSOPCode(bind_sop_code.data());
    CYRF_ConfigCRCSeed(0);
    CYRF_WriteRegister(CYRF_06_RX_CFG, 0x4A);
    CYRF_WriteRegister(CYRF_05_RX_CTRL, 0x83);
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    CYRF_WriteRegister(CYRF_0F_XACT_CFG, 0x25);
    CYRF_WriteRegister(CYRF_02_TX_CTRL, 0x40);
    // BIND_01 sends this buffer without building it, so it must be ready here.
    build_bind_packet();
}

/* The row and seed come from the id; the seed's terms may go below zero,
   so they are summed unsigned and wrap */
void cyrf_datainit(void)
{
    const u8 *m = cyrfmfg_id;
    CYRF_WriteRegister(CYRF_0F_XACT_CFG, 0x25);
    // The inner cast wraps a negative sum into 0 to 255 before the remainder, so the row is never
    // negative: -10 becomes 246.
    const u8 row = static_cast<u8>(static_cast<u8>(m[0] + m[1] + m[2] + m[3] - m[5]) % CYRF_SOPCODES.size());
    CYRF_ConfigSOPCode(CYRF_SOPCODES[row].data());
    const u32 high = static_cast<u32>(m[2]) + m[3] - m[4] + m[5];
    // Cut to a byte so that a negative result does not fill the high half with ones. With m[1] =
    // 5, m[4] = 10 and m[5] = 2 it is -3, kept as 0xFD.
    const u32 low = static_cast<u8>(static_cast<u32>(m[1]) - m[4] + m[5]);
    CYRF_ConfigCRCSeed(static_cast<u16>(high << 8 | low));
}

void set_radio_channels(void)
{
    CYRF_FindBestChannels(radio_ch, HOPS, HOP_SPACING, HOP_LOWEST, HOP_HIGHEST);
    radio_ch[HOPS] = radio_ch[0];
}

// A status of 0x12 lacks one of the three bits and fails; the length and count are read only after
// the flags pass.
bool answer_ready(void)
{
    return (CYRF_ReadRegister(CYRF_07_RX_IRG_STATUS) & RX_DONE_BITS) == RX_DONE_BITS &&
           CYRF_ReadRegister(CYRF_0A_RX_LENGTH) == ANSWER_LEN && CYRF_ReadRegister(CYRF_09_RX_COUNT) == ANSWER_LEN;
}

/* A receiver echoing this id is confirmed on its channel; anything else
   sends the bind packet again (rebuilt, as a read answer overwrote it) */
u16 check_answer(void)
{
    if (answer_ready()) {
        CYRF_ReadDataPacket(packet);
        if (packet[0] == ANSWER_KIND && memcmp(packet + ANSWER_ID_AT, cyrfmfg_id, CYRF_MFG_ID_LEN) == 0) {
            // Only the first byte changes: the rest of the answer stays in the buffer and goes
            // back as received in the six confirmations.
            packet[0] = CONFIRM_KIND;
            // The six confirmation steps set neither channel nor direction, so both are set here.
            CYRF_ConfigRFChannel(CONFIRM_CHANNEL);
            CYRF_ConfigRxTx(1);
            state = J6PRO_BIND_05_1;
            return ANSWERED_DELAY;
        }
        build_bind_packet();
    }
    state = J6PRO_BIND_01;
    return NO_ANSWER_DELAY;
}

// The index is the state's distance from CHAN_1, so CHAN_4 (14 - 11 = 3) uses the copy of the
// first channel. The buffer is not rebuilt here, so the four sends of a frame carry the same
// values.
u16 send_data(void)
{
    CYRF_ConfigRFChannel(radio_ch[state - J6PRO_CHAN_1]);
    CYRF_ConfigRxTx(1);
    CYRF_WriteDataPacket(packet);
    if (state == J6PRO_CHAN_4) {
        state = J6PRO_CHAN_1;
        return FRAME_REST;
    }
    state++;
    return HOP_DELAY;
}

u16 j6pro_cb(void)
{
    switch (state) {
    case J6PRO_BIND:
        cyrf_bindinit();
        [[fallthrough]];
    case J6PRO_BIND_01:
        CYRF_ConfigRFChannel(BIND_CHANNEL);
        CYRF_ConfigRxTx(1);
        CYRF_WriteRegister(CYRF_0F_XACT_CFG, 0x25);
        CYRF_WriteDataPacketLen(packet, BIND_PACKET_LEN);
        state = J6PRO_BIND_03_START;
        return BIND_SEND_DELAY;
    case J6PRO_BIND_03_START:
        CYRFSETUP_WaitSent(TX_DONE_BITS); /* not retried */
        // Done after the wait, as changing the channel earlier could cut off a packet still going
        // out.
        CYRF_ConfigRFChannel(ANSWER_CHANNEL);
        CYRF_ConfigRxTx(0);
        CYRF_WriteRegister(CYRF_06_RX_CFG, 0x4A);
        CYRF_WriteRegister(CYRF_05_RX_CTRL, 0x83);
        state = J6PRO_BIND_03_CHECK;
        return LISTEN_DELAY;
    case J6PRO_BIND_03_CHECK:
        return check_answer();
    case J6PRO_BIND_05_1:
    case J6PRO_BIND_05_2:
    case J6PRO_BIND_05_3:
    case J6PRO_BIND_05_4:
    case J6PRO_BIND_05_5:
    case J6PRO_BIND_05_6:
        CYRF_WriteRegister(CYRF_0F_XACT_CFG, 0x25);
        CYRF_WriteDataPacketLen(packet, ANSWER_LEN);
        state++;
        return CONFIRM_DELAY;
    // cyrf_init sets neither the start-of-packet code nor the CRC seed, so both kinds of start
    // must pass through here before sending data.
    case J6PRO_CHANSEL:
        PROTOCOL_SetBindState(0);
        set_radio_channels();
        cyrf_datainit();
        state = J6PRO_CHAN_1;
        [[fallthrough]];
    case J6PRO_CHAN_1:
        // Power and channels are sampled once per frame of four sends.
        CYRF_SetPower(Model.tx_power);
        build_data_packet();
        return send_data();
    case J6PRO_CHAN_2:
    case J6PRO_CHAN_3:
    case J6PRO_CHAN_4:
        return send_data();
    default:
        return 0;
    }
}

void initialize(bool bind)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    num_channels = SENT_CHANNELS;
    if (bind) {
        state = J6PRO_BIND;
        PROTOCOL_SetBindState(BIND_FOREVER);
    } else {
        state = J6PRO_CHANSEL;
    }
    CLOCK_StartTimer(FIRST_DELAY, j6pro_cb);
}

} // namespace

uintptr_t J6PRO_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        initialize(cmd == PROTOCMD_BIND);
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_J6PRO], cmd);
}
