/* The control channel's reader over a real named pipe and a file: lines
   split across reads, partial and overlong lines, junk, waits and writers
   that come and go. */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "headless.h"
#include "mixer.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/outside/control_channel.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"

namespace {

class ControlChannel : public GlobalsTest {
protected:
    ScratchDir scratch{"control"};
    /* passes of 5 ms from a key line to the one that takes the next line:
       its own, the scan's, then the gap */
    static constexpr int KEY_PASSES = static_cast<int>(CONTROL_KEY_GAP_MS / 5) + 1;
    u32 now = 50000;
    u32 scanned = 0;  /* buttons the scans saw held, all passes together */
    int enter_presses = 0;

    void SetUp() override
    {
        HEADLESS_HandsetAtRest();
        Gui.powerdown = 0;
        CONTROL_Reset();
        HEADLESS_SetClock(now);
    }
    void TearDown() override
    {
        CONTROL_CloseChannel();
        CONTROL_Reset();
    }
    /* One main-loop pass 5 ms after the last: the event pass, then the scan */
    void pass()
    {
        now += 5;
        HEADLESS_SetClock(now);
        CONTROL_Service();
        CONTROL_Poll();
        const bool was = scanned & BUTTON_MASK(BUT_ENTER);
        const u32 held = ScanButtons();
        if ((held & BUTTON_MASK(BUT_ENTER)) && !was)
            enter_presses++;
        scanned = held;
    }
    /* What the mixer reads for an input: a stick's function from the stick
       that the stick mode gives it */
    static s16 read(int input) { return CHAN_ReadInput(MIXER_MapChannel(static_cast<u8>(input))); }
    void passes(int n)
    {
        for (int i = 0; i < n; i++)
            pass();
    }
    void open_channel(const std::string &path)
    {
        char message[CONTROL_MESSAGE_LEN];
        ASSERT_EQ(CONTROL_OpenChannel(path.c_str(), message, sizeof message), 1) << message;
    }
    /* stderr of n passes */
    std::string errors_of(int n)
    {
        testing::internal::CaptureStderr();
        passes(n);
        return testing::internal::GetCapturedStderr();
    }
};

/* The write end of a named pipe, opened after the channel's read end */
class Writer {
public:
    explicit Writer(const std::string &path) : fd_(open(path.c_str(), O_WRONLY | O_NONBLOCK)) {}
    ~Writer() { close_now(); }
    bool ok() const { return fd_ >= 0; }
    void put(const std::string &text)
    {
        ASSERT_EQ(write(fd_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void close_now()
    {
        if (fd_ >= 0)
            close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

} // namespace

TEST_F(ControlChannel, AMissingPathIsOneMessage)
{
    char message[CONTROL_MESSAGE_LEN];
    EXPECT_EQ(CONTROL_OpenChannel("no/such/pipe", message, sizeof message), 0);
    EXPECT_STREQ(message, "control: cannot open no/such/pipe: No such file or directory");
    EXPECT_EQ(CONTROL_ChannelOpen(), 0);
    mkdir("adir", 0755);
    EXPECT_EQ(CONTROL_OpenChannel("adir", message, sizeof message), 0);
    EXPECT_STREQ(message, "control: adir is neither a named pipe nor a file");
}

TEST_F(ControlChannel, AFileIsReadToItsEndOnceWithItsWaits)
{
    write_file("script", "# a comment\n"
                         "key ENT\n"
                         "key ENT\n"
                         "bogus 1\n"
                         "wait 500\n"
                         "input THR 50\r\n"
                         "quit");  /* the last line without its end */
    open_channel("script");
    /* each key waits for a scan to see its press and the next its release */
    const std::string errors = errors_of(2 * KEY_PASSES + 1); /* up to the pass that takes the wait */
    EXPECT_EQ(errors, "control: line 4: unknown command bogus\n");
    EXPECT_EQ(enter_presses, 2) << "each key is seen by scans of its own";
    const u32 wait_start = now;
    while (now - wait_start < 495)
        pass();
    EXPECT_NE(read(INP_THROTTLE), 5000) << "held back by the wait";
    EXPECT_EQ(Gui.powerdown, 0);
    pass();
    EXPECT_EQ(read(INP_THROTTLE), 5000);
    EXPECT_EQ(Gui.powerdown, 1);
    EXPECT_EQ(CONTROL_ChannelOpen(), 0) << "the file is done";
    EXPECT_EQ(errors_of(10), "");
}

TEST_F(ControlChannel, AWaitHoldsTheNextLineForItsHandsetTime)
{
    write_file("script", "wait 500\nquit\n");
    open_channel("script");
    pass();
    const u32 started = now;
    while (!Gui.powerdown && now - started < 2000)
        pass();
    EXPECT_EQ(now - started, 500u);
}

/* The power-off comes after a quit: the lines after it are not taken. */
TEST_F(ControlChannel, NoLineIsTakenAfterAQuit)
{
    write_file("script", "input THR 50\nquit\ninput THR -50\nsnapshot shot.png\n");
    open_channel("script");
    passes(10);
    EXPECT_EQ(Gui.powerdown, 1);
    EXPECT_EQ(read(INP_THROTTLE), 5000);
    EXPECT_NE(access("shot.png", F_OK), 0);
}

TEST_F(ControlChannel, PipeLinesSplitAcrossWritesAndWriters)
{
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    open_channel("pipe");
    EXPECT_EQ(errors_of(3), "") << "no writer yet";
    {
        Writer w("pipe");
        ASSERT_TRUE(w.ok());
        w.put("input TH");
        passes(2);
        EXPECT_EQ(Gui.held_inputs, 0u) << "half a line waits for its end";
        w.put("R -100\ninput GEAR 1\nkey E");
        passes(2);
        EXPECT_EQ(read(INP_THROTTLE), -10000);
        EXPECT_GT(CHAN_ReadInput(INP_GEAR1), 0);
        EXPECT_EQ(enter_presses, 0);
        w.put("NT\n");
        passes(2);
        EXPECT_EQ(enter_presses, 1);
        w.put("key ENT");
    }
    /* the writer went away in the middle of a line: the line ends with it */
    EXPECT_EQ(errors_of(KEY_PASSES + 2), "");
    EXPECT_EQ(enter_presses, 2);
    EXPECT_EQ(CONTROL_ChannelOpen(), 1) << "the pipe stays open for the next writer";
    passes(KEY_PASSES + 2);
    {
        Writer w("pipe");
        ASSERT_TRUE(w.ok());
        w.put("input AIL 25\nfly away\nquit\n");
        EXPECT_EQ(errors_of(2), "control: line 6: unknown command fly\n");
    }
    EXPECT_EQ(read(INP_AILERON), 2500);
    EXPECT_EQ(Gui.powerdown, 1);
}

TEST_F(ControlChannel, OverlongLinesAndJunkAreOneMessageEach)
{
    const std::string overlong(300, 'x');
    write_file("script", overlong + "\n" +
                             std::string("key\0ENT\n", 8) +
                             std::string(CONTROL_LINE_MAX, '#') + "\n" +
                             "\x01\x02\x03\n" +
                             std::string(1000, 'y') +
                             "\ninput RUD 10\n");
    open_channel("script");
    EXPECT_EQ(errors_of(3), "control: line 1: the line is longer than 255 characters\n"
                            "control: line 2: the line holds a byte that is not text (0x00 at column 4)\n"
                            "control: line 4: the line holds a byte that is not text (0x01 at column 1)\n"
                            "control: line 5: the line is longer than 255 characters\n");
    EXPECT_EQ(read(INP_RUDDER), 1000);
    EXPECT_EQ(enter_presses, 0);
}

TEST_F(ControlChannel, AnOverlongLineThroughThePipeIsSkippedToItsEnd)
{
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    open_channel("pipe");
    Writer w("pipe");
    ASSERT_TRUE(w.ok());
    std::string errors;
    for (int i = 0; i < 10; i++) {
        w.put(std::string(100, 'z'));
        errors += errors_of(1);
    }
    w.put("z\ninput ELE -20\n");
    errors += errors_of(2);
    EXPECT_EQ(errors, "control: line 1: the line is longer than 255 characters\n");
    EXPECT_EQ(read(INP_ELEVATOR), -2000);
}
