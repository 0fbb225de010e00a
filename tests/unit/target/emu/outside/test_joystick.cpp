/* The joystick reader fed from files of recorded joystick events: axes and
   buttons reach the inputs through the default and a file's mapping, the
   keys keep working beside it, and devices it cannot use are one message. */
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "joystick_events.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/outside/joystick.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* An input and the value CHAN_ReadInput should give for it. */
struct Reading {
    int input;
    s16 value;
};

class Joystick : public GlobalsTest {
protected:
    ScratchDir scratch{"joystick"};
    char message[JOYSTICK_MESSAGE_LEN] = "";

    void SetUp() override
    {
        HEADLESS_HandsetAtRest();
        /* stick mode 1: a stick's function is the stick of its number (the
           other modes are the stick-name tests') */
        Transmitter.mode = MODE_1;
        Gui.held_inputs = 0;
    }
    void TearDown() override
    {
        JOYSTICK_Close();
        unlink(JOYSTICK_MAPPING_FILE);
        JOYSTICK_ReadMapping(message, sizeof message);  /* the default again */
    }

    /* Opens a recording of events as the device, reads the mapping of the
       scratch directory and takes the events in. */
    void play(const std::vector<js_event> &events)
    {
        write_file("events.js", bytes_of(events));
        ASSERT_EQ(JOYSTICK_Open("events.js", message, sizeof message), 1) << message;
        ASSERT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1) << message;
        JOYSTICK_Poll();
    }

    void expect(const std::vector<Reading> &readings)
    {
        for (const Reading &r : readings)
            EXPECT_EQ(CHAN_ReadInput(r.input), r.value) << "input " << r.input;
    }
};

} // namespace

TEST_F(Joystick, DefaultMappingPutsAxesOnSticksAndButtonsOnSwitches)
{
    play({
        axis(0, 32767, true), axis(1, -32767, true), axis(2, 16384, true), axis(3, -32768, true),
        axis(4, 0, true), axis(5, -16383, true), axis(6, 32767, true),
        button(0, true, true), button(1, false, true), button(2, true, true), button(3, false, true),
        button(4, false, true), button(5, true, true), button(6, false, true), button(7, true, true),
        /* later events win over the start-up state */
        axis(4, 3277), button(3, true), button(3, false), button(4, true),
    });
    expect({
        {INP_AILERON, 10000}, {INP_ELEVATOR, -10000}, {INP_THROTTLE, 5000}, {INP_RUDDER, -10000},
        {INP_AUX4, 1000}, {INP_AUX5, -4999},
        {INP_GEAR0, -10000}, {INP_GEAR1, 10000},
        /* MIX1 released, MIX2 pressed: the higher pressed position */
        {INP_MIX0, -10000}, {INP_MIX1, -10000}, {INP_MIX2, 10000},
        {INP_FMOD0, -10000}, {INP_FMOD1, -10000}, {INP_FMOD2, 10000},
        {INP_RUD_DR1, 10000}, {INP_ELE_DR1, -10000}, {INP_ELE_DR0, 10000}, {INP_AIL_DR1, 10000},
    });
    /* axis 6 is unassigned by default: nothing else moved */
    EXPECT_EQ(Gui.held_inputs, 0x7Eu);
}

TEST_F(Joystick, MappingFileReassignsAndInverts)
{
    write_file(JOYSTICK_MAPPING_FILE,
               "; a gamepad\n"
               "[axes]\n"
               "0 = !THR\n"
               "2 = ail\n"
               "3 = none\n"
               "7 = FMODE      ; an axis on a three-position switch\n"
               "[buttons]\n"
               "0 = RUD_DR1\n"
               "9 = !GEAR1\n");
    play({
        axis(0, 32767), axis(2, -16384), axis(3, 32767), axis(7, 0),
        button(0, true), button(9, true),
    });
    expect({
        {INP_THROTTLE, -10000}, {INP_AILERON, -5000},
        {INP_ELEVATOR, -10000},  /* axis 1 keeps its default: untouched here, the key position */
        {INP_RUDDER, 0},         /* unassigned: the key position */
        {INP_FMOD1, 10000},
        {INP_RUD_DR1, 10000},
        {INP_GEAR0, 10000},      /* an inverted button pressed: its switch back at the first position */
    });
    EXPECT_EQ(JOYSTICK_AxisMap(1).input, INP_ELEVATOR);
    EXPECT_EQ(JOYSTICK_ButtonMap(0).input, INP_RUD_DR1);

    /* the switch axis in thirds, the inverted button released */
    write_file("more.js", bytes_of({axis(7, -32767), button(9, false)}));
    ASSERT_EQ(JOYSTICK_Open("more.js", message, sizeof message), 1);
    JOYSTICK_Poll();
    expect({{INP_FMOD0, 10000}, {INP_GEAR1, 10000}});
}

TEST_F(Joystick, BadMappingLineIsOneMessageWithItsLineAndTheRestCounts)
{
    struct Case {
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"[axes]\n0 = RUD\n1 = WHEEL\n", "joystick.ini line 3: [axes] 1 = WHEEL: no such input"},
        {"[buttons]\n0 = MIX2\n\n1 = THR\n", "joystick.ini line 4: [buttons] 1 = THR: a button sets a switch position"},
        {"[buttons]\n0 = LEFT_V\n", "joystick.ini line 2: [buttons] 0 = LEFT_V: a button sets a switch position"},
        {"[axes]\n16 = AIL\n0 = RUD\n", "joystick.ini line 2: [axes] 16 = AIL: axes are numbered 0 to 15"},
        {"[axis]\n0 = RUD\n", "joystick.ini line 2: [axis] 0 = RUD: the sections are [axes] and [buttons]"},
        {"[axes]\n0 RUD\n", "joystick.ini line 2: not a setting"},
    };
    for (const Case &c : cases) {
        write_file(JOYSTICK_MAPPING_FILE, c.text);
        message[0] = '\0';
        EXPECT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 0) << c.text;
        EXPECT_STREQ(message, c.message);
    }
    /* the good lines around the bad ones were taken */
    write_file(JOYSTICK_MAPPING_FILE, "[axes]\n0 = RUD\n1 = WHEEL\n2 = !AUX4\n");
    JOYSTICK_ReadMapping(message, sizeof message);
    EXPECT_EQ(JOYSTICK_AxisMap(0).input, INP_RUDDER);
    EXPECT_EQ(JOYSTICK_AxisMap(1).input, INP_ELEVATOR);
    EXPECT_EQ(JOYSTICK_AxisMap(2).input, INP_AUX4);
    EXPECT_EQ(JOYSTICK_AxisMap(2).inverted, 1);
}

TEST_F(Joystick, KeysKeepWorkingBesideIt)
{
    play({axis(2, 13107), button(0, true)});  /* THR at 40 %, GEAR1 */
    expect({{INP_THROTTLE, 4000}, {INP_GEAR1, 10000}});
    /* a key step takes the stick back from the nearest step; a key toggles the switch */
    EMU_KeyDown("e", 'e', 0);
    EMU_KeyUp("e", 'e', 0);
    EMU_KeyDown("z", 'z', 0);
    EMU_KeyUp("z", 'z', 0);
    expect({{INP_THROTTLE, 6000}, {INP_GEAR0, 10000}});
    /* the next event takes the stick again */
    write_file("later.js", bytes_of({axis(2, -32767)}));
    ASSERT_EQ(JOYSTICK_Open("later.js", message, sizeof message), 1);
    JOYSTICK_Poll();
    expect({{INP_THROTTLE, -10000}, {INP_GEAR0, 10000}});
}

TEST_F(Joystick, EventsInPiecesThroughAPipeAreTakenWhole)
{
    ASSERT_EQ(mkfifo("pipe.js", 0600), 0);
    ASSERT_EQ(JOYSTICK_Open("pipe.js", message, sizeof message), 1) << message;
    const int writer = open("pipe.js", O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string events = bytes_of({axis(0, 32767), axis(3, -32767)});
    ASSERT_EQ(write(writer, events.data(), 5), 5);
    /* the events wait in the pipe until the mapping has been read */
    JOYSTICK_Poll();
    ASSERT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1);
    JOYSTICK_Poll();
    EXPECT_EQ(Gui.held_inputs, 0u);
    ASSERT_EQ(write(writer, events.data() + 5, 6), 6);
    JOYSTICK_Poll();
    expect({{INP_AILERON, 10000}, {INP_RUDDER, 0}});
    ASSERT_EQ(write(writer, events.data() + 11, events.size() - 11), static_cast<ssize_t>(events.size() - 11));
    JOYSTICK_Poll();
    expect({{INP_AILERON, 10000}, {INP_RUDDER, -10000}});
    close(writer);
    JOYSTICK_Poll();  /* no writer left: nothing more, still open */
    EXPECT_EQ(JOYSTICK_IsOpen(), 1);
}

TEST_F(Joystick, DeviceItCannotUseIsOneMessageAndChangesNothing)
{
    ASSERT_EQ(mkdir("folder", 0700), 0);
    struct Case {
        const char *path;
        const char *message;
    };
    const Case cases[] = {
        {"/dev/input/js-velmora-none", "Joystick /dev/input/js-velmora-none: No such file or directory"},
        {"/dev/null", "Joystick /dev/null: not a joystick"},
        {"folder", "Joystick folder: not a joystick"},
    };
    for (const Case &c : cases) {
        message[0] = '\0';
        EXPECT_EQ(JOYSTICK_Open(c.path, message, sizeof message), 0);
        EXPECT_STREQ(message, c.message);
        EXPECT_EQ(JOYSTICK_IsOpen(), 0);
    }
    JOYSTICK_Poll();
    EXPECT_EQ(Gui.held_inputs, 0u);
}

/* The bundled mapping file writes out the default: with or without it the
   assignment is the same. */
TEST_F(Joystick, BundledMappingFileIsTheDefault)
{
    ASSERT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1);
    JoystickMap axes[JOYSTICK_MAX_AXES], buttons[JOYSTICK_MAX_BUTTONS];
    for (int i = 0; i < JOYSTICK_MAX_AXES; i++)
        axes[i] = JOYSTICK_AxisMap(i);
    for (int i = 0; i < JOYSTICK_MAX_BUTTONS; i++)
        buttons[i] = JOYSTICK_ButtonMap(i);
    write_file(JOYSTICK_MAPPING_FILE, read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/joystick.ini"));
    ASSERT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1) << message;
    for (int i = 0; i < JOYSTICK_MAX_AXES; i++) {
        EXPECT_EQ(JOYSTICK_AxisMap(i).input, axes[i].input) << "axis " << i;
        EXPECT_EQ(JOYSTICK_AxisMap(i).inverted, axes[i].inverted) << "axis " << i;
        EXPECT_EQ(JOYSTICK_AxisMap(i).physical, 0) << "axis " << i << ": the sticks by their functions";
    }
    for (int i = 0; i < JOYSTICK_MAX_BUTTONS; i++) {
        EXPECT_EQ(JOYSTICK_ButtonMap(i).input, buttons[i].input) << "button " << i;
        EXPECT_EQ(JOYSTICK_ButtonMap(i).inverted, buttons[i].inverted) << "button " << i;
    }
    EXPECT_EQ(buttons[7].input, INP_AIL_DR1);
    EXPECT_EQ(axes[5].input, INP_AUX5);
}
