/* The control channel's reader: lines taken without blocking from a named
   pipe or a file, each parsed and carried out, with waits kept. */
#ifndef VELMORA_EMU_CONTROL_CHANNEL_H
#define VELMORA_EMU_CONTROL_CHANNEL_H

#include "target/common/emu/outside/control.h"

/* Opens the channel at path (a named pipe stays open for writer after
   writer; a file is read to its end once): 1, or 0 with a message. */
int CONTROL_OpenChannel(const char *path, char *message, int len);
/* Takes the lines that are there and carries them out, writing each
   message to standard error as "control: line N: message". No line is
   taken while a wait runs, nor after a key line until button scans have
   seen its press and its release, nor after a quit. The window's outside
   input: served at every power-switch check, by the main loop and by the
   loops that wait in its place. */
void CONTROL_Service(void);
/* 1 while a channel is open or lines of it are still to be taken */
int CONTROL_ChannelOpen(void);
void CONTROL_CloseChannel(void);

#endif
