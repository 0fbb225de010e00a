/* A switch in the window: its name over a slot with the lever at the
   switch's position and the position numbers beside it; a click steps it
   forward, another button back, the wheel one position. */
#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include "target/common/emu/window/handset_moves.h"
#include "target/common/emu/window/window_controls.h"

namespace {

/* Sizes at zoom 1 */
constexpr int WIDTH = 44, HEIGHT = 84;
constexpr int LABEL_H = 14, SLOT_X = 8, SLOT_Y = 18, SLOT_W = 16, SLOT_H = 62, LEVER_H = 16;
constexpr int NUMBER_X = 28, LABEL_SIZE = 10;

// Indexed by switch number, so the order must match EMU_SWITCHES. FLTK keeps a tooltip's pointer
// without copying the text, which is why these are static strings.
const char *const TIPS[NUM_SWITCHES] = {
    "RUD DR: X. Click: next position, right click: back; wheel: one position.",
    "ELE DR: C. Click: next position, right click: back; wheel: one position.",
    "AIL DR: V. Click: next position, right click: back; wheel: one position.",
    "GEAR: Z. Click: next position, right click: back; wheel: one position.",
    "MIX: B. Click: next position, right click: back; wheel: one position.",
    "FMODE: N. Click: next position, right click: back; wheel: one position.",
};
// Indexed by position in draw(): a switch with more than three positions needs more entries here.
const char *const NUMBERS[3] = {"0", "1", "2"};

class switch_picture : public control_widget {
public:
    switch_picture(int x, int y, int sw) : control_widget(x, y, WIDTH, HEIGHT, WIDTH), sw_(sw)
    {
        tooltip(TIPS[sw]);
        // Read at once, because draw() places the lever by position_ and follow() compares against
        // it.
        position_ = EMU_SwitchPosition(sw_);
    }
    void draw() override;
    int handle(int event) override;
    void follow() override { moved(); }

private:
    // Shows the position the switch really has after a request, whether it came from this widget,
    // a key or another source.
    void moved() { redraw_on_change(EMU_SwitchPosition(sw_), position_); }
    /* the top of the lever in position p */
    int lever_top(int p) const
    {
        const int n = EMU_SWITCHES[sw_].positions;
        // Spreads the positions evenly over the lever's free way, 58 - 16 = 42 pixels at zoom 1:
        // three positions lie 20, 41 and 62 below y(), two lie at 20 and 62. In the last one the
        // lever ends at 78, two pixels above the slot's end at 80. Needs at least two positions,
        // as it divides by n - 1.
        return y() + px(SLOT_Y + 2) + p * (px(SLOT_H - 4) - px(LEVER_H)) / (n - 1);
    }
    int sw_;
    int position_;
};

void switch_picture::draw()
{
    fl_push_clip(x(), y(), w(), h());
    fl_color(FL_BACKGROUND_COLOR);
    fl_rectf(x(), y(), w(), h());
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_HELVETICA_BOLD, px(LABEL_SIZE));
    fl_draw(EMU_SWITCHES[sw_].name, x(), y(), w(), px(LABEL_H), FL_ALIGN_CENTER);

    const int sx = x() + px(SLOT_X), sy = y() + px(SLOT_Y);
    fl_color(FL_DARK2);
    fl_rectf(sx, sy, px(SLOT_W), px(SLOT_H));
    fl_color(FL_DARK3);
    fl_rect(sx, sy, px(SLOT_W), px(SLOT_H));
    const int n = EMU_SWITCHES[sw_].positions;
    fl_font(FL_HELVETICA, px(LABEL_SIZE));
    for (int p = 0; p < n; p++) {
        fl_font(p == position_ ? FL_HELVETICA_BOLD : FL_HELVETICA, px(LABEL_SIZE));
        fl_color(p == position_ ? FL_FOREGROUND_COLOR : FL_DARK3);
        // Each number gets the box the lever would have in that position, so it stands level with
        // the lever.
        fl_draw(NUMBERS[p], x() + px(NUMBER_X), lever_top(p), px(12), px(LEVER_H), FL_ALIGN_LEFT);
    }
    fl_color(fl_rgb_color(0x20, 0x40, 0xA0));
    // Drawn 2 pixels in from each side, so the slot's frame stays visible.
    fl_rectf(sx + px(2), lever_top(position_), px(SLOT_W - 4), px(LEVER_H));
    fl_color(FL_WHITE);
    fl_line(sx + px(4), lever_top(position_) + px(LEVER_H) / 2, sx + px(SLOT_W - 5),
            lever_top(position_) + px(LEVER_H) / 2);
    fl_pop_clip();
}

int switch_picture::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        // Every button other than the left one steps back, the middle one included.
        EMU_StepSwitch(sw_, Fl::event_button() == FL_LEFT_MOUSE ? 1 : -1);
        moved();
        return 1;
    case FL_DRAG:
    case FL_RELEASE:
        return 1;
    case FL_MOUSEWHEEL: {
        /* down moves the lever down, to the next position */
        const int notch = Fl::event_dy() != 0 ? Fl::event_dy() : Fl::event_dx();
        // Just the sign of the notch is used, so a fast turn reported as 3 still moves one
        // position. The sum is not limited here: a notch up at position 0 asks for -1, and the
        // ends are left to EMU_SetSwitch.
        EMU_SetSwitch(sw_, EMU_SwitchPosition(sw_) + (notch > 0 ? 1 : -1));
        moved();
        return 1;
    }
    default:
        return takes_hover(event);
    }
}

} // namespace

control_widget *SWITCH_Create(int x, int y, int sw)
{
    // sw indexes TIPS and EMU_SWITCHES unchecked, so it must be 0 to NUM_SWITCHES - 1, as in
    // PANEL_Build's loop. The FLTK group open at the call takes ownership.
    return new switch_picture(x, y, sw);
}
