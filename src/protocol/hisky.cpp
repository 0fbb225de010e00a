/* The HiSky protocol over the NRF24L01: a 5-byte address and 20 hop channels
   from the id, four bind packets while binding, a 10-byte data packet per 900 us cycle. */
#include <algorithm>
#include <array>

#include "config/model.h"
#include "misc.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/nrf24l01_setup.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {

constexpr int NUM_HOPS = 20;
constexpr int PACKET_LEN = 10;
constexpr int NUM_BIND_PACKETS = 4;
constexpr int HOPS_PER_BIND_PACKET = 7;
constexpr std::array<u8, 5> binding_adr_rf = {0x12, 0x23, 0x23, 0x45, 0x78};
constexpr u8 BIND_CHANNEL = 81;
/* The hop generator: the linear congruential step of misc.h */
constexpr u8 FIRST_HOP = 2;
constexpr u8 HOP_SPAN = 73;            /* 2..74 */
// Three bands of 8 leave room for 24 channels, enough for the 20 needed; a lower limit than 7
// would keep calc_fh_channels from ending.
constexpr int BAND_MAX = 8;            /* chosen channels per band at most */
constexpr u8 BAND1_FIRST = 27;
constexpr u8 BAND2_FIRST = 51;
constexpr u16 BIND_PACKETS = 5;
constexpr u32 BIND_MSEC = 8000;
constexpr u16 START_DELAY = 1000;
constexpr u16 STEP_DELAY = 100;

// Bind packets still to send; zero makes the bind steps of hisky_cb idle.
u16 counter;
std::array<u8, NUM_HOPS> hopping_frequency;
u8 hopping_frequency_no;
std::array<u8, 5> rf_adr_buf;
u8 binding_idx;
std::array<std::array<u8, PACKET_LEN>, NUM_BIND_PACKETS> bind_buf_arry;
std::array<s16, 8> ch_data;
std::array<u8, PACKET_LEN> payload;
// Step within the cycle, 1..9 while a step runs and 0 between cycles.
u8 counter1ms;

// Draws candidates until 20 pass three tests: parity opposite to the seed's, not chosen yet, and
// room left in their band. The bands are 2..26, 27..50 and 51..74, and with at most 8 in each,
// every band gets at least 4. The same seed gives the same list.
void calc_fh_channels(u32 seed)
{
    u32 r = seed;
    int chosen = 0;
    std::array<int, 3> band{};
    while (chosen < NUM_HOPS) {
        r = r * LCG_MUL + LCG_ADD;
        // The low 8 bits are dropped because they repeat quickly in a generator that wraps at
        // 2^32.
        const u8 c = static_cast<u8>((r >> 8) % HOP_SPAN + FIRST_HOP);
        if ((c & 1) == (seed & 1))
            continue;
        // The search covers just the entries chosen in this run; the rest may still hold channels
        // from an earlier start.
        if (std::find(hopping_frequency.begin(), hopping_frequency.begin() + chosen, c) !=
            hopping_frequency.begin() + chosen)
            continue;
        const int b = c < BAND1_FIRST ? 0 : c < BAND2_FIRST ? 1 : 2;
        if (band[b] >= BAND_MAX)
            continue;
        band[b]++;
        hopping_frequency[chosen++] = c;
    }
    tfp_printf("FH Seq: ");
    for (u8 c : hopping_frequency)
        tfp_printf("%d, ", c);
    tfp_printf("\r\n");
}

// Takes the address from the low byte of five successive register states, then steps four more
// times so that the hop seed is a later state than the ones used for the address.
void initialize_tx_id(void)
{
    u32 lfsr = NRFSETUP_TxId(NRFSETUP_HISKY_SEED, 5);
    for (u8 i = 0; i < rf_adr_buf.size(); i++) {
        rf_adr_buf[i] = static_cast<u8>(lfsr);
        lfsr = NRFSETUP_UpdateLfsr(lfsr, i);
    }
    tfp_printf("Effective id: %02X%02X%02X%02X%02X\r\n", rf_adr_buf[0], rf_adr_buf[1], rf_adr_buf[2],
               rf_adr_buf[3], rf_adr_buf[4]);
    for (int i = 0; i < 4; i++)
        lfsr = NRFSETUP_UpdateLfsr(lfsr, 0);
    calc_fh_channels(lfsr);
}

// Packet 0 carries the address; packets 1 to 3 carry the address sum, their own number from 0, and
// seven hop channels each. Needs the address and the hop list from initialize_tx_id.
void build_binding_packets(void)
{
    for (auto &p : bind_buf_arry)
        p.fill(0);
    bind_buf_arry[0][0] = 0xFF;
    bind_buf_arry[0][1] = 0xAA;
    bind_buf_arry[0][2] = 0x55;
    // Five bytes add up to at most 1275, which is why the sum takes two bytes in the packets.
    u16 sum = 0;
    for (size_t i = 0; i < rf_adr_buf.size(); i++) {
        bind_buf_arry[0][3 + i] = rf_adr_buf[i];
        sum = static_cast<u16>(sum + rf_adr_buf[i]);
    }
    for (int n = 1; n < NUM_BIND_PACKETS; n++) {
        std::array<u8, PACKET_LEN> &p = bind_buf_arry[n];
        p[0] = static_cast<u8>(sum);
        p[1] = static_cast<u8>(sum >> 8);
        p[2] = static_cast<u8>(n - 1);
        for (int i = 0; i < HOPS_PER_BIND_PACKET; i++) {
            const int hop = (n - 1) * HOPS_PER_BIND_PACKET + i;
            // Three packets have 21 places for 20 hops, so the last place of packet 3 keeps the
            // zero from the fill.
            if (hop < NUM_HOPS)
                p[3 + i] = hopping_frequency[hop];
        }
    }
}

// Turns each channel into a value of 0..1000 and spreads its 10 bits over the payload: the low 8
// in bytes 0 to 7, the top 2 in byte 8 or 9.
void build_ch_data(void)
{
    for (int i = 0; i < static_cast<int>(ch_data.size()); i++) {
        // Full scale gives 950 and its negative 50; a channel the model lacks is sent as 500.
        s32 d = i < Model.num_channels ? Channels[i] * 450 / 10000 + 500 : 500;
        // The third channel is sent reversed, so 950 becomes 50; the centre stays at 500.
        if (i == 2)
            d = 1000 - d;
        // The limit is reached beyond about 111 % of full scale, and it keeps the value within the
        // 10 bits available.
        ch_data[i] = static_cast<s16>(std::clamp<s32>(d, 0, 1000));
        payload[i] = static_cast<u8>(ch_data[i]);
    }
    payload[8] = payload[9] = 0;
    for (int i = 0; i < 4; i++) {
        // Each value adds two bits, the lowest channel in the lowest place. 950 is 0x3B6, so its
        // own byte holds B6 and its two bits here are 3.
        payload[8] = static_cast<u8>(payload[8] | ((ch_data[i] >> 8) & 0x03) << (2 * i));
        payload[9] = static_cast<u8>(payload[9] | ((ch_data[i + 4] >> 8) & 0x03) << (2 * i));
    }
    for (int i = 0; i < 8; i++)
        tfp_printf("ch[%d]=%d,  payload[%d]=%d\n", i, ch_data[i], i, payload[i]);
    tfp_printf("payload[8]=%d\n", payload[8]);
    tfp_printf("payload[9]=%d\n", payload[9]);
}

void set_addr(u8 reg, std::array<u8, 5> addr)
{
    NRF24L01_WriteRegisterMulti(reg, addr.data(), static_cast<u8>(addr.size()));
}

// Runs after initialize_tx_id, since it writes the address made there.
void chip_setup(void)
{
    NRF24L01_WriteReg(NRF24L01_02_EN_RXADDR, 0x01);
    // With auto-acknowledge off the transmitter does not wait for a reply, which leaves the timing
    // to the step cycle.
    NRF24L01_WriteReg(NRF24L01_01_EN_AA, 0x00);
    set_addr(NRF24L01_10_TX_ADDR, rf_adr_buf);
    set_addr(NRF24L01_0A_RX_ADDR_P0, rf_adr_buf);
    NRF24L01_WriteReg(NRF24L01_11_RX_PW_P0, PACKET_LEN);
    NRF24L01_WriteReg(NRF24L01_05_RF_CH, BIND_CHANNEL);
    NRF24L01_WriteReg(NRF24L01_00_CONFIG, 0x0E);
    NRF24L01_WriteReg(NRF24L01_03_SETUP_AW, 0x03);
    NRF24L01_SetBitrate(NRF24L01_BR_1M);
    NRF24L01_SetPower(Model.tx_power);
    NRF24L01_WriteReg(NRF24L01_07_STATUS, 0x70);
    NRFSETUP_BringUpTail();
}

/* One step of the nine-step cycle per call */
u16 hisky_cb(void)
{
    // Counting up first makes the first call after a start step 1, as initialize leaves 0 here.
    counter1ms++;
    switch (counter1ms) {
    case 1:
        NRF24L01_FlushTx();
        break;
    case 2:
        // While binding, steps 2 to 4 send a bind packet and steps 6 to 9 still send the data
        // packet, so both kinds go out in one cycle.
        if (counter > 0) {
            set_addr(NRF24L01_10_TX_ADDR, binding_adr_rf);
            NRF24L01_WriteReg(NRF24L01_05_RF_CH, BIND_CHANNEL);
        }
        break;
    case 3:
        if (counter > 0) {
            if (--counter == 0)
                PROTOCOL_SetBindState(0);
            NRF24L01_WritePayload(bind_buf_arry[binding_idx].data(), PACKET_LEN);
            // Five packets are sent from a table of four, so packet 0 with the address goes out
            // again at the end.
            binding_idx = static_cast<u8>((binding_idx + 1) % NUM_BIND_PACKETS);
        }
        break;
    case 4:
        if (counter > 0)
            NRF24L01_FlushTx();
        break;
    case 5:
        NRF24L01_SetPower(Model.tx_power);
        break;
    case 6:
        // Address and channel are set again each cycle because a bind step may have changed them,
        // and before the payload is written in step 9.
        set_addr(NRF24L01_10_TX_ADDR, rf_adr_buf);
        NRF24L01_WriteReg(NRF24L01_05_RF_CH, hopping_frequency[hopping_frequency_no]);
        // One hop per cycle, so the list of 20 repeats every 18 ms.
        hopping_frequency_no = static_cast<u8>((hopping_frequency_no + 1) % NUM_HOPS);
        break;
    case 7:
        build_ch_data();
        break;
    case 8:
        break;
    default:
        // Step 9 resets the count so that the next call begins a new cycle.
        counter1ms = 0;
        NRF24L01_WritePayload(payload.data(), PACKET_LEN);
        break;
    }
    return STEP_DELAY;
}

void initialize(bool bind)
{
    CLOCK_StopTimer();
    // The order matters: the bind packets copy the address and the hop list, and chip_setup writes
    // the address.
    initialize_tx_id();
    build_binding_packets();
    counter1ms = 0;
    hopping_frequency_no = 0;
    binding_idx = 0;
    chip_setup();
    // A model without a fixed id binds at each start, as if the bind had been asked for.
    if (bind || !Model.fixed_id) {
        counter = BIND_PACKETS;
        PROTOCOL_SetBindState(BIND_MSEC);
    } else {
        counter = 0;
    }
    CLOCK_StartTimer(START_DELAY, hisky_cb);
}

} // namespace

uintptr_t HiSky_Cmds(enum ProtoCmds cmd)
{
    if (cmd == PROTOCMD_INIT || cmd == PROTOCMD_BIND)
        initialize(cmd == PROTOCMD_BIND);
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_HiSky], cmd);
}
