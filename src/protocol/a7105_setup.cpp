/* The A7105 bring-up the protocols on this chip share: their id and
   registers, then the IF and VCO calibrations, retried until they pass. */
#include "protocol/a7105_setup.h"

#include "config/model.h"
#include "protocol/interface.h"
#include "target.h"

namespace {

constexpr u32 CALIBRATION_MSEC = 500;
constexpr u8 CALC_IF_FILTER = 0x01;
constexpr u8 CALC_VCO = 0x02;
constexpr u8 VCO_CURRENT = 0x13;
constexpr u8 VCO_BAND = 0x3B;
constexpr u8 LOW_CHANNEL = 0x00;
constexpr u8 HIGH_CHANNEL = 0xA0;

/* Reads the calculation register until the chip clears it; 0 when the
   calibration did not end in time */
int calibration_done(void)
{
    const u32 start = CLOCK_getms();
    while (A7105_ReadReg(A7105_02_CALC)) {
        if (CLOCK_getms() - start > CALIBRATION_MSEC)
            return 0;
    }
    return 1;
}

int vco_calibration(u8 channel)
{
    A7105_WriteReg(A7105_0F_PLL_I, channel);
    A7105_WriteReg(A7105_02_CALC, CALC_VCO);
    return calibration_done();
}

} // namespace

int A7105SETUP_Try(const struct A7105Setup *setup)
{
    A7105_WriteID(setup->id);
    setup->write_regs();
    A7105_Strobe(A7105_STANDBY);

    A7105_WriteReg(A7105_02_CALC, CALC_IF_FILTER);
    A7105_ReadReg(A7105_02_CALC);
    if (!calibration_done())
        return 0;
    if (A7105_ReadReg(A7105_22_IF_CALIB_I) & A7105_MASK_FBCF)
        return 0;
    if (setup->steps & A7105SETUP_READ_CURCAL)
        A7105_ReadReg(A7105_24_VCO_CURCAL);

    if (setup->steps & A7105SETUP_PRESET_VCO) {
        A7105_WriteReg(A7105_24_VCO_CURCAL, VCO_CURRENT);
        A7105_WriteReg(A7105_26_VCO_SBCAL_II, VCO_BAND);
    }

    if (!vco_calibration(LOW_CHANNEL))
        return 0;
    if (A7105_ReadReg(A7105_25_VCO_SBCAL_I) & A7105_MASK_VBCF)
        return 0;

    if (!vco_calibration(HIGH_CHANNEL))
        return 0;
    const u8 band = A7105_ReadReg(A7105_25_VCO_SBCAL_I);
    if (setup->steps & A7105SETUP_CHECK_HIGH_VCO) {
        if (band & A7105_MASK_VBCF)
            return 0;
        A7105_WriteReg(A7105_25_VCO_SBCAL_I, A7105_MASK_VBCF);
    }

    A7105_SetPower(Model.tx_power);
    A7105_Strobe(A7105_STANDBY);
    return 1;
}

void A7105SETUP_Run(const struct A7105Setup *setup)
{
    do {
        A7105_Reset();
        CLOCK_ResetWatchdog();
    } while (!A7105SETUP_Try(setup));
}
