/* The standard mixer mode: which mixer mode a model is in and the names
   of the modes (the mode's layout and pages come with their own work). */
#ifndef VELMORA_MIXER_STANDARD_H
#define VELMORA_MIXER_STANDARD_H

enum MixerMode {
    MIXER_ADVANCED = 0,
    MIXER_STANDARD = 1,
    MIXER_ALL = 2,  /* menus only, not a model value */
};

/* The translated name: "Advanced" for 0, "Standard" for any other mode. */
const char *STDMIXER_ModeName(int mode);

#endif
