/* The emulator's own settings file in the filesystem root (the handset's
   settings stay in tx.ini): the window's zoom, sprung sticks, and the
   knobs and switches as they stood at the last power-off. */
#ifndef VELMORA_EMU_SETTINGS_H
#define VELMORA_EMU_SETTINGS_H

#include "common.h"
#include "target/common/emu/window/handset_moves.h"

constexpr const char EMU_SETTINGS_FILE[] = "emulator.ini";
constexpr int EMU_ZOOM_MIN = 1;  /* the window at its own size */
constexpr int EMU_ZOOM_MAX = 4;
constexpr int EMU_NUM_KNOBS = 2; /* AUX4 and AUX5 */

struct EmuSettings {
    int zoom;                     /* EMU_ZOOM_MIN to EMU_ZOOM_MAX */
    u8 sprung;                    /* 1: self-centring stick axes spring back */
    s16 knobs[EMU_NUM_KNOBS];     /* channel scale, -10000 to 10000 */
    u8 switches[NUM_SWITCHES];    /* positions, by HandsetSwitch */
};

/* The settings in force in the window program. */
extern EmuSettings EmulatorSettings;

/* What a settings file gives when it is missing or damaged: zoom 1, no
   sprung sticks, the knobs centred and every switch in position 0. */
void EMU_DefaultSettings(EmuSettings *settings);

enum SettingsRead : u8 {
    SETTINGS_DAMAGED = 0,  /* defaults, with one line of message */
    SETTINGS_READ = 1,     /* every line taken */
    SETTINGS_MISSING = 2,  /* no file: defaults, no message */
};
/* Reads the file at path into settings. A file with any line in error
   (unknown, not a number, out of range) counts as damaged as a whole. */
int EMU_ReadSettings(const char *path, EmuSettings *settings, char *message, int len);
/* Writes settings to path, replacing the file whole: 1, or 0 with one line
   of message. */
int EMU_WriteSettings(const char *path, const EmuSettings *settings, char *message, int len);

/* The knobs and switches as they stand now into settings. */
void EMU_TakeControls(EmuSettings *settings);
/* Puts the knobs and switches where settings has them. */
void EMU_PlaceControls(const EmuSettings *settings);

#endif
