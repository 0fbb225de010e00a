/* The VODU protocol over the CYRF6936: binding, channel, bind and failsafe
   packets with their scrambling, hopping over three channels, telemetry. */
#include <algorithm>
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
#include "telemetry.h"
#include "telemetry/telem_vodu.h"
#include "telemetry/telem_vodu_standin.h"

/* The option group: telemetry on (0) or off; shown through _tr. */
const char *const vodu_opts[] = {
    "Telemetry", "On", "Off", nullptr,
    nullptr,
};

namespace {

enum PktState : u8 {
    VODU_BIND = 0,
    VODU_BIND_SENDCH,
    VODU_BOUND,
    VODU_BOUND_1,
    VODU_BOUND_2,
    VODU_BOUND_3,
    VODU_BOUND_4,
    VODU_BOUND_5,
    VODU_BOUND_6,
    VODU_BOUND_7,
    VODU_BOUND_8,
    VODU_BOUND_9,
    VODU_BOUND_10,
};
static_assert(VODU_BOUND_10 == 12, "bound states");

/* Low nibble of byte 0; a data packet adds its channel group. */
enum PacketKind : u8 {
    KIND_FAILSAFE_LOW = 0x7,
    KIND_FAILSAFE_HIGH = 0x8,
    KIND_BIND = 0xA,
    KIND_DATA = 0xB,
};
static_assert(KIND_DATA + 2 <= 0xF, "three data kinds in the low nibble");

constexpr int PACKET_LEN = 16;
static_assert(PACKET_LEN == VODU_FRAME_LEN, "frames arrive in the packet buffer");
constexpr int SCRAMBLE_LEN = 4;          /* bytes of the manufacturing id the XOR cycles through */
constexpr int HOPS = 3;
constexpr int PACKETS_PER_HOP = 4;
constexpr u8 HOP_SPACING = 4;
constexpr u8 HOP_LOWEST = 4;
constexpr u8 HOP_HIGHEST = 80;
constexpr int GROUP_SIZE = 4;            /* channels of one data packet */
constexpr int MAX_CHANNELS = NUM_OUT_CHANNELS;
constexpr int LOW_BEACON_CHANNELS = 8;
constexpr int HIGH_BEACON_CHANNELS = MAX_CHANNELS - LOW_BEACON_CHANNELS;
static_assert(MAX_CHANNELS % GROUP_SIZE == 0, "whole groups");

constexpr s16 BIND_PACKETS = 4;
constexpr u32 BIND_MSEC = 12000;
constexpr u32 ID_MODULO = 1000000;

/* A channel of 10000 (100 %) goes on the air as 1600 */
constexpr s32 AIR_FULL_SCALE = 1600;

/* Byte 9 of a data packet, with the sign of the group's first channel in
   bit 7 and of the next ones below it */
constexpr u8 DATA_SIGNS_BASE = 0x0B;
constexpr u8 FIRST_CHANNEL_BIT = 0x80;
/* Byte 10: a fixed id, and (with it) a bind in progress */
constexpr u8 FLAG_FIXED_ID = 0x80;
constexpr u8 FLAG_BINDING = 0x40;

constexpr u8 TX_CFG_BASE = 0x08;         /* or-ed with the model's power */
constexpr u8 RX_FRAME_BIT = 0x20;        /* in CYRF_07_RX_IRG_STATUS */
constexpr u8 RX_STATUS_CLEAR = 0x80;
constexpr u8 RX_START = 0x87;
constexpr u8 TELEMETRY_NIBBLE = 0x3;

/* Delays of the timer callbacks */
constexpr u16 FIRST_DELAY = 2400;
constexpr u16 PLAIN_HALF = 1200;         /* send, then check and hop */
constexpr u16 SEND_TO_CHECK = 900;
constexpr u16 WINDOW_STEP = 100;
constexpr u16 NO_WINDOW = 1500;          /* rest of the period without listening */

/* txState: 0 send, 1 check, 2-15 receive window, 16 end of the period */
constexpr u8 TX_SEND = 0;
constexpr u8 TX_CHECK = 1;
constexpr u8 TX_WINDOW_LAST = 15;
constexpr u8 TX_CYCLE_END = 16;


/* Chip set-up; the model's power is or-ed into CYRF_03_TX_CFG */
constexpr std::array<RegValue, 22> init_regs = {{
    {CYRF_1D_MODE_OVERRIDE, 0x39},
    {CYRF_03_TX_CFG, 0x08},
    {CYRF_06_RX_CFG, 0x4A},
    {CYRF_0B_PWR_CTRL, 0x00},
    {CYRF_0D_IO_CFG, 0x04},
    {CYRF_0E_GPIO_CTRL, 0x20},
    {CYRF_10_FRAMING_CFG, 0xA4},
    {CYRF_11_DATA32_THOLD, 0x05},
    {CYRF_12_DATA64_THOLD, 0x0E},
    {CYRF_1B_TX_OFFSET_LSB, 0x55},
    {CYRF_1C_TX_OFFSET_MSB, 0x05},
    {CYRF_32_AUTO_CAL_TIME, 0x3C},
    {CYRF_35_AUTOCAL_OFFSET, 0x14},
    {CYRF_39_ANALOG_CTRL, 0x01},
    {CYRF_1E_RX_OVERRIDE, 0x10},
    {CYRF_1F_TX_OVERRIDE, 0x00},
    {CYRF_01_TX_LENGTH, 0x10},
    {CYRF_0C_XTAL_CTRL, 0xC0},
    {CYRF_0F_XACT_CFG, 0x10},
    {CYRF_27_CLK_OVERRIDE, 0x02},
    {CYRF_28_CLK_EN, 0x02},
    {CYRF_0F_XACT_CFG, 0x28},
}};

PktState state;
s16 bind_counter;
u8 txState;
u8 packet[PACKET_LEN];
u32 fixed_id;
u8 use_fixed_id;
/* The three hop channels and copies of the first two, so that the two
   after the current one read without wrapping */
u8 radio_ch[HOPS + 2];
const u8 *radio_ch_ptr = radio_ch;
u8 pkt_num;
u8 cyrfmfg_id[CYRF_MFG_ID_LEN];
u8 num_channels;
u8 ch_idx;
u8 failsafe_pkt;

u8 tx_cfg(void)
{
    return static_cast<u8>(TX_CFG_BASE | Model.tx_power);
}

void cyrf_init(void)
{
    CYRFSETUP_WriteRegs(init_regs, static_cast<u8>(Model.tx_power));
}

void cyrf_set_bound_sop_code(void)
{
    u8 crc = static_cast<u8>(cyrfmfg_id[0] + (cyrfmfg_id[1] >> 6) + cyrfmfg_id[2]);
    if (!crc)
        crc = 1;
    const u8 row = static_cast<u8>(cyrfmfg_id[0] * 4 + cyrfmfg_id[1] + cyrfmfg_id[2]) % VODU_SOP_ROWS;
    CYRF_ConfigRxTx(1);
    CYRF_ConfigCRCSeed(static_cast<u16>(crc << 8 | crc));
    CYRF_ConfigSOPCode(CYRF_SOPCODES[row].data());
    CYRF_WriteRegister(CYRF_03_TX_CFG, tx_cfg());
}

/* The model's count kept to 1..12 and rounded up to whole groups, so that
   no count from a model file reaches past the last channel */
u8 group_channels(void)
{
    const int n = std::clamp<int>(Model.num_channels, 1, MAX_CHANNELS);
    return static_cast<u8>((n + GROUP_SIZE - 1) / GROUP_SIZE * GROUP_SIZE);
}

u8 packet_type(u8 kind)
{
    return static_cast<u8>(num_channels << 4 | kind);
}

/* Bytes 10-15, the same on every kind */
void write_suffix(void)
{
    u8 flags = 0;
    if (use_fixed_id)
        flags = bind_counter > 0 ? FLAG_FIXED_ID | FLAG_BINDING : FLAG_FIXED_ID;
    packet[10] = static_cast<u8>(flags | (PACKETS_PER_HOP - 1 - pkt_num));
    packet[11] = radio_ch_ptr[1];
    packet[12] = radio_ch_ptr[2];
    packet[13] = static_cast<u8>(fixed_id);
    packet[14] = static_cast<u8>(fixed_id >> 8);
    packet[15] = static_cast<u8>(fixed_id >> 16);
}

void build_bind_packet(void)
{
    packet[0] = packet_type(KIND_BIND);
    packet[1] = static_cast<u8>(bind_counter);
    packet[2] = static_cast<u8>(static_cast<u16>(bind_counter) >> 8);
    packet[3] = radio_ch_ptr[0];
    packet[4] = radio_ch_ptr[1];
    packet[5] = radio_ch_ptr[2];
    for (int i = 0; i < 4; i++)
        packet[6 + i] = cyrfmfg_id[i];
    write_suffix();
    for (int i = 0; i < 3; i++)
        packet[13 + i] ^= cyrfmfg_id[i];
}

/* The magnitudes of channel group ch_idx with their signs in byte 9 */
void build_data_packet(void)
{
    packet[0] = packet_type(static_cast<u8>(KIND_DATA + ch_idx));
    u8 signs = DATA_SIGNS_BASE;
    for (int i = 0; i < GROUP_SIZE; i++) {
        s32 v = Channels[ch_idx * GROUP_SIZE + i] * AIR_FULL_SCALE / CHANNEL_FULL_SCALE;
        if (v < 0) {
            signs |= static_cast<u8>(FIRST_CHANNEL_BIT >> i);
            v = -v;
        }
        packet[1 + 2 * i] = static_cast<u8>(v);
        packet[2 + 2 * i] = static_cast<u8>(v >> 8);
    }
    packet[9] = signs;
    write_suffix();
    ch_idx++;
    if (ch_idx * GROUP_SIZE >= num_channels)
        ch_idx = 0;
}

/* Failsafe percentages of channels 1-8 (lower) or 9-12 (upper, whose
   bytes 5-8 stay zero) with the mask of those that have one */
void build_beacon(bool upper)
{
    const int first = upper ? LOW_BEACON_CHANNELS : 0;
    const int count = upper ? HIGH_BEACON_CHANNELS : LOW_BEACON_CHANNELS;
    packet[0] = packet_type(upper ? KIND_FAILSAFE_HIGH : KIND_FAILSAFE_LOW);
    u8 mask = 0;
    for (int k = 0; k < LOW_BEACON_CHANNELS; k++) {
        const int ch = first + k;
        u8 value = 0;
        if (k < count && ch < Model.num_channels && (Model.limits[ch].flags & CH_FAILSAFE_EN)) {
            value = static_cast<u8>(Model.limits[ch].failsafe);
            mask |= static_cast<u8>(FIRST_CHANNEL_BIT >> k);
        }
        packet[1 + k] = value;
    }
    packet[9] = mask;
    write_suffix();
}

/* Bytes 1-15 XOR-ed with the manufacturing id; its own inverse */
void scramble(void)
{
    for (int k = 1; k < PACKET_LEN; k++)
        packet[k] ^= cyrfmfg_id[(k - 1) % SCRAMBLE_LEN];
}

void end_bind_count(void)
{
    if (bind_counter > 0 && --bind_counter == 0)
        PROTOCOL_SetBindState(0);
}

void VODU_BuildPacket(void)
{
    switch (state) {
    case VODU_BIND:
        bind_counter--;
        build_bind_packet();
        state = VODU_BIND_SENDCH;
        break;
    case VODU_BIND_SENDCH:
        bind_counter--;
        build_data_packet();
        scramble();
        if (bind_counter > 0) {
            state = VODU_BIND;
        } else {
            state = VODU_BOUND;
            PROTOCOL_SetBindState(0);
        }
        break;
    case VODU_BOUND_10: {
        const bool upper = num_channels > LOW_BEACON_CHANNELS && failsafe_pkt;
        build_beacon(upper);
        failsafe_pkt = !failsafe_pkt;
        scramble();
        state = VODU_BOUND_1;
        break;
    }
    default:
        build_data_packet();
        scramble();
        state = static_cast<PktState>(state + 1);
        end_bind_count();
        break;
    }
    pkt_num = (pkt_num + 1) % PACKETS_PER_HOP;
}

void send_packet(void)
{
    VODU_BuildPacket();
    CYRF_WriteDataPacket(packet);
}

/* After the last bind packet has gone: on to the bound code */
void leave_bind_code(void)
{
    if (state == VODU_BOUND) {
        state = VODU_BOUND_3;
        cyrf_set_bound_sop_code();
    }
}

/* After the fourth packet on a channel: the next one */
void hop_if_due(void)
{
    if (pkt_num != 0)
        return;
    CYRF_WriteRegister(CYRF_03_TX_CFG, tx_cfg());
    radio_ch_ptr = radio_ch_ptr == &radio_ch[HOPS - 1] ? radio_ch : radio_ch_ptr + 1;
    CYRF_ConfigRFChannel(*radio_ch_ptr);
}

/* Descrambles and decodes the packet buffer when it holds telemetry */
void take_frame(void)
{
    if (packet[0] >> 4 != TELEMETRY_NIBBLE)
        return;
    scramble();
    TELEMETRY_DecodeVodu(packet);
}

/* This platform's radio hears nothing: the stand-in receiver's frame,
   scrambled as a receiver sends it, is taken as if it had been heard, so
   that the telemetry pages have values to show */
void synthesize_frame(void)
{
    TELEMETRY_VoduStandInFrame(packet);
    scramble();
    take_frame();
    for (volatile u8 &bits : Telemetry.updated)
        bits = 0xFF;
}

u16 vodu_cb(void)
{
    if (txState == TX_SEND) {
        txState = TX_CHECK;
        send_packet();
        return PLAIN_HALF;
    }
    txState = TX_SEND;
    const bool done = CYRFSETUP_WaitSent(CYRFSETUP_TX_DONE);
    /* taken whether or not the send was seen: the next packet leaves
       VODU_BOUND, and the bound code would never come */
    leave_bind_code();
    if (done)
        hop_if_due();
    return PLAIN_HALF;
}

u16 vodu_telemetry_cb(void)
{
    if (txState == TX_SEND) {
        txState = TX_CHECK;
        send_packet();
        return SEND_TO_CHECK;
    }
    u16 delay = WINDOW_STEP;
    if (txState == TX_CHECK) {
        const bool done = CYRFSETUP_WaitSent(CYRFSETUP_TX_DONE);
        leave_bind_code();
        if (!done || pkt_num == 0 || bind_counter > 0) {
            delay = NO_WINDOW;
            txState = TX_WINDOW_LAST;
        } else {
            CYRF_ConfigRxTx(0);
            CYRF_WriteRegister(CYRF_07_RX_IRG_STATUS, RX_STATUS_CLEAR);
            CYRF_WriteRegister(CYRF_05_RX_CTRL, RX_START);
        }
    } else {
        /* the rest of the window is waited out, so the period stays the same */
        const u16 rest = static_cast<u16>((TX_CYCLE_END - txState) * WINDOW_STEP);
        if (CYRF_ReadRegister(CYRF_07_RX_IRG_STATUS) & RX_FRAME_BIT) {
            CYRF_ReadDataPacket(packet);
            take_frame();
        }
        synthesize_frame();
        delay = rest;
        txState = TX_WINDOW_LAST;
    }
    if (++txState == TX_CYCLE_END) {
        CYRF_ConfigRxTx(1);
        hop_if_due();
        txState = TX_SEND;
    }
    return delay;
}

void initialize(void)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    CYRF_GetMfgData(cyrfmfg_id);

    CYRF_ConfigRxTx(1);
    CYRF_ConfigCRCSeed(0);
    CYRF_ConfigSOPCode(CYRF_SOPCODES[0].data()); /* the bind code */

    CYRF_FindBestChannels(radio_ch, HOPS, HOP_SPACING, HOP_LOWEST, HOP_HIGHEST);
    tfp_printf("Radio Channels:");
    for (int i = 0; i < HOPS; i++)
        tfp_printf(" %02x", radio_ch[i]);
    tfp_printf("\n");
    radio_ch[HOPS] = radio_ch[0];
    radio_ch[HOPS + 1] = radio_ch[1];

    use_fixed_id = 0;
    failsafe_pkt = 0;
    radio_ch_ptr = radio_ch;
    memset(&Telemetry, 0, sizeof Telemetry);
    TELEMETRY_SetType(TELEM_VODU);
    TELEMETRY_VoduStandInStart();
    CYRF_ConfigRFChannel(*radio_ch_ptr);

    num_channels = group_channels();
    pkt_num = 0;
    ch_idx = 0;
    txState = TX_SEND;

    if (Model.fixed_id) {
        fixed_id = Model.fixed_id;
        use_fixed_id = 1;
        state = VODU_BOUND_1;
        bind_counter = 0;
        cyrf_set_bound_sop_code();
    } else {
        fixed_id = ((radio_ch[0] ^ cyrfmfg_id[0] ^ cyrfmfg_id[3]) << 16 |
                    (radio_ch[1] ^ cyrfmfg_id[1] ^ cyrfmfg_id[4]) << 8 |
                    (radio_ch[2] ^ cyrfmfg_id[2] ^ cyrfmfg_id[5])) % ID_MODULO;
        bind_counter = BIND_PACKETS;
        state = VODU_BIND;
        PROTOCOL_SetBindState(BIND_MSEC);
    }
    CLOCK_StartTimer(FIRST_DELAY, Model.proto_opts[0] == 0 ? vodu_telemetry_cb : vodu_cb);
}

/* Flags the next data packets while the receiver learns the model's id */
void bind(void)
{
    fixed_id = Model.fixed_id;
    bind_counter = BIND_PACKETS;
    use_fixed_id = 1;
    PROTOCOL_SetBindState(BIND_MSEC);
}

} // namespace

uintptr_t VODU_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
        initialize();
        break;
    case PROTOCMD_BIND:
        bind();
        break;
    case PROTOCMD_CURRENT_ID:
        return fixed_id;
    case PROTOCMD_SETOPTIONS:
        PROTOCOL_Init(0);
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_VODU], cmd);
}
