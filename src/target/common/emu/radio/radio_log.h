/* The radio log: every operation of the simulated chips as one line of a
   file, time-stamped in microseconds of the handset clock, optionally filtered. */
#ifndef VELMORA_EMU_RADIO_LOG_H
#define VELMORA_EMU_RADIO_LOG_H

#include "common.h"

/* The devices that log, and their names in the log */
enum RadioChip {
    RADIO_CYRF6936,
    RADIO_A7105,
    RADIO_CC2500,
    RADIO_NRF24L01,
    RADIO_PPM,
    RADIO_USB,
    RADIO_CHIP_COUNT,
};

/* The operations, and their names in the log */
enum RadioOp {
    RADIO_OP_RESET,
    RADIO_OP_REGISTER,   /* address, value */
    RADIO_OP_REGISTERS,  /* address, the bytes written from it on */
    RADIO_OP_MODE,       /* 01 transmit, 00 receive */
    RADIO_OP_CHANNEL,
    RADIO_OP_CRC,        /* low byte, high byte */
    RADIO_OP_SOP,        /* the code's bytes, first to last */
    RADIO_OP_DATACODE,
    RADIO_OP_PREAMBLE,   /* low byte first */
    RADIO_OP_PACKET,     /* the bytes sent (the A7105: the channel first) */
    RADIO_OP_PAYLOAD,
    RADIO_OP_POWER,      /* the TxPower value */
    RADIO_OP_TXSTATUS,   /* the transmit status read */
    RADIO_OP_ID,         /* high byte first */
    RADIO_OP_STROBE,
    RADIO_OP_INIT,
    RADIO_OP_FLUSHTX,
    RADIO_OP_FLUSHRX,
    RADIO_OP_ACTIVATE,
    RADIO_OP_BITRATE,
    RADIO_OP_PULSE,      /* the chip-enable pulse that starts a send */
    RADIO_OP_TRAIN,      /* 16-bit values high byte first: the notch, then each period (us) */
    RADIO_OP_ENABLE,
    RADIO_OP_DISABLE,
    RADIO_OP_REPORT,     /* the report's bytes */
    RADIO_OP_COUNT,
};

constexpr int RADIOLOG_MESSAGE_LEN = 400;

/* Opens (truncates) path for the log; 1, or 0 with one line of message in
   message (the traffic then stays on standard output). The log is flushed
   at least every 100 ms of handset time and at exit. */
int RADIOLOG_Open(const char *path, char *message, int len);
/* Keeps only the lines of the chips or operations named in list (names
   separated by commas); null or "" keeps all. 1, or 0 with a message for a
   name that is none of them (the filter stays as it was). */
int RADIOLOG_SetFilter(const char *list, char *message, int len);
/* Flushes and closes the log; the traffic goes to standard output again. */
void RADIOLOG_Close(void);
int RADIOLOG_IsOpen(void);
/* One operation of a chip with its values: 1 when the log is open (the
   line is written if the filter keeps it), 0 when the chip prints its
   console line itself. */
int RADIOLOG_Op(RadioChip chip, RadioOp op, const u8 *values, int count);
int RADIOLOG_Op1(RadioChip chip, RadioOp op, u8 value);
int RADIOLOG_Op2(RadioChip chip, RadioOp op, u8 first, u8 second);
/* Writes out what is buffered. */
void RADIOLOG_Flush(void);
/* Called by every tick: flushes when 100 ms have passed since the last flush. */
void RADIOLOG_Poll(u32 now_ms);

#endif
