/* The names of the mixer modes and swash types: the words the model file
   holds and the model pages show for Model.mixer_mode and Model.swash_type. */
#include "config/mixer_names.h"

#include <array>

#include "config/language.h"
#include "config/mixer_types.h"

namespace {

constexpr std::array<const char *, SWASH_TYPE_LAST> SWASH_NAMES = {
    "None", "120", "120X", "140", "90",
};

}  // namespace

const char *STDMIXER_ModeName(int mode)
{
    return _tr(mode == MIXER_ADVANCED ? "Advanced" : "Standard");
}

/* The file value and the label of a swash type; only "None" is a word. */
const char *MIXER_SwashType(enum SwashType t)
{
    if (t == SWASH_TYPE_NONE)
        return _tr(SWASH_NAMES[SWASH_TYPE_NONE]);
    if (t < 0 || t >= SWASH_TYPE_LAST)
        return "";
    return SWASH_NAMES[t];
}
