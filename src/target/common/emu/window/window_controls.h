/* The handset's controls in the window: the widget kind every control is
   (a picture that follows its input and takes the pointer), the factories
   of the control types, the panel that holds them, and the help overlay. */
#ifndef VELMORA_EMU_WINDOW_CONTROLS_H
#define VELMORA_EMU_WINDOW_CONTROLS_H

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>

/* A control: follow() redraws it when the value it shows has changed
   since it was last drawn; handle() takes the pointer events the window
   hands it (push, drag, release, wheel). Its sizes are those of zoom 1
   times the window's zoom, which scale() gives from its width. */
class control_widget : public Fl_Widget {
public:
    control_widget(int x, int y, int w, int h, int base_w) : Fl_Widget(x, y, w, h), base_w_(base_w) {}
    virtual void follow() = 0;
    /* pixels at the current zoom of n pixels at zoom 1 */
    int px(int n) const { return n * w() / base_w_; }

protected:
    /* Redraws when the value now shown differs from the one drawn (kept in
       drawn). */
    template <typename T>
    void redraw_on_change(T now, T &drawn)
    {
        if (now != drawn) {
            drawn = now;
            redraw();
        }
    }
    /* The pointer entering, leaving or moving over a control is taken, so
       that its tooltip shows; every other event it does not handle is not. */
    static int takes_hover(int event) { return event == FL_ENTER || event == FL_LEAVE || event == FL_MOVE; }

private:
    int base_w_;
};

/* The control types, each at its zoom-1 place (x, y) in the window. */
control_widget *GIMBAL_Create(int x, int y, int side);
control_widget *KNOB_Create(int x, int y, int input, const char *name);
control_widget *SWITCH_Create(int x, int y, int sw);

/* Builds every control into the window being built. */
void PANEL_Build(void);
/* Redraws the controls whose values changed (keys, control channel,
   joystick). */
void PANEL_Follow(void);
/* The control under window position (x, y), or null. */
control_widget *PANEL_At(int x, int y);

/* The key and mouse map over the whole window: built hidden into the
   window being built (w x h at zoom 1), shown by F1 until the next key or
   click. */
void HELP_Build(int w, int h);
void HELP_Show(void);
void HELP_Hide(void);
int HELP_Shown(void);

#endif
