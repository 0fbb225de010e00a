/* The game controller on SDL's virtual joystick (no device is needed): its
   named axes and buttons reach the inputs through the default and a file's
   assignment, it is taken when plugged in and let go when pulled out with
   the sticks left where they were, and it rumbles with the vibration. */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "headless.h"
#include "saved_globals.h"
#include "scratch.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/outside/gamepad.h"
#include "target/common/emu/outside/joystick.h"
#include "target/common/emu/sound/sound.h"
#include "target/common/emu/outside/stick_names.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// What the virtual device's rumble callback was last given. It stands at file scope because SDL
// calls a plain function that can't reach the fixture, so it outlives a test: SetUp clears it, and
// the rumble test clears it again for each case.
struct Rumble {
    int calls = 0;
    Uint16 low = 0, high = 0;
};
Rumble rumble;

// Stands in for the motors. The 0 it returns tells SDL that the rumble worked.
int record_rumble(void *, Uint16 low, Uint16 high)
{
    rumble.calls++;
    rumble.low = low;
    rumble.high = high;
    return 0;
}

// A test starts with the gamepad module open and no controller there, and plugs in a virtual one
// when it needs it. The helpers that change the device end in GAMEPAD_Poll, so the inputs can be
// read right after them.
class Gamepad : public GlobalsTest {
protected:
    ScratchDir scratch{"gamepad"};
    char message[GAMEPAD_MESSAGE_LEN] = "";
    int device = -1;
    SDL_Joystick *stick = nullptr;  /* the test's own hold on the virtual device */

    void SetUp() override
    {
        HEADLESS_HandsetAtRest();  /* stick mode 2 */
        Gui.held_inputs = 0;
        rumble = Rumble{};
        // Keeps SDL's HIDAPI drivers out. It is set before GAMEPAD_Open because SDL looks at the
        // hint when its joystick drivers start.
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        // Opening succeeds with no controller present and says so in the message. A real
        // controller on the machine running the tests would break the two checks that follow.
        ASSERT_EQ(GAMEPAD_Open("", message, sizeof message), 1) << message;
        EXPECT_FALSE(GAMEPAD_IsOpen());
        EXPECT_NE(std::string(message).find("none plugged in"), std::string::npos) << message;
    }
    void TearDown() override
    {
        // The device goes before the module closes, since unplug() still polls the module and
        // calls SDL's joystick functions.
        unplug();
        GAMEPAD_Close();
        SOUND_Init();
    }

    // Attaches a virtual controller, takes the test's own hold on it to set its axes and buttons,
    // and polls once so that the module can notice it. Whether the module takes it is left to the
    // caller to check, as a test may want it refused.
    void plug_in(const char *name = "Velmora Test Pad")
    {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // One bit for each named axis or button the device has: with SDL's 6 axes, (1 << 6) - 1 is
        // 0x3F. As none is left out, the device's own numbering matches SDL's enums, which is why
        // move() and hold() can pass an enum value as the device's axis or button number.
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = name;
        desc.Rumble = record_rumble;
        device = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(device);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        GAMEPAD_Poll();
    }
    // May be called with nothing plugged in, as TearDown does after a test that has already
    // unplugged: the members are back at nullptr and -1, so just the poll runs.
    void unplug()
    {
        if (stick)
            SDL_JoystickClose(stick);
        stick = nullptr;
        if (device >= 0)
            SDL_JoystickDetachVirtual(device);
        device = -1;
        GAMEPAD_Poll();
    }
    // Reads the mapping from the given text, or the default when there is none, by removing the
    // file first. TearDown doesn't restore the gamepad's mapping, so a test that checks inputs
    // calls this itself.
    void map(const std::string &ini = "")
    {
        if (ini.empty())
            unlink(JOYSTICK_MAPPING_FILE);
        else
            write_file(JOYSTICK_MAPPING_FILE, ini);
        ASSERT_EQ(GAMEPAD_ReadMapping(message, sizeof message), 1) << message;
    }
    // Setting a virtual axis only stores the value until SDL next updates its joysticks, so the
    // poll has to follow.
    void move(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(stick, axis, value);
        GAMEPAD_Poll();
    }
    void hold(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(stick, button, down ? SDL_PRESSED : SDL_RELEASED);
        GAMEPAD_Poll();
    }
};

TEST_F(Gamepad, DefaultAssignmentPutsTheSticksOnTheGimbalsAndTheTriggersOnTheKnobs)
{
    plug_in();
    ASSERT_TRUE(GAMEPAD_IsOpen());
    map();
    // The inputs are read without MIXER_MapChannel, so a stick goes by its number and not by its
    // function in mode 2: INP_ELEVATOR is the left vertical stick here, although that stick works
    // the throttle. Values scale to 10000 at full travel: 16384 of 32767 gives 5000.
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        int input;  /* as CHAN_ReadInput numbers them */
        s16 expected;
    };
    /* stick mode 2: LEFT_V is the throttle, LEFT_H the rudder, RIGHT_V
       the elevator, RIGHT_H the aileron; forward reads negative */
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, INP_RUDDER, 10000},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, INP_RUDDER, -10000},
        {SDL_CONTROLLER_AXIS_LEFTY, -32767, INP_ELEVATOR, 10000},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, INP_ELEVATOR, -10000},
        {SDL_CONTROLLER_AXIS_RIGHTX, 16384, INP_AILERON, 5000},
        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, INP_THROTTLE, 5000},
        /* a trigger's device axis runs over the whole range, let go at
           its low end */
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, INP_AUX4, 10000},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, INP_AUX4, -10000},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, INP_AUX5, 0},
    };
    for (const Case &c : cases) {
        move(c.axis, c.value);
        EXPECT_EQ(CHAN_ReadInput(c.input), c.expected)
            << SDL_GameControllerGetStringForAxis(c.axis) << " at " << c.value;
    }
}

TEST_F(Gamepad, ButtonsSetSwitchPositionsTheHighestWinning)
{
    plug_in();
    map();
    struct Case {
        SDL_GameControllerButton button;
        bool down;
        int input;  /* the position that reads +100 % afterwards */
    };
    // The rows build on each other, so their order matters. B gives MIX1, X held as well gives
    // MIX2, letting go of X falls back to MIX1 because B is still down, and letting go of B
    // returns the switch to MIX0.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, true, INP_GEAR1},
        {SDL_CONTROLLER_BUTTON_A, false, INP_GEAR0},
        {SDL_CONTROLLER_BUTTON_B, true, INP_MIX1},
        {SDL_CONTROLLER_BUTTON_X, true, INP_MIX2},
        {SDL_CONTROLLER_BUTTON_X, false, INP_MIX1},
        {SDL_CONTROLLER_BUTTON_B, false, INP_MIX0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true, INP_FMOD2},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true, INP_RUD_DR1},
        {SDL_CONTROLLER_BUTTON_BACK, true, INP_ELE_DR1},
        {SDL_CONTROLLER_BUTTON_START, true, INP_AIL_DR1},
    };
    for (const Case &c : cases) {
        hold(c.button, c.down);
        EXPECT_EQ(CHAN_ReadInput(c.input), 10000)
            << SDL_GameControllerGetStringForButton(c.button) << (c.down ? " down" : " up");
    }
}

TEST_F(Gamepad, MappingFileSectionsAssignNamedAxesAndButtons)
{
    plug_in();
    // [axes] belongs to the joystick's reader and must not disturb this one. A section name is
    // taken with a space as well as with an underscore.
    map("[axes]\n0 = RUD\n"
        "[gamepad_axes]\nleftx = !AIL\nrighty = FMODE\nlefttrigger = none\n"
        "[gamepad buttons]\ndpup = FMODE1\na = none\n");
    EXPECT_EQ(GAMEPAD_AxisMap(SDL_CONTROLLER_AXIS_LEFTX).input, INP_AILERON);
    move(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    // AIL names a function, so it is first turned into the stick that carries it in the current
    // stick mode. The "!" makes full right read -10000.
    EXPECT_EQ(CHAN_ReadInput(EMU_InputToMove(INP_AILERON, 0)), -10000);
    move(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    EXPECT_EQ(CHAN_ReadInput(INP_FMOD2), 10000) << "an axis on a switch: the top third its last position";
    move(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    EXPECT_EQ(CHAN_ReadInput(INP_AUX4), 0) << "unassigned: the knob stays";
    hold(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(CHAN_ReadInput(INP_GEAR0), 10000);
    move(SDL_CONTROLLER_AXIS_RIGHTY, -32767);
    hold(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    EXPECT_EQ(CHAN_ReadInput(INP_FMOD1), 10000);
    /* the Linux joystick's reader passes over the gamepad's sections */
    EXPECT_EQ(JOYSTICK_ReadMapping(message, sizeof message), 1) << message;
    // The joystick's reader has just taken "0 = RUD" from this file. Reading again without the
    // file brings its default back, which this fixture's TearDown doesn't do.
    unlink(JOYSTICK_MAPPING_FILE);
    JOYSTICK_ReadMapping(message, sizeof message);
}

TEST_F(Gamepad, BundledMappingFileIsTheDefault)
{
    // The mapping doesn't depend on a device, so none is plugged in. The built-in default is noted
    // first, then compared with what the bundled file gives.
    map();
    JoystickMap axes[GAMEPAD_AXES], buttons[GAMEPAD_BUTTONS];
    for (int i = 0; i < GAMEPAD_AXES; i++)
        axes[i] = GAMEPAD_AxisMap(i);
    for (int i = 0; i < GAMEPAD_BUTTONS; i++)
        buttons[i] = GAMEPAD_ButtonMap(i);
    map(read_file(VELMORA_SOURCE_DIR "/filesystem/zere10/joystick.ini"));
    for (int i = 0; i < GAMEPAD_AXES; i++) {
        EXPECT_EQ(GAMEPAD_AxisMap(i).input, axes[i].input) << "axis " << i;
        EXPECT_EQ(GAMEPAD_AxisMap(i).inverted, axes[i].inverted) << "axis " << i;
        EXPECT_EQ(GAMEPAD_AxisMap(i).physical, axes[i].physical) << "axis " << i;
    }
    for (int i = 0; i < GAMEPAD_BUTTONS; i++) {
        EXPECT_EQ(GAMEPAD_ButtonMap(i).input, buttons[i].input) << "button " << i;
        EXPECT_EQ(GAMEPAD_ButtonMap(i).inverted, buttons[i].inverted) << "button " << i;
    }
    unlink(JOYSTICK_MAPPING_FILE);
}

TEST_F(Gamepad, BadMappingLinesAreNamed)
{
    struct Case {
        const char *ini;
        const char *message;
    };
    const Case cases[] = {
        {"[gamepad_axes]\nleftz = AIL\n",
         "joystick.ini line 2: [gamepad_axes] leftz = AIL: the axes are leftx, lefty, rightx, righty, lefttrigger, "
         "righttrigger"},
        {"[gamepad_buttons]\nz = GEAR1\n",
         "joystick.ini line 2: [gamepad_buttons] z = GEAR1: no such button (a, b, x, y, back, start, leftshoulder, "
         "dpup ...)"},
        {"[gamepad_axes]\nleftx = WING\n", "joystick.ini line 2: [gamepad_axes] leftx = WING: no such input"},
        {"[gamepad_buttons]\na = AIL\n",
         "joystick.ini line 2: [gamepad_buttons] a = AIL: a button sets a switch position"},
    };
    for (const Case &c : cases) {
        write_file(JOYSTICK_MAPPING_FILE, c.ini);
        EXPECT_EQ(GAMEPAD_ReadMapping(message, sizeof message), 0) << c.ini;
        EXPECT_EQ(std::string(message), c.message);
    }
    unlink(JOYSTICK_MAPPING_FILE);
}

TEST_F(Gamepad, PulledOutLeavesTheSticksAndPluggedInAgainIsTaken)
{
    plug_in();
    map();
    move(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    move(SDL_CONTROLLER_AXIS_RIGHTY, -16384);
    unplug();
    EXPECT_FALSE(GAMEPAD_IsOpen());
    EXPECT_EQ(CHAN_ReadInput(INP_RUDDER), 10000);
    EXPECT_EQ(CHAN_ReadInput(INP_THROTTLE), 5000);
    plug_in();
    EXPECT_TRUE(GAMEPAD_IsOpen());
    // The mapping isn't read again after the second plug-in: the assignment has to survive the
    // controller's absence.
    move(SDL_CONTROLLER_AXIS_LEFTX, -32767);
    EXPECT_EQ(CHAN_ReadInput(INP_RUDDER), -10000);
}

TEST_F(Gamepad, AControllerAskedForByNameIsTheOnlyOneTaken)
{
    GAMEPAD_Close();
    // Part of the name is enough and case doesn't matter: this matches "Velmora Flight Stick" but
    // not "Velmora Test Pad".
    ASSERT_EQ(GAMEPAD_Open("flight STICK", message, sizeof message), 1) << message;
    plug_in("Velmora Test Pad");
    EXPECT_FALSE(GAMEPAD_IsOpen());
    unplug();
    plug_in("Velmora Flight Stick");
    EXPECT_TRUE(GAMEPAD_IsOpen());
}

TEST_F(Gamepad, RumblesWhileTheHandsetVibrates)
{
    plug_in();
    map();
    struct Case {
        u8 vibration_setting;
        bool with_vibration;  /* SOUND_Start, not SOUND_StartWithoutVibrating */
        bool rumbles;
    };
    // Rumble needs both the setting on and a sound started with vibration. The other two rows each
    // take one of these away.
    const Case cases[] = {{1, true, true}, {0, true, false}, {1, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << int(c.vibration_setting) << " start "
                                        << (c.with_vibration ? "vibrating" : "without"));
        Transmitter.vibration_state = c.vibration_setting;
        rumble = Rumble{};
        SOUND_SetFrequency(1000, 100);
        if (c.with_vibration)
            SOUND_Start(200, nullptr);
        else
            SOUND_StartWithoutVibrating(200, nullptr);
        GAMEPAD_Poll();
        EXPECT_EQ(GAMEPAD_Rumbling(), c.rumbles);
        EXPECT_EQ(rumble.calls > 0 && rumble.low > 0, c.rumbles);
        HEADLESS_Tick(200);  /* the sound ends */
        GAMEPAD_Poll();
        EXPECT_FALSE(GAMEPAD_Rumbling());
        // The record held a low value above 0 a moment ago, so 0 now proves that a stop was sent.
        // In the other cases it would be 0 anyway from the reset.
        if (c.rumbles) {
            EXPECT_EQ(rumble.low, 0) << "stopped";
        }
    }
    HEADLESS_TakeOutput();
}

} // namespace
