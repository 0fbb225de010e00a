/* The pace of control lines: when the next line of a channel or a script
   may be taken after a wait, a key or a quit line. */
#include "target/common/emu/outside/control_pace.h"

#include "target.h"
#include "target/common/emu/emu.h"

void CONTROL_PaceAfter(struct ControlPace *pace, const struct ControlCommand *cmd)
{
    const u32 now = CLOCK_getms();
    switch (cmd->kind) {
    case CONTROL_KEY:
    case CONTROL_HOLD:
    case CONTROL_RELEASE:
        pace->key_pending = true;
        pace->key_seen = false;
        pace->key_taken_at = now;
        break;
    case CONTROL_WAIT:
        // Zero or less starts no wait and leaves one already running as it is.
        if (cmd->values[0] > 0)
            CONTROL_PaceWait(pace, static_cast<u32>(cmd->values[0]));
        break;
    case CONTROL_QUIT:
        pace->quit = true;
        pace->quit_at = now;
        break;
    default:
        break;
    }
}

void CONTROL_PaceWait(struct ControlPace *pace, u32 ms)
{
    pace->waiting = true;
    pace->wait_until = CLOCK_getms() + ms;
}

int CONTROL_HeldBack(struct ControlPace *pace)
{
    // Nothing here clears quit, so the hold lasts until the struct is reset.
    if (pace->quit)
        return 1;
    const u32 now = CLOCK_getms();
    if (pace->waiting) {
        // The signed difference keeps the order when the u32 clock wraps: now 0xFFFFFFFB and
        // wait_until 5 give -10, still waiting. This holds for waits below 2^31 ms.
        if (static_cast<s32>(now - pace->wait_until) < 0)
            return 1;
        pace->waiting = false;
    }
    if (pace->key_pending) {
        if (Gui.unseen_presses)
            return 1;
        // The gap runs from the first call that finds no unseen press, not from the scan itself.
        if (!pace->key_seen) {
            pace->key_seen = true;
            pace->key_seen_at = now;
        }
        if (now - pace->key_seen_at < CONTROL_KEY_GAP_MS)
            return 1;
        pace->key_pending = false;
    }
    return 0;
}

int CONTROL_KeyUnseenFor(const struct ControlPace *pace, u32 ms)
{
    // Once CONTROL_HeldBack has set key_seen, the gap is running and this gives 0.
    return pace->key_pending && !pace->key_seen && Gui.unseen_presses && CLOCK_getms() - pace->key_taken_at >= ms;
}
