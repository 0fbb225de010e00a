/* What the model file tests share: the protocol command table swapped for
   test answers, the tear-down that puts the table and the model back, and a
   fixture working in a scratch copy of the bundled filesystem root. */
#ifndef VELMORA_MODEL_FIXTURE_H
#define VELMORA_MODEL_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "headless.h"
#include "mixer.h"
#include "protocol/protocol.h"
#include "saved_globals.h"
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

/* A test in a scratch copy of the bundled filesystem root with the
   settings read from it; the records and the protocol table are put back at
   the end. */
class RootCopyTest : public GlobalsTest {
protected:
    char old_cwd[4096] = {};
    std::optional<ScratchDir> scratch;
    std::vector<ProtoCmdFunc> saved_cmds;

    /* Changes into a fresh copy of the root (the directory named by tag) and reads its settings. */
    void enter_root_copy(const char *tag)
    {
        ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
        scratch.emplace(tag);
        const std::string copy = std::string("cp -r ") + VELMORA_SOURCE_DIR + "/filesystem/zere10/. .";
        ASSERT_EQ(system(copy.c_str()), 0);
        CONFIG_LoadTx();
    }
    /* Notes every protocol's commands for the tear-down. */
    void keep_protocol_table()
    {
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            saved_cmds.push_back(PROTOCOL_SetCmds(static_cast<enum Protocols>(p), nullptr));
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            PROTOCOL_SetCmds(static_cast<enum Protocols>(p), saved_cmds[p]);
    }
    void TearDown() override { MODELTEST_TearDown(saved_cmds, old_cwd, scratch); }
};

#endif
