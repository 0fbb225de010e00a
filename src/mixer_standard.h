/* The standard mixer mode: which mixer mode a model is in (the mode's
   layout and pages come with their own work). */
#ifndef VELMORA_MIXER_STANDARD_H
#define VELMORA_MIXER_STANDARD_H

enum MixerMode {
    MIXER_ADVANCED = 0,
    MIXER_STANDARD = 1,
    MIXER_ALL = 2,  /* menus only, not a model value */
};

#endif
