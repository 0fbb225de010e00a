/* Main-loop passes per second in the real window while a page of primitives
   is redrawn on every 100 ms tick, as a page refresh does; prints the figure.
   Usage: velmora_loop_rate [copies of the page per redraw] [seconds].
   Runs on a scratch copy of the bundled filesystem; the radio traffic goes to
   standard output (send it to /dev/null), the figures to standard error. */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "../bench_lcd.h"
#include "../bench_page.h"
#include "main.h"
#include "scratch_root.h"
#include "target.h"

namespace fs = std::filesystem;

int main(int argc, char **argv)
{
    const int copies = argc > 1 ? atoi(argv[1]) : 1;
    const int seconds = argc > 2 ? atoi(argv[2]) : 5;
    const std::string dir = bench_scratch_copy("loop-rate");
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        fprintf(stderr, "no scratch directory\n");
        return 1;
    }
    MAIN_Startup();
    unsigned primitives = 0;
    long passes = 0, redraws = 0;
    const u32 start = CLOCK_getms();
    while (CLOCK_getms() - start < static_cast<u32>(seconds) * 1000u) {
        CLOCK_WaitReady(0xFF);
        const bool refresh = priority_ready & 2;
        EventLoop();
        if (refresh) {
            primitives = 0;
            for (int i = 0; i < copies; i++)
                primitives += BENCH_DrawPage();
            redraws++;
        }
        passes++;
    }
    const double elapsed = (CLOCK_getms() - start) / 1000.0;
    fprintf(stderr, "%u primitives per redraw, %ld redraws, %.1f passes per second\n", primitives, redraws,
            passes / elapsed);
    fs::remove_all(dir);
    _exit(0);
}
