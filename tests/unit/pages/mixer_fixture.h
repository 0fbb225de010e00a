/* Test fixture of the mixer pages: the page fixture with a plane model of
   six channels under the VODU protocol and the mixer list in the page table. */
#ifndef VELMORA_MIXER_FIXTURE_H
#define VELMORA_MIXER_FIXTURE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "config/model.h"
#include "page_fixture.h"
#include "saved_globals.h"
#include "pages/common/_mixer_page.h"
#include "pages/common/page_data.h"
#include "screen_model.h"

class MixerPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        memset(&Model, 0, sizeof Model);
        Model.type = MODELTYPE_PLANE;
        Model.protocol = PROTOCOL_VODU;
        Model.num_channels = 6;
        for (auto &l : Model.limits)
            MIXER_SetDefaultLimit(&l);
        /* the mixer's inputs as the handset at rest gives them, not as an
           earlier test left them (the editor's preview shows them) */
        HEADLESS_HandsetAtRest();
        MIXER_CalcChannels();
        PAGE_MixerResetPosition();
        /* the screen's table with the mixer list built in */
        const page *own = PAGE_SetTable(nullptr);
        std::copy(own, own + PAGEID_LAST, table_.begin());
        table_[PAGEID_MIXER] = {PAGE_MixerInit, PAGE_MixerEvent, PAGE_MixerExit, PAGE_NAMES[PAGEID_MIXER]};
        PAGE_SetTable(table_.data());
    }
    void TearDown() override
    {
        PAGE_MixerResetPosition();
        PageTest::TearDown();
    }

    static std::string label(int ch) { return MIXPAGE_ChanNameProtoCB(nullptr, PAGE_Data(ch)); }
    static struct Mixer mixer(int src, int dest, int sw = 0)
    {
        struct Mixer m = {};
        m.src = static_cast<u8>(src);
        m.dest = static_cast<u8>(dest);
        m.sw = static_cast<u8>(sw);
        m.scalar = 100;
        return m;
    }

    std::array<page, PAGEID_LAST> table_{};
};

#endif
