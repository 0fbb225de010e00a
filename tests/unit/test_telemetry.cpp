/* Telemetry: item values of both types, names in the caller's buffer, value
   texts in both unit systems, the updated periods, and the alarms with their
   timing and tunes. */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "started_tunes.h"
#include "saved_globals.h"
#include "scratch.h"
#include "music.h"
#include "target.h"
#include "telemetry.h"

namespace fs = std::filesystem;

namespace {

/* Packs a time the way the receiving protocol stores it. */
u32 pack_time(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second)
{
    // The year counts from 2000 and sits from bit 26 up, so only 2000 to 2063 fit; month gets 4
    // bits, day and hour 5 each, minute and second 6 each. For 2013 the year part is 13 << 26.
    return (year - 2000) << 26 | month << 22 | day << 17 | hour << 12 | minute << 6 | second;
}

class TelemetryTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        // No unit bit set means metres and Celsius, so tests that do not choose units get metric
        // texts.
        Transmitter.telem = 0;
        Transmitter.volume = 10;
        // Clears the received values and the updated bits together, so each test sees only what it
        // stores itself.
        memset(&Telemetry, 0, sizeof Telemetry);
    }

    void TearDown() override
    {
        memset(&Telemetry, 0, sizeof Telemetry);
    }
};

// The returned std::string is built from the local buffer before that buffer goes away, so cases
// can compare whole texts without keeping a buffer of their own.
std::string value_str(u8 telem, s32 value)
{
    char buf[40];
    return TELEMETRY_GetValueStrByValue(buf, sizeof buf, telem, value);
}

}  // namespace

TEST_F(TelemetryTest, ValuesOfBothTypes)
{
    // The inner braces are three voltages, four temperatures and two speeds, in item order. Nearly
    // every number differs, so reading a neighbouring field shows up as a wrong value.
    Telemetry.p.vodu = {{123, 0, 7}, {-12, 45, 0, 3}, {1500, 20000}};
    Telemetry.gps = {-5, 6, 7000, 800, pack_time(2013, 1, 2, 3, 4, 5), 90, 9};
    struct Case {
        int type;
        int item;
        s32 value;
    };
    // An item that the selected type does not offer gives 0 under VODU and 999 under DSM. This
    // holds for item 0 under both types, and for the satellite count under VODU although the GPS
    // record ends in nonzero fields.
    const std::vector<Case> cases = {
        {TELEM_VODU, TELEM_VODU_VOLT1, 123}, {TELEM_VODU, TELEM_VODU_VOLT3, 7},
        {TELEM_VODU, TELEM_VODU_TEMP1, -12}, {TELEM_VODU, TELEM_VODU_TEMP4, 3},
        {TELEM_VODU, TELEM_VODU_RPM1, 1500}, {TELEM_VODU, TELEM_VODU_RPM2, 20000},
        {TELEM_VODU, 0, 0},                  {TELEM_VODU, TELEM_VODU_LAST, 0},
        {TELEM_VODU, TELEM_GPS_LAT, -5},     {TELEM_VODU, TELEM_GPS_ALT, 7000},
        {TELEM_VODU, TELEM_GPS_SATCOUNT, 0}, {TELEM_DSM, TELEM_GPS_SPEED, 800},
        {TELEM_DSM, TELEM_GPS_TIME, static_cast<s32>(pack_time(2013, 1, 2, 3, 4, 5))},
        {TELEM_DSM, TELEM_DSM_AMPS1, 999},   {TELEM_DSM, TELEM_GPS_HEADING, 999},
        {TELEM_DSM, 0, 999},
    };
    for (const Case &c : cases) {
        TELEMETRY_SetType(c.type);
        EXPECT_EQ(TELEMETRY_GetValue(c.item), c.value) << "type " << c.type << " item " << c.item;
    }

    // Removes the VODU numbers first, so that the DSM check below can only find what the next line
    // stores.
    memset(&Telemetry.p, 0, sizeof Telemetry.p);
    Telemetry.p.dsm.flog = {{1, 2, 3, 4}, 5, 6, {70, 80}, 9000, -10};
    const std::vector<s32> dsm = {1, 2, 3, 4, 5, 6, 70, 80, 9000, -10};
    TELEMETRY_SetType(TELEM_DSM);
    // Items are numbered from 1 while the vector starts at 0, hence item - 1. Item 7, for example,
    // must be the first flight log voltage, 70.
    for (int item = 1; item <= 10; item++)
        EXPECT_EQ(TELEMETRY_GetValue(item), dsm[item - 1]) << "DSM item " << item;

    /* the monitor's own copy reads the same way */
    struct Telemetry copy = {};
    copy.p.vodu.rpm[1] = 42;
    // 42 was written only to the local copy, so it can only be found through the pointer passed in
    // and not in the global record.
    EXPECT_EQ(_TELEMETRY_GetValue(&copy, TELEM_VODU_RPM2), 42);
}

TEST_F(TelemetryTest, NamesStayInTheCallersBuffer)
{
    TELEMETRY_SetType(TELEM_VODU);
    char buf[8];
    // The filler makes a write past the given length visible: with a length of 5 the text takes
    // buf[0] to buf[3], its terminator buf[4], and buf[5] must still be 'x'.
    memset(buf, 'x', sizeof buf);
    EXPECT_STREQ(TELEMETRY_Name(buf, 5, TELEM_VODU_RPM1), "Tele");
    EXPECT_EQ(buf[5], 'x');
    EXPECT_STREQ(TELEMETRY_ShortName(buf, 4, TELEM_GPS_LONG), "Lon");
    // The full text would be 12.345m/s; a length of 6 leaves five characters and the terminator,
    // so the text is cut in the middle of the number.
    EXPECT_STREQ(TELEMETRY_GetValueStrByValue(buf, 6, TELEM_GPS_SPEED, 12345), "12.34");
}

TEST_F(TelemetryTest, ValueTextsInBothUnitSystems)
{
    // Metric is the absence of both bits. Feet and Fahrenheit are separate bits that can be
    // combined, so each must change only its own kind of item.
    constexpr u8 METRIC = 0;
    constexpr u8 FEET = TELEMUNIT_FEET;
    constexpr u8 FAREN = TELEMUNIT_FAREN;
    struct Case {
        int type;
        u8 units;
        u8 item;
        s32 value;
        const char *text;
    };
    // Positions are in thousandths of an arc second, 3600000 to the degree. The sum is 45 degrees,
    // 30 minutes and 15.5 seconds, and the minus sign selects S for a latitude or W for a
    // longitude.
    const s32 south = -(45 * 3600000 + 30 * 60000 + 15500);
    // Voltages are in tenths; altitude and speed are in thousandths. In feet, -1500 becomes 1.5 *
    // 3.28 = 4.920 with its sign, and a speed of 10000 becomes 10 * 2.237 = 22.370 mph. A
    // temperature of 0 means no reading and gives dashes even in Fahrenheit, where converting
    // first would print 32F. Positive altitudes keep a space where the sign would stand.
    const std::vector<Case> cases = {
        {TELEM_VODU, METRIC, TELEM_VODU_VOLT1, 123, "12.3V"},
        {TELEM_VODU, FEET | FAREN, TELEM_VODU_VOLT3, 5, "0.5V"},
        {TELEM_VODU, METRIC, TELEM_VODU_TEMP1, 0, "----"},
        {TELEM_VODU, FAREN, TELEM_VODU_TEMP2, 0, "----"},
        {TELEM_VODU, METRIC, TELEM_VODU_TEMP3, 25, "25C"},
        {TELEM_VODU, FEET, TELEM_VODU_TEMP3, 25, "25C"},
        {TELEM_VODU, FAREN, TELEM_VODU_TEMP4, 25, "77F"},
        {TELEM_VODU, FAREN, TELEM_VODU_TEMP4, -40, "-40F"},
        {TELEM_VODU, METRIC, TELEM_VODU_TEMP1, -7, "-7C"},
        {TELEM_VODU, FAREN, TELEM_VODU_RPM1, 12000, "12000"},
        {TELEM_VODU, METRIC, TELEM_GPS_LAT, south, "S  45\xc2\xb0 30' 15.500\""},
        {TELEM_VODU, METRIC, TELEM_GPS_LAT, 3600000 * 89 + 59 * 60000 + 59999, "N  89\xc2\xb0 59' 59.999\""},
        {TELEM_VODU, FEET, TELEM_GPS_LONG, 179 * 3600000 + 1 * 60000 + 2003, "E 179\xc2\xb0 01' 02.003\""},
        {TELEM_VODU, METRIC, TELEM_GPS_LONG, -1, "W   0\xc2\xb0 00' 00.001\""},
        {TELEM_VODU, METRIC, TELEM_GPS_ALT, -1500, "-1.500m"},
        {TELEM_VODU, FEET, TELEM_GPS_ALT, -1500, "-4.920ft"},
        {TELEM_VODU, METRIC, TELEM_GPS_ALT, 123456, " 123.456m"},
        {TELEM_DSM, FEET, TELEM_GPS_ALT, 1000, " 3.280ft"},
        {TELEM_VODU, METRIC, TELEM_GPS_ALT, 0, " 0.000m"},
        {TELEM_VODU, METRIC, TELEM_GPS_SPEED, 12500, "12.500m/s"},
        {TELEM_VODU, FEET, TELEM_GPS_SPEED, 10000, "22.370mph"},
        {TELEM_DSM, FEET, TELEM_GPS_SPEED, 1001, "2.239mph"},
        {TELEM_DSM, METRIC, TELEM_DSM_FLOG_FADESA, 17, "17"},
        {TELEM_DSM, METRIC, TELEM_DSM_FLOG_HOLDS, 3, "3"},
        {TELEM_DSM, METRIC, TELEM_DSM_FLOG_VOLT2, 49, "4.9V"},
        {TELEM_DSM, METRIC, TELEM_DSM_FLOG_RPM1, 20000, "20000"},
        {TELEM_DSM, FAREN, TELEM_DSM_FLOG_TEMP1, 100, "212F"},
        {TELEM_DSM, METRIC, TELEM_DSM_FLOG_TEMP1, 0, "----"},
        {TELEM_DSM, METRIC, TELEM_DSM_AMPS1, 999, "Unknown"},
        {TELEM_DSM, METRIC, TELEM_DSM_JETCAT_OFFCOND, 999, "Unknown"},
        {TELEM_DSM, METRIC, TELEM_GPS_SATCOUNT, 999, "Unknown"},
        {TELEM_VODU, METRIC, TELEM_VODU_LAST, 0, ""},
    };
    for (const Case &c : cases) {
        TELEMETRY_SetType(c.type);
        // The units are read from the transmitter settings at the time of the call, so they must
        // be in place before the text is made.
        Transmitter.telem = c.units;
        EXPECT_EQ(value_str(c.item, c.value), c.text) << "type " << c.type << " units " << int(c.units)
                                                       << " item " << int(c.item) << " value " << c.value;
    }
}

TEST_F(TelemetryTest, TimeTextComesFromTheRecord)
{
    Telemetry.gps.time = pack_time(2013, 11, 30, 9, 5, 59);
    char buf[40];
    // The value argument is 0, yet the full date appears: for this item the text is taken from the
    // GPS record. The hour is padded with a space, the other parts with zeros.
    EXPECT_STREQ(TELEMETRY_GetValueStrByValue(buf, sizeof buf, TELEM_GPS_TIME, 0), " 9:05:59 2013-11-30");
    // 63 is the largest year the packing holds and sets the top bit. Taken as a signed number, the
    // shift down would give year -1 instead of 63.
    Telemetry.gps.time = pack_time(2063, 12, 31, 23, 59, 0);
    EXPECT_STREQ(TELEMETRY_GetValueStr(buf, sizeof buf, TELEM_GPS_TIME), "23:59:00 2063-12-31");
}

TEST_F(TelemetryTest, CurrentValueText)
{
    TELEMETRY_SetType(TELEM_VODU);
    Telemetry.p.vodu.volt[1] = 118;
    char buf[16];
    EXPECT_STREQ(TELEMETRY_GetValueStr(buf, sizeof buf, TELEM_VODU_VOLT2), "11.8V");
}

TEST_F(TelemetryTest, MaximumValues)
{
    // Indexed by item: voltages and temperatures stop at 255 and engine speeds at 20000. VODU has
    // its speeds at items 8 and 9, DSM has one at item 9 with a temperature after it. Item 0 and
    // items past the last have no maximum and give 0.
    const std::vector<s32> vodu = {0, 255, 255, 255, 255, 255, 255, 255, 20000, 20000, 0, 0};
    const std::vector<s32> dsm = {0, 255, 255, 255, 255, 255, 255, 255, 255, 20000, 255, 0};
    for (u8 item = 0; item < vodu.size(); item++) {
        TELEMETRY_SetType(TELEM_VODU);
        EXPECT_EQ(TELEMETRY_GetMaxValue(item), vodu[item]) << "VODU item " << int(item);
        TELEMETRY_SetType(TELEM_DSM);
        EXPECT_EQ(TELEMETRY_GetMaxValue(item), dsm[item]) << "DSM item " << int(item);
    }
    EXPECT_EQ(TELEMETRY_GetMaxValue(TELEM_GPS_ALT), 0);
}

/* The alarms, on the test clock, with a tune file whose tunes tell apart. */
class TelemetryAlarm : public TelemetryTest {
protected:
    void SetUp() override
    {
        TelemetryTest::SetUp();
        write_distinct_tunes(sections.data(), MUSIC_TOTAL);

        /* every test starts well after the last one ended, with all slots
           silent; the clock moves by ticks that run nothing else */
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        CLOCK_ClearMsecCallback(LOW_PRIORITY);
        CLOCK_StopTimer();
        // Being static, the start time survives from test to test and moves on by 1000 s each
        // time, so times remembered by the alarm code from an earlier test lie far in the past.
        static u32 start = 100000;
        start += 1000000;
        HEADLESS_SetClock(start);
        TELEMETRY_SetType(TELEM_VODU);
        // Every value is 50 and none is 0, because find_phase needs readings that a limit of 0
        // makes true and a limit of 1000 makes false.
        Telemetry.p.vodu = {{50, 50, 50}, {50, 50, 50, 50}, {50, 50}};
        find_phase();
        HEADLESS_TakeOutput();
        // Moves the clock without a look, which puts the tune started by find_phase well outside
        // the two second repeat before the test begins.
        HEADLESS_Tick(10000);
    }

    void TearDown() override
    {
        HEADLESS_TakeOutput();
        TelemetryTest::TearDown();
    }

    /* Steps of the main loop, with telemetry coming in. */
    void look(int times = 1, bool receiving = true, unsigned step_ms = 100)
    {
        while (times--) {
            HEADLESS_Tick(step_ms);
            now = CLOCK_getms();
            // Marking any one item is enough for telemetry to count as arriving; the item a slot
            // watches need not be the one marked.
            if (receiving)
                TELEMETRY_SetUpdated(TELEM_VODU_VOLT1);
            TELEMETRY_Alarm();
            // Mirrors the position kept inside TELEMETRY_Alarm, which looks at one slot per call.
            // Calling that function other than through look() would put the two out of step.
            slot = (slot + 1) % TELEM_NUM_ALARMS;
        }
    }

    /* Steps until the next look is at slot i. */
    void look_until_next_is(int i)
    {
        // Makes at most one look less than a full round and none at slot i itself, so the next
        // look() is the first to see what the test has set there.
        while ((slot + 1) % TELEM_NUM_ALARMS != i)
            look();
    }

    // Item 0 switches a slot off. Bit i of flags turns slot i from firing at or above its limit to
    // firing at or below it.
    static void watch_all(u8 item, u16 limit, u8 flags)
    {
        for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
            Model.telem_alarm[i] = item;
            Model.telem_alarm_val[i] = limit;
        }
        Model.telem_flags = flags;
    }

    /* Silences every slot, then learns which slot the next look is at: with
       slot i watching item i + 1 and every condition true, the first slot to
       sound is the first one looked at. */
    void find_phase()
    {
        watch_all(0, 0, 0);
        look(TELEM_NUM_ALARMS);
        // The limits go up to 1000 before the items are set, so readings of 50 fail in every slot
        // and one round clears whatever was half counted.
        watch_all(0, 1000, 0);
        for (int i = 0; i < TELEM_NUM_ALARMS; i++)
            Model.telem_alarm[i] = static_cast<u8>(i + 1);
        look(TELEM_NUM_ALARMS);  /* every condition false: nothing pending */
        watch_all(0, 0, 0);
        for (int i = 0; i < TELEM_NUM_ALARMS; i++)
            Model.telem_alarm[i] = static_cast<u8>(i + 1);
        // One look more than a round: only the slot looked at first gets its second look, 600 ms
        // after the first, and so only that one can sound. It is also the slot looked at last,
        // which is what slot must hold.
        look(TELEM_NUM_ALARMS + 1);
        int first = -1;
        for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
            // The question is asked by item and not by slot, which is why each slot was given an
            // item of its own.
            if (TELEMETRY_HasAlarm(i + 1)) {
                EXPECT_EQ(first, -1) << "one slot sounds after one round";
                first = i;
            }
        }
        ASSERT_NE(first, -1);
        slot = first;
        quiet();
    }

    /* Stops every slot and forgets what was pending. */
    void quiet()
    {
        // The first round stops what is sounding, the second uses a condition that fails to clear
        // a first look still waiting for its second. Both are whole rounds, so slot ends where it
        // began. It relies on the first voltage being between 1 and 999.
        watch_all(0, 0, 0);
        look(TELEM_NUM_ALARMS);
        watch_all(TELEM_VODU_VOLT1, 1000, 0);
        look(TELEM_NUM_ALARMS);
        watch_all(0, 0, 0);
    }


    ScratchDir scratch{"telem"};
    // Clock at the latest look. A tick made directly by a test shows up here only after the next
    // look.
    u32 now = 0;
    int slot = 0;  /* the slot looked at last */
};

TEST_F(TelemetryAlarm, SoundsAtTheSecondLookAndPlaysItsSlotsTune)
{
    for (int i = 0; i < TELEM_NUM_ALARMS; i++) {
        watch_all(0, 0, 0);
        Model.telem_alarm[i] = TELEM_VODU_RPM1;
        Model.telem_alarm_val[i] = 100;
        Telemetry.p.vodu.rpm[0] = 100;
        look_until_next_is(i);
        // Three seconds take the tune of the slot before out of the shared two second repeat,
        // which would otherwise hold this slot's tune back.
        HEADLESS_Tick(3000);
        look();
        EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_RPM1)) << "slot " << i << " at the first look";
        look(TELEM_NUM_ALARMS);
        EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_RPM1)) << "slot " << i;
        EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_RPM2));
        EXPECT_EQ(started_tunes(), std::vector<int>{MUSIC_TELEMALARM1 + i}) << "slot " << i;
        Telemetry.p.vodu.rpm[0] = 99;
        // Two rounds hold exactly two looks at slot i, the number of failed looks needed to stop
        // it.
        look(2 * TELEM_NUM_ALARMS);
        EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_RPM1)) << "slot " << i;
        started_tunes();
    }
}

TEST_F(TelemetryAlarm, DirectionOfTheLimit)
{
    struct Case {
        bool at_or_below;
        s16 value;
        bool fires;
    };
    // A reading equal to the limit fires in both directions; only the readings on either side of
    // 100 tell them apart.
    const std::vector<Case> cases = {
        {false, 99, false}, {false, 100, true}, {false, 101, true},
        {true, 99, true},   {true, 100, true},  {true, 101, false},
    };
    for (const Case &c : cases) {
        watch_all(0, 0, 0);
        Model.telem_alarm[2] = TELEM_VODU_TEMP2;
        Model.telem_alarm_val[2] = 100;
        Model.telem_flags = c.at_or_below ? 1 << 2 : 0;
        Telemetry.p.vodu.temp[1] = c.value;
        // Two rounds give slot 2 its two looks wherever the position stands, so the phase does not
        // matter here.
        look(2 * TELEM_NUM_ALARMS);
        EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_TEMP2), c.fires) << c.at_or_below << " " << c.value;
        watch_all(0, 0, 0);
        look(TELEM_NUM_ALARMS);
    }
}

TEST_F(TelemetryAlarm, LooksMustBeMoreThanHalfASecondApart)
{
    for (unsigned last_step : {0u, 1u}) {
        quiet();
        Model.telem_alarm[0] = TELEM_VODU_VOLT2;
        Model.telem_alarm_val[0] = 50;
        look_until_next_is(0);
        look();  /* first look: pending */
        // Visits the other five slots, which takes 500 ms. The next look is at slot 0 again, and
        // its own step of 0 or 1 ms decides the case.
        look(TELEM_NUM_ALARMS - 1);
        look(1, true, last_step);  /* slot 0 again, 500 or 501 ms later */
        EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_VOLT2), last_step == 1) << 500 + last_step << " ms";
    }
}

TEST_F(TelemetryAlarm, StopsAfterTwoFailedLooks)
{
    watch_all(0, 0, 0);
    Model.telem_alarm[4] = TELEM_VODU_VOLT1;
    Model.telem_alarm_val[4] = 50;
    look(2 * TELEM_NUM_ALARMS);
    ASSERT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1));
    Telemetry.p.vodu.volt[0] = 49;
    look_until_next_is(4);
    look();
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1)) << "one failed look";
    Telemetry.p.vodu.volt[0] = 50;
    look(TELEM_NUM_ALARMS);
    Telemetry.p.vodu.volt[0] = 49;
    // Each full round from here contains one look at slot 4. Had the good look not cleared the
    // count, this would be the second failure and the alarm would stop here.
    look(TELEM_NUM_ALARMS);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1)) << "a good look in between starts over";
    look(TELEM_NUM_ALARMS);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1));
}

TEST_F(TelemetryAlarm, SoundingSlotsShareOneTwoSecondRepeat)
{
    watch_all(0, 0, 0);
    Model.telem_alarm[1] = TELEM_VODU_TEMP1;
    Model.telem_alarm[3] = TELEM_VODU_TEMP3;
    Model.telem_alarm_val[1] = Model.telem_alarm_val[3] = 50;
    look(2 * TELEM_NUM_ALARMS);
    ASSERT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_TEMP1) && TELEMETRY_HasAlarm(TELEM_VODU_TEMP3));
    started_tunes();
    std::vector<u32> times;
    std::vector<int> played;
    for (int n = 0; n < 100; n++) {
        look();
        for (int tune : started_tunes()) {
            times.push_back(now);
            played.push_back(tune);
        }
    }
    ASSERT_GE(times.size(), 4u);
    for (size_t i = 1; i < times.size(); i++) {
        EXPECT_GE(times[i] - times[i - 1], 2000u);
        // The repeat time can run out just after a sounding slot was passed, so up to one more
        // round may go by before a tune starts.
        EXPECT_LE(times[i] - times[i - 1], 2000u + 100 * TELEM_NUM_ALARMS);
    }
    // Slots 1 and 3 play the second and fourth tune. Both must turn up, so one slot may not take
    // every repeat for itself.
    EXPECT_NE(std::find(played.begin(), played.end(), MUSIC_TELEMALARM2), played.end());
    EXPECT_NE(std::find(played.begin(), played.end(), MUSIC_TELEMALARM4), played.end());
}

TEST_F(TelemetryAlarm, NoValueOrNoTelemetryStopsTheAlarms)
{
    watch_all(TELEM_VODU_VOLT3, 40, 0);
    look(2 * TELEM_NUM_ALARMS);
    ASSERT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT3));
    look(40, false);  /* 4 s without telemetry: the last period still counts */
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT3));
    look(70, false);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT3)) << "nothing received for more than 10 s";
    started_tunes();
    look(2 * TELEM_NUM_ALARMS);
    EXPECT_TRUE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT3)) << "telemetry back";
    Telemetry.p.vodu.volt[2] = 0;
    // One round is enough here, where a reading that merely fails the limit needs two looks to
    // stop the alarm.
    look(TELEM_NUM_ALARMS);
    EXPECT_FALSE(TELEMETRY_HasAlarm(TELEM_VODU_VOLT3)) << "a value of 0 never sounds";
}

TEST_F(TelemetryAlarm, UpdatedBitsLastTwoPeriods)
{
    watch_all(0, 0, 0);
    // Eleven seconds without telemetry outlast two periods, so no bit is left from the set-up.
    look(110, false);
    // 255 is not an item: it asks whether anything at all was updated, and answers 1 or 0.
    EXPECT_EQ(TELEMETRY_IsUpdated(255), 0u);
    TELEMETRY_SetUpdated(TELEM_GPS_HEADING);
    EXPECT_NE(TELEMETRY_IsUpdated(TELEM_GPS_HEADING), 0u);
    EXPECT_EQ(TELEMETRY_IsUpdated(TELEM_GPS_SATCOUNT), 0u);
    EXPECT_EQ(TELEMETRY_IsUpdated(255), 1u);
    int steps = 0;
    // Watches the byte of the current period, eight items to a byte, until it is emptied. The
    // limit of 60 steps ends the loop if that never happens.
    while (Telemetry.updated[TELEM_GPS_HEADING / 8] && steps++ < 60)
        look(1, false);
    ASSERT_LE(steps, 51) << "a period lasts a little over 5 s";
    EXPECT_NE(TELEMETRY_IsUpdated(TELEM_GPS_HEADING), 0u) << "remembered for the next period";
    // 50 steps are exactly 5000 ms, which does not yet end the period; the single step after them
    // does.
    look(50, false);
    EXPECT_NE(TELEMETRY_IsUpdated(TELEM_GPS_HEADING), 0u);
    look(1, false);
    EXPECT_EQ(TELEMETRY_IsUpdated(TELEM_GPS_HEADING), 0u) << "the second period has ended";
    EXPECT_EQ(TELEMETRY_IsUpdated(255), 0u);
    // The bits cover items 0 to 47, so 48 is the first one outside, and -1 checks the lower side.
    TELEMETRY_SetUpdated(48);
    TELEMETRY_SetUpdated(-1);
    EXPECT_EQ(TELEMETRY_IsUpdated(255), 0u) << "items past the bits are ignored";
    EXPECT_EQ(TELEMETRY_IsUpdated(200), 0u);
}
