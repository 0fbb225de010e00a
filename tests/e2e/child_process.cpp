// Child processes for the end-to-end tests: posix_spawn, bounded waits
// and a non-blocking reader of a child's output.
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

// Starts child processes with controlled descriptors, environment and signal state, waits for them
// within a deadline and collects what they write. The start either goes through posix_spawn or,
// when the child must die with its parent, through a hand-written fork and exec. Waiting polls the
// child instead of blocking, and the pid is used up once a wait has reported its end. run joins
// the pieces: it makes a pipe, starts the child, drains the output and then fetches the status.
// The reader keeps all text it has received, and only its line search remembers a position in it.
extern char **environ;

namespace e2e {

std::vector<std::string> environment_for_display(const std::string &display)
{
    std::vector<std::string> env;
    // Old entries are dropped rather than followed by new ones, since a lookup commonly takes the
    // first match. The '=' belongs to each prefix, so a variable such as DISPLAY_X would be kept.
    for (char **e = environ; *e; e++) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XAUTHORITY=", 0) == 0 ||
            entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("SDL_AUDIODRIVER=", 0) == 0)
            continue;
        env.push_back(entry);
    }
    env.push_back("DISPLAY=" + display);
    // the programs' sound goes nowhere, on any machine: never to the
    // speakers of the one running the tests
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

namespace {

// The result borrows the strings' buffers: the vector passed in must outlive it and stay
// unchanged. The closing null pointer is the end mark that exec requires.
std::vector<char *> pointers(const std::vector<std::string> &strings)
{
    std::vector<char *> out;
    for (const auto &s : strings)
        out.push_back(const_cast<char *>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// The posix_spawn family returns its error number instead of setting errno, so the text is made
// from rc.
void check(int rc, const char *what)
{
    if (rc != 0)
        throw std::runtime_error(std::string(what) + ": " + strerror(rc));
}

// fork and exec, for a child that must not outlive this process: only calls that
// are safe between fork and exec run in the child.
pid_t spawn_tied(const std::vector<std::string> &argv, const std::vector<std::string> &env,
                 const SpawnOptions &options)
{
    // Both arrays are built before the fork because they allocate memory, which the child may not
    // do safely in a process that had several threads.
    auto args = pointers(argv);
    auto envp = pointers(env);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork: " + std::string(strerror(errno)));
    if (pid > 0)
        return pid;
    // The death signal covers only a parent that ends after prctl. If it ended between fork and
    // prctl, the child already has another parent, and the comparison with the pid taken before
    // the fork catches that.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent)
        _exit(127);
    // The signal mask and ignored signals survive exec, so a parent that ignores SIGPIPE would
    // otherwise pass that on to the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    const int null_in = open("/dev/null", O_RDONLY), null_out = open("/dev/null", O_WRONLY);
    // Descriptors 0, 1 and 2 are set before 3, so an output descriptor that happens to be 3 is
    // copied before it is overwritten. If extra_fd is 3 already, dup2 would leave its
    // close-on-exec flag set, so the flag is cleared directly.
    if (null_in < 0 || null_out < 0 || dup2(null_in, 0) < 0 ||
        dup2(options.stdout_fd >= 0 ? options.stdout_fd : null_out, 1) < 0 ||
        dup2(options.stderr_fd >= 0 ? options.stderr_fd : null_out, 2) < 0 ||
        (options.extra_fd >= 0 && options.extra_fd != 3 && dup2(options.extra_fd, 3) < 0) ||
        (options.extra_fd == 3 && fcntl(3, F_SETFD, 0) < 0) ||
        (!options.cwd.empty() && chdir(options.cwd.c_str()) != 0))
        _exit(127);
    execve(args[0], args.data(), envp.data());
    // Reached only when execve fails. The caller already has a pid, so on this path a failed start
    // shows up as exit code 127 and not as an exception. _exit skips the exit handlers and stdio
    // buffers copied from the parent.
    _exit(127);
}

}  // namespace

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
            const SpawnOptions &options)
{
    if (options.dies_with_parent)
        return spawn_tied(argv, env, options);
    posix_spawn_file_actions_t actions;
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    // The child carries out the actions in the order they are added here.
    check(posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0), "stdin");
    if (options.stdout_fd >= 0)
        check(posix_spawn_file_actions_adddup2(&actions, options.stdout_fd, 1), "stdout");
    else
        check(posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0), "stdout");
    if (options.stderr_fd >= 0)
        check(posix_spawn_file_actions_adddup2(&actions, options.stderr_fd, 2), "stderr");
    else
        check(posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0), "stderr");
    if (options.extra_fd >= 0)
        check(posix_spawn_file_actions_adddup2(&actions, options.extra_fd, 3), "fd 3");
    if (!options.cwd.empty())
        check(posix_spawn_file_actions_addchdir_np(&actions, options.cwd.c_str()), "chdir");

    // The child starts with default signal handling and nothing blocked.
    posix_spawnattr_t attr;
    check(posix_spawnattr_init(&attr), "posix_spawnattr_init");
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, &attr, args.data(), envp.data());
    // Both objects are released before rc is checked, so a failed start does not leak them.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    check(rc, ("cannot start " + argv[0]).c_str());
    return pid;
}

// Polls every 5 ms. The child is asked before the clock, so a deadline that has already passed
// still gives one look at its state. The result is the raw wait status, and returning it means the
// child has been reaped.
std::optional<int> wait_exit(pid_t pid, Deadline deadline)
{
    for (;;) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return status;
        if (r < 0 && errno != EINTR)
            throw std::runtime_error(std::string("waitpid: ") + strerror(errno));
        if (Clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void kill_and_reap(pid_t pid)
{
    // For kill, 0 means the whole process group and -1 every process it may signal, so such values
    // must not get through.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

RunResult run(const std::vector<std::string> &argv, const std::vector<std::string> &env,
              Deadline deadline)
{
    int fds[2];
    // Close-on-exec keeps the original pipe ends out of the child; only the copy made as its
    // standard output stays open there.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    SpawnOptions options;
    options.stdout_fd = fds[1];
    pid_t pid;
    try {
        pid = spawn(argv, env, options);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        throw;
    }
    // The parent's copy of the write end has to go, or the reader would never see end of file.
    close(fds[1]);
    PipeReader reader(fds[0]);
    // Output is drained before the wait: a child that fills the pipe would block in write and
    // never exit. Both steps share one deadline.
    const bool ended = reader.read_to_end(deadline);
    const auto status = ended ? wait_exit(pid, deadline) : std::nullopt;
    if (!status) {
        kill_and_reap(pid);
        throw std::runtime_error(argv[0] + " did not finish in time");
    }
    return {*status, reader.text()};
}

PipeReader::PipeReader(int fd) : fd_(fd)
{
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

PipeReader::~PipeReader() { close(fd_); }

// Waits for data once and then takes what is there. True means only that end of file has not been
// reached, also after a timeout or an interrupted poll, so callers check the deadline themselves.
bool PipeReader::pump(Deadline deadline)
{
    if (eof_)
        return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, left.count() > 0 ? static_cast<int>(left.count()) : 0);
    if (ready <= 0)
        return true;
    char buffer[65536];
    // Reads until the pipe is empty, which relies on the non-blocking mode set in the constructor:
    // the last read then fails with EAGAIN instead of waiting.
    for (;;) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n > 0) {
            text_.append(buffer, static_cast<size_t>(n));
            continue;
        }
        if (n == 0)
            eof_ = true;
        else if (errno == EINTR)
            continue;
        break;
    }
    return !eof_;
}

// Each line tested is used up, matching or not, and the next call goes on after it. With
// "a\nready\nx" and the pattern "ready", scanned_ goes from 0 to 2 to 8 and "x" waits for its
// newline. Text already received is searched before the deadline is checked.
std::optional<std::string> PipeReader::wait_for_line(const std::regex &pattern, Deadline deadline)
{
    for (;;) {
        size_t end;
        while ((end = text_.find('\n', scanned_)) != std::string::npos) {
            std::string line = text_.substr(scanned_, end - scanned_);
            scanned_ = end + 1;
            if (std::regex_search(line, pattern))
                return line;
        }
        if (eof_ || Clock::now() >= deadline)
            return std::nullopt;
        pump(deadline);
    }
}

bool PipeReader::read_to_end(Deadline deadline)
{
    while (pump(deadline))
        if (Clock::now() >= deadline)
            return false;
    return true;
}

// Covers all text whatever wait_for_line has used up. An unfinished last line counts, but a final
// newline adds no empty one: "a\nb" gives two lines, "a\n" gives one.
std::vector<std::string> PipeReader::lines() const
{
    std::vector<std::string> out;
    size_t start = 0, end;
    while ((end = text_.find('\n', start)) != std::string::npos) {
        out.push_back(text_.substr(start, end - start));
        start = end + 1;
    }
    if (start < text_.size())
        out.push_back(text_.substr(start));
    return out;
}

}  // namespace e2e
