/* Tests of the headless runner in this process: its output and message
   files, runs of a script on a scratch copy of the bundled filesystem. */
#ifndef VELMORA_RUNNER_FIXTURE_H
#define VELMORA_RUNNER_FIXTURE_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "headless.h"
#include "runner.h"
#include "scratch.h"
#include "startup_fixture.h"
#include "target/common/emu/outside/control.h"

/* All that was written to fh. */
inline std::string contents(FILE *fh)
{
    fflush(fh);
    rewind(fh);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fh)) > 0)
        text.append(buf, n);
    return text;
}

class RunnerTest : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        out = tmpfile();
        err = tmpfile();
        ASSERT_TRUE(out && err);
    }
    void TearDown() override
    {
        fclose(out);
        fclose(err);
        CONTROL_Reset();
        StartupTest::TearDown();
    }
    std::string root() const { return scratch.path() + "/filesystem/zere10"; }

    /* Runs the program in this process on the script (given on standard input). */
    int run_args(std::vector<std::string> args, const std::string &script = "")
    {
        args.insert(args.begin(), "velmora-run");
        std::vector<char *> argv;
        for (std::string &arg : args)
            argv.push_back(arg.data());
        FILE *in = fmemopen(const_cast<char *>(script.data()), script.size(), "r");
        const int status = RUNNER_Main(static_cast<int>(argv.size()), argv.data(), in, out, err);
        fclose(in);
        return status;
    }
    int run(const std::string &script) { return run_args({"--root", root(), "--script", "-"}, script); }

    /* Runs the script in this process as run does and lets look see the
       handset as the script left it, before the end of the run leaves its
       page. */
    int run_and_look(const std::string &script, const std::function<void()> &look)
    {
        if (!RUNNER_Start(root().c_str(), out, err))
            return RUNNER_USAGE;
        FILE *in = fmemopen(const_cast<char *>(script.data()), script.size(), "r");
        RUNNER_Script(in);
        fclose(in);
        look();
        return RUNNER_End();
    }

    /* The bundled model the handset starts on. */
    void start_on_model(int num)
    {
        std::string tx = read_file(tx_path());
        const size_t at = tx.find("current_model=");
        tx.replace(at, tx.find('\n', at) - at, "current_model=" + std::to_string(num));
        write_file(tx_path(), tx);
    }

    /* Undoes a run, so that the next one starts afresh. */
    static void restart()
    {
        HEADLESS_UndoStartup();
        CONTROL_Reset();
        HEADLESS_Reset();
        HEADLESS_SetClock(5000);
    }

    static void clear(FILE *fh)
    {
        fflush(fh);
        ASSERT_EQ(ftruncate(fileno(fh), 0), 0);
        rewind(fh);
    }

    FILE *out = nullptr;
    FILE *err = nullptr;
};

#endif
