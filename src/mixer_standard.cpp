/* The standard mixer mode: the names of the two mixer modes, shown on the
   model page and written into model files. */
#include "mixer_standard.h"

#include "config/language.h"

const char *STDMIXER_ModeName(int mode)
{
    return _tr(mode == MIXER_ADVANCED ? "Advanced" : "Standard");
}
