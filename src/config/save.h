/* Safe replacement of a configuration file: the new text goes to a
   temporary file that takes the old one's place only once it is on disk. */
#ifndef VELMORA_CONFIG_SAVE_H
#define VELMORA_CONFIG_SAVE_H

#include <cstdio>

/* Results of CONFIG_SaveFile. */
enum SaveResult {
    SAVE_OK = 1,         /* the file holds the new text, also after a power loss */
    SAVE_NOT_OPENED = 0, /* the temporary file could not be made: nothing changed */
    SAVE_FAILED = -1,    /* writing, syncing or renaming failed: the old file stands,
                            or (when only the folder sync failed) the new file may not last */
};

/* Writes the text of a file to the stream; false when a write failed. */
typedef bool (*file_writer)(FILE *fh, void *data);

/* The longest path CONFIG_SaveFile takes (its temporary file adds ".tmp"). */
constexpr int SAVE_MAX_PATH = 64;

/* Replaces path (relative to the filesystem root) with what write produces,
   with translation switched off, as every configuration file is written:
   path.tmp is written, flushed, synced and closed, renamed over path, and
   then the folder that holds both is synced, so that the rename is on disk
   too. The new file keeps the old one's mode (and its owner and group where
   the process may set them). A failed save removes the temporary file. */
int CONFIG_SaveFile(const char *path, file_writer write, void *data);

#endif
