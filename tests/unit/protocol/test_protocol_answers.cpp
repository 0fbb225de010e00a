/* Every protocol's answer to every query of its command function, with a
   fixed id and without, with option 0 at 0 and at 1, and on a model of
   another protocol; and the manager's answers built on them. */
#include <cstdint>
#include <vector>

#include "quiet_channels_fixture.h"

namespace {

constexpr u32 A_FIXED_ID = 123456;
constexpr uintptr_t NO_TELEMETRY = static_cast<uintptr_t>(-1);

/* How an answer follows the model. */
enum class Bind { NEVER, ALWAYS, WITHOUT_FIXED_ID };
enum class Id { NONE, MODELS, IN_USE };  /* IN_USE: the protocol's own, the fixed one when set */
enum class Telem { NONE, ON_AT_0, ON_AT_1 };  /* the value of option 0 that turns it on */

struct Answers {
    const char *what;
    ProtoCmdFunc cmds;
    enum Protocols model;  /* the protocol the model is on */
    Bind bind;
    uintptr_t numchan;
    uintptr_t default_numchan;
    Id id;
    const char *const *options;
    Telem telem;
};

const std::vector<Answers> &answers(void)
{
    static const std::vector<Answers> table = {
        {"VODU", VODU_Cmds, PROTOCOL_VODU, Bind::WITHOUT_FIXED_ID, 12, 8, Id::IN_USE, vodu_opts, Telem::ON_AT_0},
        {"VODU on None", VODU_Cmds, PROTOCOL_NONE, Bind::WITHOUT_FIXED_ID, 12, 8, Id::IN_USE, vodu_opts, Telem::ON_AT_0},
        {"WK2801", WK2x01_Cmds, PROTOCOL_WK2801, Bind::WITHOUT_FIXED_ID, 8, 8, Id::NONE, nullptr, Telem::NONE},
        {"WK2601", WK2x01_Cmds, PROTOCOL_WK2601, Bind::ALWAYS, 7, 6, Id::NONE, wk2601_opts, Telem::NONE},
        {"WK2401", WK2x01_Cmds, PROTOCOL_WK2401, Bind::ALWAYS, 4, 4, Id::NONE, nullptr, Telem::NONE},
        {"WK2x01 on None", WK2x01_Cmds, PROTOCOL_NONE, Bind::ALWAYS, 4, 4, Id::NONE, nullptr, Telem::NONE},
        {"WK2x01 on DSM2", WK2x01_Cmds, PROTOCOL_DSM2, Bind::ALWAYS, 4, 4, Id::NONE, nullptr, Telem::NONE},
        {"DSM2", DSM2_Cmds, PROTOCOL_DSM2, Bind::NEVER, 12, 7, Id::MODELS, dsm_opts, Telem::ON_AT_1},
        {"DSMX", DSM2_Cmds, PROTOCOL_DSMX, Bind::NEVER, 12, 7, Id::MODELS, dsm_opts, Telem::ON_AT_1},
        {"DSM2 on None", DSM2_Cmds, PROTOCOL_NONE, Bind::NEVER, 12, 7, Id::MODELS, dsm_opts, Telem::ON_AT_1},
        {"J6Pro", J6PRO_Cmds, PROTOCOL_J6PRO, Bind::NEVER, 12, 6, Id::NONE, nullptr, Telem::NONE},
        {"J6Pro on None", J6PRO_Cmds, PROTOCOL_NONE, Bind::NEVER, 12, 6, Id::NONE, nullptr, Telem::NONE},
        {"Flysky", FLYSKY_Cmds, PROTOCOL_FLYSKY, Bind::WITHOUT_FIXED_ID, 8, 8, Id::IN_USE, flysky_opts, Telem::NONE},
        {"Flysky on None", FLYSKY_Cmds, PROTOCOL_NONE, Bind::WITHOUT_FIXED_ID, 8, 8, Id::IN_USE, flysky_opts, Telem::NONE},
        {"Hubsan4", HUBSAN_Cmds, PROTOCOL_HUBSAN, Bind::ALWAYS, 6, 4, Id::NONE, nullptr, Telem::NONE},
        {"Hubsan4 on None", HUBSAN_Cmds, PROTOCOL_NONE, Bind::ALWAYS, 6, 4, Id::NONE, nullptr, Telem::NONE},
        {"Skyartec", SKYARTEC_Cmds, PROTOCOL_SKYARTEC, Bind::NEVER, 7, 7, Id::MODELS, nullptr, Telem::NONE},
        {"Skyartec on None", SKYARTEC_Cmds, PROTOCOL_NONE, Bind::NEVER, 7, 7, Id::MODELS, nullptr, Telem::NONE},
        {"V202", V202_Cmds, PROTOCOL_V202, Bind::NEVER, 10, 6, Id::MODELS, nullptr, Telem::NONE},
        {"V202 on None", V202_Cmds, PROTOCOL_NONE, Bind::NEVER, 10, 6, Id::MODELS, nullptr, Telem::NONE},
        {"SLT", SLT_Cmds, PROTOCOL_SLT, Bind::ALWAYS, 6, 6, Id::MODELS, nullptr, Telem::NONE},
        {"SLT on None", SLT_Cmds, PROTOCOL_NONE, Bind::ALWAYS, 6, 6, Id::MODELS, nullptr, Telem::NONE},
        {"HiSky", HiSky_Cmds, PROTOCOL_HiSky, Bind::NEVER, 6, 6, Id::MODELS, nullptr, Telem::NONE},
        {"HiSky on None", HiSky_Cmds, PROTOCOL_NONE, Bind::NEVER, 6, 6, Id::MODELS, nullptr, Telem::NONE},
        {"PPM", PPMOUT_Cmds, PROTOCOL_PPM, Bind::ALWAYS, 10, 6, Id::NONE, ppm_opts, Telem::NONE},
        {"PPM on None", PPMOUT_Cmds, PROTOCOL_NONE, Bind::ALWAYS, 10, 6, Id::NONE, ppm_opts, Telem::NONE},
        {"USBHID", USBHID_Cmds, PROTOCOL_USBHID, Bind::ALWAYS, 12, 6, Id::NONE, nullptr, Telem::NONE},
        {"USBHID on None", USBHID_Cmds, PROTOCOL_NONE, Bind::ALWAYS, 12, 6, Id::NONE, nullptr, Telem::NONE},
        {"FrSky one-way", FRSKY1WAY_Cmds, PROTOCOL_NONE, Bind::NEVER, 4, 4, Id::MODELS, nullptr, Telem::NONE},
        {"FrSky two-way", FRSKY2WAY_Cmds, PROTOCOL_NONE, Bind::NEVER, 8, 8, Id::MODELS, frsky_opts, Telem::ON_AT_0},
    };
    return table;
}

uintptr_t bind_answer(Bind bind, u32 fixed_id)
{
    switch (bind) {
    case Bind::ALWAYS:
        return 1;
    case Bind::WITHOUT_FIXED_ID:
        return fixed_id ? 0 : 1;
    default:
        return 0;
    }
}

uintptr_t telemetry_answer(Telem telem, s16 option0)
{
    switch (telem) {
    case Telem::ON_AT_0:
        return option0 == 0 ? 1 : 0;
    case Telem::ON_AT_1:
        return option0 == 1 ? 1 : 0;
    default:
        return NO_TELEMETRY;
    }
}

class ProtocolAnswers : public QuietChannelsTest {
protected:
    void SetUp() override
    {
        QuietChannelsTest::SetUp();
        for (mcu_pin &p : Transmitter.module_enable)
            p.port = 1;
    }

    /* The model as a case wants it: on its protocol, with or without a
       fixed id, option 0 at option0 and the others (PPM's) at 0 */
    void set_model(const Answers &a, u32 fixed_id, s16 option0)
    {
        memset(&Model, 0, sizeof Model);
        Model.protocol = a.model;
        Model.num_channels = 6;
        Model.fixed_id = fixed_id;
        Model.proto_opts[0] = option0;
    }

    /* Starts the protocol and stops it again, so that the id in use is the
       one of a start with this model */
    void start_and_stop(const Answers &a)
    {
        a.cmds(PROTOCMD_INIT);
        CLOCK_StopTimer();
        a.cmds(PROTOCMD_DEINIT);
        radio->calls.clear();
    }
};

TEST_F(ProtocolAnswers, EachCommandFunctionAnswersEveryQueryAsItsProtocolSays)
{
    for (const Answers &a : answers()) {
        for (u32 fixed_id : {0u, A_FIXED_ID}) {
            for (s16 option0 : {0, 1}) {
                SCOPED_TRACE(testing::Message() << a.what << ", fixed id " << fixed_id << ", option 0 at " << option0);
                set_model(a, fixed_id, option0);
                start_and_stop(a);
                /* PPM's defaults fill the options on a start: the telemetry
                   answer is taken with the model's option first */
                Model.proto_opts[0] = option0;
                EXPECT_EQ(a.cmds(PROTOCMD_TELEMETRYSTATE), telemetry_answer(a.telem, option0));
                EXPECT_EQ(a.cmds(PROTOCMD_CHECK_AUTOBIND), bind_answer(a.bind, fixed_id));
                EXPECT_EQ(a.cmds(PROTOCMD_NUMCHAN), a.numchan);
                EXPECT_EQ(a.cmds(PROTOCMD_DEFAULT_NUMCHAN), a.default_numchan);
                EXPECT_EQ(a.cmds(PROTOCMD_GETOPTIONS), reinterpret_cast<uintptr_t>(a.options));
                const uintptr_t id = a.cmds(PROTOCMD_CURRENT_ID);
                if (a.id == Id::NONE) {
                    EXPECT_EQ(id, 0u);
                } else if (a.id == Id::MODELS || fixed_id) {
                    EXPECT_EQ(id, fixed_id);
                } else {
                    EXPECT_NE(id, 0u) << "an id of its own";
                }
                EXPECT_TRUE(radio->calls.empty()) << "a query leaves the radio alone";
            }
        }
    }
}

TEST_F(ProtocolAnswers, CommandsWithoutAnAnswerAnswerZero)
{
    for (const Answers &a : answers()) {
        SCOPED_TRACE(a.what);
        set_model(a, A_FIXED_ID, 1);
        if (a.cmds == VODU_Cmds)
            continue; /* VODU restarts on new options: its own test says so */
        EXPECT_EQ(a.cmds(PROTOCMD_SETOPTIONS), 0u);
        EXPECT_EQ(a.cmds(PROTOCMD_SET_TXPOWER), 0u);
        EXPECT_EQ(a.cmds(static_cast<ProtoCmds>(PROTOCMD_TELEMETRYSTATE + 1)), 0u) << "a command unknown to it";
        CLOCK_StopTimer();
    }
}

/* The manager on each protocol of the table, with its module present, takes
   the command function's answers (channels capped at 12) */
TEST_F(ProtocolAnswers, TheManagerTakesTheAnswersOfEachProtocolOfTheTable)
{
    for (const Answers &a : answers()) {
        if (a.model == PROTOCOL_NONE || PROTOCOL_TABLE[a.model].cmds != a.cmds)
            continue;
        for (u32 fixed_id : {0u, A_FIXED_ID}) {
            SCOPED_TRACE(testing::Message() << a.what << ", fixed id " << fixed_id);
            set_model(a, fixed_id, 1);
            PROTOCOL_Load(0);
            EXPECT_EQ(PROTOCOL_GetTelemetryState(), static_cast<s8>(telemetry_answer(a.telem, 1) & 0xFF));
            EXPECT_EQ(PROTOCOL_AutoBindEnabled(), static_cast<u8>(bind_answer(a.bind, fixed_id)));
            EXPECT_EQ(PROTOCOL_NumChannels(), static_cast<int>(a.numchan));
            EXPECT_EQ(PROTOCOL_DefaultNumChannels(), static_cast<int>(a.default_numchan));
            EXPECT_EQ(PROTOCOL_GetOptions(), a.options);
            if (a.id != Id::IN_USE) {
                EXPECT_EQ(PROTOCOL_CurrentID(), a.id == Id::NONE ? 0u : fixed_id);
            }
        }
    }
}

} // namespace
