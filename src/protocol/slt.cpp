/* The SLT protocol over the NRF24L01: a bind packet at the start and every
   100 frames, and 7-byte data packets sent three times per 22 ms frame. */
#include <algorithm>
#include <array>

#include "config/model.h"
#include "mixer.h"
#include "music.h"
#include "protocol/interface.h"
#include "protocol/nrf24l01_setup.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

// slt_cb() goes from SLT_INIT2 to SLT_BIND, then round the three data phases, with a return to
// SLT_BIND after each 100th frame.
enum SltPhase : u8 {
    SLT_INIT2 = 0,
    SLT_BIND,
    SLT_DATA1,
    SLT_DATA2,
    SLT_DATA3,
};
static_assert(SLT_DATA3 == 4, "phases");

constexpr std::array<RegValue, 7> init_vals = {{
    {NRF24L01_00_CONFIG, 0x0C},
    {NRF24L01_01_EN_AA, 0x00},
    {NRF24L01_02_EN_RXADDR, 0x01},
    {NRF24L01_03_SETUP_AW, 0x02},
    {NRF24L01_04_SETUP_RETR, 0x00},
    {NRF24L01_07_STATUS, 0x70},
    {NRF24L01_11_RX_PW_P0, 0x04},
}};
constexpr std::array<u8, 4> bind_addr = {0x7E, 0xB8, 0x63, 0xA9};
constexpr std::array<u8, 4> rx_addr = {0xC3, 0xC3, 0xAA, 0x55};
constexpr u8 BIND_CHANNEL = 80;
constexpr int PACKET_LEN = 7;
constexpr int NUM_HOPS = 15;
/* Tries of the de-duplication per channel; then the value stays */
constexpr int DEDUP_TRIES = 11;
constexpr u16 FRAMES_PER_BIND = 100;
constexpr u16 START_DELAY = 50000;
constexpr u16 INIT_DELAY = 150;
// Keeps the 22 ms pitch across a bind: a plain frame takes 1000 + 1000 + 20000, one followed by a
// bind packet 1000 + 1000 + 1000 + 19000.
constexpr u16 AFTER_BIND = 19000;
constexpr u16 BETWEEN_COPIES = 1000;
constexpr u16 AFTER_FRAME = 20000;

std::array<u8, PACKET_LEN> packet;
// Set once a payload has been handed to the chip; tells wait_sent() that there is a transmission
// to wait for.
u8 packet_sent;
// High byte first; both the payload of the bind packet and the address of the data packets.
std::array<u8, 4> tx_id;
u8 rf_ch_num;
std::array<u8, NUM_HOPS> rf_channels;
u16 counter;
u32 packet_counter;
// The level for data packets; send_bind_packet() lowers the chip's power without changing this, so
// that it can be restored.
u8 tx_power;
u8 phase;

void set_tx_addr(std::array<u8, 4> addr)
{
    // Four bytes, to match the address width that init_vals sets with 0x02 in SETUP_AW.
    NRF24L01_WriteRegisterMulti(NRF24L01_10_TX_ADDR, addr.data(), static_cast<u8>(addr.size()));
}

bool taken_before(int i)
{
    // Looks at earlier entries only, so walking the list upward compares each channel with ones
    // already settled.
    for (int j = 0; j < i; j++)
        if (rf_channels[j] == rf_channels[i])
            return true;
    return false;
}

void set_tx_id(u32 id)
{
    for (int i = 0; i < 4; i++)
        tx_id[i] = static_cast<u8>(id >> (24 - 8 * i));
    // Each id byte gives four overlapping 6-bit values, the last two completed with low bits of
    // the next byte (byte 3 borrows from byte 0). The base puts the first eight channels in 3..66
    // and the others in 16..79. Bytes 0x12, 0x34 give 21, 7, 4 and 19.
    for (int i = 0; i < 4; i++) {
        const u8 base = i < 2 ? 3 : 16;
        const u8 t = tx_id[i];
        const u8 n = tx_id[(i + 1) % 4];
        rf_channels[4 * i] = static_cast<u8>((t & 0x3F) + base);
        rf_channels[4 * i + 1] = static_cast<u8>((t >> 2) + base);
        rf_channels[4 * i + 2] = static_cast<u8>((t >> 4) + ((n & 0x03) << 4) + base);
        // The fourth value of the last byte would be entry 15, past the end of the list.
        if (4 * i + 3 < NUM_HOPS)
            rf_channels[4 * i + 3] = static_cast<u8>((t >> 6) + ((n & 0x0F) << 2) + base);
    }
    for (int i = 0; i < NUM_HOPS; i++)
        for (int tries = 0; tries < DEDUP_TRIES && taken_before(i); tries++) {
            // Steps by 7 within 3..79: 75 becomes 82, then 5. That range has 77 values, so eleven
            // steps lead back to the start and more tries would find nothing new. Channel 80, the
            // bind channel, is never reached.
            rf_channels[i] = static_cast<u8>(rf_channels[i] + 7);
            if (rf_channels[i] >= 80)
                rf_channels[i] = static_cast<u8>(rf_channels[i] - 77);
        }
    tfp_printf("Using id:%02X%02X%02X%02X fh: ", tx_id[0], tx_id[1], tx_id[2], tx_id[3]);
    for (u8 c : rf_channels)
        tfp_printf("%02X ", c);
    tfp_printf("\n");
    set_tx_addr(tx_id);
}

void chip_setup(void)
{
    for (const RegValue &r : init_vals)
        NRF24L01_WriteReg(r.reg, r.value);
    NRF24L01_SetBitrate(NRF24L01_BR_250K);
    NRF24L01_SetPower(tx_power);
    std::array<u8, 4> addr = rx_addr;
    NRF24L01_WriteRegisterMulti(NRF24L01_0A_RX_ADDR_P0, addr.data(), static_cast<u8>(addr.size()));
    NRF24L01_FlushRx();
    NRFSETUP_BringUpTail();
}

void start_sending(void)
{
    // Without this the first send after a restart would wait for a packet of the previous run.
    packet_sent = 0;
    rf_ch_num = 0;
    NRFSETUP_StartSending();
}

void wait_sent(void)
{
    if (packet_sent)
        NRFSETUP_WaitSent();
}

void send_data(u8 *data, u8 len)
{
    // The previous payload has to be out before the flush, which would discard it. Writing 0x70
    // then clears the chip's three interrupt flags. The new packet is only started here; the next
    // call waits for it.
    wait_sent();
    NRF24L01_FlushTx();
    NRF24L01_WriteReg(NRF24L01_07_STATUS, 0x70);
    NRF24L01_WritePayload(data, len);
    NRF24L01_PulseCE();
    packet_counter++;
    packet_sent = 1;
}

s32 limited(int ch)
{
    return std::clamp<s32>(Channels[ch], -10000, 10000);
}

void build_packet(void)
{
    u8 top = 0;
    for (int i = 0; i < 4; i++) {
        // Ten bits with the centre at 512: 10000 gives 511 + 512 = 1023 and -10000 gives 1.
        const u16 v = static_cast<u16>(limited(i) * 1023 / 20000 + 512);
        packet[i] = static_cast<u8>(v);
        // The low eight bits have a byte each; the top two share byte 4, channel 0 in bits 0 and
        // 1. A centred channel 1 puts 0 in byte 1 and 2 in bits 2 and 3.
        top = static_cast<u8>(top | ((v >> 8) & 0x03) << (2 * i));
    }
    packet[4] = top;
    // Eight bits for the last two channels: -10000, 0 and 10000 give 1, 128 and 255.
    packet[5] = static_cast<u8>(limited(4) * 255 / 20000 + 128);
    packet[6] = static_cast<u8>(limited(5) * 255 / 20000 + 128);
    // The hop is made here and not in send_data(), so the three copies of a frame share one
    // channel. It also leaves the bind channel after a bind packet.
    NRF24L01_WriteReg(NRF24L01_05_RF_CH, rf_channels[rf_ch_num]);
    rf_ch_num = static_cast<u8>((rf_ch_num + 1) % NUM_HOPS);
}

void send_bind_packet(void)
{
    // A data packet still going out must not have its power, address or channel changed.
    wait_sent();
    NRF24L01_SetPower(TXPOWER_100uW);
    set_tx_addr(bind_addr);
    NRF24L01_WriteReg(NRF24L01_05_RF_CH, BIND_CHANNEL);
    std::array<u8, 4> id = tx_id;
    send_data(id.data(), static_cast<u8>(id.size()));
    // Waits again, so that the bind packet is gone before the data power and address come back.
    wait_sent();
    NRF24L01_SetPower(tx_power);
    set_tx_addr(tx_id);
}

void check_tx_power(void)
{
    // True once per round of the hop list, every 15 frames or 330 ms.
    if (rf_ch_num == 0)
        NRFSETUP_FollowPower(&tx_power);
}

u16 slt_cb(void)
{
    switch (phase) {
    case SLT_INIT2:
        start_sending();
        MUSIC_Play(MUSIC_TELEMALARM1);
        phase = SLT_BIND;
        return INIT_DELAY;
    case SLT_BIND:
        send_bind_packet();
        phase = SLT_DATA1;
        return AFTER_BIND;
    case SLT_DATA1:
        build_packet();
        send_data(packet.data(), PACKET_LEN);
        phase = SLT_DATA2;
        return BETWEEN_COPIES;
    case SLT_DATA2:
        send_data(packet.data(), PACKET_LEN);
        phase = SLT_DATA3;
        return BETWEEN_COPIES;
    case SLT_DATA3:
    default:
        send_data(packet.data(), PACKET_LEN);
        if (++counter >= FRAMES_PER_BIND) {
            counter = 0;
            phase = SLT_BIND;
            return BETWEEN_COPIES;
        }
        check_tx_power();
        phase = SLT_DATA1;
        return AFTER_FRAME;
    }
}

void initialize(void)
{
    CLOCK_StopTimer();
    // Has to precede chip_setup(), which writes this level to the chip.
    tx_power = static_cast<u8>(Model.tx_power);
    packet_counter = 0;
    counter = 0;
    chip_setup();
    phase = SLT_INIT2;
    set_tx_id(NRFSETUP_TxId(NRFSETUP_V202_SLT_SEED, 4));
    CLOCK_StartTimer(START_DELAY, slt_cb);
}

} // namespace

uintptr_t SLT_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
    case PROTOCMD_BIND:
        initialize();
        break;
    case PROTOCMD_SET_TXPOWER:
        tx_power = static_cast<u8>(Model.tx_power);
        NRF24L01_SetPower(tx_power);
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_SLT], cmd);
}
