/* Translations: loading a language file, lookup, the line clean-up, the
   table limits, format-safe entries, colliding hashes and the INI entry
   point that reads files in English. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "config/ini.h"
#include "config/language.h"
#include "config/tx.h"
#include "headless.h"
#include "scratch.h"

namespace {

class Language : public ::testing::Test {
protected:
    ScratchDir scratch{"lang"};
    void SetUp() override
    {
        ASSERT_EQ(mkdir("language", 0755), 0);
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        // The loaded language outlives the fixture, so English goes back on here; otherwise the
        // next test would start with this one's translations.
        CONFIG_ReadLang(0);
        HEADLESS_Reset();
    }
    /* Writes text as the only language file and loads it as language 1;
       returns what the load printed. */
    static std::string load(const std::string &text)
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // CONFIG_ReadLang() opens it. Binary mode keeps the line-end bytes as given.
        std::ofstream("language/lang_de.txt", std::ios::binary) << text;
        HEADLESS_TakeOutput();
        CONFIG_ReadLang(1);
        return HEADLESS_TakeOutput();
    }
};

TEST_F(Language, EnglishReturnsTheSamePointer)
{
    const char *text = "Model";
    EXPECT_EQ(_tr(text), text);
    load("Deutsch\n:Model\nModell\n");
    CONFIG_ReadLang(0);
    EXPECT_EQ(_tr(text), text);
    EXPECT_EQ(Transmitter.language, 0);
}

TEST_F(Language, LoadAndLookUp)
{
    EXPECT_EQ(load("Deutsch\n:Model\nModell\n; a comment\n\n:Yes\nJa\n"), "");
    EXPECT_EQ(Transmitter.language, 1);
    EXPECT_STREQ(_tr("Model"), "Modell");
    EXPECT_STREQ(_tr("Yes"), "Ja");
    const char *other = "No";
    EXPECT_EQ(_tr(other), other);
}

TEST_F(Language, FirstLineMayBeAnEntry)
{
    load("\xEF\xBB\xBF:Yes\nJa\n");
    EXPECT_STREQ(_tr("Yes"), "Ja");
    load(":Yes\nJa\n:No\r\nNein\r\n");
    EXPECT_STREQ(_tr("Yes"), "Ja");
    EXPECT_STREQ(_tr("No"), "Nein");
}

TEST_F(Language, FilesAreCountedInTheDirectory)
{
    ASSERT_EQ(mkdir("language/langdir", 0755), 0); /* a directory named lang* is not a language */
    std::ofstream("language/readme.txt") << ":Yes\nNo\n";
    std::ofstream("language/LANG_X.TXT") << "X\n:Yes\nJa\n";
    CONFIG_ReadLang(1);
    EXPECT_STREQ(_tr("Yes"), "Ja");
    EXPECT_EQ(Transmitter.language, 1);
    // Only LANG_X.TXT counts, so there is no second language and the load falls back to English,
    // number 0. The same holds below when the whole directory is gone, and neither case prints
    // anything.
    CONFIG_ReadLang(2);
    EXPECT_STREQ(_tr("Yes"), "Yes");
    EXPECT_EQ(Transmitter.language, 0);
    ASSERT_EQ(system("rm -rf language"), 0);
    CONFIG_ReadLang(1);
    EXPECT_EQ(Transmitter.language, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
}

TEST_F(Language, EscapesAndLineEnds)
{
    struct Case {
        // A backslash followed by n or t becomes one character, while a real carriage return or
        // newline cuts the text. Other backslashes stay, even at the end.
        std::string text;
        std::string cleaned;
    } cases[] = {
        {"plain", "plain"},
        {"two\\nlines", "two\nlines"},
        {"tab\\there\\n", "tab\there\n"},
        {"cut\r\nhere", "cut"},
        {"cut\nhere", "cut"},
        {"back\\slash\\", "back\\slash\\"},
        {"", ""},
    };
    for (const Case &c : cases) {
        std::string s = c.text;
        EXPECT_EQ(fix_crlf(s.data()), static_cast<int>(c.cleaned.size())) << c.text;
        EXPECT_STREQ(s.c_str(), c.cleaned.c_str()) << c.text;
    }
    // The clean-up applies to keys as well, so the lookup below uses a real newline. The backslash
    // before xfc starts no known escape and stays in the text.
    load("Deutsch\n:Press ENT to turn \\nUSB drive\nENT dr\\xfccken:\\tUSB\\n\n");
    EXPECT_STREQ(_tr("Press ENT to turn \nUSB drive"), "ENT dr\\xfccken:\tUSB\n");
}

TEST_F(Language, OverlongLineRestIsDropped)
{
    // Exactly LANG_MAX_LINE characters still fit. The ":Yes" behind them is on the same line and
    // is dropped, so "Bad" follows no key and is ignored; loading goes on with ":No".
    const std::string long_text(LANG_MAX_LINE, 'x');
    load("Deutsch\n:Long\n" + long_text + ":Yes\nBad\n:No\nNein\n");
    EXPECT_EQ(std::string(_tr("Long")), long_text);
    EXPECT_STREQ(_tr("Yes"), "Yes");
    EXPECT_STREQ(_tr("No"), "Nein");
}

TEST_F(Language, KeyWithoutTranslationEndsTheFile)
{
    load("Deutsch\n:Yes\nJa\n:No\n");
    EXPECT_STREQ(_tr("Yes"), "Ja");
    EXPECT_STREQ(_tr("No"), "No");
    EXPECT_EQ(Transmitter.language, 1);
}

TEST_F(Language, At360EntriesLoadingStops)
{
    std::string text = "Deutsch\n";
    // k359 is the 360th key and the one that stops the load: k0 to k358 stay usable, and k359
    // comes back in English.
    for (int i = 0; i < 365; i++)
        text += ":k" + std::to_string(i) + "\nv" + std::to_string(i) + "\n";
    EXPECT_EQ(load(text), "Only 360 strings are supported aborting @ :k359\n");
    EXPECT_STREQ(_tr("k0"), "v0");
    EXPECT_STREQ(_tr("k358"), "v358");
    EXPECT_STREQ(_tr("k359"), "k359");
}

TEST_F(Language, OutOfSpaceStopsLoading)
{
    /* 40 translations of 200 bytes fill 8000 of the 8192 bytes. */
    const std::string t(199, 't');
    std::string text = "Deutsch\n";
    for (int i = 0; i <= 40; i++)
        text += ":k" + std::to_string(i) + "\n" + std::to_string(i) + t + "\n";
    EXPECT_EQ(load(text), "Out of space processing 40" + t + "\n");
    EXPECT_EQ(std::string(_tr("k39")), "39" + t);
    EXPECT_STREQ(_tr("k40"), "k40");

    /* The English keys have a pool of the same size. */
    const std::string k(295, 'k');
    text = "Deutsch\n";
    // Starting at 10 gives each key the same length, 2 + 295 = 297 characters. Keys 10 to 36 take
    // 27 * 297 = 8019, or 8046 with terminators, and 37 would pass 8192. The one-letter
    // translations keep the other pool nearly empty.
    for (int i = 10; i <= 40; i++)
        text += ":" + std::to_string(i) + k + "\nv\n";
    EXPECT_EQ(load(text), "Out of space processing 37" + k + "\n");
    EXPECT_STREQ(_tr(("36" + k).c_str()), "v");
}

TEST_F(Language, TranslationMustTakeTheSameArguments)
{
    // Arguments must agree in number, order and kind. %d, %u, %x and %c count as the same kind,
    // and %% takes none. The empty line after %s is read as its translation, which lacks the
    // argument, and is not skipped as a blank line.
    struct Case {
        const char *english;
        const char *translation;
        bool accepted;
    } cases[] = {
        {"%d items", "%d St\xc3\xbc" "ck", true},
        {"%d of %s", "%d von %s", true},
        {"%05d%%", "%d %%", true},
        {"%x", "%u", true},
        {"%c", "%d", true},
        {"%ld", "%3d", true},
        {"100%%", "100 %%", true},
        {"%d pages", "%s Seiten", false},
        {"%d in %s", "%s in %d", false},
        {"%d", "%d %d", false},
        {"%s", "", false},
        {"Value", "Wert %d", false},
        {"%c!", "%s!", false},
        {"%d.", "%-3d.", false}, /* the print family knows no '-': that one takes no argument */
    };
    std::string text = "Deutsch\n";
    std::string refused;
    for (const Case &c : cases) {
        text += std::string(":") + c.english + "\n" + c.translation + "\n";
        if (!c.accepted)
            refused += std::string("Translation takes other arguments, skipped: ") + c.english + "\n";
    }
    EXPECT_EQ(load(text), refused);
    for (const Case &c : cases)
        EXPECT_STREQ(_tr(c.english), c.accepted ? c.translation : c.english) << c.english;

    char buf[16];
    EXPECT_EQ(tr_snprintf(buf, sizeof buf, "%d of %s", 3, "ten"), 9);
    EXPECT_STREQ(buf, "3 von ten");
    tr_snprintf(buf, 6, "%d items", 12345);
    EXPECT_STREQ(buf, "12345");
}

TEST_F(Language, CollidingHashesKeepTheirOwnTranslations)
{
    // Maps each hash to the first string that gave it. With 65536 possible values a repeat must
    // come by the 65537th string, so the loop ends. emplace() leaves an existing entry alone, and
    // at then points to the earlier string.
    std::map<u16, std::string> seen;
    std::string first, second;
    for (int i = 0; second.empty(); i++) {
        const std::string s = "t" + std::to_string(i);
        auto [at, fresh] = seen.emplace(fnv_16_str(s.c_str()), s);
        if (!fresh) {
            first = at->second;
            second = s;
        }
    }
    ASSERT_EQ(fnv_16_str(first.c_str()), fnv_16_str(second.c_str()));
    load("Deutsch\n:" + first + "\nA\n");
    EXPECT_STREQ(_tr(first.c_str()), "A");
    // Only the first string is loaded, so a lookup by hash alone would answer A here; the key text
    // has to be compared as well.
    EXPECT_EQ(_tr(second.c_str()), second.c_str() + 0) << second;
    EXPECT_STREQ(_tr(second.c_str()), second.c_str());
    load("Deutsch\n:" + first + "\nA\n:" + second + "\nB\n");
    EXPECT_STREQ(_tr(first.c_str()), "A");
    EXPECT_STREQ(_tr(second.c_str()), "B");
}

TEST_F(Language, HashIsFoldedFnv1)
{
    // FNV-1 starts at 0x811c9dc5, which an empty string leaves as it is; the upper and lower 16
    // bits are then XORed, giving 0x1cd9. For "a" the 32-bit hash is 0x050c5d7e, folded to 0x5872.
    EXPECT_EQ(fnv_16_str(""), 0x811c ^ 0x9dc5);
    EXPECT_EQ(fnv_16_str("a"), 0x050c ^ 0x5d7e);
}

// Looks each name up while the file is still being read, so the log shows which language the
// handler runs under.
int check_english(void *user, const char *, const char *name, const char *)
{
    *static_cast<std::string *>(user) += _tr(name);
    return 1;
}

TEST_F(Language, IniFilesAreReadInEnglish)
{
    load("Deutsch\n:mode\nModus\n");
    std::ofstream("test.ini") << "mode=1\n";
    std::string seen;
    EXPECT_EQ(CONFIG_IniParse("test.ini", check_english, &seen), 0);
    EXPECT_EQ(seen, "mode");
    EXPECT_STREQ(_tr("mode"), "Modus");
    EXPECT_EQ(CONFIG_IniParse("missing.ini", check_english, &seen), -1);
    EXPECT_STREQ(_tr("mode"), "Modus");
}

TEST_F(Language, EnableLanguageRestoresTheLoadedOne)
{
    load("Deutsch\n:Yes\nJa\n");
    CONFIG_EnableLanguage(0);
    EXPECT_STREQ(_tr("Yes"), "Yes");
    // Switch-offs nest: two of them need two switch-ons before translations return.
    CONFIG_EnableLanguage(0);
    CONFIG_EnableLanguage(1);
    EXPECT_STREQ(_tr("Yes"), "Yes"); /* still inside the outer switch-off */
    CONFIG_EnableLanguage(1);
    EXPECT_STREQ(_tr("Yes"), "Ja");
    CONFIG_EnableLanguage(1);
    EXPECT_STREQ(_tr("Yes"), "Ja");
    CONFIG_ReadLang(0);
    CONFIG_EnableLanguage(0);
    CONFIG_EnableLanguage(1);
    EXPECT_STREQ(_tr("Yes"), "Yes");
}

} // namespace
