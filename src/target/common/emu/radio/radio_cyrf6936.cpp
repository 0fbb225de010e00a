/* The CYRF6936 of the desktop: prints what the protocols put on the air,
   answers reads with fixed values; and the routing to the current chip. */
#include <array>
#include <cstdlib>
#include <cstring>

#include "protocol/cyrf6936.h"
#include "protocol/interface.h"
#include "target/common/emu/radio/radio_line.h"
#include "target/common/emu/radio/radio_log.h"

namespace {

/* The manufacturing id of the simulated chip */
constexpr std::array<u8, CYRF_MFG_ID_LEN> mfg_id = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
/* What a read of CYRF_04_TX_IRQ_STATUS finds: transmission complete (0x02) among others */
constexpr u8 TX_IRQ_STATUS = 0x9A;
// config_sop_code is given no length, so its callers must pass at least this many bytes.
constexpr int SOP_CODE_SIZE = 8;
constexpr int PACKET_SIZE = 16;
/* The range the desktop hands channels out of */
constexpr int FIRST_CHANNEL = 4;
constexpr int LAST_CHANNEL = 80;

// Each CYRF_ call at the end goes through this table. CYRF_SetChip replaces null with the desktop
// chip, so the pointer is always usable, but another table must fill every entry that gets called.
const struct Cyrf6936Chip *chip = &CYRF_DesktopChip;

constexpr RadioChip CYRF = RADIO_CYRF6936;

void nothing(void) {}

void reset(void)
{
    RADIOLOG_Op(CYRF, RADIO_OP_RESET, nullptr, 0);
}

void get_mfg_data(u8 *data)
{
    // The caller's buffer needs room for CYRF_MFG_ID_LEN bytes; no length is passed to check it.
    memcpy(data, mfg_id.data(), mfg_id.size());
}

void write_register(u8 addr, u8 data)
{
    RADIOLOG_Op2(CYRF, RADIO_OP_REGISTER, addr, data);
}

u8 read_register(u8 addr)
{
    // Registers are not simulated: what write_register was given is only logged, and reads other
    // than the transmit status give 0 without a log line.
    if (addr != CYRF_04_TX_IRQ_STATUS)
        return 0;
    // The read itself is logged, so each poll of the status adds a line to the log, or a message
    // to the console when the log is closed. The value is fixed, so the first poll after a send
    // already finds it complete.
    if (!RADIOLOG_Op1(CYRF, RADIO_OP_TXSTATUS, TX_IRQ_STATUS))
        tfp_printf("Transmit successful\n");
    return TX_IRQ_STATUS;
}

void config_rx_tx(u32 tx_rx)
{
    // Any nonzero tx_rx means transmit and is logged as 01. A result of 1 means that the log took
    // care of the operation, even if its filter dropped the line; the console is used only on 0.
    // The other operations here follow the same pattern.
    if (RADIOLOG_Op1(CYRF, RADIO_OP_MODE, tx_rx ? 1 : 0))
        return;
    tfp_printf("Switching to %s mode\n", tx_rx ? "transmit" : "receive");
}

void config_rf_channel(u8 ch)
{
    if (RADIOLOG_Op1(CYRF, RADIO_OP_CHANNEL, ch))
        return;
    tfp_printf("Changed channel to %02x\n", ch);
}

void config_crc_seed(u16 crc)
{
    // Low byte first in both outputs: a seed of 0x1234 gives 34 12 in the log and "LSB=34 MSB=12"
    // on the console.
    if (RADIOLOG_Op2(CYRF, RADIO_OP_CRC, static_cast<u8>(crc & 0xFF), static_cast<u8>(crc >> 8)))
        return;
    tfp_printf("CRC: LSB=%02x MSB=%02x\n", crc & 0xFF, crc >> 8);
}

// Prints the code from its last byte to its first, whereas the log has it first to last. Bytes 01
// 02 03 appear as " 03 02 01" after the head.
void print_code(const char *head, const u8 *code, u8 len)
{
    RadioLine line = {};
    // head is used as the format itself, with 0 as an unused number, so it must not contain a
    // percent sign.
    RADIO_LineAdd(&line, head, 0);
    RADIO_LineAddBytes(&line, " %02x", code, len, true);
    RADIO_LineEnd(&line);
}

void config_sop_code(const u8 *sopcodes)
{
    if (RADIOLOG_Op(CYRF, RADIO_OP_SOP, sopcodes, SOP_CODE_SIZE))
        return;
    print_code("SOPCode:", sopcodes, SOP_CODE_SIZE);
}

void config_data_code(const u8 *datacodes, u8 len)
{
    if (RADIOLOG_Op(CYRF, RADIO_OP_DATACODE, datacodes, len))
        return;
    print_code("DATACode:", datacodes, len);
}

void write_preamble(u32 preamble)
{
    // Only the low three bytes count, lowest first: 0x00333304 becomes 04 33 33, and the top byte
    // is ignored.
    const u8 bytes[3] = {static_cast<u8>(preamble & 0xFF), static_cast<u8>((preamble >> 8) & 0xFF),
                         static_cast<u8>((preamble >> 16) & 0xFF)};
    if (RADIOLOG_Op(CYRF, RADIO_OP_PREAMBLE, bytes, 3))
        return;
    tfp_printf("Preamble: %02x %02x %02x\n", preamble & 0xFF, (preamble >> 8) & 0xFF, (preamble >> 16) & 0xFF);
}

void write_data_packet_len(const u8 *data, u8 len)
{
    if (RADIOLOG_Op(CYRF, RADIO_OP_PACKET, data, len))
        return;
    RadioLine line = {};
    RADIO_LineAddBytes(&line, "%02x ", data, len, false);
    RADIO_LineEnd(&line);
}

// Nothing is ever received: the caller's buffer keeps what it held before.
void read_data_packet(u8 *) {}

u8 read_rssi(u32)
{
    // The low byte of rand(), so anything from 0 to 255; the argument has no effect.
    return static_cast<u8>(rand());
}

void set_power(u8 power)
{
    if (RADIOLOG_Op1(CYRF, RADIO_OP_POWER, power))
        return;
    tfp_printf("Set Tx Power to %s\n", RADIO_PowerName(power));
}

u8 max_power(void)
{
    return CYRF_PWR_100MW;
}

/* The handset listens for the quietest channels; the desktop hands out
   evenly spaced ones from the bottom of the range. */
void find_best_channels(u8 *channels, u8 len, u8 minspace, u8 min, u8 max)
{
    // The caller's limits can narrow the range but not widen it: min 0 and max 100 become 4 and
    // 80. If min lies above the resulting top, no channel is handed out.
    const int first = min < FIRST_CHANNEL ? FIRST_CHANNEL : min;
    const int last = max > LAST_CHANNEL ? LAST_CHANNEL : max;
    // Entries that no channel is found for stay 0, so the caller always gets len defined bytes.
    memset(channels, 0, len);
    /* counted wide, so that a large spacing cannot wrap back into the range */
    int ch = first;
    // With len 4, minspace 8 and the full range the result is 4, 12, 20, 28. With minspace 50 it
    // is 4, 54, 0, 0, since 104 is past the top. A minspace of 0 repeats the first channel.
    for (int i = 0; i < len && ch <= last; i++, ch += minspace)
        channels[i] = static_cast<u8>(ch);
}

} // namespace

const struct Cyrf6936Chip CYRF_DesktopChip = {
    .reset = reset,
    .initialize = nothing,
    .get_mfg_data = get_mfg_data,
    .write_register = write_register,
    .read_register = read_register,
    .config_rx_tx = config_rx_tx,
    .config_rf_channel = config_rf_channel,
    .config_crc_seed = config_crc_seed,
    .config_sop_code = config_sop_code,
    .config_data_code = config_data_code,
    .write_preamble = write_preamble,
    .write_data_packet_len = write_data_packet_len,
    .read_data_packet = read_data_packet,
    .read_rssi = read_rssi,
    .set_power = set_power,
    .max_power = max_power,
    .start_receive = nothing,
    .find_best_channels = find_best_channels,
};

void CYRF_SetChip(const struct Cyrf6936Chip *to)
{
    chip = to ? to : &CYRF_DesktopChip;
}

void CYRF_Reset(void) { chip->reset(); }
void CYRF_Initialize(void) { chip->initialize(); }
void CYRF_GetMfgData(u8 *data) { chip->get_mfg_data(data); }
void CYRF_WriteRegister(u8 addr, u8 data) { chip->write_register(addr, data); }
u8 CYRF_ReadRegister(u8 addr) { return chip->read_register(addr); }
void CYRF_ConfigRxTx(u32 TxRx) { chip->config_rx_tx(TxRx); }
void CYRF_ConfigRFChannel(u8 ch) { chip->config_rf_channel(ch); }
void CYRF_ConfigCRCSeed(u16 crc) { chip->config_crc_seed(crc); }
void CYRF_ConfigSOPCode(const u8 *sopcodes) { chip->config_sop_code(sopcodes); }
void CYRF_ConfigDataCode(const u8 *datacodes, u8 len) { chip->config_data_code(datacodes, len); }
void CYRF_WritePreamble(u32 preamble) { chip->write_preamble(preamble); }
void CYRF_WriteDataPacketLen(const u8 *data, u8 len) { chip->write_data_packet_len(data, len); }
// Has no table entry of its own: it is a packet of fixed length, so data must hold PACKET_SIZE
// bytes.
void CYRF_WriteDataPacket(const u8 *data) { chip->write_data_packet_len(data, PACKET_SIZE); }
void CYRF_ReadDataPacket(u8 *dpbuffer) { chip->read_data_packet(dpbuffer); }
u8 CYRF_ReadRSSI(u32 dodummyread) { return chip->read_rssi(dodummyread); }
void CYRF_SetPower(u8 power) { chip->set_power(power); }
u8 CYRF_MaxPower(void) { return chip->max_power(); }
void CYRF_StartReceive(void) { chip->start_receive(); }

void CYRF_FindBestChannels(u8 *channels, u8 len, u8 minspace, u8 min, u8 max)
{
    chip->find_best_channels(channels, len, minspace, min, max);
}
