/* The fixture the protocol tests share: a cleared model, channels the
   mixer leaves alone, and a recording radio and outputs. */
#ifndef VELMORA_TEST_QUIET_CHANNELS_FIXTURE_H
#define VELMORA_TEST_QUIET_CHANNELS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"
#include "target/zud_orov10/capabilities.h"

class QuietChannelsTest : public GlobalsTest {
protected:
    using Bytes = std::vector<u8>;

    /* The recorder is a member, so it is in place before the first
       PROTOCOL_DeInit and takes the calls of it */
    void SetUp() override
    {
        PROTOCOL_DeInit();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY); /* the mixer leaves Channels alone */
        memset(&Model, 0, sizeof Model);
        /* no protocol loaded: the next start deinitialises none that an
           earlier test left loaded */
        PROTOCOL_Load(0);
        for (volatile s16 &c : Channels)
            c = 0;
        HEADLESS_TakeOutput();
    }

    /* A test that started the mixer has it stopped again here */
    void TearDown() override
    {
        PROTOCOL_DeInit();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY);
        memset(&Model, 0, sizeof Model);
        MIXER_Init();
        HEADLESS_TakeOutput();
    }

    /* Puts the model on a protocol */
    void use(enum Protocols protocol, u8 num_channels)
    {
        Model.protocol = protocol;
        Model.num_channels = num_channels;
    }

    /* Puts the model on a protocol with the module it needs present */
    void use(enum Protocols protocol, u8 num_channels, enum Module module)
    {
        use(protocol, num_channels);
        Transmitter.module_enable[module].port = 1;
    }

    /* Starts a protocol through its command function, clears the record
       and returns the set-up's calls */
    std::vector<std::string> start_cmds(ProtoCmdFunc cmds, enum ProtoCmds how)
    {
        cmds(how);
        std::vector<std::string> setup = radio->Texts();
        radio->calls.clear();
        return setup;
    }

    struct CmdAnswer {
        enum ProtoCmds cmd;
        uintptr_t want;
    };

    /* Checks the answer of the command function to each command listed */
    void expect_answers(ProtoCmdFunc cmds, std::initializer_list<CmdAnswer> cases)
    {
        for (const CmdAnswer &c : cases)
            EXPECT_EQ(cmds(c.cmd), c.want) << "command " << c.cmd;
    }

    /* Sticks of mode 1 at 5, limits wide open and the throttle mixed fully
       into channel dest; the mixer runs every 5 ms from now */
    void mix_throttle_into(u8 dest)
    {
        Transmitter.mode = MODE_1;
        Gui.throttle = Gui.rudder = Gui.elevator = Gui.aileron = 5;
        MIXER_Init();
        for (Limit &l : Model.limits) {
            l.max = l.min = 150;
            l.servoscale = 100;
        }
        Model.mixers[0].src = INP_THROTTLE;
        Model.mixers[0].dest = dest;
        Model.mixers[0].scalar = 100;
        CLOCK_SetMsecCallback(MEDIUM_PRIORITY, 5);
    }

    /* The CYRF packets sent while ms milliseconds pass */
    std::vector<Bytes> cyrf_packets_over(unsigned ms)
    {
        const size_t before = radio->Data("CYRF_WriteDataPacketLen").size();
        HEADLESS_Tick(ms);
        std::vector<Bytes> all = radio->Data("CYRF_WriteDataPacketLen");
        return std::vector<Bytes>(all.begin() + static_cast<long>(before), all.end());
    }

    /* For each text prefix, the milliseconds since start_ms at which a call
       with it was made, ticking ms milliseconds one at a time */
    std::vector<std::vector<u32>> times_of_each(const std::vector<std::string> &prefixes, unsigned ms)
    {
        std::vector<std::vector<u32>> times(prefixes.size());
        for (unsigned i = 0; i < ms; i++) {
            const size_t seen = radio->calls.size();
            HEADLESS_Tick(1);
            for (size_t c = seen; c < radio->calls.size(); c++)
                for (size_t p = 0; p < prefixes.size(); p++)
                    if (radio->calls[c].text.compare(0, prefixes[p].size(), prefixes[p]) == 0)
                        times[p].push_back(CLOCK_getms() - start_ms);
        }
        return times;
    }

    std::vector<u32> times_of(const std::string &prefix, unsigned ms) { return times_of_each({prefix}, ms)[0]; }

    RadioRecorder radio;
    u32 start_ms = 0;
};

#endif
