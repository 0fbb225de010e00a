/* The calls the mixer pages (the list, the editors and the curve editor)
   make of each other; their shared working record is in the page memory. */
#ifndef VELMORA_PAGES_COMMON_MIXER_PAGE_H
#define VELMORA_PAGES_COMMON_MIXER_PAGE_H

#include "buttons.h"
#include "common.h"
#include "curves.h"
#include "gui/gui.h"
#include "mixer.h"
#include "pages/common/page_data.h"
#include "pages/common/page_mem.h"

/* The label of channel `data` (0-21): "CYC-AIL" for a helicopter's cyclic
   inputs, "!3-THR" for a protocol-ordered channel, else its source name
   with "!" when reversed. */
const char *MIXPAGE_ChanNameProtoCB(guiObject_t *obj, const void *data);
/* The same label with the reverse flag given (an editor's working copy). */
const char *MIXPAGE_ChannelLabel(int ch, int reversed);
/* The source name of channel `data`. */
const char *MIXPAGE_ChannelNameCB(guiObject_t *obj, const void *data);
/* Nonzero when channel ch (a virtual channel 1-3 of a helicopter) is fed
   by an output channel's cyclic template. */
int MIXPAGE_IsCyclicInput(int ch);

/* The channel limits editor on mixer_page.limit and .channel. */
void MIXPAGE_EditLimits(void);
/* Back to the list from an editor (a pending limit is stored first). */
void MIXPAGE_ReturnToList(void);

/* The mixer editor on channel ch, opened by the list's template button. */
void MIXPAGE_EditMixers(int ch);
/* The editor's preview redraw, run by PAGE_MixerEvent when a stick moved;
   set while the editor is open, none otherwise. */
extern void (*MIXPAGE_RedrawGraphsHook)(void);

#endif
