/* The main page's logic shared by screen sizes and by the model file: the
   element sizes, families, names and sources of the layout's elements. */
#ifndef VELMORA_PAGES_COMMON_MAIN_PAGE_H
#define VELMORA_PAGES_COMMON_MAIN_PAGE_H

#include "common.h"
#include "config/layout.h"

/* Box sources: 0 none, timers 1-4 are 3-6, telemetry values 1-9 are 7-15,
   channels 1-22 are 16-37 (1 and 2 name nothing). */
constexpr u8 MAINPAGE_BOX_TIMER = 3;
constexpr u8 MAINPAGE_BOX_TELEM = 7;
constexpr u8 MAINPAGE_BOX_CHANNEL = 16;
constexpr u8 MAINPAGE_BOX_LAST = 37;
/* Bars show channels 1-22, trims 1-10, toggles inputs up to 50. */
constexpr u8 MAINPAGE_BAR_LAST = 22;
constexpr u8 MAINPAGE_TRIM_LAST = 10;
constexpr u8 MAINPAGE_TOGGLE_LAST = 50;

/* The default size of a model icon. */
constexpr u16 MODELICO_WIDTH = 52;
constexpr u16 MODELICO_HEIGHT = 36;

/* The size an element type takes (a model icon: that of the model's own
   icon file when it names one); 0 x 0 past the last type. */
void GetElementSize(unsigned type, u16 *w, u16 *h);
/* Gives the layout reader and writer of the model files the pages',
   elements' and box sources' names (done before start-up by every program
   that links this module; a program that reads model files but calls
   nothing of the pages calls it itself). */
void PAGE_RegisterLayoutNames(void);
/* The element's box: 0 for a free slot or an unknown type, else 1. */
int GetWidgetLoc(const struct elem *e, u16 *x, u16 *y, u16 *w, u16 *h);
/* Cuts a model icon's box to the screen. */
void AdjustIconSize(u16 *x, u16 *y, u16 *h, u16 *w);
/* The family of a type: a big box counts as a small box, an H-trim as a V-trim. */
int map_type(int type);
/* The first used slot from idx on whose family is that of type; -1 when
   none (the search stops at the first free slot). */
int MAINPAGE_FindNextElem(unsigned type, int idx);
/* The number of element idx within its family, from 0. */
int elem_abs_to_rel(int idx);
/* The number of used slots (they are packed at the front). */
int MAINPAGE_NumElems(void);
/* The element's source when the main page can show it, else 0: box sources
   1, 2 and past 37, bars past 22, trims past 10 and toggles past 50 show
   nothing. */
u8 MAINPAGE_ElemSource(const struct elem *e);

/* The battery read-out of mv millivolts: "" up to 1000 mV, else " 9.00V". */
const char *MAINPAGE_BatteryText(char *str, int len, int mv);
/* Whether a new battery reading replaces the shown one: a rise of one
   10 mV step is not shown, so the read-out does not flicker. */
bool MAINPAGE_BatteryChanged(int shown_mv, int new_mv);

/* The translated name of an element type; "" past the last type. */
const char *GetElemName(int type);
/* The translated family word of a type ("Box", "Toggle", ...). */
const char *MAINPAGE_FamilyName(int type);
/* The name of a box source, translated or (Real) as files hold it. */
const char *GetBoxSource(char *str, int len, u8 src);
const char *GetBoxSourceReal(char *str, int len, u8 src);

#endif
