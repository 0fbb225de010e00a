/* The model reader's hooks: the services and the protocol manager register
   their own, reading calls them in its order, and reading, resetting,
   laying a template and writing are safe with none registered. */
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "config/model.h"
#include "config/model_hooks.h"
#include "datalog.h"
#include "headless.h"
#include "mixer.h"
#include "mixer_standard.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "scratch.h"
#include "timer.h"

namespace {

/* In a scratch directory with the registered records kept aside; they are
   put back at the end whatever the test did. */
class ModelHooks : public GlobalsTest {
protected:
    std::optional<ScratchDir> scratch;
    const ModelServices *services = nullptr;
    const ModelProtocol *protocol = nullptr;

    void SetUp() override
    {
        // The directory is made first because the paths after it are relative: models, layout and
        // template land in the scratch directory, not in the directory the tests were started
        // from.
        scratch.emplace("hooks");
        ASSERT_EQ(system("mkdir -p models layout template"), 0);
        write_file("layout/default.ini", "[gui-128x64]\nBattery=102,1\n");
        // The setter hands back the record it replaces, so setting null and then the returned
        // pointer reads the registration without changing it. A test therefore starts with the
        // records the program registered.
        services = CONFIG_SetModelServices(nullptr);
        protocol = CONFIG_SetModelProtocol(nullptr);
        CONFIG_SetModelServices(services);
        CONFIG_SetModelProtocol(protocol);
        HEADLESS_Reset();
    }
    void TearDown() override
    {
        // Both records go back before the state is rebuilt, so the load and the mixer calls below
        // do not run with a test's noting hooks or with none.
        CONFIG_SetModelServices(services);
        CONFIG_SetModelProtocol(protocol);
        // The record is zeroed before the protocol load, the trim buttons and the mixer start, so
        // these work from an empty model and not from the one the test left.
        memset(&Model, 0, sizeof Model);
        PROTOCOL_Load(1);
        MIXER_RegisterTrimButtons();
        MIXER_Init();
        scratch.reset();
        HEADLESS_TakeOutput();
    }
};

TEST_F(ModelHooks, TheServicesAndTheManagerRegisterTheirOwn)
{
    // The fixture has put back what was registered at startup, so these compare the program's own
    // registration, pointer by pointer. A field left out or swapped with one of the same type
    // fails here.
    const ModelServices &s = CONFIG_ModelServices();
    EXPECT_EQ(s.mixer_init, MIXER_Init);
    EXPECT_EQ(s.calc_channels, MIXER_CalcChannels);
    EXPECT_EQ(s.set_mixers, MIXER_SetMixers);
    EXPECT_EQ(s.adjust_for_protocol, MIXER_AdjustForProtocol);
    EXPECT_EQ(s.register_trims, MIXER_RegisterTrimButtons);
    EXPECT_EQ(s.timer_init, TIMER_Init);
    EXPECT_EQ(s.stdmixer_preset, STDMIXER_Preset);
    EXPECT_EQ(s.stdmixer_order, STDMIXER_SetChannelOrderByProtocol);
    EXPECT_EQ(s.datalog_update, DATALOG_UpdateState);
    const ModelProtocol &p = CONFIG_ModelProtocol();
    EXPECT_EQ(p.names, &ProtocolNames);
    EXPECT_EQ(p.load, PROTOCOL_Load);
    EXPECT_EQ(p.init, PROTOCOL_Init);
    EXPECT_EQ(p.deinit, PROTOCOL_DeInit);
    EXPECT_EQ(p.has_power_amp, PROTOCOL_HasPowerAmp);
    EXPECT_EQ(p.options, PROTOCOL_GetOptions);
    EXPECT_EQ(p.next_option, PROTOCOL_NextOption);
    EXPECT_EQ(p.option_is_numeric, PROTOCOL_OptionIsNumeric);
}

/* Every hook notes its call. */
std::vector<std::string> calls;
void note_mixer_init(void) { calls.emplace_back("mixer_init"); }
void note_calc_channels(void) { calls.emplace_back("calc_channels"); }
// The name noted tells a call with a null list and count 0 ("set_mixers") from one that passes
// either ("set_mixers(some)"). The rows below expect the empty form, so a reader that passes its
// own list fails them.
int note_set_mixers(const struct Mixer *mixers, int count)
{
    calls.emplace_back(mixers || count ? "set_mixers(some)" : "set_mixers");
    return 1;
}
void note_adjust(void) { calls.emplace_back("adjust_for_protocol"); }
void note_trims(void) { calls.emplace_back("register_trims"); }
void note_timers(void) { calls.emplace_back("timer_init"); }
void note_preset(void) { calls.emplace_back("stdmixer_preset"); }
void note_order(void) { calls.emplace_back("stdmixer_order"); }
void note_datalog(void) { calls.emplace_back("datalog_update"); }
void note_load(int no_dlg) { calls.emplace_back("load(" + std::to_string(no_dlg) + ")"); }
// The argument is part of the noted text, so init(0) and init(1) are different calls to the
// comparison. std::to_string promotes the u8 to int and gives its number, not a character.
void note_init(u8 force) { calls.emplace_back("init(" + std::to_string(force) + ")"); }
void note_deinit(void) { calls.emplace_back("deinit"); }
int note_power_amp(int) { calls.emplace_back("has_power_amp"); return 1; }

// The initialisers go by position, so their order must follow the fields of the record. Several
// hooks share the type void(void), and a swap among those would compile and note the wrong names.
constexpr ModelServices NOTED_SERVICES = {note_mixer_init, note_calc_channels, note_set_mixers, note_adjust,
                                          note_trims, note_timers, note_preset, note_order, note_datalog};
// The names are the real table, so protocol=DSM2 and protocol=VODU are still recognised. The three
// option hooks are null; no row's file has a [protocol_opts] section.
constexpr ModelProtocol NOTED_PROTOCOL = {&ProtocolNames, note_load, note_init, note_deinit, note_power_amp,
                                          nullptr, nullptr, nullptr};

// One row is one step from a freshly written file. The step is a plain function pointer, so its
// lambda can capture nothing and has to name its model or template itself.
struct OrderRow {
    const char *what;
    const char *file;  /* written before the step */
    const char *text;
    void (*step)(void);
    std::vector<std::string> expected;
};

TEST_F(ModelHooks, ReadingCallsTheHooksInItsOrder)
{
    CONFIG_SetModelServices(&NOTED_SERVICES);
    CONFIG_SetModelProtocol(&NOTED_PROTOCOL);
    // The rows run in turn on one Model. Without automap there is no adjust_for_protocol, and
    // without a protocol line no load. Reset and the template naming a protocol call deinit before
    // load and end with mixer_init, calc_channels and init(0), which a plain read does not call.
    // The failing template stops after set_mixers, so no protocol is stopped or started for it.
    const std::vector<OrderRow> rows = {
        {"a model read", "models/model2.ini", "name=M\nautomap=1\n[radio]\nprotocol=DSM2\n",
         [] { CONFIG_ReadModel(2); },
         {"load(1)", "has_power_amp", "set_mixers", "adjust_for_protocol", "timer_init", "register_trims",
          "stdmixer_preset", "datalog_update"}},
        {"a model without automap", "models/model2.ini", "name=M\n", [] { CONFIG_ReadModel(2); },
         {"has_power_amp", "set_mixers", "timer_init", "register_trims", "stdmixer_preset", "datalog_update"}},
        {"a reset", "models/default.ini", "name=D\n[radio]\nprotocol=VODU\n", [] { CONFIG_ResetModel(); },
         {"deinit", "load(1)", "has_power_amp", "set_mixers", "timer_init", "register_trims", "stdmixer_preset",
          "datalog_update", "mixer_init", "calc_channels", "init(0)"}},
        {"a standard template with a protocol", "template/t.ini",
         "mixermode=Standard\nautomap=1\n[radio]\nprotocol=VODU\n", [] { CONFIG_ReadTemplate("t.ini"); },
         {"deinit", "load(1)", "datalog_update", "set_mixers", "adjust_for_protocol", "register_trims",
          "stdmixer_preset", "stdmixer_order", "stdmixer_preset", "mixer_init", "calc_channels", "init(0)"}},
        {"a template that fails", "template/bad.ini", "[mixer]\nsrc=AIL\ndest=Ch1\nwidth=3\n",
         [] { CONFIG_ReadTemplate("bad.ini"); }, {"datalog_update", "set_mixers"}},
    };
    for (const OrderRow &row : rows) {
        SCOPED_TRACE(row.what);
        write_file(row.file, row.text);
        // The list is shared by the rows and must be emptied just before the step, or the calls of
        // the row before would count as this one's.
        calls.clear();
        row.step();
        // Comparing whole vectors makes a missing, an extra and a misplaced call fail alike, and
        // it prints both lists.
        EXPECT_EQ(calls, row.expected);
        HEADLESS_TakeOutput();
    }
}

TEST_F(ModelHooks, WithoutHooksAModelIsReadResetLaidOverAndWritten)
{
    CONFIG_SetModelServices(nullptr);
    CONFIG_SetModelProtocol(nullptr);
    write_file("models/model2.ini", "name=Bare\n[radio]\nprotocol=DSM2\nnum_channels=7\ntx_power=10mW\n"
                                    "[protocol_opts]\nTelemetry=On\n"
                                    "[mixer]\nsrc=AIL\ndest=Ch1\n[mixer]\nsrc=ELE\ndest=Ch2\n");
    // A protocol that cannot be looked up is reported but does not fail the read: the result is
    // still 1, and the other keys of the radio section are taken.
    EXPECT_EQ(CONFIG_ReadModel(2), 1);
    EXPECT_EQ(HEADLESS_TakeOutput(), "Unknown protocol: DSM2\n") << "no protocol is known by name";
    EXPECT_STREQ(Model.name, "Bare");
    EXPECT_EQ(Model.protocol, PROTOCOL_NONE);
    EXPECT_EQ(Model.num_channels, 7);
    EXPECT_EQ(Model.tx_power, TXPOWER_10mW) << "the power read stays";
    // Telemetry=On belongs to no known protocol here, so the option line leaves the value at 0.
    EXPECT_EQ(Model.proto_opts[0], 0);
    EXPECT_EQ(Model.mixers[0].src, 1);
    EXPECT_EQ(Model.mixers[1].src, 2) << "nothing compacts the list";
    // The model file has no layout section. The battery element comes from layout/default.ini,
    // which SetUp wrote.
    EXPECT_EQ(ELEM_TYPE(&Model.pagecfg2.elem[0]), ELEM_BATTERY);
    EXPECT_FALSE(CONFIG_IsModelChanged());

    write_file("template/t.ini", "mixermode=Standard\nautomap=1\n[radio]\nprotocol=VODU\n[mixer]\nsrc=THR\ndest=Ch3\n");
    EXPECT_EQ(CONFIG_ReadTemplate("t.ini"), 1);
    // The template's one mixer, THR, takes the place of AIL at the head of the list, while the
    // name checked next stays that of the model.
    EXPECT_EQ(Model.mixers[0].src, 3);
    EXPECT_STREQ(Model.name, "Bare");

    ASSERT_EQ(CONFIG_WriteModel(2), 1);
    const std::string text = read_file("models/model2.ini");
    // With no name table the protocol is written as an empty value, and no options section
    // follows, but the channel count read earlier survives the write.
    EXPECT_NE(text.find("[radio]\nprotocol=\nnum_channels=7\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[protocol_opts]"), std::string::npos) << text;

    write_file("models/default.ini", "name=D\n");
    CONFIG_ResetModel();
    // The default file says name=D, yet the reset names the model after its number: model 2 was
    // the last one read, hence Model2.
    EXPECT_STREQ(Model.name, "Model2");
    EXPECT_EQ(CONFIG_GetCurrentModel(), 2);
    HEADLESS_TakeOutput();
}

} // namespace
