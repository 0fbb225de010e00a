/* The mixer pages' shared working record (the list, the editors and the
   curve editor) and the calls they make of each other. */
#ifndef VELMORA_PAGES_COMMON_MIXER_PAGE_H
#define VELMORA_PAGES_COMMON_MIXER_PAGE_H

#include "buttons.h"
#include "common.h"
#include "curves.h"
#include "gui/gui.h"
#include "mixer.h"
#include "pages/common/page_data.h"

/* The curve editor's state: a working copy of one mixer's curve. */
struct curve_edit {
    buttonAction_t action;
    struct Curve curve;
    struct Curve *curveptr;  /* the mixer's curve that a save overwrites */
    void (*parent)(void);    /* back to the mixer editor; none once it is rebuilt */
    s8 pointnum;             /* -1: both sides of a two-sided curve */
    u8 reverse;              /* the mixer's source is inverted: mirrored graph */
};

constexpr int MIXPAGE_MAX_MIXERS = 10;   /* mixers of one channel in an editor */
constexpr int MIXPAGE_RAW_LEN = NUM_SOURCES + 1;

/* Shared by the mixer list and its editors; the list clears it on entry. */
struct mixer_page {
    buttonAction_t action;
    u8 are_limits_changed;  /* the limits editor changed `limit`; stored by PAGE_MixerEvent */
    u8 top_channel;         /* list position of the first entry */
    u8 max_scroll;          /* largest top_channel */
    guiObject_t *firstObj;  /* first object of an editor's body */
    struct Mixer mixer[MIXPAGE_MAX_MIXERS];
    struct Mixer *mixer_ptr[4];
    struct Mixer *cur_mixer;  /* none while the list is shown */
    struct Limit limit;
    u8 channel;               /* 0-21 */
    u8 num_mixers;
    u8 num_complex_mixers;
    u8 link_curves;           /* bit 0: mid rate takes the high rate's curve; bit 1: low rate */
    u8 entries_per_page;
    s16 raw[MIXPAGE_RAW_LEN];
    u8 list[NUM_CHANNELS];
    enum TemplateType cur_template;
    struct curve_edit edit;
};
static_assert(GUI_IsPlainRecord<mixer_page> && GUI_IsPlainRecord<curve_edit>, "page memory is a plain record");

/* Pages */
void PAGE_MixerInit(int page);
void PAGE_MixerEvent(void);
void PAGE_MixerExit(void);
/* Forgets the list's remembered position and focus, as at start-up. */
void PAGE_MixerResetPosition(void);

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

/* A channel number in a widget's data pointer: PAGE_Data under the name the
   mixer page tests use. */
inline const void *MIXPAGE_Data(int ch) { return PAGE_Data(ch); }

#endif
