/* The telemetry monitor: the VODU and DSM screens with values fed as the
   receiver's frames arrive, the GPS screen and its scrolling, stale values
   inverted and drawn plainly again once they change, the state texts, the
   screen kept across visits (the basic one once telemetry comes on), EXIT;
   pictures. */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/tx.h"
#include "golden.h"
#include "telem_fixture.h"
#include "telemetry/telem_vodu.h"

namespace {

using Texts = std::vector<std::string>;

class TelemMonitor : public TelemPageTest {
protected:
    /* One frame as the receiver sends it (already descrambled), and every
       updated bit set, as the desktop's stand-in receiver does. */
    static void receive(std::initializer_list<u8> bytes)
    {
        std::array<u8, VODU_FRAME_LEN> frame{};
        std::copy(bytes.begin(), bytes.end(), frame.begin());
        ASSERT_EQ(TELEMETRY_DecodeVodu(frame.data()), 1);
        for (volatile u8 &bits : Telemetry.updated)
            bits = 0xFF;
    }
    /* Volts 12.3, 11.8 and 0.0, rpm 1440 and 0; temperatures 25 C and three without sensors. */
    static void receive_basic()
    {
        receive({VODU_FRAME_VOLT_RPM, 123, 0, 118, 0, 0, 0, 12, 0, 0});
        receive({VODU_FRAME_TEMP, 45, 0xFF, 0xFF, 0xFF});
    }
    static void receive_gps()
    {
        receive({VODU_FRAME_LATITUDE, '4', '5', '3', '0', '.', '2', '5', '8', '3', 'S'});
        receive({VODU_FRAME_LONGITUDE, '0', '0', '7', '4', '5', '.', '5', '0', '0', '0', 'E'});
        receive({VODU_FRAME_ALTITUDE, '1', '2', '.', '5'});
        receive({VODU_FRAME_SPEED, 0, 0, 0, 0, 0, 0, '3', '.', '2', '5'});
        receive({VODU_FRAME_TIME, '1', '4', '3', '0', '0', '5', '2', '8', '0', '2', '2', '4'});
    }
    /* The texts of the headings (the labels above the list, but the empty title). */
    static Texts headings()
    {
        Texts t;
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Label && o.box.y == 0 && !o.text.empty())
                t.push_back(o.text);
        return t;
    }
    static std::vector<const guiLabel *> values_of_row(int r)
    {
        std::vector<const guiLabel *> v;
        for (const ScreenObject &o : SCREEN_Row(r)) {
            const auto *l = reinterpret_cast<const guiLabel *>(o.obj);
            if (o.type == Label && l->desc.style != LABEL_LEFTCENTER && l->desc.style != LABEL_CENTER)
                v.push_back(l);
        }
        return v;
    }
};

TEST_F(TelemMonitor, VoduScreenShowsTheReceivedValues)
{
    receive_basic();
    open_page(PAGEID_TELEMMON);
    EXPECT_EQ(headings(), (Texts{"Temp", "Volt", "RPM", "->"}));
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"1", "25C", "12.3V", "1440"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (Texts{"2", "----", "11.8V", "0"}));
    EXPECT_EQ(SCREEN_RowTexts(2), (Texts{"3", "----", "0.0V"}));
    EXPECT_EQ(SCREEN_RowTexts(3), (Texts{"4", "----"}));
    const guiLabel *volt1 = label_at(48, 13);
    ASSERT_NE(volt1, nullptr) << SCREEN_Describe();
    EXPECT_TRUE(has_style(volt1, STYLE_NORMALBOX));
    EXPECT_EQ(label_at(0, 13)->desc.font, Display.font[STYLE_MICRO].font) << "the row numbers are micro";
    EXPECT_EQ(label_at(117, 0)->desc.font, Display.font[STYLE_MICRO].font) << "the arrow is micro";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_monitor_vodu.txt"));

    /* new frames: the next refresh shows them */
    receive({VODU_FRAME_VOLT_RPM, 99, 0, 118, 0, 0, 0, 13, 0, 1});
    page_event();
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"1", "25C", "9.9V", "1560"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (Texts{"2", "----", "11.8V", "120"}));
}

TEST_F(TelemMonitor, StaleValuesAreInvertedUntilTheyChange)
{
    receive_basic();
    open_page(PAGEID_TELEMMON);
    page_event();
    for (int r = 0; r < 4; r++)
        for (const guiLabel *v : values_of_row(r))
            EXPECT_TRUE(has_style(v, STYLE_NORMALBOX)) << "row " << r << ": fresh values are plain";

    /* one whole period without news: still remembered from the one before */
    now += 5100;
    HEADLESS_SetClock(now);
    TELEMETRY_Alarm();
    page_event();
    EXPECT_TRUE(has_style(label_at(48, 13), STYLE_NORMALBOX));

    /* a second one: every value is stale */
    now += 5100;
    HEADLESS_SetClock(now);
    TELEMETRY_Alarm();
    page_event();
    int stale = 0;
    for (int r = 0; r < 4; r++)
        for (const guiLabel *v : values_of_row(r)) {
            EXPECT_TRUE(has_style(v, STYLE_NORMALBOXNEG)) << "row " << r;
            stale++;
        }
    EXPECT_EQ(stale, 9);
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"1", "25C", "12.3V", "1440"})) << "the last readings are kept";
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_monitor_stale.txt"));

    /* a value that changes is drawn plainly at once, even unmarked */
    Telemetry.p.vodu.volt[0] = 124;
    page_event();
    EXPECT_TRUE(has_style(label_at(48, 13), STYLE_NORMALBOX));
    EXPECT_EQ(SCREEN_RowTexts(0)[2], "12.4V");
    EXPECT_TRUE(has_style(label_at(87, 13), STYLE_NORMALBOXNEG)) << "rpm 1 stays stale";
    /* unchanged at the next refresh and still not received: stale again */
    page_event();
    EXPECT_TRUE(has_style(label_at(48, 13), STYLE_NORMALBOXNEG));
    /* received again, though with the same value: plain */
    TELEMETRY_SetUpdated(TELEM_VODU_VOLT1);
    page_event();
    EXPECT_TRUE(has_style(label_at(48, 13), STYLE_NORMALBOX));
    EXPECT_TRUE(has_style(label_at(87, 13), STYLE_NORMALBOXNEG));
}

TEST_F(TelemMonitor, RightShowsGpsLeftGoesBack)
{
    receive_basic();
    receive_gps();
    open_page(PAGEID_TELEMMON);
    press(BUT_LEFT);
    EXPECT_EQ(headings(), (Texts{"Temp", "Volt", "RPM", "->"})) << "LEFT on the basic screen does nothing";
    press(BUT_RIGHT);
    EXPECT_EQ(headings(), (Texts{"GPS", "<-"}));
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"Latitude:", "S  45\xc2\xb0 30' 15.498\"", "Longitude:", "E   7\xc2\xb0 45' 30.000\""}));
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_monitor_gps.txt"));
    press(BUT_RIGHT);
    EXPECT_EQ(headings(), (Texts{"GPS", "<-"})) << "RIGHT on the GPS screen does nothing";
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_RowTexts(1), (Texts{"Altitude:", " 12.500m", "Speed:", "3.250m/s"})) << SCREEN_Describe();
    press(BUT_DOWN);
    EXPECT_EQ(SCREEN_RowTexts(2), (Texts{"Time:", "14:30:05 2024-02-28"})) << SCREEN_Describe();
    page_event();
    EXPECT_TRUE(has_style(label_at(0, 25), STYLE_NORMALBOX)) << "the shown row's values are refreshed";
    press(BUT_LEFT);
    EXPECT_EQ(headings(), (Texts{"Temp", "Volt", "RPM", "->"}));
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"1", "25C", "12.3V", "1440"}));
}

TEST_F(TelemMonitor, DsmScreenShowsTheFlightLog)
{
    clear_telemetry(TELEM_DSM);
    telem_dsm_flog &f = Telemetry.p.dsm.flog;
    f.fades[0] = 3;
    f.fades[1] = 4;
    f.fades[2] = 5;
    f.fades[3] = 6;
    f.frameloss = 7;
    f.holds = 1;
    f.volt[0] = 84;
    f.volt[1] = 51;
    f.rpm = 2500;
    f.temp = 30;
    for (volatile u8 &bits : Telemetry.updated)
        bits = 0xFF;
    open_page(PAGEID_TELEMMON);
    EXPECT_EQ(headings(), (Texts{"DSM", "->"}));
    EXPECT_EQ(SCREEN_RowTexts(0), (Texts{"A", "3", "B", "4", "F", "7"}));
    EXPECT_EQ(SCREEN_RowTexts(1), (Texts{"L", "5", "R", "6", "H", "1"}));
    EXPECT_EQ(SCREEN_RowTexts(2), (Texts{"Temp", "30C", "RxV", "5.1V"}));
    EXPECT_EQ(SCREEN_RowTexts(3), (Texts{"Bat", "8.4V", "RPM", "2500"}));
    EXPECT_TRUE(LcdMatchesGolden("unit/pages/golden/telem_monitor_dsm.txt"));
    press(BUT_RIGHT);
    EXPECT_EQ(headings(), (Texts{"GPS", "<-"}));
}

TEST_F(TelemMonitor, WithoutTelemetryOnlyTheStateTextAndExit)
{
    expect_state_text_only(PAGEID_TELEMMON);
}

TEST_F(TelemMonitor, TheScreenIsKeptAndTelemetryComingOnShowsTheBasicOne)
{
    open_page(PAGEID_TELEMMON);
    press(BUT_RIGHT);
    press(BUT_EXIT);
    EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
    open_page(PAGEID_TELEMMON);
    EXPECT_EQ(headings(), (Texts{"GPS", "<-"})) << "the GPS screen again";

    press(BUT_EXIT);
    telemetry_state = 0;
    open_page(PAGEID_TELEMMON);
    ASSERT_NE(SCREEN_Find("Telemetry\nis turned off"), nullptr);
    press(BUT_EXIT);
    telemetry_state = 1;
    open_page(PAGEID_TELEMMON);
    EXPECT_EQ(headings(), (Texts{"Temp", "Volt", "RPM", "->"})) << SCREEN_Describe();
    press(BUT_RIGHT);
    EXPECT_EQ(headings(), (Texts{"GPS", "<-"}));
}

} // namespace

/* The model's own protocol answers: VODU with its telemetry option on
   shows the monitor, with it off the state text. */
TEST_F(TelemMonitor, FollowsTheVoduTelemetryOption)
{
    Model.protocol = PROTOCOL_VODU;
    Transmitter.module_enable[CYRF6936].port = 1;  // the radio chip is fitted
    struct Case {
        u8 option;
        const char *heading;
    };
    for (const Case &c : {Case{0, "Temp"}, Case{1, "Telemetry\nis turned off"}}) {
        SCOPED_TRACE(int(c.option));
        Model.proto_opts[0] = c.option;
        PROTOCOL_Load(1);
        ASSERT_EQ(HEADLESS_TakeOutput(), "");
        receive_basic();
        open_page(PAGEID_TELEMMON);
        EXPECT_NE(SCREEN_Find(c.heading), nullptr) << SCREEN_Describe();
        open_page(PAGEID_TELEMCFG);
        EXPECT_EQ(SCREEN_Find("Telemetry config") != nullptr, c.option == 0) << SCREEN_Describe();
    }
}
