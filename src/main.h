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

#endif
