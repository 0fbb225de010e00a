/* The program's entry point: start the firmware, then run its main loop
   until the power switch or the window ends the process. */
#include "main.h"

int main(void)
{
    MAIN_Startup();
    MAIN_Run();
}
