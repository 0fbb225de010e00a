/* The model file's round trip: every bundled model and template, and the
   files the round-trip fuzz target found, read, written and read again
   give the same model but for what the writer leaves out. */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "model_fixture.h"
#include "model_trip.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
#include "scratch.h"
#include "telemetry.h"

namespace {

constexpr int NUM_BUNDLED = 20;
/* The number the files under test are read and written as. */
constexpr u8 TRIP_MODEL = 21;

/* Works in a scratch copy of the filesystem root with every radio module
   present, so each protocol reads and writes its options. */
class ModelTrip : public GlobalsTest {
protected:
    char old_cwd[4096] = {};
    std::optional<ScratchDir> scratch;
    std::vector<ProtoCmdFunc> saved_cmds;

    void SetUp() override
    {
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        scratch.emplace("model-trip");
        const std::string copy = std::string("cp -r ") + VELMORA_SOURCE_DIR + "/filesystem/zere10/. .";
        ASSERT_EQ(system(copy.c_str()), 0);
        CONFIG_LoadTx();
        for (auto &pin : Transmitter.module_enable)
            pin.port = 1;
        Transmitter.module_poweramp = 0x0F;
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            saved_cmds.push_back(PROTOCOL_SetCmds(static_cast<enum Protocols>(p), nullptr));
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            PROTOCOL_SetCmds(static_cast<enum Protocols>(p), saved_cmds[p]);
        TELEMETRY_SetType(TELEM_VODU);
        HEADLESS_Reset();
    }

    void TearDown() override
    {
        PROTOCOL_DeInit();
        MODELTEST_TearDown(saved_cmds, old_cwd, scratch);
    }

    /* The round trip of text read as a model file. */
    static std::string trip(const std::string &text)
    {
        char file[MODEL_FILE_LEN];
        get_model_file(file, sizeof file, TRIP_MODEL);
        write_file(file, text);
        TELEMETRY_SetType(TELEM_VODU);
        const std::string differences = MODELTEST_RoundTrip(TRIP_MODEL);
        HEADLESS_TakeOutput();
        return differences;
    }
};

TEST_F(ModelTrip, EveryBundledModelReadsBackTheSame)
{
    for (int num = 0; num <= NUM_BUNDLED; num++) {
        SCOPED_TRACE(num);
        TELEMETRY_SetType(TELEM_VODU);
        EXPECT_EQ(MODELTEST_RoundTrip(static_cast<u8>(num)), "");
    }
    HEADLESS_TakeOutput();
}

TEST_F(ModelTrip, EveryBundledTemplateReadAsAModelReadsBackTheSame)
{
    for (const char *name : {"plane.ini", "elevon.ini", "vtail.ini", "heli_120.ini", "heli_std.ini"}) {
        SCOPED_TRACE(name);
        const std::string text = read_file(std::string("template/") + name);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(trip(text), "");
    }
}

/* Files that once read back changed (most found by the fuzz target), cut
   down to what matters; each is checked for the round trip and for what
   reading it gives. */
TEST_F(ModelTrip, FilesThatOnceReadBackChanged)
{
    struct Row {
        const char *what;
        const char *file;
        std::function<void()> check;
    };
    const Row rows[] = {
        {"a second protocol does not take the options of the first",
         "[radio]\nprotocol=PPM\n[protocol_opts]\nCenter PW=1500\n[radio]\nprotocol=VODU\n",
         [] { EXPECT_EQ(Model.proto_opts[0], 0) << "telemetry on, the default"; }},
        {"a name cut after a blank loses the blank, which the file could not keep",
         "name=Trainer for the garden 2\n[virtchan1]\nname=PIT       x\n",
         [] {
             EXPECT_STREQ(Model.name, "Trainer for the garden");
             EXPECT_EQ(std::string(Model.virtname[0], 3), "PIT");
             EXPECT_EQ(Model.virtname[0][3], '\0');
         }},
        {"a swash mix whose number leaves 0 in its byte changes nothing", "[swash]\ntype=120\nail_mix=256\n",
         [] { EXPECT_EQ(Model.swashmix[0], 60); }},
        {"an inverted none stays inverted",
         "[timer1]\nsrc=!None\n[datalog]\nswitch=!None\n",
         [] {
             EXPECT_EQ(Model.timer[0].src, SOURCE_INVERTED) << "the timer runs";
             EXPECT_EQ(Model.datalog.enable, SOURCE_INVERTED);
         }},
        {"an alarm on a value the later protocol's telemetry does not have is dropped",
         "[radio]\nprotocol=DSM2\n[telemalarm1]\nsource=Latitude\nabove=1\nvalue=5\n[telemalarm2]\nsource=Loss\n"
         "[radio]\nprotocol=VODU\n",
         [] {
             EXPECT_EQ(Model.telem_alarm[0], 0);
             EXPECT_EQ(Model.telem_alarm_val[0], 0);
             EXPECT_EQ(Model.telem_flags, 0);
             EXPECT_EQ(Model.telem_alarm[1], 5) << "VODU has a value 5, so the alarm stays";
         }},
        {"a trainer map read before its mode may name nothing in that mode, and still names nothing",
         "[ppm-in]\nmap1=!GEAR0\nmap2=Ch3\nmode=channel\nnum_channels=2\n",
         [] {
             EXPECT_EQ(Model.ppm_map[0], static_cast<s8>(get_source("test", "!GEAR0")));
             EXPECT_EQ(Model.ppm_map[1], 23) << "source Ch3: channel 24, which is no channel";
         }},
        {"a standard model's rate switch is read back from an adding mixer that was given it",
         "mixermode=Standard\n[channel4]\ntemplate=expo_dr\n[mixer]\nsrc=RUD\ndest=Ch4\n"
         "[mixer]\nsrc=RUD\ndest=Ch4\nmuxtype=add\n[mixer]\nsrc=RUD\ndest=Ch4\nswitch=RUD DR1\n",
         [] {
             struct Mixer mixers[NUM_MIXERS];
             ASSERT_EQ(MIXER_GetMixers(3, mixers, NUM_MIXERS), 2);
             EXPECT_EQ(mixers[0].sw, 0);
             EXPECT_EQ(mixers[1].sw, get_source("test", "RUD DR1"));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(trip(row.file), "");
        write_file("models/model22.ini", row.file);
        CONFIG_ReadModel(22);
        HEADLESS_TakeOutput();
        row.check();
    }
}

} // namespace
