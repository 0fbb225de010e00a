/* The A7105 bring-up the protocols on this chip share: their id and
   registers, then the IF and VCO calibrations, retried until they pass. */
#ifndef VELMORA_PROTOCOL_A7105_SETUP_H
#define VELMORA_PROTOCOL_A7105_SETUP_H

#include "common.h"

struct A7105Reg {
    u8 addr;
    u8 value;
};

/* Steps of the bring-up that differ by protocol */
enum : u8 {
    A7105SETUP_READ_CURCAL = 0x01,   /* read VCO_CURCAL after the IF calibration */
    A7105SETUP_PRESET_VCO = 0x02,    /* set the VCO current and band before calibrating */
    A7105SETUP_CHECK_HIGH_VCO = 0x04, /* test the calibration on channel 0xA0 too */
};

struct A7105Setup {
    u32 id;                     /* sync word loaded first */
    void (*write_regs)(void);   /* the protocol's register values */
    u8 steps;                   /* A7105SETUP_* */
};

/* One chip reset and bring-up: 1 when every calibration finished in time
   and passed, else 0. */
int A7105SETUP_Try(const struct A7105Setup *setup);
/* Resets and brings the chip up, with a watchdog kick each time, until a
   bring-up succeeds. */
void A7105SETUP_Run(const struct A7105Setup *setup);

#endif
