/* The protocol manager: protocol numbers, the protocol table (names, channel
   orders, modules and the facts the queries answer), the command interface
   of the protocol modules, and the manager's operations. */
#ifndef VELMORA_PROTOCOL_PROTOCOL_H
#define VELMORA_PROTOCOL_PROTOCOL_H

#include <array>
#include <cstdint>

#include "common.h"
#include "config/protocol_types.h"
#include "config/sources.h"

/* Commands of a protocol's command function. */
enum ProtoCmds {
    PROTOCMD_INIT = 0,
    PROTOCMD_DEINIT,
    PROTOCMD_BIND,
    PROTOCMD_CHECK_AUTOBIND,
    PROTOCMD_NUMCHAN,
    PROTOCMD_DEFAULT_NUMCHAN,
    PROTOCMD_CURRENT_ID,
    PROTOCMD_SET_TXPOWER,
    PROTOCMD_GETOPTIONS,
    PROTOCMD_SETOPTIONS,
    PROTOCMD_TELEMETRYSTATE,
};
static_assert(PROTOCMD_SET_TXPOWER == 7 && PROTOCMD_TELEMETRYSTATE == 10, "command numbering");

/* A protocol's single entry point: one command in, one pointer-sized
   answer out (0 for a command it does not handle). */
using ProtoCmdFunc = uintptr_t (*)(enum ProtoCmds cmd);

uintptr_t VODU_Cmds(enum ProtoCmds cmd);
uintptr_t WK2x01_Cmds(enum ProtoCmds cmd);
uintptr_t DSM2_Cmds(enum ProtoCmds cmd);
uintptr_t J6PRO_Cmds(enum ProtoCmds cmd);
uintptr_t FLYSKY_Cmds(enum ProtoCmds cmd);
uintptr_t HUBSAN_Cmds(enum ProtoCmds cmd);
uintptr_t SKYARTEC_Cmds(enum ProtoCmds cmd);
uintptr_t V202_Cmds(enum ProtoCmds cmd);
uintptr_t SLT_Cmds(enum ProtoCmds cmd);
uintptr_t HiSky_Cmds(enum ProtoCmds cmd);
uintptr_t PPMOUT_Cmds(enum ProtoCmds cmd);
uintptr_t USBHID_Cmds(enum ProtoCmds cmd);
uintptr_t FRSKY1WAY_Cmds(enum ProtoCmds cmd);
uintptr_t FRSKY2WAY_Cmds(enum ProtoCmds cmd);

/* Whether a protocol binds by itself at every start. */
enum AutoBind : u8 {
    AUTOBIND_NEVER = 0,
    AUTOBIND_ALWAYS,
    AUTOBIND_WITHOUT_FIXED_ID,  /* only while the model has no fixed id */
};

/* Where the radio id a protocol shows comes from. */
enum IdSource : u8 {
    ID_NONE = 0,  /* none to show */
    ID_MODEL,     /* the model's fixed id */
    ID_OWN,       /* the one in use, which the protocol answers itself */
};

/* A row's telemetry: none, or the value of option 0 that turns it on. */
constexpr s8 TELEMETRY_NONE = -1;

/* Everything the manager knows of one protocol, and the answers to the
   queries that are facts of it. */
struct ProtocolInfo {
    const char *name;           /* on screen and in model files */
    const ChannelOrder *order;  /* of channels 1-5; none for a protocol without one */
    u8 module;                  /* radio chip (enum Module); TX_MODULE_LAST: none */
    ProtoCmdFunc cmds;          /* command function; none for None */
    u8 num_channels;            /* the most it carries */
    u8 default_channels;        /* given to a model that chooses it */
    enum AutoBind autobind;
    enum IdSource id;
    const char *const *options; /* option groups; none without options */
    s8 telemetry_on;            /* TELEMETRY_NONE, or option 0's value for "on" */
};
/* One row per protocol number. */
extern const std::array<ProtocolInfo, PROTOCOL_COUNT> PROTOCOL_TABLE;

/* The rows of the protocols built without a protocol number: nothing
   selects them, their command functions answer from these. */
enum UnlistedProtocols {
    UNLISTED_FRSKY1WAY = 0,
    UNLISTED_FRSKY2WAY,
    UNLISTED_COUNT,
};
extern const std::array<ProtocolInfo, UNLISTED_COUNT> PROTOCOL_UNLISTED;

/* A command function's answer to a query that is a fact of its row
   (auto-bind, channel counts, the model's id, options, telemetry); 0 for
   every other command. A protocol handles its own commands first and
   hands the rest to this. */
uintptr_t PROTOCOL_AnswerFromRow(const ProtocolInfo &row, enum ProtoCmds cmd);
/* The names of the rows, for the model files' keyword lookups. */
extern const std::array<const char *, PROTOCOL_COUNT> ProtocolNames;
/* The channel order of protocol idx; none without one or for a bad number. */
const ChannelOrder *PROTOCOL_ChannelOrder(int idx);

/* Option arrays: groups of a label, its value strings and a null; an
   empty group ends the array. */
extern const char *const vodu_opts[];
extern const char *const dsm_opts[];
extern const char *const flysky_opts[];
extern const char *const wk2601_opts[];
extern const char *const ppm_opts[];
extern const char *const frsky_opts[];

void PROTOCOL_Init(u8 force);
void PROTOCOL_DeInit(void);
/* no_dlg carries no behaviour. */
void PROTOCOL_Load(int no_dlg);
void PROTOCOL_Bind(void);
/* A bind phase without end: PROTOCOL_SetBindState starts one, and
   PROTOCOL_Binding answers it while it lasts. */
constexpr u32 BIND_FOREVER = 0xFFFFFFFF;
/* Called by the protocols, from the tick too: 0 ends the bind phase,
   BIND_FOREVER starts one without end, anything else one of msec ms. */
void PROTOCOL_SetBindState(u32 msec);
u32 PROTOCOL_Binding(void);
u8 PROTOCOL_WaitingForSafe(void);
/* Bit i set: Model.safety[i] is violated. */
u64 PROTOCOL_CheckSafe(void);
/* The throttle's place (safety entry 0) without a channel order: output
   channel 3, counted from 0 over the sources after "none". */
constexpr int THIRD_CHANNEL = NUM_INPUTS + 2;
int PROTOCOL_MapChannel(int input, int default_ch);
u8 PROTOCOL_AutoBindEnabled(void);
int PROTOCOL_NumChannels(void);
int PROTOCOL_DefaultNumChannels(void);
u32 PROTOCOL_CurrentID(void);
const char *const *PROTOCOL_GetOptions(void);
void PROTOCOL_SetOptions(void);
s8 PROTOCOL_GetTelemetryState(void);
void PROTOCOL_CheckDialogs(void);

/* The dialogs PROTOCOL_CheckDialogs asks for: the safety dialog while the
   protocol waits for safe inputs, the binding dialog during a bind phase
   (update: 1 once it is up) and the binding dialog's closing. */
struct ProtocolDialogs {
    void (*show_safety)(void);
    void (*show_binding)(u8 update);
    void (*close_binding)(void);
};
/* The screen puts its dialogs in place with this; until it has, no dialog
   is shown, while the bind phase and its end sound are kept all the same. */
/* Registers the manager's answers to the mixer's and the timers' questions
   (done when the program starts). */
void PROTOCOL_RegisterQueries(void);
void PROTOCOL_SetDialogs(const ProtocolDialogs *dialogs);
int PROTOCOL_HasModule(int idx);
int PROTOCOL_HasPowerAmp(int idx);

/* Option groups (group points at a label): the group after it, or null
   at the end of the array; whether it is numeric (its value is the number
   itself) or a list (its value is the index of the chosen string); and the
   small and large step of a numeric group. */
const char *const *PROTOCOL_NextOption(const char *const *group);
int PROTOCOL_OptionIsNumeric(const char *const *group);
void PROTOCOL_OptionSteps(const char *const *group, u16 *step, u16 *long_step);

/* Puts cmds in place as the command function of proto (null: none, the
   protocol sends nothing) and returns the one it replaces; the tests put
   their fakes in this way. */
ProtoCmdFunc PROTOCOL_SetCmds(enum Protocols proto, ProtoCmdFunc cmds);

#endif
