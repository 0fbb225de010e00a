/* Sticks named by control lines and by the joystick's mapping, in each stick
   mode: the channel monitor's stick input view and a model's channels follow
   the function named; a physical name moves that stick whatever the mode. */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "joystick_events.h"
#include "mixer.h"
#include "page_fixture.h"
#include "screen_model.h"
#include "target/common/emu/outside/control.h"
#include "target/common/emu/outside/joystick.h"

namespace {

const char *const FUNCTIONS[4] = {"AIL", "ELE", "THR", "RUD"};

/* The physical stick (1 RIGHT_H, 2 LEFT_V, 3 RIGHT_V, 4 LEFT_H) that holds
   each function in each stick mode, as the handset's stick-mode table has it:
   the throttle is the right stick's vertical in modes 1 and 3, the left one's
   in modes 2 and 4. */
struct ModeSticks {
    Mode mode;
    int ail, ele, thr, rud;
};
const ModeSticks MODES[] = {
    {MODE_1, 1, 2, 3, 4},
    {MODE_2, 1, 3, 2, 4},
    {MODE_3, 4, 2, 3, 1},
    {MODE_4, 4, 3, 2, 1},
};

/* A plane whose channels 1 to 4 follow AIL, ELE, THR and RUD one to one,
   watched on the channel monitor's stick input view. */
class StickNames : public PageTest {
protected:
    char message[CONTROL_MESSAGE_LEN] = "";

    void SetUp() override
    {
        PageTest::SetUp();
        clear_model(1);
        Model.type = MODELTYPE_PLANE;
        Model.protocol = PROTOCOL_VODU;
        Model.num_channels = 4;
        MIXER_Init();
        for (u8 ch = 0; ch < 4; ch++) {
            Mixer m{};
            m.src = static_cast<u8>(INP_AILERON + ch);
            m.dest = ch;
            m.scalar = 100;
            Model.templates[ch] = MIXERTEMPLATE_SIMPLE;
            ASSERT_EQ(MIXER_SetMixers(&m, 1), 1);
        }
        PAGE_ChantestResetView();
        open_page(PAGEID_CHANMON);
        press(BUT_RIGHT);
        ASSERT_NE(SCREEN_Find("Stick input"), nullptr) << SCREEN_Describe();
    }
    void TearDown() override
    {
        JOYSTICK_Close();
        unlink(JOYSTICK_MAPPING_FILE);
        JOYSTICK_ReadMapping(message, sizeof message);  /* the default again */
        PAGE_ChantestExit();
        PAGE_ChantestResetView();
        MIXER_Init();
        PageTest::TearDown();
    }

    /* The handset as it starts in a stick mode: the throttle stick low,
       the others centred, nothing held by a script or a joystick. */
    static void at_rest(Mode mode)
    {
        HEADLESS_HandsetAtRest();
        Transmitter.mode = mode;
        set_stick_positions();
        Gui.held_inputs = 0;
    }

    void run(const char *line)
    {
        ControlCommand cmd;
        ASSERT_EQ(CONTROL_Parse(line, &cmd, message, sizeof message), 1) << line << ": " << message;
        ASSERT_EQ(CONTROL_Apply(&cmd, message, sizeof message), 1) << line << ": " << message;
    }

    /* Opens a recording of events as the joystick, reads the mapping of
       the scratch directory and takes the events in. */
    void play(const std::vector<js_event> &events)
    {
        write_file("events.js", bytes_of(events));
        ASSERT_EQ(JOYSTICK_Open("events.js", message, sizeof message), 1) << message;
        ASSERT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1) << message;
        JOYSTICK_Poll();
    }

    /* A mixer pass and a pass of the page, then the values the stick input
       view shows by input name (the sticks are on its first two rows). */
    std::map<std::string, std::string> stick_view()
    {
        MIXER_CalcChannels();
        page_event();
        std::vector<ScreenObject> labels;
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.scrollable == &gui_objs.u.chantest.scrollable && o.row >= 0 && o.type == Label)
                labels.push_back(o);
        std::map<std::string, std::string> shown;
        for (size_t i = 0; i + 1 < labels.size(); i += 2)
            shown[labels[i].text] = labels[i + 1].text;
        return shown;
    }

    /* The view shows the four functions at these percentages, and channels
       1 to 4 carry them. */
    void expect_functions(const int (&percent)[4])
    {
        const auto shown = stick_view();
        for (int f = 0; f < 4; f++) {
            const auto at = shown.find(FUNCTIONS[f]);
            ASSERT_NE(at, shown.end()) << FUNCTIONS[f] << " is not shown\n" << SCREEN_Describe();
            EXPECT_EQ(at->second, std::to_string(percent[f])) << FUNCTIONS[f] << " in the stick input view";
            EXPECT_EQ(Channels[f], percent[f] * 100) << "channel " << f + 1 << " (" << FUNCTIONS[f] << ")";
        }
    }
};

} // namespace

TEST_F(StickNames, InputLinesMoveTheFunctionNamedInEveryStickMode)
{
    for (const ModeSticks &m : MODES) {
        SCOPED_TRACE("stick mode " + std::to_string(m.mode));
        at_rest(m.mode);
        run("input AIL 10");
        run("input ELE 20");
        run("input THR 30");
        run("input RUD 40");
        expect_functions({10, 20, 30, 40});
        /* each on the stick that holds it in this mode (the window's read-outs) */
        EXPECT_EQ(CHAN_ReadInput(m.ail), 1000);
        EXPECT_EQ(CHAN_ReadInput(m.ele), 2000);
        EXPECT_EQ(CHAN_ReadInput(m.thr), 3000);
        EXPECT_EQ(CHAN_ReadInput(m.rud), 4000);

        /* full throttle is the throttle channel at full, the elevator stays */
        run("input THR 100");
        expect_functions({10, 20, 100, 40});
        run("input thr -100");
        expect_functions({10, 20, -100, 40});
    }
}

TEST_F(StickNames, PhysicalNamesMoveTheirStickWhateverTheMode)
{
    const char *const PHYSICAL[4] = {"RIGHT_H", "LEFT_V", "RIGHT_V", "LEFT_H"};
    for (const ModeSticks &m : MODES) {
        const int holder[4] = {m.ail, m.ele, m.thr, m.rud};
        for (int stick = 1; stick <= 4; stick++) {
            SCOPED_TRACE("stick mode " + std::to_string(m.mode) + ", " + PHYSICAL[stick - 1]);
            at_rest(m.mode);
            for (int f = 0; f < 4; f++)
                run(("input " + std::string(FUNCTIONS[f]) + " 0").c_str());
            run(("input " + std::string(PHYSICAL[stick - 1]) + " 60").c_str());
            EXPECT_EQ(CHAN_ReadInput(stick), 6000) << "the stick itself";
            int percent[4] = {};
            for (int f = 0; f < 4; f++)
                percent[f] = holder[f] == stick ? 60 : 0;
            expect_functions(percent);
        }
    }
    /* matched without regard to case */
    at_rest(MODE_2);
    run("input left_v 25");
    EXPECT_EQ(CHAN_ReadInput(2), 2500);
    EXPECT_EQ(stick_view()["THR"], "25");
}

/* A line, or a joystick event, is taken by the stick mode in force when
   it is carried out: a stick once moved stays where it is when the mode
   changes. */
TEST_F(StickNames, AModeChangedBetweenLinesCountsFromTheNextLine)
{
    at_rest(MODE_2);
    run("input THR 100");
    Transmitter.mode = MODE_1;
    run("input THR -50");
    /* the left stick still stands at the top: the elevator of mode 1 */
    EXPECT_EQ(CHAN_ReadInput(2), 10000);
    EXPECT_EQ(CHAN_ReadInput(3), -5000);
    expect_functions({0, 100, -50, 0});

    at_rest(MODE_2);
    play({axis(2, 32767)});
    Transmitter.mode = MODE_4;
    play({axis(0, -32767)});
    Transmitter.mode = MODE_1;
    play({axis(2, 16384)});
    EXPECT_EQ(CHAN_ReadInput(2), 10000) << "LEFT_V: THR of mode 2";
    EXPECT_EQ(CHAN_ReadInput(4), -10000) << "LEFT_H: AIL of mode 4";
    EXPECT_EQ(CHAN_ReadInput(3), 5000) << "RIGHT_V: THR of mode 1";
    expect_functions({0, 100, 50, -100});  /* as mode 1 reads the sticks */
}

/* The keys move physical sticks: after 'input THR 40' in mode 2 the left
   stick's key (q) steps the throttle on from the nearest step. */
TEST_F(StickNames, TheThrottleStickKeyTakesOnFromAnInputLine)
{
    at_rest(MODE_2);
    run("input THR 40");
    EMU_KeyDown("q", 'q', 0);
    EMU_KeyUp("q", 'q', 0);
    expect_functions({0, 0, 60, 0});
}

/* Axes 0 to 3 at 10, 20, 30 and 40 percent: AIL, ELE, THR and RUD by the
   default mapping. */
const std::vector<js_event> FOUR_AXES = {axis(0, 3277), axis(1, 6554), axis(2, 9831), axis(3, 13107)};

TEST_F(StickNames, JoystickDefaultAxesMoveTheFunctionsByTheMode)
{
    for (Mode mode : {MODE_2, MODE_3}) {
        SCOPED_TRACE("stick mode " + std::to_string(mode));
        at_rest(mode);
        play(FOUR_AXES);
        expect_functions({10, 20, 30, 40});
        play({axis(2, 32767)});
        expect_functions({10, 20, 100, 40});
    }
}

TEST_F(StickNames, JoystickMappingNamesFunctionsOrPhysicalSticks)
{
    write_file(JOYSTICK_MAPPING_FILE,
               "[axes]\n"
               "0 = LEFT_V\n"
               "1 = !right_v\n"
               "2 = RUD\n"
               "3 = AIL\n");
    struct Case {
        Mode mode;
        int percent[4];  /* AIL ELE THR RUD */
    };
    /* the left stick's vertical at 10 and the right one's at -20 are the
       throttle and the elevator in mode 2, the other way round in mode 3;
       the aileron and the rudder swap their sticks in mode 3 and go with them */
    const Case cases[] = {
        {MODE_2, {40, -20, 10, 30}},
        {MODE_3, {40, 10, -20, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("stick mode " + std::to_string(c.mode));
        at_rest(c.mode);
        play(FOUR_AXES);
        EXPECT_EQ(CHAN_ReadInput(2), 1000) << "LEFT_V";
        EXPECT_EQ(CHAN_ReadInput(3), -2000) << "RIGHT_V";
        expect_functions(c.percent);
    }
}
