/* The battery check: the low-battery warning with its repeating tune and
   the critical state with its one save, its dialog and barred writes. */
#include "battery.h"

#include "config/model.h"
#include "config/tx.h"
#include "music.h"
#include "target.h"

namespace {

u8 warned;
u32 next_battery_warning;  /* clock time of the next warning tune */

void no_dialog(void) {}
void (*critical_dialog)(void) = no_dialog;

/* True once now has reached deadline, across the wrap of the clock. */
bool reached(u32 now, u32 deadline)
{
    return static_cast<s32>(now - deadline) >= 0;
}

/* The state leaves only clearly above its threshold, so a reading that
   wavers around it does not switch the state on and off. */
bool recovered(u16 mv, u16 threshold)
{
    return mv > static_cast<u32>(threshold) + BATTERY_HYSTERESIS_MV;
}

void check_warning(u16 mv, u32 now)
{
    if (mv < Transmitter.batt_alarm && !(warned & BATTERY_LOW)) {
        warned |= BATTERY_LOW;
        next_battery_warning = now;  /* the first tune sounds at once */
    } else if (recovered(mv, Transmitter.batt_alarm)) {
        warned &= static_cast<u8>(~BATTERY_LOW);
    }
    if ((warned & BATTERY_LOW) && reached(now, next_battery_warning)) {
        MUSIC_Play(MUSIC_BATT_ALARM);
        next_battery_warning = now + Transmitter.batt_warning_interval * 1000u;
    }
}

/* Everything is saved once, while the battery can still do it; then the
   handset's storage takes no more writes until the battery recovers. */
void check_critical(u16 mv)
{
    if (mv < Transmitter.batt_critical && !(warned & BATTERY_CRITICAL)) {
        CONFIG_SaveModelIfNeeded();
        CONFIG_SaveTxIfNeeded();
        SPI_FlashBlockWriteEnable(0);
        warned |= BATTERY_CRITICAL;
        critical_dialog();
    } else if (recovered(mv, Transmitter.batt_critical)) {
        warned &= static_cast<u8>(~BATTERY_CRITICAL);
        SPI_FlashBlockWriteEnable(1);
    }
}

} // namespace

u8 BATTERY_Check(void)
{
    const u16 mv = PWR_ReadVoltage();
    const u32 now = CLOCK_getms();
    check_warning(mv, now);
    check_critical(mv);
    return warned;
}

void BATTERY_SetCriticalDialog(void (*show)(void))
{
    critical_dialog = show ? show : no_dialog;
}

void BATTERY_Reset(void)
{
    warned = 0;
    next_battery_warning = 0;
    SPI_FlashBlockWriteEnable(1);
}
