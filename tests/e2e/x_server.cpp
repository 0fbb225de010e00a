// A private X server for the end-to-end tests: starting and stopping Xvfb,
// finding windows by process, focus, pixel grabs, closing, and XTEST keys.
#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

// A window that vanishes between two requests is no reason to end the test process.
int ignore_x_error(Display *, XErrorEvent *) { return 0; }

// Upper limit for each run of xset or xdotool.
constexpr auto HELPER_TIME = std::chrono::seconds(5);

}  // namespace

XServer::XServer(const std::string &log_dir)
{
    int fds[2];
    // Close-on-exec keeps both ends out of other child processes; Xvfb gets the write end through
    // extra_fd, which must reach it as descriptor 3 to match `-displayfd 3`.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    const int log = open((log_dir + "/xvfb.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    SpawnOptions options;
    options.extra_fd = fds[1];
    options.stderr_fd = log;
    options.dies_with_parent = true;  // and with it every client still connected
    try {
        pid_ = spawn({XVFB_PROGRAM, "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                      "-noreset"},
                     environment_for_display(""), options);
    } catch (...) {
        close(fds[0]);
        close(fds[1]);
        if (log >= 0)
            close(log);
        throw;
    }
    // Xvfb now holds the write end alone, so the pipe comes to its end if Xvfb exits without
    // writing a number.
    close(fds[1]);
    if (log >= 0)
        close(log);

    // Xvfb writes its display number once it accepts connections.
    PipeReader reader(fds[0]);
    const auto number = reader.wait_for_line(std::regex("^[0-9]+$"), after(std::chrono::seconds(10)));
    if (!number) {
        // The destructor does not run when a constructor throws, so each failure from here on has
        // to end Xvfb itself.
        kill_and_reap(pid_);
        throw std::runtime_error("Xvfb did not report a display (see " + log_dir + "/xvfb.log)");
    }
    name_ = ":" + *number;
    env_ = environment_for_display(name_);

    // Xlib's default handler ends the process on a protocol error. The handler is process-wide, so
    // it covers other connections too, such as a DrawingWatch.
    XSetErrorHandler(ignore_x_error);
    dpy_ = XOpenDisplay(name_.c_str());
    if (!dpy_) {
        kill_and_reap(pid_);
        throw std::runtime_error("cannot connect to " + name_);
    }
    // The pointer far away from every window, so focus never follows it by accident.
    XWarpPointer(dpy_, None, DefaultRootWindow(dpy_), 0, 0, 0, 0, 1023, 767);
    XSync(dpy_, False);
    // Long presses must be real holds, not streams of repeated key-downs.
    bool repeat_off = false;
    // An exception from run counts as a failure like a non-zero status, so that stop() is reached
    // before the throw below.
    try {
        repeat_off = run({XSET_PROGRAM, "r", "off"}, env_, after(HELPER_TIME)).status == 0;
    } catch (...) {
    }
    if (!repeat_off) {
        stop();
        throw std::runtime_error("xset r off failed on " + name_);
    }
}

XServer::~XServer() { stop(); }

void XServer::stop()
{
    // The connection is closed while the server still runs, because Xlib ends the process when it
    // finds a connection broken. Clearing dpy_ and pid_ makes a second call harmless.
    if (dpy_)
        XCloseDisplay(dpy_);
    dpy_ = nullptr;
    // The guard matters: kill() with -1 would signal every process the user may signal, and with 0
    // the whole process group.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (!wait_exit(pid_, after(std::chrono::seconds(3))))
            kill_and_reap(pid_);
    }
    pid_ = -1;
}

std::vector<unsigned long> XServer::windows_of(pid_t pid)
{
    std::vector<unsigned long> found;
    const Atom pid_atom = XInternAtom(dpy_, "_NET_WM_PID", False);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count))
        return found;
    // Children of the root come bottom to top. Only these are looked at, so a window nested inside
    // another is not found.
    for (unsigned int i = 0; i < count; i++) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(dpy_, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        Atom type;
        int format;
        unsigned long items, rest;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy_, children[i], pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &rest, &data) == Success &&
            data) {
            // Xlib hands over format 32 items as longs, 8 bytes each on a 64-bit system, hence the
            // read through unsigned long.
            if (format == 32 && items == 1 && static_cast<pid_t>(*reinterpret_cast<unsigned long *>(data)) == pid)
                found.push_back(children[i]);
            XFree(data);
        }
    }
    if (children)
        XFree(children);
    return found;
}

unsigned long XServer::wait_window_of(pid_t pid, Deadline deadline, const std::vector<unsigned long> &known)
{
    for (;;) {
        for (unsigned long w : windows_of(pid)) {
            bool seen = false;
            for (unsigned long k : known)
                seen = seen || k == w;
            if (!seen)
                return w;
        }
        // Checked after the search, so even a deadline already past gets one look.
        if (Clock::now() >= deadline)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

XServer::Geometry XServer::geometry(unsigned long window)
{
    XWindowAttributes a;
    // A vanished window gives all zeros. The position is relative to the parent, which for windows
    // from windows_of is the root, so it is a screen position.
    if (!XGetWindowAttributes(dpy_, window, &a))
        return {};
    return {a.x, a.y, a.width, a.height};
}

std::string XServer::title(unsigned long window)
{
    const Atom name_atom = XInternAtom(dpy_, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long items, rest;
    unsigned char *data = nullptr;
    std::string title;
    // The length counts 32-bit units: 256 of them cut a title at 1024 bytes.
    if (XGetWindowProperty(dpy_, window, name_atom, 0, 256, False, utf8, &type, &format, &items, &rest, &data) ==
            Success &&
        data) {
        if (type == utf8 && format == 8)
            title.assign(reinterpret_cast<const char *>(data), items);
        XFree(data);
    }
    return title;
}

void XServer::focus_under_pointer()
{
    XSetInputFocus(dpy_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(dpy_, False);
}

bool XServer::focus(unsigned long window, Deadline deadline)
{
    for (;;) {
        // Focusing a window that is not yet viewable is an error the handler swallows, so the
        // focus is read back and the request repeated until it holds.
        XSetInputFocus(dpy_, window, RevertToPointerRoot, CurrentTime);
        XSync(dpy_, False);
        Window focused;
        int revert;
        XGetInputFocus(dpy_, &focused, &revert);
        if (focused == window)
            return true;
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Picture XServer::grab(unsigned long window, int x, int y, int width, int height)
{
    XSync(dpy_, False);
    XImage *image = XGetImage(dpy_, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    // XGetImage fails if the area reaches outside the window or the window is not viewable.
    if (!image)
        return {};
    Picture picture{width, height, {}};
    picture.pixels.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            const unsigned long p = XGetPixel(image, col, row);
            // Shifts the mask down to bit 0 and scales the channel to 0..255. Mask 0xff0000 gives
            // shift 16 and keeps 0x33 as 0x33; a 5-bit channel of 16 becomes 16 * 255 / 31 = 131.
            // A zero mask gives 0 without dividing by zero.
            auto channel = [p](unsigned long mask) {
                int shift = 0;
                while (mask && !(mask & 1)) {
                    mask >>= 1;
                    shift++;
                }
                return static_cast<uint32_t>(((p >> shift) & mask) * 255 / (mask ? mask : 1));
            };
            picture.pixels.push_back(channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                                     channel(image->blue_mask));
        }
    XDestroyImage(image);
    return picture;
}

Picture XServer::grab(unsigned long window)
{
    const Geometry g = geometry(window);
    // An X window is at least one pixel wide, so width 0 means geometry() failed.
    if (g.width == 0)
        return {};
    return grab(window, 0, 0, g.width, g.height);
}

void XServer::send_delete_window(unsigned long window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(dpy_, window, False, NoEventMask, &event);
    XSync(dpy_, False);
}

void XServer::cover(unsigned long window, int x, int y, int width, int height)
{
    const Geometry g = geometry(window);
    XSetWindowAttributes attributes{};
    // Keeps a window manager from moving or framing the cover, which must sit exactly at its root
    // position: area (10, 20) of a window at (100, 50) is covered at (110, 70).
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(dpy_, DefaultScreen(dpy_));
    const Window cover = XCreateWindow(dpy_, DefaultRootWindow(dpy_), g.x + x, g.y + y, static_cast<unsigned>(width),
                                       static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(dpy_, cover);
    XSync(dpy_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XDestroyWindow(dpy_, cover);
    // On return the server has removed the cover, but the program may still be repainting the
    // exposed area.
    XSync(dpy_, False);
}

void XServer::xdotool(std::vector<std::string> args)
{
    // With the program in front, args[1] is the subcommand, which the error text below names with
    // the last argument.
    args.insert(args.begin(), XDOTOOL_PROGRAM);
    const auto result = run(args, env_, after(HELPER_TIME));
    if (result.status != 0)
        throw std::runtime_error("xdotool " + args[1] + " " + args.back() + " failed");
}

void XServer::key(const std::string &keys) { xdotool({"key", keys}); }
// The key stays down across calls until key_up names it.
void XServer::key_down(const std::string &key) { xdotool({"keydown", key}); }
void XServer::key_up(const std::string &key) { xdotool({"keyup", key}); }
void XServer::mouse_move(unsigned long window, int x, int y)
{
    xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y)});
}
void XServer::mouse_down(int button) { xdotool({"mousedown", std::to_string(button)}); }
void XServer::mouse_up(int button) { xdotool({"mouseup", std::to_string(button)}); }
void XServer::resize(unsigned long window, int width, int height)
{
    // Does not wait for the new size to take effect, so the program may still be laying itself out
    // on return.
    xdotool({"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)});
}
void XServer::click(int button, int times)
{
    // The 60 ms delay counts towards HELPER_TIME, so some 80 clicks in one call would use up the
    // five seconds.
    xdotool({"click", "--repeat", std::to_string(times), "--delay", "60", std::to_string(button)});
}

}  // namespace e2e
