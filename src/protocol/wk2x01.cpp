/* The WK2801, WK2601 and WK2401 protocols over the CYRF6936: bind, data
   and beacon packets, hopping over three channels, the stick bind cut-off. */
#include <algorithm>
#include <array>
#include <cstdlib>

#include "config/model.h"
#include "mixer.h"
#include "protocol/cyrf6936.h"
#include "protocol/cyrf_sopcodes.h"
#include "protocol/cyrf6936_setup.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {
// Text rather than numbers, because the option table below is an array of C strings.
constexpr char COL_LIMIT_MIN[] = "-100";
constexpr char COL_LIMIT_MAX[] = "100";
} // namespace

/* WK2601's options: the channel mode, the collective's direction and
   limit; shown through _tr */
const char *const wk2601_opts[] = {
    "Chan mode", "5+1", "Heli", "6+1", nullptr,
    "COL Inv", "Normal", "Inverted", nullptr,
    "COL Limit", COL_LIMIT_MIN, COL_LIMIT_MAX, nullptr,
    nullptr,
};

namespace {

// Steps of the WK2801 packet cycle. build_2801 reaches the next data step by adding one, so the
// bound values must stay consecutive with the beacon step last. WK2601 and WK2401 choose their
// packets by bind_counter instead.
enum PktState : u8 {
    WK_BIND = 0,
    WK_BOUND_1,
    WK_BOUND_2,
    WK_BOUND_3,
    WK_BOUND_4,
    WK_BOUND_5,
    WK_BOUND_6,
    WK_BOUND_7,
    WK_BOUND_8,
};
static_assert(WK_BOUND_8 == 8, "seven data packets, then the beacon");

/* WK2601's options in proto_opts */
enum Wk2601Opt {
    // Indexes into Model.proto_opts, in the order of the groups in wk2601_opts.
    OPT_CHAN_MODE = 0,
    OPT_COL_INV = 1,
    OPT_COL_LIMIT = 2,
};
// Values follow the order of the "Chan mode" choices in wk2601_opts; reordering one without the
// other would select the wrong frame layout.
enum ChanMode : s16 {
    MODE_5PLUS1 = 0,
    MODE_HELI = 1,
    MODE_6PLUS1 = 2,
};

constexpr int PACKET_LEN = 16;
constexpr int BIND_PREFIX_LEN = 5;
constexpr int HOPS = 3;
constexpr int PACKETS_PER_HOP = 4;
constexpr u8 HOP_SPACING = 4;
constexpr u8 HOP_LOWEST = 4;
constexpr u8 HOP_HIGHEST = 80;
// pkt_num runs from 0 to 11, so it also fits the low nibble of packet byte 12.
constexpr u8 PKT_NUM_CYCLE = 12;
static_assert(PKT_NUM_CYCLE % PACKETS_PER_HOP == 0 && PKT_NUM_CYCLE % 3 == 0,
              "the packet number cycles with the hops and WK2601's three frames");

constexpr s16 BIND_PACKETS = 3;
constexpr u32 BIND_MSEC = 8344;
constexpr s16 STICK_UNSET = 20000;       /* no start position taken yet */
constexpr s32 STICK_MOVED = 3000;        /* elevator plus aileron travel that ends a bind */

constexpr int WK2801_CHANNELS = 8;
constexpr int WK2401_CHANNELS = 4;

/* Byte 9 of a WK2801 beacon: the bind state */
constexpr u8 BEACON_NO_FIXED_ID = 0x99;
constexpr u8 BEACON_BINDING = 0xE4;
constexpr u8 BEACON_BOUND = 0x1B;
// Makes the signed failsafe percentage an unsigned byte: -100 is sent as 28, 0 as 128 and 100 as
// 228.
constexpr u8 FAILSAFE_OFFSET = 128;

/* Checksum seeds of the data and beacon packets */
constexpr u8 CRC_WK2801_DATA = 0x25;
constexpr u8 CRC_WK2801_BEACON = 0x1C;
constexpr u8 CRC_WK2401_DATA = 0x00;
constexpr u8 CRC_WK2601_DATA = 0x3A;

constexpr u8 TX_CFG_BASE = 0x28;         /* or-ed with the model's power */

/* Delays of the timer callback; a packet every 2800 */
constexpr u16 FIRST_DELAY = 2800;
constexpr u16 SEND_DELAY = 1600;
constexpr u16 CHECK_DELAY = 1200;
static_assert(SEND_DELAY + CHECK_DELAY == FIRST_DELAY, "one packet period");

/* txState */
constexpr u8 TX_SEND = 0;
constexpr u8 TX_CHECK = 1;

/* WK2601's "6+1" throttle curve: above the knee the throttle byte climbs
   from its floor, below it the throttle goes out on the second value */
constexpr s32 T_FLOOR = 218;
// The slope constants meet the curve's ends exactly: 780 x 293 = 228540, so the first value above
// the knee still gives 218, and 1000 gives 64460 / 220 + 218 = 511.
constexpr s32 T_KNEE = 779;
constexpr s32 T_TOP = 511;
constexpr s32 T_SLOPE_MUL = 293;
constexpr s32 T_SLOPE_SUB = 228540;
constexpr s32 T_SLOPE_DIV = 220;
constexpr s32 W_SPAN = 780;
constexpr s32 PITCH_CUT_DIV = 29300;
constexpr s32 TEN_BITS = 1023;
constexpr s32 MIDDLE = 512;

/* Failsafe channels of the two beacons */
constexpr std::array<u8, 8> fail_map = {2, 1, 0, 3, 4, 5, 6, 7};

constexpr std::array<u8, 8> sop_code = {0xDF, 0xB1, 0xC0, 0x49, 0x62, 0xDF, 0xC1, 0x49};
static_assert(sop_code == CYRF_SOPCODES[8], "the code of the other CYRF6936 protocols' row 8");
// In each prefix the first four bytes go to packet bytes 0, 1, 4 and 13; the fifth is not sent as
// such but seeds the checksum, and equals the seed of that protocol's data packets.
constexpr std::array<u8, BIND_PREFIX_LEN> init_2801 = {0xC5, 0x34, 0x60, 0x00, 0x25};
constexpr std::array<u8, BIND_PREFIX_LEN> init_2601 = {0xB9, 0x45, 0xB0, 0xF1, 0x3A};
constexpr std::array<u8, BIND_PREFIX_LEN> init_2401 = {0xA5, 0x23, 0xD0, 0xF0, 0x00};
/* Chip set-up around the start-of-packet code; the model's power is
   or-ed into CYRF_03_TX_CFG */
constexpr std::array<RegValue, 18> setup_before_sop = {{
    {CYRF_03_TX_CFG, 0x28},
    {CYRF_06_RX_CFG, 0x4A},
    {CYRF_0B_PWR_CTRL, 0x00},
    {CYRF_0C_XTAL_CTRL, 0xC0},
    {CYRF_0D_IO_CFG, 0x04},
    {CYRF_0F_XACT_CFG, 0x2C},
    {CYRF_10_FRAMING_CFG, 0xEE},
    {CYRF_1B_TX_OFFSET_LSB, 0x55},
    {CYRF_1C_TX_OFFSET_MSB, 0x05},
    {CYRF_1D_MODE_OVERRIDE, 0x18},
    {CYRF_32_AUTO_CAL_TIME, 0x3C},
    {CYRF_35_AUTOCAL_OFFSET, 0x14},
    {CYRF_1E_RX_OVERRIDE, 0x90},
    {CYRF_1F_TX_OVERRIDE, 0x00},
    {CYRF_01_TX_LENGTH, 0x10},
    {CYRF_0F_XACT_CFG, 0x2C},
    {CYRF_28_CLK_EN, 0x02},
    {CYRF_27_CLK_OVERRIDE, 0x02},
}};
constexpr std::array<RegValue, 4> setup_after_sop = {{
    {CYRF_0F_XACT_CFG, 0x28},
    {CYRF_1E_RX_OVERRIDE, 0x10},
    {CYRF_0E_GPIO_CTRL, 0x20},
    {CYRF_0F_XACT_CFG, 0x2C},
}};
static_assert(setup_before_sop[0].reg == CYRF_03_TX_CFG && setup_before_sop[0].value == TX_CFG_BASE,
              "the set-up starts with the power");

PktState state;
s16 bind_counter;
// Tells wk_cb which half of the packet period comes next.
u8 txState;
u8 packet[PACKET_LEN];
u32 fixed_id;
u8 radio_ch[HOPS];
const u8 *radio_ch_ptr = radio_ch;
// Number of the packet to be built next. It starts at 0 together with radio_ch_ptr, so packets 0-3
// go out on the first hop channel, 4-7 on the second and 8-11 on the third.
u8 pkt_num;
u8 last_beacon;
// STICK_UNSET here marks both start positions as not taken; ail_start has no meaning until
// ele_start is set.
s16 ele_start = STICK_UNSET;
s16 ail_start = STICK_UNSET;

// Used again at every hop, so a change of the model's power takes effect without a new
// initialization.
u8 tx_cfg(void)
{
    return static_cast<u8>(TX_CFG_BASE | Model.tx_power);
}

void cyrf_init(void)
{
    // The power goes with the first table because that one holds CYRF_03_TX_CFG; the second has no
    // power register and gets 0.
    CYRFSETUP_WriteRegs(setup_before_sop, static_cast<u8>(Model.tx_power));
    CYRF_ConfigSOPCode(sop_code.data());
    CYRFSETUP_WriteRegs(setup_after_sop, 0);
}

/* center + scale x Channels[ch] / 10000, kept within range of center */
s32 get_channel(int ch, s32 scale, s32 center, s32 range)
{
    // Multiplies before dividing to keep the precision; the division truncates toward zero. With
    // scale 400 and center 0, a channel of -5000 gives -200.
    const s32 value = center + scale * Channels[ch] / CHANNEL_FULL_SCALE;
    return value < center - range ? center - range : value > center + range ? center + range : value;
}

/* Byte 14: init XOR bytes 0..13; byte 15: init plus their sum */
void add_pkt_crc(u8 init)
{
    // Must run after every other byte is final, since both checks cover bytes 0 to 13. The sum
    // wraps at 256.
    u8 x = init;
    u8 sum = init;
    for (int i = 0; i < 14; i++) {
        x ^= packet[i];
        sum = static_cast<u8>(sum + packet[i]);
    }
    packet[14] = x;
    packet[15] = sum;
}

/* Bytes 10..12: the id, its top nibble beside the packet number */
void set_id_bytes(void)
{
    // Sends the low 20 bits of the id; higher bits are dropped. An id of 0x12345 with packet
    // number 7 becomes 0x45, 0x23, 0x17.
    packet[10] = static_cast<u8>(fixed_id);
    packet[11] = static_cast<u8>(fixed_id >> 8);
    packet[12] = static_cast<u8>(((fixed_id >> 12) & 0xF0) | pkt_num);
}

/* Bits 8-17 of a model's id move up two places, bits 18-19 down to 8-9 */
u32 scramble_fixed_id(u32 f)
{
    // A rearrangement of 20 bits, so different ids below 2^20 stay different. For example 0x41234
    // becomes 0x04800 | 0x100 | 0x34 = 0x04934.
    return ((f << 2) & 0xFFC00) | ((f >> 10) & 0x300) | (f & 0xFF);
}

const std::array<u8, BIND_PREFIX_LEN> &bind_prefix(void)
{
    switch (Model.protocol) {
    case PROTOCOL_WK2601: return init_2601;
    case PROTOCOL_WK2401: return init_2401;
    default: return init_2801;
    }
}

void build_bind_pkt(void)
{
    const std::array<u8, BIND_PREFIX_LEN> &init = bind_prefix();
    packet[0] = init[0];
    packet[1] = init[1];
    packet[2] = radio_ch[0];
    packet[3] = radio_ch[1];
    packet[4] = init[2];
    packet[5] = radio_ch[2];
    packet[6] = 0xFF;
    packet[7] = 0x00;
    packet[8] = 0x00;
    packet[9] = 0x32;
    set_id_bytes();
    // Replaces the low id byte just written, so it has to stay between set_id_bytes and the
    // checksum. Bits 1-3 of the id remain, here with 0x10 and in data packets with 0xE0.
    if (Model.protocol == PROTOCOL_WK2401)
        packet[10] = static_cast<u8>((fixed_id & 0x0E) | 0x10);
    packet[13] = init[3];
    add_pkt_crc(init[4]);
}

void build_data_pkt_2801(void)
{
    u16 msb = 0;
    u8 signs = 0;
    for (int i = 0; i < WK2801_CHANNELS; i++) {
        // Full travel gives 400; the limit of 1023 keeps larger channel values within the ten bits
        // sent.
        const s32 value = get_channel(i, 400, 0, 1023);
        const u16 mag = static_cast<u16>(std::abs(value));
        // Byte 4 is skipped because it holds high bits: channels 0-3 use bytes 0-3 and channels
        // 4-7 use bytes 5-8.
        packet[i < 4 ? i : i + 1] = static_cast<u8>(mag);
        // Each channel pushes its bits 8-9 in from the right, so channel 0 ends in the top two
        // bits of byte 4 and channel 7 in the lowest two of byte 9. A value of -400 (0x190) sends
        // 0x90, high bits 01 and its sign bit in byte 13.
        msb = static_cast<u16>(msb << 2 | mag >> 8);
        if (value < 0)
            signs |= static_cast<u8>(1 << i);
    }
    packet[4] = static_cast<u8>(msb >> 8);
    packet[9] = static_cast<u8>(msb);
    packet[13] = signs;
    set_id_bytes();
    add_pkt_crc(CRC_WK2801_DATA);
}

/* The failsafe values of four channels, alternately 5..8 and 3, 2, 1, 4 */
void build_beacon_pkt_2801(void)
{
    // Flipped before use, so the first beacon after initialization carries channels 5 to 8.
    last_beacon ^= 1;
    packet[0] = 0;
    for (int k = 0; k < 4; k++) {
        const Limit &limit = Model.limits[fail_map[4 * last_beacon + k]];
        if (limit.flags & CH_FAILSAFE_EN) {
            packet[1 + k] = static_cast<u8>(limit.failsafe + FAILSAFE_OFFSET);
            // The mask bit tells the receiver's side of the link which slots hold a value; a slot
            // without failsafe is sent as zero with its bit clear.
            packet[0] |= static_cast<u8>(1 << k);
        } else {
            packet[1 + k] = 0;
        }
    }
    // The loop left the fourth value in byte 4. It must move to byte 5 before byte 4 is
    // overwritten with the marker of which four channels these are.
    packet[5] = packet[4];
    packet[4] = static_cast<u8>(0x40 * last_beacon);
    packet[6] = radio_ch[0];
    packet[7] = radio_ch[1];
    packet[8] = radio_ch[2];
    // Relies on build_2801 lowering bind_counter after the beacon is built; otherwise a count of 1
    // would already read as bound.
    packet[9] = !Model.fixed_id ? BEACON_NO_FIXED_ID : bind_counter > 0 ? BEACON_BINDING : BEACON_BOUND;
    set_id_bytes();
    packet[13] = 0;
    add_pkt_crc(CRC_WK2801_BEACON);
}

/* Each channel in a coarse and a fine part, both around 512 */
void build_data_pkt_2401(void)
{
    // Position of each channel's coarse byte, with the fine byte right after it; bytes 4 and 9 are
    // left free for the high bits.
    constexpr std::array<int, WK2401_CHANNELS> at = {0, 2, 5, 7};
    u16 msb = 0;
    for (int i = 0; i < WK2401_CHANNELS; i++) {
        const s32 value = get_channel(i, 2048, 0, 2560);
        const s32 mag = std::abs(value);
        s32 base = mag >> 2;
        s32 fine = mag & 3;
        // The coarse part stops at 511 and the excess moves to the fine part. A value of 2248 has
        // a quarter of 562, so fine becomes 50 x 4 = 200 and the pair is sent as 1023 and 712;
        // -2248 is sent as 1 and 312.
        if (base >= 512) {
            fine = (base - 512) << 2;
            base = 511;
        }
        base = value >= 0 ? MIDDLE + base : MIDDLE - base;
        fine = value >= 0 ? MIDDLE + fine : MIDDLE - fine;
        packet[at[i]] = static_cast<u8>(base);
        packet[at[i] + 1] = static_cast<u8>(fine);
        // One nibble per channel, channel 0 topmost: bits 8-9 of the coarse value above bits 8-9
        // of the fine one.
        msb = static_cast<u16>(msb << 4 | ((base >> 6) & 0x0C) | ((fine >> 8) & 0x03));
    }
    packet[4] = static_cast<u8>(msb >> 8);
    packet[9] = static_cast<u8>(msb);
    set_id_bytes();
    packet[10] = static_cast<u8>((fixed_id & 0x0E) | 0xE0);
    packet[13] = 0xF0;
    add_pkt_crc(CRC_WK2401_DATA);
}

/* Four channels in bytes 0..4, then one of three frames: the sixth
   channel's values as the mode wants them. Bytes 5..9 start empty in every
   packet, and bytes 7 and 8 take the mode's flags in every frame. */
void build_data_pkt_2601(void)
{
    u8 msb = 0;
    for (int i = 0; i < 4; i++) {
        const s32 value = get_channel(i, 400, 0, 511);
        const s32 mag = std::abs(value);
        packet[i] = static_cast<u8>(mag);
        // Two bits per channel, sign then ninth magnitude bit, with channel 0 on top. The
        // throttle, channel 2, therefore sits in bits 2-3, which the "6+1" mode rewrites below.
        msb = static_cast<u8>(msb << 2 | (value < 0 ? 2 : 0) | ((mag >> 8) & 1));
    }
    packet[4] = msb;
    for (int i = 5; i <= 9; i++)
        packet[i] = 0;

    // Because pkt_num wraps at a multiple of three, the frames follow each other as 0, 1, 2
    // without a break.
    const u8 frame = pkt_num % 3;
    s32 v1 = MIDDLE;
    s32 v2 = MIDDLE;
    if (frame == 0) {
        // The seventh channel is sent around 512 rather than as magnitude and sign: -10000 gives 0
        // and 0 gives 512.
        v1 = get_channel(6, 512, 512, 512);
        v2 = 0;
    }
    switch (Model.proto_opts[OPT_CHAN_MODE]) {
    case MODE_HELI: {
        // Read in every frame, not just frame 1, because byte 8 carries its sign each time while
        // the magnitude goes out in frame 1 alone.
        const s32 pitch = get_channel(5, 1024, 0, 1024);
        if (frame == 1) {
            v1 = std::abs(pitch);
            v2 = Model.proto_opts[OPT_COL_LIMIT] * 1024 / 100 + 1024;
        }
        packet[7] = Model.proto_opts[OPT_COL_INV] ? 0x04 : 0x00;
        packet[8] = pitch >= 0 ? 0x02 : 0x00;
        break;
    }
    case MODE_6PLUS1: {
        const s32 throttle = get_channel(2, 1000, 0, 1000);
        const s32 u = std::abs(throttle);
        s32 t_byte = T_FLOOR;
        s32 w;
        if (u > T_KNEE) {
            t_byte = (u * T_SLOPE_MUL - T_SLOPE_SUB) / T_SLOPE_DIV + T_FLOOR;
            if (t_byte > T_TOP)
                t_byte = T_TOP;
            w = throttle < 0 ? TEN_BITS : 0;
        } else {
            // From -779 up to 0 this falls from 1021 to 0, then jumps to 1022 just above 0 and
            // falls to 2 at 779. The 0x20 flag in byte 7 tells the two halves apart.
            w = throttle <= 0 ? u * TEN_BITS / W_SPAN : TEN_BITS - u * TEN_BITS / W_SPAN;
        }
        packet[2] = static_cast<u8>(t_byte);
        // Drops the throttle's sign and ninth bit stored by the loop above and puts in the ninth
        // bit of t_byte, leaving the other three channels alone.
        packet[4] = static_cast<u8>((packet[4] & ~0x0C) | ((t_byte >> 8) & 1) << 2);
        const s32 pitch = get_channel(5, 1024, 0, 1024);
        if (frame == 1) {
            const s32 p = std::abs(pitch);
            v1 = 0;
            v2 = p;
            // Reduces the pitch as the throttle byte climbs, by up to 16 %: with p = 1024 and
            // t_byte = 511 the cut is 163 and 861 is sent.
            if (t_byte > T_FLOOR)
                v2 -= p * 16 * (t_byte - T_FLOOR) / PITCH_CUT_DIV;
        } else if (frame == 2) {
            v1 = w;
            v2 = MIDDLE;
        }
        packet[7] = static_cast<u8>((throttle <= 0 ? 0x20 : 0x00) | (pitch < 0 ? 0x04 : 0x00));
        packet[8] = 0;
        break;
    }
    // Also taken for an option value outside the three modes.
    default:
        if (frame == 1)
            v2 = 0;
        packet[7] = 0;
        packet[8] = 0;
        break;
    }
    /* a collective limit from a file may lie outside -100..100 */
    v1 = std::clamp<s32>(v1, 0, TEN_BITS);
    v2 = std::clamp<s32>(v2, 0, TEN_BITS);
    packet[5] = static_cast<u8>(v2);
    packet[6] = static_cast<u8>(v1);
    // Has to follow the switch, whose cases assign byte 8 and would erase this bit. Truncation in
    // get_channel means a channel value must reach 25 before it counts as positive.
    if (get_channel(4, 400, 0, 511) > 0)
        packet[8] |= 1;
    // Bits 8-9 of v2 land in bits 6-7 and those of v1 in bits 4-5, above the frame number. With v2
    // = 1023, v1 = 512 and frame 1 the byte is 0xE5.
    packet[9] = static_cast<u8>(((v2 >> 2) & 0xC0) | ((v1 >> 4) & 0x30) | 0x04 | frame);
    set_id_bytes();
    packet[13] = 0xFF;
    add_pkt_crc(CRC_WK2601_DATA);
}

/* The first call of a bind phase takes the start positions; later ones
   tell whether elevator and aileron moved away from them */
bool sticks_moved(void)
{
    const s16 ele = CHAN_ReadInput(MIXER_MapChannel(INP_ELEVATOR));
    const s16 ail = CHAN_ReadInput(MIXER_MapChannel(INP_AILERON));
    if (ele_start == STICK_UNSET) {
        ele_start = ele;
        ail_start = ail;
        return false;
    }
    // The two travels are added, so 1600 on each stick is enough although neither passes the limit
    // alone.
    return std::abs(ele - ele_start) + std::abs(ail - ail_start) > STICK_MOVED;
}

// Forgets the old start positions, so the next sticks_moved call takes new ones instead of
// comparing with those of an earlier phase.
void start_bind_phase(s16 packets)
{
    ele_start = STICK_UNSET;
    bind_counter = packets;
    PROTOCOL_SetBindState(BIND_MSEC);
}

void end_bind_phase(void)
{
    ele_start = STICK_UNSET;
    bind_counter = 0;
    PROTOCOL_SetBindState(0);
}

void build_2801(void)
{
    switch (state) {
    case WK_BIND:
        build_bind_pkt();
        bind_counter--;
        // The packet just built is still sent; what ends is the phase after it. The first bind
        // packet takes the stick positions, so movement can cut the phase short from the second
        // one on.
        if (bind_counter <= 0 || sticks_moved()) {
            end_bind_phase();
            state = WK_BOUND_1;
        }
        break;
    case WK_BOUND_8:
        build_beacon_pkt_2801();
        state = WK_BOUND_1;
        // Serves a bind requested while already bound: this beacon has announced it, so the count
        // drops and the bind state is cleared at zero.
        if (bind_counter > 0 && --bind_counter == 0)
            PROTOCOL_SetBindState(0);
        break;
    default:
        build_data_pkt_2801();
        state = static_cast<PktState>(state + 1);
        break;
    }
}

void build_packet(void)
{
    if (Model.protocol == PROTOCOL_WK2801) {
        build_2801();
    } else if (bind_counter > 0) {
        // Counted down before building, unlike a WK2801 beacon; that is harmless here because a
        // bind packet's content does not depend on the count.
        bind_counter--;
        build_bind_pkt();
        if (bind_counter == 0 || sticks_moved())
            end_bind_phase();
    } else if (Model.protocol == PROTOCOL_WK2401) {
        build_data_pkt_2401();
    } else {
        build_data_pkt_2601();
    }
    // Advanced after building, so wk_cb's hop test sees the number of the next packet.
    pkt_num = static_cast<u8>((pkt_num + 1) % PKT_NUM_CYCLE);
}

u16 wk_cb(void)
{
    // Alternates between two halves: build and send, then wait for the transmission and hop if
    // due. Each return value is the delay until the next call.
    if (txState == TX_SEND) {
        txState = TX_CHECK;
        build_packet();
        CYRF_WriteDataPacket(packet);
        return SEND_DELAY;
    }
    txState = TX_SEND;
    CYRFSETUP_WaitSent(CYRFSETUP_TX_DONE); /* not retried: the hop goes on */
    // True after every fourth packet. The channel changes here, once the wait for the sent packet
    // is over, and not in the sending half.
    if (pkt_num % PACKETS_PER_HOP == 0) {
        radio_ch_ptr = radio_ch_ptr == &radio_ch[HOPS - 1] ? radio_ch : radio_ch_ptr + 1;
        CYRF_ConfigRFChannel(*radio_ch_ptr);
        CYRF_WriteRegister(CYRF_03_TX_CFG, tx_cfg());
    }
    return CHECK_DELAY;
}

bool wk2801_fixed(void)
{
    return Model.protocol == PROTOCOL_WK2801 && Model.fixed_id;
}

/* The row of the model's protocol: one of the three, WK2401 for any other */
enum Protocols row_of_model(void)
{
    switch (Model.protocol) {
    case PROTOCOL_WK2801:
    case PROTOCOL_WK2601:
        return Model.protocol;
    default:
        return PROTOCOL_WK2401;
    }
}

void initialize(void)
{
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_init();
    CYRF_ConfigRxTx(1);

    CYRF_FindBestChannels(radio_ch, HOPS, HOP_SPACING, HOP_LOWEST, HOP_HIGHEST);
    tfp_printf("Radio Channels:");
    for (u8 ch : radio_ch)
        tfp_printf(" %02x", ch);
    tfp_printf("\n");
    radio_ch_ptr = radio_ch;
    CYRF_ConfigRFChannel(*radio_ch_ptr);

    pkt_num = 0;
    txState = TX_SEND;
    last_beacon = 0;

    if (Model.fixed_id) {
        fixed_id = scramble_fixed_id(Model.fixed_id);
    } else {
        u8 m[CYRF_MFG_ID_LEN];
        CYRF_GetMfgData(m);
        fixed_id = static_cast<u32>(radio_ch[0] ^ m[0] ^ m[3]) << 16 |
                   static_cast<u32>(radio_ch[1] ^ m[1] ^ m[4]) << 8 |
                   static_cast<u32>(radio_ch[2] ^ m[2] ^ m[5]);
    }
    if (Model.protocol == PROTOCOL_WK2401)
        fixed_id |= 1;

    if (wk2801_fixed()) {
        state = WK_BOUND_1;
        bind_counter = 0;
    } else {
        state = WK_BIND;
        start_bind_phase(BIND_PACKETS);
    }
    CLOCK_StartTimer(FIRST_DELAY, wk_cb);
}

/* A WK2801 with its own id tells the receiver once, in the next beacon */
void bind(void)
{
    ele_start = STICK_UNSET;
    // Other models bind through initialize, so nothing more is started for them here.
    if (!wk2801_fixed())
        return;
    fixed_id = scramble_fixed_id(Model.fixed_id);
    // The packet cycle keeps its place, so the single count waits until build_2801 reaches its
    // beacon step.
    start_bind_phase(1);
}

} // namespace

uintptr_t WK2x01_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
        initialize();
        break;
    case PROTOCMD_BIND:
        bind();
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[row_of_model()], cmd);
}
