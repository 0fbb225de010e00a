/* The window's controls without the window: pointer positions in a gimbal
   or slider as input values, gimbal labels and springs by stick mode, the
   fine keys, switch steps. */
#include <gtest/gtest.h>

#include <string>

#include "config/tx.h"
#include "saved_globals.h"
#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/window/handset_moves.h"
#include "target/common/emu/window/picture_zoom.h"
#include "target/common/emu/window/pointer_map.h"
#include "target/zud_orov10/capabilities.h"

namespace {

// The tests move global controls, so each one begins with the handset put at rest.
class HandsetControls : public GlobalsTest {
protected:
    void SetUp() override
    {
        LCD_Init();
        HEADLESS_HandsetAtRest();
    }
};

std::string gimbal_label(int side)
{
    char label[16];
    EMU_GimbalLabel(side, label, sizeof label);
    return label;
}

} // namespace

TEST(PointerMap, TheEndsTheCentreAndBeyondOfATravel)
{
    // The offset is in pixels from the left or top edge, and a travel of 65 pixels has 64 steps,
    // so a pixel is 200 / 64 = 3.125 %. Offset 1 gives -96.875 %, rounded to -97 % and returned as
    // -9700. Upward swaps the sign, as offsets grow downward. A length of 1 has no steps to divide
    // by and gives 0.
    struct Case {
        int offset, length, upward;
        s16 value;
    } cases[] = {
        {0, 65, 0, -10000},   {64, 65, 0, 10000},   {32, 65, 0, 0},      /* horizontal: left, right, centre */
        {0, 65, 1, 10000},    {64, 65, 1, -10000},  {32, 65, 1, 0},      /* vertical: top is +100 % */
        {-20, 65, 0, -10000}, {500, 65, 0, 10000},  {-1, 65, 1, 10000},  /* outside the box: the nearest end */
        {16, 65, 0, -5000},   {48, 65, 1, -5000},   {1, 101, 0, -9800},  /* whole percentage points */
        {1, 65, 0, -9700},    {5, 1, 0, 0},                               /* 3.125 % a pixel, rounded; no travel */
    };
    for (const Case &c : cases)
        EXPECT_EQ(EMU_PointerValue(c.offset, c.length, c.upward), c.value)
            << c.offset << " of " << c.length << (c.upward ? " upward" : "");
}

TEST(PointerMap, AValueIsDrawnWhereThePointerThatGivesItIs)
{
    // Rounding to whole percentage points moves a value by at most 0.5 %, about a sixth of a 3.125
    // % pixel, so the way back finds the same pixel for every offset. On a travel of more than 201
    // pixels, neighbouring offsets would share a value and this would no longer hold.
    for (const int upward : {0, 1})
        for (int offset = 0; offset < 65; offset++)
            EXPECT_EQ(EMU_ValueOffset(EMU_PointerValue(offset, 65, upward), 65, upward), offset) << offset;
    EXPECT_EQ(EMU_ValueOffset(-10000, 65, 0), 0);
    EXPECT_EQ(EMU_ValueOffset(10000, 65, 1), 0);
    EXPECT_EQ(EMU_ValueOffset(0, 65, 1), 32);
    EXPECT_EQ(EMU_ValueOffset(32000, 65, 0), 64);  /* beyond the scale: the end */
}

TEST_F(HandsetControls, GimbalsCarryTheFunctionsOfEachStickMode)
{
    // Labels give the vertical function first, then the horizontal one. The inputs name physical
    // sticks whatever the mode: INP_ELEVATOR is the left vertical, so it is the one that stays put
    // in modes 2 and 4, where the throttle is on the left.
    struct Case {
        Mode mode;
        const char *left, *right;
        int throttle;  /* the physical stick that never springs back */
    } cases[] = {
        {MODE_1, "ELE/RUD", "THR/AIL", INP_THROTTLE},
        {MODE_2, "THR/RUD", "ELE/AIL", INP_ELEVATOR},
        {MODE_3, "ELE/AIL", "THR/RUD", INP_THROTTLE},
        {MODE_4, "THR/AIL", "ELE/RUD", INP_ELEVATOR},
    };
    for (const Case &c : cases) {
        Transmitter.mode = c.mode;
        EXPECT_EQ(gimbal_label(GIMBAL_LEFT), c.left) << "mode " << int(c.mode);
        EXPECT_EQ(gimbal_label(GIMBAL_RIGHT), c.right) << "mode " << int(c.mode);
        // Relies on the four stick inputs having consecutive numbers, from INP_AILERON to
        // INP_RUDDER.
        for (int stick = INP_AILERON; stick <= INP_RUDDER; stick++)
            EXPECT_EQ(EMU_SelfCentring(stick), stick != c.throttle) << "mode " << int(c.mode) << " stick " << stick;
        // A knob stays where it is turned, so it never counts as self-centring.
        EXPECT_FALSE(EMU_SelfCentring(INP_AUX4));
    }
}

TEST_F(HandsetControls, AGimbalSetsBothAxesOfItsStickAtOnce)
{
    // Offset 10 of 65 is -100 + 31.25 = -68.75 %, rounded to -69 %. The same offset read upward
    // gives +69 %.
    EMU_SetGimbal(GIMBAL_LEFT, EMU_PointerValue(10, 65, 0), EMU_PointerValue(10, 65, 1));
    EXPECT_EQ(CHAN_ReadInput(INP_RUDDER), -6900);    /* LEFT_H */
    EXPECT_EQ(CHAN_ReadInput(INP_ELEVATOR), 6900);   /* LEFT_V */
    EMU_SetGimbal(GIMBAL_RIGHT, 2500, -4200);
    EXPECT_EQ(CHAN_ReadInput(INP_AILERON), 2500);    /* RIGHT_H */
    EXPECT_EQ(CHAN_ReadInput(INP_THROTTLE), -4200);  /* RIGHT_V */
}

TEST_F(HandsetControls, SprungSticksReturnToTheCentreButTheThrottleStays)
{
    // Each case pushes the gimbal to 5000, -7000 and lets go. With springs, an axis goes back to 0
    // unless it carries the throttle in that mode; without them both axes keep their values.
    struct Case {
        Mode mode;
        int side;
        int sprung;
        s16 horizontal, vertical;  /* after the release */
    } cases[] = {
        {MODE_2, GIMBAL_LEFT, 1, 0, -7000},   /* throttle on the left vertical */
        {MODE_2, GIMBAL_RIGHT, 1, 0, 0},
        {MODE_1, GIMBAL_LEFT, 1, 0, 0},
        {MODE_1, GIMBAL_RIGHT, 1, 0, -7000},  /* throttle on the right vertical */
        {MODE_2, GIMBAL_RIGHT, 0, 5000, -7000},  /* not sprung: the stick stays where it was let go */
    };
    for (const Case &c : cases) {
        // Set before the release, since the mode decides which axis holds the throttle.
        Transmitter.mode = c.mode;
        EMU_SetGimbal(c.side, 5000, -7000);
        EMU_ReleaseGimbal(c.side, c.sprung);
        // Looks up which two inputs belong to this side, so the checks need no table of their own.
        const GimbalAxes axes = EMU_GimbalAxes(c.side);
        EXPECT_EQ(CHAN_ReadInput(axes.horizontal), c.horizontal) << "mode " << int(c.mode) << " side " << c.side;
        EXPECT_EQ(CHAN_ReadInput(axes.vertical), c.vertical) << "mode " << int(c.mode) << " side " << c.side;
    }
}

TEST_F(HandsetControls, ADoubleClickCentresOnlyTheSelfCentringAxes)
{
    // In mode 2 the left vertical is the throttle: its 4000 must survive, while the rudder goes to
    // 0.
    EMU_SetGimbal(GIMBAL_LEFT, 3000, 4000);
    EMU_CentreGimbal(GIMBAL_LEFT);
    EXPECT_EQ(CHAN_ReadInput(INP_RUDDER), 0);
    EXPECT_EQ(CHAN_ReadInput(INP_ELEVATOR), 4000);
}

TEST_F(HandsetControls, CtrlKeysAndTheWheelMoveOnePercentagePoint)
{
    /* mode 2: the elevator stick input (LEFT_V) is the throttle, at -100 % */
    ASSERT_EQ(CHAN_ReadInput(INP_ELEVATOR), -10000);
    // One point up to -9900, one back down, and the next 'a' is stopped at the end of the travel.
    // The key still returns true there, as it was a fine key even though nothing moved.
    EXPECT_TRUE(EMU_FineKey('q'));
    EXPECT_EQ(CHAN_ReadInput(INP_ELEVATOR), -9900);
    EXPECT_TRUE(EMU_FineKey('a'));
    EXPECT_TRUE(EMU_FineKey('a'));
    EXPECT_EQ(CHAN_ReadInput(INP_ELEVATOR), -10000) << "no further than -100 %";
    // The order matters: each pair raises an input from 0 to 100 and brings it back to 0, so the
    // second key of a pair depends on the first. AUX4 is left at 0 for the nudge below.
    const struct { char key; int input; s16 value; } keys[] = {
        {'e', INP_THROTTLE, 100}, {'d', INP_THROTTLE, 0}, {'w', INP_RUDDER, 100}, {'s', INP_RUDDER, 0},
        {'r', INP_AILERON, 100},  {'f', INP_AILERON, 0},  {'t', INP_AUX4, 100},   {'g', INP_AUX4, 0},
        {'y', INP_AUX5, 100},     {'h', INP_AUX5, 0},
    };
    for (const auto &k : keys) {
        EXPECT_TRUE(EMU_FineKey(k.key)) << k.key;
        EXPECT_EQ(CHAN_ReadInput(k.input), k.value) << k.key;
    }
    EXPECT_FALSE(EMU_FineKey('x')) << "a switch key has no fine step";
    EXPECT_FALSE(EMU_FineKey('z'));

    /* a key step afterwards goes on from the step nearest the value */
    EXPECT_TRUE(EMU_NudgeInput(INP_AUX4, 3));
    EMU_KeyDown("t", 't', 0);
    EXPECT_EQ(CHAN_ReadInput(INP_AUX4), 2000);
    // 2000 + 25000 would be 270 %, so the value stops at 10000.
    EXPECT_TRUE(EMU_NudgeInput(INP_AUX4, 250));
    EXPECT_EQ(CHAN_ReadInput(INP_AUX4), 10000);
    // A switch input has positions and no travel, so the nudge is refused.
    EXPECT_FALSE(EMU_NudgeInput(INP_GEAR0, 1));
}

TEST_F(HandsetControls, SwitchesStepRoundAndReadAsTheirInputs)
{
    EXPECT_EQ(EMU_SwitchPosition(SWITCH_MIX), 0);
    EMU_StepSwitch(SWITCH_MIX, 1);
    EXPECT_EQ(CHAN_ReadInput(INP_MIX1), 10000);
    // The first step back undoes the step forward, from 1 to 0; the second goes below 0 and comes
    // round to 2.
    EMU_StepSwitch(SWITCH_MIX, -1);
    EMU_StepSwitch(SWITCH_MIX, -1);
    EXPECT_EQ(EMU_SwitchPosition(SWITCH_MIX), 2) << "back from the first to the last";
    EXPECT_EQ(CHAN_ReadInput(INP_MIX2), 10000);

    EMU_StepSwitch(SWITCH_RUD_DR, 1);
    EXPECT_EQ(CHAN_ReadInput(INP_RUD_DR1), 10000);
    // With two positions, a second step forward is already back at 0.
    EMU_StepSwitch(SWITCH_RUD_DR, 1);
    EXPECT_EQ(CHAN_ReadInput(INP_RUD_DR0), 10000);

    // Setting a position clamps where stepping wraps: 7 becomes the last position, and -3 below
    // becomes 0.
    EMU_SetSwitch(SWITCH_FMODE, 7);
    EXPECT_EQ(EMU_SwitchPosition(SWITCH_FMODE), 2) << "clamped to the last position";
    EMU_SetSwitch(SWITCH_GEAR, -3);
    EXPECT_EQ(EMU_SwitchPosition(SWITCH_GEAR), 0);

    /* the switch keys and the pictures agree */
    for (int sw = 0; sw < NUM_SWITCHES; sw++) {
        // The switches stand differently by now. MIX and FMODE are at 2, the last of three, so
        // their key must wrap them to 0: (2 + 1) % 3.
        const int before = EMU_SwitchPosition(sw);
        const char text[2] = {EMU_SWITCHES[sw].key, '\0'};
        EMU_KeyDown(text, EMU_SWITCHES[sw].key, 0);
        EXPECT_EQ(EMU_SwitchPosition(sw), (before + 1) % EMU_SWITCHES[sw].positions) << EMU_SWITCHES[sw].name;
    }
}

TEST(PictureZoom, EveryPixelBecomesASquareOfItsColour)
{
    /* a picture of 3 x 2 pixels, the area of its right 2 x 2 at zoom 3 */
    const u8 src[2][3][3] = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{10, 11, 12}, {13, 14, 15}, {16, 17, 18}}};
    u8 dst[6][6][3] = {};
    // Rows are 9 bytes apart in the source (3 pixels of 3 bytes) and 18 in the target (2 pixels x
    // zoom 3 x 3 bytes). The area starts at column 1, row 0.
    EMU_ZoomPicture(&src[0][0][0], 9, 1, 0, 2, 2, 3, &dst[0][0][0], 18);
    // Dividing by the zoom leads back to the source pixel, and the 1 skips the column left out.
    // Target row 4, column 5 comes from source row 4 / 3 = 1, column 1 + 5 / 3 = 2, the pixel {16,
    // 17, 18}.
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++)
            for (int c = 0; c < 3; c++)
                EXPECT_EQ(dst[y][x][c], src[y / 3][1 + x / 3][c]) << x << "," << y;
}
