/* Sticks as control lines and the joystick mapping name them: the physical
   stick names, and a function's stick through the stick mode. */
#include "target/common/emu/outside/stick_names.h"

#include "config/model.h"
#include "mixer.h"
#include "target/zud_orov10/capabilities.h"

int EMU_FindPhysicalStick(const char *name)
{
    for (int stick = 1; stick <= 4; stick++)
        if (mapstrcasecmp(tx_stick_names[stick - 1], name) == 0)
            return stick;
    return 0;
}

int EMU_InputToMove(int input, int physical)
{
    /* the mixer reads a function from MIXER_MapChannel's stick: the same
       mapping, so what moves is what the function reads */
    return physical ? input : MIXER_MapChannel(static_cast<u8>(input));
}
