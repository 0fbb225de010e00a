/* Test fixture of the standard-mode pages: the page fixture with the
   bundled standard helicopter template read over a cleared VODU model. */
#ifndef VELMORA_STD_FIXTURE_H
#define VELMORA_STD_FIXTURE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>

#include "config/model.h"
#include "mixer_standard.h"
#include "page_fixture.h"
#include "pages/common/_std_mixer.h"
#include "screen_model.h"

/* The model is the template "heli_std.ini" as the standard-mixer reset
   makes it: a helicopter of 8 channels under VODU in standard mode, with
   its roles and switches preset. A test puts the page it looks at into the
   table with use_page and opens it with open_page. */
class StdPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        std::filesystem::copy(VELMORA_SOURCE_DIR "/filesystem/zere10/template", "template",
                              std::filesystem::copy_options::recursive);
        clear_model(1);
        Model.type = MODELTYPE_HELI;
        Model.protocol = PROTOCOL_VODU;
        Model.num_channels = 8;
        ASSERT_EQ(CONFIG_ReadTemplate("heli_std.ini"), 1);
        ASSERT_EQ(Model.mixer_mode, MIXER_STANDARD);
        const page *own = PAGE_SetTable(nullptr);
        std::copy(own, own + PAGEID_LAST, table_.begin());
        PAGE_SetTable(table_.data());
    }

    /* Puts a page into the test's table (the screen's own row may still be empty). */
    void use_page(PageID id, void (*init)(int), void (*event)(void), void (*exit)(void))
    {
        table_[id] = {init, event, exit, PAGE_NAMES[id]};
    }

    /* The page's curve graph as the screen shows it now, or none. */
    static const ScreenObject *graph()
    {
        static ScreenObject found;
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == XYGraph) {
                found = o;
                return &found;
            }
        return nullptr;
    }
    /* The used mixers of channel ch (0-21), in list order. */
    static int mixers_of(int ch, struct Mixer **out, int count = 4)
    {
        return STDMIX_GetMixers(out, static_cast<u8>(ch), count);
    }

    std::array<page, PAGEID_LAST> table_{};
};

#endif
