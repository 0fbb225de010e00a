/* The page table: every page once, in the order of the page numbers, with
   its name and its entry points. */

/* No include guard: each includer defines PAGE(id, name, init, event, exit)
   to take the part of the rows it wants, includes this list and undefines
   PAGE again. From it follow the page numbers PAGEID_<id> and the names
   (pages/common/_pages.h), the entry points' declarations
   (pages/128x64x1/pages.h) and the table of entry points (pages.cpp).

   - id: the page number is the row's place in this list. Layout and model
     files and the tests know the pages by these numbers and names, so a
     new page is added at the end and no row moves.
   - name: the page's name, shown through _tr in the menus and the
     quick-page lists and written in layout files ("" for the menu).
   - init takes the page's start argument (-1: as before); event runs every
     100 ms, exit when the page is left; NONE is an empty slot. */

/*   id            name                   init                   event                   exit */
PAGE(MAIN,         "Main page",           PAGE_MainInit,         PAGE_MainEvent,         PAGE_MainExit)
PAGE(MENU,         "",                    PAGE_MenuInit,         NONE,                   PAGE_MenuExit)
PAGE(REVERSE,      "Reverse",             PAGE_ReverseInit,      NONE,                   NONE)
PAGE(DREXP,        "D/R & Exp",           PAGE_DrExpInit,        PAGE_DrExpEvent,        NONE)
PAGE(SUBTRIM,      "Subtrim",             PAGE_SubtrimInit,      NONE,                   NONE)
PAGE(TRAVELADJ,    "Travel adjust",       PAGE_TravelAdjInit,    NONE,                   PAGE_TravelAdjExit)
PAGE(THROCURVES,   "Throttle curves",     PAGE_ThroCurvesInit,   PAGE_CurvesEvent,       NONE)
PAGE(PITCURVES,    "Pitch curves",        PAGE_PitCurvesInit,    PAGE_CurvesEvent,       NONE)
PAGE(THROHOLD,     "Throttle hold",       PAGE_ThroHoldInit,     NONE,                   NONE)
PAGE(GYROSENSE,    "Gyro sense",          PAGE_GyroSenseInit,    NONE,                   NONE)
PAGE(SWASH,        "Swash",               PAGE_SwashInit,        NONE,                   NONE)
PAGE(FAILSAFE,     "Fail-safe",           PAGE_FailSafeInit,     NONE,                   NONE)
PAGE(SWITCHASSIGN, "Switch assignment",   PAGE_SwitchAssignInit, NONE,                   NONE)
PAGE(MIXER,        "Mixer",               PAGE_MixerInit,        PAGE_MixerEvent,        PAGE_MixerExit)
PAGE(MODEL,        "Model setup",         PAGE_ModelInit,        PAGE_ModelEvent,        PAGE_ModelExit)
PAGE(TIMER,        "Timers",              PAGE_TimerInit,        PAGE_TimerEvent,        PAGE_TimerExit)
PAGE(SETTIMER,     "Set permanent timer", PAGE_SetTimerInit,     NONE,                   NONE)
PAGE(TELEMCFG,     "Telemetry config",    PAGE_TelemconfigInit,  PAGE_TelemconfigEvent,  PAGE_TelemconfigExit)
PAGE(TRIM,         "Trims",               PAGE_TrimInit,         PAGE_TrimEvent,         PAGE_TrimExit)
PAGE(DATALOG,      "Datalog",             PAGE_DatalogInit,      PAGE_DatalogEvent,      NONE)
PAGE(MAINCFG,      "Main page config",    PAGE_MainLayoutInit,   PAGE_MainLayoutEvent,   PAGE_MainLayoutExit)
PAGE(TXCFG,        "Transmitter config",  PAGE_TxConfigureInit,  PAGE_TxConfigureEvent,  PAGE_TxConfigureExit)
PAGE(TELEMMON,     "Telemetry monitor",   PAGE_TelemtestInit,    PAGE_TelemtestEvent,    NONE)
PAGE(CHANMON,      "Channel monitor",     PAGE_ChantestInit,     PAGE_ChantestEvent,     PAGE_ChantestExit)
PAGE(USB,          "USB",                 PAGE_USBInit,          PAGE_USBEvent,          PAGE_USBExit)
PAGE(ABOUT,        "About Velmora",       PAGE_AboutInit,        NONE,                   NONE)
PAGE(SPLASH,       "Welcome",             PAGE_SplashInit,       PAGE_SplashEvent,       PAGE_SplashExit)
