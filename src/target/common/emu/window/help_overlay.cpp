/* The key and mouse map over the window (F1): a window of its own inside
   the handset's window, so that nothing drawn under it shows through,
   gone at the next key or click. */
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include "target/common/emu/window/window_controls.h"

namespace {

/* Sizes at zoom 1 */
constexpr int MARGIN = 10, ROW_H = 17, KEY_W = 150, TEXT_SIZE = 12;

struct HelpRow {
    const char *keys;
    const char *does;
};
// Plain text, tied to no key table: a key changed elsewhere must be changed here by hand. draw()
// gives each entry one row and does not wrap, so both texts have to fit their column.
constexpr HelpRow ROWS[] = {
    {"Q/A  W/S", "left stick up/down, right/left"},
    {"E/D  R/F", "right stick up/down, right/left"},
    {"T/G  Y/H", "knobs AUX4 and AUX5"},
    {"Ctrl + those keys", "one percentage point instead of a step of 20 %"},
    {"Shift + those keys", "the trim buttons"},
    {"X C V  Z  B N", "switches RUD DR, ELE DR, AIL DR, GEAR, MIX, FMODE"},
    {"Arrows, Return, Esc", "Left, Right, Up, Down, ENT, EXIT"},
    {"'  or  \\", "power off (what changed is saved)"},
    {"F2", "sprung sticks on or off"},
    {"F12", "the LCD as a PNG picture into the pictures folder"},
    {"Drag in a stick, knob", "moves it there (a stick both ways at once)"},
    {"Wheel", "one percentage point (Shift: a stick across); a switch one position"},
    {"Click a switch", "next position (right click: back)"},
    {"Double click a stick", "centres it (the throttle stays)"},
};

class help_overlay : public Fl_Window {
public:
    // The Fl_Window constructor makes itself the current group; end() closes it again, or widgets
    // created later would land inside the overlay.
    help_overlay(int w, int h) : Fl_Window(0, 0, w, h), base_w_(w) { end(); }
    void draw() override;
    int handle(int event) override
    {
        if (event == FL_PUSH || event == FL_KEYDOWN) {
            HELP_Hide();
            return 1;
        }
        // What follows a press is taken too while the overlay is up; other events keep their usual
        // window handling.
        return event == FL_RELEASE || event == FL_KEYUP || event == FL_DRAG ? 1 : Fl_Window::handle(event);
    }

private:
    // Multiplies before dividing, so a zoom that is not whole still counts: with w() at twice
    // base_w_, 17 gives 34.
    int px(int n) const { return n * w() / base_w_; }
    int base_w_;
};

// Null until HELP_Build has run; the functions below check for that, so they may be called
// earlier.
help_overlay *overlay;

void help_overlay::draw()
{
    fl_color(fl_rgb_color(0xFF, 0xFB, 0xE6));
    fl_rectf(0, 0, w(), h());
    fl_color(FL_DARK3);
    fl_rect(0, 0, w(), h());
    fl_color(FL_FOREGROUND_COLOR);
    fl_font(FL_HELVETICA_BOLD, px(TEXT_SIZE + 1));
    fl_draw("Keys and mouse", px(MARGIN), px(MARGIN), w() - 2 * px(MARGIN), px(ROW_H), FL_ALIGN_LEFT);
    fl_font(FL_HELVETICA, px(TEXT_SIZE - 1));
    // Uses the title's own box, aligned to the other side, so both share the first line.
    fl_draw("any key or click closes this", px(MARGIN), px(MARGIN), w() - 2 * px(MARGIN), px(ROW_H),
            FL_ALIGN_RIGHT);
    // At zoom 1 the rows start at 10 + 17 + 4 = 31, and the 14 rows of 17 end at 269; a further
    // row needs 17 pixels more of window height.
    int y = px(MARGIN) + px(ROW_H) + px(4);
    for (const HelpRow &row : ROWS) {
        fl_font(FL_HELVETICA_BOLD, px(TEXT_SIZE));
        fl_draw(row.keys, px(MARGIN), y, px(KEY_W), px(ROW_H), FL_ALIGN_LEFT);
        fl_font(FL_HELVETICA, px(TEXT_SIZE));
        fl_draw(row.does, px(MARGIN + KEY_W), y, w() - px(MARGIN + KEY_W + MARGIN), px(ROW_H), FL_ALIGN_LEFT);
        y += px(ROW_H);
    }
}

} // namespace

void HELP_Build(int w, int h)
{
    // Created while the handset's window is the current group, it becomes a child of that window.
    // Without the hide() it would appear together with its parent.
    overlay = new help_overlay(w, h);
    overlay->hide();
}

void HELP_Show(void)
{
    if (overlay && !overlay->visible())
        overlay->show();
}

void HELP_Hide(void)
{
    if (overlay && overlay->visible())
        overlay->hide();
}

int HELP_Shown(void)
{
    return overlay && overlay->visible();
}
