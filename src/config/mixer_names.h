/* The names of the mixer modes and swash types: the words the model file
   holds and the model pages show for Model.mixer_mode and Model.swash_type. */
#ifndef VELMORA_CONFIG_MIXER_NAMES_H
#define VELMORA_CONFIG_MIXER_NAMES_H

#include "common.h"

/* The translated name: "Advanced" for 0, "Standard" for any other mode. */
const char *STDMIXER_ModeName(int mode);

#endif
