/* The firmware's start-up order and main loop: platform initialisation,
   the settings and model, the armed callbacks and the foreground passes. */
#include "main.h"

#include "autodimmer.h"
#include "battery.h"
#include "buttons.h"
#include "config/display.h"
#include "config/language.h"
#include "config/model.h"
#include "config/tx.h"
#include "datalog.h"
#include "gui/gui.h"
#include "mixer.h"
#include "music.h"
#include "pages/128x64x1/pages.h"
#include "pages/common/_usb_page.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "screen/lcd_gfx.h"
#include "screen/lcd_string.h"
#include "telemetry.h"
#include "timer.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

namespace {
constexpr u32 SHUTDOWN_TUNE_MS = 700;
/* Set once the settings and the current model have been read. */
bool files_read;

/* The power switch is off: the saves (unless a critical battery saved
   everything already and bars writes), the shutdown tune, the end. The
   window and the outside input are still served while the tune plays. */
void power_off(void)
{
    const int saved = (BATTERY_Check() & BATTERY_CRITICAL) ? 1 : MAIN_SaveChanged();
    if (Transmitter.music_shutdown) {
        MUSIC_Play(MUSIC_SHUTDOWN);
        const u32 start = CLOCK_getms();
        while (CLOCK_getms() - start < SHUTDOWN_TUNE_MS) {
            CLOCK_WaitTick();
            PWR_CheckPowerSwitch();
        }
    }
    MAIN_Exit(saved);
}
}

// MAIN_Startup calls this before its first use of the power switch, buttons, screen or file
// system.
void Init(void)
{
    PWR_Init();
    CLOCK_Init();
    UART_Initialize();
    Initialize_ButtonMatrix();
    SPIFlash_Init();
    LCD_Init();
    CHAN_Init();
    SPITouch_Init();
    SOUND_Init();
    BACKLIGHT_Init();
    BACKLIGHT_Brightness(1);
    AUTODIMMER_Init();
    SPI_FlashBlockWriteEnable(1);
    PPMin_TIM_Init();
}

void medium_priority_cb(void)
{
    MIXER_CalcChannels();
}

/* The mixer pass of the tick, registered with the clock before start-up in
   every program and test binary that links the main loop. */
namespace {
bool register_medium_priority(void)
{
    CLOCK_SetMediumPriorityCallback(medium_priority_cb);
    return true;
}
[[maybe_unused]] const bool medium_registered = register_medium_priority();
} // namespace

void MAIN_Startup(void)
{
    files_read = false;
    CONFIG_ForgetTxLoaded();
    PWR_SetPowerOff(power_off);
    BUTTON_Init();
    Init();
    if (PWR_CheckPowerSwitch())
        PWR_Shutdown();
    LCD_Clear(0);
    if ((ScanButtons() & BUTTON_MASK(BUT_ENTER)) || !FS_Mount(nullptr, "")) {
        LCD_DrawUSBLogo(128, 64);
        USB_Connect();
        LCD_Clear(0);
        FS_Mount(nullptr, "");
    }
    CONFIG_LoadTx();
    SPI_ProtoInit();
    CONFIG_ReadDisplay();
    CONFIG_ReadModel(CONFIG_GetCurrentModel());
    files_read = true;
    CONFIG_ReadLang(Transmitter.language);
    BACKLIGHT_Brightness(Transmitter.brightness);
    LCD_Contrast(Transmitter.contrast);
    LCD_SetFont(Display.font[STYLE_DEFAULT].font);
    LCD_SetFontColor(Display.font[STYLE_DEFAULT].font_color);
    MUSIC_Play(MUSIC_STARTUP);
    GUI_HandleButtons(1);
    MIXER_Init();
    PAGE_Init();
    CLOCK_StartWatchdog();
    DATALOG_Init();

    priority_ready = 0;
    CLOCK_SetMsecCallback(LOW_PRIORITY, 100);
    CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    CLOCK_WaitReady(2);
    PROTOCOL_Init(0);
    GUI_DrawScreen();
}

void MAIN_Run(void)
{
    for (;;) {
        CLOCK_WaitReady(0xFF);
        EventLoop();
    }
}

void EventLoop(void)
{
    CLOCK_ResetWatchdog();
    priority_ready.fetch_and(static_cast<u8>(~1u));
    if (PWR_CheckPowerSwitch())
        power_off();
    BUTTON_Handler();
    MUSIC_PlayPending();
    TOUCH_Handler();
    if (priority_ready & 2) {
        priority_ready.fetch_and(static_cast<u8>(~2u));
        PAGE_Event();
        PROTOCOL_CheckDialogs();
        TIMER_Update();
        TELEMETRY_Alarm();
        BATTERY_Check();
        AUTODIMMER_Update();
        DATALOG_Update();
        GUI_RefreshScreen();
    }
}

int MAIN_SaveChanged(void)
{
    if (!files_read)
        return 1;
    /* Both are tried, whatever the first one gave. */
    const int model = CONFIG_SaveModelIfNeeded();
    const int tx = CONFIG_SaveTxIfNeeded();
    return model && tx;
}

void MAIN_Exit(int saved)
{
    // Relies on PWR_Shutdown not returning; otherwise the failure message would follow a good
    // save.
    if (saved)
        PWR_Shutdown();
    tfp_printf("The changed files were not saved\n");
    PWR_Exit(EXIT_SAVE_FAILED);
}
