/* Where the emulated VODU-10's sticks rest at start: centred, the throttle
   stick of the settings' stick mode at the bottom, placed once. */
#include "config/tx.h"
#include "target.h"
#include "target/common/emu/emu.h"

void set_stick_positions(void)
{
    Gui.throttle = Gui.rudder = Gui.elevator = Gui.aileron = 5;
    Gui.aux2 = Gui.aux3 = Gui.aux4 = Gui.aux5 = Gui.aux6 = Gui.aux7 = 5;
    switch (Transmitter.mode) {
    case MODE_1:
    case MODE_3:
        Gui.throttle = 0;
        break;
    case MODE_2:
    case MODE_4:
        Gui.elevator = 0;
        break;
    }
}

/* The sticks are placed once, at the first call after the settings (and
   so the stick mode) have been read. */
void place_sticks_once(void)
{
    if (Gui.init && CONFIG_IsTxLoaded()) {
        Gui.init = 0;
        set_stick_positions();
    }
}
