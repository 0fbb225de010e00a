/* The shipped language files through the real reader: each loads without a
   message and translates every text of the translators' template. */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "config/language.h"
#include "config/tx.h"
#include "headless.h"
#include "scratch.h"

namespace {

/* The English texts of a file in the language-file form, each with the
   line that follows it, both cleaned as the reader cleans them. */
std::vector<std::pair<std::string, std::string>> entries(const std::string &text)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        // On a last line without a newline, end is npos and the length is huge; substr cuts it to
        // what is left.
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    for (size_t i = 1; i + 1 < lines.size(); i++) {
        if (lines[i].empty() || lines[i][0] != ':')
            continue;
        std::string key = lines[i].substr(1), value = lines[i + 1];
        // The cleaning works inside the string's own buffer and returns the new length. Without
        // the resize the string would keep its old length and never compare equal.
        key.resize(fix_crlf(key.data()));
        value.resize(fix_crlf(value.data()));
        out.push_back({key, value});
        // The translation is skipped, so one that itself begins with ':' is not taken for a key.
        i++;
    }
    return out;
}

} // namespace

TEST(ShippedLanguages, EveryTemplateTextIsTranslatedByTheReader)
{
    ScratchDir scratch{"shipped-lang"};
    ASSERT_EQ(mkdir("language", 0755), 0);
    HEADLESS_Reset();
    const std::string dir = VELMORA_SOURCE_DIR "/filesystem/zere10/language";
    const auto texts = entries(read_file(VELMORA_SOURCE_DIR "/tools/lang_template.txt"));
    // An empty template list would make the search below pass without checking anything.
    ASSERT_GT(texts.size(), 100u);
    int files = 0;
    for (const auto &f : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(f.path().filename().string());
        files++;
        const std::string data = read_file(f.path().string());
        // Only one language file is in the folder at a time, so number 1 is always the file under
        // test.
        write_file("language/" + f.path().filename().string(), data);
        HEADLESS_TakeOutput();
        CONFIG_ReadLang(1);
        EXPECT_EQ(HEADLESS_TakeOutput(), "");
        EXPECT_EQ(Transmitter.language, 1);
        const auto translated = entries(data);
        for (const auto &[english, translation] : translated) {
            const char *shown = _tr(english.c_str());
            // This compares addresses, not texts: getting the same pointer back means no entry was
            // found, while a translation spelled like the English still passes.
            EXPECT_NE(shown, english.c_str()) << english;
            EXPECT_EQ(std::string(shown), translation) << english;
        }
        for (const auto &t : texts) {
            bool found = false;
            for (const auto &e : translated)
                found = found || e.first == t.first;
            EXPECT_TRUE(found) << "not translated: " << t.first;
        }
        // The language is left before its file is removed, and the next round starts from language
        // 0.
        CONFIG_ReadLang(0);
        std::filesystem::remove("language/" + f.path().filename().string());
    }
    EXPECT_GE(files, 2);
    HEADLESS_Reset();
}
