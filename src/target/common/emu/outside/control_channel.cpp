/* The control channel's reader: lines taken without blocking from a named
   pipe or a file, each parsed and carried out, with waits kept. */
#include "target/common/emu/outside/control_channel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "target.h"
#include "target/common/emu/outside/control_pace.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/printf.h"

namespace {

/* A line, a carriage return before its end and one byte more that tells
   an overlong line */
constexpr int BUF_LEN = CONTROL_LINE_MAX + 2;

struct Channel {
    int fd = -1;
    bool fifo = false;
    char path[CONTROL_PATH_LEN] = {};
    char buf[BUF_LEN] = {};
    int fill = 0;
    bool skipping = false;  /* the rest of an overlong line is dropped */
    u32 line = 0;           /* number of the last line begun */
    ControlPace pace = {};
};

Channel channel;

void report(u32 line, const char *message)
{
    tfp_fprintf(stderr, "control: line %u: %s\n", static_cast<unsigned>(line), message);
}

void close_fd(void)
{
    if (channel.fd >= 0)
        close(channel.fd);
    channel.fd = -1;
}

/* Parses and carries out one whole line of n bytes */
void take_line(const char *text, int n)
{
    channel.line++;
    ControlCommand cmd;
    char message[CONTROL_MESSAGE_LEN];
    if (!CONTROL_ParseText(text, n, &cmd, message, sizeof message)) {
        report(channel.line, message);
        return;
    }
    if (!CONTROL_Apply(&cmd, message, sizeof message)) {
        report(channel.line, message);
        return;
    }
    CONTROL_PaceAfter(&channel.pace, &cmd);
}

bool held_back(void)
{
    return CONTROL_HeldBack(&channel.pace);
}

/* Takes the whole lines in the buffer until one holds the rest back */
void take_lines(void)
{
    int start = 0;
    while (!held_back()) {
        const char *nl = static_cast<const char *>(memchr(channel.buf + start, '\n', channel.fill - start));
        if (!nl)
            break;
        const int n = static_cast<int>(nl - (channel.buf + start));
        if (channel.skipping) {
            channel.skipping = false;
        } else {
            take_line(channel.buf + start, n);
        }
        start += n + 1;
    }
    channel.fill -= start;
    memmove(channel.buf, channel.buf + start, channel.fill);
    if (channel.fill == BUF_LEN && !channel.skipping && !memchr(channel.buf, '\n', channel.fill)) {
        /* no end in sight: the line is too long, the rest of it is dropped */
        channel.line++;
        char message[CONTROL_MESSAGE_LEN];
        tfp_snprintf(message, sizeof message, "the line is longer than %d characters", CONTROL_LINE_MAX);
        report(channel.line, message);
        channel.skipping = true;
    }
    if (channel.skipping) {
        const char *nl = static_cast<const char *>(memchr(channel.buf, '\n', channel.fill));
        const int drop = nl ? static_cast<int>(nl - channel.buf) : channel.fill;
        channel.fill -= drop;
        memmove(channel.buf, channel.buf + drop, channel.fill);
    }
}

/* The writer has gone (or the file ended): a last line without its end
   counts as a whole one */
void end_of_writer(void)
{
    if (channel.skipping && channel.fill == 0)
        channel.skipping = false;
    else if (channel.fill > 0 && channel.fill < BUF_LEN)
        channel.buf[channel.fill++] = '\n';
    take_lines();
}

} // namespace

int CONTROL_OpenChannel(const char *path, char *message, int len)
{
    CONTROL_CloseChannel();
    if (strlen(path) >= sizeof channel.path) {
        tfp_snprintf(message, len, "control: the path of the channel is longer than %d bytes", CONTROL_PATH_LEN - 1);
        return 0;
    }
    struct stat st;
    if (stat(path, &st) != 0) {
        tfp_snprintf(message, len, "control: cannot open %s: %s", path, strerror(errno));
        return 0;
    }
    if (!S_ISFIFO(st.st_mode) && !S_ISREG(st.st_mode)) {
        tfp_snprintf(message, len, "control: %s is neither a named pipe nor a file", path);
        return 0;
    }
    /* a pipe opened without blocking reads its end while no writer has it
       open and goes on with the next writer */
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        tfp_snprintf(message, len, "control: cannot open %s: %s", path, strerror(errno));
        return 0;
    }
    channel.fd = fd;
    channel.fifo = S_ISFIFO(st.st_mode);
    strcpy(channel.path, path);
    return 1;
}

void CONTROL_Service(void)
{
    if (channel.fd < 0) {
        take_lines();
        return;
    }
    for (;;) {
        take_lines();
        if (held_back() || channel.fd < 0)
            return;
        const ssize_t got = read(channel.fd, channel.buf + channel.fill, BUF_LEN - channel.fill);
        if (got > 0) {
            channel.fill += static_cast<int>(got);
            continue;
        }
        if (got == 0) {
            end_of_writer();
            if (!channel.fifo)
                close_fd();
            return;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            tfp_fprintf(stderr, "control: cannot read %s: %s\n", channel.path, strerror(errno));
            close_fd();
        }
        return;
    }
}

int CONTROL_ChannelOpen(void)
{
    return channel.fd >= 0 || channel.fill > 0 || channel.pace.waiting;
}

void CONTROL_CloseChannel(void)
{
    close_fd();
    channel = Channel{};
}
