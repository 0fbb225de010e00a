/* The diagnostic print family. Each call formats into a buffer of its own and
   hands standard output the whole text at once, so the tick never tears a line. */
#include "printf.h"

#include <climits>

namespace {

// Formats text through one routine, format, which hands each character to put and so into a Sink.
// A Sink with a flush function empties its chunk whenever it fills and once more at the end; one
// without, used for caller buffers, drops what does not fit. The public functions differ in the
// Sink they set up and in what they return.
constexpr u32 CHUNK = 1024;

struct Sink {
    char *buf;
    u32 cap;      /* bytes available in buf, terminator included for buffers */
    u32 len;      /* bytes stored in buf */
    u32 total;    /* characters produced */
    void (*flush)(Sink &);
    FILE *fh;
    bool failed;
};

void put(Sink &s, char c)
{
    // One byte stays free for the terminator: a buffer of 8 stores 7 characters. Without a flush
    // the rest is counted in total but not stored.
    if (s.len + 1 >= s.cap) {
        if (!s.flush) {
            s.total++;
            return;
        }
        s.flush(s);
    }
    s.buf[s.len++] = c;
    s.total++;
}

void pad(Sink &s, int count, char c)
{
    for (; count > 0; count--)
        put(s, c);
}

void put_text(Sink &s, const char *text, int len, int width)
{
    pad(s, width - len, ' ');
    for (int i = 0; i < len; i++)
        put(s, text[i]);
}

void put_number(Sink &s, u32 value, u32 base, bool upper, bool negative, bool zero_pad, int width)
{
    const char *digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits are produced last first and printed backwards below. A 32-bit value needs at most 10
    // decimal digits, so 12 bytes are enough.
    char tmp[12];
    int n = 0;
    do {
        tmp[n++] = digits[value % base];
        value /= base;
    } while (value);
    const int len = n + (negative ? 1 : 0);
    if (!zero_pad)
        pad(s, width - len, ' ');
    // The sign goes after padding spaces but before padding zeros: -42 in width 6 gives "   -42"
    // or "-00042".
    if (negative)
        put(s, '-');
    if (zero_pad)
        pad(s, width - len, '0');
    while (n)
        put(s, tmp[--n]);
}

void format(Sink &s, const char *fmt, va_list va)
{
    char c;
    while ((c = *fmt++) != '\0') {
        if (c != '%') {
            put(s, c);
            continue;
        }
        bool zero_pad = false;
        int width = 0;
        if (*fmt == '0') {
            zero_pad = true;
            fmt++;
        }
        while (*fmt >= '0' && *fmt <= '9') {
            // Stops the width growing past 9999, so a long run of digits cannot overflow it; the
            // digits are still consumed.
            if (width < 1000)
                width = width * 10 + (*fmt - '0');
            fmt++;
        }
        while (*fmt == 'l')
            fmt++;
        switch (c = *fmt++) {
        case '\0':
            // A format that ends inside a conversion must stop here, since fmt already points past
            // the terminator.
            return;
        case 'd': {
            const int v = va_arg(va, int);
            // Negating as unsigned also works for the lowest int, whose magnitude 2147483648 does
            // not fit an int.
            const u32 mag = v < 0 ? 0u - static_cast<u32>(v) : static_cast<u32>(v);
            put_number(s, mag, 10, false, v < 0, zero_pad, width);
            break;
        }
        case 'u':
            put_number(s, va_arg(va, unsigned), 10, false, false, zero_pad, width);
            break;
        case 'x':
        case 'X':
            put_number(s, va_arg(va, unsigned), 16, c == 'X', false, zero_pad, width);
            break;
        case 'c': {
            const char ch = static_cast<char>(va_arg(va, int));
            put_text(s, &ch, 1, width);
            break;
        }
        case 's': {
            const char *str = va_arg(va, const char *);
            int len = 0;
            // A null string counts as empty, so just its padding is printed.
            if (str)
                while (str[len] && len < INT_MAX)
                    len++;
            put_text(s, str, len, width);
            break;
        }
        case '%':
            put(s, '%');
            break;
        default:
            // An unknown conversion prints nothing and takes no argument.
            break;
        }
    }
}

void flush_console(Sink &s)
{
    CONSOLE_Write(s.buf, s.len);
    s.len = 0;
}

void flush_stream(Sink &s)
{
    if (s.len && fwrite(s.buf, 1, s.len, s.fh) != s.len)
        s.failed = true;
    // Emptied even after a failed write, so that put has room again; failed stays set and turns
    // the final result into -1.
    s.len = 0;
}

int to_stream(FILE *fh, void (*flush)(Sink &), const char *fmt, va_list va)
{
    char chunk[CHUNK];
    Sink s{chunk, CHUNK, 0, 0, flush, fh, false};
    format(s, fmt, va);
    // Sends what is left in the chunk; a text that never filled it goes out here in one piece.
    flush(s);
    if (s.failed)
        return -1;
    return static_cast<int>(s.total);
}

} // namespace

int tfp_printf(const char *fmt, ...)
{
    va_list va;
    va_start(va, fmt);
    const int n = to_stream(nullptr, flush_console, fmt, va);
    va_end(va);
    return n;
}

int tfp_fprintf(FILE *fh, const char *fmt, ...)
{
    if (!fh)
        return -1;
    va_list va;
    va_start(va, fmt);
    const int n = to_stream(fh, flush_stream, fmt, va);
    va_end(va);
    return n;
}

int tfp_vsnprintf(char *str, int len, const char *fmt, va_list va)
{
    if (!str || len <= 0)
        return 0;
    Sink s{str, static_cast<u32>(len), 0, 0, nullptr, nullptr, false};
    format(s, fmt, va);
    str[s.len] = '\0';
    // Returns the characters stored, not those wanted: "hello" with len 4 leaves "hel" and gives
    // 3.
    return static_cast<int>(s.len);
}

int tfp_snprintf(char *str, int len, const char *fmt, ...)
{
    va_list va;
    va_start(va, fmt);
    const int n = tfp_vsnprintf(str, len, fmt, va);
    va_end(va);
    return n;
}

/* The unbounded form: the caller guarantees the room. */
int tfp_sprintf(char *str, const char *fmt, ...)
{
    va_list va;
    va_start(va, fmt);
    const int n = tfp_vsnprintf(str, INT_MAX, fmt, va);
    va_end(va);
    return n;
}
