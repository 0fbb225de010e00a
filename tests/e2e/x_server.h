// A private X server for the end-to-end tests: Xvfb on a free display, and the
// few Xlib requests the tests need (windows by process, focus, pixels, closing).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "child_process.h"
#include "picture.h"

typedef struct _XDisplay Display;

namespace e2e {

class XServer {
public:
    // Starts Xvfb (24-bit screen) in `log_dir`, connects, and switches key auto-repeat off.
    explicit XServer(const std::string &log_dir);
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    const std::string &display_name() const { return name_; }
    const std::vector<std::string> &env() const { return env_; }

    // Viewable top-level windows whose _NET_WM_PID is `pid`, in stacking order.
    std::vector<unsigned long> windows_of(pid_t pid);
    // The first viewable window of `pid` not in `known`; 0 if none appears in time.
    unsigned long wait_window_of(pid_t pid, Deadline deadline, const std::vector<unsigned long> &known = {});

    struct Geometry {
        int x = 0, y = 0, width = 0, height = 0;
    };
    Geometry geometry(unsigned long window);
    // The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
    std::string title(unsigned long window);

    // Gives the window the keyboard focus; false if it did not take it in time.
    bool focus(unsigned long window, Deadline deadline);
    // Gives the keyboard focus to whatever window is under the pointer, as
    // a desktop without a window manager does: the window then takes keys
    // without having been given the focus itself.
    void focus_under_pointer();
    // The window's pixels in the given area; an empty picture if it cannot be read.
    Picture grab(unsigned long window, int x, int y, int width, int height);
    Picture grab(unsigned long window);
    // Lays a window of its own over the area of `window` (window coordinates)
    // for a moment and takes it away again: that area of `window` is exposed.
    void cover(unsigned long window, int x, int y, int width, int height);
    // What a window manager's close button sends: WM_PROTOCOLS / WM_DELETE_WINDOW.
    void send_delete_window(unsigned long window);
    // Keys as real input through XTEST, e.g. "e", "shift+q", "apostrophe".
    void key(const std::string &keys);
    void key_down(const std::string &key);
    void key_up(const std::string &key);
    // The pointer through XTEST: moved to (x, y) of `window`, a button
    // pressed or let go (1 left, 3 right, 4 and 5 the wheel up and down),
    // or clicked `times` times in a row (a double click at 2).
    void mouse_move(unsigned long window, int x, int y);
    void mouse_down(int button);
    void mouse_up(int button);
    void click(int button, int times = 1);
    // The window made that big, as a window manager does when its corner is dragged.
    void resize(unsigned long window, int width, int height);

private:
    void xdotool(std::vector<std::string> args);
    void stop();
    pid_t pid_ = -1;
    std::string name_;
    std::vector<std::string> env_;
    Display *dpy_ = nullptr;
};

}  // namespace e2e
