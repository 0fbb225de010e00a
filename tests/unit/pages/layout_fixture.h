/* Test fixture of the layout pages: the page fixture with the bundled
   icons, an empty model layout and helpers to place elements. */
#ifndef VELMORA_LAYOUT_FIXTURE_H
#define VELMORA_LAYOUT_FIXTURE_H

#include <cstring>
#include <filesystem>
#include <string>

#include "config/model.h"
#include "config/telem_record.h"
#include "page_fixture.h"
#include "pages/128x64x1/main_layout.h"
#include "pages/common/_main_page.h"
#include "screen_model.h"

class LayoutPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        std::filesystem::copy(VELMORA_SOURCE_DIR "/filesystem/zere10/modelico", "modelico",
                              std::filesystem::copy_options::recursive);
        memset(&Model, 0, sizeof Model);
        strcpy(Model.name, "Model1");
        TELEMETRY_SetType(TELEM_VODU); /* the telemetry names of the boxes follow the type */
        PAGE_MainCfgResetPosition();
    }
    void TearDown() override
    {
        PAGE_MainCfgResetPosition();
        PageTest::TearDown();
    }
    static struct elem *el(int i) { return &Model.pagecfg2.elem[i]; }
    static void put(int i, int type, int x, int y, int src = 0, u8 e0 = 0, u8 e1 = 0, u8 e2 = 0)
    {
        ELEM_SetPosType(el(i), static_cast<u16>(x), static_cast<u16>(y), static_cast<u8>(type));
        el(i)->src = static_cast<u8>(src);
        el(i)->extra[0] = e0;
        el(i)->extra[1] = e1;
        el(i)->extra[2] = e2;
    }
    /* Scrolls down (at most 100 rows) until something shows text. */
    void scroll_to(const std::string &text)
    {
        for (int i = 0; i < 100 && !SCREEN_Find(text); i++)
            press(BUT_DOWN);
    }
    /* Selects the object showing text and presses ENTER on it. */
    void press_on(const std::string &text)
    {
        scroll_to(text);
        const ScreenObject *o = SCREEN_Find(text);
        ASSERT_NE(o, nullptr) << text << "\n" << SCREEN_Describe();
        GUI_SetSelected(const_cast<guiObject_t *>(o->obj));
        press(BUT_ENTER);
    }
    void select(const std::string &text)
    {
        scroll_to(text);
        const ScreenObject *o = SCREEN_Find(text);
        ASSERT_NE(o, nullptr) << text << "\n" << SCREEN_Describe();
        GUI_SetSelected(const_cast<guiObject_t *>(o->obj));
    }
};

#endif
