/* The hooks of the model reader and writer: the records the services and
   the protocol manager register, and the protocol questions asked of them. */
#include "config/model_hooks.h"

#include "config/model_keys.h"

namespace {

constexpr ModelServices NO_SERVICES = {};
constexpr ModelProtocol NO_PROTOCOL = {};

const ModelServices *services = nullptr;
const ModelProtocol *protocol = nullptr;

} // namespace

const ModelServices *CONFIG_SetModelServices(const ModelServices *record)
{
    const ModelServices *before = services;
    services = record;
    return before;
}

const ModelProtocol *CONFIG_SetModelProtocol(const ModelProtocol *record)
{
    const ModelProtocol *before = protocol;
    protocol = record;
    return before;
}

const ModelServices &CONFIG_ModelServices(void)
{
    return services ? *services : NO_SERVICES;
}

const ModelProtocol &CONFIG_ModelProtocol(void)
{
    return protocol ? *protocol : NO_PROTOCOL;
}

int CONFIG_FindProtocol(const char *name)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    return p.names ? CONFIG_FindKey(*p.names, name) : -1;
}

/* The first name for a number outside the table, as for the other keywords. */
const char *CONFIG_ProtocolName(unsigned idx)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    if (!p.names)
        return "";
    return (*p.names)[idx < PROTOCOL_COUNT ? idx : 0];
}

int CONFIG_ProtocolHasPowerAmp(int idx)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    return p.has_power_amp ? p.has_power_amp(idx) : 1;
}

const char *const *CONFIG_ProtocolOptions(void)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    return p.options ? p.options() : nullptr;
}

const char *const *CONFIG_NextProtocolOption(const char *const *group)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    return p.next_option ? p.next_option(group) : nullptr;
}

int CONFIG_ProtocolOptionIsNumeric(const char *const *group)
{
    const ModelProtocol &p = CONFIG_ModelProtocol();
    return p.option_is_numeric ? p.option_is_numeric(group) : 0;
}
