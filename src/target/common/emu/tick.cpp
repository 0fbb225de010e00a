/* The desktop tick source: a 1 ms interval timer whose SIGALRM handler runs
   the scheduler, the monotonic millisecond clock and standard output. */
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/time.h>
#include <unistd.h>

#include "emu.h"
#include "target.h"

namespace {

void alarm_signal(int)
{
    const int saved_errno = errno;
    ALARMhandler();
    errno = saved_errno;
}

void block_tick(sigset_t *saved)
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGALRM);
    sigprocmask(SIG_BLOCK, &set, saved);
}

} // namespace

void TICK_Start(void)
{
    struct sigaction action = {};
    action.sa_handler = alarm_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);

    struct itimerval period = {};
    period.it_value.tv_usec = 100000;
    period.it_interval.tv_usec = 1000;
    setitimer(ITIMER_REAL, &period, nullptr);
}

void TICK_Stop(void)
{
    sigset_t saved;
    block_tick(&saved);
    struct itimerval off = {};
    setitimer(ITIMER_REAL, &off, nullptr);
}

/* Sleeps until a tick sets one of the bits; the tick is held off between
   the test and the wait, so no wake-up is lost. */
void TICK_Wait(u8 mask)
{
    sigset_t saved;
    block_tick(&saved);
    sigset_t waiting = saved;
    sigdelset(&waiting, SIGALRM);
    while (!(priority_ready & mask))
        sigsuspend(&waiting);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

/* A tick that falls due while it is held off ends the wait at once. */
void TICK_Sleep(void)
{
    sigset_t saved;
    block_tick(&saved);
    sigset_t waiting = saved;
    sigdelset(&waiting, SIGALRM);
    sigsuspend(&waiting);
    sigprocmask(SIG_SETMASK, &saved, nullptr);
}

u64 CLOCK_getus(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u64>(now.tv_sec) * 1000000u + static_cast<u64>(now.tv_nsec) / 1000u;
}

u32 CLOCK_getms(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<u32>(static_cast<u64>(now.tv_sec) * 1000u + static_cast<u64>(now.tv_nsec) / 1000000u);
}

void CONSOLE_Write(const char *text, u32 len)
{
    while (len) {
        const ssize_t n = write(STDOUT_FILENO, text, len);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text += n;
        len -= static_cast<u32>(n);
    }
}
