/* Snapshots from the window: the pictures folder (from the environment,
   from user-dirs.dirs, or the start directory), the time-stamped name and
   the picture written there. */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "scratch.h"
#include "target/common/emu/window/snapshot_folder.h"

namespace {

/* An environment variable set for the test and put back after it */
class EnvVar {
public:
    EnvVar(const char *name, const char *value) : name_(name)
    {
        // getenv returns a pointer into the environment, which the setenv or unsetenv below may
        // invalidate, so the old value is copied first.
        const char *old = getenv(name);
        // Tells an unset variable from an empty one, so that the destructor unsets the first and
        // restores the second as "".
        had_ = old != nullptr;
        if (had_)
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char *name_;
    bool had_;
    std::string old_;
};

std::string folder_found(const std::string &start)
{
    char folder[PATH_MAX];
    EXPECT_TRUE(EMU_FindPicturesFolder(start.c_str(), folder, sizeof folder));
    return folder;
}

class SnapshotFolder : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse: home_ needs dir_, home_var_ needs
    // home_, and the environment is put back before the scratch directory object goes.
    ScratchDir dir_{"snapfolder"};
    std::string home_ = dir_.path() + "/home";
    EnvVar home_var_{"HOME", home_.c_str()};
    EnvVar config_var_{"XDG_CONFIG_HOME", nullptr};
    EnvVar pictures_var_{"XDG_PICTURES_DIR", nullptr};
    void SetUp() override { mkdir(home_.c_str(), 0700); }
};

} // namespace

TEST_F(SnapshotFolder, TheUsersPicturesFolderOrElseTheStartDirectory)
{
    const std::string start = dir_.path() + "/start";
    // The test never creates start, so the fallback has to come back as given, without a check
    // that it exists.
    EXPECT_EQ(folder_found(start), start) << "no pictures folder anywhere";

    mkdir((home_ + "/.config").c_str(), 0700);
    write_file(home_ + "/.config/user-dirs.dirs", "# made by hand\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                  "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(folder_found(start), start) << "named, but no such folder";
    mkdir((home_ + "/Bilder").c_str(), 0700);
    EXPECT_EQ(folder_found(start), home_ + "/Bilder");

    const std::string config = dir_.path() + "/config";
    mkdir(config.c_str(), 0700);
    mkdir((dir_.path() + "/shots").c_str(), 0700);
    write_file(config + "/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + dir_.path() + "/shots\"\n");
    {
        // Both user-dirs.dirs files now name an existing folder, so the result shows which is read
        // first. The inner scope unsets the variable again for the steps after it.
        EnvVar config_home("XDG_CONFIG_HOME", config.c_str());
        EXPECT_EQ(folder_found(start), dir_.path() + "/shots") << "XDG_CONFIG_HOME comes before ~/.config";
    }

    mkdir((home_ + "/Pictures").c_str(), 0700);
    // setenv stores $HOME literally, so the search itself has to expand it. Bilder still exists
    // and is still named in ~/.config, which makes this a test of precedence.
    EnvVar pictures("XDG_PICTURES_DIR", "$HOME/Pictures");
    EXPECT_EQ(folder_found(start), home_ + "/Pictures") << "the environment comes first";
}

TEST_F(SnapshotFolder, TheNameCarriesTheTimeToTheMillisecond)
{
    EnvVar tz("TZ", "UTC");
    // Makes the C library take up the new TZ before a local time is worked out.
    tzset();
    char name[64];
    EMU_SnapshotName(name, sizeof name, 1798976400, 7);  /* 2027-01-03 11:40:00 UTC */
    EXPECT_STREQ(name, "velmora-20270103-114000-007.png");
}

TEST_F(SnapshotFolder, ASnapshotLandsInTheFolderUnderItsName)
{
    mkdir((home_ + "/Pictures").c_str(), 0700);
    EnvVar pictures("XDG_PICTURES_DIR", (home_ + "/Pictures").c_str());
    // The start directory differs from Pictures, so the prefix check below fails if the fallback
    // is used.
    EMU_SetPicturesFolder(dir_.path().c_str());
    char path[PATH_MAX], message[160];
    ASSERT_TRUE(EMU_SaveTimedSnapshot(path, sizeof path, message, sizeof message)) << message;
    const std::string shot = path;
    // rfind with position 0 matches only at the start; the rest of the name depends on the current
    // time.
    EXPECT_EQ(shot.rfind(home_ + "/Pictures/velmora-", 0), 0u) << shot;
    // A PNG file starts with the byte 0x89, so the letters are at offsets 1 to 3.
    EXPECT_EQ(read_file(shot).substr(1, 3), "PNG");
}
