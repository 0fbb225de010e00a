/* Flight timers: the four timers of the model (stopwatch, count-down,
   proportional and permanent) and the handset's inactivity alarm. */
#include "timer.h"

#include "config/model.h"
#include "config/sources.h"
#include "config/tx.h"
#include "mixer.h"
#include "music.h"
#include "protocol_queries.h"
#include "target.h"
#include "target/common/emu/printf.h"
#include "target/zud_orov10/capabilities.h"

namespace {

/* A source counts as on above -90 %. */
/* Sticks moved by 10 % count as use of the handset. */
constexpr s32 STICK_USED = 1000;
constexpr u32 SHUTDOWN_REPEAT_MS = 2000;
constexpr u32 MS_PER_MINUTE = 60000;

// TIMER_Reset sets this to 1 for proportional types, whose source controls the rate rather than
// starting and stopping them.
u8 timer_state[NUM_TIMERS];   /* 1: running */
s32 timer_val[NUM_TIMERS];    /* ms; negative once a count-down has passed zero */
// Kept signed but subtracted as u32, so an interval stays right when the millisecond clock wraps.
s32 last_time[NUM_TIMERS];    /* clock time of the last accounting */

struct InactivityAlarm {
    u32 timer;     /* clock time at which it sounds next; 0: not yet set */
    u16 throttle;  /* throttle magnitude at the previous check */
};
InactivityAlarm inactivity;

bool is_proportional(enum TimerType type)
{
    return type == TIMER_STOPWATCH_PROP || type == TIMER_COUNTDOWN_PROP;
}

s32 source_value(u8 src)
{
    // The low part of src is the source number and SOURCE_INVERTED a flag beside it. Callers skip
    // src 0, which means no source.
    const u8 n = src & SOURCE_MASK;
    s32 v = n <= NUM_INPUTS ? MIXER_GetInputs()[n] : MIXER_GetChannel(n - FIRST_CHANNEL_SOURCE, APPLY_SAFETY);
    return (src & SOURCE_INVERTED) ? -v : v;
}

s32 magnitude(s32 v)
{
    return v < 0 ? -v : v;
}

/* The step of a count-down timer: warnings before zero, the alarm at zero
   and its repeats after. */
void count_down(int i, s32 d)
{
    const struct CountDownTimerSettings &cfg = Transmitter.countdown_timer_settings;
    const s64 c = timer_val[i];
    const enum Music timer_alarm = static_cast<enum Music>(MUSIC_ALARM1 + i);
    // The extra 1000 ms lets the step that crosses prealert_time itself warn. The lower bound ends
    // the warnings at one interval before zero, leaving zero to the alarm.
    if (cfg.prealert_time && cfg.prealert_interval && cfg.prealert_interval < c &&
        c < static_cast<s64>(cfg.prealert_time) + 1000) {
        // k is the multiple of the interval at or below c. With an interval of 10000, c = 20015
        // and d = 20 the step goes from above 20000 to 19995 and warns; a c of exactly 20000 does
        // not warn again.
        const s64 k = c / cfg.prealert_interval * cfg.prealert_interval;
        if (c > k && c - d <= k)
            MUSIC_Play(MUSIC_TIMER_WARNING);
    }
    if (c < 0 && cfg.timeup_interval) {
        // w is the next multiple below c. Division truncates toward zero, hence the interval taken
        // off first: c = -500 with 10000 gives -10500 / 10000 = -1, so w = -10000.
        const s64 w = (c - cfg.timeup_interval) / cfg.timeup_interval * cfg.timeup_interval;
        if (c > w && c - d <= w)
            MUSIC_Play(timer_alarm);
    }
    // Sounds once, on the step that goes below zero; landing exactly on 0 leaves it to the next
    // step.
    if (c >= 0 && c < d)
        MUSIC_Play(timer_alarm);
    timer_val[i] = static_cast<s32>(c - d);
}

/* Adds d ms of running time to timer i. */
void account(int i, s32 d)
{
    struct Timer &t = Model.timer[i];
    switch (t.type) {
    case TIMER_PERMANENT: {
        /* the value is the file's unsigned count: one beyond the limit,
           however large, wraps to 0 */
        const s64 v = static_cast<s64>(static_cast<u32>(timer_val[i])) + d;
        timer_val[i] = v > TIMER_PERMANENT_MAX ? 0 : static_cast<s32>(v);
        // The model's copy follows each step, because TIMER_Reset reloads a permanent timer from
        // it.
        t.val = static_cast<u32>(timer_val[i]);
        break;
    }
    case TIMER_COUNTDOWN:
    case TIMER_COUNTDOWN_PROP:
        count_down(i, d);
        break;
    default:
        timer_val[i] += d;
        break;
    }
}

}  // namespace

void TIMER_Init(void)
{
    // Start values come from Model, so the model has to be loaded before this call.
    for (u8 i = 0; i < NUM_TIMERS; i++)
        TIMER_Reset(i);
}

void TIMER_Reset(u8 timer)
{
    if (timer >= NUM_TIMERS)
        return;
    const struct Timer &t = Model.timer[timer];
    // Proportional timers run from the reset on, since TIMER_StartStop refuses them.
    if (is_proportional(t.type)) {
        timer_state[timer] = 1;
        last_time[timer] = static_cast<s32>(CLOCK_getms());
    } else {
        timer_state[timer] = 0;
    }
    switch (t.type) {
    case TIMER_COUNTDOWN:
    // The model holds the count-down in seconds: 300 becomes 300000 ms.
    case TIMER_COUNTDOWN_PROP: timer_val[timer] = t.timer * 1000; break;
    case TIMER_PERMANENT: timer_val[timer] = static_cast<s32>(t.val); break;
    default: timer_val[timer] = 0; break;
    }
}

void TIMER_StartStop(u8 timer)
{
    if (timer >= NUM_TIMERS || is_proportional(Model.timer[timer].type))
        return;
    timer_state[timer] = !timer_state[timer];
    // Without a fresh start time the whole pause would be added at the next update.
    if (timer_state[timer])
        last_time[timer] = static_cast<s32>(CLOCK_getms());
}

s32 TIMER_GetValue(u8 timer)
{
    return timer < NUM_TIMERS ? timer_val[timer] : 0;
}

void TIMER_SetValue(u8 timer, s32 value)
{
    // Only timer_val changes here; the copy in Model follows when running time is next added.
    if (timer < NUM_TIMERS && Model.timer[timer].type == TIMER_PERMANENT)
        timer_val[timer] = value;
}

void TIMER_SetString(char *str, int len, s32 time)
{
    if (len <= 0)
        return;
    const char *sign = time < 0 ? "-" : "";
    // Milliseconds are cut off, not rounded, and the sign is taken before that: -500 prints as
    // -00:00. 3725000 prints as 01:02:05.
    const u32 s = (time < 0 ? 0u - static_cast<u32>(time) : static_cast<u32>(time)) / 1000;
    const int h = static_cast<int>(s / 3600);
    const int m = static_cast<int>(s % 3600 / 60);
    const int sec = static_cast<int>(s % 60);
    if (h)
        tfp_snprintf(str, len, "%s%02d:%02d:%02d", sign, h, m, sec);
    else
        tfp_snprintf(str, len, "%s%02d:%02d", sign, m, sec);
}

void TIMER_Update(void)
{
    const u32 t = CLOCK_getms();
    // While this holds, neither the timers nor the inactivity check advance.
    if (PROTOQUERY_WaitingForSafe())
        return;
    if (Transmitter.power_alarm)
        TIMER_Power();
    s32 p = 0;  /* share of the proportional types, carried to the next timer */
    for (u8 i = 0; i < NUM_TIMERS; i++) {
        const struct Timer &tm = Model.timer[i];
        const bool prop = is_proportional(tm.type);
        if (tm.src) {
            const s32 v = source_value(tm.src);
            if (prop) {
                // Full deflection of 10000 gives 100 percent, and either direction counts: -5000
                // gives 50, so 20 ms add 10 ms. A proportional timer without a source uses the
                // share of an earlier one in this pass, or 0.
                p = magnitude(v) / 100;
                if (p > 100)
                    p = 100;
            } else {
                const u8 running = v > SOURCE_ON;
                // Only a change of the source restarts the accounting. With a source set, it
                // overrides what TIMER_StartStop did at the next update.
                if (running != timer_state[i]) {
                    timer_state[i] = running;
                    if (running)
                        last_time[i] = static_cast<s32>(t);
                }
            }
        }
        if (timer_state[i]) {
            s32 d = static_cast<s32>(t - static_cast<u32>(last_time[i]));
            if (prop)
                d = static_cast<s32>(static_cast<s64>(d) * p / 100);
            account(i, d);
            last_time[i] = static_cast<s32>(t);
        }
        // Checked after the accounting, so a held reset source puts the timer back in every pass.
        // A permanent timer gets its own count back and is not cleared.
        if (tm.resetsrc && source_value(tm.resetsrc) > SOURCE_ON)
            TIMER_Reset(i);
    }
}

void TIMER_Power(void)
{
    const u32 now = CLOCK_getms();
    // In modes 2 and 4 the throttle is read from INP_ELEVATOR and the elevator from INP_THROTTLE.
    const bool throttle_left = Transmitter.mode == MODE_2 || Transmitter.mode == MODE_4;
    const int throttle_stick = throttle_left ? INP_ELEVATOR : INP_THROTTLE;
    const int elevator_stick = throttle_left ? INP_THROTTLE : INP_ELEVATOR;
    const u32 period = Transmitter.power_alarm * MS_PER_MINUTE;
    // The first check starts a full period, instead of comparing with 0 and sounding at once.
    if (inactivity.timer == 0)
        inactivity.timer = now + period;
    // The other sticks are measured from centre, but the throttle stays where it is left, so only
    // its change since the previous check counts.
    const bool used = magnitude(CHAN_ReadInput(elevator_stick)) >= STICK_USED ||
                      magnitude(CHAN_ReadInput(INP_AILERON)) >= STICK_USED ||
                      magnitude(magnitude(CHAN_ReadInput(throttle_stick)) - inactivity.throttle) >= STICK_USED ||
                      magnitude(CHAN_ReadInput(INP_RUDDER)) >= STICK_USED || ScanButtons() != 0;
    if (used) {
        // The signed difference below keeps the order of the two times right across a wrap of the
        // clock.
        inactivity.timer = now + period;
    } else if (static_cast<s32>(now - inactivity.timer) > 0) {
        // Until a control is used, the tune repeats after 2 s instead of a whole period.
        inactivity.timer = now + SHUTDOWN_REPEAT_MS;
        MUSIC_Play(MUSIC_SHUTDOWN);
    }
    inactivity.throttle = static_cast<u16>(magnitude(CHAN_ReadInput(throttle_stick)));
}
