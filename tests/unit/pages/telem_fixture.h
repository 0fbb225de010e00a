/* Test fixture of the telemetry pages: a stand-in protocol whose telemetry
   state the test chooses, an empty telemetry record with nothing fresh. */
#ifndef VELMORA_TELEM_FIXTURE_H
#define VELMORA_TELEM_FIXTURE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "config/model.h"
#include "page_fixture.h"
#include "protocol/protocol.h"
#include "screen_model.h"
#include "telemetry.h"

/* The protocol in use answers the telemetry state in telemetry_state (1
   available, 0 turned off, -1 not supported); the record is cleared, of
   the VODU type, and no item counts as received in the last 10 s. The
   pages forget their remembered row and screen at both ends. */
class TelemPageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        saved_cmds_ = PROTOCOL_SetCmds(PROTOCOL_PPM, stand_in_cmds);
        Model.protocol = PROTOCOL_PPM;
        PROTOCOL_Load(1);
        telemetry_state = 1;
        memset(Model.telem_alarm, 0, sizeof Model.telem_alarm);
        memset(Model.telem_alarm_val, 0, sizeof Model.telem_alarm_val);
        Model.telem_flags = 0;
        clear_telemetry(TELEM_VODU);
        PAGE_TelemconfigResetPosition();
        PAGE_TelemtestResetScreen();
    }

    void TearDown() override
    {
        PAGE_InitFramework();
        PAGE_TelemconfigResetPosition();
        PAGE_TelemtestResetScreen();
        memset(Model.telem_alarm, 0, sizeof Model.telem_alarm);
        clear_telemetry(TELEM_VODU);
        Model.protocol = PROTOCOL_NONE;
        PROTOCOL_Load(1);
        PROTOCOL_SetCmds(PROTOCOL_PPM, saved_cmds_);
        PageTest::TearDown();
    }

    /* An empty record of the type, and two whole periods without news. */
    void clear_telemetry(int type)
    {
        memset(&Telemetry, 0, sizeof Telemetry);
        TELEMETRY_SetType(type);
        age_telemetry();
    }

    /* Two 5-second periods pass with nothing received: every item is stale. */
    void age_telemetry()
    {
        for (int i = 0; i < 2; i++) {
            now += 5100;
            HEADLESS_SetClock(now);
            TELEMETRY_Alarm();
        }
    }

    /* The texts of list row r's widgets, in the order they were made. */

    /* The live label at (x, y), or none. */
    static const guiLabel *label_at(int x, int y)
    {
        for (const ScreenObject &o : SCREEN_Walk())
            if (o.type == Label && o.box.x == x && o.box.y == y)
                return reinterpret_cast<const guiLabel *>(o.obj);
        return nullptr;
    }

    static bool has_style(const guiLabel *label, TextStyle style)
    {
        return label && memcmp(&label->desc, &Display.font[style], sizeof label->desc) == 0;
    }

    /* Not supported and turned off: the page shows the state text alone at
       (20, 10); keys other than EXIT and the refresh change nothing, a
       press or long press of EXIT opens the menu. */
    void expect_state_text_only(PageID id)
    {
        struct Case {
            int state;
            const char *text;
            bool held;
        };
        for (const Case &c :
             {Case{-1, "Telemetry\nis not supported", false}, Case{0, "Telemetry\nis turned off", true}}) {
            SCOPED_TRACE(c.state);
            telemetry_state = c.state;
            open_page(id);
            ASSERT_EQ(SCREEN_Walk().size(), 1u) << SCREEN_Describe();
            const ScreenObject text = SCREEN_Walk()[0];
            EXPECT_EQ(text.text, c.text);
            EXPECT_EQ(text.box.x, 20);
            EXPECT_EQ(text.box.y, 10);
            for (int button : {BUT_DOWN, BUT_RIGHT, BUT_LEFT, BUT_ENTER})
                press(button);
            page_event();
            EXPECT_EQ(SCREEN_Walk().size(), 1u) << SCREEN_Describe();
            c.held ? long_press(BUT_EXIT) : press(BUT_EXIT);
            EXPECT_EQ(PAGE_GetCurrentPage(), PAGEID_MENU);
        }
    }

    static inline int telemetry_state;

private:
    static uintptr_t stand_in_cmds(enum ProtoCmds cmd)
    {
        return cmd == PROTOCMD_TELEMETRYSTATE ? static_cast<uintptr_t>(static_cast<u8>(telemetry_state)) : 0;
    }
    ProtoCmdFunc saved_cmds_ = nullptr;
};

#endif
