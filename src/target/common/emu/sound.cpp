/* The desktop sound layer: a tone is announced on standard output; the
   next-note callback is never called, so a tune sounds as its first note. */
#include "target.h"

void SOUND_Init(void) {}

void SOUND_SetFrequency(u16, u8) {}

void SOUND_Start(u16, u16 (*)(void))
{
    tfp_printf("beep\n");
}

void SOUND_StartWithoutVibrating(u16, u16 (*)(void))
{
    tfp_printf("beep\n");
}

void SOUND_Stop(void) {}
