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
int agreeing, rounds;
bool focused;

// Runs inside the dialog's own loop: once the dialog is exposed give it the keyboard
// focus (the handset window has it when it asks), then grab until three grabs agree.
void grab_dialog(void *)
{
    Fl_Window *dialog = Fl::first_window();
    if (dialog && dialog->shown()) {
        if (!focused) {
            dialog->wait_for_expose();
            XSetInputFocus(fl_display, fl_xid(dialog), RevertToPointerRoot, CurrentTime);
            focused = true;
        }
        Fl::flush();
        XSync(fl_display, False);
        const std::string now = grab_ppm(fl_display, fl_xid(dialog), dialog->w(), dialog->h());
        agreeing = !now.empty() && now == last ? agreeing + 1 : 0;
        if (agreeing == 2) {
            fwrite(now.data(), 1, now.size(), stdout);
            exit(fflush(stdout) == 0 ? 0 : 1);
        }
        last = now;
    }
    if (++rounds > 200) {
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
