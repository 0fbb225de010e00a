/* The firmware's output of a run in this process read line by line while
   the handset runs on: the next line that matches, within handset time. */
#ifndef VELMORA_RUNNER_LINES_H
#define VELMORA_RUNNER_LINES_H

#include <cstdio>
#include <optional>
#include <regex>
#include <string>

#include "common.h"
#include "runner.h"

class RunnerLines {
public:
    /* Reads what the runner prints on out, from its start. */
    explicit RunnerLines(FILE *out) : out_(out) {}

    /* The next line (its newline cut off) that matches pattern, the
       handset running a step at a time for at most within ms while none has
       come; nothing when none comes in time. */
    std::optional<std::string> next(const std::regex &pattern, u32 within)
    {
        u32 waited = 0;
        for (;;) {
            size_t end;
            while ((end = pending_.find('\n')) != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (std::regex_search(line, pattern))
                    return line;
            }
            if (waited >= within)
                return std::nullopt;
            RUNNER_Wait(STEP_MS);
            waited += STEP_MS;
            take_printed();
        }
    }
    /* The same with the line, or "(none: pattern)" when none comes in time. */
    std::string next(const char *pattern, u32 within = 20000)
    {
        return next(std::regex(pattern), within).value_or(std::string("(none: ") + pattern + ")");
    }

private:
    static constexpr u32 STEP_MS = 10;

    void take_printed()
    {
        fflush(out_);
        if (fseek(out_, static_cast<long>(taken_), SEEK_SET) != 0)
            return;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, out_)) > 0) {
            pending_.append(buf, n);
            taken_ += n;
        }
        fseek(out_, 0, SEEK_END);
    }

    FILE *out_;
    size_t taken_ = 0;
    std::string pending_;
};

#endif
