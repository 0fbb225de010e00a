/* What reading a model asks of the floors above the configuration: the
   mixer and the services it starts, and the protocol manager it asks. */
#ifndef VELMORA_CONFIG_MODEL_HOOKS_H
#define VELMORA_CONFIG_MODEL_HOOKS_H

#include <array>

#include "common.h"
#include "config/mixer_types.h"
#include "config/protocol_types.h"

/* The services a model read starts, in the order model.cpp calls them;
   the services register theirs when the program starts. */
struct ModelServices {
    void (*mixer_init)(void);
    void (*calc_channels)(void);
    int (*set_mixers)(const struct Mixer *mixers, int count);  /* none: compact and sort */
    void (*adjust_for_protocol)(void);
    void (*register_trims)(void);
    void (*timer_init)(void);
    void (*stdmixer_preset)(void);
    void (*stdmixer_order)(void);  /* the standard mixer's channel order by protocol */
    void (*datalog_update)(void);
};

/* What the reader and the writer ask of the protocol manager, which
   registers it when the program starts. */
struct ModelProtocol {
    const std::array<const char *, PROTOCOL_COUNT> *names;  /* in model files */
    void (*load)(int no_dlg);
    void (*init)(u8 force);
    void (*deinit)(void);
    int (*has_power_amp)(int idx);
    const char *const *(*options)(void);  /* of the protocol loaded */
    const char *const *(*next_option)(const char *const *group);
    int (*option_is_numeric)(const char *const *group);
};

/* Put a record in place (null: none) and return the one it replaces. */
const ModelServices *CONFIG_SetModelServices(const ModelServices *services);
const ModelProtocol *CONFIG_SetModelProtocol(const ModelProtocol *protocol);
/* The records in place; without one, a record whose hooks are all absent. */
const ModelServices &CONFIG_ModelServices(void);
const ModelProtocol &CONFIG_ModelProtocol(void);

/* Runs a hook that is there; an absent one does nothing. */
template <typename R, typename... Params, typename... Args>
void CONFIG_RunHook(R (*hook)(Params...), Args... args)
{
    if (hook)
        hook(args...);
}

/* The protocol questions of the model files. Without a protocol manager
   no protocol is known by name (-1, and the empty name), none has options,
   and every protocol counts as having a power amplifier, so that the
   power read stays. */
int CONFIG_FindProtocol(const char *name);
const char *CONFIG_ProtocolName(unsigned idx);
int CONFIG_ProtocolHasPowerAmp(int idx);
const char *const *CONFIG_ProtocolOptions(void);
const char *const *CONFIG_NextProtocolOption(const char *const *group);
int CONFIG_ProtocolOptionIsNumeric(const char *const *group);

#endif
