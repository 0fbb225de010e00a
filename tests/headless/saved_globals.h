/* Test fixture that keeps the firmware's global records as they were: the
   model, the settings, the theme and the emulated handset's state. */
#ifndef VELMORA_SAVED_GLOBALS_H
#define VELMORA_SAVED_GLOBALS_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "config/display.h"
#include "config/model.h"
#include "config/tx.h"
#include "target/common/emu/emu.h"

/* Copies the records at set-up and puts them back at tear-down, so a test
   may change them freely. The copies are made byte for byte (padding too),
   so CRCs taken over the records stay as they were. */
class SavedGlobals {
public:
    SavedGlobals() { save(); }
    ~SavedGlobals() { restore(); }
    SavedGlobals(const SavedGlobals &) = delete;
    SavedGlobals &operator=(const SavedGlobals &) = delete;

    /* Puts the records back now, for a tear-down that starts a module again
       from them; they are put back once more at destruction. */
    void restore()
    {
        memcpy(&Model, model_.get(), sizeof Model);
        memcpy(&Transmitter, &tx_, sizeof Transmitter);
        memcpy(&Display, &display_, sizeof Display);
        memcpy(&Gui, gui_.get(), sizeof Gui);
    }

private:
    void save()
    {
        memcpy(model_.get(), &Model, sizeof Model);
        memcpy(&tx_, &Transmitter, sizeof Transmitter);
        memcpy(&display_, &Display, sizeof Display);
        memcpy(gui_.get(), &Gui, sizeof Gui);
    }
    std::unique_ptr<unsigned char[]> model_{new unsigned char[sizeof Model]};
    unsigned char tx_[sizeof Transmitter];
    unsigned char display_[sizeof Display];
    std::unique_ptr<unsigned char[]> gui_{new unsigned char[sizeof Gui]};
};

/* Puts the emulated handset as it starts: sticks placed by stick mode 2,
   knobs centred, every switch in its first position, no button held. */
inline void HEADLESS_HandsetAtRest(void)
{
    Transmitter.mode = MODE_2;
    set_stick_positions();
    Gui.rud_dr = Gui.ele_dr = Gui.ail_dr = Gui.dr = Gui.gear = Gui.mix = Gui.fmod = 0;
    Gui.hold = Gui.trn = 0;
    Gui.buttons = Gui.unseen_presses = Gui.pending_releases = 0;
}

/* A test fixture with the global records kept. */
class GlobalsTest : public ::testing::Test {
protected:
    SavedGlobals saved_globals_;
};

#endif
