/* The mixer editor's calls that the curve editor and the tests share: the
   rebuild, the previews, the save, and the curve editor's entry. */
#ifndef VELMORA_PAGES_COMMON_MIXER_SETUP_H
#define VELMORA_PAGES_COMMON_MIXER_SETUP_H

#include "pages/common/_mixer_page.h"

/* (Re)builds the editor on the working copy: with the title row when
   show_header, else only the body. */
void MIXPAGE_ChangeTemplate(int show_header);
/* Redraws the curve graph and, for Complex, the output bar. */
void MIXPAGE_RedrawGraphs(void);
/* Brings the working mixers of the template into step (the rates of
   Expo&DR share one source; num_mixers per template). */
void MIXPAGE_SyncMixers(void);
/* Stores the limit, the template and the working mixers into the model.
   0: no room for the mixers; a warning is shown and nothing is stored.
   With a tune the saving tune plays and the long press is interrupted. */
int PAGE_SaveMixerSetup(struct mixer_page *mp, int tune);
/* Opens the curve editor on curve (nothing for a curve of type none);
   parent brings the mixer editor back. */
void MIXPAGE_EditCurves(struct Curve *curve, void (*parent)(void));
/* The long press of ENTER that stores: the selector or button it pressed
   first must not act on the release. */
void MIXPAGE_CancelPendingTouch(void);
/* The key rules the mixer and curve editors share: releases are taken,
   EXIT leaves, a long ENTER stores (after before_save, if any) and stays;
   every other key goes on to the GUI (0). */
u8 MIXPAGE_EditorKeys(u32 buttons, u8 flags, void (*leave)(void), void (*before_save)(void));

#endif
