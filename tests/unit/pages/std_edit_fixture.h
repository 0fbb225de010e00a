/* Test fixture of the standard pages that edit values in rows: the standard
   page fixture with focus and key helpers and the texts of rows. */
#ifndef VELMORA_STD_EDIT_FIXTURE_H
#define VELMORA_STD_EDIT_FIXTURE_H

#include <string>
#include <vector>

#include "std_fixture.h"

class StdEditTest : public StdPageTest {
protected:
    /* Focuses a selector and draws the screen. */
    void focus(guiTextSelect &s)
    {
        GUI_SetSelected(&s.header);
        GUI_RefreshScreen();
    }
    /* The key tapped n times. */
    /* The texts of every shown object, in list order. */
    static std::vector<std::string> shown_texts()
    {
        std::vector<std::string> v;
        for (const ScreenObject &o : SCREEN_Walk())
            if (!o.hidden)
                v.push_back(o.text);
        return v;
    }
    /* The texts of the widgets of list row `row`, in creation order. */
    /* Mixer i of channel ch in list order, or none. */
    static struct Mixer *mixer_of(int ch, int i)
    {
        struct Mixer *m[4];
        mixers_of(ch, m);
        return i >= 0 && i < 4 ? m[i] : nullptr;
    }
};

#endif
