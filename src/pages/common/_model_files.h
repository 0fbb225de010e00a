/* The model files as the chooser sees them: the model, template, icon and
   layout files on disk, the values shown for them, and the model load. */
#ifndef VELMORA_PAGES_COMMON_MODEL_FILES_H
#define VELMORA_PAGES_COMMON_MODEL_FILES_H

#include "common.h"
#include "config/model.h"

/* The chooser lists at most this many model files. */
constexpr int MODELFILE_MAX_MODELS = 100;
/* A name or icon read from another file keeps at most this many bytes. */
constexpr int MODELFILE_TEXT_LEN = MODEL_NAME_LEN - 1;
/* An icon file name of more bytes does not fit "modelico/" in an icon path. */
constexpr int MODELFILE_ICON_NAME_LEN = MODEL_NAME_LEN - 1 - ICON_DIR_LEN;
static_assert(MODELFILE_ICON_NAME_LEN == 14, "icon file names");

/* The load sequence: the protocol stopped, model model_num read (0: the
   default model), the mixer started and its channels computed, and the
   protocol started again (through its safety check). */
void MODELFILE_Load(u8 model_num);
/* Load as the chooser does it: the changed current model saved first,
   then the load sequence and the settings saved for the new model number.
   Nothing happens when model_num is the current model. */
void MODELFILE_LoadFromList(u8 model_num);
/* The current model, unsaved edits included, written as model_num; only
   once the write succeeded it is read back by the load sequence and is the
   current model. Returns 0 (with the current model untouched) on failure. */
u8 MODELFILE_CopyTo(u8 model_num);
/* The current model replaced by the default model named after its number,
   through the load sequence, and saved. */
void MODELFILE_Reset(void);

/* How many models/model%d.ini files follow one another from 1 (at most
   MODELFILE_MAX_MODELS). */
int MODELFILE_CountModels(void);

/* The name and template values at the top of a model or template file,
   each cut to MODELFILE_TEXT_LEN bytes on a character boundary ("" when absent). */
struct ModelFileInfo {
    char name[MODELFILE_TEXT_LEN + 1];
    char tmpl[MODELFILE_TEXT_LEN + 1];
};
/* Reads the top of path up to its first section; false when it does not open. */
bool MODELFILE_ReadInfo(const char *path, struct ModelFileInfo *info);

/* The kinds of directory listing. */
enum ModelFileDir : u8 {
    MODELFILE_TEMPLATES = 0,  /* template/ *.ini */
    MODELFILE_ICONS = 1,      /* modelico/ *.bmp, names that fit an icon path */
    MODELFILE_LAYOUTS = 2,    /* layout/ *.ini */
};
/* The regular files of the kind in directory order; with want >= 0 stops at
   entry want (counted from 0) and leaves its file name in name
   (FS_NAME_SIZE bytes). Returns how many were counted. */
int MODELFILE_ListDir(enum ModelFileDir dir, int want, char *name);

#endif
