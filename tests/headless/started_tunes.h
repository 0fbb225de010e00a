/* The tunes the handset started, told apart by their lengths when the
   tunes were written by write_distinct_tunes (scratch.h). */
#ifndef VELMORA_STARTED_TUNES_H
#define VELMORA_STARTED_TUNES_H

#include <string>
#include <vector>

#include "headless.h"
#include "music.h"

/* Tunes started since the output was last taken, by number; takes the output. */
inline std::vector<int> started_tunes(void)
{
    std::vector<int> out;
    const std::string text = HEADLESS_TakeOutput();
    for (size_t pos = 0; (pos = text.find("beep\n", pos)) != std::string::npos; pos += 5)
        out.push_back(MUSIC_GetTune()->notes[0].duration - 1);
    return out;
}

#endif
