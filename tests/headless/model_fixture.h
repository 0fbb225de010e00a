/* What the model file tests share: the protocol command table swapped for
   test answers, and the tear-down that puts the table and the model back. */
#ifndef VELMORA_MODEL_FIXTURE_H
#define VELMORA_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "scratch.h"
#include "telemetry.h"

/* Empties the model, gives every protocol its saved commands again, loads
   the protocol's commands, and leaves the scratch directory for old_cwd. */
inline void MODELTEST_TearDown(const std::vector<ProtoCmdFunc> &saved_cmds, const char *old_cwd,
                               std::optional<ScratchDir> &scratch)
{
    memset(&Model, 0, sizeof Model);
    PROTOCOL_Load(1);
    for (int p = 0; p < PROTOCOL_COUNT; p++)
        PROTOCOL_SetCmds(static_cast<enum Protocols>(p), saved_cmds[p]);
    TELEMETRY_SetType(TELEM_VODU);
    MIXER_RegisterTrimButtons();
    MIXER_Init();
    ASSERT_EQ(chdir(old_cwd), 0);
    scratch.reset();
    HEADLESS_TakeOutput();
}

#endif
