/* The desktop stand-ins for the handset's drivers: power, files and
   directory listing, backlight and contrast, and the idle drivers. */
#include <cerrno>
#include <climits>
#include <csignal>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "misc.h"
#include "target.h"
#include "target/common/emu/emu.h"

volatile s16 ppmChannels[8];
volatile u8 ppmSync;
u16 battery_mv = EMU_BATTERY_MV;

namespace {
DIR *dh;
int root_fd = -1;  /* the locked filesystem root */
char root[PATH_MAX] = "filesystem/zere10";

void lock_root(void);

void print_root_in_use(const char *where)
{
    tfp_printf("Filesystem root %s is in use by another copy of the program\n", where);
}
void (*report_root_in_use)(const char *where) = print_root_in_use;
void (*input_source)(void);
void (*event_poll)(void);
void (*registered_power_off)(void);

/* A stop signal asks for the power-off, which the next power-switch check
   starts; a second one ends the program at once, by its default action. */
constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
volatile sig_atomic_t stop_requested;
struct sigaction stop_saved[std::size(STOP_SIGNALS)];
bool stop_caught;

void stop_signal(int sig)
{
    if (!stop_requested) {
        stop_requested = 1;
        return;
    }
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(sig, &deflt, nullptr);
    raise(sig); /* delivered as the handler returns */
}
}

void EMU_CatchStopSignals(void)
{
    struct sigaction action = {};
    action.sa_handler = stop_signal;
    sigemptyset(&action.sa_mask);
    for (const int sig : STOP_SIGNALS)
        sigaddset(&action.sa_mask, sig);
    /* no restart: a blocking read (a script on a pipe) gives way to it */
    action.sa_flags = 0;
    stop_requested = 0;
    for (size_t i = 0; i < std::size(STOP_SIGNALS); i++)
        sigaction(STOP_SIGNALS[i], &action, stop_caught ? nullptr : &stop_saved[i]);
    stop_caught = true;
}

void EMU_ReleaseStopSignals(void)
{
    if (!stop_caught)
        return;
    for (size_t i = 0; i < std::size(STOP_SIGNALS); i++)
        sigaction(STOP_SIGNALS[i], &stop_saved[i], nullptr);
    stop_caught = false;
    stop_requested = 0;
}

int EMU_StopRequested(void)
{
    return stop_requested;
}

void EMU_SetRootInUseReport(void (*report)(const char *where))
{
    report_root_in_use = report ? report : print_root_in_use;
}

/* A button released before any scan saw it reads as held this once. */
u32 ScanButtons(void)
{
    const u32 held = Gui.buttons;
    if (Gui.pending_releases) {
        Gui.buttons &= ~Gui.pending_releases;
        Gui.pending_releases = 0;
    }
    Gui.unseen_presses = 0;
    return held;
}

void PWR_Init(void) {}

void EMU_SetInputSource(void (*serve)(void))
{
    input_source = serve;
}

void EMU_SetEventPoll(void (*poll)(void))
{
    event_poll = poll;
}

void EMU_EventPoll(void)
{
    if (event_poll)
        event_poll();
}

/* The main loop and the loops that wait outside it look here between their
   drawings, so the outside input's lines (a snapshot among them) are taken
   here and never in the middle of a picture. */
int PWR_CheckPowerSwitch(void)
{
    WINDOW_Check();
    if (input_source && !stop_requested)
        input_source();
    return Gui.powerdown || stop_requested;
}

void PWR_SetPowerOff(void (*power_off)(void))
{
    registered_power_off = power_off;
}

void PWR_PowerOff(void)
{
    if (registered_power_off)
        registered_power_off();
    PWR_Shutdown();
}

void PWR_Shutdown(void)
{
    PWR_Exit(0);
}

void PWR_Exit(int status)
{
    TICK_Stop();
    exit(status);
}

u16 PWR_ReadVoltage(void)
{
    return battery_mv;
}

int EMU_SetRoot(const char *path)
{
    if (!path || !path[0])
        path = EMU_DEFAULT_ROOT;
    if (strlen(path) >= sizeof root)
        return 0;
    memcpy(root, path, strlen(path) + 1);
    return 1;
}

int FS_Mount(void *, const char *)
{
    if (chdir(root) != 0)
        return 0;
    lock_root();
    return 1;
}

int FS_OpenDir(const char *path)
{
    if (dh)
        closedir(dh);
    dh = opendir(path);
    return dh != nullptr;
}

/* Names longer than the handset's 12 characters are cut. */
int FS_ReadDir(char *path)
{
    if (!dh)
        return 0;
    const struct dirent *entry = readdir(dh);
    if (!entry)
        return 0;
    const size_t len = strnlen(entry->d_name, 12);
    memcpy(path, entry->d_name, len);
    path[len] = '\0';
    return 1;
}

void FS_CloseDir(void)
{
    if (dh)
        closedir(dh);
    dh = nullptr;
}

void fempty(FILE *fh)
{
    fflush(fh);
    const int fd = fileno(fh);
    const off_t length = lseek(fd, 0, SEEK_END);
    if (length > 0 && ftruncate(fd, 0) == 0 && ftruncate(fd, length) != 0)
        tfp_printf("Couldn't clear file\n");
    rewind(fh);
}

void BACKLIGHT_Init(void) {}

void BACKLIGHT_Brightness(u8 brightness)
{
    tfp_printf("Brightness: %d\n", brightness);
}

void LCD_Contrast(u8 contrast)
{
    tfp_printf("Contrast: %d\n", contrast);
}

void USB_Enable(u8, u8) {}
void USB_Disable(void) {}
void PPMin_Start(void) {}
void PPMin_Stop(void) {}
void PPMin_TIM_Init(void) {}
void SPI_FlashBlockWriteEnable(u8) {}
void UART_Initialize(void) {}
void Initialize_ButtonMatrix(void) {}
void SPIFlash_Init(void) {}
void SPITouch_Init(void) {}
/* The handset has no touch screen. */
void TOUCH_Handler(void) {}

namespace {

/* Two copies saving into one root would overwrite each other's files, so
   the root stays locked while the program runs; the lock goes with the
   process. Where the filesystem cannot lock, the program runs unlocked. */
void lock_root(void)
{
    if (root_fd >= 0) {
        flock(root_fd, LOCK_UN);
        close(root_fd);
    }
    root_fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root_fd < 0 || flock(root_fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK)
        return;
    char where[PATH_MAX];
    if (!getcwd(where, sizeof where))
        tfp_snprintf(where, sizeof where, "%s", root);
    char shown[ESCAPED_SIZE(PATH_MAX)];
    report_root_in_use(MISC_EscapeText(shown, sizeof shown, where));
    PWR_Exit(EXIT_ROOT_IN_USE);
}

}  // namespace
