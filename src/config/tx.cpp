/* The handset settings: the Transmitter record, kept in tx.ini at the
   filesystem root, read at start and written back when changed. */
#include "config/tx.h"

#include "protocol/interface.h"

struct Transmitter Transmitter;

namespace {
int loaded;
}

/* Reading and writing tx.ini come with the INI reader; until then the
   record holds its defaults. */
void CONFIG_LoadTx(void)
{
    Transmitter = {};
    Transmitter.current_model = 1;
    Transmitter.brightness = 5;
    Transmitter.contrast = 5;
    Transmitter.mode = MODE_2;
    Transmitter.batt_alarm = 8000;
    Transmitter.batt_critical = 7500;
    Transmitter.batt_warning_interval = 30;
    Transmitter.splash_delay = 35;
    Transmitter.volume = 10;
    Transmitter.auto_dimmer.timer = 20000;
    Transmitter.countdown_timer_settings = {30000, 10000, 10000};
    MCU_InitModules();
    loaded = 1;
}

void CONFIG_SaveTxIfNeeded(void) {}

void CONFIG_WriteTx(void) {}

int CONFIG_IsTxLoaded(void)
{
    return loaded;
}
