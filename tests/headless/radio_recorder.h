/* A recording radio for tests: every chip, pulse-output and USB operation
   the protocols call, in order, with scripted answers to reads and receives. */
#ifndef VELMORA_RADIO_RECORDER_H
#define VELMORA_RADIO_RECORDER_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "config/tx.h"
#include "protocol/cyrf6936.h"
#include "protocol/interface.h"

/* One call: its text is the function's name, then its number arguments in
   hex (two, four or eight digits by type), then the bytes of its buffer.
   CYRF_WriteDataPacket shows as CYRF_WriteDataPacketLen of 16 bytes. */
struct RadioCall {
    std::string text;     /* e.g. "CYRF_WriteRegister 03 0f" */
    std::vector<u8> data; /* bytes sent, loaded or handed out, if any */
};

struct RadioRecord {
    std::vector<RadioCall> calls;
    /* Answers of register reads by module and address (A7105, CC2500 and
       NRF24L01_ReadReg alike); on_read, when set, answers instead. */
    std::array<std::array<u8, 256>, TX_MODULE_LAST> regs{};
    std::function<u8(enum Module chip, u8 addr)> on_read;
    /* Frames the packet reads hand out, one per read; none left: the
       buffer stays as it was. */
    std::deque<std::vector<u8>> rx;
    /* Status byte every NRF24L01 operation but ReadReg returns */
    u8 nrf_status = 0;
    std::array<u8, CYRF_MFG_ID_LEN> mfg_id{};
    u8 max_power = CYRF_PWR_100MW;
    u8 rssi = 0;
    /* Also run the desktop chip, so its console lines appear as well */
    bool echo = false;

    /* The texts of the calls whose text starts with prefix */
    std::vector<std::string> Texts(const std::string &prefix = "") const
    {
        std::vector<std::string> out;
        for (const RadioCall &c : calls)
            if (c.text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(c.text);
        return out;
    }
    /* The buffers of the calls of the function named op */
    std::vector<std::vector<u8>> Data(const std::string &op) const
    {
        std::vector<std::vector<u8>> out;
        for (const RadioCall &c : calls)
            if (c.text == op || c.text.compare(0, op.size() + 1, op + " ") == 0)
                out.push_back(c.data);
        return out;
    }
};

namespace radio_recorder {

inline RadioRecord record;

inline std::string hex(unsigned value, int digits)
{
    char text[12];
    snprintf(text, sizeof text, " %0*x", digits, value);
    return text;
}

inline void note(const char *name, std::string args = "", const u8 *data = nullptr, int len = 0)
{
    RadioCall call{name + args, {}};
    if (data && len > 0)
        call.data.assign(data, data + len);
    for (u8 b : call.data)
        call.text += hex(b, 2);
    record.calls.push_back(call);
}

inline u8 answer(enum Module chip, u8 addr)
{
    return record.on_read ? record.on_read(chip, addr) : record.regs[chip][addr];
}

/* Hands out the next scripted frame into buf and notes the call with it */
inline void receive(const char *name, std::string args, u8 *buf, int len)
{
    std::vector<u8> got;
    if (!record.rx.empty() && len > 0) {
        got = record.rx.front();
        record.rx.pop_front();
        got.resize(std::min<size_t>(got.size(), static_cast<size_t>(len)));
        memcpy(buf, got.data(), got.size());
    }
    note(name, args, got.data(), static_cast<int>(got.size()));
}

#define RADIO_ECHO(chip, op, ...) \
    do { \
        if (record.echo) \
            chip.op(__VA_ARGS__); \
    } while (0)

inline const Cyrf6936Chip cyrf = {
    .reset = [] { note("CYRF_Reset"); },
    .initialize = [] { note("CYRF_Initialize"); },
    .get_mfg_data = [](u8 *data) {
        memcpy(data, record.mfg_id.data(), record.mfg_id.size());
        note("CYRF_GetMfgData", "", data, CYRF_MFG_ID_LEN);
    },
    .write_register = [](u8 addr, u8 data) { note("CYRF_WriteRegister", hex(addr, 2) + hex(data, 2)); },
    .read_register = [](u8 addr) -> u8 {
        note("CYRF_ReadRegister", hex(addr, 2));
        RADIO_ECHO(CYRF_DesktopChip, read_register, addr);
        return answer(CYRF6936, addr);
    },
    .config_rx_tx = [](u32 tx_rx) {
        note("CYRF_ConfigRxTx", hex(tx_rx, 8));
        RADIO_ECHO(CYRF_DesktopChip, config_rx_tx, tx_rx);
    },
    .config_rf_channel = [](u8 ch) {
        note("CYRF_ConfigRFChannel", hex(ch, 2));
        RADIO_ECHO(CYRF_DesktopChip, config_rf_channel, ch);
    },
    .config_crc_seed = [](u16 crc) {
        note("CYRF_ConfigCRCSeed", hex(crc, 4));
        RADIO_ECHO(CYRF_DesktopChip, config_crc_seed, crc);
    },
    .config_sop_code = [](const u8 *codes) {
        note("CYRF_ConfigSOPCode", "", codes, 8);
        RADIO_ECHO(CYRF_DesktopChip, config_sop_code, codes);
    },
    .config_data_code = [](const u8 *codes, u8 len) {
        note("CYRF_ConfigDataCode", "", codes, len);
        RADIO_ECHO(CYRF_DesktopChip, config_data_code, codes, len);
    },
    .write_preamble = [](u32 preamble) {
        note("CYRF_WritePreamble", hex(preamble, 8));
        RADIO_ECHO(CYRF_DesktopChip, write_preamble, preamble);
    },
    .write_data_packet_len = [](const u8 *data, u8 len) {
        note("CYRF_WriteDataPacketLen", "", data, len);
        RADIO_ECHO(CYRF_DesktopChip, write_data_packet_len, data, len);
    },
    .read_data_packet = [](u8 *buf) { receive("CYRF_ReadDataPacket", "", buf, 16); },
    .read_rssi = [](u32 dummy) -> u8 {
        note("CYRF_ReadRSSI", hex(dummy, 8));
        return record.rssi;
    },
    .set_power = [](u8 power) {
        note("CYRF_SetPower", hex(power, 2));
        RADIO_ECHO(CYRF_DesktopChip, set_power, power);
    },
    .max_power = []() -> u8 {
        note("CYRF_MaxPower");
        return record.max_power;
    },
    .start_receive = [] { note("CYRF_StartReceive"); },
    /* the desktop's channel choice, noted with what it chose */
    .find_best_channels = [](u8 *channels, u8 len, u8 minspace, u8 min, u8 max) {
        CYRF_DesktopChip.find_best_channels(channels, len, minspace, min, max);
        note("CYRF_FindBestChannels", hex(len, 2) + hex(minspace, 2) + hex(min, 2) + hex(max, 2), channels, len);
    },
};

inline const A7105Chip a7105 = {
    .reset = [] { note("A7105_Reset"); },
    .write_reg = [](u8 addr, u8 value) { note("A7105_WriteReg", hex(addr, 2) + hex(value, 2)); },
    .read_reg = [](u8 addr) -> u8 {
        note("A7105_ReadReg", hex(addr, 2));
        return answer(A7105, addr);
    },
    .write_id = [](u32 id) { note("A7105_WriteID", hex(id, 8)); },
    .strobe = [](enum A7105_State state) { note("A7105_Strobe", hex(state, 2)); },
    .write_data = [](u8 *data, u8 len, u8 channel) {
        note("A7105_WriteData", hex(channel, 2), data, len);
        RADIO_ECHO(A7105_DesktopChip, write_data, data, len, channel);
    },
    .read_data = [](u8 *data, u8 len) { receive("A7105_ReadData", hex(len, 2), data, len); },
    .set_power = [](int power) {
        note("A7105_SetPower", hex(static_cast<unsigned>(power), 2));
        RADIO_ECHO(A7105_DesktopChip, set_power, power);
    },
};

inline const CC2500Chip cc2500 = {
    .reset = [] { note("CC2500_Reset"); },
    .write_reg = [](u8 addr, u8 data) { note("CC2500_WriteReg", hex(addr, 2) + hex(data, 2)); },
    .read_reg = [](u8 addr) -> u8 {
        note("CC2500_ReadReg", hex(addr, 2));
        return answer(CC2500, addr);
    },
    .strobe = [](u8 state) { note("CC2500_Strobe", hex(state, 2)); },
    .write_data = [](u8 *data, u8 len) {
        note("CC2500_WriteData", "", data, len);
        RADIO_ECHO(CC2500_DesktopChip, write_data, data, len);
    },
    .read_data = [](u8 *data, int len) { receive("CC2500_ReadData", hex(static_cast<unsigned>(len), 2), data, len); },
};

inline const NRF24L01Chip nrf24l01 = {
    .initialize = []() -> u8 {
        note("NRF24L01_Initialize");
        return record.nrf_status;
    },
    .write_reg = [](u8 reg, u8 data) -> u8 {
        note("NRF24L01_WriteReg", hex(reg, 2) + hex(data, 2));
        return record.nrf_status;
    },
    .write_register_multi = [](u8 reg, u8 *data, u8 length) -> u8 {
        note("NRF24L01_WriteRegisterMulti", hex(reg, 2), data, length);
        return record.nrf_status;
    },
    .write_payload = [](u8 *data, u8 length) -> u8 {
        note("NRF24L01_WritePayload", "", data, length);
        return record.nrf_status;
    },
    .read_reg = [](u8 reg) -> u8 {
        note("NRF24L01_ReadReg", hex(reg, 2));
        return answer(NRF24L01, reg);
    },
    .read_register_multi = [](u8 reg, u8 *data, u8 length) -> u8 {
        receive("NRF24L01_ReadRegisterMulti", hex(reg, 2) + hex(length, 2), data, length);
        return record.nrf_status;
    },
    .read_payload = [](u8 *data, u8 length) -> u8 {
        receive("NRF24L01_ReadPayload", hex(length, 2), data, length);
        return record.nrf_status;
    },
    .flush_tx = []() -> u8 {
        note("NRF24L01_FlushTx");
        return record.nrf_status;
    },
    .flush_rx = []() -> u8 {
        note("NRF24L01_FlushRx");
        return record.nrf_status;
    },
    .activate = [](u8 code) -> u8 {
        note("NRF24L01_Activate", hex(code, 2));
        return record.nrf_status;
    },
    .set_bitrate = [](u8 bitrate) -> u8 {
        note("NRF24L01_SetBitrate", hex(bitrate, 2));
        return record.nrf_status;
    },
    .set_power = [](u8 power) -> u8 {
        note("NRF24L01_SetPower", hex(power, 2));
        return record.nrf_status;
    },
    .pulse_ce = [] { note("NRF24L01_PulseCE"); },
};

/* A pulse train shows as its notch, then each period as four digits */
inline const PulseOutput pwm = {
    .initialize = [] { note("PWM_Initialize"); },
    .stop = [] { note("PWM_Stop"); },
    .enable = [](u16 low_time, volatile u16 *pulses) {
        std::string args = hex(low_time, 4);
        for (volatile u16 *p = pulses; *p; p++)
            args += hex(*p, 4);
        note("PPM_Enable", args);
        RADIO_ECHO(PWM_DesktopOutput, enable, low_time, pulses);
    },
};

/* A report shows as its size, then its bytes */
inline const HidDevice hid = {
    .enable = [] { note("HID_Enable"); },
    .disable = [] { note("HID_Disable"); },
    .write = [](s8 *pkt, u8 size) { note("HID_Write", hex(size, 2), reinterpret_cast<const u8 *>(pkt), size); },
};

#undef RADIO_ECHO

} // namespace radio_recorder

/* While one lives, every chip, the pulse output and the USB device record
   into a fresh record; its end brings the desktop ones back. */
class RadioRecorder {
public:
    RadioRecorder()
    {
        using namespace radio_recorder;
        record = RadioRecord{};
        CYRF_DesktopChip.get_mfg_data(record.mfg_id.data());
        record.regs[CYRF6936][CYRF_04_TX_IRQ_STATUS] = 0x9A; /* as the desktop chip: sent */
        CYRF_SetChip(&cyrf);
        A7105_SetChip(&a7105);
        CC2500_SetChip(&cc2500);
        NRF24L01_SetChip(&nrf24l01);
        PWM_SetOutput(&pwm);
        HID_SetDevice(&hid);
    }
    ~RadioRecorder() { RADIO_UseDesktopChips(); }
    RadioRecorder(const RadioRecorder &) = delete;
    RadioRecorder &operator=(const RadioRecorder &) = delete;

    RadioRecord *operator->() { return &radio_recorder::record; }
    RadioRecord &operator*() { return radio_recorder::record; }
};

#endif
