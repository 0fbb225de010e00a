/* The CYRF6936 as the protocols address it: register addresses and
   the power classes of its modules. */
#ifndef VELMORA_PROTOCOL_CYRF6936_REGS_H
#define VELMORA_PROTOCOL_CYRF6936_REGS_H

/* Names the CYRF6936 registers and the module power classes for the protocols and their set-up
   code. The hex number in each name repeats its value, but the list has gaps, such as 0x08 and
   0x15 to 0x1A, so it cannot be walked by counting up. */
enum CYRF_Reg {
    CYRF_01_TX_LENGTH = 0x01,
    CYRF_02_TX_CTRL = 0x02,
    CYRF_03_TX_CFG = 0x03,
    CYRF_04_TX_IRQ_STATUS = 0x04,
    CYRF_05_RX_CTRL = 0x05,
    CYRF_06_RX_CFG = 0x06,
    CYRF_07_RX_IRG_STATUS = 0x07,
    CYRF_09_RX_COUNT = 0x09,
    CYRF_0A_RX_LENGTH = 0x0A,
    CYRF_0B_PWR_CTRL = 0x0B,
    CYRF_0C_XTAL_CTRL = 0x0C,
    CYRF_0D_IO_CFG = 0x0D,
    CYRF_0E_GPIO_CTRL = 0x0E,
    CYRF_0F_XACT_CFG = 0x0F,
    CYRF_10_FRAMING_CFG = 0x10,
    CYRF_11_DATA32_THOLD = 0x11,
    CYRF_12_DATA64_THOLD = 0x12,
    CYRF_13_RSSI = 0x13,
    CYRF_14_EOP_CTRL = 0x14,
    CYRF_1B_TX_OFFSET_LSB = 0x1B,
    CYRF_1C_TX_OFFSET_MSB = 0x1C,
    CYRF_1D_MODE_OVERRIDE = 0x1D,
    CYRF_1E_RX_OVERRIDE = 0x1E,
    CYRF_1F_TX_OVERRIDE = 0x1F,
    CYRF_27_CLK_OVERRIDE = 0x27,
    CYRF_28_CLK_EN = 0x28,
    CYRF_29_RX_ABORT = 0x29,
    CYRF_32_AUTO_CAL_TIME = 0x32,
    CYRF_35_AUTOCAL_OFFSET = 0x35,
    CYRF_39_ANALOG_CTRL = 0x39,
};
static_assert(CYRF_39_ANALOG_CTRL == 0x39, "register numbering");

/* Power class of the fitted module (CYRF_MaxPower) */
enum CYRF_PWR {
    /* The numbers are labels and not a scale: 100 mW is 0 and 10 mW is 1, so a greater value does
       not mean more power. */
    CYRF_PWR_100MW = 0,
    CYRF_PWR_10MW = 1,
    CYRF_PWR_DEFAULT = 2,
};
static_assert(CYRF_PWR_DEFAULT == 2, "power classes");

#endif
