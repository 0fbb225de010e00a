/* The pace of control lines: when the next line of a channel or a script
   may be taken after a wait, a key or a quit line. */
#ifndef VELMORA_EMU_CONTROL_PACE_H
#define VELMORA_EMU_CONTROL_PACE_H

#include "target/common/emu/outside/control.h"

/* What the lines taken so far hold back. After a wait line the next one
   comes once its time has passed; after a key line, once a button scan has
   seen its press and CONTROL_KEY_GAP_MS have passed since; after a quit,
   never (the power-off comes next). */
struct ControlPace {
    bool waiting;
    u32 wait_until;
    bool key_pending;   /* a key line's press is unseen, or its gap runs */
    bool key_seen;
    u32 key_taken_at;
    u32 key_seen_at;
    bool quit;
    u32 quit_at;
};

/* Notes what cmd, just carried out, holds back. */
void CONTROL_PaceAfter(struct ControlPace *pace, const struct ControlCommand *cmd);
/* A wait of ms handset milliseconds from now, as a wait line gives. */
void CONTROL_PaceWait(struct ControlPace *pace, u32 ms);
/* 1 while the next line must wait. */
int CONTROL_HeldBack(struct ControlPace *pace);
/* 1 while a key line's press is still unseen after ms milliseconds (no
   button scan takes it). */
int CONTROL_KeyUnseenFor(const struct ControlPace *pace, u32 ms);

#endif
