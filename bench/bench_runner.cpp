/* The headless runner's speed: a scripted minute of handset time (sticks
   swept, telemetry coming in, a wait each second) with the bundled VODU
   model, as handset seconds per wall second. The aim is at least 100. */
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench_lcd.h"
#include "gui/gui.h"
#include "runner.h"

namespace {

constexpr int MINUTE_S = 60;

/* The scripted minute: each second the sticks move and a reading comes in. */
std::string minute_script()
{
    std::string script;
    for (int s = 0; s < MINUTE_S; s++) {
        const int sweep = (s * 37) % 201 - 100;
        script += "input AIL " + std::to_string(sweep) + "\n";
        script += "input THR " + std::to_string(-sweep) + "\n";
        script += "telem VOLT1 " + std::to_string(4 + s % 5) + ".1\n";
        script += "wait 1000\n";
    }
    return script;
}

/* The handset started on a scratch copy of the bundled filesystem (its
   model 1 is the VODU demo model), the runner's output going nowhere; at
   the end the other benchmarks get back their directory and a quiet clock
   with no objects on the screen. */
class Handset {
public:
    Handset()
    {
        char pattern[] = "/tmp/velmora-bench-run-XXXXXX";
        if (!getcwd(old_cwd_, sizeof old_cwd_) || !mkdtemp(pattern))
            abort();
        dir_ = pattern;
        const std::string copy = "cp -r '" + bench_source_dir() + "/filesystem' " + dir_;
        if (system(copy.c_str()) != 0 || chdir(dir_.c_str()) != 0)
            abort();
        sink_ = fopen("/dev/null", "w");
        if (!sink_ || !RUNNER_Start("filesystem/zere10", sink_, stderr))
            abort();
    }
    ~Handset()
    {
        RUNNER_End();
        GUI_RemoveAllObjects();
        fclose(sink_);
        const std::string remove = "rm -rf '" + dir_ + "'";
        if (chdir(old_cwd_) != 0 || system(remove.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", dir_.c_str());
    }
    Handset(const Handset &) = delete;
    Handset &operator=(const Handset &) = delete;

private:
    char old_cwd_[PATH_MAX] = {};
    std::string dir_;
    FILE *sink_ = nullptr;
};

void BM_RunnerScriptedMinute(benchmark::State &state)
{
    Handset handset;
    const std::string script = minute_script();
    for (auto _ : state) {
        FILE *in = fmemopen(const_cast<char *>(script.data()), script.size(), "r");
        RUNNER_Script(in);
        fclose(in);
    }
    state.counters["handset_s_per_wall_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * MINUTE_S, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RunnerScriptedMinute)->Unit(benchmark::kMillisecond);

} // namespace
