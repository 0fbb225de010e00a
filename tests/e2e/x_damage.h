// What a program draws into a window, as the X server sees it: the rectangles
// reported by the DAMAGE extension since the watch began.
#pragma once

#include <chrono>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace e2e {

struct DrawnArea {
    int x, y, width, height;  // window coordinates
    bool meets(int ax, int ay, int aw, int ah) const
    {
        return x < ax + aw && ax < x + width && y < ay + ah && ay < y + height;
    }
};

class DrawingWatch {
public:
    // Watches `window` on the display named, over a connection of its own.
    DrawingWatch(const std::string &display, unsigned long window);
    ~DrawingWatch();
    DrawingWatch(const DrawingWatch &) = delete;
    DrawingWatch &operator=(const DrawingWatch &) = delete;

    // Empty when the server has no DAMAGE extension (or no connection).
    const std::string &error() const { return error_; }
    // The areas drawn since the last call (or the start), once nothing more
    // came for `quiet`.
    std::vector<DrawnArea> take(std::chrono::milliseconds quiet = std::chrono::milliseconds(300));

private:
    void read_events(std::vector<DrawnArea> *into);
    Display *dpy_ = nullptr;
    int event_base_ = 0;
    std::string error_;
};

}  // namespace e2e
