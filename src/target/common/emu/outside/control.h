/* The control channel: lines of commands from outside (a named pipe, a
   file or a script) that press keys, move inputs and inject signals. */
#ifndef VELMORA_EMU_CONTROL_H
#define VELMORA_EMU_CONTROL_H

#include "common.h"
#include "target/common/emu/outside/control_decimal.h"

constexpr int CONTROL_LINE_MAX = 255;     /* characters of a line, its end not counted */
constexpr int CONTROL_MESSAGE_LEN = 160;  /* room of a message, its end included */
constexpr int CONTROL_MAX_VALUES = 8;
constexpr int CONTROL_PATH_LEN = 256;
/* After a key line the next line waits until a button scan has seen the
   press and this long after: the scan after it sees the release (two taps
   of one key stay two presses), and a pass of the pages (every 100 ms)
   takes in what the key did, a page it opened, before the next key. */
constexpr u32 CONTROL_KEY_GAP_MS = 120;

enum ControlKind : u8 {
    CONTROL_NONE = 0,   /* a blank line or a comment ('#'): nothing to do */
    CONTROL_KEY,        /* key NAME: press and release a handset key */
    CONTROL_HOLD,       /* hold NAME MS: press, release after MS handset ms */
    CONTROL_RELEASE,    /* release NAME */
    CONTROL_INPUT,      /* input NAME VALUE: a stick (by its function or
                           physically), knob or switch */
    CONTROL_TELEM,      /* telem ITEM VALUE[,VALUE...] */
    CONTROL_TRAINER,    /* trainer FIRST US [US...] | trainer off */
    CONTROL_SNAPSHOT,   /* snapshot FILE.png */
    CONTROL_WAIT,       /* wait MS: handset milliseconds */
    CONTROL_QUIT,       /* quit: the normal power-off */
};

/* One parsed line. Its fields are what the command's row of the parser
   table says they are (button, input, item or channel in target; the
   numbers in values, in the units the command carries them in). An input
   line's target is an INP_ number: for a stick the function named (AIL,
   ELE, THR, RUD), carried out on the stick that the stick mode in force
   then gives it, or, with physical set, the physical stick named
   (RIGHT_H, LEFT_V, RIGHT_V, LEFT_H as 1 to 4) in every mode. */
struct ControlCommand {
    enum ControlKind kind;
    int target;
    u8 physical;
    int count;
    s32 values[CONTROL_MAX_VALUES];
    char path[CONTROL_PATH_LEN];
};

/* Parses one line (without its end): 1 with cmd filled, or 0 with one
   line of message; parsing changes nothing. */
int CONTROL_Parse(const char *line, struct ControlCommand *cmd, char *message, int len);
/* The same for the n bytes at line, which may hold any bytes (a zero byte
   is junk like any other control character). */
int CONTROL_ParseText(const char *line, int n, struct ControlCommand *cmd, char *message, int len);
/* Carries out cmd (main loop only): 1, or 0 with a message when it cannot
   (a snapshot that cannot be written). A wait is the caller's to keep. */
int CONTROL_Apply(const struct ControlCommand *cmd, char *message, int len);
/* Releases the held keys whose time has come; from every event pass. */
void CONTROL_Poll(void);
/* The directory relative snapshot paths are taken from (the one the
   program was started in): 1, or 0 when dir does not fit. */
int CONTROL_SetBaseDir(const char *dir);
/* Forgets the timed releases of held keys (the keys stay as they are). */
void CONTROL_Reset(void);

#endif
