// Child processes for the end-to-end tests: spawning with a chosen environment,
// bounded waits for their exit, and a deadline-driven reader of their output lines.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;
using Deadline = Clock::time_point;

inline Deadline after(std::chrono::milliseconds ms) { return Clock::now() + ms; }

// The current environment with DISPLAY replaced (and any XAUTHORITY dropped).
std::vector<std::string> environment_for_display(const std::string &display);

struct SpawnOptions {
    std::string cwd;            // empty: the caller's directory
    int stdout_fd = -1;         // -1: /dev/null
    int stderr_fd = -1;         // -1: /dev/null
    int extra_fd = -1;          // passed to the child as descriptor 3 when set
    bool dies_with_parent = false;  // SIGKILLed when this process ends, however it ends
};

// Starts argv[0] (a path) and returns its pid; throws on failure.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const SpawnOptions &options);

// Waits for the child until the deadline; its wait status, or nothing if it still runs.
std::optional<int> wait_exit(pid_t pid, Deadline deadline);

// SIGKILLs the child if it still runs and reaps it.
void kill_and_reap(pid_t pid);

// Runs a short helper command to completion, its output kept; throws when it
// outlives the deadline (it is killed) or cannot start.
struct RunResult {
    int status = -1;
    std::string out;
};
RunResult run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
              Deadline deadline);

// Collects everything a child writes into a pipe, without ever blocking past a deadline.
class PipeReader {
public:
    explicit PipeReader(int fd);  // takes ownership; the descriptor is made non-blocking
    ~PipeReader();
    PipeReader(const PipeReader &) = delete;
    PipeReader &operator=(const PipeReader &) = delete;

    // Reads until a complete line matches `pattern`, or the deadline passes.
    std::optional<std::string> wait_for_line(const std::regex &pattern, Deadline deadline);
    // Reads until the writer closes the pipe, or the deadline passes; true on end of file.
    bool read_to_end(Deadline deadline);

    const std::string &text() const { return text_; }
    std::vector<std::string> lines() const;

private:
    bool pump(Deadline deadline);  // false once at end of file
    int fd_;
    bool eof_ = false;
    std::string text_;
    size_t scanned_ = 0;  // start of the first line not yet matched against a pattern
};

}  // namespace e2e
