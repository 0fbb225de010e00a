/* The real-time radio in the real window: the share of a core the bundled
   DSM2 model takes (its 22 ms frames, the mixer, the pages), and how many
   protocol callbacks a second the 1 ms tick carries when every one is due
   at once. Usage: velmora_radio_rate [seconds]; needs a display (Xvfb).
   Runs on a scratch copy of the bundled filesystem; the figures go to
   standard error, the radio traffic to a log on /dev/null. */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include "../bench_lcd.h"
#include "main.h"
#include "scratch_root.h"
#include "protocol/interface.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio/radio_log.h"

namespace fs = std::filesystem;

namespace {

constexpr int DSM2_MODEL = 3;

void set_model(const fs::path &tx, int number)
{
    FILE *in = fopen(tx.c_str(), "r");
    std::string text, line;
    char buf[256];
    while (in && fgets(buf, sizeof buf, in)) {
        line = buf;
        text += line.rfind("current_model=", 0) == 0 ? "current_model=" + std::to_string(number) + "\n" : line;
    }
    if (in)
        fclose(in);
    FILE *out = fopen(tx.c_str(), "w");
    if (out) {
        fputs(text.c_str(), out);
        fclose(out);
    }
}

double cpu_seconds(void)
{
    struct rusage use;
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
}

/* The main loop as MAIN_Run runs it, for so many seconds; the share of a
   core used meanwhile. */
double run_for(int seconds)
{
    const double cpu = cpu_seconds();
    const u64 start = CLOCK_getus();
    while (CLOCK_getus() - start < static_cast<u64>(seconds) * 1000000u) {
        CLOCK_WaitReady(0xFF);
        EventLoop();
    }
    return (cpu_seconds() - cpu) / (static_cast<double>(CLOCK_getus() - start) / 1e6);
}

volatile long callbacks;
u8 packet[16];

/* A callback that sends a packet and wants to run again 1 us later: the
   tick runs it as often as it can. */
u16 packet_every_microsecond(void)
{
    callbacks = callbacks + 1;
    CYRF_WriteDataPacket(packet);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? atoi(argv[1]) : 10;
    const std::string dir = bench_scratch_copy("radio-rate");
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        fprintf(stderr, "no scratch directory\n");
        return 1;
    }
    set_model(fs::path("filesystem/zere10/tx.ini"), DSM2_MODEL);
    char message[RADIOLOG_MESSAGE_LEN];
    if (!RADIOLOG_Open("/dev/null", message, sizeof message)) {
        fprintf(stderr, "%s\n", message);
        return 1;
    }
    CLOCK_SetRadioClock(RADIO_CLOCK_REAL);
    MAIN_Startup();
    const double dsm2 = run_for(seconds);
    fprintf(stderr, "DSM2 model on the real-time radio: %.2f %% of a core over %d s\n", dsm2 * 100, seconds);

    CLOCK_StartTimer(1, packet_every_microsecond);
    const long before = callbacks;
    const u64 start = CLOCK_getus();
    const double share = run_for(seconds);
    const double rate = static_cast<double>(callbacks - before) / (static_cast<double>(CLOCK_getus() - start) / 1e6);
    fprintf(stderr,
            "packet callbacks due every microsecond: %.0f a second run by the tick, %.1f %% of a core "
            "(%.0f a second at a whole core)\n",
            rate, share * 100, share > 0 ? rate / share : 0.0);
    CLOCK_StopTimer();
    RADIOLOG_Close();
    fs::remove_all(dir);
    _exit(0);
}
