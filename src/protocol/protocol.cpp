/* The protocol manager: picks the model's protocol, starts it once the
   controls are safe, keeps the bind phase and answers the protocol queries. */
#include "protocol/protocol.h"

#include <atomic>

#include "config/model.h"
#include "config/model_hooks.h"
#include "config/tx.h"
#include "misc.h"
#include "mixer.h"
#include "music.h"
#include "protocol_queries.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

/* One row per protocol: its name, channel order, radio module, command
   function (None has none), the most channels it carries and the number
   a model gets, whether it binds at every start, the id it shows, its
   options and its telemetry. None's answers are the manager's own for a
   model without a command function. */
constexpr AutoBind ALWAYS = AUTOBIND_ALWAYS;
constexpr AutoBind NEVER = AUTOBIND_NEVER;
constexpr AutoBind UNFIXED = AUTOBIND_WITHOUT_FIXED_ID;
constexpr s8 NO_TELEM = TELEMETRY_NONE;

constexpr std::array<ProtocolInfo, PROTOCOL_COUNT> PROTOCOL_ROWS = {{
    {"None", nullptr, TX_MODULE_LAST, nullptr, NUM_OUT_CHANNELS, NUM_OUT_CHANNELS, ALWAYS, ID_NONE, nullptr, NO_TELEM},
    {"VODU", &EATRG, CYRF6936, VODU_Cmds, NUM_OUT_CHANNELS, 8, UNFIXED, ID_OWN, vodu_opts, 0},
    {"WK2801", &EATRG, CYRF6936, WK2x01_Cmds, 8, 8, UNFIXED, ID_NONE, nullptr, NO_TELEM},
    {"WK2601", &EATRG, CYRF6936, WK2x01_Cmds, 7, 6, ALWAYS, ID_NONE, wk2601_opts, NO_TELEM},
    {"WK2401", &EATRG, CYRF6936, WK2x01_Cmds, 4, 4, ALWAYS, ID_NONE, nullptr, NO_TELEM},
    {"DSM2", &TAERG, CYRF6936, DSM2_Cmds, NUM_OUT_CHANNELS, 7, NEVER, ID_MODEL, dsm_opts, 1},
    {"DSMX", &TAERG, CYRF6936, DSM2_Cmds, NUM_OUT_CHANNELS, 7, NEVER, ID_MODEL, dsm_opts, 1},
    {"J6Pro", &AETRG, CYRF6936, J6PRO_Cmds, 12, 6, NEVER, ID_NONE, nullptr, NO_TELEM},
    {"Flysky", &AETRG, A7105, FLYSKY_Cmds, 8, 8, UNFIXED, ID_OWN, flysky_opts, NO_TELEM},
    {"Hubsan4", &AETRG, A7105, HUBSAN_Cmds, 6, 4, ALWAYS, ID_NONE, nullptr, NO_TELEM},
    {"Skyartec", &AETRG, CC2500, SKYARTEC_Cmds, 7, 7, NEVER, ID_MODEL, nullptr, NO_TELEM},
    {"V202", &AETRG, NRF24L01, V202_Cmds, 10, 6, NEVER, ID_MODEL, nullptr, NO_TELEM},
    {"SLT", &AETRG, NRF24L01, SLT_Cmds, 6, 6, ALWAYS, ID_MODEL, nullptr, NO_TELEM},
    {"HiSky", &AETRG, NRF24L01, HiSky_Cmds, 6, 6, NEVER, ID_MODEL, nullptr, NO_TELEM},
    {"PPM", nullptr, TX_MODULE_LAST, PPMOUT_Cmds, 10, 6, ALWAYS, ID_NONE, ppm_opts, NO_TELEM},
    {"USBHID", nullptr, TX_MODULE_LAST, USBHID_Cmds, 12, 6, ALWAYS, ID_NONE, nullptr, NO_TELEM},
}};

/* Nothing selects these, so they need no channel order. */
constexpr std::array<ProtocolInfo, UNLISTED_COUNT> UNLISTED_ROWS = {{
    {"FrSky1way", nullptr, CC2500, FRSKY1WAY_Cmds, 4, 4, NEVER, ID_MODEL, nullptr, NO_TELEM},
    {"FrSky2way", nullptr, CC2500, FRSKY2WAY_Cmds, 8, 8, NEVER, ID_MODEL, frsky_opts, 0},
}};

constexpr std::array<const char *, PROTOCOL_COUNT> names_of(const std::array<ProtocolInfo, PROTOCOL_COUNT> &rows)
{
    std::array<const char *, PROTOCOL_COUNT> names{};
    for (int i = 0; i < PROTOCOL_COUNT; i++)
        names[i] = rows[i].name;
    return names;
}

const std::array<ProtocolInfo, PROTOCOL_COUNT> PROTOCOL_TABLE = PROTOCOL_ROWS;
const std::array<const char *, PROTOCOL_COUNT> ProtocolNames = names_of(PROTOCOL_ROWS);
const std::array<ProtocolInfo, UNLISTED_COUNT> PROTOCOL_UNLISTED = UNLISTED_ROWS;

namespace {

/* Bits of proto_state, changed by the main loop only. */
enum : u8 {
    PROTOSTATE_LOADED = 1,
    PROTOSTATE_STARTED = 2,
    PROTOSTATE_BINDING = 4,
    PROTOSTATE_BIND_DIALOG = 8,
};

constexpr int MAX_CHANNELS = NUM_OUT_CHANNELS;

/* The command functions in use: the built-in ones, or the tests' fakes. */
constexpr std::array<ProtoCmdFunc, PROTOCOL_COUNT> built_in(void)
{
    std::array<ProtoCmdFunc, PROTOCOL_COUNT> cmds{};
    for (int i = 0; i < PROTOCOL_COUNT; i++)
        cmds[i] = PROTOCOL_ROWS[i].cmds;
    return cmds;
}
std::array<ProtoCmdFunc, PROTOCOL_COUNT> cmd_funcs = built_in();
ProtoCmdFunc PROTO_Cmds;
u8 proto_state;
/* The bind phase is set and ended by the protocols from the tick: it is
   kept apart from proto_state so that no main-loop update writes it back. */
std::atomic<u8> bind_state;
std::atomic<u32> bind_time;
const ProtocolDialogs *dialogs;

bool valid_protocol(int idx)
{
    return idx >= 0 && idx < PROTOCOL_COUNT;
}

u8 get_module(int idx)
{
    if (idx < PROTOCOL_VODU || idx > PROTOCOL_HiSky)
        return TX_MODULE_LAST;
    return PROTOCOL_ROWS[idx].module;
}

bool has_cmds(void)
{
    return Model.protocol != PROTOCOL_NONE && PROTO_Cmds;
}

/* The answer of the current protocol; None's without a command function. */
uintptr_t send(enum ProtoCmds cmd)
{
    return has_cmds() ? PROTO_Cmds(cmd) : PROTOCOL_AnswerFromRow(PROTOCOL_ROWS[PROTOCOL_NONE], cmd);
}

int cap_channels(uintptr_t n)
{
    return n > MAX_CHANNELS ? MAX_CHANNELS : static_cast<int>(n);
}

/* Value strings of an option group (group points at its label). */
int value_count(const char *const *group)
{
    int n = 0;
    while (group[1 + n])
        n++;
    return n;
}

/* A safety entry's value in whole percent, truncated toward zero. */
s32 safety_value(int entry)
{
    const int s = entry == 0 ? PROTOCOL_MapChannel(INP_THROTTLE, THIRD_CHANNEL) : entry - 1;
    if (s >= NUM_INPUTS)
        return MIXER_GetChannel(static_cast<u8>(s - NUM_INPUTS), APPLY_SAFETY) / 100;
    return MIXER_GetInputs()[s + 1] / 100;
}

bool violated(u8 rule, s32 percent)
{
    switch (rule) {
    case SAFE_MIN:
        return percent >= -98;
    case SAFE_ZERO:
        return percent < -1 || percent > 1;
    case SAFE_MAX:
        return percent <= 98;
    default:
        return false;
    }
}

} // namespace

void PROTOCOL_Init(u8 force)
{
    PROTOCOL_DeInit();
    PROTOCOL_Load(0);
    proto_state = PROTOSTATE_LOADED;
    if (!force && PROTOCOL_CheckSafe())
        return;
    proto_state |= PROTOSTATE_STARTED;
    if (has_cmds())
        PROTO_Cmds(PROTOCMD_INIT);
    else
        CLOCK_StopTimer();
}

void PROTOCOL_DeInit(void)
{
    CLOCK_StopTimer();
    send(PROTOCMD_DEINIT);
    proto_state = 0;
    /* the timer is stopped: no callback can start a bind phase now */
    bind_state = 0;
}

void PROTOCOL_Load(int no_dlg)
{
    (void)no_dlg;
    if (!PROTOCOL_HasModule(Model.protocol)) {
        PROTO_Cmds = nullptr;
        tfp_printf("Module is not defined!\n");
        return;
    }
    if (Model.protocol == PROTOCOL_NONE || !valid_protocol(Model.protocol)) {
        PROTO_Cmds = nullptr;
        return;
    }
    PROTO_Cmds = cmd_funcs[Model.protocol];
}

void PROTOCOL_Bind(void)
{
    if (!(proto_state & PROTOSTATE_LOADED))
        PROTOCOL_Init(0);
    if (!(proto_state & PROTOSTATE_STARTED))
        return;
    send(PROTOCMD_BIND);
}

void PROTOCOL_SetBindState(u32 msec)
{
    if (msec == 0) {
        bind_state = 0;
        return;
    }
    bind_time = msec == BIND_FOREVER ? BIND_FOREVER : CLOCK_getms() + msec;
    bind_state = PROTOSTATE_BINDING;
}

u32 PROTOCOL_Binding(void)
{
    if (!bind_state)
        return 0;
    const u32 end = bind_time;
    if (end == BIND_FOREVER)
        return BIND_FOREVER;
    /* signed, so that a clock past the end (or wrapped) counts as expired */
    const s32 left = static_cast<s32>(end - CLOCK_getms());
    return left > 0 ? static_cast<u32>(left) : 1;
}

u8 PROTOCOL_WaitingForSafe(void)
{
    return (proto_state & (PROTOSTATE_LOADED | PROTOSTATE_STARTED)) == PROTOSTATE_LOADED;
}

u64 PROTOCOL_CheckSafe(void)
{
    u64 unsafe = 0;
    for (int i = 0; i <= NUM_SOURCES; i++) {
        const u8 rule = Model.safety[i];
        if (rule != SAFE_NONE && violated(rule, safety_value(i)))
            unsafe |= u64{1} << i;
    }
    return unsafe;
}

int PROTOCOL_MapChannel(int input, int default_ch)
{
    if (!PROTOCOL_ChannelOrder(Model.protocol))
        return default_ch;
    const ChannelOrder &order = *PROTOCOL_ChannelOrder(Model.protocol);
    for (int p = 0; p < PROTO_MAP_LEN; p++)
        if (order[p] == input)
            return NUM_INPUTS + p;
    return default_ch;
}

u8 PROTOCOL_AutoBindEnabled(void)
{
    return static_cast<u8>(send(PROTOCMD_CHECK_AUTOBIND));
}

int PROTOCOL_NumChannels(void)
{
    return cap_channels(send(PROTOCMD_NUMCHAN));
}

int PROTOCOL_DefaultNumChannels(void)
{
    return cap_channels(send(PROTOCMD_DEFAULT_NUMCHAN));
}

u32 PROTOCOL_CurrentID(void)
{
    return static_cast<u32>(send(PROTOCMD_CURRENT_ID));
}

const char *const *PROTOCOL_GetOptions(void)
{
    return reinterpret_cast<const char *const *>(send(PROTOCMD_GETOPTIONS));
}

void PROTOCOL_SetOptions(void)
{
    send(PROTOCMD_SETOPTIONS);
}

s8 PROTOCOL_GetTelemetryState(void)
{
    return static_cast<s8>(send(PROTOCMD_TELEMETRYSTATE) & 0xFF);
}

/* Safety first, then the binding dialog, then the end of binding. The
   safety dialog starts the waiting protocol itself once the inputs are
   safe (or its Ok forces it); the binding dialog is made on the first
   pass of a bind phase and only refreshed after that. */
void PROTOCOL_CheckDialogs(void)
{
    if (PROTOCOL_WaitingForSafe()) {
        if (dialogs)
            dialogs->show_safety();
    } else if (PROTOCOL_Binding()) {
        if (dialogs)
            dialogs->show_binding((proto_state & PROTOSTATE_BIND_DIALOG) ? 1 : 0);
        proto_state |= PROTOSTATE_BIND_DIALOG;
    } else if (proto_state & PROTOSTATE_BIND_DIALOG) {
        if (dialogs)
            dialogs->close_binding();
        MUSIC_Play(MUSIC_DONE_BINDING);
        proto_state &= static_cast<u8>(~PROTOSTATE_BIND_DIALOG);
    }
}

void PROTOCOL_SetDialogs(const ProtocolDialogs *shown)
{
    dialogs = shown;
}

int PROTOCOL_HasModule(int idx)
{
    const u8 m = get_module(idx);
    return m == TX_MODULE_LAST || Transmitter.module_enable[m].port != 0;
}

int PROTOCOL_HasPowerAmp(int idx)
{
    const u8 m = get_module(idx);
    return m != TX_MODULE_LAST && (Transmitter.module_poweramp & (1u << m)) ? 1 : 0;
}

const char *const *PROTOCOL_NextOption(const char *const *group)
{
    if (!group || !group[0])
        return nullptr;
    const char *const *next = group + 1 + value_count(group) + 1;
    return next[0] ? next : nullptr;
}

/* Numeric: the first two values are whole numbers, not both 0, followed by
   nothing or by one non-zero step word. */
int PROTOCOL_OptionIsNumeric(const char *const *group)
{
    const int n = value_count(group);
    if (n != 2 && n != 3)
        return 0;
    if (exact_atoi(group[1]) == 0 && exact_atoi(group[2]) == 0)
        return 0;
    return n == 2 || exact_atoi(group[3]) != 0;
}

/* The step word holds the small step in its low and the large step in its
   high 16 bits; 0 gives 1 and the small step. */
void PROTOCOL_OptionSteps(const char *const *group, u16 *step, u16 *long_step)
{
    const u32 word = value_count(group) == 3 ? static_cast<u32>(exact_atoi(group[3])) : 1;
    *step = static_cast<u16>(word & 0xFFFF) ? static_cast<u16>(word & 0xFFFF) : 1;
    *long_step = static_cast<u16>(word >> 16) ? static_cast<u16>(word >> 16) : *step;
}

uintptr_t PROTOCOL_AnswerFromRow(const ProtocolInfo &row, enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_CHECK_AUTOBIND:
        return row.autobind == AUTOBIND_ALWAYS || (row.autobind == AUTOBIND_WITHOUT_FIXED_ID && !Model.fixed_id);
    case PROTOCMD_NUMCHAN:
        return row.num_channels;
    case PROTOCMD_DEFAULT_NUMCHAN:
        return row.default_channels;
    case PROTOCMD_CURRENT_ID:
        return row.id == ID_MODEL ? Model.fixed_id : 0;
    case PROTOCMD_GETOPTIONS:
        return reinterpret_cast<uintptr_t>(row.options);
    case PROTOCMD_TELEMETRYSTATE:
        if (row.telemetry_on == TELEMETRY_NONE)
            return static_cast<uintptr_t>(-1);
        return Model.proto_opts[0] == row.telemetry_on ? 1 : 0;
    default:
        return 0;
    }
}

const ChannelOrder *PROTOCOL_ChannelOrder(int idx)
{
    return valid_protocol(idx) ? PROTOCOL_ROWS[idx].order : nullptr;
}

ProtoCmdFunc PROTOCOL_SetCmds(enum Protocols proto, ProtoCmdFunc cmds)
{
    if (!valid_protocol(proto))
        return nullptr;
    const ProtoCmdFunc old = cmd_funcs[proto];
    cmd_funcs[proto] = cmds;
    return old;
}

/* The answers to the mixer's and the timers' questions, registered when
   the program starts. */
namespace {

constexpr ProtocolQueries PROTOCOL_QUERIES = {PROTOCOL_ChannelOrder, PROTOCOL_WaitingForSafe};

bool register_queries(void)
{
    PROTOCOL_RegisterQueries();
    return true;
}

[[maybe_unused]] const bool queries_registered = register_queries();

} // namespace

void PROTOCOL_RegisterQueries(void)
{
    PROTOQUERY_SetAnswers(&PROTOCOL_QUERIES);
}

/* The model reader and writer ask the manager through the configuration's
   hooks (the protocol names, loading the protocol read, its options, the
   power amplifier, the restart of a reset model), registered here when
   the program starts. */
namespace {

constexpr ModelProtocol MODEL_PROTOCOL = {
    &ProtocolNames,
    PROTOCOL_Load,
    PROTOCOL_Init,
    PROTOCOL_DeInit,
    PROTOCOL_HasPowerAmp,
    PROTOCOL_GetOptions,
    PROTOCOL_NextOption,
    PROTOCOL_OptionIsNumeric,
};

[[maybe_unused]] const bool model_protocol_registered = (CONFIG_SetModelProtocol(&MODEL_PROTOCOL), true);

} // namespace
