/* The PPM output: the channels as a pulse train on the trainer port, by
   the model's four pulse-width options. */
#include <array>

#include "config/model.h"
#include "mixer.h"
#include "protocol/interface.h"
#include "protocol/protocol.h"
#include "target.h"

namespace {
/* step word 3276810: small step 10, large step 50 */
constexpr char PW_STEPS[] = "3276810";
constexpr char CENTER_PW_MIN[] = "1000";
constexpr char CENTER_PW_MAX[] = "1800";
constexpr char DELTA_PW_MIN[] = "100";
constexpr char DELTA_PW_MAX[] = "700";
constexpr char NOTCH_PW_MIN[] = "100";
constexpr char NOTCH_PW_MAX[] = "500";
constexpr char FRAME_MIN[] = "20000";
constexpr char FRAME_MAX[] = "22500";
} // namespace

/* The pulse widths in microseconds, numbers from their bounds; the names
   are shown through _tr */
const char *const ppm_opts[] = {
    "Center PW", CENTER_PW_MIN, CENTER_PW_MAX, PW_STEPS, nullptr,
    "Delta PW", DELTA_PW_MIN, DELTA_PW_MAX, PW_STEPS, nullptr,
    "Notch PW", NOTCH_PW_MIN, NOTCH_PW_MAX, PW_STEPS, nullptr,
    "Frame Size", FRAME_MIN, FRAME_MAX, PW_STEPS, nullptr,
    nullptr,
};

namespace {

/* The options in the model's proto_opts, in the group's order */
enum PpmOption { CENTER_PW, DELTA_PW, NOTCH_PW, FRAME_SIZE, PPM_OPTIONS };
static_assert(PPM_OPTIONS <= NUM_PROTO_OPTS, "the options fit the model");

constexpr s32 number(const char *text)
{
    s32 n = 0;
    for (; *text; text++)
        n = n * 10 + (*text - '0');
    return n;
}

struct OptionRange {
    s32 min;
    s32 max;
    s16 preset;
};
/* Bounds as offered on the options page, and the values of an unset model */
constexpr std::array<OptionRange, PPM_OPTIONS> option_range = {{
    {number(CENTER_PW_MIN), number(CENTER_PW_MAX), 1100},
    {number(DELTA_PW_MIN), number(DELTA_PW_MAX), 400},
    {number(NOTCH_PW_MIN), number(NOTCH_PW_MAX), 400},
    {number(FRAME_MIN), number(FRAME_MAX), 22500},
}};
static_assert(option_range[CENTER_PW].min > 0, "a set model never has Center PW 0");

constexpr int MAX_CHANNELS = 10;
constexpr s32 PERIOD_MIN = 1; /* 0 ends the train */
constexpr s32 PERIOD_MAX = 65535;
constexpr u16 FIRST_DELAY = 1000;
constexpr u16 TRAIN_DELAY = 3000;

/* One period per channel in microseconds, then the 0 that ends the train */
volatile u16 pulses[MAX_CHANNELS + 1];
int num_channels;

s32 clamped(s32 v, s32 lo, s32 hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

/* An option's value from the model, kept inside its range */
s32 option(PpmOption o)
{
    return clamped(Model.proto_opts[o], option_range[o].min, option_range[o].max);
}

/* An unset model (Center PW 0) takes the preset values */
void fill_defaults(void)
{
    if (Model.proto_opts[CENTER_PW] != 0)
        return;
    for (int o = 0; o < PPM_OPTIONS; o++)
        Model.proto_opts[o] = option_range[o].preset;
}

u16 callback(void)
{
    const s32 center = option(CENTER_PW);
    const s32 delta = option(DELTA_PW);
    for (int i = 0; i < num_channels; i++)
        pulses[i] = static_cast<u16>(clamped(Channels[i] * delta / CHANNEL_FULL_SCALE + center, PERIOD_MIN, PERIOD_MAX));
    pulses[num_channels] = 0;
    PPM_Enable(static_cast<u16>(option(NOTCH_PW)), pulses);
    return TRAIN_DELAY;
}

void initialize(void)
{
    CLOCK_StopTimer();
    /* the trainer port is taken by the pulse input */
    if ((Model.num_ppmin >> PPMIN_MODE_SHIFT) != PPM_IN_OFF)
        return;
    PWM_Initialize();
    num_channels = Model.num_channels < MAX_CHANNELS ? Model.num_channels : MAX_CHANNELS;
    fill_defaults();
    for (int o = 0; o < PPM_OPTIONS; o++)
        Model.proto_opts[o] = static_cast<s16>(option(static_cast<PpmOption>(o)));
    CLOCK_StartTimer(FIRST_DELAY, callback);
}

} // namespace

uintptr_t PPMOUT_Cmds(enum ProtoCmds cmd)
{
    switch (cmd) {
    case PROTOCMD_INIT:
    case PROTOCMD_BIND:
        initialize();
        break;
    case PROTOCMD_DEINIT:
        PWM_Stop();
        break;
    case PROTOCMD_GETOPTIONS:
        fill_defaults();
        break;
    default:
        break;
    }
    return PROTOCOL_AnswerFromRow(PROTOCOL_TABLE[PROTOCOL_PPM], cmd);
}
