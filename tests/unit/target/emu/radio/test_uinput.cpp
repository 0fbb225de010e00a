/* The USB HID model's uinput joystick: its set-up and event stream written
   to a pipe standing in for the device, the messages without a device, the
   reports of a running USB HID model, and the kernel's device where there is one. */
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <linux/uinput.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "mixer.h"
#include "protocol/hid.h"
#include "protocol/interface.h"
#include "runner.h"
#include "runner_fixture.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/radio/uinput.h"

namespace {

/* The stand-in: the device is the write end of a pipe; the control
   requests are noted in order. */
struct StandIn {
    int read_fd = -1;
    int write_fd = -1;
    int open_errno = 0; /* an open that fails with this */
    std::vector<std::pair<unsigned long, unsigned long>> controls;
    bool closed = false;
};
StandIn stand_in;

int stand_open(const char *)
{
    if (stand_in.open_errno) {
        errno = stand_in.open_errno;
        return -1;
    }
    return stand_in.write_fd;
}
int stand_control(int, unsigned long request, unsigned long value)
{
    stand_in.controls.emplace_back(request, value);
    return 0;
}
long stand_write(int fd, const void *data, unsigned long len)
{
    return write(fd, data, len);
}
void stand_close(int) { stand_in.closed = true; }

const UinputIo STAND_IN_IO = {stand_open, stand_control, stand_write, stand_close};

/* What the pipe holds */
std::string drain(void)
{
    std::string bytes;
    char buf[4096];
    ssize_t n;
    while ((n = read(stand_in.read_fd, buf, sizeof buf)) > 0)
        bytes.append(buf, static_cast<size_t>(n));
    return bytes;
}

std::vector<input_event> events_of(const std::string &bytes)
{
    std::vector<input_event> events(bytes.size() / sizeof(input_event));
    memcpy(events.data(), bytes.data(), events.size() * sizeof(input_event));
    return events;
}

class Uinput : public ::testing::Test {
protected:
    void SetUp() override
    {
        stand_in = StandIn{};
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
        stand_in.read_fd = fds[0];
        stand_in.write_fd = fds[1];
        UINPUT_SetIo(&STAND_IN_IO);
    }
    void TearDown() override
    {
        UINPUT_Destroy();
        UINPUT_SetIo(nullptr);
        HID_SetDevice(nullptr);
        close(stand_in.read_fd);
        close(stand_in.write_fd);
    }
};

/* The set-up: a joystick's button, an absolute axis per channel with the
   range of a report byte, the name, then the creation. */
TEST_F(Uinput, TheSetUpNamesTheAxesTheirRangeAndTheJoystick)
{
    char message[UINPUT_MESSAGE_LEN] = "";
    ASSERT_TRUE(UINPUT_Create("/stand/in", 4, message, sizeof message)) << message;
    const std::vector<std::pair<unsigned long, unsigned long>> expected = {
        {UI_SET_EVBIT, EV_KEY},      {UI_SET_KEYBIT, BTN_TRIGGER}, {UI_SET_EVBIT, EV_ABS},
        {UI_SET_ABSBIT, ABS_X},      {UI_SET_ABSBIT, ABS_Y},       {UI_SET_ABSBIT, ABS_Z},
        {UI_SET_ABSBIT, ABS_RX},     {UI_SET_EVBIT, EV_SYN},       {UI_DEV_CREATE, 0},
    };
    EXPECT_EQ(stand_in.controls, expected);
    const std::string bytes = drain();
    ASSERT_EQ(bytes.size(), sizeof(uinput_user_dev));
    uinput_user_dev dev;
    memcpy(&dev, bytes.data(), sizeof dev);
    EXPECT_STREQ(dev.name, "Velmora VODU-10");
    EXPECT_EQ(dev.id.bustype, BUS_USB);
    for (int code = 0; code < ABS_CNT; code++) {
        const bool axis = code == ABS_X || code == ABS_Y || code == ABS_Z || code == ABS_RX;
        EXPECT_EQ(dev.absmin[code], axis ? -127 : 0) << code;
        EXPECT_EQ(dev.absmax[code], axis ? 127 : 0) << code;
    }
    EXPECT_EQ(UINPUT_Axes(), 4);
    UINPUT_Destroy();
    EXPECT_EQ(stand_in.controls.back(), std::make_pair(static_cast<unsigned long>(UI_DEV_DESTROY), 0ul));
    EXPECT_TRUE(stand_in.closed);
    EXPECT_EQ(UINPUT_Axes(), 0);
}

/* Each report: an event per axis with the report byte as its value, then
   one sync; the bytes past the axes are not sent. */
TEST_F(Uinput, EachReportMovesTheAxesAndEndsWithOneSync)
{
    ASSERT_TRUE(UINPUT_Create("/stand/in", 3, nullptr, 0));
    drain();
    const s8 reports[2][12] = {{100, -127, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9}, {0, 127, -50, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    for (const auto &report : reports)
        UINPUT_Report(report, 12);
    const std::vector<input_event> events = events_of(drain());
    ASSERT_EQ(events.size(), 8u);
    for (int r = 0; r < 2; r++) {
        const u16 codes[3] = {ABS_X, ABS_Y, ABS_Z};
        for (int i = 0; i < 3; i++) {
            const input_event &e = events[r * 4 + i];
            EXPECT_EQ(e.type, EV_ABS);
            EXPECT_EQ(e.code, codes[i]);
            EXPECT_EQ(e.value, reports[r][i]);
        }
        EXPECT_EQ(events[r * 4 + 3].type, EV_SYN);
        EXPECT_EQ(events[r * 4 + 3].code, SYN_REPORT);
    }
}

/* Without a device the message says what to do, and only once a run. */
TEST_F(Uinput, WithoutTheDeviceOneMessageSaysWhatToDo)
{
    struct Case {
        int error;
        const char *what;
    };
    for (const Case c : {Case{ENOENT, "is missing; load the uinput module (sudo modprobe uinput)"},
                         Case{EACCES, "is not writable; a udev rule such as KERNEL==\"uinput\""}}) {
        SCOPED_TRACE(c.error);
        stand_in.open_errno = c.error;
        static std::vector<std::string> said;
        said.clear();
        HIDJOY_Use([] { return 6; }, [](const char *message) { said.push_back(message); });
        HID_Enable();
        HID_Disable();
        HID_Enable();
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("no joystick for the USB HID model: /dev/uinput ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find(c.what), std::string::npos) << said[0];
        s8 report[12] = {};
        HID_Write(report, 12); /* goes nowhere */
        EXPECT_EQ(drain(), "");
    }
}

/* The bundled USB HID model (six channels) on the real-time radio: its
   joystick has six axes, and every report moves them to the channels. */
class UinputModel : public RunnerTest {
protected:
    void TearDown() override
    {
        UINPUT_Destroy();
        UINPUT_SetIo(nullptr);
        HID_SetDevice(nullptr);
        CLOCK_SetRadioClock(RADIO_CLOCK_MS);
        close(stand_in.read_fd);
        close(stand_in.write_fd);
        RunnerTest::TearDown();
    }
};

TEST_F(UinputModel, TheAxesFollowTheSticksInEveryReport)
{
    stand_in = StandIn{};
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
    stand_in.read_fd = fds[0];
    stand_in.write_fd = fds[1];
    UINPUT_SetIo(&STAND_IN_IO);
    CLOCK_SetRadioClock(RADIO_CLOCK_REAL);
    HIDJOY_Use([] { return static_cast<int>(Model.num_channels); }, [](const char *) {});
    start_on_model(10);
    ASSERT_TRUE(RUNNER_Start(root().c_str(), out, err)) << contents(err);
    ASSERT_TRUE(RUNNER_Line("input THR 100", 1));
    ASSERT_TRUE(RUNNER_Line("input AIL -50", 2));
    RUNNER_Wait(1000);
    EXPECT_EQ(UINPUT_Axes(), 6);
    const std::string bytes = drain();
    ASSERT_GT(bytes.size(), sizeof(uinput_user_dev));
    const std::vector<input_event> events = events_of(bytes.substr(sizeof(uinput_user_dev)));
    /* a report every 50 ms: six axes and a sync each */
    ASSERT_GE(events.size(), 19u * 7u);
    ASSERT_EQ(events.size() % 7, 0u);
    for (size_t r = 0; r < events.size(); r += 7) {
        for (size_t i = 0; i < 6; i++) {
            EXPECT_EQ(events[r + i].type, EV_ABS);
            EXPECT_EQ(events[r + i].code, UINPUT_AXIS_CODES[i]);
        }
        EXPECT_EQ(events[r + 6].type, EV_SYN);
    }
    /* the last report: each axis the channel / 100 */
    const size_t last = events.size() - 7;
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(events[last + i].value, Channels[i] / 100) << "axis " << i;
    bool full = false, half = false;
    for (int i = 0; i < 6; i++) {
        full = full || events[last + i].value == 100;
        half = half || events[last + i].value == -50;
    }
    EXPECT_TRUE(full && half) << "the throttle and the aileron";
    EXPECT_EQ(RUNNER_End(), RUNNER_OK) << contents(err);
}

/* With the kernel's device the joystick appears under /dev/input and its
   axes follow the reports. */
TEST(UinputKernel, TheJoystickAppearsAndFollowsTheReports)
{
    if (access(UINPUT_PATH, W_OK) != 0)
        GTEST_SKIP() << "no writable " << UINPUT_PATH << " on this machine (sudo modprobe uinput, or a udev rule)";
    UINPUT_SetIo(nullptr);
    char message[UINPUT_MESSAGE_LEN] = "";
    ASSERT_TRUE(UINPUT_Create(UINPUT_PATH, 4, message, sizeof message)) << message;
    /* the event device whose name is the joystick's */
    std::string event_path;
    for (int attempt = 0; attempt < 50 && event_path.empty(); attempt++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        DIR *dir = opendir("/sys/class/input");
        ASSERT_NE(dir, nullptr);
        while (const dirent *entry = readdir(dir)) {
            if (strncmp(entry->d_name, "event", 5) != 0)
                continue;
            const std::string name = read_file(std::string("/sys/class/input/") + entry->d_name + "/device/name");
            if (name == std::string(UINPUT_NAME) + "\n")
                event_path = std::string("/dev/input/") + entry->d_name;
        }
        closedir(dir);
    }
    ASSERT_FALSE(event_path.empty()) << "no event device named " << UINPUT_NAME;
    const int fd = open(event_path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        UINPUT_Destroy();
        GTEST_SKIP() << event_path << " cannot be read here";
    }
    const s8 report[12] = {90, -90, 30, -30};
    UINPUT_Report(report, 12);
    std::vector<input_event> events;
    for (int attempt = 0; attempt < 50 && (events.empty() || events.back().type != EV_SYN); attempt++) {
        pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 20);
        input_event e;
        while (read(fd, &e, sizeof e) == static_cast<ssize_t>(sizeof e))
            events.push_back(e);
    }
    close(fd);
    UINPUT_Destroy();
    ASSERT_EQ(events.size(), 5u);
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(events[i].code, UINPUT_AXIS_CODES[i]);
        EXPECT_EQ(events[i].value, report[i]);
    }
}

} // namespace
