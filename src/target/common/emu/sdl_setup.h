/* SDL opened for one subsystem at a time (the sound card, the game
   controllers) without a window, its threads kept off the tick's signal. */
#ifndef VELMORA_EMU_SDL_SETUP_H
#define VELMORA_EMU_SDL_SETUP_H

#include <csignal>

#include "common.h"

/* Starts the SDL subsystems in flags (SDL_INIT_AUDIO, ...): 1, or 0 with
   SDL's reason in message. SDL installs no signal handlers of its own. */
int SDLSETUP_Init(u32 flags, char *message, int len);
void SDLSETUP_Quit(u32 flags);

/* Held around every SDL call that may start a thread: the thread is born
   with the tick's and the stop signals blocked, so that they come to the
   main thread only (the tick is held off meanwhile). */
class SdlThreadGuard {
public:
    SdlThreadGuard();
    ~SdlThreadGuard();
    SdlThreadGuard(const SdlThreadGuard &) = delete;
    SdlThreadGuard &operator=(const SdlThreadGuard &) = delete;

private:
    sigset_t saved;
};

/* Held around SDL's start and the opening of a device: the sound
   libraries below SDL print their own complaints on standard error while
   they look for a device (ALSA without a card); SDL's reason is the one
   message the program gives. */
class SdlStderrMuted {
public:
    SdlStderrMuted();
    ~SdlStderrMuted();
    SdlStderrMuted(const SdlStderrMuted &) = delete;
    SdlStderrMuted &operator=(const SdlStderrMuted &) = delete;

private:
    int saved;
};

#endif
