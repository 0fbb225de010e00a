/* The handset settings file: defaults, reading every section, the exact
   written form, saving only on change, and saves that fail. */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/tx.h"
#include "headless.h"
#include "scratch.h"
#include "misc.h"
#include "protocol/interface.h"

namespace {

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// Sections are numbered from 1, while the record's calibration array is indexed from 0. The
// indentation is part of the exact written form.
std::string calibrations()
{
    std::string text;
    for (int n = 1; n <= 6; n++)
        text += "[calibrate" + std::to_string(n) + "]\n  max=0\n  min=0\n  zero=0\n";
    return text;
}

/* The file the writer produces for the default record. */
const std::string default_tx = "current_model=1\nlanguage=0\nmusic_shutdown=0\nmode=2\nbrightness=5\ncontrast=5\n"
                               "volume=10\nvibration=0\npower_alarm=0\nbatt_alarm=8000\nbatt_critical=7500\n"
                               "batt_warning_interval=30\nsplash_delay=35\n"
                               "[modules]\n"
                               "  enable-cyrf6936=B12\n  has_pa-cyrf6936=1\n"
                               "  enable-a7105=None\n  has_pa-a7105=0\n"
                               "  enable-cc2500=None\n  has_pa-cc2500=0\n"
                               "  enable-nrf24l01=None\n  has_pa-nrf24l01=0\n" +
                               calibrations() +
                               "[touch]\n  xscale=0\n  yscale=0\n  xoffset=0\n  yoffset=0\n"
                               "[autodimmer]\ntimer=20000\ndimvalue=0\n"
                               "[countdowntimersettings]\nprealerttime=30000\nprealertinterval=10000\n"
                               "timeupinterval=10000\n"
                               "[telemetry]\ntemp=celcius\nlength=meters\n";

class TxSettings : public ::testing::Test {
protected:
    ScratchDir scratch{"tx"};
    void SetUp() override
    {
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        HEADLESS_Reset();
    }
    /* Loads text as tx.ini and returns what the load printed. */
    static std::string load(const std::string &text)
    {
        write_file("tx.ini", text);
        // Messages from earlier steps are dropped, so the returned text belongs to this load
        // alone.
        HEADLESS_TakeOutput();
        CONFIG_LoadTx();
        return HEADLESS_TakeOutput();
    }
    /* True when CONFIG_SaveTxIfNeeded rewrote tx.ini. */
    static bool save_rewrites()
    {
        // The marker stands in for the settings file, so a skipped save leaves it in place.
        // Afterwards tx.ini may hold only the marker, and a test that needs the real text must
        // write it again.
        write_file("tx.ini", "untouched");
        CONFIG_SaveTxIfNeeded();
        return read_file("tx.ini") != "untouched";
    }
};

TEST_F(TxSettings, DefaultsWrittenInTheirExactForm)
{
    // The scratch folder has no tx.ini yet. The load still counts as done, prints nothing and
    // leaves the defaults in the record.
    CONFIG_LoadTx();
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_TRUE(CONFIG_IsTxLoaded());
    CONFIG_WriteTx();
    EXPECT_EQ(read_file("tx.ini"), default_tx);
    EXPECT_FALSE(exists("tx.ini.tmp"));
}

TEST_F(TxSettings, ShippedFileIsReproducedAndNeverRewritten)
{
    const std::string shipped = read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/tx.ini");
    ASSERT_FALSE(shipped.empty());
    // The pin is a mask with the bit of the pin number set: B12 gives 1 << 12 = 0x1000 and A13
    // gives 0x2000. The port repeats its letter as hex digits.
    EXPECT_EQ(load(shipped), "Set CYRF6936 Enable: B12 port: bbbbbbbb pin: 1000\n"
                             "Set A7105 Enable: A13 port: aaaaaaaa pin: 2000\n"
                             "Set CC2500 Enable: A14 port: aaaaaaaa pin: 4000\n"
                             "Set NRF24L01 Enable: A15 port: aaaaaaaa pin: 8000\n");
    // One bit for each of the four modules; all four are set by the shipped file.
    EXPECT_EQ(Transmitter.module_poweramp, 0x0F);
    EXPECT_FALSE(save_rewrites());
    // CONFIG_WriteTx writes even when nothing has changed. It is needed here because save_rewrites
    // has left the marker in tx.ini.
    CONFIG_WriteTx();
    EXPECT_EQ(read_file("tx.ini"), shipped);
}

TEST_F(TxSettings, ModeAloneKeepsOtherDefaultsAndSavesNothing)
{
    CONFIG_LoadTx();
    // A copy of the whole record with one field changed lets the memcmp below notice a change in
    // fields the test does not name.
    struct Transmitter expected = Transmitter;
    expected.mode = MODE_1;
    EXPECT_EQ(load("mode=1\n"), "");
    EXPECT_EQ(memcmp(&Transmitter, &expected, sizeof expected), 0);
    // What was just loaded counts as saved, even if the file named only one key. Otherwise a short
    // file would be rewritten without any change by the user.
    EXPECT_FALSE(save_rewrites());
    Transmitter.brightness = 9;
    EXPECT_TRUE(save_rewrites());
    EXPECT_NE(read_file("tx.ini").find("brightness=9\n"), std::string::npos);
}

TEST_F(TxSettings, StickModeOutsideOneToFourIsReadAndWrittenAsModeTwo)
{
    // A number outside 1 to 4 and a text that is no number both give MODE_2. The range is checked
    // after the cut to 8 bits, so 257 becomes 257 - 256 = 1 and is accepted.
    struct Case {
        const char *line;
        Mode mode;
    } cases[] = {
        {"mode=1", MODE_1}, {"mode=4", MODE_4}, {"mode=3", MODE_3}, {"mode=9", MODE_2},
        {"mode=0", MODE_2}, {"mode=5", MODE_2}, {"mode=-1", MODE_2}, {"mode=x", MODE_2},
        {"mode=257", MODE_1}, /* cut to 8 bits first, as every number */
    };
    for (const Case &c : cases) {
        // A valid mode=1 comes first, so a bad second line that was merely ignored would leave
        // MODE_1. The expected MODE_2 shows that the bad value itself is replaced.
        EXPECT_EQ(load(std::string("mode=1\n") + c.line + "\n"), "") << c.line;
        EXPECT_EQ(Transmitter.mode, c.mode) << c.line;
        EXPECT_EQ(CONFIG_WriteTx(), 1);
        const std::string written = read_file("tx.ini");
        // The leading newline ties the match to the start of a line, so a longer key ending in
        // "mode" cannot match.
        EXPECT_NE(written.find("\nmode=" + std::to_string(c.mode) + "\n"), std::string::npos) << c.line;
        load(written);
        EXPECT_EQ(Transmitter.mode, c.mode) << c.line;
    }
}

TEST_F(TxSettings, ReadsEachSectionAndReportsTheRest)
{
    CONFIG_LoadTx();
    const struct Transmitter defaults = Transmitter;
    // Numbers are cut to the width of their field without a message: brightness=300 is stored as
    // 300 - 256 = 44, and batt_alarm=70000 as 70000 - 65536 = 4464. Section and key names match in
    // either case. An unknown key is reported and changes nothing, and a bad calibration section
    // prints its message once for each key in it.
    struct Case {
        const char *text;
        const char *output;
        std::function<bool()> holds;
    } cases[] = {
        {"brightness=300\n", "", [] { return Transmitter.brightness == 44; }},
        {"current_model=0\n", "", [] { return Transmitter.current_model == 1; }},
        {"CURRENT_MODEL=7\nbatt_alarm=70000\n", "",
         [] { return Transmitter.current_model == 7 && Transmitter.batt_alarm == 70000 % 65536; }},
        {"vibration=1\nsplash_delay=x\n", "", [] { return Transmitter.vibration_state == 1 && Transmitter.splash_delay == 0; }},
        {"[touch]\nmode=1\n", "Unknown values section: touch key: mode\n", [] { return Transmitter.mode == MODE_2; }},
        {"colour=1\n", "Unknown values section:  key: colour\n", [] { return true; }},
        {"[calibrate2]\nmax=1000\nmin=10\nzero=500\n", "",
         [] {
             // [calibrate2] fills element 1; element 0 must stay untouched.
             const StickCalibration &c = Transmitter.calibration[1];
             return c.max == 1000 && c.min == 10 && c.zero == 500 && Transmitter.calibration[0].max == 0;
         }},
        {"[Calibrate6]\nmax=7\n", "", [] { return Transmitter.calibration[5].max == 7; }},
        {"[calibrate7]\nmax=1\nmin=2\n",
         "calibrate7: Only 6 calibrations are supported\ncalibrate7: Only 6 calibrations are supported\n",
         [&defaults] { return memcmp(&Transmitter, &defaults, sizeof defaults) == 0; }},
        {"[calibrate0]\nmax=1\nmin=2\n", "calibrate0: Unknown Calibration\ncalibrate0: Unknown Calibration\n",
         [] { return Transmitter.calibration[0].max == 0; }},
        {"[calibrate-1]\nmax=1\n", "calibrate-1: Unknown Calibration\n", [] { return true; }},
        {"[calibrate]\nmax=1\n", "Unknown values section: calibrate key: max\n", [] { return true; }},
        {"[calibrate1]\nmid=1\n", "Unknown values section: calibrate1 key: mid\n", [] { return true; }},
        {"[touch]\nxscale=-5\nyoffset=12\n", "",
         [] { return Transmitter.touch.xscale == -5 && Transmitter.touch.yoffset == 12; }},
        {"[autodimmer]\ntimer=4000000000\ndimvalue=3\n", "",
         [] { return Transmitter.auto_dimmer.timer == 4000000000u && Transmitter.auto_dimmer.backlight_dim_value == 3; }},
        {"[countdowntimersettings]\nprealerttime=1\nprealertinterval=2\ntimeupinterval=3\n", "",
         [] {
             const CountDownTimerSettings &c = Transmitter.countdown_timer_settings;
             return c.prealert_time == 1 && c.prealert_interval == 2 && c.timeup_interval == 3;
         }},
        {"[telemetry]\ntemp=farenheit\ntemp=celcius\nlength=feet\n", "",
         [] { return Transmitter.telem == (TELEMUNIT_FAREN | TELEMUNIT_FEET); }},
        {"[telemetry]\ntemp=kelvin\nlength=meters\n", "", [] { return Transmitter.telem == 0; }},
        {"[telemetry]\nspeed=knots\n", "Unknown values section: telemetry key: speed\n", [] { return true; }},
    };
    for (const Case &c : cases) {
        // Each load starts again from the defaults, so nothing carries over between cases. The
        // calibrate7 case depends on this: it expects the plain defaults right after a case that
        // set calibration[5].max.
        EXPECT_EQ(load(c.text), c.output) << c.text;
        EXPECT_TRUE(c.holds()) << c.text;
    }
}

TEST_F(TxSettings, ModuleKeys)
{
    const mcu_pin cyrf_default = {0xBBBBBBBBu, 0x1000};
    // A case gives the full expected state of the CYRF6936 pin and the amplifier bits, so a key
    // that touches the other setting is noticed. The default for poweramp is 1, the CYRF6936 bit;
    // has_pa-a7105=2 adds the bit of value 2, giving 3. Pin b05 is 1 << 5 = 0x20, and the message
    // repeats the name as it was typed.
    struct Case {
        const char *line;
        const char *output;
        mcu_pin cyrf;
        u8 poweramp;
    } cases[] = {
        {"enable-cyrf6936=b05", "Set CYRF6936 Enable: b05 port: bbbbbbbb pin: 0020\n", {0xBBBBBBBBu, 0x20}, 1},
        {"ENABLE_CYRF6936=G0", "Set CYRF6936 Enable: G0 port: abcdefab pin: 0001\n", {0xABCDEFABu, 1}, 1},
        {"enable-cyrf6936=none", "", {0, 0}, 1},
        {"has_pa-cyrf6936=0", "", cyrf_default, 0},
        {"has_pa-a7105=2", "", cyrf_default, 3},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(load(std::string("[modules]\n") + c.line + "\n"), c.output) << c.line;
        EXPECT_EQ(Transmitter.module_enable[CYRF6936].port, c.cyrf.port) << c.line;
        EXPECT_EQ(Transmitter.module_enable[CYRF6936].pin, c.cyrf.pin) << c.line;
        EXPECT_EQ(Transmitter.module_poweramp, c.poweramp) << c.line;
    }
    /* Keys that name no module and pins that are not valid. */
    for (const char *line : {"enable-cyrf6936=H3", "enable-cyrf6936=B16", "enable-cyrf6936=B-1", "enable-cyrf6936=B",
                             "enable-cyrf6936=B1x", "enable-cyrf6936=B012", "enable-cyrf6936=", "enable=B3",
                             "enable-=B3", "has_pa=1", "has_pa-cyrf=0", "enable-cyrf69361=B3", "colour=1"}) {
        // The key is the text before '=', so every line in the list must contain one; strchr would
        // otherwise return null.
        const std::string key(line, strchr(line, '='));
        // A pin that cannot be read is reported in the same words as an unknown key, with the key
        // but not the value.
        EXPECT_EQ(load(std::string("[modules]\n") + line + "\n"), "Unknown values section: modules key: " + key + "\n")
            << line;
        // A refused line must not leave a half-changed pin, such as a new port with the old mask.
        EXPECT_EQ(Transmitter.module_enable[CYRF6936].port, cyrf_default.port) << line;
        EXPECT_EQ(Transmitter.module_enable[CYRF6936].pin, cyrf_default.pin) << line;
        EXPECT_EQ(Transmitter.module_poweramp, 1) << line;
    }
}

TEST_F(TxSettings, FailedSaveIsRetried)
{
    CONFIG_LoadTx();
    Transmitter.brightness = 7;
    ASSERT_EQ(mkdir("tx.ini.tmp", 0755), 0); /* the save's temporary file cannot be made */
    // The failure is returned as 0 and printed with the name of the settings file, not that of the
    // temporary one.
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't open tx.ini\n");
    EXPECT_FALSE(exists("tx.ini"));
    EXPECT_EQ(CONFIG_WriteTx(), 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't open tx.ini\n");
    ASSERT_EQ(rmdir("tx.ini.tmp"), 0);
    // No field has changed since the failed attempts, so this succeeds in writing only because a
    // failed save leaves the change pending.
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");
    EXPECT_NE(read_file("tx.ini").find("brightness=7\n"), std::string::npos);
    EXPECT_FALSE(save_rewrites());
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1); /* nothing to save is no failure */
    EXPECT_EQ(CONFIG_WriteTx(), 1);
}

TEST_F(TxSettings, InterruptedSaveLeavesTheOldFileWhole)
{
    // This puts the default text on disk and also makes it the saved state, so the contrast set
    // next is the only pending change.
    load(default_tx);
    Transmitter.contrast = 8;
    /* Writes beyond 64 bytes fail, as on a full disk. */
    struct rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 64;
    // A write beyond the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write fails with an error the save can report, so this must come before the
    // limit is set.
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked later. The limit holds for the whole process, so test output
    // sent to a file could be cut off too if a check failed now.
    const int saved = CONFIG_SaveTxIfNeeded();
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);

    EXPECT_EQ(saved, 0);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Couldn't write tx.ini\n");
    // The old text is far longer than 64 bytes, so finding it complete shows that the target was
    // not opened for writing.
    EXPECT_EQ(read_file("tx.ini"), default_tx);
    EXPECT_FALSE(exists("tx.ini.tmp"));
    // With the limit gone the same change is still pending and is now written.
    EXPECT_EQ(CONFIG_SaveTxIfNeeded(), 1);
    EXPECT_NE(read_file("tx.ini").find("contrast=8\n"), std::string::npos);
}

TEST(ModulePins, SetAndName)
{
    CONFIG_LoadTx();
    HEADLESS_TakeOutput();
    // The pointer must lead into the record itself: a pin stored elsewhere, like the local one
    // further down, is set but not treated as a module's.
    mcu_pin *cyrf = &Transmitter.module_enable[CYRF6936];
    EXPECT_EQ(MCU_SetPin(cyrf, "b12"), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Set CYRF6936 Enable: b12 port: bbbbbbbb pin: 1000\n");
    // Pin numbers end at 15, one for each bit of the mask. A refused name leaves the earlier port
    // and pin in place, as the next two checks show.
    EXPECT_EQ(MCU_SetPin(cyrf, "A16"), 0);
    EXPECT_EQ(cyrf->port, 0xBBBBBBBBu);
    EXPECT_EQ(cyrf->pin, 0x1000);
    // "none" is a valid setting: it clears port and pin, returns 1 and prints nothing.
    EXPECT_EQ(MCU_SetPin(cyrf, "none"), 1);
    EXPECT_EQ(cyrf->port, 0u);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    /* Any other pin is stored but not reported as a module. */
    mcu_pin other = {};
    // The result is 0 although C3 is stored as 1 << 3 = 0x0008, so 0 does not by itself mean that
    // the name was refused.
    EXPECT_EQ(MCU_SetPin(&other, "C3"), 0);
    EXPECT_EQ(other.port, 0xCCCCCCCCu);
    EXPECT_EQ(other.pin, 0x0008);
    EXPECT_EQ(HEADLESS_TakeOutput(), "");

    // A name needs a known port and exactly one bit in the mask. 0x1001 has bits 0 and 12 set, and
    // 0 has none, so both read "None", as does the unknown port 0x12345678.
    struct Case {
        mcu_pin pin;
        const char *name;
    } names[] = {
        {{0xBBBBBBBBu, 0x1000}, "B12"}, {{0xAAAAAAAAu, 0x0001}, "A0"}, {{0xABCDEFABu, 0x8000}, "G15"},
        {{0xBBBBBBBBu, 0x1001}, "None"}, {{0xBBBBBBBBu, 0}, "None"},  {{0x12345678u, 0x0001}, "None"},
        {{0, 0}, "None"},
    };
    for (Case &c : names) {
        // The buffer has to hold the longest result, "None", with its terminator.
        char str[PIN_NAME_SIZE];
        EXPECT_STREQ(MCU_GetPinName(str, &c.pin), c.name);
    }
    // The record is shared by all tests in the program and its CYRF6936 pin was cleared above, so
    // the settings are loaded afresh and the messages dropped.
    CONFIG_LoadTx();
    HEADLESS_TakeOutput();
}

} // namespace
