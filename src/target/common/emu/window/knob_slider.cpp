/* A knob in the window as a slider: its name and value above a track
   with a handle at the knob's position; the pointer drags it, the wheel
   moves it one percentage point. */
#include <cstdio>

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "target.h"
#include "target/common/emu/outside/control_decimal.h"
#include "target/common/emu/emu.h"
#include "target/common/emu/window/handset_moves.h"
#include "target/common/emu/window/pointer_map.h"
#include "target/common/emu/window/window_controls.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* Sizes at zoom 1: the name strip, the track, the handle */
constexpr int WIDTH = 108, HEIGHT = 30;
constexpr int LABEL_H = 13, TRACK_H = 16, HANDLE_W = 9;
// The number of pixels the handle's centre can stand on: 108 - 9 + 1 - 2 = 98, so offsets run from
// 0 to 97.
constexpr int TRAVEL = WIDTH - HANDLE_W + 1 - 2;  /* handle centres, inside the frame */
constexpr int LABEL_SIZE = 10;

class knob_slider : public control_widget {
public:
    knob_slider(int x, int y, int input, const char *name)
        : control_widget(x, y, WIDTH, HEIGHT, WIDTH), input_(input), name_(name)
    {
        tooltip(input == INP_AUX4 ? "AUX4: T/G (Ctrl: 1 %). Drag it; wheel: 1 %."
                                  : "AUX5: Y/H (Ctrl: 1 %). Drag it; wheel: 1 %.");
        // draw() shows value_ and not the input itself, so it needs a true value before the first
        // follow().
        value_ = CHAN_ReadInput(input_);
    }
    void draw() override;
    int handle(int event) override;
    void follow() override { moved(); }

private:
    // Reads the input back instead of trusting what was asked for, so keys, pointer and other
    // sources all end in the same picture.
    void moved() { redraw_on_change(CHAN_ReadInput(input_), value_); }
    int input_;
    // Only the pointer is kept: the text must outlive the widget, as the literals from PANEL_Build
    // do.
    const char *name_;
    s16 value_;
};

void knob_slider::draw()
{
    fl_push_clip(x(), y(), w(), h());
    // The whole area is repainted, which wipes the old handle and the old number.
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(x(), y(), w(), h());
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_HELVETICA_BOLD, px(LABEL_SIZE));
    fl_draw(name_, x(), y(), w(), px(LABEL_H), FL_ALIGN_LEFT);
    char text[16];
    // The channel scale has 10000 for 100 %, so 2000 reads "20%".
    snprintf(text, sizeof text, "%d%%", static_cast<int>(CONTROL_RoundDiv(value_, 100)));
    fl_font(FL_HELVETICA, px(LABEL_SIZE));
    fl_draw(text, x(), y(), w(), px(LABEL_H), FL_ALIGN_RIGHT);

    const int ty = y() + px(LABEL_H), th = px(TRACK_H);
    fl_color(FL_WHITE);
    fl_rectf(x(), ty, w(), th);
    fl_color(FL_DARK3);
    fl_rect(x(), ty, w(), th);
    fl_color(FL_GRAY);
    fl_line(x() + px(2), ty + th / 2, x() + w() - px(3), ty + th / 2);
    const int hw = px(HANDLE_W);
    // At zoom 1, value 10000 gives offset 97 and a centre at x() + 1 + 4 + 97 = x() + 102; the
    // handle then covers x() + 98 to x() + 106, just inside the frame at x() + 107.
    const int centre = x() + px(1) + hw / 2 + EMU_ValueOffset(value_, px(TRAVEL), 0);
    fl_color(fl_rgb_color(0x20, 0x40, 0xA0));
    fl_rectf(centre - hw / 2, ty + px(2), hw, th - px(4));
    fl_pop_clip();
}

int knob_slider::handle(int event)
{
    switch (event) {
    case FL_PUSH:
    case FL_DRAG: {
        // Must be the same start and travel as in draw(), or the handle would not land under the
        // pointer. A press beside the handle makes it jump there; neighbouring pixels are about 2
        // % apart, so single percents need the wheel or keys.
        const int start = x() + px(1) + px(HANDLE_W) / 2;
        EMU_SetInput(input_, EMU_PointerValue(Fl::event_x() - start, px(TRAVEL), 0));
        moved();
        return 1;
    }
    case FL_RELEASE:
        return 1;
    case FL_MOUSEWHEEL: {
        // FLTK counts dy positive for scrolling down; the sign is turned so that scrolling up
        // raises the value.
        const int notch = Fl::event_dx() != 0 ? Fl::event_dx() : -Fl::event_dy();
        EMU_NudgeInput(input_, notch);
        moved();
        return 1;
    }
    default:
        return takes_hover(event);
    }
}

} // namespace

control_widget *KNOB_Create(int x, int y, int input, const char *name)
{
    // The widget joins the FLTK group open at this moment, which then owns and deletes it, so call
    // this while the window is being built.
    return new knob_slider(x, y, input, name);
}
