/* The rows, points and views the pages keep while the program runs, put
   back as at a fresh start, so no test starts where an earlier one left off. */
#ifndef VELMORA_TESTS_PAGE_PLACES_H
#define VELMORA_TESTS_PAGE_PLACES_H

#include "pages/128x64x1/pages.h"
#include "pages/common/_mixer_page.h"

inline void forget_page_places()
{
    PAGE_MenuResetPositions();
    PAGE_MixerResetPosition();
    PAGE_TrimResetPosition();
    PAGE_CurvesResetPoints();
    PAGE_TravelAdjResetPosition();
    PAGE_ChantestResetView();
    PAGE_TimerResetPosition();
    PAGE_TelemconfigResetPosition();
    PAGE_TelemtestResetScreen();
    PAGE_ModelResetPosition();
}

#endif
