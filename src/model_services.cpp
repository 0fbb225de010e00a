/* The services a model read starts (the mixer with its trims, the timers,
   the standard mixer and the logger), registered with the model reader. */
#include "config/model_hooks.h"
#include "datalog.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "timer.h"

namespace {

constexpr ModelServices MODEL_SERVICES = {
    MIXER_Init,
    MIXER_CalcChannels,
    MIXER_SetMixers,
    MIXER_AdjustForProtocol,
    MIXER_RegisterTrimButtons,
    TIMER_Init,
    STDMIXER_Preset,
    STDMIXER_SetChannelOrderByProtocol,
    DATALOG_UpdateState,
};

[[maybe_unused]] const bool model_services_registered = (CONFIG_SetModelServices(&MODEL_SERVICES), true);

} // namespace
