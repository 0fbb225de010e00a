// Reference rendering of the close question: asks it with the same texts as the
// handset window and, once the focused dialog has settled, writes its pixels as PPM.
//   e2e_choice_ref
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ppm_grab.h"

namespace {

std::string last;
int rounds;

// Runs inside the dialog's own loop: give the dialog the keyboard focus (the handset
// window has it when it asks), then grab until two grabs in a row agree.
void grab_dialog(void *)
{
    Fl_Window *dialog = Fl::first_window();
    if (dialog && dialog->shown() && dialog->visible()) {
        XSetInputFocus(fl_display, fl_xid(dialog), RevertToPointerRoot, CurrentTime);
        Fl::flush();
        XSync(fl_display, False);
        const std::string now = grab_ppm(fl_display, fl_xid(dialog), dialog->w(), dialog->h());
        if (!now.empty() && now == last) {
            fwrite(now.data(), 1, now.size(), stdout);
            exit(fflush(stdout) == 0 ? 0 : 1);
        }
        last = now;
    }
    if (++rounds > 100) {
        fprintf(stderr, "the dialog never settled\n");
        exit(1);
    }
    Fl::repeat_timeout(0.02, grab_dialog);
}

}  // namespace

int main()
{
    Fl::visual(FL_RGB);
    Fl::add_timeout(0.02, grab_dialog);
    fl_choice(" ", "Save && Exit\n", "Exit", nullptr);
    fprintf(stderr, "the dialog ended without a picture\n");
    return 1;
}
