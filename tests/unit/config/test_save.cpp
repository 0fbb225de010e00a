/* Safe replacement of configuration files: the new text replaces the old
   file whole or not at all, in any folder, written in English. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

#include "config/language.h"
#include "config/save.h"
#include "headless.h"
#include "scratch.h"

namespace {

// stat follows links, so a link whose target is gone counts as missing, while a folder counts as
// present.
bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

/* Writes the text given as data; "fail" makes the writer report a failed write. */
bool write_text(FILE *fh, void *data)
{
    const char *text = static_cast<const char *>(data);
    // Some bytes go out before the failure is reported, so the "fail" cases show that output
    // already written never reaches the target file.
    if (strcmp(text, "fail") == 0) {
        fputs("half of it", fh);
        return false;
    }
    return fputs(text, fh) >= 0;
}

// The lookup happens while the save is running, so the text in the file shows which language is in
// force inside the writer.
bool write_translated(FILE *fh, void *)
{
    return fputs(_tr("Save"), fh) >= 0;
}

class SaveFile : public ::testing::Test {
protected:
    ScratchDir scratch{"save"};
    void SetUp() override
    {
        HEADLESS_Reset();
        // The folder "missing" is deliberately not made here: the case that saves into it has to
        // end in SAVE_NOT_OPENED.
        ASSERT_EQ(mkdir("models", 0755), 0);
    }
    void TearDown() override
    {
        // The loaded language outlives the test object, so it is set back to 0 or WritesInEnglish
        // would leave German texts for later tests.
        CONFIG_ReadLang(0);
        HEADLESS_Reset();
    }
};

TEST_F(SaveFile, ReplacesWholeOrNotAtAll)
{
    struct Case {
        const char *path;
        const char *old_text; /* nullptr: no file before */
        const char *text;
        int result;
        const char *after; /* nullptr: no file after */
    } cases[] = {
        {"tx.ini", nullptr, "new\n", SAVE_OK, "new\n"},
        {"tx.ini", "old\n", "newer\n", SAVE_OK, "newer\n"},
        {"models/model1.ini", "old\n", "name=x\n", SAVE_OK, "name=x\n"},
        {"models/model2.ini", nullptr, "", SAVE_OK, ""},
        {"tx.ini", "old\n", "fail", SAVE_FAILED, "old\n"},
        {"models/model3.ini", nullptr, "fail", SAVE_FAILED, nullptr},
        {"missing/model1.ini", nullptr, "x", SAVE_NOT_OPENED, nullptr},
    };
    for (const Case &c : cases) {
        if (c.old_text)
            write_file(c.path, c.old_text);
        // The writer takes its data as a non-const pointer, so the literal is copied. A new case
        // text must fit in 32 bytes with its terminator.
        char text[32];
        strcpy(text, c.text);
        EXPECT_EQ(CONFIG_SaveFile(c.path, write_text, text), c.result) << c.path << " " << c.text;
        if (c.after)
            EXPECT_EQ(read_file(c.path), c.after) << c.path << " " << c.text;
        else
            EXPECT_FALSE(exists(c.path)) << c.path;
        EXPECT_FALSE(exists(std::string(c.path) + ".tmp")) << c.path;
        EXPECT_EQ(HEADLESS_TakeOutput(), "") << c.path; /* the caller says what failed */
        // tx.ini is used by several cases, and one with no old_text needs the path to be free.
        // Where no file was left, the remove simply fails.
        remove(c.path);
    }
}

TEST_F(SaveFile, TemporaryFileThatCannotBeMadeLeavesTheOldFile)
{
    write_file("tx.ini", "old\n");
    // A folder holding the temporary name stops a file from being created there, even for root,
    // which a permission change would not do.
    ASSERT_EQ(mkdir("tx.ini.tmp", 0755), 0);
    char text[] = "new\n";
    EXPECT_EQ(CONFIG_SaveFile("tx.ini", write_text, text), SAVE_NOT_OPENED);
    EXPECT_EQ(read_file("tx.ini"), "old\n");
    EXPECT_TRUE(exists("tx.ini.tmp")); /* not the save's own file: left alone */

}

/* A temporary file left by an interrupted save is replaced by a new one:
   a link of that name is not written through. */
TEST_F(SaveFile, AnOldTemporaryFileIsReplacedNotWrittenThrough)
{
    write_file("victim", "victim\n");
    // If the save opened this name without removing it first, "new\n" would land in victim.
    ASSERT_EQ(symlink("victim", "tx.ini.tmp"), 0);
    write_file("models/model1.ini.tmp", "half of an old save");
    // chmod ignores the umask, so the stale file really has mode 0666. A save that reused it would
    // show 0666 below instead of 0600.
    ASSERT_EQ(chmod("models/model1.ini.tmp", 0666), 0);
    // A new file asked for with 0666 gets 0666 & ~077 = 0600. The umask belongs to the whole
    // process, so it is put back before the checks.
    const mode_t old_umask = umask(077);
    char text[] = "new\n";
    EXPECT_EQ(CONFIG_SaveFile("tx.ini", write_text, text), SAVE_OK);
    EXPECT_EQ(CONFIG_SaveFile("models/model1.ini", write_text, text), SAVE_OK);
    umask(old_umask);
    EXPECT_EQ(read_file("victim"), "victim\n");
    for (const char *path : {"tx.ini", "models/model1.ini"}) {
        SCOPED_TRACE(path);
        struct stat st;
        // lstat looks at the name itself; stat would follow a link left at tx.ini and report a
        // regular file.
        ASSERT_EQ(lstat(path, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "a new file: the umask's mode";
        EXPECT_EQ(read_file(path), "new\n");
        EXPECT_FALSE(exists(std::string(path) + ".tmp"));
    }
}

TEST_F(SaveFile, PathsUpToTheLimit)
{
    char text[] = "x\n";
    // "models/" has 7 characters, so the whole path is exactly SAVE_MAX_PATH long, the longest
    // that is accepted.
    const std::string longest = "models/" + std::string(SAVE_MAX_PATH - 7, 'a');
    EXPECT_EQ(CONFIG_SaveFile(longest.c_str(), write_text, text), SAVE_OK);
    EXPECT_EQ(read_file(longest), "x\n");
    const std::string too_long = longest + "a";
    EXPECT_EQ(CONFIG_SaveFile(too_long.c_str(), write_text, text), SAVE_NOT_OPENED);
    EXPECT_FALSE(exists(too_long));
    EXPECT_FALSE(exists(too_long + ".tmp"));
}

TEST_F(SaveFile, WritesInEnglish)
{
    ASSERT_EQ(mkdir("language", 0755), 0);
    write_file("language/lang_de.txt", "Deutsch\n:Save\nSichern\n");
    CONFIG_ReadLang(1);
    // Without this check a language file that failed to load would let the test pass, as "Save"
    // would be written anyway.
    ASSERT_STREQ(_tr("Save"), "Sichern");
    EXPECT_EQ(CONFIG_SaveFile("tx.ini", write_translated, nullptr), SAVE_OK);
    EXPECT_EQ(read_file("tx.ini"), "Save");
    // The switch to English lasts only for the save; the user's language is in force again
    // afterwards.
    EXPECT_STREQ(_tr("Save"), "Sichern");
}

} // namespace
