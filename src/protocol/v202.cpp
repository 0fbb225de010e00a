/* The V202 protocol over the NRF24L01: five bind packets on request, then
   16-byte control packets every 4 ms, two per channel of a 16-channel hop list. */
#include <algorithm>
#include <array>

#include "config/model.h"
#include "mixer.h"
#include "music.h"
#include "protocol/interface.h"
#include "protocol/nrf24l01.h"
#include "protocol/nrf24l01_setup.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

/* Printed by tools/tables_nrf24l01.py */
constexpr std::array<std::array<u8, 16>, 4> freq_hopping = {{
    {{39, 27, 57, 40, 36, 34, 46, 54, 25, 33, 41, 20, 30, 18, 45, 24}},
    {{46, 51, 37, 56, 25, 18, 24, 22, 42, 28, 31, 55, 47, 35, 52, 16}},
    {{17, 26, 53, 36, 40, 24, 37, 42, 50, 44, 20, 39, 54, 52, 28, 23}},
    {{34, 39, 23, 57, 52, 40, 43, 29, 24, 42, 33, 56, 16, 38, 32, 31}},
}};

enum V202Phase : u8 {
    V202_INIT2 = 0,
    V202_INIT2_NO_BIND,
    V202_BIND1,
    V202_BIND2,
    V202_DATA,
};
static_assert(V202_DATA == 4, "phases");

constexpr u8 FLAG_CAMERA = 0x01;
constexpr u8 FLAG_VIDEO = 0x02;
constexpr u8 FLAG_FLIP = 0x04;
constexpr u8 FLAG_UNK9 = 0x08;
constexpr u8 FLAG_LED = 0x10;
constexpr u8 FLAG_UNK10 = 0x20;
constexpr u8 FLAG_BIND = 0xC0;

constexpr int PACKET_LEN = 16;
constexpr u8 TRIM_CENTRE = 0x40;
constexpr u8 HOP_PACKETS = 32;      /* two packets on each of the 16 channels */
constexpr u16 BLINK_ON = 513;       /* above 512: LED steady on */
constexpr u16 BLINK_OFF = 63;       /* 63 or less: LED off */
constexpr u16 BLINK_START = 512;
constexpr u16 BIND_PACKETS = 5;
constexpr u16 NO_BIND_PACKETS = 250;
// Five packets of 4 ms. The phase does not end by this time: PROTOCOL_Binding() answers 1 once it
// has run out, until v202_cb() ends the phase after the last bind packet.
constexpr u32 BIND_MSEC = 20;
constexpr u16 START_DELAY = 50000;
constexpr u16 INIT_DELAY = 150;
constexpr u16 PACKET_DELAY = 4000;

std::array<u8, PACKET_LEN> packet;
u8 packet_sent;
std::array<u8, 3> tx_id;
u8 rf_ch_num;
std::array<u8, 16> rf_channels;
// Counts bind packets left in V202_BIND2, then packets until the next LED change in V202_DATA.
u16 counter;
u32 packet_counter;
u8 tx_power;
u16 led_blink_count;
u8 throttle, rudder, elevator, aileron;
// Kept from packet to packet: v202_cb() changes the LED bit, read_controls() the switch bits.
u8 flags;
u8 phase;

void write_addr(u8 reg, std::array<u8, 5> addr)
{
    // Five bytes, to match the 0x03 that chip_setup() writes to SETUP_AW.
    NRF24L01_WriteRegisterMulti(reg, addr.data(), static_cast<u8>(addr.size()));
}

void chip_setup(void)
{
    NRF24L01_WriteReg(NRF24L01_00_CONFIG, 0x0C);
    NRF24L01_WriteReg(NRF24L01_01_EN_AA, 0x00);
    NRF24L01_WriteReg(NRF24L01_02_EN_RXADDR, 0x3F);
    NRF24L01_WriteReg(NRF24L01_03_SETUP_AW, 0x03);
    NRF24L01_WriteReg(NRF24L01_04_SETUP_RETR, 0xFF);
    NRF24L01_WriteReg(NRF24L01_05_RF_CH, 0x08);
    NRF24L01_SetBitrate(NRF24L01_BR_1M);
    NRF24L01_SetPower(tx_power);
    NRF24L01_WriteReg(NRF24L01_07_STATUS, 0x70);
    NRF24L01_WriteReg(NRF24L01_0C_RX_ADDR_P2, 0xC3);
    NRF24L01_WriteReg(NRF24L01_0D_RX_ADDR_P3, 0xC4);
    NRF24L01_WriteReg(NRF24L01_0E_RX_ADDR_P4, 0xC5);
    NRF24L01_WriteReg(NRF24L01_0F_RX_ADDR_P5, 0xC6);
    // The six width registers are consecutive; each pipe gets the 16 bytes of PACKET_LEN.
    for (u8 reg = NRF24L01_11_RX_PW_P0; reg <= NRF24L01_16_RX_PW_P5; reg++)
        NRF24L01_WriteReg(reg, 16);
    NRF24L01_WriteReg(NRF24L01_17_FIFO_STATUS, 0x00);
    write_addr(NRF24L01_0A_RX_ADDR_P0, {0x66, 0x88, 0x68, 0x68, 0x68});
    write_addr(NRF24L01_0B_RX_ADDR_P1, {0x88, 0x66, 0x86, 0x86, 0x86});
    // The address does not depend on tx_id; the id travels in bytes 7 to 9 of each packet and
    // picks the hop channels.
    write_addr(NRF24L01_10_TX_ADDR, {0x66, 0x88, 0x68, 0x68, 0x68});
    NRFSETUP_BringUpTail();
}

void start_sending(void)
{
    packet_sent = 0;
    rf_ch_num = 0;
    NRFSETUP_StartSending();
}

void set_tx_id(u32 id)
{
    // The top byte of the id is dropped. The sum of the other three picks the row with its lowest
    // two bits and an offset of 0 to 7 with the next three. Id 0x123456 sums to 0x9C: row 0,
    // offset 7, so the list starts 46, 34.
    tx_id = {static_cast<u8>(id >> 16), static_cast<u8>(id >> 8), static_cast<u8>(id)};
    const u8 sum = static_cast<u8>(tx_id[0] + tx_id[1] + tx_id[2]);
    const auto &row = freq_hopping[sum % 4];
    const u8 increment = (sum & 0x1E) >> 2;
    for (size_t i = 0; i < rf_channels.size(); i++) {
        const u8 c = static_cast<u8>(row[i] + increment);
        // Multiples of 16 move down by 3: in that example the third channel, 57 + 7 = 64, becomes
        // 61.
        rf_channels[i] = (c & 0x0F) ? c : static_cast<u8>(c - 3);
    }
}

s32 limited(int ch)
{
    return std::clamp<s32>(Channels[ch], -10000, 10000);
}

/* 0..255 with the centre at 128 */
u8 convert_channel(int ch)
{
    // Adding 256 before halving keeps the value positive: -10000 gives 1 >> 1 = 0, 0 gives 128 and
    // 10000 gives 511 >> 1 = 255.
    return static_cast<u8>((limited(ch) * 255 / 10000 + 256) >> 1);
}

/* Below 128 one direction (127 - v), from 128 the other */
u8 direction_magnitude(u8 v)
{
    // The lower half is turned round so that both directions grow with the stick: 127 gives 0 and
    // 0 gives 127, while 128 to 255 stay as they are.
    return v < 128 ? static_cast<u8>(127 - v) : v;
}

void set_flag(u8 flag, bool on)
{
    flags = on ? static_cast<u8>(flags | flag) : static_cast<u8>(flags & ~flag);
}

u16 blink_count(void)
{
    const s32 c = limited(4);
    // The two ends are caught first because the formula does not reach them: -9999 gives 511 and
    // 9999 gives 65, both still blinking. The centre gives 288 packets, 1152 ms, between LED
    // changes.
    if (c == -10000)
        return BLINK_ON;
    if (c == 10000)
        return BLINK_OFF;
    return static_cast<u16>(288 - c * 448 / 20000);
}

void read_controls(void)
{
    throttle = convert_channel(2);
    rudder = direction_magnitude(convert_channel(3));
    elevator = direction_magnitude(convert_channel(1));
    aileron = direction_magnitude(convert_channel(0));

    const u16 blink = blink_count();
    if (blink != led_blink_count) {
        // A shorter count takes effect at once instead of after the old one runs out. The count is
        // at least 63, so the countdown in v202_cb() never starts from 0, where it would wrap to
        // 65535.
        if (counter > blink)
            counter = blink;
        led_blink_count = blink;
    }
    // A channel at exactly 0 leaves its flag off.
    set_flag(FLAG_FLIP, Channels[5] > 0);
    set_flag(FLAG_CAMERA, Channels[6] > 0);
    set_flag(FLAG_VIDEO, Channels[7] > 0);
    set_flag(FLAG_UNK9, Channels[8] > 0);
    set_flag(FLAG_UNK10, Channels[9] > 0);

    // Prints once in 256 packets, about every second; the raw values are those before clamping.
    if ((packet_counter & 0xFF) == 1) {
        tfp_printf("Raw channels: %d, %d, %d, %d, %d, %d, %d, %d\n", Channels[0], Channels[1], Channels[2],
                   Channels[3], Channels[4], Channels[5], Channels[6], Channels[7]);
        tfp_printf("Aileron %d, elevator %d, throttle %d, rudder %d, led_blink_count %d\n", aileron, elevator,
                   throttle, rudder, led_blink_count);
    }
}

void build_packet(bool bind)
{
    if (bind) {
        // Replaces the flags as a whole; the controls are not read, so the stick and trim bytes go
        // out as 0.
        flags = FLAG_BIND;
        packet[0] = packet[1] = packet[2] = packet[3] = 0;
        packet[4] = packet[5] = packet[6] = 0;
    } else {
        read_controls();
        packet[0] = throttle;
        packet[1] = rudder;
        packet[2] = elevator;
        packet[3] = aileron;
        packet[4] = packet[5] = packet[6] = TRIM_CENTRE;
    }
    packet[7] = tx_id[0];
    packet[8] = tx_id[1];
    packet[9] = tx_id[2];
    packet[10] = packet[11] = packet[12] = packet[13] = 0;
    packet[14] = flags;
    u8 sum = 0;
    // A sum modulo 256 over the first 15 bytes, so it has to come after the flags are stored.
    for (int i = 0; i < PACKET_LEN - 1; i++)
        sum = static_cast<u8>(sum + packet[i]);
    packet[15] = sum;
}

void send_packet(bool bind)
{
    build_packet(bind);
    if (packet_sent) {
        NRFSETUP_WaitSent();
        NRF24L01_WriteReg(NRF24L01_07_STATUS, NRF24L01_STATUS_TX_DS);
    }
    const u8 rf_ch = rf_channels[rf_ch_num / 2];
    rf_ch_num = static_cast<u8>((rf_ch_num + 1) % HOP_PACKETS);
    NRF24L01_WriteReg(NRF24L01_05_RF_CH, rf_ch);
    NRF24L01_FlushTx();
    NRF24L01_WritePayload(packet.data(), PACKET_LEN);
    packet_counter++;
    packet_sent = 1;
    if (rf_ch_num == 0)
        NRFSETUP_FollowPower(&tx_power);
}

u16 v202_cb(void)
{
    switch (phase) {
    case V202_INIT2:
        start_sending();
        MUSIC_Play(MUSIC_TELEMALARM1);
        phase = V202_BIND2;
        return INIT_DELAY;
    case V202_INIT2_NO_BIND:
        start_sending();
        phase = V202_DATA;
        return INIT_DELAY;
    case V202_BIND2:
        send_packet(true);
        if (--counter == 0) {
            phase = V202_DATA;
            // The countdown changes its meaning here, from bind packets to LED packets.
            counter = led_blink_count;
            // read_controls() sets single bits and would leave the bind bits standing in the data
            // packets.
            flags = 0;
            PROTOCOL_SetBindState(0);
            MUSIC_Play(MUSIC_DONE_BINDING);
        }
        break;
    case V202_DATA:
        // Uses the count from the previous packet, since send_packet() reads the controls
        // afterwards.
        if (led_blink_count > 512) {
            flags |= FLAG_LED;
        } else if (led_blink_count <= BLINK_OFF) {
            flags &= static_cast<u8>(~FLAG_LED);
        } else if (--counter == 0) {
            counter = led_blink_count;
            flags ^= FLAG_LED;
        }
        send_packet(false);
        break;
    default:
        break;
    }
    return PACKET_DELAY;
}

void initialize(bool bind)
{
    // With the timer stopped, v202_cb() cannot run on half-changed state; it is started again as
    // the last step.
    CLOCK_StopTimer();
    tx_power = static_cast<u8>(Model.tx_power);
    packet_counter = 0;
    led_blink_count = BLINK_START;
    flags = 0;
    chip_setup();
    if (bind) {
        phase = V202_INIT2;
        counter = BIND_PACKETS;
        PROTOCOL_SetBindState(BIND_MSEC);
    } else {
        phase = V202_INIT2_NO_BIND;
        counter = NO_BIND_PACKETS;
    }
    set_tx_id(NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4));
    CLOCK_StartTimer(START_DELAY, v202_cb);
}

} // namespace

uintptr_t V202_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
        initialize(false);
        break;
    case PROTOCMD_BIND:
        initialize(true);
        break;
    case PROTOCMD_SET_TXPOWER:
        tx_power = static_cast<u8>(Model.tx_power);
        NRF24L01_SetPower(tx_power);
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_V202], cmd);
}
