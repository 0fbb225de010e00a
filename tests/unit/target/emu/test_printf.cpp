/* The print family: conversions, padding, truncation and the stream forms. */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "headless.h"
#include "target/common/emu/printf.h"

namespace {

// Fills the buffer with 'Z' before formatting, so a missing terminator shows up as stray letters
// in the compared string. The buffer holds 127 characters and the terminator; longer expected
// texts would be cut.
std::string fmt(const char *format, ...)
{
    char buf[128];
    memset(buf, 'Z', sizeof buf);
    va_list va;
    va_start(va, format);
    tfp_vsnprintf(buf, sizeof buf, format, va);
    va_end(va);
    return buf;
}

} // namespace

TEST(Printf, Conversions)
{
    EXPECT_EQ(fmt("%d|%d|%d", 0, -42, 123456), "0|-42|123456");
    // The magnitude 2147483648 does not fit in an int, so simply negating the argument would
    // overflow.
    EXPECT_EQ(fmt("%d", INT_MIN), "-2147483648");
    EXPECT_EQ(fmt("%u", 4294967295u), "4294967295");
    EXPECT_EQ(fmt("%x %X", 0xbeefu, 0xbeefu), "beef BEEF");
    EXPECT_EQ(fmt("%c%c", 'o', 'k'), "ok");
    EXPECT_EQ(fmt("%s=%s", "key", "value"), "key=value");
    EXPECT_EQ(fmt("100%%"), "100%");
    EXPECT_EQ(fmt("%ld %lu", 7L, 8UL), "7 8");
}

TEST(Printf, WidthsAndZeroPadding)
{
    EXPECT_EQ(fmt("[%5d]", 42), "[   42]");
    EXPECT_EQ(fmt("[%05d]", 42), "[00042]");
    // The sign counts towards the width and comes before the zeros: one '-' and four digits fill
    // the five places.
    EXPECT_EQ(fmt("[%05d]", -42), "[-0042]");
    EXPECT_EQ(fmt("[%08x]", 0xbbbbbbbbu), "[bbbbbbbb]");
    EXPECT_EQ(fmt("[%04x]", 0x10u), "[0010]");
    // The width is a minimum: 0x1ff needs three digits and keeps all of them at width 2.
    EXPECT_EQ(fmt("[%02x]", 0x1ffu), "[1ff]");
    EXPECT_EQ(fmt("[%6s]", "ab"), "[    ab]");
    EXPECT_EQ(fmt("[%3c]", 'x'), "[  x]");
}

TEST(Printf, UnknownConversionsPrintNothing)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
    EXPECT_EQ(fmt("a%qb"), "ab");
    // An unknown conversion takes no argument, so the 5 is still there for the %d that follows.
    EXPECT_EQ(fmt("%f|%d", 5), "|5");
    // A lone percent sign at the end must stop at the terminator, not step over it.
    EXPECT_EQ(fmt("tail%"), "tail");
#pragma GCC diagnostic pop
}

TEST(Printf, NullStringPrintsNothing)
{
    const char *none = nullptr;
    EXPECT_EQ(fmt("<%s>", none), "<>");
}

TEST(Printf, SnprintfTruncatesAndTerminates)
{
    char buf[8];
    memset(buf, 'Z', sizeof buf);
    // The size counts the terminator, so 5 leaves room for four characters. The result is the
    // number stored, 4, where the standard snprintf would return the full length, 8.
    EXPECT_EQ(tfp_snprintf(buf, 5, "%s", "abcdefgh"), 4);
    EXPECT_STREQ(buf, "abcd");
    // buf[4] holds the terminator; buf[5] is the first byte beyond the given size and must keep
    // its fill.
    EXPECT_EQ(buf[5], 'Z');

    memset(buf, 'Z', sizeof buf);
    tfp_snprintf(buf, 1, "%d", 12345);
    EXPECT_STREQ(buf, "");

    memset(buf, 'Z', sizeof buf);
    // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
    tfp_snprintf(buf, 0, "%d", 12345);
    EXPECT_EQ(buf[0], 'Z');

    memset(buf, 'Z', sizeof buf);
    const char *empty = "";
    tfp_snprintf(buf, sizeof buf, "%s", empty);
    EXPECT_STREQ(buf, "");
}

TEST(Printf, ConsoleGetsEachCallWhole)
{
    HEADLESS_Reset();
    char long_text[3000];
    memset(long_text, 'x', sizeof long_text - 1);
    long_text[sizeof long_text - 1] = '\0';
    EXPECT_EQ(tfp_printf("Changed channel to %02x\n", 5), 22);
    // 2999 letters and the newline: long output must be neither cut nor miscounted.
    EXPECT_EQ(tfp_printf("%s\n", long_text), 3000);
    const std::string out = HEADLESS_TakeOutput();
    EXPECT_EQ(out.substr(0, 22), "Changed channel to 05\n");
    EXPECT_EQ(out.size(), 22u + 3000u);
}

TEST(Printf, StreamFormReportsFailedWrites)
{
    FILE *fh = tmpfile();
    ASSERT_NE(fh, nullptr);
    EXPECT_EQ(tfp_fprintf(fh, "%s=%d\n", "mode", 2), 7);
    // C requires a repositioning call between writing to a stream and reading from it.
    rewind(fh);
    char line[16] = {};
    ASSERT_NE(fgets(line, sizeof line, fh), nullptr);
    EXPECT_STREQ(line, "mode=2\n");
    fclose(fh);

    FILE *full = fopen("/dev/full", "w");
    if (full) {
        // Without a buffer the write fails inside the call. With one, the text would be accepted
        // and the error would only appear at the flush in fclose.
        setvbuf(full, nullptr, _IONBF, 0);
        EXPECT_EQ(tfp_fprintf(full, "%s\n", "lost"), -1);
        fclose(full);
    }
    EXPECT_EQ(tfp_fprintf(nullptr, "x"), -1);
}
