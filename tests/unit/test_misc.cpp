/* The shared helpers: CRC-32, UTF-8 decoding and strict decimal conversion. */
#include <gtest/gtest.h>

#include "misc.h"

TEST(Crc, CheckValueAndEmptyInput)
{
    EXPECT_EQ(Crc("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc("", 0), 0u);
    const u8 zeros[4] = {};
    EXPECT_EQ(Crc(zeros, 4), 0x2144DF1Cu);
}

TEST(Utf8, DecodesEachSequenceLength)
{
    struct Case {
        const char *text;
        u32 ch;
        int advance;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF8\x88\x80\x80\x80", 0x200000, 5},
        {"\xFC\x84\x80\x80\x80\x80", 0x4000000, 6},
    };
    for (const Case &c : cases) {
        u32 ch = 0;
        const char *next = utf8_to_u32(c.text, &ch);
        EXPECT_EQ(ch, c.ch) << c.text;
        EXPECT_EQ(next - c.text, c.advance) << c.text;
    }
}

TEST(Utf8, RejectsContinuationAndInvalidLeads)
{
    for (const char *bad : {"\x80", "\xBF", "\xFE", "\xFF"}) {
        u32 ch = 0x1234;
        EXPECT_EQ(utf8_to_u32(bad, &ch), nullptr);
        EXPECT_EQ(ch, 0x1234u);
    }
}

TEST(Utf8, StopsAtTheTerminatorOfACutSequence)
{
    const char cut[] = "\xE2\x82";
    u32 ch = 0x1234;
    const char *next = utf8_to_u32(cut, &ch);
    EXPECT_EQ(next, cut + 2);
    EXPECT_EQ(*next, '\0');
    const char lead_only[] = "\xC3";
    EXPECT_EQ(utf8_to_u32(lead_only, &ch), lead_only + 1);
}

TEST(ExactAtoi, AcceptsOnlyWholeNumbers)
{
    EXPECT_EQ(exact_atoi("12"), 12);
    EXPECT_EQ(exact_atoi("-7"), -7);
    EXPECT_EQ(exact_atoi("12a"), 0);
    EXPECT_EQ(exact_atoi(""), 0);
    EXPECT_EQ(exact_atoi("1 "), 0);
}
