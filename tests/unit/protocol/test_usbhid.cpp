/* The USB HID protocol on the test clock with a recording USB device: the
   12-byte report, its timing, the host's taken flag and the stop. */
#include <string>
#include <vector>

#include "protocol/interface.h"
#include "quiet_channels_fixture.h"


namespace {

/* The clock counts the protocol timer's microseconds as ticks */
constexpr unsigned FIRST = 1000;
constexpr unsigned PERIOD = 50000;

using Report = std::vector<s8>;

class UsbHid : public QuietChannelsTest {
protected:
    /* The reports written since the record was cleared, each checked to be 12 bytes */
    std::vector<Report> reports(void)
    {
        std::vector<Report> out;
        for (const RadioCall &c : radio->calls) {
            if (c.text.compare(0, 9, "HID_Write") != 0)
                continue;
            EXPECT_EQ(c.text.substr(0, 12), "HID_Write 0c");
            out.emplace_back(c.data.begin(), c.data.end());
        }
        return out;
    }

};

TEST_F(UsbHid, ReportBytes)
{
    const struct {
        u8 num_channels;
        std::vector<s16> channels;
        Report want;
    } cases[] = {
        {6, {15000, -15000, 5000, -5000, 0, 12799}, {127, -127, 50, -50, 0, 127, 0, 0, 0, 0, 0, 0}},
        {4, {12700, -12700, 199, -199, 10000, 10000}, {127, -127, 1, -1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Report(12, 0)},
        {12, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, -1200}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12}},
        {16, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000, 1100, -1200}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12}},
        {255, {-32768, 32767}, {-127, 127, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100}},
        {0, {10000}, Report(12, 0)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.num_channels));
        for (volatile s16 &ch : Channels)
            ch = 10000; /* channels above the count are not reported */
        for (size_t i = 0; i < c.channels.size(); i++)
            Channels[i] = c.channels[i];
        Model.num_channels = c.num_channels;
        USBHID_Cmds(PROTOCMD_INIT);
        radio->calls.clear();
        HEADLESS_Tick(FIRST);
        EXPECT_EQ(reports(), std::vector<Report>{c.want});
    }
}

TEST_F(UsbHid, StartTimingAndTheHostsFlag)
{
    Model.num_channels = 6;
    Channels[0] = 5000;
    PrevXferComplete = 0;
    USBHID_Cmds(PROTOCMD_BIND);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"HID_Enable"});
    EXPECT_EQ(PrevXferComplete, 1) << "the start lets the first report go";
    radio->calls.clear();
    HEADLESS_Tick(FIRST - 1);
    EXPECT_TRUE(radio->calls.empty());
    HEADLESS_Tick(1);
    EXPECT_EQ(reports().size(), 1u);

    /* while the host has not taken the last report, none is written */
    PrevXferComplete = 0;
    radio->calls.clear();
    HEADLESS_Tick(3 * PERIOD);
    EXPECT_TRUE(radio->calls.empty());

    /* once taken, the next one goes at its time, from the channels of then */
    PrevXferComplete = 1;
    Channels[0] = -5000;
    HEADLESS_Tick(PERIOD - 1);
    EXPECT_TRUE(radio->calls.empty());
    HEADLESS_Tick(1);
    const std::vector<Report> sent = reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], -50);
    radio->calls.clear();
    HEADLESS_Tick(4 * PERIOD);
    EXPECT_EQ(reports().size(), 4u) << "one report every 50000 us";
}

TEST_F(UsbHid, StopAndAnswers)
{
    Model.num_channels = 6;
    USBHID_Cmds(PROTOCMD_INIT);
    HEADLESS_Tick(FIRST);
    radio->calls.clear();
    CLOCK_StopTimer(); /* as the protocol manager does before the stop */
    USBHID_Cmds(PROTOCMD_DEINIT);
    HEADLESS_Tick(3 * PERIOD);
    EXPECT_EQ(radio->Texts(), std::vector<std::string>{"HID_Disable"});

    expect_answers(USBHID_Cmds, {
                                    {PROTOCMD_CHECK_AUTOBIND, 1},
                                    {PROTOCMD_NUMCHAN, 12},
                                    {PROTOCMD_DEFAULT_NUMCHAN, 6},
                                    {PROTOCMD_CURRENT_ID, 0},
                                    {PROTOCMD_GETOPTIONS, 0},
                                    {PROTOCMD_TELEMETRYSTATE, static_cast<uintptr_t>(-1)},
                                });
}

} // namespace
