// The DAMAGE extension spoken directly over Xlib (its two requests and its
// one event), so the tests need no client library of their own for it.
#include "x_damage.h"

#include <thread>

#include <X11/Xlibint.h>
#include <X11/extensions/damageproto.h>
#include <X11/extensions/damagewire.h>
#undef min
#undef max

namespace e2e {

namespace {

// A damage notification as it is handed from the wire to the event queue.
struct DamageEvent {
    // The first four fields follow the order in which every Xlib event begins, so `event.type` in
    // read_events finds the right value after the cast.
    int type;
    unsigned long serial;
    Bool send_event;
    Display *display;
    short x, y;
    unsigned short width, height;
};
static_assert(sizeof(DamageEvent) <= sizeof(XEvent), "fits an event");

// Xlib calls this for each damage event it takes off the wire; returning True puts the filled
// event in the queue.
Bool damage_wire_to_event(Display *dpy, XEvent *event, xEvent *wire)
{
    const auto *notify = reinterpret_cast<const xDamageNotifyEvent *>(wire);
    auto *out = reinterpret_cast<DamageEvent *>(event);
    // The top bit of the wire type marks an event made by SendEvent, so it is split off before the
    // type is compared with event_base_.
    out->type = notify->type & 0x7f;
    out->serial = _XSetLastRequestRead(dpy, reinterpret_cast<xGenericReply *>(wire));
    out->send_event = (notify->type & 0x80) != 0;
    out->display = dpy;
    out->x = notify->area.x;
    out->y = notify->area.y;
    out->width = notify->area.width;
    out->height = notify->area.height;
    return True;
}

int ignore_x_error(Display *, XErrorEvent *) { return 0; }

}  // namespace

DrawingWatch::DrawingWatch(const std::string &display, unsigned long window)
{
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) {
        error_ = "cannot connect to " + display;
        return;
    }
    XSetErrorHandler(ignore_x_error);
    int opcode = 0, error_base = 0;
    if (!XQueryExtension(dpy_, DAMAGE_NAME, &opcode, &event_base_, &error_base)) {
        error_ = "the X server has no DAMAGE extension";
        return;
    }
    // Registered before the damage object exists, so that no report can arrive while Xlib still
    // lacks a converter for it.
    XESetWireToEvent(dpy_, event_base_ + XDamageNotify, damage_wire_to_event);

    Display *const dpy = dpy_;  // the name the request macros use
    LockDisplay(dpy);
    xDamageQueryVersionReq *version;
    GetReq(DamageQueryVersion, version);
    version->reqType = static_cast<CARD8>(opcode);
    version->damageReqType = X_DamageQueryVersion;
    version->majorVersion = DAMAGE_MAJOR;
    version->minorVersion = DAMAGE_MINOR;
    xDamageQueryVersionReply reply;
    const bool answered = _XReply(dpy, reinterpret_cast<xReply *>(&reply), 0, xTrue);

    xDamageCreateReq *create;
    GetReq(DamageCreate, create);
    create->reqType = static_cast<CARD8>(opcode);
    create->damageReqType = X_DamageCreate;
    create->damage = static_cast<CARD32>(XAllocID(dpy));
    create->drawable = static_cast<CARD32>(window);
    // Raw rectangles report each drawing operation, even one that leaves the pixels as they were,
    // and need no subtract request to keep coming.
    create->level = XDamageReportRawRectangles;
    UnlockDisplay(dpy);
    SyncHandle();
    // The round trip ensures the server has handled the create request, so drawing after the
    // constructor is reported.
    XSync(dpy, False);
    if (!answered)
        error_ = "the DAMAGE extension did not answer";
}

DrawingWatch::~DrawingWatch()
{
    if (dpy_)
        XCloseDisplay(dpy_);
}

void DrawingWatch::read_events(std::vector<DrawnArea> *into)
{
    XSync(dpy_, False);
    while (XPending(dpy_)) {
        XEvent event;
        XNextEvent(dpy_, &event);
        if (event.type != event_base_ + XDamageNotify)
            continue;
        const auto *damage = reinterpret_cast<const DamageEvent *>(&event);
        into->push_back({damage->x, damage->y, damage->width, damage->height});
    }
}

std::vector<DrawnArea> DrawingWatch::take(std::chrono::milliseconds quiet)
{
    std::vector<DrawnArea> areas;
    // A failed watch gives the same empty list as a quiet window, so callers check error() first.
    if (!error_.empty())
        return areas;
    constexpr int MOST_ROUNDS = 20;  // a window drawn to all the time still ends the wait
    // `seen` starts at a value no size equals, so one round is certain. With 300 ms of quiet, no
    // drawing ends after one round; three areas in the first round need a second that adds none,
    // 600 ms in all.
    for (size_t seen = static_cast<size_t>(-1), round = 0; seen != areas.size() && round < MOST_ROUNDS; round++) {
        seen = areas.size();
        std::this_thread::sleep_for(quiet);
        read_events(&areas);
    }
    return areas;
}

}  // namespace e2e
