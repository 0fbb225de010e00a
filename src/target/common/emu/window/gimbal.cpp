/* A stick gimbal in the window: a square with a centre cross and a dot
   at the stick's position, labelled with the functions it carries; the
   pointer moves both axes, the wheel one, a double click centres it. */
#include <cstring>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "target.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/window/emu_settings.h"
#include "target/common/emu/window/handset_moves.h"
#include "target/common/emu/window/pointer_map.h"
#include "target/common/emu/window/window_controls.h"

namespace {

/* Sizes at zoom 1: the label strip above, the square with its frame */
constexpr int WIDTH = 73, HEIGHT = 85;
// The frame takes one pixel on each side of the square, so 67 leaves 65 for the stick. An odd
// travel has a true middle: 65 / 2 is 32, with 32 pixels on either side of the cross.
constexpr int LABEL_H = 15, SQUARE_X = 3, SQUARE = 67, TRAVEL = SQUARE - 2;
constexpr int DOT_R = 4, LABEL_SIZE = 11;
constexpr int LABEL_LEN = 12;

const char *const TIPS[NUM_GIMBALS] = {
    "Left stick: Q/A up/down, W/S right/left (Ctrl: 1 %), Shift: trims.\n"
    "Drag it; wheel: up/down 1 %, Shift+wheel: across; double click centres it.",
    "Right stick: E/D up/down, R/F right/left (Ctrl: 1 %), Shift: trims.\n"
    "Drag it; wheel: up/down 1 %, Shift+wheel: across; double click centres it.",
};

// The pointer and the wheel only write to the handset's inputs; take() reads those back into h_,
// v_ and label_, and draw() paints the stick from these three alone.
class gimbal_box : public control_widget {
public:
    gimbal_box(int x, int y, int side) : control_widget(x, y, WIDTH, HEIGHT, WIDTH), side_(side)
    {
        tooltip(TIPS[side]);
        take();
    }
    void draw() override;
    int handle(int event) override;
    /* the label too: the stick mode may have changed */
    void follow() override
    {
        // take() overwrites the members, so the old values are copied first; a stick that has not
        // changed costs no redraw.
        const s16 h = h_, v = v_;
        char label[LABEL_LEN];
        memcpy(label, label_, sizeof label);
        take();
        if (h != h_ || v != v_ || strcmp(label, label_) != 0)
            redraw();
    }

private:
    void take()
    {
        const GimbalAxes axes = EMU_GimbalAxes(side_);
        h_ = CHAN_ReadInput(axes.horizontal);
        v_ = CHAN_ReadInput(axes.vertical);
        EMU_GimbalLabel(side_, label_, sizeof label_);
    }
    /* the pointer at the event's position */
    void point()
    {
        // Origin and travel must match those in draw(), or the dot would not land under the
        // pointer. In a drag the pointer may have left the square, so the offsets passed on can be
        // negative or beyond travel.
        const int left = x() + px(SQUARE_X + 1), top = y() + px(LABEL_H + 1), travel = px(TRAVEL);
        EMU_SetGimbal(side_, EMU_PointerValue(Fl::event_x() - left, travel, 0),
                      EMU_PointerValue(Fl::event_y() - top, travel, 1));
    }
    void moved()
    {
        const s16 h = h_, v = v_;
        take();
        if (h != h_ || v != v_)
            redraw();
    }
    int side_;
    s16 h_ = 0, v_ = 0;
    char label_[LABEL_LEN] = "";
};

void gimbal_box::draw()
{
    fl_push_clip(x(), y(), w(), h());
    // The whole widget is cleared because the dot reaches past the square: at zoom 1 a dot centred
    // on the first inner row, y + 16, starts at y + 12, inside the label strip.
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(x(), y(), w(), h());
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_HELVETICA_BOLD, px(LABEL_SIZE));
    fl_draw(label_, x(), y(), w(), px(LABEL_H), FL_ALIGN_CENTER);

    const int sx = x() + px(SQUARE_X), sy = y() + px(LABEL_H), side = px(SQUARE);
    fl_color(FL_WHITE);
    fl_rectf(sx, sy, side, side);
    fl_color(FL_DARK3);
    fl_rect(sx, sy, side, side);
    const int left = sx + px(1), top = sy + px(1), travel = px(TRAVEL);
    const int mid = travel / 2;
    fl_color(FL_GRAY);
    fl_line(left + mid, top, left + mid, top + travel - 1);
    fl_line(left, top + mid, left + travel - 1, top + mid);

    const int dx = left + EMU_ValueOffset(h_, travel, 0), dy = top + EMU_ValueOffset(v_, travel, 1);
    const int r = px(DOT_R);
    fl_color(fl_rgb_color(0x20, 0x40, 0xA0));
    fl_pie(dx - r, dy - r, 2 * r + 1, 2 * r + 1, 0, 360);
    fl_pop_clip();
}

int gimbal_box::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        // The first press of a double click has already moved the stick to the pointer. The second
        // centres it, but the throttle axis keeps the value that first press gave it.
        if (Fl::event_clicks() > 0) {
            EMU_CentreGimbal(side_);
            Fl::event_clicks(0);
        } else {
            point();
        }
        moved();
        return 1;
    case FL_DRAG:
        point();
        moved();
        return 1;
    case FL_RELEASE:
        // The setting is read at the release, so switching it during a drag already counts for
        // that drag.
        EMU_ReleaseGimbal(side_, EmulatorSettings.sprung);
        moved();
        return 1;
    case FL_MOUSEWHEEL: {
        const GimbalAxes axes = EMU_GimbalAxes(side_);
        // A sideways wheel wins over the vertical one. With Shift, dy = -1 nudges the horizontal
        // axis by +1.
        const bool across = Fl::event_dx() != 0 || Fl::event_state(FL_SHIFT);
        const int notch = Fl::event_dx() != 0 ? Fl::event_dx() : Fl::event_dy();
        /* up (a negative notch) raises the vertical axis; across, right is up */
        EMU_NudgeInput(across ? axes.horizontal : axes.vertical, across && Fl::event_dx() != 0 ? notch : -notch);
        moved();
        return 1;
    }
    default:
        return takes_hover(event);
    }
}

} // namespace

// The side must be GIMBAL_LEFT or GIMBAL_RIGHT, since the constructor picks the tooltip with it.
control_widget *GIMBAL_Create(int x, int y, int side)
{
    return new gimbal_box(x, y, side);
}
