/* The desktop's power switch and supply: a stop signal as the switch turned
   off, the outside input served at each switch check, power-off and exit. */
#include <csignal>
#include <cstdlib>
#include <iterator>

#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/sound/sound.h"

u16 battery_mv = EMU_BATTERY_MV;

namespace {
void (*input_source)(void);
void (*event_poll)(void);
void (*registered_power_off)(void);

/* A stop signal asks for the power-off, which the next power-switch check
   starts; a second one ends the program at once, by its default action. */
constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t stop_requested;
struct sigaction stop_saved[std::size(STOP_SIGNALS)];
bool stop_caught;

void stop_signal(int sig)
{
    if (!stop_requested) {
        stop_requested = 1;
        return;
    }
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(sig, &deflt, nullptr);
    raise(sig); /* delivered as the handler returns */
}
}

void EMU_CatchStopSignals(void)
{
    struct sigaction action = {};
    action.sa_handler = stop_signal;
    sigemptyset(&action.sa_mask);
    for (const int sig : STOP_SIGNALS)
        sigaddset(&action.sa_mask, sig);
    /* no restart: a blocking read (a script on a pipe) gives way to it */
    action.sa_flags = 0;
    stop_requested = 0;
    for (size_t i = 0; i < std::size(STOP_SIGNALS); i++)
        sigaction(STOP_SIGNALS[i], &action, stop_caught ? nullptr : &stop_saved[i]);
    stop_caught = true;
}

void EMU_ReleaseStopSignals(void)
{
    if (!stop_caught)
        return;
    for (size_t i = 0; i < std::size(STOP_SIGNALS); i++)
        sigaction(STOP_SIGNALS[i], &stop_saved[i], nullptr);
    stop_caught = false;
    stop_requested = 0;
}

int EMU_StopRequested(void)
{
    return stop_requested;
}

void PWR_Init(void) {}

void EMU_SetInputSource(void (*serve)(void))
{
    input_source = serve;
}

void EMU_SetEventPoll(void (*poll)(void))
{
    event_poll = poll;
}

void EMU_EventPoll(void)
{
    if (event_poll)
        event_poll();
}

/* The main loop and the loops that wait outside it look here between their
   drawings, so the outside input's lines (a snapshot among them) are taken
   here and never in the middle of a picture; the sound output does its
   work here too. */
int PWR_CheckPowerSwitch(void)
{
    WINDOW_Check();
    SOUND_Service();
    if (input_source && !stop_requested)
        input_source();
    return Gui.powerdown || stop_requested;
}

void PWR_SetPowerOff(void (*power_off)(void))
{
    registered_power_off = power_off;
}

void PWR_PowerOff(void)
{
    if (registered_power_off)
        registered_power_off();
    PWR_Shutdown();
}

void PWR_Shutdown(void)
{
    PWR_Exit(0);
}

void PWR_Exit(int status)
{
    TICK_Stop();
    exit(status);
}

u16 PWR_ReadVoltage(void)
{
    return battery_mv;
}
