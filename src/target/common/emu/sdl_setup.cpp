/* SDL's start and end for the subsystems the emulator uses, with the hints
   that keep it out of the program's own signal handling. */
#include "target/common/emu/sdl_setup.h"

#include <SDL.h>
#include <cstdio>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

#include "target/common/emu/printf.h"

// Starts and ends SDL subsystems, with two scope guards around the start. SDLSETUP_Init sets the
// hints first, then blocks the signals and mutes standard error; both are undone in reverse order
// on return. Blocking in the caller is enough because a new thread inherits its creator's mask.
SdlThreadGuard::SdlThreadGuard()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGALRM, SIGTERM, SIGINT, SIGHUP})
        sigaddset(&set, sig);
    pthread_sigmask(SIG_BLOCK, &set, &saved);
}

SdlThreadGuard::~SdlThreadGuard()
{
    // Puts the earlier mask back instead of unblocking, so guards can nest.
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

SdlStderrMuted::SdlStderrMuted()
{
    fflush(stderr);
    saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Redirected only when there is a copy to restore from.
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
}

SdlStderrMuted::~SdlStderrMuted()
{
    if (saved < 0)
        return;
    fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
}

int SDLSETUP_Init(u32 flags, char *message, int len)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, "Velmora");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, "buzzer");
    SdlThreadGuard guard;
    SdlStderrMuted muted;
    if (SDL_InitSubSystem(flags) != 0) {
        tfp_snprintf(message, len, "%s", SDL_GetError());
        return 0;
    }
    return 1;
}

void SDLSETUP_Quit(u32 flags)
{
    SDL_QuitSubSystem(flags);
}
