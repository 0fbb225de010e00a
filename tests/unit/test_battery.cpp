/* The battery check on the started handset with a scripted battery: the
   thresholds and their margins, the repeating tune, the critical save. */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battery.h"
#include "button_scan.h"
#include "config/model.h"
#include "config/tx.h"
#include "main.h"
#include "music.h"
#include "pages/common/_dialogs.h"
#include "screen_model.h"
#include "startup_fixture.h"
#include "target/zud_orov10/capabilities.h"

namespace {

constexpr u8 LOW = BATTERY_LOW;
constexpr u8 CRIT = BATTERY_CRITICAL;

/* The handset started on the bundled files, with a tune file in which each
   tune can be told from the others, and the battery check as at start-up. */
class Battery : public StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        MAIN_Startup();
        write_distinct_tunes(sections.data(), MUSIC_TOTAL);
        BATTERY_Reset();
        now = CLOCK_getms();
        HEADLESS_TakeOutput();
    }
    void TearDown() override
    {
        HEADLESS_SetVoltage(EMU_BATTERY_MV);
        BATTERY_Reset();
        StartupTest::TearDown();
    }

    /* The next 100 ms pass: the check at its clock time. Says whether the
       battery tune started in it. */
    bool pass(u8 *warned = nullptr)
    {
        now += 100;
        HEADLESS_SetClock(now);
        HEADLESS_TakeOutput();
        const u8 bits = BATTERY_Check();
        if (warned)
            *warned = bits;
        const std::string out = HEADLESS_TakeOutput();
        const bool beeped = out.find("beep\n") != std::string::npos;
        /* the tune file gives tune i a first note of (i + 1) x 10 ms */
        if (beeped) {
            EXPECT_EQ(MUSIC_GetTune()->notes[0].duration, MUSIC_BATT_ALARM + 1);
        }
        return beeped;
    }

    /* Passes for ms milliseconds; the times (from the first pass) at which
       the tune started. */
    std::vector<u32> tunes_over(u32 ms)
    {
        std::vector<u32> at;
        const u32 start = now + 100;
        for (u32 t = 0; t < ms; t += 100)
            if (pass())
                at.push_back(now - start);
        return at;
    }

    static std::string dialog_text()
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Dialog)
                return o.text;
        return "(no dialog)";
    }

    void tap_enter()
    {
        Gui.buttons |= BUTTON_MASK(BUT_ENTER);
        HEADLESS_ScanFor(now, 20);
        Gui.buttons &= ~BUTTON_MASK(BUT_ENTER);
        HEADLESS_ScanFor(now, 20);
    }

    u32 now = 0;
};

} // namespace

/* Each state starts strictly below its threshold and ends only more than
   200 mV above it; the two states come and go on their own. */
TEST_F(Battery, ThresholdsWithTheirMargins)
{
    ASSERT_EQ(Transmitter.batt_alarm, 8000);
    ASSERT_EQ(Transmitter.batt_critical, 7500);
    struct Step {
        u16 mv;
        u8 warned;
        bool tune;
    } steps[] = {
        {9000, 0, false},
        {8000, 0, false},          /* at the threshold: not yet low */
        {7999, LOW, true},         /* low: the tune at once */
        {8200, LOW, false},        /* not clearly above: still low, no new tune yet */
        {8201, 0, false},
        {7999, LOW, true},         /* low again: the tune at once again */
        {7500, LOW, false},
        {7499, LOW | CRIT, false}, /* critical; the warning's tune is not due */
        {7000, LOW | CRIT, false},
        {7700, LOW | CRIT, false},
        {7701, LOW, false},        /* out of critical, still low */
        {7499, LOW | CRIT, false},
        {9000, 0, false},          /* both end together */
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.mv);
        HEADLESS_SetVoltage(s.mv);
        u8 warned = 0xFF;
        EXPECT_EQ(pass(&warned), s.tune);
        EXPECT_EQ(warned, s.warned);
    }
}

/* The desktop battery reads 9000 mV: a threshold above it warns at once
   and then every interval, until the threshold is more than 200 mV below
   the reading. */
TEST_F(Battery, WarningTuneRepeatsEveryInterval)
{
    struct Case {
        u16 interval_s;
        u32 run_ms;
        std::vector<u32> tunes_at;
    } cases[] = {
        {30, 95000, {0, 30000, 60000, 90000}},
        {2, 6900, {0, 2000, 4000, 6000}},
        {0, 300, {0, 100, 200}},   /* no interval: every pass */
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.interval_s);
        BATTERY_Reset();
        Transmitter.batt_alarm = 9100;
        Transmitter.batt_warning_interval = c.interval_s;
        EXPECT_EQ(tunes_over(c.run_ms), c.tunes_at);
    }

    Transmitter.batt_warning_interval = 1;
    /* lowered, but not below 8800: the warning stays and repeats */
    Transmitter.batt_alarm = 8800;
    EXPECT_FALSE(tunes_over(3000).empty());
    Transmitter.batt_alarm = 8799;
    u8 warned = 0xFF;
    pass(&warned);
    EXPECT_EQ(warned, 0);
    EXPECT_TRUE(tunes_over(3000).empty());
}

/* Going critical saves the changed model and settings once, shows the
   low-battery dialog once and writes nothing more while it lasts; after a
   recovery the next critical reading saves again. */
TEST_F(Battery, CriticalSavesOnceShowsTheDialogAndWritesNoMore)
{
    const std::string model_path = root_path("models/model1.ini");
    ASSERT_EQ(Transmitter.current_model, 1);
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    snprintf(Model.name, sizeof Model.name, "Flat");
    Transmitter.brightness = 7;

    HEADLESS_SetVoltage(7400);
    u8 warned = 0;
    pass(&warned);
    EXPECT_EQ(warned, LOW | CRIT);
    EXPECT_NE(read_file(model_path).find("name=Flat\n"), std::string::npos);
    EXPECT_NE(read_file(tx_path()).find("brightness=7\n"), std::string::npos);
    ASSERT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
    EXPECT_EQ(dialog_text(), "Battery too low,\ncan't save!");
    tap_enter();
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);

    /* later changes stay unsaved, and the dialog does not come back */
    const std::string model_file = read_file(model_path), tx_file = read_file(tx_path());
    snprintf(Model.name, sizeof Model.name, "Later");
    Transmitter.brightness = 3;
    for (int i = 0; i < 50; i++) {
        pass(&warned);
        ASSERT_EQ(warned, LOW | CRIT);
    }
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_NONE);
    EXPECT_EQ(read_file(model_path), model_file);
    EXPECT_EQ(read_file(tx_path()), tx_file);

    /* recovered, then critical again: the new changes are saved */
    HEADLESS_SetVoltage(7701);
    pass(&warned);
    EXPECT_EQ(warned, LOW);
    HEADLESS_SetVoltage(7400);
    pass(&warned);
    EXPECT_EQ(warned, LOW | CRIT);
    EXPECT_NE(read_file(model_path).find("name=Later\n"), std::string::npos);
    EXPECT_NE(read_file(tx_path()).find("brightness=3\n"), std::string::npos);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
}

/* A critical threshold above the desktop's 9000 mV: saved at the first
   check, with nothing changed nothing is rewritten. */
TEST_F(Battery, CriticalWithNothingChangedRewritesNothing)
{
    const std::string model_path = root_path("models/model1.ini");
    const std::string model_file = read_file(model_path), tx_file = read_file(tx_path());
    ASSERT_FALSE(model_file.empty());
    Transmitter.batt_critical = 9100;
    /* the threshold is a setting too: the settings file is due, the model is not */
    u8 warned = 0;
    pass(&warned);
    EXPECT_EQ(warned, CRIT);
    EXPECT_EQ(read_file(model_path), model_file);
    EXPECT_NE(read_file(tx_path()).find("batt_critical=9100\n"), std::string::npos);
    EXPECT_EQ(PAGE_OpenDialog(), DIALOG_WARNING);
}
