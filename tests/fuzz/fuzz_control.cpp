/* Fuzzing the control-line parser: any bytes, cut into lines at their ends,
   parse without reading or writing past what they were given. */
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "target/common/emu/outside/control.h"
#include "telemetry.h"

namespace {

constexpr int GUARD = 8;
constexpr char UNTOUCHED = 0x5A;
constexpr int MESSAGE_LENS[] = {1, 9, CONTROL_MESSAGE_LEN};

void fail(const char *what)
{
    fprintf(stderr, "%s\n", what);
    abort();
}

/* One line, parsed from a buffer of exactly its bytes (so that a read past
   them is caught) and once more as text ending at its first zero byte */
void parse_line(const uint8_t *bytes, size_t n)
{
    const std::unique_ptr<char[]> exact(new char[n ? n : 1]);
    memcpy(exact.get(), bytes, n);
    for (int len : MESSAGE_LENS) {
        char message[CONTROL_MESSAGE_LEN + GUARD];
        memset(message, UNTOUCHED, sizeof message);
        ControlCommand cmd;
        const int ok = CONTROL_ParseText(exact.get(), static_cast<int>(n), &cmd, message, len);
        for (int i = len; i < len + GUARD; i++)
            if (message[i] != UNTOUCHED)
                fail("the message ran past its buffer");
        if (!memchr(message, '\0', len))
            fail("the message is not terminated");
        if (ok && message[0])
            fail("a parsed line has a message");
        if (!ok && len == CONTROL_MESSAGE_LEN && (!message[0] || strchr(message, '\n')))
            fail("a bad line has no message or more than one line of it");
        if (!ok && cmd.kind != CONTROL_NONE)
            fail("a bad line gave a command");
        if (cmd.count < 0 || cmd.count > CONTROL_MAX_VALUES)
            fail("the values overran their table");
        if (!memchr(cmd.path, '\0', sizeof cmd.path))
            fail("the path is not terminated");
        if (ok && cmd.kind > CONTROL_QUIT)
            fail("no such command kind");
    }
    const std::unique_ptr<char[]> text(new char[n + 1]);
    memcpy(text.get(), bytes, n);
    text[n] = '\0';
    ControlCommand cmd;
    char message[CONTROL_MESSAGE_LEN];
    CONTROL_Parse(text.get(), &cmd, message, sizeof message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    /* the first byte picks the telemetry type the item names are of */
    if (size == 0)
        return 0;
    TELEMETRY_SetType(data[0] & 1 ? TELEM_DSM : TELEM_VODU);
    data++;
    size--;
    size_t start = 0;
    for (size_t i = 0; i <= size; i++) {
        if (i == size || data[i] == '\n') {
            parse_line(data + start, i - start);
            start = i + 1;
        }
    }
    return 0;
}
