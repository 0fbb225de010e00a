/* The headless runner: the firmware on the headless platform's clock, run
   as fast as the machine allows and driven by a script of control lines. */
#ifndef VELMORA_RUNNER_H
#define VELMORA_RUNNER_H

#include <array>
#include <cstdio>

#include "common.h"

/* Exit statuses of the runner. At a "quit" the firmware's own status at
   power-off is kept when it is not 0. */
enum RunnerStatus {
    RUNNER_OK = 0,
    RUNNER_SAVE_FAILED = 1,  /* the power-off could not save the changed files */
    RUNNER_USAGE = 2,        /* bad options, no root or script (or the root in use) */
    RUNNER_PROBLEM = 3,      /* the firmware printed a diagnostic, or a script line was bad */
};

/* What the firmware prints that counts as a diagnostic: a line holding any
   of these. */
constexpr std::array<const char *, 7> RUNNER_DIAGNOSTICS = {
    "Couldn't", "Could not", "Unknown", "Failed", "ERROR", "Error", "Invalid",
};
bool RUNNER_IsDiagnostic(const char *line);

/* The program: options, then the script run to its end or its "quit".
   Reads a script "-" from in; prints the firmware's output on out and the
   runner's messages on err. Returns the exit status, or ends the process
   with it at a "quit". */
int RUNNER_Main(int argc, char *const argv[], FILE *in, FILE *out, FILE *err);

/* The steps of RUNNER_Main. Start: the firmware started on root (a
   filesystem root, the folder of tx.ini and models/), snapshots relative to
   the current directory: 1, or 0 with a message on err.
   The lines of a script are an input source of the handset: the main loop
   and every loop that waits in its place (the USB wait, the stick
   calibration, the shutdown tune) take the lines that are due at their
   power-switch checks. The calls below run the handset until the lines
   given are taken and what they hold back has passed. When that happens
   inside a loop that waits in place of the main loop, the run ends there
   as RUNNER_End ends it, and the process with its status. */
int RUNNER_Start(const char *root, FILE *out, FILE *err);
/* One script line (number counted from 1, for the messages): parsed,
   carried out, and a wait run; 0 for a bad line (its message on err). */
int RUNNER_Line(const char *line, int number);
/* Every line of script until its end or a "quit". A line that cannot be
   carried out (a key no button scan takes within a second, a quit after
   which the handset does not power off) ends the script with its message
   and status RUNNER_PROBLEM. */
void RUNNER_Script(FILE *script);
/* The handset runs ms milliseconds: ticks and main-loop passes as the
   program runs them. */
void RUNNER_Wait(u32 ms);
/* Ends a run without powering off (nothing is saved; the handset's timed
   callbacks stop): the status (RUNNER_OK or RUNNER_PROBLEM), back in the
   directory the run started in. */
int RUNNER_End(void);

#endif
