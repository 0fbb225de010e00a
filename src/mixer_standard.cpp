/* The standard mixer mode: the channel roles of a traditional helicopter
   model, its preset and protocol ordering, its shape check and switches. */
#include "mixer_standard.h"

#include "config/language.h"

struct MappedSimpleChannels mapped_std_channels;

const char *STDMIXER_ModeName(int mode)
{
    return _tr(mode == MIXER_ADVANCED ? "Advanced" : "Standard");
}
