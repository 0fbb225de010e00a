/* The handset's controls in the free areas of the window, left of the
   read-outs: the gimbals and knobs above the LCD, the switches below it;
   they follow their inputs, and the window hands them the pointer. */
#include <array>

#include <FL/Fl.H>

#include "target/common/emu/window/handset_moves.h"
#include "target/common/emu/window/window_controls.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* Places at zoom 1 */
constexpr int GIMBAL_Y = 2, LEFT_GIMBAL_X = 4, RIGHT_GIMBAL_X = 200;
constexpr int KNOB_X = 84, AUX4_Y = 12, AUX5_Y = 50;
constexpr int SWITCH_X = 4, SWITCH_Y = 219, SWITCH_STEP = 45;

constexpr int NUM_CONTROLS = NUM_GIMBALS + 2 + NUM_SWITCHES;
std::array<control_widget *, NUM_CONTROLS> controls;

} // namespace

void PANEL_Build(void)
{
    int n = 0;
    controls[n++] = GIMBAL_Create(LEFT_GIMBAL_X, GIMBAL_Y, GIMBAL_LEFT);
    controls[n++] = GIMBAL_Create(RIGHT_GIMBAL_X, GIMBAL_Y, GIMBAL_RIGHT);
    controls[n++] = KNOB_Create(KNOB_X, AUX4_Y, INP_AUX4, "AUX4");
    controls[n++] = KNOB_Create(KNOB_X, AUX5_Y, INP_AUX5, "AUX5");
    for (int sw = 0; sw < NUM_SWITCHES; sw++)
        controls[n++] = SWITCH_Create(SWITCH_X + SWITCH_STEP * sw, SWITCH_Y, sw);
}

void PANEL_Follow(void)
{
    for (control_widget *c : controls)
        if (c)
            c->follow();
}

control_widget *PANEL_At(int x, int y)
{
    for (control_widget *c : controls)
        if (c && x >= c->x() && x < c->x() + c->w() && y >= c->y() && y < c->y() + c->h())
            return c;
    return nullptr;
}
