/* The CYRF6936 operations the protocols call, and the table of chip
   operations behind them (the desktop chip unless a test swaps it). */
#ifndef VELMORA_PROTOCOL_CYRF6936_H
#define VELMORA_PROTOCOL_CYRF6936_H

#include "common.h"
#include "protocol/cyrf6936_regs.h"

void CYRF_Reset(void);
void CYRF_Initialize(void);
/* The chip's manufacturer id: CYRF_MFG_ID_LEN bytes. */
constexpr int CYRF_MFG_ID_LEN = 6;
void CYRF_GetMfgData(u8 *data);
void CYRF_WriteRegister(u8 addr, u8 data);
u8 CYRF_ReadRegister(u8 addr);
/* TxRx 1: transmit mode, 0: receive mode */
void CYRF_ConfigRxTx(u32 TxRx);
void CYRF_ConfigRFChannel(u8 ch);
void CYRF_ConfigCRCSeed(u16 crc);
void CYRF_ConfigSOPCode(const u8 *sopcodes);
void CYRF_ConfigDataCode(const u8 *datacodes, u8 len);
void CYRF_WritePreamble(u32 preamble);
void CYRF_WriteDataPacketLen(const u8 *data, u8 len);
void CYRF_WriteDataPacket(const u8 *data);
void CYRF_ReadDataPacket(u8 *dpbuffer);
u8 CYRF_ReadRSSI(u32 dodummyread);
void CYRF_SetPower(u8 power);
u8 CYRF_MaxPower(void);
void CYRF_StartReceive(void);
/* len channels in min..max, at least minspace apart, ascending */
void CYRF_FindBestChannels(u8 *channels, u8 len, u8 minspace, u8 min, u8 max);

/* One chip's operations, as the functions above hand them on
   (CYRF_WriteDataPacket goes to write_data_packet_len with 16). */
struct Cyrf6936Chip {
    void (*reset)(void);
    void (*initialize)(void);
    void (*get_mfg_data)(u8 *data);
    void (*write_register)(u8 addr, u8 data);
    u8 (*read_register)(u8 addr);
    void (*config_rx_tx)(u32 tx_rx);
    void (*config_rf_channel)(u8 ch);
    void (*config_crc_seed)(u16 crc);
    void (*config_sop_code)(const u8 *sopcodes);
    void (*config_data_code)(const u8 *datacodes, u8 len);
    void (*write_preamble)(u32 preamble);
    void (*write_data_packet_len)(const u8 *data, u8 len);
    void (*read_data_packet)(u8 *dpbuffer);
    u8 (*read_rssi)(u32 dodummyread);
    void (*set_power)(u8 power);
    u8 (*max_power)(void);
    void (*start_receive)(void);
    void (*find_best_channels)(u8 *channels, u8 len, u8 minspace, u8 min, u8 max);
};

/* The simulated chip of this platform: prints what would go on the air. */
extern const struct Cyrf6936Chip CYRF_DesktopChip;
/* Routes the operations to chip; nullptr brings back the desktop chip. */
void CYRF_SetChip(const struct Cyrf6936Chip *chip);

#endif
