/* Snapshots of the LCD: the picture as the window shows it (magnified
   twice, 256 x 128) written to a PNG file. */
#ifndef VELMORA_EMU_SNAPSHOT_H
#define VELMORA_EMU_SNAPSHOT_H

/* Writes the picture to path: 1, or 0 with a one-line message. Only where
   nothing is, over an empty file or over an earlier PNG picture (whose mode,
   owner and group the new one keeps); a directory, link, FIFO, device or
   any other file is left as it is. */
int EMU_SaveSnapshot(const char *path, char *message, int len);

#endif
