/* Test fixture of the model setup page and its sub-pages: the bundled models,
   templates and icons in the scratch directory, stand-in protocols, model 1 read. */
#ifndef VELMORA_MODEL_PAGE_FIXTURE_H
#define VELMORA_MODEL_PAGE_FIXTURE_H

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "config/model.h"
#include "config/tx.h"
#include "mixer.h"
#include "page_fixture.h"
#include "protocol/protocol.h"
#include "screen_model.h"
#include "target.h"
#include "telemetry.h"

/* What a stand-in protocol answers, and the commands it was given. */
struct StandInProtocol {
    uintptr_t num_channels = 12;
    uintptr_t default_channels = 6;
    uintptr_t autobind = 0;
    uintptr_t current_id = 0;
    const char *const *options = nullptr;
    std::vector<ProtoCmds> calls;
};

inline std::array<StandInProtocol, PROTOCOL_COUNT> stand_ins;

template <Protocols P>
uintptr_t stand_in_cmds(enum ProtoCmds cmd)
{
    StandInProtocol &p = stand_ins[P];
    p.calls.push_back(cmd);
    switch (cmd) {
    case PROTOCMD_NUMCHAN: return p.num_channels;
    case PROTOCMD_DEFAULT_NUMCHAN: return p.default_channels;
    case PROTOCMD_CHECK_AUTOBIND: return p.autobind;
    case PROTOCMD_CURRENT_ID: return p.current_id;
    case PROTOCMD_GETOPTIONS: return reinterpret_cast<uintptr_t>(p.options);
    default: return 0;
    }
}

/* Model 1 of the bundled models (a VODU plane named "Trainer", 8 channels,
   150mW, fixed id 123456) is current; VODU, WK2401, DSM2, HiSky and PPM are
   stand-ins; every radio module is wired and the CYRF6936 one (VODU, WK2401,
   DSM2) has an amplifier; nothing is checked for safety. At the end the
   protocols get their own commands back, the trainer input stops, the page
   forgets its row, and the model is emptied before the saved globals come
   back. */
class ModelPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const char *dir : {"models", "template", "modelico"})
            std::filesystem::copy(std::string(VELMORA_SOURCE_DIR "/filesystem/zere10/") + dir, dir,
                                  std::filesystem::copy_options::recursive);
        PROTOCOL_DeInit();
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            saved_cmds_[p] = PROTOCOL_SetCmds(static_cast<Protocols>(p), nullptr);
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            PROTOCOL_SetCmds(static_cast<Protocols>(p), saved_cmds_[p]);
        stand_ins = {};
        PROTOCOL_SetCmds(PROTOCOL_VODU, stand_in_cmds<PROTOCOL_VODU>);
        PROTOCOL_SetCmds(PROTOCOL_WK2401, stand_in_cmds<PROTOCOL_WK2401>);
        PROTOCOL_SetCmds(PROTOCOL_DSM2, stand_in_cmds<PROTOCOL_DSM2>);
        PROTOCOL_SetCmds(PROTOCOL_HiSky, stand_in_cmds<PROTOCOL_HiSky>);
        PROTOCOL_SetCmds(PROTOCOL_PPM, stand_in_cmds<PROTOCOL_PPM>);
        for (mcu_pin &pin : Transmitter.module_enable)
            pin.port = 1;
        Transmitter.module_poweramp = 1u << CYRF6936;
        HEADLESS_HandsetAtRest();
        Transmitter.current_model = 1;
        CONFIG_ReadModel(1);
        memset(Model.safety, 0, sizeof Model.safety);
        PROTOCOL_Load(1);
        MIXER_Init();
        MIXER_CalcChannels();
        PAGE_ModelResetPosition();
        for (StandInProtocol &p : stand_ins)
            p.calls.clear();
        HEADLESS_TakeOutput();
    }

    void TearDown() override
    {
        PROTOCOL_DeInit();
        PAGE_InitFramework();
        PAGE_ModelResetPosition();
        PPMin_Stop();
        for (int p = 0; p < PROTOCOL_COUNT; p++)
            PROTOCOL_SetCmds(static_cast<Protocols>(p), saved_cmds_[p]);
        memset(&Model, 0, sizeof Model);
        PROTOCOL_Load(1);
        TELEMETRY_SetType(TELEM_VODU);
        MIXER_RegisterTrimButtons();
        MIXER_Init();
        HEADLESS_TakeOutput();
        PageTest::TearDown();
    }

    static guiScrollable &list() { return gui_objs.u.modelsetup.scrollable; }
    static guiScrollable &sublist() { return gui_objs.u.modelcfg.scrollable; }

    void open() { open_page(PAGEID_MODEL); }

    /* Brings row r of a list into view, focuses its widget in column col and draws the screen. */
    static void focus(guiScrollable &l, int r, int col = 0)
    {
        GUI_SetSelected(GUI_ShowScrollableRowCol(&l, r, col));
        GUI_RefreshScreen();
    }


    /* The header's text: the label at the top left. */
    static std::string header_text()
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Label && o.box.y == 0 && o.row < 0)
                return o.text;
        return "<no header>";
    }

    static std::vector<ProtoCmds> &calls(Protocols p) { return stand_ins[p].calls; }

    std::array<ProtoCmdFunc, PROTOCOL_COUNT> saved_cmds_{};
};

#endif
