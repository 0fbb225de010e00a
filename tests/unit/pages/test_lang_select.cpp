/* The language chooser: which files count, the names it shows, choosing a
   language and leaving without a change. */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "config/tx.h"
#include "misc_page_fixture.h"
#include "pages/common/_lang_select.h"
#include "page_return.h"
#include "screen_model.h"

namespace {

// Runs the chooser against real files in a language directory that SetUp creates. Some tests use
// the mixed set from write_three_languages, others write their own files. The chooser is given
// return_page as its callback, and returned and returned_with show whether it came back and with
// what result: 0 after a choice, -1 after EXIT. Entry 0 is English and needs no file, so the files
// count from entry 1.
class LangSelect : public MiscPageTest {
protected:
    void SetUp() override
    {
        MiscPageTest::SetUp();
        std::filesystem::create_directory("language");
        returned = 0;
        // 99 is neither of the expected results, 0 and -1, so a callback that never ran cannot
        // pass for one that did.
        returned_with = 99;
    }
};

/* Three language files among a file of another name and a directory. */
void write_three_languages()
{
    write_file("language/lang_de.txt", "Deutsch\n:Press ENT to change\nENT zum Wechseln\n");
    // CRLF line ends and a two-byte UTF-8 letter: the name must come out without the carriage
    // return and with the letter whole.
    write_file("language/lang_es.txt", "Espa\xC3\xB1ol\r\n:Press ENT to change\r\nENT para cambiar\r\n");
    write_file("language/lang_xx.txt", "\n:Press ENT to change\nxx\n");
    write_file("language/readme.txt", "Not a language\n");
    // The name begins with lang, but a directory must not be counted: 3 files and English make 4
    // entries.
    std::filesystem::create_directory("language/langdir");
}

TEST_F(LangSelect, ThreeFilesGiveFourEntriesEnglishFirst)
{
    write_three_languages();
    EXPECT_EQ(LANG_CountEntries(), 4);
    LANGPage_Select(return_page);
    EXPECT_TRUE(PAGE_GetModal());
    ASSERT_NE(SCREEN_Find("Press ENT to change"), nullptr) << SCREEN_Describe();
    // A set, so that the order in which the files are listed does not matter.
    std::set<std::string> names;
    for (int row = 0; row < 4; row++) {
        const std::vector<ScreenObject> widgets = SCREEN_Row(row);
        ASSERT_EQ(widgets.size(), 1u) << row << "\n" << SCREEN_Describe();
        if (row == 0)
            EXPECT_EQ(widgets[0].text, "English");
        else
            names.insert(widgets[0].text);
    }
    EXPECT_EQ(names, (std::set<std::string>{"Deutsch", "Espa\xC3\xB1ol", "Unknown"}));
    EXPECT_TRUE(SCREEN_Row(4).empty());
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->text, "English") << "the current language";
}

TEST_F(LangSelect, NameIsTheFirstLineOfTheFile)
{
    struct Case {
        const char *file;
        const char *name;
    };
    const std::string long_name(40, 'n');
    // 33 bytes: the length limit falls inside the two-byte letter, which must then be dropped
    // whole, leaving the 31 a's.
    const std::string cut_before_umlaut = std::string(31, 'a') + "\xC3\xA4";
    // A byte order mark and line ends are stripped, a trailing space is kept. An empty first line,
    // or one starting with a colon as the strings to translate do, gives Unknown.
    const Case cases[] = {
        {"Deutsch\n:x\ny\n", "Deutsch"},
        {"Deutsch\r\n", "Deutsch"},
        {"\xEF\xBB\xBF" "Deutsch\n", "Deutsch"},
        {"Deutsch", "Deutsch"},
        {"Deutsch \n", "Deutsch "},
        {"\n:x\ny\n", "Unknown"},
        {"\r\n", "Unknown"},
        {":Press ENT to change\nENT zum Wechseln\n", "Unknown"},
        {"", "Unknown"},
    };
    char buf[LANG_NAME_LEN + 1];
    for (const Case &c : cases) {
        // The same file is overwritten each time, so it stays entry 1.
        write_file("language/lang1.txt", c.file);
        EXPECT_STREQ(LANG_EntryName(1, buf), c.name) << c.file;
    }
    write_file("language/lang1.txt", long_name + "\n");
    EXPECT_EQ(std::string(LANG_EntryName(1, buf)), long_name.substr(0, LANG_NAME_LEN));
    write_file("language/lang1.txt", cut_before_umlaut + "\n");
    EXPECT_EQ(std::string(LANG_EntryName(1, buf)), std::string(31, 'a')) << "no half character";
    EXPECT_STREQ(LANG_EntryName(0, buf), "English");
    EXPECT_STREQ(LANG_EntryName(2, buf), "Unknown") << "no second file";
}

TEST_F(LangSelect, ChoosingLoadsTheLanguageAndReturns)
{
    // With a single file, German is sure to be entry 1.
    write_file("language/lang_de.txt", "Deutsch\n:Press ENT to change\nENT zum Wechseln\n");
    LANGPage_Select(return_page);
    tap(BUT_DOWN);
    ASSERT_NE(SCREEN_Selected(), nullptr);
    ASSERT_EQ(SCREEN_Selected()->text, "Deutsch") << SCREEN_Describe();
    tap(BUT_ENTER);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(returned_with, 0);
    EXPECT_EQ(Transmitter.language, 1);
    EXPECT_STREQ(_tr("Press ENT to change"), "ENT zum Wechseln");
    EXPECT_FALSE(PAGE_GetModal());

    /* opened again, the chooser is in German and shows German selected */
    LANGPage_Select(return_page);
    EXPECT_NE(SCREEN_Find("ENT zum Wechseln"), nullptr) << SCREEN_Describe();
    ASSERT_NE(SCREEN_Selected(), nullptr);
    EXPECT_EQ(SCREEN_Selected()->text, "Deutsch");
}

TEST_F(LangSelect, ExitReturnsWithoutAChange)
{
    write_three_languages();
    LANGPage_Select(return_page);
    /* no other page can be opened meanwhile */
    PAGE_ChangeByID(PAGEID_ABOUT, -1);
    EXPECT_NE(PAGE_GetCurrentPage(), PAGEID_ABOUT);
    // Moving to another entry before EXIT shows that the move alone loads nothing.
    tap(BUT_DOWN);
    tap(BUT_EXIT);
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(returned_with, -1);
    EXPECT_EQ(Transmitter.language, 0);
    EXPECT_FALSE(PAGE_GetModal());
}

} // namespace
