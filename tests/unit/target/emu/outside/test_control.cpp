/* Control lines: what each good line parses to, the one message of each bad
   line, and the effect of carrying out keys, inputs, trainer values and quit. */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "buttons.h"
#include "button_scan.h"
#include "config/model.h"
#include "headless.h"
#include "mixer.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/outside/control.h"
#include "target/common/emu/emu.h"
#include "target/zud_orov10/capabilities.h"
#include "config/tx.h"
#include "telemetry.h"

namespace {

/* Parses and carries out a line that must be good */
void run(const char *line)
{
    // A failed ASSERT returns from this helper alone, so the calling test is marked failed but
    // runs on with its next statement. The line and the parser's message are printed to tell which
    // call it was.
    ControlCommand cmd;
    char message[CONTROL_MESSAGE_LEN];
    ASSERT_EQ(CONTROL_Parse(line, &cmd, message, sizeof message), 1) << line << ": " << message;
    ASSERT_EQ(CONTROL_Apply(&cmd, message, sizeof message), 1) << line << ": " << message;
}

// One accepted line and the whole command expected from it. Kinds that name no button, input,
// channel or telemetry item expect target 0, and kinds without a file name expect an empty path.
struct GoodLine {
    const char *line;
    ControlKind kind;
    // The meaning depends on kind: a button for key, release and hold, an input for input, the
    // first channel counted from 1 for trainer, and the item for telem. A trainer line with "off"
    // gives 0, which cannot be mistaken for a channel.
    int target;
    // Both the number of values and their contents are compared, so an empty list demands a count
    // of 0.
    std::vector<s32> values;
    const char *path = "";
};

// Percents become hundredths, rounded with halves away from zero: 12.5 gives 1250, -0.004 gives 0
// and -0.005 gives -1. A switch line puts the position into the target instead, with the value 1,
// so "input gear 0" is INP_GEAR0 set to 1 and not INP_GEAR1 set to 0. Telemetry values are already
// in the item's own units after parsing, so 7.4 volts is 74. Words match in either case, and
// blanks around them and one closing carriage return are dropped, but a snapshot path keeps its
// case and inner blanks.
const GoodLine good_lines[] = {
    {"", CONTROL_NONE, 0, {}},
    {"   \t ", CONTROL_NONE, 0, {}},
    {"# key ENT", CONTROL_NONE, 0, {}},
    {"  #comment", CONTROL_NONE, 0, {}},
    {"key ENT", CONTROL_KEY, BUT_ENTER, {}},
    {"key enter", CONTROL_KEY, BUT_ENTER, {}},
    {"KEY Exit", CONTROL_KEY, BUT_EXIT, {}},
    {"key up\r", CONTROL_KEY, BUT_UP, {}},
    {"\tkey   DOWN  ", CONTROL_KEY, BUT_DOWN, {}},
    {"key left", CONTROL_KEY, BUT_LEFT, {}},
    {"key RIGHT", CONTROL_KEY, BUT_RIGHT, {}},
    {"key TRIMLV+", CONTROL_KEY, BUT_TRIM_LV_POS, {}},
    {"key trim_r-", CONTROL_KEY, BUT_TRIM_R_NEG, {}},
    {"release UP", CONTROL_RELEASE, BUT_UP, {}},
    {"hold UP 700", CONTROL_HOLD, BUT_UP, {700}},
    {"hold ent 1", CONTROL_HOLD, BUT_ENTER, {1}},
    {"hold ent 60000", CONTROL_HOLD, BUT_ENTER, {60000}},
    {"input THR -100", CONTROL_INPUT, INP_THROTTLE, {-10000}},
    {"input ail 100", CONTROL_INPUT, INP_AILERON, {10000}},
    {"input ELE 12.5", CONTROL_INPUT, INP_ELEVATOR, {1250}},
    {"input RUD -0.004", CONTROL_INPUT, INP_RUDDER, {0}},
    {"input RUD -0.005", CONTROL_INPUT, INP_RUDDER, {-1}},
    {"input AUX4 +33.33", CONTROL_INPUT, INP_AUX4, {3333}},
    {"input aux5 .5", CONTROL_INPUT, INP_AUX5, {50}},
    {"input aux5 5.", CONTROL_INPUT, INP_AUX5, {500}},
    {"input GEAR 1", CONTROL_INPUT, INP_GEAR1, {1}},
    {"input gear 0", CONTROL_INPUT, INP_GEAR0, {1}},
    {"input FMODE 2", CONTROL_INPUT, INP_FMOD2, {1}},
    {"input MIX 0", CONTROL_INPUT, INP_MIX0, {1}},
    {"input RUD DR 1", CONTROL_INPUT, INP_RUD_DR1, {1}},
    {"input ele_dr 1", CONTROL_INPUT, INP_ELE_DR1, {1}},
    {"input AIL DR 0", CONTROL_INPUT, INP_AIL_DR0, {1}},
    {"trainer 1 1500 1500 1100 1500", CONTROL_TRAINER, 1, {1500, 1500, 1100, 1500}},
    {"trainer 8 2200", CONTROL_TRAINER, 8, {2200}},
    {"trainer 1 800 900 1000 1100 1200 1300 1400 1500", CONTROL_TRAINER, 1,
     {800, 900, 1000, 1100, 1200, 1300, 1400, 1500}},
    {"trainer off", CONTROL_TRAINER, 0, {}},
    {"trainer OFF", CONTROL_TRAINER, 0, {}},
    {"snapshot shot.png", CONTROL_SNAPSHOT, 0, {}, "shot.png"},
    {"snapshot  my shots/a b.png  ", CONTROL_SNAPSHOT, 0, {}, "my shots/a b.png"},
    {"snapshot /tmp/\xc3\xa9t\xc3\xa9.png", CONTROL_SNAPSHOT, 0, {}, "/tmp/\xc3\xa9t\xc3\xa9.png"},
    {"wait 0", CONTROL_WAIT, 0, {0}},
    {"wait 500", CONTROL_WAIT, 0, {500}},
    {"WAIT 3600000", CONTROL_WAIT, 0, {3600000}},
    {"quit", CONTROL_QUIT, 0, {}},
    {"telem VOLT1 7.4", CONTROL_TELEM, TELEM_VODU_VOLT1, {74}},
    {"telem rpm2 12000", CONTROL_TELEM, TELEM_VODU_RPM2, {12000}},
    {"telem Temp3 -5", CONTROL_TELEM, TELEM_VODU_TEMP3, {-5}},
};

// One refused line and its message in full. Changing the wording in the parser means changing it
// here too.
struct BadLine {
    // Some lines break more than one rule, and the expected message fixes which check comes first.
    // The trainer line with twelve widths starts with 1, far below 800, yet the complaint is about
    // the number of widths.
    const char *line;
    // Columns count bytes from 1: in "key " followed by 0x01 the bad byte has index 4 and is
    // reported at column 5. Overlong words are cut to 40 characters and three dots, which keeps
    // the message short.
    const char *message;
};

// A whole number takes no sign here and one too big to hold is also "not a whole number", so "hold
// UP -5" and the twenty nines do not get the range message. Of two closing carriage returns the
// first is left in the line and refused at column 8. Bytes c2 85 are well-formed UTF-8 but encode
// a control character, so they are refused where the accented path among the good lines passes.
// The literal "\x01" "ENT" is split because E is a hex digit and would otherwise join the escape.
const BadLine bad_lines[] = {
    {"jump 3", "unknown command jump"},
    {"keys ENT", "unknown command keys"},
    {"key", "'key' misses a value"},
    {"key FIRE", "unknown button FIRE"},
    {"key ENT EXIT", "'key' has a value too many: EXIT"},
    {"key None", "unknown button None"},
    {"release", "'release' misses a value"},
    {"hold UP", "'hold' misses a value"},
    {"hold UP 0", "the time 0 is out of range 1..60000"},
    {"hold UP 60001", "the time 60001 is out of range 1..60000"},
    {"hold UP -5", "the time -5 is not a whole number of ms"},
    {"hold UP 7x", "the time 7x is not a whole number of ms"},
    {"hold UP 1.5", "the time 1.5 is not a whole number of ms"},
    {"hold UP 99999999999999999999", "the time 99999999999999999999 is not a whole number of ms"},
    {"hold UP 5 5", "'hold' has a value too many: 5"},
    {"input THR", "'input' misses a value"},
    {"input THR 100.01", "the percent 100.01 is out of range -100..100"},
    {"input THR -101", "the percent -101 is out of range -100..100"},
    {"input THR 1e2", "the value 1e2 is not a number"},
    {"input THR -", "the value - is not a number"},
    {"input THR .", "the value . is not a number"},
    {"input THROTTLE 5", "unknown input THROTTLE"},
    {"input LEFT 5", "unknown input LEFT"},
    {"input RIGHT_V 101", "the percent 101 is out of range -100..100"},
    {"input left_h x", "the value x is not a number"},
    {"input GEAR 2", "the switch position 2 is out of range 0..1"},
    {"input FMODE 3", "the switch position 3 is out of range 0..2"},
    {"input GEAR on", "the switch position on is not a whole number"},
    {"input GEAR 0.5", "the switch position 0.5 is not a whole number"},
    {"input THR 5 5 5", "'input' has a value too many: 5"},
    {"trainer", "'trainer' misses a value"},
    {"trainer 1", "'trainer' misses a value"},
    {"trainer 0 1500", "the first trainer channel 0 is out of range 1..8"},
    {"trainer 9 1500", "the first trainer channel 9 is out of range 1..8"},
    {"trainer one 1500", "the first trainer channel one is not a whole number"},
    {"trainer 1 799", "the pulse width 799 is out of range 800..2200"},
    {"trainer 1 1500 2201", "the pulse width 2201 is out of range 800..2200"},
    {"trainer 1 15OO", "the pulse width 15OO is not a whole number of us"},
    {"trainer 7 1500 1500 1500", "at most 2 pulse widths from trainer channel 7"},
    {"trainer 1 1 2 3 4 5 6 7 8 9 10 11 12", "at most 8 pulse widths from trainer channel 1"},
    {"snapshot", "'snapshot' misses a file name"},
    {"snapshot   ", "'snapshot' misses a file name"},
    {"wait", "'wait' misses a value"},
    {"wait 3600001", "the time 3600001 is out of range 0..3600000"},
    {"wait soon", "the time soon is not a whole number of ms"},
    {"quit now", "'quit' has a value too many: now"},
    {"telem", "'telem' misses a value"},
    {"telem VOLT1", "'telem' misses a value"},
    {"telem VOLT9 7", "unknown telemetry item VOLT9"},
    {"telem Fades 7", "unknown telemetry item Fades"},
    {"telem VOLT1 seven", "the value seven is not a number"},
    {"telem VOLT1 -1", "the value -1 is out of range for the item"},
    {"telem VOLT1 7,8", "the item takes at most 1 value"},
    {"key \x01" "ENT", "the line holds a byte that is not text (0x01 at column 5)"},
    {"key ENT\x7f", "the line holds a byte that is not text (0x7f at column 8)"},
    {"\xff\xfe", "the line holds a byte that is not text (0xff at column 1)"},
    {"snapshot a\xc3", "the line holds a byte that is not text (0xc3 at column 11)"},
    {"snapshot \xc2\x85", "the line holds a byte that is not text (0xc2 at column 10)"},
    {"key\nENT", "the line holds a byte that is not text (0x0a at column 4)"},
    {"key ENT\r\r", "the line holds a byte that is not text (0x0d at column 8)"},
    {"jump-jump-jump-jump-jump-jump-jump-jump-jump-jump", "unknown command jump-jump-jump-jump-jump-jump-jump-jump-..."},
    {"key \x1b[A", "the line holds a byte that is not text (0x1b at column 5)"},
};

class ControlLines : public GlobalsTest {
protected:
    // Item names depend on the telemetry type, so it has to be set before parsing. RPM2 belongs to
    // the type chosen here, while FadesA is unknown under it.
    void SetUp() override { TELEMETRY_SetType(TELEM_VODU); }
};

} // namespace

TEST_F(ControlLines, GoodLinesParseToTheirCommand)
{
    for (const GoodLine &g : good_lines) {
        ControlCommand cmd;
        // The buffer starts with text so that the empty message checked below must have been
        // written by a successful parse.
        char message[CONTROL_MESSAGE_LEN] = "unchanged";
        ASSERT_EQ(CONTROL_Parse(g.line, &cmd, message, sizeof message), 1) << g.line << ": " << message;
        EXPECT_STREQ(message, "") << g.line;
        EXPECT_EQ(cmd.kind, g.kind) << g.line;
        EXPECT_EQ(cmd.target, g.target) << g.line;
        // Takes just the first count values, so whatever lies behind them in the array does not
        // matter.
        EXPECT_EQ(std::vector<s32>(cmd.values, cmd.values + cmd.count), g.values) << g.line;
        EXPECT_STREQ(cmd.path, g.path) << g.line;
    }
}

TEST_F(ControlLines, BadLinesGiveOneMessageAndNoCommand)
{
    for (const BadLine &b : bad_lines) {
        ControlCommand cmd;
        // Fills the command with a pattern first, so that CONTROL_NONE below proves the parser
        // reset the kind on failure and did not merely leave it alone.
        memset(&cmd, 0x5A, sizeof cmd);
        char message[CONTROL_MESSAGE_LEN];
        EXPECT_EQ(CONTROL_Parse(b.line, &cmd, message, sizeof message), 0) << b.line;
        EXPECT_STREQ(message, b.message) << b.line;
        EXPECT_EQ(cmd.kind, CONTROL_NONE) << b.line;
        // A message has to stay on one line even if the input holds a line feed, which is why such
        // a byte is reported as 0x0a and not copied.
        EXPECT_EQ(strchr(message, '\n'), nullptr) << b.line;
    }
}

TEST_F(ControlLines, LineLengthIsCheckedAtItsLimit)
{
    ControlCommand cmd;
    char message[CONTROL_MESSAGE_LEN];
    // "snapshot " takes 9 characters, so the path fills the rest: with the limit of 255 that is
    // 246 letters.
    std::string longest = "snapshot " + std::string(CONTROL_LINE_MAX - 9, 'a');
    ASSERT_EQ(longest.size(), size_t(CONTROL_LINE_MAX));
    EXPECT_EQ(CONTROL_Parse(longest.c_str(), &cmd, message, sizeof message), 1) << message;
    EXPECT_EQ(strlen(cmd.path), size_t(CONTROL_LINE_MAX - 9));
    // The closing carriage return is not counted, so 256 bytes still pass when the last one is a
    // return.
    EXPECT_EQ(CONTROL_Parse((longest + "\r").c_str(), &cmd, message, sizeof message), 1) << message;

    // Length is checked before content: the second line is all blanks and the third a comment, and
    // both would be fine if they were short.
    for (const std::string &line : {longest + "a", std::string(100000, ' '), "# " + std::string(300, 'x')}) {
        EXPECT_EQ(CONTROL_Parse(line.c_str(), &cmd, message, sizeof message), 0);
        EXPECT_STREQ(message, "the line is longer than 255 characters");
    }
}

TEST_F(ControlLines, MessagesFitTheBufferGiven)
{
    ControlCommand cmd;
    char message[12];
    // The array is larger than the size passed on, and the filling shows whether anything is
    // written behind that size.
    memset(message, 'x', sizeof message);
    EXPECT_EQ(CONTROL_Parse("jump", &cmd, message, 8), 0);
    // Size 8 leaves room for seven letters and the terminator, so "unknown command jump" is cut
    // after its first word.
    EXPECT_STREQ(message, "unknown");
    // Index 8 is the first byte past the size given and must still hold the filling.
    EXPECT_EQ(message[8], 'x');
}

TEST(ControlDecimal, ReadsMillionths)
{
    // Values are in millionths. Digits after the sixth decimal are dropped, not rounded: 1.0000019
    // gives 1000001. The largest number taken is 1000000000, which makes 10 to the 15th and needs
    // 64 bits. Blanks are refused too, so a caller has to strip them first.
    const struct {
        const char *text;
        int ok;
        s64 value;
    } cases[] = {
        {"0", 1, 0}, {"7.4", 1, 7400000}, {"-7.4", 1, -7400000}, {"+1", 1, 1000000},
        {".25", 1, 250000}, {"1.0000019", 1, 1000001}, {"1000000000", 1, 1000000000000000},
        {"1000000001", 0, 0}, {"", 0, 0}, {"-", 0, 0}, {"1.2.3", 0, 0}, {"1,5", 0, 0},
        {" 1", 0, 0}, {"--1", 0, 0},
    };
    for (const auto &c : cases) {
        s64 v = 0;
        EXPECT_EQ(CONTROL_ReadDecimal(c.text, &v), c.ok) << c.text;
        // On failure the result variable is not looked at, so nothing is promised about its
        // content.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

namespace {

/* Carrying out lines on the headless handset, the button scan running
   every 5 ms as in the main loop */
class ControlApply : public GlobalsTest {
protected:
    // One call of the button callback, with the test clock at that moment, so that tests can check
    // the order and the time of events.
    struct Seen {
        u32 buttons;
        u8 flags;
        u32 at;
    };
    std::vector<Seen> seen;
    // The scan is handed the address of this member, so it must stay registered no longer than the
    // fixture lives; TearDown takes it out.
    buttonAction_t action{};
    // Time of the next step's start in ms. It moves in scan_for alone, so lines run one after
    // another share the same time.
    u32 now = 10000;

    // Static because the scan takes a plain function; the fixture comes back through the data
    // pointer given at registration.
    static u8 record(u32 buttons, u8 flags, void *data)
    {
        ControlApply &t = *static_cast<ControlApply *>(data);
        t.seen.push_back({buttons, flags, t.now});
        return 1;
    }
    void SetUp() override
    {
        HEADLESS_HandsetAtRest();
        CONTROL_Reset();
        // This scan runs before the callback is registered, so anything it still reports from an
        // earlier test does not land in seen.
        HEADLESS_ScanAt(now);
        BUTTON_RegisterCallback(&action, 0xFFFFFFFF, BUTTON_PRESS | BUTTON_RELEASE | BUTTON_LONGPRESS, record,
                                this);
    }
    void TearDown() override
    {
        // Unregistered before the closing scan below, which would otherwise add events to a
        // fixture about to go away.
        BUTTON_UnregisterCallback(&action);
        CONTROL_Reset();
        // Clears held buttons together with the presses and releases still waiting for a scan,
        // then scans once at a later time so that the next test starts with everything up.
        Gui.buttons = Gui.unseen_presses = Gui.pending_releases = 0;
        HEADLESS_ScanAt(now + 5);
        // A trainer line leaves this set, and later tests would otherwise run with trainer input
        // on.
        ppmSync = 0;
    }
    /* scans every 5 ms, polling the timed releases before each as an event pass does */
    void scan_for(u32 ms)
    {
        // The loop ends on equality, so ms must be a multiple of 5; any other value steps over the
        // end. For 20 ms there are four scans, the first one 5 ms after the present time.
        for (u32 end = now + ms; now != end;) {
            now += 5;
            HEADLESS_SetClock(now);
            // Polling comes before the scan so that a release falling due at this time is seen by
            // this very scan. In the other order it would be seen 5 ms late and the check for 700
            // ms would fail.
            CONTROL_Poll();
            BUTTON_Handler();
        }
    }
    // Counts events that carry at least one of the given flags, so flags can be combined.
    int count(u8 flags) const
    {
        int n = 0;
        for (const Seen &s : seen)
            n += (s.flags & flags) != 0;
        return n;
    }
};

} // namespace

TEST_F(ControlApply, KeyIsOnePressAndReleaseSeenByTheScan)
{
    run("key ENT");
    scan_for(20);
    // The key line leaves no time between press and release, yet the scan must report them as two
    // events in this order.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].buttons, BUTTON_MASK(BUT_ENTER));
    EXPECT_EQ(seen[0].flags, BUTTON_PRESS);
    EXPECT_EQ(seen[1].flags, BUTTON_RELEASE);
    EXPECT_EQ(Gui.buttons, 0u);
}

TEST_F(ControlApply, HoldReleasesAfterItsTimeWithLongPresses)
{
    run("hold UP 700");
    scan_for(600);
    EXPECT_EQ(count(BUTTON_PRESS), 1);
    // Just a lower bound, as the number of long press repeats in 600 ms is not what this test is
    // about.
    EXPECT_GE(count(BUTTON_LONGPRESS), 1);
    EXPECT_EQ(count(BUTTON_RELEASE), 0);
    EXPECT_NE(Gui.buttons & BUTTON_MASK(BUT_UP), 0u);
    // Takes the total to 750 ms, past the 700 ms of the hold.
    scan_for(150);
    EXPECT_EQ(Gui.buttons, 0u);
    ASSERT_EQ(count(BUTTON_RELEASE), 1);
    // The hold began at 10000, before the clock moved, so its release is due at 10700, which is
    // also a scan time.
    EXPECT_EQ(seen.back().at, 10000u + 700) << "the release is seen by the scan at 700 ms";
    EXPECT_NE(seen.back().flags & BUTTON_RELEASE, 0);
}

TEST_F(ControlApply, ReleaseEndsAHoldEarlyAndAKeyEndsIt)
{
    run("hold EXIT 60000");
    scan_for(50);
    run("release EXIT");
    scan_for(10);
    EXPECT_EQ(Gui.buttons, 0u);
    EXPECT_EQ(count(BUTTON_RELEASE), 1);

    // No scan runs between these two lines, so the hold and the key merge into one press and one
    // release. The totals of two below include the pair from EXIT above. Scanning for 200 ms goes
    // past the hold's 100 ms, where a timer left running could add another release.
    run("hold LEFT 100");
    run("key LEFT");
    scan_for(200);
    EXPECT_EQ(count(BUTTON_PRESS), 2);
    EXPECT_EQ(count(BUTTON_RELEASE), 2);
}

TEST_F(ControlApply, HoldAndReleaseBetweenScansIsStillSeen)
{
    // Both lines are carried out before the next scan. A scan that looked at the present button
    // state alone would find nothing, so the press has to be remembered until it is reported, and
    // the release after it.
    run("hold RIGHT 60000");
    run("release RIGHT");
    scan_for(10);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].flags, BUTTON_PRESS);
    EXPECT_EQ(seen[1].flags, BUTTON_RELEASE);
}

TEST_F(ControlApply, InputsMoveWhatTheMixerReads)
{
    // Expected values are in hundredths of a percent, the scale of the parsed command, so -75.25
    // is read back as -7525.
    const struct {
        const char *line;
        int input;
        s16 value;
    } cases[] = {
        {"input THR -100", INP_THROTTLE, -10000}, {"input THR 100", INP_THROTTLE, 10000},
        {"input AIL 12.5", INP_AILERON, 1250},    {"input ELE -33", INP_ELEVATOR, -3300},
        {"input RUD 0", INP_RUDDER, 0},           {"input AUX4 50", INP_AUX4, 5000},
        {"input AUX5 -75.25", INP_AUX5, -7525},
    };
    for (const auto &c : cases) {
        run(c.line);
        /* a stick's function from the stick that the stick mode gives it */
        EXPECT_EQ(CHAN_ReadInput(MIXER_MapChannel(static_cast<u8>(c.input))), c.value) << c.line;
    }
    // Choosing a position must also turn the other one off: the chosen input reads positive and
    // the other negative. For the three-position FMODE just position 0 is checked as the one left.
    const struct {
        const char *line;
        int on, off;
    } switches[] = {
        {"input GEAR 1", INP_GEAR1, INP_GEAR0},       {"input GEAR 0", INP_GEAR0, INP_GEAR1},
        {"input FMODE 2", INP_FMOD2, INP_FMOD0},      {"input MIX 1", INP_MIX1, INP_MIX0},
        {"input RUD DR 1", INP_RUD_DR1, INP_RUD_DR0}, {"input ELE DR 1", INP_ELE_DR1, INP_ELE_DR0},
        {"input AIL DR 1", INP_AIL_DR1, INP_AIL_DR0},
    };
    for (const auto &s : switches) {
        run(s.line);
        EXPECT_GT(CHAN_ReadInput(s.on), 0) << s.line;
        EXPECT_LT(CHAN_ReadInput(s.off), 0) << s.line;
    }
}

TEST_F(ControlApply, QuitSetsThePowerSwitch)
{
    // Cleared first so that the 1 below can come from nothing but the quit line.
    Gui.powerdown = 0;
    run("quit");
    EXPECT_EQ(Gui.powerdown, 1);
    EXPECT_EQ(PWR_CheckPowerSwitch(), 1);
}

TEST_F(ControlApply, WaitAndCommentsChangeNothing)
{
    const u32 buttons = Gui.buttons;
    const u8 sync = ppmSync;
    run("wait 500");
    // A command behind the comment sign must not be carried out; powerdown still being 0 below
    // shows that.
    run("# quit");
    EXPECT_EQ(Gui.buttons, buttons);
    EXPECT_EQ(ppmSync, sync);
    EXPECT_EQ(Gui.powerdown, 0);
}

TEST_F(ControlApply, TrainerPulsesReachTheTrainerInputs)
{
    // A width becomes its distance from the centre, scaled so that the delta is 10000 and limited
    // to that. With 1500 and 400, 1900 gives 10000, and 2200 would give 17500 but is held at
    // 10000.
    Model.ppmin_centerpw = 1500;
    Model.ppmin_deltapw = 400;
    for (int j = 0; j < 8; j++)
        ppmChannels[j] = 1234;
    // Channel 2 is index 1, so five widths fill indexes 1 to 5. Indexes 0, 6 and 7 keep the 1234
    // written above.
    run("trainer 2 1500 1900 1100 2200 800");
    EXPECT_EQ(ppmSync, 1);
    const s16 expected[8] = {1234, 0, 10000, -10000, 10000, -10000, 1234, 1234};
    for (int j = 0; j < 8; j++)
        EXPECT_EQ(ppmChannels[j], expected[j]) << j;

    // Another centre and delta show that the model's settings are used: 1570 is 50 above 1520, and
    // 50 * 10000 / 500 is 1000; 1270 is 250 below, giving -5000.
    Model.ppmin_centerpw = 1520;
    Model.ppmin_deltapw = 500;
    run("trainer 1 1570 1270");
    EXPECT_EQ(ppmChannels[0], 1000);
    EXPECT_EQ(ppmChannels[1], -5000);

    run("trainer off");
    EXPECT_EQ(ppmSync, 0);
    EXPECT_EQ(ppmChannels[0], 1000) << "the last values stay, as the port keeps them";
}

namespace {

/* Telemetry lines go through the record as a receiver's frames would */
class ControlTelemetry : public GlobalsTest {
protected:
    void SetUp() override
    {
        memset(&Telemetry, 0, sizeof Telemetry);
        // No unit flags, so values are taken as metric unless a test sets others.
        Transmitter.telem = 0;
    }
    void TearDown() override { memset(&Telemetry, 0, sizeof Telemetry); }
    /* Marked updated in this period (the last period's marks are the
       alarm pass's, left by earlier tests) */
    static bool marked(int item) { return Telemetry.updated[item / 8] & (1u << (item % 8)); }
    // Gives the message of a line that must be refused. If the line is accepted it returns
    // "parsed", which matches no expected message and so fails the comparison with a readable
    // reason.
    std::string fails(const char *line)
    {
        ControlCommand cmd;
        char message[CONTROL_MESSAGE_LEN];
        if (CONTROL_Parse(line, &cmd, message, sizeof message))
            return "parsed";
        return message;
    }
    struct Case {
        const char *line;
        int item;
        s32 value;
    };
    // Runs cases under one telemetry type and one set of unit flags. Each case must change its own
    // item and mark no other, so the record is cleared before every line; marks from the line
    // before would otherwise fail it.
    void check(int type, u8 units, const std::vector<Case> &cases)
    {
        for (const Case &c : cases) {
            memset(&Telemetry, 0, sizeof Telemetry);
            TELEMETRY_SetType(type);
            // Set before the line runs, because the typed number is converted from the units
            // chosen here to those of the record.
            Transmitter.telem = units;
            run(c.line);
            EXPECT_EQ(TELEMETRY_GetValue(c.item), c.value) << c.line;
            EXPECT_TRUE(marked(c.item)) << c.line;
            // Items are numbered from 1, and TELEM_GPS_HEADING is the last one looked at.
            for (int other = 1; other <= TELEM_GPS_HEADING; other++)
                if (other != c.item) {
                    EXPECT_FALSE(marked(other)) << c.line << " marks " << other;
                }
        }
    }
};

} // namespace

TEST_F(ControlTelemetry, VoduItemsInTheUnitsThePagesShow)
{
    // Volts are kept in tenths and rounded, so 12.06 gives 121. Positions are in thousandths of an
    // arc second, 3600000 to the degree, so the half degree in 48.5 adds 1800000. Altitude and
    // speed are in thousandths. Time is packed into one number, from the top: year since 2000,
    // month, day, hour, minute and second, at bits 26, 22, 17, 12, 6 and 0. Without a date the
    // upper fields stay 0.
    check(TELEM_VODU, 0, {
        {"telem VOLT1 7.4", TELEM_VODU_VOLT1, 74},
        {"telem volt2 12.06", TELEM_VODU_VOLT2, 121},
        {"telem Volt3 0", TELEM_VODU_VOLT3, 0},
        {"telem TEMP1 25", TELEM_VODU_TEMP1, 25},
        {"telem TEMP4 -12", TELEM_VODU_TEMP4, -12},
        {"telem RPM1 12000", TELEM_VODU_RPM1, 12000},
        {"telem RPM2 65535", TELEM_VODU_RPM2, 65535},
        {"telem Latitude 48.5", TELEM_GPS_LAT, 48 * 3600000 + 1800000},
        {"telem LONGITUDE -11.25", TELEM_GPS_LONG, -(11 * 3600000 + 900000)},
        {"telem altitude 520.5", TELEM_GPS_ALT, 520500},
        {"telem speed 12.345", TELEM_GPS_SPEED, 12345},
        {"telem time 13:45:30 2026-12-22", TELEM_GPS_TIME,
         static_cast<s32>(26u << 26 | 12u << 22 | 22u << 17 | 13u << 12 | 45u << 6 | 30u)},
        {"telem time 01:02:03", TELEM_GPS_TIME, static_cast<s32>(1u << 12 | 2u << 6 | 3u)},
    });
    // The same items typed in Fahrenheit and feet: (212 - 32) * 5 / 9 is 100, and -40 is equal on
    // both scales. Altitude uses 3.28 feet to the metre, so 328 gives exactly 100000. The feet
    // flag also makes speed miles per hour, where 2.237 is 1000 mm/s.
    check(TELEM_VODU, TELEMUNIT_FAREN | TELEMUNIT_FEET, {
        {"telem TEMP2 212", TELEM_VODU_TEMP2, 100},
        {"telem TEMP2 -40", TELEM_VODU_TEMP2, -40},
        {"telem altitude 328", TELEM_GPS_ALT, 100000},
        {"telem speed 2.237", TELEM_GPS_SPEED, 1000},
    });
}

TEST_F(ControlTelemetry, DsmItemsByTheirOwnNames)
{
    check(TELEM_DSM, 0, {
        {"telem FadesA 3", TELEM_DSM_FLOG_FADESA, 3},
        {"telem fadesr 255", TELEM_DSM_FLOG_FADESR, 255},
        {"telem Loss 7", TELEM_DSM_FLOG_FRAMELOSS, 7},
        {"telem Holds 1", TELEM_DSM_FLOG_HOLDS, 1},
        {"telem Volt1 4.9", TELEM_DSM_FLOG_VOLT1, 49},
        {"telem Volt2 11.1", TELEM_DSM_FLOG_VOLT2, 111},
        {"telem RPM 3000", TELEM_DSM_FLOG_RPM1, 3000},
        {"telem Temp 41", TELEM_DSM_FLOG_TEMP1, 41},
    });
    TELEMETRY_SetType(TELEM_DSM);
    EXPECT_EQ(fails("telem RPM1 3000"), "unknown telemetry item RPM1");
    EXPECT_EQ(fails("telem TEMP2 3"), "unknown telemetry item TEMP2");
    // These counters end at 255, the largest value accepted in the list above.
    EXPECT_EQ(fails("telem FadesA 256"), "the value 256 is out of range for the item");
    TELEMETRY_SetType(TELEM_VODU);
    EXPECT_EQ(fails("telem FadesA 3"), "unknown telemetry item FadesA");
}

TEST_F(ControlTelemetry, GpsGroupSetsPositionAndAltitude)
{
    // The GPS group must be known under both types, with the same result.
    for (int type : {TELEM_VODU, TELEM_DSM}) {
        memset(&Telemetry, 0, sizeof Telemetry);
        TELEMETRY_SetType(type);
        run("telem GPS 48.1,11.5,520");
        EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_LAT), 48 * 3600000 + 360000);
        EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_LONG), 11 * 3600000 + 1800000);
        EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_ALT), 520000);
        for (int item : {TELEM_GPS_LAT, TELEM_GPS_LONG, TELEM_GPS_ALT})
            EXPECT_TRUE(marked(item)) << item;
        EXPECT_FALSE(marked(TELEM_GPS_SPEED));
    }
    // Clears the altitude mark left by the loop, so that its absence after a line with two values
    // means something.
    memset(&Telemetry, 0, sizeof Telemetry);
    run("telem gps -33.9, -151.2");
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_LAT), -(33 * 3600000 + 3240000));
    EXPECT_EQ(TELEMETRY_GetValue(TELEM_GPS_LONG), -(151 * 3600000 + 720000));
    EXPECT_FALSE(marked(TELEM_GPS_ALT));

    // The numbers of about 31 million and one billion degrees check that the range is tested
    // before scaling: times 3600000 they are far beyond 32 bits and a wrapped result could look
    // valid. An empty place between or after commas is an error, not a 0.
    const struct {
        const char *line;
        const char *message;
    } bad[] = {
        {"telem GPS 48.1", "the item takes at least 2 values"},
        {"telem GPS 48.1,11.5,520,3", "the item takes at most 3 values"},
        {"telem GPS 91,11.5", "the value 91 is out of range for the item"},
        {"telem GPS 48,180.5", "the value 180.5 is out of range for the item"},
        {"telem GPS -31350350,1", "the value -31350350 is out of range for the item"},
        {"telem GPS 1,999999999.9", "the value 999999999.9 is out of range for the item"},
        {"telem GPS 48,,520", "a value is missing"},
        {"telem GPS 48,11,", "a value is missing"},
        {"telem GPS 48,east", "the value east is not a number"},
        {"telem time 25:00:00", "the time 25:00:00 is out of range"},
        {"telem time 12:00", "the time 12:00 is not HH:MM:SS [YYYY-MM-DD]"},
        {"telem time 12:00:00 2026-12", "the time 12:00:00 2026-12 is not HH:MM:SS [YYYY-MM-DD]"},
        {"telem Altitude 1,2", "the item takes at most 1 value"},
    };
    memset(&Telemetry, 0, sizeof Telemetry);
    for (const auto &b : bad) {
        EXPECT_EQ(fails(b.line), b.message) << b.line;
        // Refused lines must leave the record alone, so no mark may appear after any of them.
        for (u8 bits : Telemetry.updated)
            EXPECT_EQ(bits, 0) << b.line;
    }
}

TEST_F(ControlTelemetry, ALowVoltageSoundsItsAlarm)
{
    TELEMETRY_SetType(TELEM_VODU);
    memset(Model.telem_alarm, 0, sizeof Model.telem_alarm);
    Model.telem_alarm[0] = TELEM_VODU_VOLT1;
    // In tenths of a volt like the item itself, so the alarm limit is 7.0 volts: 7.4 is stored as
    // 74 and stays above it, 6.8 as 68 falls below.
    Model.telem_alarm_val[0] = 70;
    Model.telem_flags = 1;  /* at or below */
    u32 now = 100000;
    run("telem VOLT1 7.4");
    // Sixty passes 100 ms apart cover six seconds in which a good voltage must raise no alarm.
    for (int i = 0; i < 60; i++, now += 100) {
        HEADLESS_SetClock(now);
        TELEMETRY_Alarm();
    }
    EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1), 0);
    run("telem VOLT1 6.8");
    // The alarm has to be up after three seconds of passes with the low value, and the loop after
    // it allows the same time for it to go away again.
    for (int i = 0; i < 30; i++, now += 100) {
        HEADLESS_SetClock(now);
        TELEMETRY_Alarm();
    }
    EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1), 1);
    run("telem VOLT1 7.4");
    for (int i = 0; i < 30; i++, now += 100) {
        HEADLESS_SetClock(now);
        TELEMETRY_Alarm();
    }
    EXPECT_EQ(TELEMETRY_HasAlarm(TELEM_VODU_VOLT1), 0);
}

TEST_F(ControlApply, SnapshotPathsAreTakenFromTheBaseDirectory)
{
    ScratchDir scratch("control-shot");
    ASSERT_EQ(mkdir("root", 0755), 0);
    // The base is set while still outside root, as later relative snapshot names must not follow
    // the change of directory.
    ASSERT_EQ(CONTROL_SetBaseDir(scratch.path().c_str()), 1);
    ASSERT_EQ(chdir("root"), 0);  /* as the program changes into the filesystem root */
    run("snapshot shot.png");
    // An absolute path is used as it stands, without the base in front.
    run(("snapshot " + scratch.path() + "/root/abs.png").c_str());
    // Back to the scratch directory, which the relative names in the checks below are counted
    // from.
    ASSERT_EQ(chdir(".."), 0);
    struct stat st;
    EXPECT_EQ(stat("shot.png", &st), 0);
    EXPECT_NE(stat("root/shot.png", &st), 0);
    EXPECT_EQ(stat("root/abs.png", &st), 0);

    ControlCommand cmd;
    char message[CONTROL_MESSAGE_LEN];
    // Parsing does not look at the file system, so the missing directory shows up as a failure of
    // carrying the line out.
    ASSERT_EQ(CONTROL_Parse("snapshot no/such/dir/x.png", &cmd, message, sizeof message), 1);
    EXPECT_EQ(CONTROL_Apply(&cmd, message, sizeof message), 0);
    EXPECT_NE(message[0], '\0');
    EXPECT_EQ(strchr(message, '\n'), nullptr);

    /* only where nothing or an earlier picture is: a FIFO stays a FIFO */
    ASSERT_EQ(mkfifo("fifo.png", 0644), 0);
    ASSERT_EQ(CONTROL_Parse("snapshot fifo.png", &cmd, message, sizeof message), 1);
    EXPECT_EQ(CONTROL_Apply(&cmd, message, sizeof message), 0);
    EXPECT_STREQ(message, ("Couldn't write snapshot " + scratch.path() + "/fifo.png: Is a FIFO").c_str());
    // The failed snapshot must neither replace the FIFO nor leave its temporary file behind.
    ASSERT_EQ(lstat("fifo.png", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(lstat("fifo.png.tmp", &st), 0);
    // A path of CONTROL_PATH_LEN characters leaves no room for the terminator and is refused.
    EXPECT_EQ(CONTROL_SetBaseDir(std::string(CONTROL_PATH_LEN, 'd').c_str()), 0);
    EXPECT_EQ(CONTROL_SetBaseDir(""), 1);
}
