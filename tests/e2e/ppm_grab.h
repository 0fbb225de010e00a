// Window pixels as binary PPM, for the reference programs of the end-to-end tests
// (they run under the test's X server and print what they drew).
#pragma once

#include <X11/Xlib.h>

#include <string>

// The window's area (0, 0)-(width, height) as P6 PPM; empty if it cannot be read.
std::string grab_ppm(Display *display, Window window, int width, int height);
