/* The names of the mixer modes and swash types: the words the model file
   holds and the model pages show for Model.mixer_mode and Model.swash_type. */
#ifndef VELMORA_CONFIG_MIXER_NAMES_H
#define VELMORA_CONFIG_MIXER_NAMES_H

#include "common.h"
#include "config/mixer_types.h"

/* The translated name: "Advanced" for 0, "Standard" for any other mode. */
const char *STDMIXER_ModeName(int mode);
/* "None" (translated) and the numbers of the other types; "" past the last. */
const char *MIXER_SwashType(enum SwashType t);

#endif
