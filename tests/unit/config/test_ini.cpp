/* The INI reader: line splitting, sections, comments, separators, the
   line limit, the first error line and the handler's stop. */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "config/ini.h"

namespace {

/* Records every call as "section|name|value\n"; the name "bad" is refused
   and "stop" ends the reading. */
int record(void *user, const char *section, const char *name, const char *value)
{
    *static_cast<std::string *>(user) += std::string(section) + "|" + name + "|" + value + "\n";
    if (strcmp(name, "bad") == 0)
        return 0;
    if (strcmp(name, "stop") == 0)
        return -1;
    return 1;
}

struct IniCase {
    const char *what;
    std::string text;
    // Exact log of record(), so a missing, extra or misordered call fails the case too.
    std::string calls;
    int result;
};

TEST(IniReader, ParsesEachKindOfLine)
{
    const std::string x197(197, 'x'), y49(49, 'y'), s60(60, 'S'), s49(49, 'S');
    const IniCase cases[] = {
        {"byte-order mark", "\xEF\xBB\xBF" "a=1\n", "|a|1\n", 0},
        {"mark only on line 1", "a=1\n\xEF\xBB\xBF" "b=2\n", "|a|1\n|\xEF\xBB\xBF" "b|2\n", 0},
        {"250 characters are two lines", "a=" + x197 + "b=" + y49 + "\nword\n", "|a|" + x197 + "\n|b|" + y49 + "\n", 3},
        {"blanks in a section name", "[ sec ]\nk=v\n", " sec |k|v\n", 0},
        {"section name cut to 49", "[" + s60 + "]\nk=v\n", s49 + "|k|v\n", 0},
        {"header without bracket keeps section", "[one]\n[two\nk=v\n", "one|k|v\n", 2},
        {"comments and blank lines", "; c\n# c\n\n   ; c\n\t\nk=v\n", "|k|v\n", 0},
        {"inline comments", "k=v ; note\nk2=a;b\nk3=a\t;b\n", "|k|v\n|k2|a;b\n|k3|a\n", 0},
        {"empty values", "k=\nk2 = ;note\nk3:\n", "|k|\n|k2|\n|k3|\n", 0},
        {"blanks round the separator", "  a  =  b c  \r\n", "|a|b c\n", 0},
        {"colon separator", "a : b\n", "|a|b\n", 0},
        {"equals wins over an earlier colon", "a:b=c\n", "|a:b|c\n", 0},
        {"equals wins over a later colon", "a=b:c\n", "|a|b:c\n", 0},
        {"comment hides the separator", "a ;x=1\n", "", 1},
        {"first error line", "a=1\nword\nb=2\nother\n", "|a|1\n|b|2\n", 2},
        {"refused line", "a=1\nbad=2\nc=3\n", "|a|1\n|bad|2\n|c|3\n", 2},
        {"stop on line 3", "a=1\nb=2\nstop=3\nc=4\n", "|a|1\n|b|2\n|stop|3\n", 3},
        {"stop after an error", "word\nstop=1\nc=2\n", "|stop|1\n", 1},
        {"last line without line end", "[s]\nk=v", "s|k|v\n", 0},
    };
    for (const IniCase &c : cases) {
        // The size leaves out the string's terminator, so the stream ends right after the text,
        // which the case without a final line end needs. Opened with "r", the stream only reads
        // the buffer behind the const_cast.
        FILE *fh = fmemopen(const_cast<char *>(c.text.data()), c.text.size(), "r");
        ASSERT_NE(fh, nullptr);
        std::string calls;
        EXPECT_EQ(ini_parse_file(fh, record, &calls), c.result) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
        fclose(fh);
    }
}

/* Records the header count that each setting is read under. */
int record_count(void *user, const char *, const char *name, const char *)
{
    *static_cast<std::string *>(user) += std::string(name) + std::to_string(ini_section_count()) + " ";
    return 1;
}

TEST(IniReader, CountsSectionHeadersSoSameNamesTellApart)
{
    std::string text = "a=1\n[s]\nb=2\n[s]\nc=3\n[broken\nd=4\n[t]\ne=5\n";
    FILE *fh = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(fh, nullptr);
    std::string calls;
    EXPECT_EQ(ini_parse_file(fh, record_count, &calls), 6);
    fclose(fh);
    EXPECT_EQ(calls, "a0 b1 c2 d2 e3 ");
    // The count is 0 again once the reading has ended.
    EXPECT_EQ(ini_section_count(), 0);
}

TEST(IniReader, MissingFileIsMinusOne)
{
    std::string calls;
    EXPECT_EQ(ini_parse("/nonexistent/velmora.ini", record, &calls), -1);
    EXPECT_EQ(calls, "");
}

} // namespace
