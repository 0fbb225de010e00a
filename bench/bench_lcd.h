/* Benchmarks share one LCD: built once (on the window platform that is the
   window), with the bundled filesystem as the working directory. */
#ifndef VELMORA_BENCH_LCD_H
#define VELMORA_BENCH_LCD_H

#include <string>
#include <unistd.h>

#include "target.h"

/* The repository root, from where this file was compiled. */
inline std::string bench_source_dir(void)
{
    const std::string file = __FILE__;
    return file.substr(0, file.rfind("/bench/"));
}

/* Builds the LCD on the first call; false when the filesystem is missing. */
inline bool bench_lcd_once(void)
{
    static int ready = -1;
    if (ready < 0) {
        ready = chdir((bench_source_dir() + "/filesystem/zere10").c_str()) == 0;
        LCD_Init();
        LCD_Clear(0);
    }
    return ready == 1;
}

/* Called after each drawing: the window pushes what the drawing changed to
   the screen, as its event pass would; headless there is nothing to push. */
void bench_push(void);

#endif
