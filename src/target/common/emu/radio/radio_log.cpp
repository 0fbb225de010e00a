/* The radio log's writer: the lines of the chips' operations gathered in a
   buffer of its own, written to the log file by the tick and at exit. */
#include "target/common/emu/radio/radio_log.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "target.h"
#include "target/common/emu/emu.h"

namespace {

// Indexed by RadioChip, so the order must be that of the enum. The filter looks names up here too;
// a missing entry would be a null pointer that strcmp and put_text would follow.
constexpr const char *CHIP_NAMES[RADIO_CHIP_COUNT] = {"cyrf6936", "a7105", "cc2500", "nrf24l01", "ppm", "usb"};
// Indexed by RadioOp, in the order of the enum, under the same rule.
constexpr const char *OP_NAMES[RADIO_OP_COUNT] = {
    "reset",   "register", "registers", "mode",   "channel",  "crc",     "sop",     "datacode", "preamble",
    "packet",  "payload",  "power",     "txstatus", "id",     "strobe",  "init",    "flushtx",  "flushrx",
    "activate", "bitrate", "pulse",     "train",  "enable",   "disable", "report",
};
constexpr u32 FLUSH_MS = 100;
constexpr int BUFFER_SIZE = 1 << 16;
/* The longest line: the time, the names and 255 values */
constexpr int LONGEST_LINE = 24 + 10 + 10 + 255 * 3 + 2;
constexpr int LONGEST_NAME = 16;

// -1 while the log is closed; this is what decides between the log and the console.
int log_fd = -1;
bool exit_flush_set;
char buffer[BUFFER_SIZE];
// Count of bytes waiting in buffer. It is volatile because the tick, run from a signal, changes it
// as well as the main loop.
volatile int used;
u32 flushed_at;
/* What the filter keeps; all of it without a filter */
bool keep_chip[RADIO_CHIP_COUNT];
bool keep_op[RADIO_OP_COUNT];
bool filtered;

/* The tick writes to the buffer too: the main loop holds it off meanwhile. */
class TickHeld {
public:
    // Inside the tick there is nothing to hold off, so the mask is left alone.
    TickHeld() : held(!CLOCK_InTick())
    {
        if (!held)
            return;
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGALRM);
        pthread_sigmask(SIG_BLOCK, &set, &saved);
    }
    ~TickHeld()
    {
        // Puts the former mask back instead of unblocking SIGALRM, so a hold taken while the
        // signal was already blocked does not let it through early.
        if (held)
            pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    }
    // A copy would restore the mask a second time.
    TickHeld(const TickHeld &) = delete;
    TickHeld &operator=(const TickHeld &) = delete;

private:
    bool held;
    sigset_t saved;
};

// Callers must hold the tick off, since buffer and used are read and reset here. The loop is
// needed because write may take only part of the bytes.
void write_out(void)
{
    const char *at = buffer;
    int left = used;
    while (left > 0 && log_fd >= 0) {
        const ssize_t n = write(log_fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break; /* the disk is full or gone: what is left is lost */
        at += n;
        left -= static_cast<int>(n);
    }
    // Emptied even after a failed write, so that RADIOLOG_Op always finds room for its next line.
    used = 0;
}

void close_at_exit(void)
{
    RADIOLOG_Close();
}

int put_text(char *at, const char *text)
{
    int n = 0;
    while (text[n]) {
        at[n] = text[n];
        n++;
    }
    return n;
}

int put_decimal(char *at, u64 value)
{
    char digits[24];
    int n = 0;
    // Digits come out lowest first and are then turned round: 305 is gathered as 5, 0, 3. The do
    // loop makes 0 come out as "0".
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < n; i++)
        at[i] = digits[n - 1 - i];
    return n;
}

bool kept(RadioChip chip, RadioOp op)
{
    // Chips and operations add up: "cc2500,packet" keeps every cc2500 line and also the packet
    // lines of all other chips.
    return !filtered || keep_chip[chip] || keep_op[op];
}

/* The index of name in names, or -1 */
int find_name(const char *const *names, int count, const char *name)
{
    for (int i = 0; i < count; i++)
        if (strcmp(names[i], name) == 0)
            return i;
    return -1;
}

} // namespace

int RADIOLOG_Open(const char *path, char *message, int len)
{
    // Lines still buffered go to the former file first. If the open below fails, the log therefore
    // stays closed.
    RADIOLOG_Close();
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        tfp_snprintf(message, len, "cannot write the radio log %s (%s); the radio traffic goes to standard output",
                     path, strerror(errno));
        return 0;
    }
    log_fd = fd;
    used = 0;
    flushed_at = CLOCK_getms();
    // The log can be opened many times, but the exit handler is registered once.
    if (!exit_flush_set) {
        atexit(close_at_exit);
        exit_flush_set = true;
    }
    return 1;
}

int RADIOLOG_SetFilter(const char *list, char *message, int len)
{
    // The list is gathered in local arrays so that a bad name halfway through leaves the active
    // filter unchanged.
    bool chips[RADIO_CHIP_COUNT] = {};
    bool ops[RADIO_OP_COUNT] = {};
    bool any = false;
    const char *at = list ? list : "";
    while (*at) {
        const char *end = strchr(at, ',');
        const size_t n = end ? static_cast<size_t>(end - at) : strlen(at);
        char name[LONGEST_NAME + 1] = {};
        memcpy(name, at, n < LONGEST_NAME ? n : LONGEST_NAME);
        const int chip = find_name(CHIP_NAMES, RADIO_CHIP_COUNT, name);
        const int op = find_name(OP_NAMES, RADIO_OP_COUNT, name);
        // An empty item matches no name, so ",packet" is refused, while the trailing comma of
        // "packet," is skipped below and accepted.
        if (n > LONGEST_NAME || (chip < 0 && op < 0)) {
            tfp_snprintf(message, len,
                         "the radio log filter names %s, which is no chip (cyrf6936, a7105, cc2500, nrf24l01, ppm, "
                         "usb) and no operation",
                         name);
            return 0;
        }
        if (chip >= 0)
            chips[chip] = true;
        if (op >= 0)
            ops[op] = true;
        any = true;
        at += n;
        if (*at == ',')
            at++;
    }
    // The tick may log as well; held off, it cannot see half of the new filter.
    TickHeld hold;
    memcpy(keep_chip, chips, sizeof keep_chip);
    memcpy(keep_op, ops, sizeof keep_op);
    filtered = any;
    return 1;
}

void RADIOLOG_Close(void)
{
    TickHeld hold;
    if (log_fd < 0)
        return;
    write_out();
    close(log_fd);
    log_fd = -1;
}

int RADIOLOG_IsOpen(void)
{
    return log_fd >= 0;
}

int RADIOLOG_Op(RadioChip chip, RadioOp op, const u8 *values, int count)
{
    if (log_fd < 0)
        return 0;
    // Answers 1 although nothing is written: a 0 would make the chip print the line on the
    // console.
    if (!kept(chip, op))
        return 1;
    static constexpr char HEX[] = "0123456789abcdef";
    TickHeld hold;
    // Makes room before the line is started, so a line is never split by the end of the buffer.
    // This relies on LONGEST_LINE covering the 255 values that the loop below allows.
    if (used > BUFFER_SIZE - LONGEST_LINE)
        write_out();
    char *at = buffer + used;
    char *const start = at;
    // A finished line looks like "1500 cc2500 strobe 36".
    at += put_decimal(at, CLOCK_HandsetUs());
    *at++ = ' ';
    at += put_text(at, CHIP_NAMES[chip]);
    *at++ = ' ';
    at += put_text(at, OP_NAMES[op]);
    for (int i = 0; i < count && i < 255; i++) {
        *at++ = ' ';
        *at++ = HEX[values[i] >> 4];
        *at++ = HEX[values[i] & 0x0F];
    }
    *at++ = '\n';
    used = used + static_cast<int>(at - start);
    return 1;
}

int RADIOLOG_Op1(RadioChip chip, RadioOp op, u8 value)
{
    return RADIOLOG_Op(chip, op, &value, 1);
}

int RADIOLOG_Op2(RadioChip chip, RadioOp op, u8 first, u8 second)
{
    const u8 values[2] = {first, second};
    return RADIOLOG_Op(chip, op, values, 2);
}

void RADIOLOG_Flush(void)
{
    TickHeld hold;
    write_out();
}

void RADIOLOG_Poll(u32 now_ms)
{
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x60 it is 112
    // ms, which is due.
    if (log_fd < 0 || now_ms - flushed_at < FLUSH_MS)
        return;
    flushed_at = now_ms;
    TickHeld hold;
    write_out();
}
