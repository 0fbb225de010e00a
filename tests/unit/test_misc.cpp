/* The shared helpers: CRC-32, UTF-8 decoding, strict decimal conversion and
   texts made safe to print. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "misc.h"

// Fixed inputs go to the helpers and the results are compared with known values, for ordinary
// forms as well as empty, cut and malformed input. Escaping gets the most attention: a table of
// whole texts, texts too long for their buffer, and a sweep over the code points that encodes them
// itself and decides by its own rule what may pass. The tests share no state and can run in any
// order.
TEST(Crc, CheckValueAndEmptyInput)
{
    EXPECT_EQ(Crc("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc("", 0), 0u);
    // A CRC register started at 0 would give the same result for zeros of every length, so this
    // value pins the start value too.
    const u8 zeros[4] = {};
    EXPECT_EQ(Crc(zeros, 4), 0x2144DF1Cu);
}

TEST(Utf8, DecodesEachSequenceLength)
{
    // advance is the sequence's length in bytes. For E2 82 AC the payload bits give 0x2000 + 0x80
    // + 0x2C = 0x20AC. The 5- and 6-byte forms are decoded here, though MISC_EscapeText refuses
    // the 5-byte one.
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
        // A marker value, which shows that a refusal leaves ch alone.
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
    // The lead byte asks for three bytes, but the result stops on the terminator and not beyond
    // it, so a loop over the text ends there.
    EXPECT_EQ(next, cut + 2);
    EXPECT_EQ(*next, '\0');
    const char lead_only[] = "\xC3";
    EXPECT_EQ(utf8_to_u32(lead_only, &ch), lead_only + 1);
}

TEST(ExactAtoi, AcceptsOnlyWholeNumbers)
{
    EXPECT_EQ(exact_atoi("12"), 12);
    EXPECT_EQ(exact_atoi("-7"), -7);
    // Refused text gives 0, so a caller cannot tell it from a real zero.
    EXPECT_EQ(exact_atoi("12a"), 0);
    EXPECT_EQ(exact_atoi(""), 0);
    EXPECT_EQ(exact_atoi("1 "), 0);
}

TEST(EscapeText, ControlsAndBrokenUtf8AreShownAsEscapes)
{
    // Some literals are split in two because a hex escape would otherwise take in the next
    // character. A broken sequence is escaped byte by byte, and a plain letter after it is kept.
    struct Case {
        const char *text;
        const char *shown;
    } cases[] = {
        {"plain text, [brackets] = ; # ! ~", "plain text, [brackets] = ; # ! ~"},
        {"", ""},
        {"tab\there", "tab\\x09here"},
        {"\x01\x1f\n\r", "\\x01\\x1f\\x0a\\x0d"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash \\x41", "back\\slash \\x41"}, /* a backslash itself passes */
        /* well-formed UTF-8 passes unchanged */
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0"},
        {"\xF4\x8F\xBF\xBF\xF3\xBF\xBF\xBF", "\xF4\x8F\xBF\xBF\xF3\xBF\xBF\xBF"},
        {"\xEF\xBB\xBF\xED\x9F\xBF\xEE\x80\x80", "\xEF\xBB\xBF\xED\x9F\xBF\xEE\x80\x80"},
        /* bytes that start or continue no valid sequence */
        {"\x9b" "2J", "\\x9b2J"},
        {"\x80\xbf\xfe\xff", "\\x80\\xbf\\xfe\\xff"},
        {"\xC3", "\\xc3"},
        {"\xE2\x82", "\\xe2\\x82"},
        {"\xE2\x82" "A\xAC", "\\xe2\\x82A\\xac"},
        {"\xC0\xAF\xC1\xBF", "\\xc0\\xaf\\xc1\\xbf"}, /* overlong forms */
        {"\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
        {"\xF0\x80\x80\xAF", "\\xf0\\x80\\x80\\xaf"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"}, /* a surrogate */
        {"\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, /* above U+10FFFF */
        {"\xF8\x88\x80\x80\x80", "\\xf8\\x88\\x80\\x80\\x80"},
        /* the C1 controls, written as UTF-8, control terminals as well */
        {"\xC2\x9B" "2J\xC2\x80\xC2\x9F", "\\xc2\\x9b2J\\xc2\\x80\\xc2\\x9f"},
    };
    for (const Case &c : cases) {
        char buf[ESCAPED_SIZE(32)];
        EXPECT_EQ(MISC_EscapeText(buf, sizeof buf, c.text), buf);
        EXPECT_STREQ(buf, c.shown) << c.text;
        EXPECT_STREQ(MISC_Escaped<32>(c.text).text, c.shown) << c.text;
    }
}

TEST(EscapeText, LongTextsAreCutAtAWholeCharacterOrEscape)
{
    struct Case {
        const char *text;
        // len counts the terminator: "ab" plus a 4-character escape needs 7, so 6 leaves just
        // "ab".
        int len;
        const char *shown;
    } cases[] = {
        {"abcdef", 4, "abc"},
        {"ab\x01", 6, "ab"}, /* the escape needs 4 bytes and the terminator */
        {"ab\x01", 7, "ab\\x01"},
        {"ab\xE2\x82\xAC", 5, "ab"},
        {"ab\xE2\x82\xAC", 6, "ab\xE2\x82\xAC"},
        {"\xC3\xA9\xC3\xA9", 4, "\xC3\xA9"},
        {"x", 1, ""},
    };
    for (const Case &c : cases) {
        char buf[16];
        memset(buf, '#', sizeof buf);
        MISC_EscapeText(buf, c.len, c.text);
        EXPECT_STREQ(buf, c.shown) << c.text << " in " << c.len;
        EXPECT_EQ(buf[c.len], '#') << c.text; /* nothing past the buffer */
    }
    char untouched = '#';
    // With no room even for the terminator the buffer is left alone, and the empty string returned
    // lies elsewhere.
    EXPECT_STREQ(MISC_EscapeText(&untouched, 0, "x"), "");
    EXPECT_EQ(untouched, '#');

    /* The room of ESCAPED_SIZE holds any text of that many bytes whole. */
    const std::string worst(200, '\x1b');
    const auto shown = MISC_Escaped<200>(worst.c_str());
    EXPECT_EQ(strlen(shown.text), 800u);
    EXPECT_EQ(std::string(shown.text, 8), "\\x1b\\x1b");
    // One byte over the limit: the last escape is dropped whole, leaving 200 * 4 = 800 characters.
    const std::string more(201, '\x1b');
    EXPECT_EQ(strlen(MISC_Escaped<200>(more.c_str()).text), 800u);
}

/* Every code point, encoded the plain way: printable characters pass, the
   controls and the surrogates (which are no characters) are escaped. */
TEST(EscapeText, EveryCodePoint)
{
    // Counting mismatches and checking once avoids over a million assertions. U+0000 is left out
    // because it would end the text.
    int mismatches = 0;
    for (u32 cp = 1; cp <= 0x10FFFF; cp++) {
        char text[5] = {};
        if (cp < 0x80) {
            text[0] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            text[0] = static_cast<char>(0xC0 | (cp >> 6));
            text[1] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text[0] = static_cast<char>(0xE0 | (cp >> 12));
            text[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text[2] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text[0] = static_cast<char>(0xF0 | (cp >> 18));
            text[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text[3] = static_cast<char>(0x80 | (cp & 0x3F));
        }
        const bool printable = (cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && (cp < 0xD800 || cp > 0xDFFF));
        const std::string shown = MISC_Escaped<4>(text).text;
        const bool passed = shown == text;
        // Each byte becomes four characters: U+0085 is C2 85 and shows as 8.
        const bool escaped = shown.size() == 4 * strlen(text) && shown[0] == '\\';
        if (printable ? !passed : !escaped)
            mismatches++;
    }
    EXPECT_EQ(mismatches, 0);
}
