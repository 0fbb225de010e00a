/* The firmware's start-up order and main loop: platform initialisation,
   the settings and model, the armed callbacks and the foreground passes. */
#ifndef VELMORA_MAIN_H
#define VELMORA_MAIN_H

void Init(void);
void EventLoop(void);
void medium_priority_cb(void);

/* Start-up up to the first drawn screen; then the foreground loop. */
void MAIN_Startup(void);
[[noreturn]] void MAIN_Run(void);
/* Saves the changed model and settings, but only once start-up has read
   them (before that there is nothing of the user's to save). 1 when every
   save that was due succeeded. */
int MAIN_SaveChanged(void);
/* Ends the program after MAIN_SaveChanged gave `saved`: a failed save is
   reported and ends with a non-zero status. */
[[noreturn]] void MAIN_Exit(int saved);

#endif
