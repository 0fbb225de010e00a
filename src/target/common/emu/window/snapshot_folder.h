/* Snapshots taken from the window (F12): the user's pictures folder, the
   time-stamped file name, and the saving of the LCD picture there. */
#ifndef VELMORA_EMU_SNAPSHOT_FOLDER_H
#define VELMORA_EMU_SNAPSHOT_FOLDER_H

#include <ctime>

/* The user's pictures folder: XDG_PICTURES_DIR from the environment, or as
   user-dirs.dirs in $XDG_CONFIG_HOME (or ~/.config) names it ("$HOME/..."
   taken from HOME), when that is a directory; otherwise start_dir. 1 with
   folder filled, 0 when it does not fit. */
int EMU_FindPicturesFolder(const char *start_dir, char *folder, int len);
/* "velmora-YYYYMMDD-HHMMSS-mmm.png" for that local time. */
void EMU_SnapshotName(char *buf, int len, time_t seconds, int millis);
/* Finds the folder once, at start, before the program changes into the
   filesystem root. */
void EMU_SetPicturesFolder(const char *start_dir);
/* Writes the LCD picture under a time-stamped name into that folder: 1
   with its path, or 0 with one line of message. */
int EMU_SaveTimedSnapshot(char *path, int path_len, char *message, int len);

#endif
