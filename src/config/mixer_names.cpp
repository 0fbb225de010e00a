/* The names of the mixer modes and swash types: the words the model file
   holds and the model pages show for Model.mixer_mode and Model.swash_type. */
#include "config/mixer_names.h"

#include "config/language.h"
#include "config/mixer_types.h"

const char *STDMIXER_ModeName(int mode)
{
    return _tr(mode == MIXER_ADVANCED ? "Advanced" : "Standard");
}
