/* The collector of translated texts and the language-file checks. */
#include <gtest/gtest.h>

#include "langtexts.h"

namespace {

// Source snippets and language files are held in strings, so the tests touch no files on disk.
// Collecting is tested through this helper, which keeps only the texts, in order, and fails the
// test on an error the caller did not ask to see. The language-file tests run LANGTEXT_Parse and
// then LANGTEXT_Check on the result, with one error list shared by both. Most of them are tables
// of cases that look for a part of the expected message.
std::vector<std::string> collect(const std::vector<SourceFile> &files, std::vector<std::string> *errors = nullptr)
{
    std::vector<SourceText> texts;
    std::vector<std::string> errs;
    LANGTEXT_Collect(files, texts, errs);
    if (errors)
        *errors = errs;
    else
        EXPECT_TRUE(errs.empty()) << errs[0];
    std::vector<std::string> out;
    for (const SourceText &t : texts)
        out.push_back(t.text);
    return out;
}

using Texts = std::vector<std::string>;

} // namespace

TEST(LangTexts, CollectsWhatIsTranslatedAndNothingElse)
{
    const struct {
        const char *source;
        Texts texts;
    } cases[] = {
        {"f(_tr(\"Save\"), \"not this\");", {"Save"}},
        {"x = _tr(\"Line one\\n\" \"two\\t%d\");", {"Line one\ntwo\t%d"}},
        {"return _tr(m ? \"Advanced\" : \"Standard\");", {"Advanced", "Standard"}},
        {"tr_snprintf(buf, sizeof(buf), \"EXPO %d\", f(\"no\", 1));", {"EXPO %d"}},
        {"tr_snprintf(buf, len(a, b), \"%s of %d\", _tr(\"Ch\"), 2);", {"%s of %d", "Ch"}},
        {"char c = '\"'; y = _tr(\"Quote \\\"x\\\"\"); // _tr(\"in a comment\")", {"Quote \"x\""}},
        {"/* _tr(\"in a block\") */ #include \"a.h\"\n_tr(\"A\\x41\\101\");", {"AAA"}},
        {"#define HEADER _tr(\"In a macro\")\n#pragma once \"no\"\n_tr(\"after\");", {"In a macro", "after"}},
        {"const char *_tr(const char *str);\nint tr_snprintf(char *buf, int len, const char *f, ...);", {}},
        {"_tr(\"Twice\"); _tr(\"Twice\"); _tr(\"\");", {"Twice"}},
        {"constexpr std::array<const char *, 2> names = {\"One\", \"Two\"};\n"
         "const char *get(int i) { return _tr(i < 2 ? names[i] : \"Unknown\"); }",
         {"One", "Two", "Unknown"}},
        {"const Desc inputs[3] = {{\"\", -1}, {\"AIL\", 0}, {\"ELE\", 1}};\n"
         "void f(int n) { append(_tr(inputs[n].name)); }",
         {"AIL", "ELE"}},
        {"/* Names, shown through _tr where they are used. */\n"
         "constexpr Item items[] = {{\"Volt\", 1}, {\"Temp\", 2}};\n"
         "const char *other = \"not marked\";\n"
         "void show(const char *base) { print(_tr(base)); }",
         {"Volt", "Temp"}},
        {"void f() { button(&b, /* shown through _tr */ \"Load\", cb); label(\"plain\"); }", {"Load"}},
    };
    // No error list is passed, so a case also fails if the collector reports an error.
    for (const auto &c : cases)
        EXPECT_EQ(collect({{"src/a.cpp", c.source}}), c.texts) << c.source;
}

TEST(LangTexts, TablesAreFoundInOtherFilesAndTheOwnFileFirst)
{
    const std::vector<SourceFile> files = {
        {"src/a.h", "constexpr const char *NAMES[] = {\"Header\"};"},
        {"src/b.cpp", "constexpr const char *NAMES[] = {\"Own\"};\nf(_tr(NAMES[0]));"},
        {"src/c.cpp", "extern const char *const buttons[3];\ng(_tr(buttons[i]));\nh(_tr(Model.name[i]));"},
        {"src/d.cpp", "const char *const buttons[3] = {\"Left\", \"Right\"};"},
    };
    std::vector<std::string> errors;
    EXPECT_EQ(collect(files, &errors), (Texts{"Own", "Left", "Right"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("src/c.cpp:3:"), std::string::npos) << errors[0];
}

// A text that is only a parameter cannot be traced, unless the file marks texts somewhere or the
// call is inside the definition of tr_snprintf itself. The last two cases are found but have no
// line form: the bell has no escape there, and a real backslash followed by n would be read back
// as a line feed.
TEST(LangTexts, UntraceableCallsAndUnwritableTextsAreErrors)
{
    const struct {
        const char *source;
        const char *error; /* part of the one message, "" for none */
    } cases[] = {
        {"void f(const char *s) { label(_tr(s)); }", "src/a.cpp:1: _tr of a text"},
        {"tr_snprintf(buf, len, fmt, 1);", "src/a.cpp:1: tr_snprintf of a text"},
        {"/* shown through _tr */ const char *t = \"x\";\nvoid f(const char *s) { _tr(s); }", ""},
        {"int tr_snprintf(char *b, int n, const char *f, ...) { return v(b, n, _tr(f)); }", ""},
        {"_tr(\"bell\\a\");", "cannot be written"},
        {"_tr(\"back\\\\n\");", "cannot be written"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> errors;
        collect({{"src/a.cpp", c.source}}, &errors);
        if (!*c.error) {
            EXPECT_TRUE(errors.empty()) << c.source << ": " << errors[0];
            continue;
        }
        ASSERT_EQ(errors.size(), 1u) << c.source;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// The template gives each text as its own translation, so the conversions agree and it must pass
// both the parser and the check unchanged.
TEST(LangTexts, TemplateParsesBackToTheTexts)
{
    const std::vector<SourceText> texts = {
        {"Save", "src/a.cpp:3"}, {"Two\nlines\t%d", "src/a.cpp:9"}, {"Exit", "src/b.cpp:1"}};
    const std::string tmpl = LANGTEXT_Template(texts);
    LanguageFile lang;
    std::vector<std::string> errors, missing, notes;
    EXPECT_TRUE(LANGTEXT_Parse(tmpl, lang, errors));
    EXPECT_TRUE(LANGTEXT_Check(lang, texts, errors, missing, notes));
    EXPECT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(lang.entries.size(), 3u);
    EXPECT_EQ(lang.entries[1].english, "Two\nlines\t%d");
    EXPECT_EQ(lang.entries[1].translation, "Two\nlines\t%d");
    // The line feed inside the text is written as a backslash and an n, because a real one would
    // end the line.
    EXPECT_NE(tmpl.find(":Two\\nlines\\t%d\n"), std::string::npos);
    // The group heading is the file name without the line number held in the text's origin.
    EXPECT_NE(tmpl.find("# src/b.cpp\n:Exit\n"), std::string::npos);
}

// Each case changes one thing in a good file. In the UTF-8 case 0xC3 opens a two-byte character
// but an r follows; the U+20AC case is valid UTF-8, but a character outside the fonts. Swapped
// conversions fail as well as missing ones, since their order must match the arguments. The 299
// characters are one too many because the line feed counts, making 300.
TEST(LangTexts, LanguageFileFaultsAreFound)
{
    const std::vector<SourceText> texts = {{"Save", "a:1"}, {"%d of %s", "a:2"}};
    const std::string good = "Deutsch\n:Save\nSichern\n:%d of %s\n%d von %s\n";
    const struct {
        std::string data;
        const char *error; /* part of the first message, "" for none */
    } cases[] = {
        {good, ""},
        {"\xEF\xBB\xBF" + good + "# a note\n\n", ""},
        {"Deutsch\r\n:Save\r\nSichern\r\n:%d of %s\r\n%d von %s\r\n", "LF only"},
        {"Deutsch\n:Save\nSichern\n:%d of %s\n%d von %s", "no line feed"},
        {":Save\nSichern\n:%d of %s\n%d von %s\n", "language's name"},
        {"Deutsch\n:Save\nSich\xC3rn\n:%d of %s\n%d von %s\n", "UTF-8"},
        {"Deutsch\n:Save\nSichern \xE2\x82\xAC\n:%d of %s\n%d von %s\n", "U+20AC"},
        {"Deutsch\n:Save\nSichern\n:%d of %s\n%s von %d\n", "arguments"},
        {"Deutsch\n:Save\nSichern\n:%d of %s\n%d von\n", "arguments"},
        {"Deutsch\n:Save\nSichern\n", "not translated"},
        {good + ":Save\nSpeichern\n", "translated already"},
        {good + ":Save\n", "no translation"},
        {"Deutsch\n:Save\n\n:%d of %s\n%d von %s\n", "empty"},
        {"Deutsch\n:Save\nSichern\nstray\n:%d of %s\n%d von %s\n", "neither"},
        {"Deutsch\n:Save\n" + std::string(299, 'x') + "\n:%d of %s\n%d von %s\n", "299"},
        {std::string(33, 'N') + "\n:Save\nSichern\n:%d of %s\n%d von %s\n", "32 bytes"},
    };
    for (const auto &c : cases) {
        LanguageFile lang;
        std::vector<std::string> errors, missing, notes;
        LANGTEXT_Parse(c.data, lang, errors);
        // The check runs even after a failed parse and appends to the same list. Later messages
        // may just follow from the first fault, so only errors[0] is compared.
        LANGTEXT_Check(lang, texts, errors, missing, notes);
        if (!*c.error) {
            EXPECT_TRUE(errors.empty()) << c.data << errors[0];
            // This also holds for the file with a byte order mark, which must not end up in the
            // name.
            EXPECT_EQ(lang.name, "Deutsch");
            continue;
        }
        ASSERT_FALSE(errors.empty()) << c.data;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.data << "\n" << errors[0];
    }

    /* A text the sources no longer have is noted, and counts in the limits;
       a missing one is listed for the translator. */
    LanguageFile lang;
    std::vector<std::string> errors, missing, notes;
    EXPECT_TRUE(LANGTEXT_Parse("Deutsch\n:Load\nLaden\n:Save\nSichern\n", lang, errors));
    EXPECT_FALSE(LANGTEXT_Check(lang, texts, errors, missing, notes));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"%d of %s\" (a:2) is not translated"), std::string::npos) << errors[0];
    // The missing text is returned as a language-file line, with its leading colon.
    EXPECT_EQ(missing, (Texts{":%d of %s"}));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("line 2: \"Load\" is no longer a text"), std::string::npos) << notes[0];
}

// Each translation counts with its terminator: 29 of 281 characters take 29 * 282 = 8178 bytes and
// fit, while 30 of 273 take 30 * 274 = 8220. Without terminators the second would be 8190 and
// pass.
TEST(LangTexts, ReaderLimitsAreChecked)
{
    /* 359 texts fit, the 360th does not; 8192 bytes of translation fit. */
    const struct {
        int count;
        int length; /* of each translation */
        const char *error;
    } cases[] = {
        {359, 1, ""},
        {360, 1, "360 texts"},
        {29, 281, ""},
        {30, 273, "8220 bytes of translations"},
    };
    for (const auto &c : cases) {
        std::vector<SourceText> texts;
        std::string data = "Test\n";
        for (int i = 0; i < c.count; i++) {
            texts.push_back({"T" + std::to_string(i), "a:1"});
            data += ":T" + std::to_string(i) + "\n" + std::string(c.length, 'x') + "\n";
        }
        LanguageFile lang;
        std::vector<std::string> errors, missing, notes;
        // Parsing accepts even the files over a limit; the totals are judged by LANGTEXT_Check.
        EXPECT_TRUE(LANGTEXT_Parse(data, lang, errors));
        LANGTEXT_Check(lang, texts, errors, missing, notes);
        if (!*c.error) {
            EXPECT_TRUE(errors.empty()) << c.count << ": " << errors[0];
            continue;
        }
        // Just one limit may be broken per case; the short English texts stay far below theirs.
        ASSERT_EQ(errors.size(), 1u) << c.count;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

TEST(LangTexts, ConversionsAreReadAsThePrintFamilyReadsThem)
{
    // A doubled percent sign takes no argument and is left out, as is the lone one at the end.
    // Width and length modifiers stay in the result, so %02d and %d count as different.
    EXPECT_EQ(LANGTEXT_Conversions("100%% at %02d:%s, %ld %c%"), (Texts{"%02d", "%s", "%ld", "%c"}));
    EXPECT_TRUE(LANGTEXT_Conversions("no arguments").empty());
}
