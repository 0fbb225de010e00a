// Reference rendering of read-outs: shows one FLTK output field per text, the way the
// handset window builds them, and writes the window's pixels to standard output as PPM.
//   e2e_readout_ref WIDTH HEIGHT TEXT...
#include <FL/Fl.H>
#include <FL/Fl_Output.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ppm_grab.h"

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s WIDTH HEIGHT TEXT...\n", argv[0]);
        return 2;
    }
    const int width = atoi(argv[1]), height = atoi(argv[2]), count = argc - 3;
    Fl::visual(FL_RGB);
    // Below the handset window, so neither ever covers the other.
    Fl_Window window(0, 400, width, height * count);
    window.clear_border();
    for (int i = 0; i < count; i++) {
        auto *out = new Fl_Output(0, height * i, width, height);
        out->textsize(10);
        out->clear_visible_focus();  // never a focused field with a cursor
        out->value(argv[3 + i]);
    }
    window.end();
    window.show();
    window.wait_for_expose();

    // Draw until two grabs in a row agree: the picture is then complete.
    std::string last;
    for (int round = 0; round < 50; round++) {
        Fl::check();
        Fl::flush();
        XSync(fl_display, False);
        std::string now = grab_ppm(fl_display, fl_xid(&window), width, height * count);
        if (!now.empty() && now == last) {
            fwrite(now.data(), 1, now.size(), stdout);
            return fflush(stdout) == 0 ? 0 : 1;
        }
        last = now;
    }
    fprintf(stderr, "the window never settled\n");
    return 1;
}
