/* The page table: every page once, in the order of the page numbers, with
   its name, its entry points and its row in the menus. */

/* No include guard: each includer defines PAGE(id, name, init, event, exit,
   menu) to take the part of the rows it wants, includes this list and
   undefines PAGE again. From it follow the page numbers PAGEID_<id> and the
   names (pages/common/_pages.h), the entry points' declarations
   (pages/128x64x1/pages.h), the table of entry points (pages.cpp) and the
   menu rows (menus.cpp).

   - id: the page number is the row's place in this list. Layout and model
     files and the tests know the pages by these numbers and names, so a
     new page is added at the end and no row moves.
   - name: the page's name, shown through _tr in the menus and the
     quick-page lists and written in layout files ("" for the menu).
   - init takes the page's start argument (-1: as before); event runs every
     100 ms, exit when the page is left; NONE is an empty slot.
   - menu: NO_MENU, or IN_MENU(depth, sub-menu, place, mixer mode, start), the
     page's row of the menu table: depth 1 lists it in sub-menu 0 (the model
     menu) or 1 (the transmitter menu), depth 0 in the main menu (where the
     sub-menu number only goes into the menu's remembered type); place is
     its position in that menu, counted from 0 (the main menu's places 0
     and 1 are its two sub-menus); it is listed in the mixer mode
     MIXER_ADVANCED, MIXER_STANDARD or MIXER_ALL and opened with the start
     argument given (AS_BEFORE: -1). */

/*   id            name                   init                   event                   exit
     menu */
PAGE(MAIN,         "Main page",           PAGE_MainInit,         PAGE_MainEvent,         PAGE_MainExit,
     NO_MENU)
PAGE(MENU,         "",                    PAGE_MenuInit,         NONE,                   PAGE_MenuExit,
     NO_MENU)
PAGE(REVERSE,      "Reverse",             PAGE_ReverseInit,      NONE,                   NONE,
     IN_MENU(1, 0, 2, MIXER_STANDARD, AS_BEFORE))
PAGE(DREXP,        "D/R & Exp",           PAGE_DrExpInit,        PAGE_DrExpEvent,        NONE,
     IN_MENU(1, 0, 3, MIXER_STANDARD, AS_BEFORE))
PAGE(SUBTRIM,      "Subtrim",             PAGE_SubtrimInit,      NONE,                   NONE,
     IN_MENU(1, 0, 4, MIXER_STANDARD, AS_BEFORE))
PAGE(TRAVELADJ,    "Travel adjust",       PAGE_TravelAdjInit,    NONE,                   PAGE_TravelAdjExit,
     IN_MENU(1, 0, 5, MIXER_STANDARD, AS_BEFORE))
PAGE(THROCURVES,   "Throttle curves",     PAGE_ThroCurvesInit,   PAGE_CurvesEvent,       NONE,
     IN_MENU(1, 0, 6, MIXER_STANDARD, AS_BEFORE))
PAGE(PITCURVES,    "Pitch curves",        PAGE_PitCurvesInit,    PAGE_CurvesEvent,       NONE,
     IN_MENU(1, 0, 7, MIXER_STANDARD, AS_BEFORE))
PAGE(THROHOLD,     "Throttle hold",       PAGE_ThroHoldInit,     NONE,                   NONE,
     IN_MENU(1, 0, 8, MIXER_STANDARD, AS_BEFORE))
PAGE(GYROSENSE,    "Gyro sense",          PAGE_GyroSenseInit,    NONE,                   NONE,
     IN_MENU(1, 0, 9, MIXER_STANDARD, AS_BEFORE))
PAGE(SWASH,        "Swash",               PAGE_SwashInit,        NONE,                   NONE,
     IN_MENU(1, 0, 10, MIXER_STANDARD, AS_BEFORE))
PAGE(FAILSAFE,     "Fail-safe",           PAGE_FailSafeInit,     NONE,                   NONE,
     IN_MENU(1, 0, 11, MIXER_STANDARD, AS_BEFORE))
PAGE(SWITCHASSIGN, "Switch assignment",   PAGE_SwitchAssignInit, NONE,                   NONE,
     IN_MENU(1, 0, 12, MIXER_STANDARD, AS_BEFORE))
PAGE(MIXER,        "Mixer",               PAGE_MixerInit,        PAGE_MixerEvent,        PAGE_MixerExit,
     IN_MENU(1, 0, 1, MIXER_ADVANCED, 0))
PAGE(MODEL,        "Model setup",         PAGE_ModelInit,        PAGE_ModelEvent,        PAGE_ModelExit,
     IN_MENU(1, 0, 0, MIXER_ALL, AS_BEFORE))
PAGE(TIMER,        "Timers",              PAGE_TimerInit,        PAGE_TimerEvent,        PAGE_TimerExit,
     IN_MENU(1, 0, 13, MIXER_ALL, AS_BEFORE))
PAGE(SETTIMER,     "Set permanent timer", PAGE_SetTimerInit,     NONE,                   NONE,
     NO_MENU)
PAGE(TELEMCFG,     "Telemetry config",    PAGE_TelemconfigInit,  PAGE_TelemconfigEvent,  PAGE_TelemconfigExit,
     IN_MENU(1, 0, 14, MIXER_ALL, AS_BEFORE))
PAGE(TRIM,         "Trims",               PAGE_TrimInit,         PAGE_TrimEvent,         PAGE_TrimExit,
     IN_MENU(1, 0, 15, MIXER_ADVANCED, AS_BEFORE))
PAGE(DATALOG,      "Datalog",             PAGE_DatalogInit,      PAGE_DatalogEvent,      NONE,
     IN_MENU(1, 0, 16, MIXER_ALL, AS_BEFORE))
PAGE(MAINCFG,      "Main page config",    PAGE_MainLayoutInit,   PAGE_MainLayoutEvent,   PAGE_MainLayoutExit,
     IN_MENU(1, 0, 17, MIXER_ALL, AS_BEFORE))
PAGE(TXCFG,        "Transmitter config",  PAGE_TxConfigureInit,  PAGE_TxConfigureEvent,  PAGE_TxConfigureExit,
     IN_MENU(1, 1, 0, MIXER_ALL, AS_BEFORE))
PAGE(TELEMMON,     "Telemetry monitor",   PAGE_TelemtestInit,    PAGE_TelemtestEvent,    NONE,
     IN_MENU(1, 1, 2, MIXER_ALL, AS_BEFORE))
PAGE(CHANMON,      "Channel monitor",     PAGE_ChantestInit,     PAGE_ChantestEvent,     PAGE_ChantestExit,
     IN_MENU(1, 1, 1, MIXER_ALL, AS_BEFORE))
PAGE(USB,          "USB",                 PAGE_USBInit,          PAGE_USBEvent,          PAGE_USBExit,
     IN_MENU(0, 0, 2, MIXER_ALL, 0))
PAGE(ABOUT,        "About Velmora",       PAGE_AboutInit,        NONE,                   NONE,
     IN_MENU(0, 1, 3, MIXER_ALL, AS_BEFORE))
PAGE(SPLASH,       "Welcome",             PAGE_SplashInit,       PAGE_SplashEvent,       PAGE_SplashExit,
     NO_MENU)
