/* The headless handset for tests: the platform seams of the window and the
   tick, served from memory and driven by the test's own clock. */
#include "headless.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "target.h"
#include "target/common/emu/emu.h"

namespace {
/* Code that spins on the clock (the shutdown tune's wait, the USB wait
   loops) lets time pass: so many reads without a tick make one tick. */
constexpr int POLLS_PER_TICK = 1000;
int polls;
u32 now_ms;
/* The microsecond clock: at the tick's millisecond, or at the deadline of
   a protocol callback of the real-time radio run between two ticks. */
u64 now_us;
std::string captured;
int window_checks, window_flushes, lcd_redraws;

struct ScriptedKey {
    std::string after;  /* printed text the event waits for; empty: none */
    std::string text;
    int key;
    int shift;
    bool down;
};
std::deque<ScriptedKey> scripted_keys;
size_t seen_upto;  /* output before this offset has released its events */
bool tick_running;
void (*tick_observer)(void);
}

namespace {
/* The real-time radio's callbacks whose deadlines come before the next
   tick run at their own microsecond, as the handset's timer runs them. */
void run_protocol_until(u64 tick_us)
{
    u64 due;
    while (CLOCK_ProtocolDeadline(&due) && due < tick_us) {
        if (due > now_us)
            now_us = due;
        const u64 before = due;
        CLOCK_RunDueProtocol();
        if (!CLOCK_ProtocolDeadline(&due) || due == before)
            break; /* a callback that returned 0 runs again at the tick */
    }
    now_us = tick_us;
}
}

void HEADLESS_SetTickObserver(void (*observer)(void))
{
    tick_observer = observer;
}

void HEADLESS_Reset(void)
{
    captured.clear();
    window_checks = window_flushes = lcd_redraws = 0;
    scripted_keys.clear();
    seen_upto = 0;
}

void HEADLESS_QueueKey(const char *text, int key, int shift, bool down, const char *after)
{
    scripted_keys.push_back({after ? after : "", text, key, shift, down});
}

size_t HEADLESS_QueuedKeys(void) { return scripted_keys.size(); }

/* A clock set by the test starts a fresh count of reads: a spin of an
   earlier test never moves it on. */
void HEADLESS_SetClock(u32 ms)
{
    now_ms = ms;
    now_us = static_cast<u64>(ms) * 1000u;
    polls = 0;
}

void HEADLESS_SetVoltage(u16 mv) { battery_mv = mv; }

void HEADLESS_Tick(unsigned n)
{
    while (n--) {
        run_protocol_until(now_us - now_us % 1000u + 1000u);
        now_ms++;
        polls = 0;
        ALARMhandler();
        if (tick_observer)
            tick_observer();
    }
}

std::string HEADLESS_TakeOutput(void)
{
    std::string out;
    out.swap(captured);
    seen_upto = 0;
    return out;
}

int HEADLESS_WindowChecks(void) { return window_checks; }
int HEADLESS_WindowFlushes(void) { return window_flushes; }
int HEADLESS_LcdRedraws(void) { return lcd_redraws; }
bool HEADLESS_TickRunning(void) { return tick_running; }

std::string HEADLESS_PictureOf(const u8 *rgb)
{
    std::string picture;
    for (int y = 0; y < LCD_HEIGHT; y++) {
        for (int x = 0; x < LCD_WIDTH; x++) {
            bool on = true, off = true;
            for (int dy = 0; dy < LCD_ZOOM; dy++)
                for (int dx = 0; dx < LCD_ZOOM; dx++)
                    for (int c = 0; c < 3; c++) {
                        const u8 v = rgb[((y * LCD_ZOOM + dy) * IMAGE_WIDTH + x * LCD_ZOOM + dx) * 3 + c];
                        on = on && v == PIXEL_ON;
                        off = off && v == PIXEL_OFF;
                    }
            picture += on ? '#' : off ? '.' : '?';
        }
        picture += '\n';
    }
    return picture;
}

std::string HEADLESS_LcdPicture(void)
{
    return HEADLESS_PictureOf(Gui.image.data());
}

/* The platform seams */

void LCD_Init(void)
{
    memset(&Gui, 0, sizeof Gui);
    Gui.init = 1;
}

/* Each event pass of the window pushes the due LCD area (a redraw of the
   picture flushed to the screen, as the window counts them), lets go of the
   control channel's held keys whose time has come, and takes in the next
   scripted key event, once the text that event waits for has been printed. */
void WINDOW_Check(void)
{
    window_checks++;
    LcdArea area;
    if (LCD_TakeDueArea(CLOCK_getms(), &area)) {
        lcd_redraws++;
        window_flushes++;
    }
    EMU_EventPoll();
    if (scripted_keys.empty())
        return;
    const ScriptedKey event = scripted_keys.front();
    if (!event.after.empty()) {
        const size_t found = captured.find(event.after, seen_upto);
        if (found == std::string::npos)
            return;
        seen_upto = found + event.after.size();
    }
    scripted_keys.pop_front();
    if (event.down)
        EMU_KeyDown(event.text.c_str(), event.key, event.shift);
    else
        EMU_KeyUp(event.text.c_str(), event.key, event.shift);
}

void WINDOW_Push(void)
{
    LcdArea area;
    if (LCD_TakeChangedArea(CLOCK_getms(), &area)) {
        lcd_redraws++;
        window_flushes++;
    }
}

void TICK_Start(void) { tick_running = true; }
void TICK_Stop(void) { tick_running = false; }

/* Runs ticks until one of the bits is set; a wait that no armed callback
   can end is a test failure. */
void TICK_Wait(u8 mask)
{
    for (int i = 0; i < 1000000; i++) {
        if (priority_ready & mask)
            return;
        HEADLESS_Tick(1);
    }
    fprintf(stderr, "headless: nothing sets the awaited flags\n");
    abort();
}

/* The next tick comes at once. */
void TICK_Sleep(void)
{
    HEADLESS_Tick(1);
}

u64 CLOCK_getus(void)
{
    return now_us;
}

u32 CLOCK_getms(void)
{
    if (++polls > POLLS_PER_TICK && !CLOCK_InTick())
        HEADLESS_Tick(1);
    return now_ms;
}

void CONSOLE_Write(const char *text, u32 len) { captured.append(text, len); }
