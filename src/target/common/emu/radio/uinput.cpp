/* The uinput joystick: its set-up (the axes, their range, the name), one
   event per axis and a sync for each report, and its end. */
#include "target/common/emu/radio/uinput.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "target/common/emu/printf.h"

// Presents the bytes of a report as the axes of a Linux virtual joystick, with all device access
// going through the table io points to. UINPUT_Create opens and configures a descriptor and stores
// it in device_fd only once set-up has succeeded. Reports, the axis count and the destroy test
// that variable first, so they are harmless without a device. Entry i of this table ties report
// byte i to one event code, in set-up and in reports alike.
const u16 UINPUT_AXIS_CODES[UINPUT_AXES] = {
    ABS_X,        ABS_Y,      ABS_Z,     ABS_RX,  ABS_RY,    ABS_RZ,
    ABS_THROTTLE, ABS_RUDDER, ABS_WHEEL, ABS_GAS, ABS_BRAKE, ABS_MISC,
};

namespace {

/* A made-up maker and product number of the joystick */
constexpr u16 VENDOR = 0x1209;
constexpr u16 PRODUCT = 0x0d10;

int kernel_open(const char *path)
{
    // Non-blocking, since reports are written from the tick, which must not wait.
    return open(path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
}

int kernel_control(int fd, unsigned long request, unsigned long value)
{
    return ioctl(fd, request, value);
}

long kernel_write(int fd, const void *data, unsigned long len)
{
    return write(fd, data, len);
}

void kernel_close(int fd)
{
    close(fd);
}

const UinputIo *io = &UINPUT_KernelIo;
// -1 means no device, as 0 is a valid descriptor.
int device_fd = -1;
int device_axes;
bool exit_set;

void say_why(const char *path, int error, char *message, int len)
{
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        tfp_snprintf(message, len,
                     "no joystick for the USB HID model: %s is missing; load the uinput module (sudo modprobe "
                     "uinput) and start again",
                     path);
    else if (error == EACCES || error == EPERM || error == EROFS)
        tfp_snprintf(message, len,
                     "no joystick for the USB HID model: %s is not writable; a udev rule such as KERNEL==\"uinput\", "
                     "GROUP=\"input\", MODE=\"0660\" and membership of that group let it be written",
                     path);
    else
        tfp_snprintf(message, len, "no joystick for the USB HID model: %s: %s", path, strerror(error));
}

bool set_up(int fd, int axes)
{
    // Each step runs only if the one before succeeded, so errno still holds the first failure for
    // say_why.
    bool ok = io->control(fd, UI_SET_EVBIT, EV_KEY) >= 0;
    /* one button, never pressed: a device with it counts as a joystick */
    ok = ok && io->control(fd, UI_SET_KEYBIT, BTN_TRIGGER) >= 0;
    ok = ok && io->control(fd, UI_SET_EVBIT, EV_ABS) >= 0;
    for (int i = 0; i < axes && ok; i++)
        ok = io->control(fd, UI_SET_ABSBIT, UINPUT_AXIS_CODES[i]) >= 0;
    ok = ok && io->control(fd, UI_SET_EVBIT, EV_SYN) >= 0;
    if (!ok)
        return false;
    struct uinput_user_dev dev;
    // Zeroing also ends the name, as strncpy copies one byte less than the field holds.
    memset(&dev, 0, sizeof dev);
    strncpy(dev.name, UINPUT_NAME, sizeof dev.name - 1);
    dev.id.bustype = BUS_USB;
    dev.id.vendor = VENDOR;
    dev.id.product = PRODUCT;
    dev.id.version = 1;
    for (int i = 0; i < axes; i++) {
        dev.absmin[UINPUT_AXIS_CODES[i]] = UINPUT_MIN;
        dev.absmax[UINPUT_AXIS_CODES[i]] = UINPUT_MAX;
    }
    if (io->write(fd, &dev, sizeof dev) != static_cast<long>(sizeof dev))
        return false;
    // Comes last: the kernel takes event bits and ranges only before the device is created.
    return io->control(fd, UI_DEV_CREATE, 0) >= 0;
}

void destroy_at_exit(void)
{
    UINPUT_Destroy();
}

} // namespace

const UinputIo UINPUT_KernelIo = {
    .open = kernel_open,
    .control = kernel_control,
    .write = kernel_write,
    .close = kernel_close,
};

void UINPUT_SetIo(const UinputIo *to)
{
    // An open descriptor belongs to the table that opened it, so switch only while no device
    // exists.
    io = to ? to : &UINPUT_KernelIo;
}

int UINPUT_Create(const char *path, int axes, char *message, int len)
{
    // The old device goes before the open, so a failed call leaves none.
    UINPUT_Destroy();
    // 0 becomes 1 and 20 becomes 12, which keeps later loops inside the code table and the event
    // array.
    if (axes < 1)
        axes = 1;
    if (axes > UINPUT_AXES)
        axes = UINPUT_AXES;
    const int fd = io->open(path);
    if (fd < 0) {
        say_why(path, errno, message, len);
        return 0;
    }
    if (!set_up(fd, axes)) {
        // The reason is read before the close, which may change errno.
        say_why(path, errno, message, len);
        io->close(fd);
        return 0;
    }
    device_fd = fd;
    device_axes = axes;
    // Registered once, however often the joystick is made again.
    if (!exit_set) {
        atexit(destroy_at_exit);
        exit_set = true;
    }
    return 1;
}

int UINPUT_Axes(void)
{
    return device_fd >= 0 ? device_axes : 0;
}

/* Runs in the tick: one write of all the report's events. */
void UINPUT_Report(const s8 *values, int count)
{
    if (device_fd < 0)
        return;
    struct input_event events[UINPUT_AXES + 1];
    memset(events, 0, sizeof events);
    int n = 0;
    // The shorter of the two counts wins: 12 axes and 4 values give 4 axis events and the sync, 5
    // in all.
    for (int i = 0; i < device_axes && i < count; i++, n++) {
        events[n].type = EV_ABS;
        events[n].code = UINPUT_AXIS_CODES[i];
        events[n].value = values[i];
    }
    events[n].type = EV_SYN;
    events[n].code = SYN_REPORT;
    n++;
    // The tick may interrupt code that is about to read errno, so a failed write must not alter
    // it.
    const int saved_errno = errno;
    /* a report the kernel cannot take now is dropped: the next one follows */
    if (io->write(device_fd, events, sizeof events[0] * static_cast<unsigned long>(n)) < 0)
        errno = saved_errno;
}

void UINPUT_Destroy(void)
{
    if (device_fd < 0)
        return;
    io->control(device_fd, UI_DEV_DESTROY, 0);
    io->close(device_fd);
    device_fd = -1;
    device_axes = 0;
}
