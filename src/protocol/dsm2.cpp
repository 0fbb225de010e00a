/* The DSM2 and DSMX protocols over the CYRF6936: binding, the channel
   lists, data packets sent twice per frame, and the telemetry windows. */
#include <array>
#include <cstdlib>
#include <cstring>

#include "config/model.h"
#include "misc.h"
#include "mixer.h"
#include "protocol/cyrf6936_setup.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"
#include "telemetry.h"
#include "telemetry/telem_dsm.h"

/* The option group: telemetry off (0) or on (1); shown through _tr. */
const char *const dsm_opts[] = {
    "Telemetry", "Off", "On", nullptr,
    nullptr,
};

namespace {

// The order matters: dsm2_cb adds 1 to get from a write to its check, and from the first check to
// the second write. The A states send the lower half of the channel map and the B states the upper
// half; with one packet per frame only DSM2_CH2_READ_B is used from the B group.
enum Dsm2State : u16 {
    DSM2_BIND = 0,
    DSM2_BIND_SENT,
    DSM2_CHANSEL,
    DSM2_CH1_WRITE_A,
    DSM2_CH1_CHECK_A,
    DSM2_CH2_WRITE_A,
    DSM2_CH2_CHECK_A,
    DSM2_CH2_READ_A,
    DSM2_CH1_WRITE_B,
    DSM2_CH1_CHECK_B,
    DSM2_CH2_WRITE_B,
    DSM2_CH2_CHECK_B,
    DSM2_CH2_READ_B,
};
static_assert(DSM2_CH2_READ_B == 12, "thirteen states");

constexpr int PACKET_LEN = 16;
static_assert(PACKET_LEN == DSM_FRAME_LEN, "frames arrive in the packet buffer");
constexpr int PN_ROWS = 5;
constexpr int PN_COLS = 9;
constexpr int PN_LEN = 8;
constexpr int DATA_CODE_LEN = 2 * PN_LEN;
constexpr int BIND_CODE_LEN = 4 * PN_LEN;
constexpr int MAP_SLOTS = 14;
// Two id bytes and seven 2-byte words make up the 16 bytes of a packet.
constexpr int SLOTS_PER_PACKET = 7;
constexpr int MIN_MAP_CHANNELS = 4;
constexpr int MAP_COUNT = NUM_OUT_CHANNELS - MIN_MAP_CHANNELS + 1;
constexpr u8 EMPTY_SLOT = 255;
constexpr u16 EMPTY_WORD = 0xFFFF;
// Bit 15 is free in a filled word: mixer channel 11 shifted by 11 bits, with the value 2047, gives
// 0x5FFF.
constexpr u16 UPPER_HALF_MARK = 0x8000;

constexpr int DSMX_CHANNELS = 23;
constexpr int DSM2_CHANNELS = 2;
constexpr int DSM2_CANDIDATES = 10;
constexpr u8 DSM2_SPACING = 5;
constexpr u8 HOP_LOWEST = 3;
constexpr u8 HOP_HIGHEST = 75;
constexpr u8 HOP_SPAN = HOP_HIGHEST - HOP_LOWEST + 1;
/* The DSMX bands and how many channels each may hold */
struct Band {
    u8 first;
    u8 last;
    u8 most;
};
// The limits add up to 8 + 7 + 8 = 23, which is DSMX_CHANNELS, so the search ends only when each
// band is full. Change them together.
constexpr std::array<Band, 3> dsmx_bands = {{{3, 27, 8}, {28, 51, 7}, {52, 75, 8}}};

constexpr int MIN_CHANNELS = 6;
constexpr int MAX_CHANNELS = NUM_OUT_CHANNELS;
constexpr int ONE_PACKET_CHANNELS = 7;

/* Channel values: 100 % is h steps from the centre of b bits */
constexpr int DSMX_BITS = 11;
constexpr int DSM2_BITS = 10;
constexpr s32 DSMX_SPAN = 682;
constexpr s32 DSM2_SPAN = 341;

constexpr u8 BIND_CHANNEL = 13;
constexpr u32 BIND_MSEC = 2000;
constexpr u16 BIND_SUM_BASE = 0x170;
constexpr u32 PREAMBLE = 0x333304;
constexpr u8 SETUP_CHANNEL = 0x61;

constexpr u8 TX_CFG_BASE = 0x28;         /* or-ed with the model's power */
constexpr u8 RX_FRAME_BIT = 0x02;        /* in CYRF_07_RX_IRG_STATUS */
constexpr u8 RX_STATUS_CLEAR = 0x80;
constexpr u8 RX_START = 0x87;

/* Delays of the timer callback; every frame adds up to 22000 */
constexpr u16 FIRST_DELAY = 10000;
constexpr u16 BIND_SEND_DELAY = 8500;
constexpr u16 BIND_CHECK_DELAY = 1500;
constexpr u16 CHANSEL_DELAY = 10000;
constexpr u16 WRITE_DELAY = 1550;
constexpr u16 CH1_CHECK_DELAY = 2460;
// The two writes and the check before it take 1550 + 2460 + 1550 = 5560, which leaves 22000 - 5560
// = 16440.
constexpr u16 ONE_PACKET_REST = 16440;
constexpr u16 TWO_PACKET_REST = 5440;
constexpr u16 RX_WINDOW = 5040;
// Only a one-packet frame with telemetry has this second window; it fills the time that the
// upper-half packets take in a two-packet frame.
constexpr u16 SECOND_WINDOW = 11000;
constexpr u16 AFTER_WINDOW = 400;
static_assert(WRITE_DELAY + CH1_CHECK_DELAY + WRITE_DELAY + ONE_PACKET_REST == 22000, "one-packet frame");
static_assert(WRITE_DELAY + CH1_CHECK_DELAY + WRITE_DELAY + TWO_PACKET_REST == 11000, "half of a two-packet frame");
static_assert(WRITE_DELAY + CH1_CHECK_DELAY + WRITE_DELAY + RX_WINDOW + SECOND_WINDOW + AFTER_WINDOW == 22000,
              "one-packet frame with telemetry");
static_assert(WRITE_DELAY + CH1_CHECK_DELAY + WRITE_DELAY + RX_WINDOW + AFTER_WINDOW == 11000,
              "half of a two-packet frame with telemetry");

/* Start-of-packet and data codes, row by radio channel */
constexpr std::array<std::array<std::array<u8, PN_LEN>, PN_COLS>, PN_ROWS> pncodes = {{
    {{
        {{0x03, 0xBC, 0x6E, 0x8A, 0xEF, 0xBD, 0xFE, 0xF8}},
        {{0x88, 0x17, 0x13, 0x3B, 0x2D, 0xBF, 0x06, 0xD6}},
        {{0xF1, 0x94, 0x30, 0x21, 0xA1, 0x1C, 0x88, 0xA9}},
        {{0xD0, 0xD2, 0x8E, 0xBC, 0x82, 0x2F, 0xE3, 0xB4}},
        {{0x8C, 0xFA, 0x47, 0x9B, 0x83, 0xA5, 0x66, 0xD0}},
        {{0x07, 0xBD, 0x9F, 0x26, 0xC8, 0x31, 0x0F, 0xB8}},
        {{0xEF, 0x03, 0x95, 0x89, 0xB4, 0x71, 0x61, 0x9D}},
        {{0x40, 0xBA, 0x97, 0xD5, 0x86, 0x4F, 0xCC, 0xD1}},
        {{0xD7, 0xA1, 0x54, 0xB1, 0x5E, 0x89, 0xAE, 0x86}},
    }},
    {{
        {{0x83, 0xF7, 0xA8, 0x2D, 0x7A, 0x44, 0x64, 0xD3}},
        {{0x3F, 0x2C, 0x4E, 0xAA, 0x71, 0x48, 0x7A, 0xC9}},
        {{0x17, 0xFF, 0x9E, 0x21, 0x36, 0x90, 0xC7, 0x82}},
        {{0xBC, 0x5D, 0x9A, 0x5B, 0xEE, 0x7F, 0x42, 0xEB}},
        {{0x24, 0xF5, 0xDD, 0xF8, 0x7A, 0x77, 0x74, 0xE7}},
        {{0x3D, 0x70, 0x7C, 0x94, 0xDC, 0x84, 0xAD, 0x95}},
        {{0x1E, 0x6A, 0xF0, 0x37, 0x52, 0x7B, 0x11, 0xD4}},
        {{0x62, 0xF5, 0x2B, 0xAA, 0xFC, 0x33, 0xBF, 0xAF}},
        {{0x40, 0x56, 0x32, 0xD9, 0x0F, 0xD9, 0x5D, 0x97}},
    }},
    {{
        {{0x40, 0x56, 0x32, 0xD9, 0x0F, 0xD9, 0x5D, 0x97}},
        {{0x8E, 0x4A, 0xD0, 0xA9, 0xA7, 0xFF, 0x20, 0xCA}},
        {{0x4C, 0x97, 0x9D, 0xBF, 0xB8, 0x3D, 0xB5, 0xBE}},
        {{0x0C, 0x5D, 0x24, 0x30, 0x9F, 0xCA, 0x6D, 0xBD}},
        {{0x50, 0x14, 0x33, 0xDE, 0xF1, 0x78, 0x95, 0xAD}},
        {{0x0C, 0x3C, 0xFA, 0xF9, 0xF0, 0xF2, 0x10, 0xC9}},
        {{0xF4, 0xDA, 0x06, 0xDB, 0xBF, 0x4E, 0x6F, 0xB3}},
        {{0x9E, 0x08, 0xD1, 0xAE, 0x59, 0x5E, 0xE8, 0xF0}},
        {{0xC0, 0x90, 0x8F, 0xBB, 0x7C, 0x8E, 0x2B, 0x8E}},
    }},
    {{
        {{0xC0, 0x90, 0x8F, 0xBB, 0x7C, 0x8E, 0x2B, 0x8E}},
        {{0x80, 0x69, 0x26, 0x80, 0x08, 0xF8, 0x49, 0xE7}},
        {{0x7D, 0x2D, 0x49, 0x54, 0xD0, 0x80, 0x40, 0xC1}},
        {{0xB6, 0xF2, 0xE6, 0x1B, 0x80, 0x5A, 0x36, 0xB4}},
        {{0x42, 0xAE, 0x9C, 0x1C, 0xDA, 0x67, 0x05, 0xF6}},
        {{0x9B, 0x75, 0xF7, 0xE0, 0x14, 0x8D, 0xB5, 0x80}},
        {{0xBF, 0x54, 0x98, 0xB9, 0xB7, 0x30, 0x5A, 0x88}},
        {{0x35, 0xD1, 0xFC, 0x97, 0x23, 0xD4, 0xC9, 0x88}},
        {{0x88, 0xE1, 0xD6, 0x31, 0x26, 0x5F, 0xBD, 0x40}},
    }},
    {{
        {{0xE1, 0xD6, 0x31, 0x26, 0x5F, 0xBD, 0x40, 0x93}},
        {{0xDC, 0x68, 0x08, 0x99, 0x97, 0xAE, 0xAF, 0x8C}},
        {{0xC3, 0x0E, 0x01, 0x16, 0x0E, 0x32, 0x06, 0xBA}},
        {{0xE0, 0x83, 0x01, 0xFA, 0xAB, 0x3E, 0x8F, 0xAC}},
        {{0x5C, 0xD5, 0x9C, 0xB8, 0x46, 0x9C, 0x7D, 0x84}},
        {{0xF1, 0xC6, 0xFE, 0x5C, 0x9D, 0xA5, 0x4F, 0xB7}},
        {{0x58, 0xB5, 0xB3, 0xDD, 0x0E, 0x28, 0xF1, 0xB0}},
        {{0x5F, 0x30, 0x3B, 0x56, 0x96, 0x45, 0xF4, 0xA1}},
        {{0x03, 0xBC, 0x6E, 0x8A, 0xEF, 0xBD, 0xFE, 0xF8}},
    }},
}};
/* The tail of the bind data code */
constexpr std::array<u8, PN_LEN> pn_bind = {0xC6, 0x94, 0x22, 0xFE, 0x48, 0xE6, 0x57, 0x4E};
/* Mixer channel of each slot by channel count (4..12); 255: empty */
constexpr std::array<std::array<u8, MAP_SLOTS>, MAP_COUNT> ch_map = {{
    {{0, 1, 2, 3, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},  /* 4 channels */
    {{0, 1, 2, 3, 4, 255, 255, 255, 255, 255, 255, 255, 255, 255}},  /* 5 channels */
    {{1, 5, 2, 3, 0, 4, 255, 255, 255, 255, 255, 255, 255, 255}},  /* 6 channels */
    {{1, 5, 2, 4, 3, 6, 0, 255, 255, 255, 255, 255, 255, 255}},  /* 7 channels */
    {{1, 5, 2, 3, 6, 255, 255, 4, 0, 7, 255, 255, 255, 255}},  /* 8 channels */
    {{3, 2, 1, 5, 0, 4, 6, 7, 8, 255, 255, 255, 255, 255}},  /* 9 channels */
    {{3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 255, 255, 255, 255}},  /* 10 channels */
    {{3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, 255, 255, 255}},  /* 11 channels */
    {{3, 2, 1, 5, 0, 4, 6, 7, 8, 9, 10, 11, 255, 255}},  /* 12 channels */
}};
/* Chip set-up, then the preamble and the set-up channel */
constexpr std::array<RegValue, 26> config_regs = {{
    {0x1D, 0x01},
    {0x28, 0x02},
    {0x32, 0x3C},
    {0x35, 0x14},
    {0x0D, 0x04},
    {0x0E, 0x20},
    {0x06, 0x48},
    {0x1B, 0x55},
    {0x1C, 0x05},
    {0x0F, 0x24},
    {0x03, 0x3F},
    {0x12, 0x0A},
    {0x0C, 0xC0},
    {0x0F, 0x04},
    {0x39, 0x01},
    {0x0F, 0x24},
    {0x29, 0x00},
    {0x12, 0x0A},
    {0x10, 0x4A},
    {0x29, 0x0F},
    {0x03, 0x3F},
    {0x10, 0x4A},
    {0x1F, 0x04},
    {0x1E, 0x14},
    {0x14, 0x02},
    {0x01, 0x10},
}};
/* Data mode, at the end of binding */
constexpr std::array<RegValue, 15> configdata_regs = {{
    {0x05, 0x83},
    {0x29, 0x20},
    {0x0F, 0x24},
    {0x29, 0x00},
    {0x03, 0x0F},
    {0x10, 0xEA},
    {0x1F, 0x00},
    {0x1E, 0x00},
    {0x03, 0x2F},
    {0x12, 0x3F},
    {0x10, 0xFF},
    {0x0F, 0x24},
    {0x29, 0x00},
    {0x12, 0x0A},
    {0x10, 0xEA},
}};

// data_code reads the column after the one it is given, so the ninth column must exist even though
// start columns end at 7.
static_assert(pncodes[4][8] == pncodes[0][0], "the table wraps into its first code");
static_assert(pncodes[1][8] == pncodes[2][0] && pncodes[2][8] == pncodes[3][0], "rows 1 to 3 run on");

/* The transmitter id of this firmware; only its first four bytes count */
constexpr std::array<u8, 6> tx_id = {0x5A, 0x1C, 0xE3, 0x47, 0x9B, 0x20};

Dsm2State state;
// Shared by sending and receiving. A telemetry frame overwrites it, which is fine because a
// receive window is followed by a first write, and that builds the packet anew.
u8 packet[PACKET_LEN];
// DSMX fills all 23 entries, DSM2 only the first two.
u8 channels[DSMX_CHANNELS];
u8 chidx;
// Flips with each hop. DSM2 has two channels, so the first keeps the plain seed and the second the
// inverted one; the odd DSMX count of 23 makes a channel's seed change from one lap to the next.
u8 crcidx;
u16 crc;
u8 sop_col;
u8 data_col;
u8 model;
u8 num_channels;

bool is_dsmx(void)
{
    return Model.protocol == PROTOCOL_DSMX;
}

bool telemetry_on(void)
{
    return Model.proto_opts[0] == 1;
}

void cyrf_config(void)
{
    CYRFSETUP_WriteRegs(config_regs, 0);
    CYRF_WritePreamble(PREAMBLE);
    CYRF_ConfigRFChannel(SETUP_CHANNEL);
}

void cyrf_configdata(void)
{
    CYRFSETUP_WriteRegs(configdata_regs, 0);
}

u8 pn_row(u8 channel)
{
    // DSMX needs a channel of at least 2 to keep the row from going negative; the lowest one used
    // is 3. Channel 13 gives row 11 % 5 = 1 for DSMX and 13 % 5 = 3 for DSM2.
    return static_cast<u8>(is_dsmx() ? (channel - 2) % PN_ROWS : channel % PN_ROWS);
}

/* The 16-byte data code: the code at column col and the one after it */
void data_code(u8 *code, u8 row, u8 col)
{
    // col must be 0 to 7, and code must have room for 16 bytes.
    memcpy(code, pncodes[row][col].data(), PN_LEN);
    memcpy(code + PN_LEN, pncodes[row][col + 1].data(), PN_LEN);
}

u32 hop_seed(void)
{
    // The id bytes 5A 1C E3 47 give 0xA5E31CB8. The same id yields the same list after every
    // start, with no stored state.
    return ~(static_cast<u32>(tx_id[0]) << 24 | static_cast<u32>(tx_id[1]) << 16 | static_cast<u32>(tx_id[2]) << 8 |
             tx_id[3]);
}

/* 23 distinct channels in 3..75 of the other parity than the seed, at
   most 8, 7 and 8 of them in the three bands */
void calc_dsmx_channel(void)
{
    const u32 seed = hop_seed();
    u32 x = seed;
    int count = 0;
    while (count < DSMX_CHANNELS) {
        // The unsigned product wraps at 32 bits, which the generator relies on. If x >> 8 were
        // 100, the channel would be 100 % 73 + 3 = 30.
        x = x * LCG_MUL + LCG_ADD;
        const u8 c = static_cast<u8>((x >> 8) % HOP_SPAN + HOP_LOWEST);
        // The seed 0xA5E31CB8 is even, so only odd channels pass: 30 is dropped and 31 goes on.
        if ((c & 1) == (seed & 1))
            continue;
        bool taken = false;
        for (int i = 0; i < count; i++)
            taken = taken || channels[i] == c;
        if (taken)
            continue;
        // The bands do not overlap, so c is stored at most once. When its band is full it is
        // dropped, and the outer loop draws again.
        for (const Band &band : dsmx_bands) {
            if (c < band.first || c > band.last)
                continue;
            int in_band = 0;
            for (int i = 0; i < count; i++)
                in_band += channels[i] >= band.first && channels[i] <= band.last;
            if (in_band < band.most)
                channels[count++] = c;
        }
    }
}

/* Two different channels drawn from ten quiet ones */
void calc_dsm2_channels(void)
{
    u8 candidates[DSM2_CANDIDATES];
    CYRF_FindBestChannels(candidates, DSM2_CANDIDATES, DSM2_SPACING, HOP_LOWEST, HOP_HIGHEST);
    // The loop below ends only if the candidates hold at least two different channels; the
    // requested spacing of 5 is what keeps them apart.
    channels[0] = candidates[std::rand() % DSM2_CANDIDATES];
    do {
        channels[1] = candidates[std::rand() % DSM2_CANDIDATES];
    } while (channels[1] == channels[0]);
}

/* The running check of a bind packet: 0x170 plus the bytes so far */
void put_sum(u16 sum, int at)
{
    // High byte first: a sum of 0x0628 is stored as 06 28.
    packet[at] = static_cast<u8>(sum >> 8);
    packet[at + 1] = static_cast<u8>(sum);
}

void build_bind_packet(void)
{
    // Both checks build on this order of steps. The id bytes A5 E3 1C B8 add up to 604 and are
    // sent twice, so the first sum is 368 + 1208 = 1576, or 0x0628. It must be stored before the
    // second loop, which goes on from it and adds bytes 8 to 13, the first sum included. For DSM2
    // with 7 channels these add 55, giving 0x065F.
    packet[0] = static_cast<u8>(crc >> 8);
    packet[1] = static_cast<u8>(crc);
    packet[2] = static_cast<u8>(~tx_id[2]);
    packet[3] = static_cast<u8>(static_cast<u8>(~tx_id[3]) + model);
    memcpy(packet + 4, packet, 4);
    u16 sum = BIND_SUM_BASE;
    for (int i = 0; i < 8; i++)
        sum = static_cast<u16>(sum + packet[i]);
    put_sum(sum, 8);
    packet[10] = 0x01;
    packet[11] = num_channels;
    // With DSMX, telemetry alone is enough to select 0xB2, even when one packet holds all
    // channels. With DSM2 the byte depends only on whether a frame needs one packet or two.
    if (is_dsmx())
        packet[12] = num_channels <= ONE_PACKET_CHANNELS && !telemetry_on() ? 0xA2 : 0xB2;
    else
        packet[12] = num_channels <= ONE_PACKET_CHANNELS ? 0x01 : 0x02;
    packet[13] = 0x00;
    for (int i = 8; i < 14; i++)
        sum = static_cast<u16>(sum + packet[i]);
    put_sum(sum, 14);
}

/* Seven slots of the map for num_channels: the lower half (entries 0..6)
   or the upper one (7..13, its first word marked) */
void build_data_packet(bool upper)
{
    const bool dsmx = is_dsmx();
    // DSMX sends these id bytes as they are, E3 47, and DSM2 sends them inverted, 1C B8. The bind
    // packet carries them inverted for both.
    packet[0] = dsmx ? tx_id[2] : static_cast<u8>(~tx_id[2]);
    packet[1] = static_cast<u8>((dsmx ? tx_id[3] : static_cast<u8>(~tx_id[3])) + model);
    const int bits = dsmx ? DSMX_BITS : DSM2_BITS;
    const s32 span = dsmx ? DSMX_SPAN : DSM2_SPAN;
    const s32 top = (1 << bits) - 1;
    // num_channels must be 4 to 12 here; initialize limits it to 6 to 12 before a packet is built.
    const auto &map = ch_map[num_channels - MIN_MAP_CHANNELS];
    const int first = upper ? SLOTS_PER_PACKET : 0;
    for (int i = 0; i < SLOTS_PER_PACKET; i++) {
        const u8 n = map[first + i];
        u16 word = EMPTY_WORD;
        if (n != EMPTY_SLOT) {
            // For DSMX, 150 % is 15000 * 682 / 10000 = 1023, which lands on 2047, the largest
            // value 11 bits hold.
            s32 value = Channels[n] * span / CHANNEL_FULL_SCALE + (1 << (bits - 1));
            // Without this limit a larger value would spill into the bits that hold the channel
            // number.
            value = value < 0 ? 0 : value > top ? top : value;
            // The shift binds tighter than the or. Mixer channel 1 at 100 % in DSMX gives 1706 |
            // 2048 = 0x0EAA, sent as 0E AA.
            word = static_cast<u16>(value | n << bits);
            // Slot 7 is filled in every row from 8 channels up, so a packet of the upper half
            // always carries the mark.
            if (upper && i == 0)
                word |= UPPER_HALF_MARK;
        }
        packet[2 + 2 * i] = static_cast<u8>(word >> 8);
        packet[3 + 2 * i] = static_cast<u8>(word);
    }
}

/* On channel 13 with the bind codes; the bind packet is made ready */
void initialize_bind_state(void)
{
    // Needs crc, the two code columns, model and num_channels, so initialize sets them all before
    // it calls this.
    CYRF_ConfigRFChannel(BIND_CHANNEL);
    const u8 row = pn_row(BIND_CHANNEL);
    CYRF_ConfigCRCSeed(crc);
    CYRF_ConfigSOPCode(pncodes[row][sop_col].data());
    u8 code[BIND_CODE_LEN];
    data_code(code, row, data_col);
    memcpy(code + DATA_CODE_LEN, pncodes[0][PN_COLS - 1].data(), PN_LEN);
    memcpy(code + DATA_CODE_LEN + PN_LEN, pn_bind.data(), PN_LEN);
    /* the chip takes a data code of at most 16 bytes */
    CYRF_ConfigDataCode(code, DATA_CODE_LEN);
    build_bind_packet();
}

/* The next radio channel of the list, every second one with the inverted
   CRC seed */
void set_sop_data_crc(void)
{
    const u8 c = channels[chidx];
    const u8 row = pn_row(c);
    CYRF_ConfigRFChannel(c);
    CYRF_ConfigCRCSeed(crcidx ? static_cast<u16>(~crc) : crc);
    CYRF_ConfigSOPCode(pncodes[row][sop_col].data());
    u8 code[DATA_CODE_LEN];
    data_code(code, row, data_col);
    CYRF_ConfigDataCode(code, DATA_CODE_LEN);
    // The index moves on after tuning, so the chip is already set for the next packet when a write
    // state runs. chidx therefore names the channel after the current one.
    chidx = static_cast<u8>((chidx + 1) % (is_dsmx() ? DSMX_CHANNELS : DSM2_CHANNELS));
    crcidx = !crcidx;
}

void start_receive(void)
{
    // The chip must already be in receive mode. check_second switches it before the first window,
    // and it stays so for a second one.
    CYRF_WriteRegister(CYRF_07_RX_IRG_STATUS, RX_STATUS_CLEAR);
    CYRF_WriteRegister(CYRF_05_RX_CTRL, RX_START);
}

u16 check_second(bool upper)
{
    CYRFSETUP_WaitSent(CYRFSETUP_TX_DONE); /* not retried: the frame goes on */
    // Done once per frame, in the lower half, so a changed model power takes effect without a new
    // start. A tx_power of 5 writes 0x2D.
    if (!upper)
        CYRF_WriteRegister(CYRF_03_TX_CFG, static_cast<u8>(TX_CFG_BASE | Model.tx_power));
    if (telemetry_on()) {
        // Returning before set_sop_data_crc keeps the receiver on the channel and codes of the
        // packet just sent; read_window hops once listening is over.
        state = upper ? DSM2_CH2_READ_B : DSM2_CH2_READ_A;
        CYRF_ConfigRxTx(0);
        start_receive();
        return RX_WINDOW;
    }
    set_sop_data_crc();
    // Up to seven channels fit in the lower half, so the next frame starts at once with
    // DSM2_CH1_WRITE_A and the B states are skipped.
    if (!upper && num_channels <= ONE_PACKET_CHANNELS) {
        state = DSM2_CH1_WRITE_A;
        return ONE_PACKET_REST;
    }
    state = upper ? DSM2_CH1_WRITE_A : DSM2_CH1_WRITE_B;
    return TWO_PACKET_REST;
}

u16 read_window(bool upper)
{
    // Runs when the window has passed, so it looks once and does not wait; with no frame flagged,
    // packet and the telemetry stay as they were.
    if (CYRF_ReadRegister(CYRF_07_RX_IRG_STATUS) & RX_FRAME_BIT) {
        CYRF_ReadDataPacket(packet);
        TELEMETRY_DecodeDsm(packet);
    }
    if (!upper && num_channels <= ONE_PACKET_CHANNELS) {
        // Borrows the upper half's read state, so that the next call ends the frame and goes back
        // to DSM2_CH1_WRITE_A.
        state = DSM2_CH2_READ_B;
        start_receive();
        return SECOND_WINDOW;
    }
    state = upper ? DSM2_CH1_WRITE_A : DSM2_CH1_WRITE_B;
    // Back to transmit mode before the hop, since the next state sends at once.
    CYRF_ConfigRxTx(1);
    set_sop_data_crc();
    return AFTER_WINDOW;
}

u16 dsm2_cb(void)
{
    // Each call does one step and returns the delay until the next. A case sets the following
    // state itself or through check_second and read_window, so the frame timing rests on these
    // return values.
    switch (state) {
    case DSM2_BIND:
        state = DSM2_BIND_SENT;
        CYRF_WriteDataPacket(packet);
        return BIND_SEND_DELAY;
    case DSM2_BIND_SENT:
        state = DSM2_CHANSEL;
        CYRF_ReadRegister(CYRF_04_TX_IRQ_STATUS);
        return BIND_CHECK_DELAY;
    case DSM2_CHANSEL:
        // Both starts pass through here: after a bind, and directly when initialize is called
        // without one. It replaces the bind codes and channel with those of the first hop.
        cyrf_configdata();
        CYRF_ConfigRxTx(1);
        chidx = 0;
        crcidx = 0;
        state = DSM2_CH1_WRITE_A;
        PROTOCOL_SetBindState(0);
        set_sop_data_crc();
        return CHANSEL_DELAY;
    case DSM2_CH1_WRITE_A:
    case DSM2_CH1_WRITE_B:
        // Only the first write of a half builds the packet; the second sends the same bytes on the
        // next channel. The comparison needs the state before it is advanced below.
        build_data_packet(state == DSM2_CH1_WRITE_B);
        [[fallthrough]];
    case DSM2_CH2_WRITE_A:
    case DSM2_CH2_WRITE_B:
        CYRF_WriteDataPacket(packet);
        state = static_cast<Dsm2State>(state + 1);
        return WRITE_DELAY;
    case DSM2_CH1_CHECK_A:
    case DSM2_CH1_CHECK_B:
        CYRFSETUP_WaitSent(CYRFSETUP_TX_DONE); /* not retried: the frame goes on */
        // Comes after the wait, so that the chip is not retuned while the first copy is still
        // going out, unless the wait timed out.
        set_sop_data_crc();
        state = static_cast<Dsm2State>(state + 1);
        return CH1_CHECK_DELAY;
    case DSM2_CH2_CHECK_A:
    case DSM2_CH2_CHECK_B:
        return check_second(state == DSM2_CH2_CHECK_B);
    case DSM2_CH2_READ_A:
    case DSM2_CH2_READ_B:
        return read_window(state == DSM2_CH2_READ_B);
    }
    return 0;
}

void initialize(u8 bind)
{
    // The timer stops first because dsm2_cb uses the state, channel list and codes that are
    // rewritten below.
    CLOCK_StopTimer();
    CYRF_Reset();
    cyrf_config();
    if (is_dsmx())
        calc_dsmx_channel();
    else
        calc_dsm2_channels();

    // 5A 1C inverted gives 0xA5E3, which serves as the CRC seed and as the first two bytes of the
    // bind packet.
    crc = static_cast<u16>(~(tx_id[0] << 8 | tx_id[1]));
    crcidx = 0;
    // 90 + 28 + 227 + 2 = 347, and 347 & 7 = 3, so data_col becomes 4. Both stay within 0 to 7, as
    // data_code requires.
    sop_col = static_cast<u8>((tx_id[0] + tx_id[1] + tx_id[2] + 2) & 0x07);
    data_col = static_cast<u8>(7 - sop_col);
    model = 0;
    // Limited before the cast to u8: a model with 4 channels sends 6. This keeps the index into
    // ch_map between 2 and 8.
    num_channels = static_cast<u8>(Model.num_channels < MIN_CHANNELS   ? MIN_CHANNELS
                                   : Model.num_channels > MAX_CHANNELS ? MAX_CHANNELS
                                                                       : Model.num_channels);

    memset(&Telemetry, 0, sizeof Telemetry);
    TELEMETRY_ResetDsm();
    TELEMETRY_SetType(TELEM_DSM);
    CYRF_ConfigRxTx(1);
    if (bind) {
        state = DSM2_BIND;
        PROTOCOL_SetBindState(BIND_MSEC);
        initialize_bind_state();
    } else {
        state = DSM2_CHANSEL;
    }
    // Started last, once all that the callback reads is in place.
    CLOCK_StartTimer(FIRST_DELAY, dsm2_cb);
}

} // namespace

uintptr_t DSM2_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        initialize(cmd == PROTOCMD_BIND);
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_DSM2], cmd);
}
