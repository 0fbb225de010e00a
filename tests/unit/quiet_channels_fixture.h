/* The fixture the protocol tests share: a cleared model, channels the
   mixer leaves alone, and a recording radio and outputs. */
#ifndef VELMORA_TEST_QUIET_CHANNELS_FIXTURE_H
#define VELMORA_TEST_QUIET_CHANNELS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>

#include "config/model.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "radio_recorder.h"
#include "saved_globals.h"
#include "target.h"

class QuietChannelsTest : public GlobalsTest {
protected:
    void SetUp() override
    {
        PROTOCOL_DeInit();
        CLOCK_ClearMsecCallback(MEDIUM_PRIORITY); /* the mixer leaves Channels alone */
        memset(&Model, 0, sizeof Model);
        for (volatile s16 &c : Channels)
            c = 0;
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        PROTOCOL_DeInit();
        memset(&Model, 0, sizeof Model);
        MIXER_Init();
        HEADLESS_TakeOutput();
    }

    RadioRecorder radio;
};

#endif
